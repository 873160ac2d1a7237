// The exchange run and the import of the range control's result files: one
// ini file per target, marked "unread" by the range control's writer and
// taken in only when marked (or every file with ExchReadNow and for an
// event the worker meets for the first time).
#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/exchange/ExchangeIniFile.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/WriteBracket.h"
#include "foundation/text/FieldText.h"
#include "platform/system/Clock.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderWatch.h"
#include "platform/files/TempFile.h"
#include "platform/files/SystemPath.h"
#include "results/changes/WebMarks.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/RelayFlagsChange.h"
#include "results/data/RelayWebFlags.h"
#include "results/exchange/ExchangeRun.h"
#include "results/exchange/SeriesLists.h"
#include "results/values/ResultRecord.h"
#include "results/values/ValueSystems.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace results {
namespace {

// Other computers take over when Exch.bvc stays unchanged for eight job
// passes or more: the reader's run shows it at work by writing the
// interval. Its first beat of a run goes out at once, later ones a second
// apart, and none is flushed: a beat a power cut loses says nothing, since
// the reader stopped with the computer.
constexpr int64_t kBeatEveryUs = 1'000'000;

// However still the exchange folder on a share stands, a run looks at every
// result file this often.
constexpr int64_t kFullLookEveryUs = 60'000'000;

// The longest an import holds a group of relays before their cards go to the
// disk: other programs wait for the result file's lock meanwhile.
constexpr int64_t kGroupUs = 300'000;

void Beat(CBVConfig& exch, int interval, bool& beaten, int64_t& beatUs)
{
    const int64_t now = platform::MonotonicUs();
    if (beaten && now - beatUs < kBeatEveryUs)
        return;
    exch.SetWritesFlushed(false);
    ::WriteItem(exch, ExchItems::kHeartbeat, interval);
    exch.SetWritesFlushed(true);
    beaten = true;
    beatUs = now;
}

// A byte of the card from a text number; anything outside is "unknown".
int CardByte(int value) { return value >= 0 && value <= 255 ? value : 255; }

}  // namespace

