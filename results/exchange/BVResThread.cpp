/*
 * Runs the per-competition worker's job loop and the election by which one computer becomes the
 * exchange reader. ThreadProc sleeps in multiples of passMs and calls Job. Job passes the frame's
 * busy gate, runs ExchangeStep and then the optional webStep, and hands each step's write refusals
 * to AfterStep. ExchangeStep counts quiet passes of Exch.bvc, writes this worker's id, confirms it
 * after kClaimPasses, and as reader runs ResProc every ExchInterval passes or on ExchReadNow.
 * AfterStep tells each refused path once per step until that step writes again. Log entries go
 * straight to Exch.bvd unless m_holdLog keeps them for WriteHeldLog.
 */
#include "results/exchange/BVResThread.h"

#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/WriteBracket.h"
#include "platform/system/SystemInfo.h"
#include "results/changes/WebMarks.h"
#include "platform/files/SystemPath.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/DataFileOpen.h"
#include "results/data/RelayWebFlags.h"
#include "results/data/WriteRefusalText.h"
#include "results/values/RangeShots.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace results {
namespace {

constexpr int kPassesPerJob = 20;   // a job on every 21st pass
constexpr int kMinQuietPasses = 8;  // the least a computer waits before it takes over
constexpr int kClaimPasses = 2;     // its id must stay that long in Exch.bvc
// Stored in m_passesSinceImport so that the next increment passes any usual interval: with an
// interval of 15, 10000 >= 15 and the new reader imports at once.
constexpr int kImportAtOnce = 9999;

// Competition 3 gives ".\Comp3\"; snprintf cuts anything longer than 31 characters.
std::string CompFolder(int competition)
{
    char folder[32];
    std::snprintf(folder, sizeof folder, ".\\Comp%d\\", competition);
    return folder;
}

}  // namespace

CBVResThread::CBVResThread(int competition, RelayWebFlags* webFlags, CBusyGate* busy)
    : m_competition(competition), m_folder(CompFolder(competition)), m_webFlags(webFlags), m_busy(busy)
{
    // The process id together with the computer name tells apart two copies of the program on one
    // computer. The result is cut to CBVConfig::kValueSize - 1 characters.
    char id[64];
    std::snprintf(id, sizeof id, "%d %s", platform::ProcessId(), platform::ComputerName().c_str());
    readerId = std::string(id).substr(0, CBVConfig::kValueSize - 1);
}

CBVResThread::~CBVResThread() = default;

// Only files not yet open are opened, so SettingsReadable can call this every pass: it retries a
// file that failed and leaves open ones alone. Team.bvc is opened too, though no check here
// requires it.
void CBVResThread::OpenFiles()
{
    if (!m_webCfg.IsOpen())
        OpenSettingsFile(m_webCfg, m_folder + "WEB.bvc");
    if (!m_compCfg.IsOpen())
        OpenSettingsFile(m_compCfg, m_folder + "Comp.bvc");
    if (!m_exchCfg.IsOpen())
        OpenSettingsFile(m_exchCfg, m_folder + "Exch.bvc");
    if (!m_teamCfg.IsOpen())
        OpenSettingsFile(m_teamCfg, m_folder + "Team.bvc");
}

bool CBVResThread::RunFilesReadable()
{
    // The checks are joined with &= instead of returning at the first failure, so every unreadable
    // file is looked at and named, not just the first.
    bool readable = true;
    for (const char* settings : {"Comp.bvc", "Exch.bvc", "WEB.bvc", "Team.bvc"})
        readable &= SettingsLookReadable(m_folder + settings);
    readable &= LooksReadable(m_folder + "Shooter.bvd", CDataShooter::kLayout);
    readable &= LooksReadable(m_folder + "Exch.bvd", CExchLog::kLayout);
    readable &= LooksReadable(platform::JoinSystemPath(m_clubs.Folder(), "Club.BVD"), CDataClub::kClubLayout);
    readable &= LooksReadable(platform::JoinSystemPath(m_clubs.Folder(), "Org.BVD"), CDataClub::kOrgLayout);
    // The event list comes from Comp.bvc and Exch.bvc, so it is not read when these may not be
    // readable.
    if (!readable)
        return false;  // the events are not known
    // The events the run takes part in, as it finds them.
    CBVConfig comp, exch;
    // Opened on local objects, apart from m_compCfg and m_exchCfg.
    comp.Open(m_folder + "Comp.bvc", 0);
    exch.Open(m_folder + "Exch.bvc", 0);
    const int events = EventCount(comp);
    for (int n = 1; n <= events; ++n) {
        // Events not in use, or whose exchange type is none, have no run files to check.
        if (::ReadItem(comp, CompItems::EventInUse(n)) == 0 ||
            ::ReadItem(exch, ExchItems::EventType(n)) == kExchangeNoneType)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "Event%d.bvc", n);
        readable &= SettingsLookReadable(m_folder + name);
        std::snprintf(name, sizeof name, "Reg%d.bvd", n);
        readable &= LooksReadable(m_folder + name, CDataReg::kLayout);
        std::snprintf(name, sizeof name, "Res%d.bvd", n);
        readable &= LooksReadable(m_folder + name, CDataEvent::kResultLayout);
        // The range-shots file's path is derived from the event's Res<n>.bvd path.
        readable &= LooksReadable(RangeShots::PathFor(m_folder + name, n), RangeShotsLayout());
    }
    return readable;
}

