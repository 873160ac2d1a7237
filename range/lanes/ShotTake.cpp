#include "range/lanes/ShotTake.h"

#include "foundation/comp/FileFaults.h"
#include "foundation/settings/CompSettings.h"
#include "platform/system/Clock.h"
#include "platform/system/TraceMarks.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/base/StatusText.h"
#include "range/exchange/ResultsExchange.h"
#include "range/lanes/FileChecks.h"
#include "range/lanes/LaneCards.h"

#include <algorithm>
#include <vector>

namespace {

// A result file the disk refused is tried again this much later: a disk
// that refuses is not asked again and again at once.
constexpr int64_t kResendResultsUs = 2'000'000;

}  // namespace

ShotTake::ShotTake(RangeObjects& objects, FrameServices& services, ResultsExchange& exchange, LaneCards& cards,
                   FileChecks& files)
    : m_obj(objects), m_services(services), m_exchange(exchange), m_cards(cards), m_files(files)
{
}

ShotTake::~ShotTake()
{
    End();
    FlushOnThread(false);
}

void ShotTake::FlushOnThread(bool on)
{
    if (on == m_thread.joinable())
        return;
    CDataComp& comp = m_obj.comp;
    if (on) {
        m_quit = false;
        comp.CardFile().SetGate(&m_gate);
        comp.ShotFile().SetGate(&m_gate);
        comp.ActiveFile().SetGate(&m_gate);
        m_thread = std::thread([this] { FlushThread(); });
        m_office = std::thread([this] { OfficeThread(); });
        return;
    }
    // What the threads do now reaches the disk; what the window does with it
    // is left to a later Settle.
    for (bool asked; (asked = m_flushAsked.load(std::memory_order_acquire));)
        m_flushAsked.wait(asked, std::memory_order_acquire);
    for (bool asked; (asked = m_commitAsked.load(std::memory_order_acquire));)
        m_commitAsked.wait(asked, std::memory_order_acquire);
    m_quit.store(true, std::memory_order_release);
    m_flushWake.release();
    m_officeWake.release();
    m_thread.join();
    m_office.join();
    comp.CardFile().SetGate(nullptr);
    comp.ShotFile().SetGate(nullptr);
    comp.ActiveFile().SetGate(nullptr);
}

bool ShotTake::CloseShotsAndCards(bool& activeAbandoned, std::string& refused)
{
    CDataComp& comp = m_obj.comp;
    activeAbandoned = false;
    if (comp.ShotFile().CheckClose(0) != 0) {
        refused = comp.ShotFile().Path();
        comp.CardFile().Abandon();
        comp.ActiveFile().Abandon();
        activeAbandoned = true;
        return false;
    }
    platform::trace_marks::Put(platform::trace_marks::kShotsOnDisk);
    if (comp.CardFile().CheckClose(0) != 0) {
        refused = comp.CardFile().Path();
        comp.ActiveFile().Abandon();
        activeAbandoned = true;
        return false;
    }
    return true;
}

bool ShotTake::CloseActive(bool abandoned, std::string& refused)
{
    CBVFileEx& active = m_obj.comp.ActiveFile();
    if (abandoned)
        return false;
    if (active.CheckClose(0) == 0)
        return true;
    if (refused.empty())
        refused = active.Path();
    return false;
}

void ShotTake::FlushThread()
{
    LogRepeatScope folding(m_obj.logRepeats);
    for (;;) {
        m_flushWake.acquire();
        platform::trace_marks::Put(platform::trace_marks::kFlushWoke);
        if (m_quit.load(std::memory_order_acquire) || !m_flushAsked.load(std::memory_order_acquire))
            return;
        const std::function<void()> signal = m_flushSignal;
        const bool handed = m_gateHanded;
        // The files stay gated from the take's end to the release of every
        // lock: the window handed its hold of the gate over with the take.
        // The window hears of the shots as soon as they and the cards
        // pointing at them are on the disk, and again when the active
        // records are.
        std::unique_lock<FileGate> gate(m_gate, std::defer_lock);
        if (handed)
            gate = std::unique_lock<FileGate>(m_gate, std::adopt_lock);
        else
            gate.lock();
        bool activeAbandoned = false;
        std::string refused;
        m_shotsStored = CloseShotsAndCards(activeAbandoned, refused);
        platform::trace_marks::Put(platform::trace_marks::kCardsOnDisk);
        m_shotsDone.store(true, std::memory_order_release);
        if (signal)
            signal();
        m_activeStored = CloseActive(activeAbandoned, refused);
        gate.unlock();
        m_refused = refused;
        // Asked no more before done: the window begins the next take only
        // once it sees the flush done.
        m_flushAsked.store(false, std::memory_order_release);
        m_flushAsked.notify_all();
        m_flushDone.store(true, std::memory_order_release);
        m_flushDone.notify_all();
        if (signal)
            signal();
    }
}