std::vector<ExchangeEventReport> CBVResThread::ResProc()
{
    BV_LOG(ProgramLog(), 30, "ResProc Start");
    std::vector<ExchangeEventReport> reports;
    if (!SettingsReadable())
        return reports;
    m_events.NewPass();
    m_compCfg.Refresh();
    m_exchCfg.Refresh();
    m_webCfg.Refresh();
    SweepWriterTemps();
    RunState run;
    // A worker that has just become the reader again takes every file as
    // new: while another one read, its own picture of what was handled went
    // stale, and a reader killed mid-run may have left files half taken in.
    run.readAsked = ::ReadItem(m_exchCfg, ExchItems::kReadNow) != 0;
    run.readNow = run.readAsked || m_readAll;
    run.orgType = ::ReadItem(m_compCfg, CompItems::kOrgType);
    // A file changed in place by some other writer, or marked after it took
    // its name, leaves the folder's time as it was. The watch tells of it
    // (it begins before the folder is listed: what changes after the
    // listing is told to the next run); a watch begun now knows nothing of
    // what came before, and on a share every file is looked at once a
    // minute, so that such a file is seen that late at the latest.
    bool changedInPlace = true;
    if (m_exchangeWatch && m_exchangeWatch->Watching())
        changedInPlace = m_exchangeWatch->TakeChanged();
    else
        m_exchangeWatch = std::make_unique<platform::FolderWatch>(platform::NativePath(kExchangeFolder));
    run.listing.Load(kExchangeFolder, "*", std::move(m_lastListing));
    const int64_t now = platform::MonotonicUs();
    const bool lookDue = m_exchangeWatch->Watching() ? changedInPlace : now - m_fullLookUs >= kFullLookEveryUs;
    run.quiet = !run.readNow && run.listing.TakenOver() && !lookDue;
    if (!run.quiet)
        m_fullLookUs = now;
    run.quietRelays = std::move(m_quietRelays);  // made again by this run, if it ends
    m_quietRelays.clear();
    if (m_shooters.Open(m_folder + "Shooter.bvd") != 0)
        m_shooters.Open(m_folder + "Shooter.bvd");  // after a conversion
    m_clubs.LoadClubs(run.orgType);
    run.namesReadable = m_shooters.IsOpen() && m_clubs.ClubsReadable();

    // The log's entries of an event go in together once it is done.
    struct HeldLog {
        CBVResThread& worker;
        explicit HeldLog(CBVResThread& w) : worker(w) { worker.m_holdLog = true; }
        ~HeldLog()
        {
            worker.WriteHeldLog();
            worker.m_holdLog = false;
        }
    } heldLog(*this);
    const int events = EventCount(m_compCfg);
    for (int n = 1; n <= events; ++n) {
        if (StopRequested() || !StillReader())
            return reports;
        ExchangeEventReport report;
        const bool handled = RunEvent(n, run, report);
        WriteHeldLog();
        if (handled)
            reports.push_back(report);
        if (run.stopped)
            return reports;
    }
    m_readAll = false;
    // Files not asked after are forgotten, unless relays were passed over:
    // their files were not asked after, and are as they were.
    if (!run.passedOver)
        m_marks.Prune();
    if (!run.marksSeen)
        m_quietRelays = std::move(run.relaysLooked);
    m_lastListing = run.listing.Release();
    // Other computers watch the file change: a run that wrote nothing for
    // an event still says it ran.
    if (!run.heartbeat) {
        m_exchCfg.Refresh();
        m_exchangeInterval = ::ReadItem(m_exchCfg, ExchItems::kInterval);
        Beat(m_exchCfg, m_exchangeInterval, run.heartbeat, run.beatUs);
    }

    // The KME systems' result files taken in this run are done with, once
    // every card of their lines is on the disk. The marker goes only when no
    // new result file came meanwhile; else it stays, and the next run reads
    // the new one.
    for (auto& [native, taken] : run.kme) {
        if (taken.files.empty())
            continue;
        if (taken.notStored) {
            BV_LOG(ProgramLog(), 80, "KME results in %s kept; read again next run", taken.folder.c_str());
            continue;
        }
        for (const std::string& file : taken.files)
            if (int rc = platform::RemoveFile(file); rc != 0 && rc != ENOENT)
                BV_LOG(ProgramLog(), 80, "F3 Error = %d", rc);
        const std::string marker = platform::JoinSystemPath(taken.folder, "kmo.upd");
        if (!platform::FileExists(platform::JoinSystemPath(taken.folder, "kmonew.txt")))
            if (int rc = platform::RemoveFile(marker); rc != 0 && rc != ENOENT)
                BV_LOG(ProgramLog(), 80, "F2 Error = %d", rc);
    }
    BV_LOG(ProgramLog(), 10, "ResProc End");
    return reports;
}

void CBVResThread::SweepWriterTemps()
{
    // A writer killed mid-write leaves its temporary file, and only the next
    // write into the same folder would clear it away; this worker may write
    // nothing there for a long time.
    if (m_tempsSwept)
        return;
    m_tempsSwept = true;
    for (const std::string& folder : {std::string(kExchangeFolder), m_folder})
        if (const int removed = platform::RemoveAbandonedTempFiles(folder); removed > 0)
            BV_LOG(ProgramLog(), 80, "%d temporary file(s) of a writer that died removed from %s", removed,
                   folder.c_str());
}

bool CBVResThread::RefusesLink(int event, const std::string& path)
{
    if (!platform::IsSymbolicLink(path)) {
        if (!m_linksTold.empty())
            m_linksTold.erase(path);
        return false;
    }
    if (m_linksTold.insert(path).second) {
        BV_LOG(ProgramLog(), 80, "%s is a link; the exchange neither reads nor writes it", path.c_str());
        WriteLog(kLogLinkRefused, event, std::string(platform::BaseName(path)));
    }
    return true;
}

