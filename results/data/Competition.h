#pragma once
// BVRes's handle on the competition that is open: its settings files and
// those of the organiser, the start-number sequence, the team members, the
// shooters, the event objects, the navigation context and the web switches.
// One instance serves the whole program; the screens, the lists and the
// worker reach the competition's data through it.
#include "foundation/files/BVConfig.h"
#include "foundation/files/BVFileEx.h"
#include "results/data/DataEvent.h"
#include "results/data/DataFileOpen.h"
#include "results/data/DataShooter.h"
#include "results/data/DataTeam.h"
#include "results/data/RelayWebFlags.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ProfileStore;
}

namespace results {

// The values of the profile's section "Context", in their order. The report
// form keeps its ticked prize lists in the last two: the rows ticked in its
// first list (bit r for row r), and the list they were ticked in (kind +
// 16 x event).
enum ContextValue {
    kCtxTab, kCtxTabAdm, kCtxTabPrize, kCtxEvent, kCtxDay, kCtxRelay, kCtxTarget, kCtxTreeLevel, kCtxSerie,
    kCtxStartCol, kCtxResCol, kCtxReportSel, kCtxExchangeOff, kCtxWebExchange, kCtxWindowX0, kCtxWindowX1,
    kCtxWindowY0, kCtxWindowY1, kCtxReportLists, kCtxReportListsOf, kContextCount
};

struct ContextEntry {
    const char* name;
    int defaultValue;
};
extern const ContextEntry kContextTable[kContextCount];

class CCompetition {
public:
    CCompetition();
    virtual ~CCompetition();
    CCompetition(const CCompetition&) = delete;
    CCompetition& operator=(const CCompetition&) = delete;

    // Opens the competition named by User.bvc (or `only`, leaving User.bvc
    // as it is), as the main frame does at start: .\Common, User.bvc, the
    // program's folders, the competition's files, the context and the
    // switches. 0, or -1 when .\Common cannot be had (then nothing else is open).
    //
    // Opened to read, it makes nothing and repairs nothing: no folder, no
    // file, no sweep of another writer's leftovers; its files are opened for
    // reading only, those not there stay closed and read as empty, and its
    // events' files alike. kNotThere when the competition has no Comp.bvc.
    int Open(int only = 0, FileAccess access = FileAccess::Write);
    static constexpr int kNotThere = -2;
    FileAccess Access() const { return m_access; }
    // Saves the context, makes competition n the open one, opens it with
    // exchange off and refreshes the events. The open competition opened
    // again (after a restore replaced its files) keeps its exchange.
    int ChangeCompetition(int n);

    // Run for every competition opened: the club register of its
    // organisation type, and the background worker, which belongs to the
    // competition. stopWorker runs before the competition is left (another
    // one opened, or this object ending), so whoever holds the worker must
    // outlive this object.
    std::function<void(CCompetition&)> loadClubRegister;
    std::function<void(CCompetition&)> startWorker;
    std::function<void(CCompetition&)> stopWorker;
    // Opening names again each file still damaged or read-only: the
    // program's own competition does, as the office opens or changes it. A
    // list object's copy follows the program's and leaves what the program
    // has named alone, lest one file be named twice.
    bool namesFaultsAgain = true;

    // The frame's refresh: re-reads Comp.bvc, makes and opens the objects of
    // events in use, drops those of events no longer in use. Whether Comp.bvc
    // changed since it was last read (a file that cannot be read counts as
    // changed): the refresh reloads what shows it.
    bool RefreshEvents();

    CDataEvent* GetEvent(int n);
    CDataEvent* MakeEvent(int n);
    void DropEvent(int n);
    void DropAllEvents();
    int EventSlots() const { return static_cast<int>(m_events.size()); }

    // Deletes event n unless a relay still has a number: 0 deleted, else 1
    // with the text the screen shows.
    int DeleteEvent(int n, std::string& refusal);

    std::string GetClassName(int classNr);
    std::string GetEventName(int n);
    // The class names of a code string of class numbers, joined by ",".
    std::string ClassListText(const std::string& codes);
    // The letters of a code string of category numbers, joined.
    std::string CategoryLetters(const std::string& codes);

    // The next start number of the competition, shared by every computer
    // that has it open, and never one the shooter file holds, whatever
    // wrote it (bvtool, an import, another computer, an older program, an
    // archive restored with an older StartNr.bvd); 0 when none can be had.
    int32_t NextStartNumber();
    // The number NextStartNumber would give now, read without drawing it
    // (nothing is written); 1 before the first draw, 0 when the sequence
    // cannot be read.
    int32_t PeekStartNumber();
    // A number drawn for a row that was then not stored: this office's next
    // draw gives it again, while the sequence still ends at it and no
    // shooter holds it, so that a refused row spends no number.
    void GiveBackStartNumber(int32_t startNr) { m_givenBack = startNr; }
    // Keeps the sequence at or past a number a shooter is stored under, so
    // that the next number drawn is a new one. Every write of a shooter
    // through Shooters() does it.
    void KeepStartNumbersPast(int32_t startNr);

    void LoadContext();
    void SaveContext();
    // One value of the context written to the profile at once.
    void SaveContextValue(int index);
    // Where the context is kept; the program's profile unless set.
    void SetProfile(platform::ProfileStore* store) { m_profile = store; }

    // ".\Comp<n>\" of the open competition.
    std::string Folder() const;

    CBVConfig& User() { return m_user; }
    CBVConfig& Comp() { return m_comp; }
    CBVConfig& Exch() { return m_exch; }
    CBVConfig& Team() { return m_team; }
    CBVConfig& Web() { return m_web; }
    CBVFileEx& StartNr() { return m_startNr; }
    CDataTeam& TeamMembers() { return m_teamMembers; }
    CDataShooter& Shooters() { return m_shooters; }
    RelayWebFlags& WebFlags() { return m_webFlags; }

    uint8_t webRebuildAll = 0;
    uint8_t ftpOn = 0;
    int pwebOn = 0;
    int awebOn = 0;
    int cardsOn = 0;
    int competition = 0;
    int orgType = 0;
    std::array<int, kContextCount> context{};
    void* treeForm = nullptr;  // the frame's navigation tree, set by the frame

private:
    int OpenToRead(int only);
    // The competition's own files, the context and the switches.
    void OpenFiles();
    bool MakeFolder(const std::string& path);
    void StopWorker();

    std::vector<std::unique_ptr<CDataEvent>> m_events;  // slot n - 1 holds event n
    CBVConfig m_user;
    CBVConfig m_comp;
    CBVConfig m_exch;
    CBVConfig m_team;
    CBVConfig m_web;
    CBVFileEx m_startNr;
    int32_t m_givenBack = 0;  // GiveBackStartNumber's number, 0 none
    CDataTeam m_teamMembers;
    CDataShooter m_shooters;
    RelayWebFlags m_webFlags;
    platform::ProfileStore* m_profile = nullptr;
    bool m_workerStarted = false;
    FileAccess m_access = FileAccess::Write;
};

}  // namespace results
