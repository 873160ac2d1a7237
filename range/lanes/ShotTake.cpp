#include "range/lanes/ShotTake.h"

#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/exchange/ResultsExchange.h"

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
        return;
    }
    {
        // What the thread does now reaches the disk; what the window does
        // with it is left to a later Settle.
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return !m_flushAsked && !m_commitAsked; });
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
    comp.ShotFile().SetGate(nullptr);
    comp.ActiveFile().SetGate(nullptr);
}

void ShotTake::FlushThread()
{
    CDataComp& comp = m_obj.comp;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_quit || m_flushAsked || m_commitAsked; });
        const std::function<void()> signal = m_signal;
        if (m_flushAsked) {
            hold.unlock();
            // The files stay gated from the first write of the close to the
            // release of both locks. The window hears of the shots as soon
            // as their file is on the disk, and again when the active
            // records are.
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
        } else if (m_commitAsked) {
            platform::ReplaceBatch& batch = *m_results.batch;
            hold.unlock();
            std::vector<int> placed = batch.Commit();
            hold.lock();
            m_placed = std::move(placed);
            m_commitAsked = false;
            m_commitDone = true;
        } else {
            return;
        }
        m_changed.notify_all();
        hold.unlock();
        if (signal)
            signal();
        hold.lock();
    }
}

bool ShotTake::Settle(bool wait)
{
    while (m_pending) {
        bool shotsDone = false, shotsStored = false, flushDone = false, activeStored = false, commitDone = false;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            if (wait)
                m_changed.wait(hold, [this] { return m_filesSettled ? m_commitDone : m_flushDone; });
            shotsDone = m_shotsDone;
            shotsStored = m_shotsStored;
            flushDone = m_flushDone;
            activeStored = m_activeStored;
            commitDone = m_commitDone;
        }
        if (shotsDone && !m_shotsShown) {
            m_shotsShown = true;
            if (shotsStored)
                ShowStored(m_flushing);
        }
        if (!m_filesSettled) {
            if (!flushDone)
                return false;
            m_filesSettled = true;
            if (!Finish(m_flushing, shotsStored, activeStored))
                Done();
            continue;
        }
        if (!commitDone)
            return false;
        std::vector<int> placed;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            placed.swap(m_placed);
        }
        m_exchange.ShotResultsPlaced(m_results, placed);
        Done();
    }
    return true;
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
        m_shotsDone = m_flushDone = m_commitDone = false;
    }
    m_results = {};
    m_flushing.clear();
    m_shotsShown = m_filesSettled = false;
    m_pending = false;
}

bool ShotTake::Begin()
{
    if (m_open)
        return true;
    // One take at a time: the one before reaches the disk first.
    Settle(true);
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

bool ShotTake::Finish(const std::map<LaneRelay, Shots>& stored, bool shotsStored, bool activeStored)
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
        return false;
    }
    // The office's result files of every lane in the take, put in place together.
    std::vector<std::pair<int, int>> exports;
    for (auto& [at, shots] : stored)
        if (shots.exportResults)
            exports.emplace_back(at.second, at.first);
    if (exports.empty())
        return false;
    if (!m_thread.joinable()) {
        m_exchange.SendShotResults(exports);
        return false;
    }
    m_results = m_exchange.StageShotResults(exports);
    if (!m_results.batch)
        return false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_commitAsked = true;
    }
    m_changed.notify_all();
    return true;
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