bool CBVResThread::RunEvent(int n, RunState& run, ExchangeEventReport& report)
{
    const int type = ::ReadItem(m_exchCfg, ExchItems::EventType(n));
    if (type == kExchangeNoneType)
        return false;
    WorkerEvent* event = m_events.Get(n);
    if (!event || !event->readable)
        return false;
    const std::string prefix = ::ReadItem(m_exchCfg, ExchItems::EventPrefix(n));
    if (prefix.empty())
        return false;

    EventRun er(*this, run, *event, type, prefix);
    report.event = n;
    if (!er.Import()) {
        run.stopped = true;
        report.read = er.read.count;
        return true;
    }
    // Without the shooters' names (or their clubs) an export would send
    // them empty and the range would clear its cards; the entries keep
    // their changed flags, and the event counts as new until they went out.
    const bool exported = !run.namesReadable || er.Export();
    // A worker meeting the event again (a start of the program, a reader
    // anew) reads every file and sends every name; when none of it was new,
    // there is nothing for the log nor for the web pages, and nothing is
    // written. What the office asked for with ExchReadNow is reported.
    const bool nothingNew =
        er.ReadsAll() && !run.readAsked && er.newCards.count == 0 && er.newNames.count == 0;
    // Only news is written: each write is a flush of Exch.bvc.
    if (er.highestRelay > 0 && !nothingNew && ::ReadItem(m_exchCfg, ExchItems::kLastEvent) != n)
        ::WriteItem(m_exchCfg, ExchItems::kLastEvent, n);
    if (er.highestRelay > 0 && !nothingNew && ::ReadItem(m_exchCfg, ExchItems::kLastRelay) != er.highestRelay)
        ::WriteItem(m_exchCfg, ExchItems::kLastRelay, er.highestRelay);
    if (er.read.count > 0 && !nothingNew) {
        WriteLog(kLogReadSeveral, n, er.read.count, er.read.LogRelay());
        MarkOwnerPages(m_webCfg, n);
    }
    if (!exported) {
        run.stopped = true;
        report.read = er.read.count;
        report.written = er.written.count;
        return true;
    }
    if (er.written.count > 0 && !nothingNew)
        WriteLog(kLogWrittenSeveral, n, er.written.count, er.written.LogRelay());
    er.WriteSponsorTexts();
    // An event whose cards did not all reach the disk is read whole again,
    // as when it is new: files the run read without a mark (a new worker,
    // ExchReadNow) carry none to bring them back.
    event->handled = run.namesReadable && !er.CardsLost();

    m_exchCfg.Refresh();
    m_exchangeInterval = ::ReadItem(m_exchCfg, ExchItems::kInterval);
    Beat(m_exchCfg, m_exchangeInterval, run.heartbeat, run.beatUs);
    report.read = er.read.count;
    report.written = er.written.count;
    return true;
}

CBVResThread::EventRun::EventRun(CBVResThread& worker, RunState& run, WorkerEvent& event, int type,
                                 const std::string& prefix)
    : m_worker(worker), m_run(run), m_event(event), m_card(event.card), m_n(event.number), m_type(type),
      m_prefix(prefix), m_listing(run.listing)
{
    CBVConfig& exch = worker.m_exchCfg;
    CBVConfig& comp = worker.m_compCfg;
    m_all = run.readNow || !event.handled;
    if (type == kExchangeKmeType) {
        m_kmeFolder = ReadItem(exch, ExchItems::EventFolder(m_n));
        m_kmeFinal = ::ReadItem(exch, ExchItems::KmeFinal(m_n)) != 0;
    } else {
        m_kmeFinal = false;
    }
    m_first = std::clamp(::ReadItem(comp, CompItems::EventFirstTarget(m_n)), 0, kLastIndex + 1);
    m_last = std::min(::ReadItem(comp, CompItems::EventLastTarget(m_n)), kLastIndex);
    m_relays = std::min(::ReadItem(comp, CompItems::EventRelays(m_n)), kLastIndex);
    m_entriesChanged = worker.m_events.Refresh(event);
    m_card.LoadEvent(m_n);
}

