#pragma once
// BVRes's background worker: one per open competition, on a thread of its
// own. About once a second it runs a job: the exchange with the range
// control (results in, names and start lists out, a trace in the exchange
// log) and the web step.
//
// Several computers may open the same competition folder; the exchange is
// done by one of them, the reader, elected without messages through
// Exch.bvc: a computer that sees the file unchanged for max(8, 2 x
// ExchInterval) job passes writes its id into ExchReaderId and becomes the
// reader only when the id is still there two passes later; a reader that
// finds another id steps down. The reader's runs keep the file changing
// (ExchHeartbeat), so the others stay passive while it works.
//
// The worker uses only objects of its own: its settings files, its event
// objects (WorkerEvents), shooter file, club register and exchange log.
// Between the threads it shares the stop request, the running flag, the
// frame's busy gate and the relay web flags; with other programs and
// computers, the files and their locks.
#include "foundation/files/BVConfig.h"
#include "platform/files/ArchiveMarkMemo.h"
#include "platform/files/FileStamp.h"
#include "platform/files/FolderWatch.h"
#include "platform/files/SystemPath.h"
#include "platform/files/WriteRefusals.h"
#include "results/data/DataShooter.h"
#include "results/exchange/BusyGate.h"
#include "results/exchange/ExchLog.h"
#include "results/exchange/WorkerEvents.h"
#include "results/registers/DataClub.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace results {

class RelayWebFlags;

enum class ExchangeRole { Off, Passive, Reader };
// The web step's part: off (not here or not in this competition), passive
// (waiting, or claiming), writer (makes the pages).
enum class WebRole { Off, Passive, Writer };
// The step of a job pass whose writes the disk refused.
enum class RefusedStep { Exchange, Web };

// What one exchange run did for one event.
struct ExchangeEventReport {
    int event = 0;
    int read = 0;     // shooters read in
    int written = 0;  // names written out
};

// What one job pass did, for whoever watches the worker.
struct JobReport {
    int pass = 0;  // job passes from 1
    ExchangeRole role = ExchangeRole::Off;
    int quiet = 0;     // quiet passes counted
    int imported = 0;  // shooters read in by this pass's run
    bool skipped = false;  // the frame was busy
    WebRole webRole = WebRole::Off;
    // Events whose pages the web step made, team competitions as t + 128.
    std::vector<int> webEvents;
};

class CBVResThread {
public:
    // competition: the number of .\Comp<n>; webFlags: the program's relay
    // web flags (none in tools); busy: the frame's gate (none in tools).
    explicit CBVResThread(int competition, RelayWebFlags* webFlags = nullptr, CBusyGate* busy = nullptr);
    virtual ~CBVResThread();
    CBVResThread(const CBVResThread&) = delete;
    CBVResThread& operator=(const CBVResThread&) = delete;

    // The thread's body: 2 at once when the worker already runs, 1 when it
    // ends on request.
    int ThreadProc();
    // Opens the worker's Comp.bvc, Exch.bvc and WEB.bvc (ThreadProc does it
    // first; tests and tools that call Job or ResProc themselves call it).
    void OpenFiles();
    // Every file an exchange run reads or writes, looked at without opening
    // it: each one that does not read is named once, as an open names it
    // (DataFileOpen.h). Whether they all read. For a caller that would
    // rather do no run than part of one.
    bool RunFilesReadable();
    // One job pass: the exchange step, then the web step.
    void Job();
    // One exchange run: for every event with an exchange, import, then export.
    std::vector<ExchangeEventReport> ResProc();
    // Appends an entry to the exchange log (messages of ExchLog.h). During
    // a run the entries wait, stamped, and an event's go in together once
    // it is done: one flush of the log, however many targets changed.
    void WriteLog(int messageId, int event, int a, int b);
    // An entry naming a file of the exchange folder.
    void WriteLog(int messageId, int event, const std::string& file);
    // An error entry: shots of a target (relay number, target) in series
    // the event does not have, not stored.
    void WriteLogShotsPastSeries(int event, int relay, int target, int shots);
    // The results of relay number r of event n changed: for the web pages of
    // this computer (the relay web flags) and of whichever makes them (WEB.bvc).
    void FlagRelayForWeb(int event, int relay);

    // Asks the thread to end; it does within one sleep or one relay of a run.
    void RequestStop();

