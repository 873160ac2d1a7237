#pragma once
// The display loop: every 100 ms one tick chooses the picture to show, looks
// at the settings files and the range folders by their change counters,
// brings the targets up to date (names, shots, sums, places), blinks status
// texts, sets the title and tells the frame what to draw. The frame owns one
// and drives it by its timer and its keys; tests drive it tick by tick.
#include <cstdint>
#include <functional>
#include <string>

#include "display/loop/DisplayPort.h"
#include "display/model/TickCounter.h"
#include "display/model/VisData.h"
#include "display/settings/LoopIntervals.h"
#include "foundation/files/BVLog.h"

class DisplayLoop {
public:
    // The frame's commands, by their ids.
    enum Command {
        kSelectAltC = 32782, kSelectEsc = 32786, kSelectButton = 32788, kFullScreenOn = 32771,
        kFullScreenOff = 32772, kToggleFullScreen = 32783, kNext = 32785, kNextPage = 32798, kPrevious = 32784,
        kPreviousPage = 32797, kFirst = 32794, kLast = 32795, kPause = 32796, kRefresh = 32793,
    };
    static constexpr int kBlinkTicks = 20;

    DisplayLoop(CVisData& data, DisplayPort& port);
    virtual ~DisplayLoop() = default;

    // Once, at the frame's first focus: the intervals of .\BVVis.ini.
    void OnFirstFocus(const LoopIntervals& intervals);
    // One tick; 0, or -1 when it stopped early.
    int DisplayTick();
    // A command of the frame's keys or tool bar.
    void OnCommand(int id);

    int ChoosePicture(int step);
    void SetDisplayTitle();
    void OpenSelectDialog();
    int Repaint();
    void Blink();

    // --- Range polling and target loading ---
    int PollSources();
    int LoadPicture();
    int ReadNames(CVisTarget& target);
    static int NormaliseViewFlags(CVisTarget& target);
    // ViewFlags of a new target from its ViewType, the picture's flags and
    // its place option, normalised.
    static int NewViewFlags(int viewType, int pictureFlags, bool showPlace);

    // --- Shot sums and ranking ---
    int ReadShots(CVisTarget& target);
    static int RankTotal(CVisEvent& event, const ShotListRecord& shots, int series, int valueSystem, int& count);
    int RankEvents();
    // The estimate of a total by EstimateMode over the program's T planned shots.
    static int Estimate(int mode, int total, int count, int planned, int best);
    // Shots the program plans for a series, 0 .. 250.
    static int PlannedShots(CProgramStore& programs, int series, int program);

    // The frame's clock links: kept up and read into the first target's
    // clock text on every tick of a picture with targets, and closed before
    // the select dialog opens (the events they belong to go with it).
    std::function<void(CVisTarget&)> updateClockLinks;
    std::function<void()> closeClockLinks;

    // State the frame and tests look at.
    CTickCounter configCounter, nameCounter, shotCounter, pictCounter, blinkCounter;
    bool started = false;
    // A start by the select dialog's countdown also stays in a window: the
    // display shares the screen with the range control (the demo).
    bool countdownInWindow = false;
    bool pending = true;
    // The profile shown was started by the select dialog's countdown: nobody
    // need be at the screen to answer anything.
    bool unattended = false;
    bool firstTick = true;
    bool exitFlag = false;
    bool paused = false;
    // How long a tick waits for the look at a range folder made off the
    // window's thread. A folder that has not answered by then is not read
    // this tick. A run that draws one picture for a file, with nobody
    // watching, waits longer: a busy machine then reads the same as an idle one.
    int answerWithinMs = CVisEvent::kAnswerWithinMs;
    // How old the record files' status must be before a look at the shots
    // takes it for what was read (tests trust younger ones).
    int64_t stampTrustedAgeNs = platform::kStampTrustedAgeNs;
    int secondsShown = 0;
    int blinkPhase = 0;
    std::string title;

private:
    bool OpenStores();
    void ReadRangeSettings(CVisEvent& event);
    // Opens the event's competition, read-only; whether it opened whole.
    bool OpenEventData(CVisEvent& event);
    int LoadTargets(CVisPicture& pic);
    void StepTargets(CVisPicture& pic);
    int ReadTargetRecords(CVisPicture& pic, CVisTarget& t);
    bool FindFinalLane(CVisEvent& event, const ActiveRecord& final, int& lane, int& cardRec);
    void CheckFinalLock(CVisPicture& pic);
    void OneShotWindow(CVisPicture& pic);
    // A look at the range folder failed; at the third in a row (or at
    // once, when it is known to be gone) the folder counts as lost.
    void LookFailed(CVisEvent& event, bool gone = false);
    // Whether the range folder answers at all, asked off the window's
    // thread (a share whose server is gone holds whoever asks it).
    void ProbeRange(CVisEvent& event);
    // A lost range folder opened again: true when it is back.
    bool LookForRange(CVisEvent& event);
    void RangeBack(CVisEvent& event);
    // A file found that cannot be read ("path: fault"; empty: none): named
    // in the log once, however often the loop meets it. Whether there was one.
    bool NoteDamaged(const std::string& fileAndFault);
    // Opens a settings file unless it is there and cannot be read; then its
    // fault ("path: fault"), else an empty text.
    std::string OpenSettings(CBVConfig& store, const std::string& path);
    // A settings store is closed when its file no longer reads (cut,
    // damaged): opening it again names it. Whether it was.
    static bool ClosedAsDamaged(CBVConfig& store);
    // Whether the files of the event's competition read (noted when not,
    // and kept as the event's damage).
    bool RangeFilesRead(CVisEvent& event, int competition);
    // Whether the record files of the event's competition read, looked at
    // by their headers and ends (noted when not, and kept as its damage):
    // cheap enough for every look at the shots, and skipped when the files'
    // status is what it was at the last look that found them whole.
    bool RecordFilesRead(CVisEvent& event);
    // The status of the competition's record files; false when one is too
    // young to be trusted, or its name is taken by something that is no
    // plain file.
    bool TrustedRecordFileStamps(const CVisEvent& event, std::array<platform::FileStamp, 5>& stamps) const;
    // The range's files read again: a later fault of theirs is named again.
    void DamageMended(const std::string& rangeFolder);
    // A read of the range's records that failed this tick (key: what the
    // panel says): the range's files are looked at at once, so a file cut
    // between two looks is named in this tick's picture; a failure of no
    // damaged file is logged once until the reads go well again.
    void ReadFailed(CVisEvent& event, const char* key);
    void ReadFailuresLooked();
    // The picture shows the first damaged file of the ranges it shows in
    // place of its panels, until they read again.
    void ShowDamage(CVisPicture& pic);
    // A program-wide error: the frame tells it, and the select dialog opens.
    int StopOnError();
    // 1 when Shot.BVD was written since the last look, 0 not, -1 unreadable.
    static int ShotFileMoved(CVisEvent& event);
    // False when the range's active file is not there at all (its folder gone).
    static bool RangeThere(CVisEvent& event);
    int LaneStartScore(CVisEvent& event, const ActiveRecord& active);
    bool Elapsed(CTickCounter& c) { return c.Elapsed(false, false); }

    CVisData& m_data;
    DisplayPort& m_port;
    CBVLog m_log;
};