bool CBVResThread::EventRun::Import()
{
    for (int k = 1; k <= m_relays; ++k) {
        if (m_worker.StopRequested()) {
            EndGroup();
            return false;
        }
        const int relay = ::ReadItem(m_event.settings, EventItems::RelayNumber(k));
        if (relay == 0 || (::ReadItem(m_event.settings, EventItems::RelayFlags(k)) & RelayFlag::kResultsLocked))
            continue;
        if (m_type == kExchangeKmeType) {
            // One file holds every relay of the event.
            ImportKme();
            return true;
        }
        if (m_type == kExchangeQnet) {
            if (ImportQnet(k, relay))
                MarkReceived(k);
            continue;
        }
        if (ImportResultFiles(k, relay))
            m_group.received.push_back(k);
        if (GroupDue())
            EndGroup();
    }
    EndGroup();
    return true;
}

void CBVResThread::EventRun::BeginGroup()
{
    if (m_group.open)
        return;
    m_group.open = true;
    m_group.startUs = platform::MonotonicUs();
    m_group.batched = m_card.BeginBatch();
}

bool CBVResThread::EventRun::GroupDue() const
{
    return m_group.open && (m_group.cards >= m_worker.cardsPerFlush ||
                            platform::MonotonicUs() - m_group.startUs >= kGroupUs);
}

void CBVResThread::EventRun::EndGroup()
{
    if (!m_group.open)
        return;
    ImportGroup group = std::move(m_group);
    m_group = ImportGroup{};
    // The one flush of the group's cards, then of its entries' states. Only
    // then are the files' marks cleared: a run that dies before (killed, the
    // power cut) leaves them marked, and whoever reads next takes them in
    // again. Nor does anything else of the cards count before they are
    // there: the shooters read, the relays' flags, the web pages' marks and
    // the log's entries of changed shots all wait for the flush. The marks
    // that have the relays' web pages made go before it: cards stored
    // without them would never be on the pages, marks without the cards
    // only have the pages made once more. A WEB.bvc that refuses them
    // takes the cards with it, to be read again next run.
    const bool marksFirst = group.batched && !group.webRelays.empty();
    bool durable = true;
    if (marksFirst && !MarkGroupPages(group.webRelays)) {
        m_card.AbandonBatch();
        durable = false;
    } else {
        durable = !group.batched || m_card.EndBatch() == 0;
    }
    if (group.entries && group.entries->Held() && group.entries->Finish() != 0)
        durable = false;
    group.entries.reset();
    if (!durable) {
        m_cardsLost = true;
        std::string relays;
        for (int relay : group.relays) {
            if (!relays.empty())
                relays += ',';
            relays += std::to_string(relay);
        }
        BV_LOG(ProgramLog(), 80, "Relays %s of event %d: cards not on the disk; their files are read again next run",
               relays.c_str(), m_n);
        return;
    }
    for (const auto& [native, read] : group.stored)
        ClearMark(native, read);
    this->read.Add(group.read);
    newCards.Add(group.newCards);
    highestRelay = std::max(highestRelay, group.highestRelay);
    for (const ImportGroup::LogEntry& e : group.log)
        m_worker.WriteLog(e.messageId, m_n, e.relay, e.target);
    // The relays' flags, and the web pages' marks, each file written once
    // under its lock for the whole group.
    if (!group.received.empty()) {
        const bool held = m_event.settings.Lock() == 0;
        for (int k : group.received)
            MarkReceived(k);
        if (held)
            m_event.settings.Unlock();
    }
    if (marksFirst) {
        if (m_worker.m_webFlags)
            for (int relay : group.webRelays)
                m_worker.m_webFlags->Set(m_n, relay);
    } else if (!group.webRelays.empty()) {
        CBVConfig& web = m_worker.m_webCfg;
        const bool held = web.Lock() == 0;
        for (int relay : group.webRelays)
            m_worker.FlagRelayForWeb(m_n, relay);
        if (held)
            web.Unlock();
    }
}

