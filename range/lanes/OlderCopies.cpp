#include "range/lanes/OlderCopies.h"

#include "foundation/comp/DataComp.h"
#include "platform/files/NativeFile.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/base/StatusText.h"

namespace {

// Whether a change counter is behind another: counters wrap as signed 32-bit
// numbers, so the one that is less by their difference is the older.
bool Behind(int32_t counter, int32_t seen)
{
    return static_cast<int32_t>(static_cast<uint32_t>(counter) - static_cast<uint32_t>(seen)) < 0;
}

}  // namespace

OlderCopies::OlderCopies(RangeObjects& objects, FrameServices& services) : m_obj(objects), m_services(services) {}

OlderCopies::Layout OlderCopies::LayoutOf(File which)
{
    switch (which) {
    case kCards: return {CDataComp::kCardSize, CDataComp::kCardVersion, CDataComp::kMostCards};
    case kShots: return {CDataComp::kShotSize, CDataComp::kShotVersion, CDataComp::kMostShotLists};
    default: return {CDataComp::kActiveSize, CDataComp::kActiveVersion, CDataComp::kMostActive};
    }
}

std::string OlderCopies::PathOf(File which)
{
    CDataComp& comp = m_obj.comp;
    switch (which) {
    case kCards: return comp.CardFile().Path();
    case kShots: return comp.ShotFile().Path();
    case kLanes: return comp.ActiveFile().Path();
    default: return {};
    }
}

bool OlderCopies::FoundOlder(File which)
{
    Seen& seen = m_seen[which];
    const std::string path = PathOf(which);
    if (path != seen.path) {
        // Another competition: nothing of its files was seen yet.
        seen = Seen{};
        seen.path = path;
    }
    if (path.empty())
        return false;
    platform::FileStamp stamp;
    // Missing, or no plain file: the file checks name what stands there.
    if (!platform::StampOf(path, stamp)) {
        seen.stamp = {};
        return false;
    }
    if (seen.known && stamp == seen.stamp) {
        if (seen.quietLooks < kQuietLooks)
            ++seen.quietLooks;
        return false;
    }
    platform::NativeFile file;
    RecordFileHeader header;
    if (file.OpenExisting(path, platform::NativeFile::Access::Read) != 0 ||
        file.ReadAt(&header, sizeof header, 0) != static_cast<long>(sizeof header))
        return false;
    // A file of another layout, one that ends part-way into a record, or
    // one longer than its kind holds is damaged, not older: the file checks
    // name it, and nothing is written into it. What was seen of the file
    // stays for the one put back later.
    const Layout layout = LayoutOf(which);
    if (header.recordSize != layout.size || header.version != layout.version ||
        (stamp.size - static_cast<int64_t>(sizeof header)) % layout.size != 0 ||
        (stamp.size - static_cast<int64_t>(sizeof header)) / layout.size > layout.most)
        return false;
    const bool older = seen.known && (Behind(header.changeCounter, seen.counter) || stamp.size < seen.size);
    if (older)
        BV_LOG(m_log, 90, "%s is an older copy: change counter %d (%d seen), %lld bytes (%lld seen)", path.c_str(),
               header.changeCounter, seen.counter, static_cast<long long>(stamp.size),
               static_cast<long long>(seen.size));
    seen.stamp = stamp;
    seen.counter = header.changeCounter;
    seen.size = stamp.size;
    seen.known = true;
    if (!older && seen.quietLooks < kQuietLooks)
        ++seen.quietLooks;
    return older;
}

bool OlderCopies::Look()
{
    CDataComp& comp = m_obj.comp;
    if (!comp.IsOpen())
        return false;
    bool older[kFiles] = {};
    bool any = false;
    for (int f = 0; f < kFiles; ++f)
        any |= older[f] = FoundOlder(static_cast<File>(f));
    if (!any)
        return false;
    for (int f = 0; f < kFiles; ++f)
        if (older[f])
            Tell(static_cast<File>(f));
    // The cards first: the shots are put back into the lists the lanes'
    // cards point at, and the lanes' records point at the cards.
    if (older[kCards])
        PutBackCards();
    if (older[kCards] || older[kShots])
        PutBackShots();
    if (older[kCards] || older[kLanes])
        PutBackLanes();
    // What was put back is the file as written now.
    for (int f = 0; f < kFiles; ++f)
        FoundOlder(static_cast<File>(f));
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        m_obj.lanes[lane].rowMark = 1;
    return true;
}

