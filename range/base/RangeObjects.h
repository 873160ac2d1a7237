#pragma once
// The objects the whole range control shares: made once by the program, in
// this order, and handed to the main frame and the range's logic, through
// which every part of the program reaches them. Tests make a set of their own.
#include "foundation/comp/DataComp.h"
#include "foundation/comp/ShotClock.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/files/LogRepeats.h"
#include "foundation/settings/CompOptions.h"
#include "foundation/settings/LanguageTable.h"
#include "foundation/settings/ProgramStore.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/targets/TargetTypes.h"
#include "range/base/LaneTable.h"
#include "range/base/RangeClaim.h"

#include <cstdint>
#include <map>
#include <string>

struct RangeObjects {
    CLanguageTable language;   // every text shown, by key
    CBVLog log;                // the program's log
    CRangeSettings settings;   // BVLeder.bvc and the window layout
    CTargetTypes targetTypes;
    CProgramStore programs;
    CDataComp comp;            // the open competition's files
    CShotClock clock;          // the shooting time
    LaneTable lanes;           // lanes 1..100
    PortTable ports;           // the four line channels
    RangeClaim claim;          // the range folder, held while this program runs it
    // The log entries of the range's work on its files, written once and
    // then counted while they repeat (LogRepeatScope): a file that does not
    // read is met again at every shot, check and touch.
    LogRepeats logRepeats;

    // The open competition's number (-1 none, 0 the practice competition),
    // its settings (each with its default while none is open), and the range
    // configuration's.
    int CompetitionNumber() const;
    // While the settings' file does not read (cut, or a folder or a FIFO in
    // its place), an item is the value the range last read of it: a running
    // competition is not taken for one without settings.
    int CompInt(const ConfigIntItem& item);
    std::string CompText(const ConfigTextItem& item);
    CompOptions Options() const;
    // The series the officer selected, cut to the program's series (0
    // none), and the mark kind in force as the competition keeps it (kind +
    // 1: 1 single shots, 2 series, 3 blocked): the officer's, else the
    // program's for that series. The panel shows them and the commands and
    // the intake go by them; a program with fewer series than the one kept,
    // or none kept yet, changes nothing on the disk: only the officer's
    // choice is written.
    int SelectedSeries();
    int MarkKindSetting();
    int RangeInt(const ConfigIntItem& item);
    std::string Text(const char* key) { return language.GetText(key); }

private:
    // The item's value as just read while the file reads, else as last read
    // (or as just read, when it never was).
    const std::string& KeepCompItem(int32_t key, std::string read);

    int m_keptComp = -1;                        // the competition the kept items are of
    std::map<int32_t, std::string> m_compKept;  // its items as last read, by key
};