bool CBVResThread::EventRun::MarkGroupPages(const std::set<int>& relays)
{
    CBVConfig& web = m_worker.m_webCfg;
    if (!web.IsOpen())
        return true;
    if (!MayWriteSettings(web) || web.Lock() != 0)
        return false;
    bool marked = true;
    for (int relay : relays)
        marked = MarkRelayPages(web, m_n, relay) == 0 && marked;
    return web.Unlock() == 0 && marked;
}

bool CBVResThread::EventRun::RelayLocked(int k)
{
    m_event.settings.Refresh();
    return (::ReadItem(m_event.settings, EventItems::RelayFlags(k)) & RelayFlag::kResultsLocked) != 0;
}

void CBVResThread::EventRun::MarkReceived(int k)
{
    // A lock of the results set meanwhile by another computer stays, and
    // leaves the relay's flags alone. New results make the card pictures
    // old; of the rest only the low byte stays.
    const RelayFlagsChange received{
        .set = RelayFlag::kHasResults, .clear = ~0xCF, .unlessAny = RelayFlag::kResultsLocked};
    if (ChangeRelayFlags(m_event.settings, k, received) == RelayFlagsWrite::NotWritten)
        BV_LOG(ProgramLog(), 80, "Relay %d of event %d: flags not written", k, m_n);
}

int CBVResThread::EventRun::RelayIndex(int relay)
{
    for (int k = 1; k <= m_relays; ++k)
        if (::ReadItem(m_event.settings, EventItems::RelayNumber(k)) == relay)
            return k;
    return 0;
}

void CBVResThread::EventRun::StoreEntryState(int k, int target, int state, const std::string& comments)
{
    // On the entry as the file holds it now: the entry screen may be writing
    // the same record. The group's entries go to the disk together.
    if (!m_group.entries && m_event.entries.IsOpen())
        m_group.entries = std::make_unique<CWriteBracket>(m_event.entries.File());
    bool changed = false;
    const bool written = m_event.entries.Update(k, target, [&](RegRecord& entry, bool found) {
        if (!found)
            return false;
        const RegRecord before = entry;
        entry.state |= 1 << (state - 1);
        SetFieldText(entry.comments, sizeof entry.comments, comments);
        changed = std::memcmp(&before, &entry, sizeof entry) != 0;
        return changed;
    });
    if (changed && !written)
        BV_LOG(ProgramLog(), 80, "Entry %d:%d of event %d not written", k, target, m_n);
}

void CBVResThread::EventRun::LogFaults(const std::string& file, int series, const SeriesFromLists& lists)
{
    for (const ListFault& f : lists.faults) {
        if (f.list == 'S')
            BV_LOG(ProgramLog(), 80, "%s: Ser%d shot %d '%s' is no shot value; no shot stored", file.c_str(), series,
                   f.shot, f.token.c_str());
        else
            BV_LOG(ProgramLog(), 80, "%s: %c%d shot %d '%s' is no 16-bit number; 0 stored", file.c_str(), f.list,
                   series, f.shot, f.token.c_str());
    }
}