// The result files touch nothing the window or the flush thread holds: they
// may wait on the disk beside the next takes.
void ShotTake::OfficeThread()
{
    LogRepeatScope folding(m_obj.logRepeats);
    for (;;) {
        m_officeWake.acquire();
        if (m_quit.load(std::memory_order_acquire) || !m_commitAsked.load(std::memory_order_acquire))
            return;
        const std::function<void()> signal = m_officeSignal;
        m_placed = m_results.batch->Commit();
        m_commitAsked.store(false, std::memory_order_release);
        m_commitAsked.notify_all();
        m_commitDone.store(true, std::memory_order_release);
        m_commitDone.notify_all();
        if (signal)
            signal();
    }
}

bool ShotTake::Settle(bool wait)
{
    if (!SettleFlush(wait))
        return false;
    ResendOwedResults(wait);
    SettleOffice(wait);
    ClearDiskRefused();
    return true;
}

void ShotTake::ClearDiskRefused()
{
    if (!m_refusalShown || !m_tookWhole || m_open || m_placing || !m_owed.empty() || !m_exports.empty())
        return;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        if (m_obj.lanes[lane].refusedShots.any())
            return;
    m_refusalShown = false;
    m_services.SetAlert(AlertSource::DiskRefused, {});
}

void ShotTake::OweResults(const ResultsExchange::RelayLanes& unsent)
{
    if (unsent.empty())
        return;
    if (m_owed.empty())
        m_owedDueUs = platform::MonotonicUs() + kResendResultsUs;
    for (const auto& relayLane : unsent)
        if (std::find(m_owed.begin(), m_owed.end(), relayLane) == m_owed.end())
            m_owed.push_back(relayLane);
}

void ShotTake::ResendOwedResults(bool now)
{
    if (m_owed.empty() || (!now && platform::MonotonicUs() < m_owedDueUs))
        return;
    for (const auto& relayLane : m_owed)
        if (std::find(m_exports.begin(), m_exports.end(), relayLane) == m_exports.end())
            m_exports.push_back(relayLane);
    m_owed.clear();
}

bool ShotTake::SettleFlush(bool wait)
{
    if (!m_pending)
        return true;
    if (wait)
        for (bool done; !(done = m_flushDone.load(std::memory_order_acquire));)
            m_flushDone.wait(done, std::memory_order_acquire);
    // Done is read before the shots: a flush done has its shots done too.
    const bool flushDone = m_flushDone.load(std::memory_order_acquire);
    if (m_shotsDone.load(std::memory_order_acquire) && !m_shotsShown) {
        m_shotsShown = true;
        platform::trace_marks::Put(platform::trace_marks::kShown);
        if (m_shotsStored)
            ShowStored(m_flushing);
    }
    if (!flushDone)
        return false;
    const bool shotsStored = m_shotsStored, activeStored = m_activeStored;
    const std::string refused = m_refused;
    std::map<LaneRelay, Shots> flushed;
    flushed.swap(m_flushing);
    Done();
    Finish(flushed, shotsStored, activeStored, refused);
    return true;
}

void ShotTake::SettleOffice(bool wait)
{
    // The result files are made from the record files as the disk has them.
    if (m_pending || m_open)
        return;
    ExportWaiting();
    while (m_placing) {
        if (wait)
            for (bool done; !(done = m_commitDone.load(std::memory_order_acquire));)
                m_commitDone.wait(done, std::memory_order_acquire);
        if (!m_commitDone.load(std::memory_order_acquire))
            return;
        m_commitDone.store(false, std::memory_order_relaxed);
        std::vector<int> placed;
        placed.swap(m_placed);
        m_placing = false;
        const ResultsExchange::ShotResults results = std::move(m_results);
        m_results = {};
        OweResults(m_exchange.ShotResultsPlaced(results, placed));
        ExportWaiting();
    }
}

void ShotTake::ExportWaiting()
{
    if (m_placing || m_pending || m_open || m_exports.empty())
        return;
    std::vector<std::pair<int, int>> exports;
    exports.swap(m_exports);
    if (!m_office.joinable()) {
        OweResults(m_exchange.SendShotResults(exports));
        return;
    }
    m_results = m_exchange.StageShotResults(exports);
    if (!m_results.batch)
        return;
    m_placing = true;
    m_officeSignal = m_services.MessageSignal();
    m_commitAsked.store(true, std::memory_order_release);
    m_officeWake.release();
}

