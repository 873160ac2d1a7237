#include "range/lanes/ShotTake.h"

#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/exchange/ResultsExchange.h"

#include <vector>

ShotTake::ShotTake(RangeObjects& objects, FrameServices& services, ResultsExchange& exchange)
    : m_obj(objects), m_services(services), m_exchange(exchange)
{
}

ShotTake::~ShotTake() { End(); }

bool ShotTake::Begin()
{
    if (m_open)
        return true;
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
    // The shots first: on the disk they are stored, and the officer sees them
    // while the records that tell the other programs of them, and then the
    // office's result files, take their flushes.
    const bool shotsStored = comp.ShotFile().CheckClose(0) == 0;
    if (shotsStored && !stored.empty()) {
        for (auto& [at, shots] : stored)
            Announce(at, {shots.counter, false});
        m_services.ShowRedrawnRows();
    }
    if (comp.ActiveFile().CheckClose(0) != 0)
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
    // The office's result files of every lane in the take, put in place together.
    std::vector<std::pair<int, int>> exports;
    for (auto& [at, shots] : stored)
        if (shots.exportResults)
            exports.emplace_back(at.second, at.first);
    if (!exports.empty())
        m_exchange.SendShotResults(exports);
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