int CBVResThread::EventRun::ShotsPastSeries(CExchangeIniFile& ini, int seriesCount, std::string& series)
{
    int shots = 0;
    for (int s = seriesCount + 1; s <= kMaxSeries; ++s) {
        std::string ser;
        if (!ini.Lookup(ExchangeFiles::kSeriesSection, ExchangeFiles::SeriesKey(s), &ser) || ser == "#")
            continue;
        int here = 0;
        for (size_t at = ser.find_first_not_of(' '); at != std::string::npos; at = ser.find_first_not_of(' ', at)) {
            const size_t end = std::min(ser.find(' ', at), ser.size());
            // 255 marks a place without a shot.
            if (ser.compare(at, end - at, "255") != 0)
                ++here;
            at = end;
        }
        if (here == 0)
            continue;
        shots += here;
        series += (series.empty() ? "Ser" : ", Ser") + std::to_string(s);
    }
    return shots;
}

void CBVResThread::EventRun::ClearMark(const std::string& native, const platform::FileIdentity& read)
{
    // No flush: a mark that a crash brings back only means one more read.
    if (int rc = platform::ClearArchiveFlagOf(native, read); rc != 0 && rc != ENOENT)
        BV_LOG(ProgramLog(), 80, "%s: mark not cleared (%d); read again next run", native.c_str(), rc);
}