bool CBVResThread::SettingsReadable()
{
    OpenFiles();
    // Team.bvc is opened but does not decide the answer.
    return m_compCfg.IsOpen() && m_exchCfg.IsOpen() && m_webCfg.IsOpen();
}

int CBVResThread::ThreadProc()
{
    // exchange returns the previous value, so a second call finds 1 and returns 2 without touching
    // the running worker's state.
    if (running.exchange(1) != 0)
        return 2;
    OpenFiles();
    firstPass = 1;
    // The passes between jobs do nothing but wait: they are slept as one,
    // so that an idle office wakes once a job, not twenty times (a stop
    // still wakes it at once).
    Sleep(kPassesPerJob);
    while (!StopRequested()) {
        Job();
        Sleep(kPassesPerJob + 1);
    }
    // Cleared after the loop, so a later ThreadProc may start again.
    running = 0;
    return 1;
}

void CBVResThread::Sleep(int passes)
{
    std::unique_lock lock(m_sleepMutex);
    // The predicate is checked under m_sleepMutex, so the wait ends either when the time runs out
    // or as soon as a stop is seen.
    m_wake.wait_for(lock, std::chrono::milliseconds(passes * passMs), [this] { return StopRequested(); });
}

void CBVResThread::RequestStop()
{
    {
        // The flag is set under the same mutex the sleeper checks it under. A sleeper that has
        // just found no stop is then already waiting when notify_all comes, so the wake is not
        // lost.
        std::lock_guard lock(m_sleepMutex);
        stopRequest = 1;
    }
    m_wake.notify_all();
}

ExchangeRole CBVResThread::Role() const
{
    // Every input is atomic, so the frame may call this while the worker runs.
    if (m_reader.load())
        return ExchangeRole::Reader;
    return takePart.load() != 0 && m_exchOnSeen ? ExchangeRole::Passive : ExchangeRole::Off;
}

void CBVResThread::Job()
{
    m_compCfg.Refresh();
    JobReport report;
    // The pass number counts skipped passes too.
    report.pass = ++m_jobPasses;
    // The frame's busy work and a pass never overlap; a pass the frame
    // blocks is skipped whole, and nothing is counted.
    if (m_busy && !m_busy->TryPass()) {
        report.skipped = true;
        report.role = Role();
        report.quiet = m_quietPasses;
        if (onJobPass)
            onJobPass(report);
        return;
    }
    int imported = 0;
    {
        // Each step has its own watch, so the exchange step's refusals and the web step's are told
        // and forgotten apart.
        platform::WriteRefusalWatch refusals;
        m_stepWrote = false;
        ExchangeStep(imported);
        AfterStep(refusals.Take(), RefusedStep::Exchange, m_stepWrote);
    }
    // Reset each pass, so the report shows WebRole::Off when the web step does not run.
    webPass = WebPass{};
    if (webStep && SettingsReadable()) {
        platform::WriteRefusalWatch refusals;
        webStep(*this);
        AfterStep(refusals.Take(), RefusedStep::Web, webPass.role == WebRole::Writer);
    }
    report.webRole = webPass.role;
    report.webEvents = webPass.events;
    // Closes the gate taken by TryPass, after both steps.
    if (m_busy)
        m_busy->EndPass();
    report.role = Role();
    report.quiet = m_quietPasses;
    report.imported = imported;
    if (onJobPass)
        onJobPass(report);
}