bool ShotTake::HoldsRow(int lane) const
{
    if (!m_pending || m_shotsShown)
        return false;
    for (const auto& [at, shots] : m_flushing)
        if (at.first == lane && !shots.numbers.empty())
            return true;
    return false;
}

void ShotTake::Done()
{
    // The flush thread is idle until the next take's end wakes it.
    m_shotsDone.store(false, std::memory_order_relaxed);
    m_flushDone.store(false, std::memory_order_relaxed);
    m_refused.clear();
    m_flushing.clear();
    m_shotsShown = false;
    m_pending = false;
}

bool ShotTake::Begin()
{
    if (m_open)
        return true;
    // One take at a time: while the one before is on its way to the disk
    // its files are the flush thread's, and the caller puts its work off
    // rather than wait for the disk. The office's result files of earlier
    // takes need not be in place.
    if (!SettleFlush(false))
        return false;
    CDataComp& comp = m_obj.comp;
    if (!comp.IsOpen())
        return false;
    // The order every writer of them takes them in. The cards' file is held
    // for the cards pointed at the lists made in the take, which must not
    // reach the disk before the lists do.
    CBVFileEx* files[] = {&comp.CardFile(), &comp.ShotFile(), &comp.ActiveFile()};
    int held = 0;
    for (CBVFileEx* file : files) {
        if (file->CheckOpen() != 0)
            break;
        if (file->Lock() != 0) {
            file->CheckClose(0);
            break;
        }
        ++held;
    }
    if (held < 3) {
        while (held > 0)
            files[--held]->CheckClose(0);
        return false;
    }
    m_open = true;
    return true;
}

void ShotTake::Stored(int relay, int lane, int number, int32_t counter, bool exportResults)
{
    Shots shot{counter, exportResults, {}};
    if (!m_open) {
        Announce({lane, relay}, shot);
        return;
    }
    Shots& stored = m_stored[{lane, relay}];
    if (counter > 0) {
        stored.counter = counter;
        stored.numbers.push_back(number);
    }
    stored.exportResults = stored.exportResults || exportResults;
}

void ShotTake::Holds(int relay, int lane, int count)
{
    if (!m_open)
        return;
    Shots& shots = m_stored[{lane, relay}];
    shots.holds = std::max(shots.holds, std::min(count, CDataComp::kSlots));
}

void ShotTake::TellDiskRefused(const std::string& what)
{
    // A file of the competition that does not read (a folder or a FIFO in
    // its place, one the user may not read, one cut short) is no disk that
    // refuses: the bar names the file with its fault.
    CDataComp& comp = m_obj.comp;
    std::string fault = comp.IsOpen() ? RunningCompetitionFault(comp.GetBasePath(), comp.GetComp()) : "";
    if (!fault.empty()) {
        fault = CompSettings::FolderOf("", comp.GetComp()) + "\\" + fault;
        m_services.SetAlert(AlertSource::DiskRefused,
                            StatusText().Key("IDS_WRN_DAMAGED").Text(FaultInWords(fault, [this](const char* key) {
                                return m_obj.Text(key);
                            })));
    } else {
        m_services.SetAlert(AlertSource::DiskRefused,
                            StatusText().Key("IDS_WRN_DISK_REFUSED").Text(RangeFileName(what)));
    }
    m_refusalShown = true;
    m_tookWhole = false;
}

void ShotTake::End()
{
    if (!m_open)
        return;
    m_open = false;
    std::map<LaneRelay, Shots> stored;
    stored.swap(m_stored);
    if (m_thread.joinable()) {
        m_flushing.swap(stored);
        m_pending = true;
        // The files go to the thread gated: whatever would read them from
        // now on waits for the close, rather than finding them between the
        // take and the disk. The window takes the gate (no flush holds it
        // while a take is open) and hands it over, and wakes the thread
        // without waiting for it to run, so neither the thread's waking nor
        // the disk is waited for here.
        m_gate.lock();
        m_gateHanded = m_gate.HandTo(m_thread.get_id());
        if (!m_gateHanded)
            m_gate.unlock();
        m_flushSignal = m_services.MessageSignal();
        m_flushAsked.store(true, std::memory_order_release);
        platform::trace_marks::Put(platform::trace_marks::kTakeEnded);
        m_flushWake.release();
        return;
    }
    // The shots and their cards first: on the disk they are stored, and the
    // officer sees them while the records that tell the other programs of
    // them, and then the office's result files, take their flushes.
    bool activeAbandoned = false;
    std::string refused;
    const bool shotsStored = CloseShotsAndCards(activeAbandoned, refused);
    if (shotsStored)
        ShowStored(stored);
    const bool activeStored = CloseActive(activeAbandoned, refused);
    Finish(stored, shotsStored, activeStored, refused);
    ExportWaiting();
}