void OlderCopies::Tell(File which)
{
    Seen& seen = m_seen[which];
    const bool told = seen.quietLooks < kQuietLooks;
    seen.quietLooks = 0;
    if (told)
        return;
    m_services.Notice(m_obj.Text("IDS_WRN_OLDER_COPY") + "\n" + RangeFileName(seen.path) + "\n\n" +
                      m_obj.Text("IDS_WRN_OLDER_COPY_DO"));
}

void OlderCopies::PutBackCards()
{
    CDataComp& comp = m_obj.comp;
    CBVFileEx& cards = comp.CardFile();
    const bool startNumbers = comp.StartNumberMode();
    int put = 0;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.channelType == 0 || !b.enabled || b.active.cardRec == 0 || b.card.relay == 0)
            continue;
        CardRecord stored;
        CDataComp::ClearCard(stored);
        stored.relay = b.card.relay;
        stored.lane = static_cast<int16_t>(startNumbers ? 0 : lane);
        cards.CacheVerify(0);
        if (cards.ReadRecKey(&stored) != 0) {
            // Not in the copy: made again as the lane has it, with its shot
            // list and name, and the lane's record pointed at it.
            CardRecord card = b.card;
            card.lane = static_cast<int16_t>(lane);
            if (comp.GetCard(card, 1) < 0)
                continue;
            b.active.cardRec = static_cast<int16_t>(cards.LastKeyHit());
            ++put;
            continue;
        }
        const bool listLost = b.card.shotRec != 0 && stored.shotRec != b.card.shotRec;
        const bool nameLost = b.card.nameRec != 0 && stored.nameRec != b.card.nameRec;
        if (!listLost && !nameLost)
            continue;
        if (listLost)
            stored.shotRec = b.card.shotRec;
        if (nameLost)
            stored.nameRec = b.card.nameRec;
        if (cards.WriteRecKey(&stored) == 0)
            ++put;
    }
    BV_LOG(m_log, 90, "%d cards put back into %s", put, cards.Path().c_str());
}

void OlderCopies::PutBackShots()
{
    CDataComp& comp = m_obj.comp;
    int put = 0;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.channelType == 0 || !b.enabled || b.card.shotRec == 0 || b.card.relay == 0)
            continue;
        const int shots = comp.PutBackShots(b.card.relay, lane, b.card.shotRec, b.shots);
        if (shots > 0)
            put += shots;
    }
    BV_LOG(m_log, 90, "%d shots put back into %s", put, comp.ShotFile().Path().c_str());
}

void OlderCopies::PutBackLanes()
{
    CDataComp& comp = m_obj.comp;
    CBVFileEx& file = comp.ActiveFile();
    int put = 0;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.channelType == 0 || !b.enabled || b.active.cardRec == 0)
            continue;
        ActiveRecord stored;
        const bool there = comp.ReadActive(lane, stored) == 0;
        if (there && stored.relay == b.active.relay && stored.cardRec == b.active.cardRec &&
            (stored.seriesState & 0x7F) == (b.active.seriesState & 0x7F))
            continue;
        ActiveRecord record = b.active;
        record.lane = lane;
        // Readers take the lane's card up again when its counter moves.
        record.changeCounter = static_cast<int16_t>((there ? stored.changeCounter : b.active.changeCounter) + 1);
        if (file.WriteRecKey(&record) == 0) {
            b.active.changeCounter = record.changeCounter;
            ++put;
        }
    }
    BV_LOG(m_log, 90, "%d lanes put back into %s", put, file.Path().c_str());
}