int CBVResThread::TakeOverMs(int interval) const
{
    // With interval 15: max(8, 30) + 2 = 32 jobs, times 21 passes times 50 ms = 33600 ms. With
    // interval 2: max(8, 4) + 2 = 10 jobs, which gives 10500 ms.
    const int jobs = std::max(kMinQuietPasses, 2 * interval) + kClaimPasses;
    return jobs * (kPassesPerJob + 1) * passMs;
}

// Reads Exch.bvc as it was last refreshed, so the caller refreshes it first.
std::string CBVResThread::ReaderIdInFile() { return ::ReadItem(m_exchCfg, ExchItems::kReaderId); }

// m_elected is left as it is; the callers that step down for good clear it themselves.
void CBVResThread::StepDown()
{
    m_reader = false;
    m_quietPasses = 0;
    m_passesSinceImport = 0;
    m_claimPasses = -1;
}

bool CBVResThread::StillReader()
{
    // A reader made by MakeReader was never elected, and no id in the file takes its place.
    if (!m_elected)
        return true;
    m_exchCfg.Refresh();
    if (ReaderIdInFile() == readerId)
        return true;
    BV_LOG(ProgramLog(), 30, "Read passive: %s reads now", ReaderIdInFile().c_str());
    StepDown();
    m_elected = false;
    return false;
}

void CBVResThread::ExchangeStep(int& imported)
{
    if (!SettingsReadable()) {
        // Forgetting ExchOn makes Role report Off while the settings cannot be read.
        StepDown();
        m_elected = false;
        m_exchOnSeen = false;
        return;
    }
    // A file that cannot be looked at counts as changed: nobody takes over
    // from a reader because the file went out of sight.
    m_exchChanged = m_exchCfg.Refresh() != 0;
    m_exchOnSeen = ::ReadItem(m_exchCfg, ExchItems::kOn) != 0;
    if (takePart.load() == 0 || !m_exchOnSeen) {
        StepDown();
        m_elected = false;
        return;
    }
    if (!m_reader) {
        // A worker that wrote its id becomes the reader on the second pass after the claim:
        // m_claimPasses goes 0, then 1 (wait), then 2. That pass falls through to the import
        // below, with m_passesSinceImport at kImportAtOnce.
        if (m_claimPasses >= 0) {
            // Our id went in; another computer's id written since means it
            // claimed too, and the later one keeps the file.
            if (ReaderIdInFile() != readerId) {
                m_claimPasses = -1;
                m_quietPasses = 0;
                return;
            }
            if (++m_claimPasses < kClaimPasses)
                return;
            m_claimPasses = -1;
            m_reader = true;
            m_elected = true;
            m_readAll = true;
            ::WriteItem(m_exchCfg, ExchItems::kReadNow, 0);
            m_passesSinceImport = kImportAtOnce;
            BV_LOG(ProgramLog(), 30, "Read activ");
        } else {
            // The file was refreshed above: a change by anyone restarts the count.
            if (m_exchChanged)
                m_quietPasses = 0;
            else
                ++m_quietPasses;
            // An interval of 15 needs 30 unchanged passes; an interval of 3 needs kMinQuietPasses,
            // 8.
            const int limit = std::max(kMinQuietPasses, 2 * ::ReadItem(m_exchCfg, ExchItems::kInterval));
            if (m_quietPasses >= limit) {
                ::WriteItem(m_exchCfg, ExchItems::kReaderId, readerId);
                m_claimPasses = 0;
                // The claim counts as this step's write, so a claim the disk accepts makes
                // AfterStep forget earlier refusals.
                m_stepWrote = true;
            }
            return;
        }
    }
    // Checked on every reader pass, so a later claim by another computer ends this one's reading
    // before it imports again.
    if (m_elected && ReaderIdInFile() != readerId) {
        BV_LOG(ProgramLog(), 30, "Read passive: %s reads now", ReaderIdInFile().c_str());
        StepDown();
        m_elected = false;
        return;
    }
    // The interval is read again each pass, so a change in Exch.bvc applies from the next pass. An
    // interval of 1 or less imports on every pass.
    m_exchangeInterval = ::ReadItem(m_exchCfg, ExchItems::kInterval);
    const bool readNow = ::ReadItem(m_exchCfg, ExchItems::kReadNow) != 0;
    if (++m_passesSinceImport >= m_exchangeInterval || readNow) {
        m_stepWrote = true;
        for (const ExchangeEventReport& r : ResProc())
            imported += r.read;
        m_passesSinceImport = 0;
        if (readNow && m_reader)
            ::WriteItem(m_exchCfg, ExchItems::kReadNow, 0);
    }
}