bool CBVResThread::EventRun::ImportResultFiles(int k, int relay)
{
    // The relay's files as the last run found them, none marked, in a
    // folder that stands as it was: nothing to look at, file by file.
    const QuietRelayFiles files{m_prefix, relay, m_first, m_last};
    const std::pair<int, int> key{m_n, k};
    if (m_run.quiet && !m_all) {
        auto it = m_run.quietRelays.find(key);
        if (it != m_run.quietRelays.end() && it->second == files) {
            m_run.relaysLooked[key] = files;
            m_run.passedOver = true;
            return false;
        }
    }
    // The relay's cards join the group's (EndGroup): a file's mark is
    // cleared once its card is on the disk.
    bool received = false;
    for (int t = m_first; t <= m_last; ++t) {
        const std::string name = ExchangeFiles::ResultFileName(m_prefix, relay, t, ExchangeFiles::Suffix::Upper);
        const std::string* onDisk = m_listing.ListedOnDisk(name);
        if (!onDisk)
            continue;
        // The mark says the range control wrote the file since it was last
        // taken in. Read again without it, the file says nothing new, and a
        // card the office corrected by hand since keeps the correction. A
        // file as it was at the last run keeps the mark it had then: an idle
        // run looks at each file's status through the open folder, and
        // reads no mark.
        const bool rewritten = m_worker.m_marks.Has(*m_listing.Kept(), *onDisk);
        if (!m_all && !rewritten)
            continue;
        m_run.marksSeen = true;
        const std::string native = m_listing.Kept()->NativeFolder() + "/" + *onDisk;
        const std::string path = m_listing.Listed(name);
        if (m_worker.RefusesLink(m_n, path))
            continue;
        CExchangeIniFile ini;
        if (ini.Open(path) != 0) {
            // Logged by the open. One too large to read stays as it is until
            // it is rewritten, and the office is told of it once; any other
            // trouble may pass, and the mark brings the file back next run.
            if (ini.OpenError() == EFBIG) {
                ClearMark(native, ini.Identity());
                if (rewritten)
                    m_worker.WriteLog(kLogFileTooLarge, m_n, std::string(platform::BaseName(path)));
            }
            continue;
        }
        BeginGroup();
        m_startNrRead[name] = {ini.Identity(), ini.GetInt(ExchangeFiles::kStartNr, -1)};
        const int state = ini.GetInt(ExchangeFiles::kState, 0);
        if (state >= 1 && state <= 4)
            StoreEntryState(k, t, state, ini.GetString(ExchangeFiles::kComments, ""));

        m_card.LoadCard(k, t);
        const int targetId = CardByte(ini.GetInt(ExchangeFiles::kTargetId, 255));
        const int targetIdDef = CardByte(ini.GetInt(ExchangeFiles::kTargetIdDef, 255));
        std::vector<ShotEntry> shots;
        std::vector<bool> given;  // per shot: a value of the file, not one past its list
        int seriesRead = 0;
        for (int s = 1; s <= m_card.GetSeriesCount(); ++s) {
            const std::string_view section = ExchangeFiles::kSeriesSection;
            const std::string ser = ini.GetString(section, ExchangeFiles::SeriesKey(s), "#");
            if (ser == "#")
                continue;
            ++seriesRead;
            const std::string x = ini.GetString(section, ExchangeFiles::SeriesXKey(s), "");
            const std::string y = ini.GetString(section, ExchangeFiles::SeriesYKey(s), "");
            const std::string time = ini.GetString(section, ExchangeFiles::SeriesTimeKey(s), "");
            SeriesFromLists lists = ReadSeriesLists(s, m_card.GetSeriesShots(s), ser, x, y, time);
            LogFaults(std::string(platform::BaseName(path)), s, lists);
            for (const ShotEntry& e : lists.shots) {
                shots.push_back(e);
                given.push_back(e.shot <= lists.given);
            }
        }
        // Series the event does not have (the range control's units left in
        // a later series than the event's program): stored nowhere, so the
        // office is told, once each time the range control writes the file.
        std::string pastSeries;
        if (const int past = ShotsPastSeries(ini, m_card.GetSeriesCount(), pastSeries); past > 0 && rewritten) {
            BV_LOG(ProgramLog(), 80, "%s: %s past the event's %d series; %d shot(s) not stored",
                   std::string(platform::BaseName(path)).c_str(), pastSeries.c_str(), m_card.GetSeriesCount(), past);
            m_worker.WriteLogShotsPastSeries(m_n, relay, t, past);
        }
        if (seriesRead == 0) {
            ClearMark(native, ini.Identity());
            continue;
        }
        if (RelayLocked(k))
            break;
        const int rc = m_card.StoreShots(k, t, shots, targetId, targetIdDef,
                                         rewritten ? CDataRes::OverTyped::Store : CDataRes::OverTyped::Keep);
        if (m_card.LastStoreKeptTyped()) {
            BV_LOG(ProgramLog(), 30, "%s read again: the card of %d:%d, typed by hand since, is kept",
                   std::string(platform::BaseName(path)).c_str(), relay, t);
            continue;
        }
        const bool news = m_card.LastWriteChanged();
        // Changed and removed as the card held the shots under the store's
        // lock; a shot the range sent unchanged onto a correction is neither.
        bool changed = false, removed = false;
        const std::vector<int>& held = m_card.LastStoreHeld();
        for (size_t i = 0; i < held.size() && i < shots.size(); ++i) {
            if (held[i] == CDataRes::kShotLeft || held[i] == values::kNoShot)
                continue;
            if (given[i])
                changed |= held[i] != shots[i].value;
            else
                removed = true;
        }
        ++m_group.cards;
        if (m_worker.onCardStored)
            m_worker.onCardStored(relay, t);
        if (rc != 0 && rc != CDataRes::kCardFull) {
            // Stored by itself (the batch could not be had) and refused.
            BV_LOG(ProgramLog(), 80, "Card %d:%d of event %d not on the disk; its file is read again next run", relay,
                   t, m_n);
            m_cardsLost = true;
            continue;
        }
        m_group.stored.emplace_back(native, ini.Identity());
        if (changed)
            m_group.log.push_back({kLogValuesChanged, relay, t});
        if (removed)
            m_group.log.push_back({kLogShotsRemoved, relay, t});
        if (m_card.LastStoreOverTyped())
            m_group.log.push_back({kLogTypedOverwritten, relay, t});
        m_group.read.Add(relay);
        m_group.highestRelay = std::max(m_group.highestRelay, relay);
        received = true;
        if (news) {
            m_group.newCards.Add(relay);
            m_group.webRelays.insert(relay);
        }
    }
    if (m_group.open && (m_group.relays.empty() || m_group.relays.back() != relay))
        m_group.relays.push_back(relay);
    m_run.relaysLooked[key] = files;
    return received;
}

}  // namespace results