void ShotTake::ShowStored(const std::map<LaneRelay, Shots>& stored)
{
    if (stored.empty())
        return;
    for (auto& [at, shots] : stored) {
        Announce(at, {shots.counter, false});
        m_services.RedrawRow(at.first);
    }
    m_services.ShowRedrawnRows();
}

void ShotTake::Finish(const std::map<LaneRelay, Shots>& stored, bool shotsStored, bool activeStored,
                      const std::string& refused)
{
    if (!refused.empty())
        TellDiskRefused(refused);
    else if (shotsStored && activeStored && !stored.empty())
        m_tookWhole = true;
    if (!activeStored)
        BV_LOG(m_log, 80, "Failed to write the lanes' active records");
    if (!shotsStored) {
        // The take did not reach the disk: the lanes show what did, and the
        // units are asked again for the shots that did not.
        BV_LOG(m_log, 90, "Failed to write shot rec!");
        ReadListsAgain(stored);
        return;
    }
    // Each lane's result files once, however many takes stored its shots
    // while the office's files were being put in place.
    for (auto& [at, shots] : stored) {
        const std::pair<int, int> relayLane{at.second, at.first};
        if (shots.exportResults && std::find(m_exports.begin(), m_exports.end(), relayLane) == m_exports.end())
            m_exports.push_back(relayLane);
    }
}

void ShotTake::Announce(const LaneRelay& at, const Shots& shots)
{
    const auto [lane, relay] = at;
    if (shots.counter > 0 && LaneTable::IsLane(lane)) {
        m_obj.lanes[lane].cardCounter = shots.counter;
        m_services.RedrawRow(lane);
    }
    if (shots.exportResults) {
        m_services.ShowRedrawnRows();
        m_exchange.SendResults(relay, relay, lane, 1);
    }
}

void ShotTake::ReadListsAgain(const std::map<LaneRelay, Shots>& stored)
{
    CDataComp& comp = m_obj.comp;
    // Every lane: a take changes more than the lanes whose shots it stored
    // (the gaps of a lane's state, a card made for a practice shooter).
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.channelType == 0)
            continue;
        ActiveRecord active;
        if (comp.ReadActive(lane, active) == 0) {
            // The series the unit told stays, to be written with the next.
            active.seriesState = b.active.seriesState;
            b.active = active;
        } else {
            // No record of the lane on the disk: its card is made again.
            b.active.cardRec = 0;
        }
        if (!m_cards.ReadLaneCard(lane))
            b.card.shotRec = 0;
        if (b.card.shotRec == 0 || comp.ReadShots(b.card.relay, lane, b.shots) != 0)
            CDataComp::ClearShots(b.shots);
        b.shotsCounterSeen = b.shots.updateCounter;
        b.rowMark = 1;
    }
    // The take's shots on the disk count; the others are owed, and so are the
    // gaps its units told of that the disk does not have.
    for (const auto& [at, shots] : stored) {
        const auto [lane, relay] = at;
        if (!LaneTable::IsLane(lane))
            continue;
        LaneBlock& b = m_obj.lanes[lane];
        ShotListRecord other;
        const ShotListRecord* list = &b.shots;
        if (b.card.relay != relay) {
            if (comp.ReadShots(relay, lane, other) != 0)
                CDataComp::ClearShots(other);
            list = &other;
        }
        for (int number = 1; number <= shots.holds; ++number)
            if (list->shots[number - 1].state == CDataComp::kSlotFree)
                b.ShotRefused(relay, number);
        if (shots.numbers.empty())
            continue;
        bool all = true;
        for (int number : shots.numbers)
            if (list->shots[number - 1].state != CDataComp::kSlotShot) {
                b.ShotRefused(relay, number);
                all = false;
            }
        if (all) {
            Announce(at, {shots.counter, false, {}});
            if (shots.exportResults && std::find(m_exports.begin(), m_exports.end(),
                                                 std::pair<int, int>{relay, lane}) == m_exports.end())
                m_exports.emplace_back(relay, lane);
        } else {
            BV_LOG(m_log, 80, "Lane %d: shots of the take asked for again", lane);
        }
    }
    m_files.ReloadShots(false);
    m_files.RefreshChangedRows();
}