    // --- Shared with the frame ---
    std::atomic<int> stopRequest{0};
    std::atomic<int> running{0};
    // ExchangeOff of the profile's section Context: nonzero, this computer
    // takes part in the exchange.
    std::atomic<int> takePart{0};
    // WebExchange of the same section: nonzero, this computer may make the
    // competition's web pages and takes part in electing who does.
    std::atomic<int> webTakePart{0};
    // WebForceAll: every page made again, not only those of flagged relays.
    // The web screen holds it while its buttons make pages and from the
    // moment it switches web making on here until a button ends it.
    std::atomic<int> webRebuildAll{0};

    // --- Set before the thread starts ---
    int passMs = 50;  // sleep between passes; a job runs every 21st pass
    // The most cards an exchange run's import holds before they go to the
    // disk together (with the relays' flags and marks): the run waits on
    // the disk once per group of relays, not once per relay.
    int cardsPerFlush = 1000;
    // This worker's id in ExchReaderId: "pid computer", at most 31 characters.
    std::string readerId;
    // The web step (the list layer's InstallWebStep sets it); it tells the
    // pass's report what it did through webPass.
    std::function<void(CBVResThread&)> webStep;
    struct WebPass {
        WebRole role = WebRole::Off;
        std::vector<int> events;
    } webPass;
    // Called on the worker's thread after every job pass.
    std::function<void(const JobReport&)> onJobPass;
    // Called when a line file has been taken under the worker's own name,
    // before it is read (the path it had): its writer may go on writing
    // under that name. Empty in the program.
    std::function<void(const std::string& path)> onFileTaken;
    // Called after a card was written by the import (relay number, target).
    // Empty in the program.
    std::function<void(int relay, int target)> onCardStored;
    // Called on the worker's thread with the files a step of a pass could
    // not write and not told since: a file is told once, and again only
    // after the step stored its work since. The frame shows it; the exchange
    // log's error list keeps it too, where the log can still be written.
    std::function<void(const std::vector<platform::WriteRefusal>& refused, RefusedStep step)> onWriteRefused;

    // --- State, for the frame's status and the tests ---
    // Role and IsReader may be asked from any thread: the frame's exchange
    // pane reads them on the user-interface thread while the worker runs.
    ExchangeRole Role() const;
    bool IsReader() const { return m_reader.load(); }
    // The first file the exchange step's last pass that wrote could not
    // write; none while what it reads in is stored. From any thread.
    std::optional<platform::WriteRefusal> StoreFailure() const;
    // How long this worker, not yet the reader, waits from a change of
    // Exch.bvc until its election can make it the reader: the quiet job
    // passes of this exchange interval and its claim, at its pace.
    int TakeOverMs(int interval) const;
    bool IsClaiming() const { return m_claimPasses >= 0; }
    int QuietPasses() const { return m_quietPasses; }
    int PassesSinceImport() const { return m_passesSinceImport; }
    int ExchangeInterval() const { return m_exchangeInterval; }
    int JobPasses() const { return m_jobPasses; }
    // Makes this worker the reader without an election (bvtool res exchange).
    void MakeReader() { m_reader = true; }
    uint8_t firstPass = 0;  // set when the thread starts; the web step clears it

    // The exchange files' unread marks as the runs last read them.
    platform::ArchiveMarkMemo& ArchiveMarks() { return m_marks; }
    // How often a run read the sponsor file to see whether an event's texts
    // stand in it; tests trust younger file stamps (0: any), so that a file
    // just written counts as it will once it is old.
    long SponsorFileReads() const { return m_sponsorReads; }
    void SetStampTrustedAgeNs(int64_t ns) { m_stampTrustedAgeNs = ns; }
    CBVConfig& CompSettings() { return m_compCfg; }
    CBVConfig& ExchSettings() { return m_exchCfg; }
    CBVConfig& WebSettings() { return m_webCfg; }
    CBVConfig& TeamSettings() { return m_teamCfg; }
    WorkerEvents& Events() { return m_events; }
    RelayWebFlags* WebFlags() { return m_webFlags; }
    int CompetitionNumber() const { return m_competition; }
    bool StopRequested() const { return stopRequest.load() != 0; }
    const std::string& Folder() const { return m_folder; }

private:
    struct RunState;
    class EventRun;

    // Opens the settings files; whether Comp.bvc, Exch.bvc and WEB.bvc are
    // open. One that cannot be read (logged with its fault) keeps this
    // computer out of the exchange: nothing is decided or written from it.
    bool SettingsReadable();
    // The election, one pass at a time.
    void ExchangeStep(int& imported);
    void StepDown();
    std::string ReaderIdInFile();
    bool StillReader();
    // The wait of that many passes, ended early by a stop.
    void Sleep(int passes);
    // What a step's writes met: the refusals not yet told are told; a step
    // that wrote without one stores again, and what it told is forgotten.
    void AfterStep(std::vector<platform::WriteRefusal> refused, RefusedStep step, bool wrote);

