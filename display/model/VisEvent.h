#pragma once
// One range shown by the display: its range folder, the range control's
// settings and competition there, opened read-only, and what the loop has
// learnt from them. Shared by every target of that event number.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/comp/DataComp.h"
#include "foundation/files/BVConfig.h"
#include "foundation/settings/ProgramStore.h"
#include "platform/files/FileStamp.h"
#include "platform/files/FolderProbe.h"

class CVisEvent {
public:
    explicit CVisEvent(int number) : number(number) {}
    virtual ~CVisEvent() = default;
    CVisEvent(const CVisEvent&) = delete;
    CVisEvent& operator=(const CVisEvent&) = delete;

    char name[32] = {};
    int number = 0;
    CBVConfig rangeSettings;  // BVLeder.bvc of the range folder
    CProgramStore programs;
    CDataComp data;
    int program = 0;
    int shotsPerLine = 0;     // L: shots per line of the series sums; set by the first settings read
    std::string rangeFolder;
    std::string exchangeFolder;
    std::string prefix = "H1";
    int resultsProgram = 0;
    bool filesChanged = true;
    int shotCheck = 1;        // -1 nothing new, 0 not yet looked at, 1 changed
    int rangeSettingsState = 0;  // -1 not to be read, 0 to be looked at, 1 changed
    bool dataOpen = false;
    int competition = -1;
    bool startScore = false;
    bool timedShots = false;
    bool runNumbers = false;
    bool startNumbers = false;
    int rangeEquipment = 0;
    double distanceScale = 1.0;
    int longestSeries = 0;
    int seriesWithShots = 0;
    int subCount = 0;
    int oneShotWindow = 0;
    int superMode = 0;
    std::string rangeComputer;
    // The shooting clock as the range control's clock link told it last:
    // mode (0 stopped), period and extra time in tenths, and the tick count
    // (ms) at which the clock's elapsed time was 0. The values stay while the
    // link is down.
    int clockMode = 0;
    int clockPeriod = 0;
    int clockExtra = 0;
    uint32_t clockStartTick = 0;
    // Bytes of a clock message whose end has not come yet.
    std::string clockPending;
    // Looks in a row at the range folder's files that failed; at three the
    // folder counts as gone and its targets show that the range is missing.
    int failedLooks = 0;
    // Change counter of Shot.BVD at the last look: a shot added to a list
    // that already had shots changes neither Active.BVD nor Card.BVD.
    int32_t shotFileCounter = 0;
    bool lost = false;
    // The first file of the range that does not read (cut off part-way into
    // a record, a damaged header, a newer program's), named from the range
    // folder with its fault; empty while its files read. Nothing of the
    // range is shown meanwhile, and it is looked at again as a lost one is.
    std::string damaged;
    // What a panel said of a read of the range's records that failed this
    // tick (empty: none did), and whether such a failure is in the log
    // already: logged once until the reads go well again.
    std::string readFault;
    bool readFaultLogged = false;
    // Ticks since the folder was last looked for while lost.
    int ticksLost = 0;
    // The status of the competition's record files (lanes, shots, cards,
    // names, settings) when their headers and ends last read well, old
    // enough to be trusted; a look at the shots that finds them all as they were
    // reads none of them. Forgotten at every look that does not.
    std::array<platform::FileStamp, 5> soundFiles{};
    bool soundKnown = false;
    // How often those files' headers and ends were read (for the tests).
    int recordFileReads = 0;

    // Whether the range folder answered this tick's look, made off the
    // window's thread: nothing of a folder that did not is read on it this
    // tick. Held: a look of an earlier tick is still out, so the share holds
    // whoever asks it (its server gone); a look merely late may be a busy
    // machine.
    platform::FolderProbe probe;
    bool answers = true;
    bool held = false;

    // A folder in trouble comes back one step a pass, so that no pass both
    // waits for the share's answer, opens the range and loads the picture
    // (on a loaded machine the three together stood still for a third of a
    // second): the pass after the probe answered opens the range without
    // asking the probe again, the pass after that loads the picture.
    enum class Return { None, LookNext, LoadNext };
    Return returning = Return::None;
    bool Returning() const { return returning != Return::None; }

    static constexpr int kLostAfter = 3;
    // How long a tick waits for the probe's look.
    static constexpr int kAnswerWithinMs = 100;
    // A lost folder is looked for again every 2 s: a network share back after
    // a drop shows on the audience screens within that, whatever the
    // pictures' display times. The probe answers the look's two passes
    // before the picture loads.
    static constexpr int kLookAgainTicks = 20;
    static constexpr int kReturnPasses = 2;
};