std::optional<platform::WriteRefusal> CBVResThread::StoreFailure() const
{
    // Returns a copy taken under the mutex, because the frame asks from its own thread.
    std::lock_guard lock(m_failureMutex);
    return m_storeFailure;
}

void CBVResThread::AfterStep(std::vector<platform::WriteRefusal> refused, RefusedStep step, bool wrote)
{
    std::vector<std::string>& told = m_told[static_cast<int>(step)];
    // A pass that wrote nothing keeps the told list, so a refusal is not told again just because
    // nothing was tried. Only a step that wrote without refusal forgets it.
    if (refused.empty()) {
        if (wrote) {
            told.clear();
            if (step == RefusedStep::Exchange) {
                std::lock_guard lock(m_failureMutex);
                m_storeFailure.reset();
            }
        }
        return;
    }
    if (step == RefusedStep::Exchange) {
        std::lock_guard lock(m_failureMutex);
        // The first refusal is kept even when it was already told, so StoreFailure stays set while
        // the step keeps failing.
        m_storeFailure = refused.front();
    }
    std::vector<platform::WriteRefusal> news;
    // Compared by path: a file told earlier, or named twice in this list, is told once.
    for (const platform::WriteRefusal& r : refused)
        if (std::find(told.begin(), told.end(), r.path) == told.end()) {
            told.push_back(r.path);
            news.push_back(r);
        }
    if (news.empty())
        return;
    for (const platform::WriteRefusal& r : news) {
        BV_LOG(ProgramLog(), 80, "%s not written (%d): %s", r.path.c_str(), r.error,
               step == RefusedStep::Exchange ? "the exchange stores nothing until it is" : "pages not made");
        // The exchange form's error list; a log the disk refuses too loses
        // it, and the box still tells.
        AppendLog(kExchLogTarget, 0, WriteRefusalShort(r, sizeof(ExchLogRecord::text) - 1));
    }
    // The callback gets only the files not told before; when all were told, it is not called.
    if (onWriteRefused)
        onWriteRefused(news, step);
}

void CBVResThread::FlagRelayForWeb(int event, int relay)
{
    // A worker without the program's table (a tool's) flags WEB.bvc alone.
    RelayWebFlags unshared;
    // Without shared flags, the flags go to a local table that is dropped after the call, so only
    // WEB.bvc keeps the mark.
    results::FlagRelayForWeb(m_webFlags ? *m_webFlags : unshared, m_webCfg, event, relay);
}

void CBVResThread::WriteLog(int messageId, int event, int a, int b)
{
    // kind starts as kExchLogCount and goes to ExchLogText before the entry is appended with it.
    uint8_t kind = kExchLogCount;
    const std::string text = ExchLogText(messageId, a, b, kind);
    AppendLog(kind, event, text);
}

void CBVResThread::WriteLog(int messageId, int event, const std::string& file)
{
    AppendLog(kExchLogTarget, event, ExchLogFileText(messageId, file));
}

void CBVResThread::WriteLogShotsPastSeries(int event, int relay, int target, int shots)
{
    AppendLog(kExchLogTarget, event, ExchLogShotsPastSeriesText(relay, target, shots));
}

void CBVResThread::AppendLog(uint8_t kind, int event, const std::string& text)
{
    if (m_holdLog) {
        // The time is taken now, so a held entry keeps the moment it happened, not the moment it
        // is written.
        m_heldLog.push_back({kind, event, text, platform::Now()});
        return;
    }
    // Open only for the entry, so the exchange screen can list and empty
    // the log between entries.
    m_log.Open(m_folder + "Exch.bvd");
    m_log.Append(kind, event, text);
    m_log.Close();
}

void CBVResThread::WriteHeldLog()
{
    if (m_heldLog.empty())
        return;
    m_log.Open(m_folder + "Exch.bvd");
    {
        // All held entries go in under one bracket of the log file, and only while the bracket is
        // held.
        CWriteBracket bracket(m_log.File());
        if (bracket.Held())
            for (const LogEntry& e : m_heldLog)
                m_log.Append(e.kind, e.event, e.text, e.when);
    }
    m_log.Close();
    // The list is emptied whether or not the bracket was held, so no entry is written on a later
    // call.
    m_heldLog.clear();
}

}  // namespace results