    // The run's parts (ExchangeRun.h: ExchangeRun.cpp, ExchangeRunLines.cpp,
    // ExchangeRunExport.cpp).
    bool RunEvent(int n, RunState& run, ExchangeEventReport& report);
    // Once per worker, at its first run: the atomic writer's temporary files
    // that writers killed mid-write left in the exchange and competition folders.
    void SweepWriterTemps();
    void AppendLog(uint8_t kind, int event, const std::string& text);
    // Writes the entries a run holds back, in one bracket of the log.
    void WriteHeldLog();
    // Whether the name a run is about to read or write is a link: anyone
    // may make one in a shared folder, and followed it would bring in what
    // lies elsewhere, or make or change a file elsewhere. Such a name is
    // neither read nor written (the exchange files refuse links themselves
    // as well); the office is told once, in the log and among the exchange
    // log's errors, until the name is a file again.
    bool RefusesLink(int event, const std::string& path);

    int m_competition;
    std::string m_folder;  // ".\Comp<n>\"
    RelayWebFlags* m_webFlags;
    CBusyGate* m_busy;

    int m_exchangeInterval = 15;
    int m_passesSinceImport = 0;
    std::atomic<bool> m_reader{false};
    int m_quietPasses = 0;
    int m_claimPasses = -1;  // passes since this worker wrote its id; -1 not claiming
    int m_jobPasses = 0;
    std::atomic<bool> m_exchOnSeen{false};  // ExchOn as the last pass read it
    bool m_exchChanged = false;  // Exch.bvc changed since the pass before
    bool m_elected = false;     // reader by election: its id stands in Exch.bvc
    bool m_readAll = false;     // reader anew: the next run reads every file
    bool m_tempsSwept = false;
    bool m_stepWrote = false;  // the exchange step of this pass ran the exchange or wrote its claim
    // The files each step told of, until it stores again.
    std::vector<std::string> m_told[2];
    mutable std::mutex m_failureMutex;
    std::optional<platform::WriteRefusal> m_storeFailure;

    CBVConfig m_exchCfg;
    CBVConfig m_webCfg;
    CBVConfig m_compCfg;
    CBVConfig m_teamCfg;
    WorkerEvents m_events{m_compCfg, m_folder};
    CDataShooter m_shooters;
    CDataClub m_clubs;
    CExchLog m_log;
    struct LogEntry {
        uint8_t kind;
        int event;
        std::string text;
        platform::LocalTime when;
    };
    bool m_holdLog = false;  // a run is on: entries wait in m_heldLog
    std::vector<LogEntry> m_heldLog;
    platform::ArchiveMarkMemo m_marks;
    // The exchange folder as the last run left its listing: an idle run
    // takes it over instead of listing thousands of files again.
    platform::KeptListing::Snapshot m_lastListing;
    // The relays whose result files the last run looked at, one by one or
    // passing over them, and found none marked. While the folder stands as
    // that run listed it, none of their files can have been written since:
    // every writer puts a new file in by renaming it there, its mark already
    // on, which changes the folder. The next run passes over them, unless
    // which files a relay has (prefix, relay number, targets) changed, or
    // a file may have been changed in place (see m_exchangeWatch).
    struct QuietRelayFiles {
        std::string prefix;
        int relay = 0, first = 0, last = 0;
        bool operator==(const QuietRelayFiles&) const = default;
    };
    std::map<std::pair<int, int>, QuietRelayFiles> m_quietRelays;  // by (event, relay index)
    int64_t m_fullLookUs = 0;  // when a run last looked at every file (monotonic clock)
    // A file written or marked in place by a writer other than this
    // system's leaves the folder's time as it was. On this computer's disks
    // the system tells of such changes, and the files are looked at when it
    // told of one; on a share, whose other computers' changes nobody tells,
    // every file is looked at once a minute.
    std::unique_ptr<platform::FolderWatch> m_exchangeWatch;
    // The sponsor file as the runs last found it holding each event's texts,
    // by event: while the event's texts and targets are the same and the
    // file's stamp is the one it had then, the file still holds them.
    struct SponsorTexts {
        std::string prefix;
        std::string text;
        int first = 0, last = 0;
        platform::FileStamp file;
        bool operator==(const SponsorTexts&) const = default;
    };
    std::map<int, SponsorTexts> m_sponsorSeen;
    std::set<std::string> m_linksTold;  // links refused, the office told
    long m_sponsorReads = 0;
    int64_t m_stampTrustedAgeNs = platform::kStampTrustedAgeNs;

    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
};

}  // namespace results
