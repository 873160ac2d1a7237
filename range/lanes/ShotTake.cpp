#include "range/lanes/ShotTake.h"

#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/exchange/ResultsExchange.h"

#include <algorithm>
#include <vector>

ShotTake::ShotTake(RangeObjects& objects, FrameServices& services, ResultsExchange& exchange)
    : m_obj(objects), m_services(services), m_exchange(exchange)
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
        comp.ShotFile().SetGate(&m_gate);
        comp.ActiveFile().SetGate(&m_gate);
        m_thread = std::thread([this] { FlushThread(); });
        m_office = std::thread([this] { OfficeThread(); });
        return;
    }
    {
        // What the threads do now reaches the disk; what the window does
        // with it is left to a later Settle.
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return !m_flushAsked && !m_commitAsked; });
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
    m_office.join();
    comp.ShotFile().SetGate(nullptr);
    comp.ActiveFile().SetGate(nullptr);
}

void ShotTake::FlushThread()
{
    CDataComp& comp = m_obj.comp;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_quit || m_flushAsked; });
        if (!m_flushAsked)
            return;
        const std::function<void()> signal = m_signal;
        hold.unlock();
        // The files stay gated from the first write of the close to the
        // release of both locks. The window hears of the shots as soon as
        // their file is on the disk, and again when the active records are.
        std::unique_lock<std::recursive_mutex> gate(m_gate);
        const bool shotsStored = comp.ShotFile().CheckClose(0) == 0;
        hold.lock();
        m_shotsStored = shotsStored;
        m_shotsDone = true;
        hold.unlock();
        if (signal)
            signal();
        const bool activeStored = comp.ActiveFile().CheckClose(0) == 0;
        gate.unlock();
        hold.lock();
        m_activeStored = activeStored;
        m_flushAsked = false;
        m_flushDone = true;
        m_changed.notify_all();
        hold.unlock();
        if (signal)
            signal();
        hold.lock();
    }
}

// The result files touch nothing the window or the flush thread holds: they
// may wait on the disk beside the next takes.
void ShotTake::OfficeThread()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_quit || m_commitAsked; });
        if (!m_commitAsked)
            return;
        const std::function<void()> signal = m_signal;
        platform::ReplaceBatch& batch = *m_results.batch;
        hold.unlock();
        std::vector<int> placed = batch.Commit();
        hold.lock();
        m_placed = std::move(placed);
        m_commitAsked = false;
        m_commitDone = true;
        m_changed.notify_all();
        hold.unlock();
        if (signal)
            signal();
        hold.lock();
    }
}

bool ShotTake::Settle(bool wait)
{
    if (!SettleFlush(wait))
        return false;
    SettleOffice(wait);
    return true;
}

bool ShotTake::SettleFlush(bool wait)
{
    if (!m_pending)
        return true;
    bool shotsDone = false, shotsStored = false, flushDone = false, activeStored = false;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (wait)
            m_changed.wait(hold, [this] { return m_flushDone; });
        shotsDone = m_shotsDone;
        shotsStored = m_shotsStored;
        flushDone = m_flushDone;
        activeStored = m_activeStored;
    }
    if (shotsDone && !m_shotsShown) {
        m_shotsShown = true;
        if (shotsStored)
            ShowStored(m_flushing);
    }
    if (!flushDone)
        return false;
    std::map<LaneRelay, Shots> flushed;
    flushed.swap(m_flushing);
    Done();
    Finish(flushed, shotsStored, activeStored);
    return true;
}

void ShotTake::SettleOffice(bool wait)
{
    // The result files are made from the record files as the disk has them.
    if (m_pending || m_open)
        return;
    ExportWaiting();
    while (m_placing) {
        std::vector<int> placed;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            if (wait)
                m_changed.wait(hold, [this] { return m_commitDone; });
            if (!m_commitDone)
                return;
            m_commitDone = false;
            placed.swap(m_placed);
        }
        m_placing = false;
        const ResultsExchange::ShotResults results = std::move(m_results);
        m_results = {};
        m_exchange.ShotResultsPlaced(results, placed);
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
        m_exchange.SendShotResults(exports);
        return;
    }
    m_results = m_exchange.StageShotResults(exports);
    if (!m_results.batch)
        return;
    m_placing = true;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_signal = m_services.MessageSignal();
        m_commitAsked = true;
    }
    m_changed.notify_all();
}

bool ShotTake::HoldsRow(int lane) const
{
    if (!m_pending || m_shotsShown)
        return false;
    for (const auto& [at, shots] : m_flushing)
        if (at.first == lane)
            return true;
    return false;
}

void ShotTake::Done()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_shotsDone = m_flushDone = false;
    }
    m_flushing.clear();
    m_shotsShown = false;
    m_pending = false;
}

bool ShotTake::Begin()
{
    if (m_open)
        return true;
    // One take at a time: the one before reaches the disk first. The
    // office's result files of earlier takes need not be in place.
    SettleFlush(true);
    CDataComp& comp = m_obj.comp;
    if (!comp.IsOpen())
        return false;
    CBVFileEx& shots = comp.ShotFile();
    CBVFileEx& active = comp.ActiveFile();
    if (shots.CheckOpen() != 0)
        return false;
    if (shots.Lock() != 0) {
        shots.CheckClose(0);
        return false;
    }
    if (active.CheckOpen() != 0) {
        shots.CheckClose(0);
        return false;
    }
    if (active.Lock() != 0) {
        active.CheckClose(0);
        shots.CheckClose(0);
        return false;
    }
    m_open = true;
    return true;
}

void ShotTake::Stored(int relay, int lane, int32_t counter, bool exportResults)
{
    Shots shot{counter, exportResults};
    if (!m_open) {
        Announce({lane, relay}, shot);
        return;
    }
    Shots& stored = m_stored[{lane, relay}];
    if (counter > 0)
        stored.counter = counter;
    stored.exportResults = stored.exportResults || exportResults;
}

void ShotTake::End()
{
    if (!m_open)
        return;
    m_open = false;
    CDataComp& comp = m_obj.comp;
    std::map<LaneRelay, Shots> stored;
    stored.swap(m_stored);
    if (m_thread.joinable()) {
        m_flushing.swap(stored);
        m_pending = true;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_signal = m_services.MessageSignal();
            m_flushAsked = true;
        }
        m_changed.notify_all();
        return;
    }
    // The shots first: on the disk they are stored, and the officer sees them
    // while the records that tell the other programs of them, and then the
    // office's result files, take their flushes.
    const bool shotsStored = comp.ShotFile().CheckClose(0) == 0;
    if (shotsStored)
        ShowStored(stored);
    const bool activeStored = comp.ActiveFile().CheckClose(0) == 0;
    Finish(stored, shotsStored, activeStored);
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

void ShotTake::Finish(const std::map<LaneRelay, Shots>& stored, bool shotsStored, bool activeStored)
{
    if (!activeStored)
        BV_LOG(m_log, 80, "Failed to write the lanes' active records");
    if (!shotsStored) {
        // None of the take's shots is on the disk: the lanes show what is,
        // and the units are asked for the gaps their next shots leave.
        BV_LOG(m_log, 90, "Failed to write shot rec!");
        ReadListsAgain();
        for (auto& [at, shots] : stored)
            m_services.RedrawRow(at.first);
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

void ShotTake::ReadListsAgain()
{
    CDataComp& comp = m_obj.comp;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.card.shotRec == 0 || comp.ReadShots(b.card.relay, lane, b.shots) != 0)
            continue;
        b.shotsCounterSeen = b.shots.updateCounter;
        b.rowMark = 1;
    }
}
