/*
 * Keeps, for each corrected card, the shots the range last delivered, in a Range%d.bvd file. The
 * file is opened through one CBVFileEx that is kept between calls. Use opens or reopens it for a
 * path, through the installed opener or a plain open. It reopens to write when a write is asked of
 * a file opened only to read. Read and Write turn a keyed record into a (series, shot) map and
 * back through FromCard and ToCard, and Same compares shots by value, place and time.
 */
#include "results/values/RangeShots.h"

#include "foundation/files/BVLog.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace results {
namespace {

constexpr uint8_t kOptions = CBVFileEx::kUpdated | CBVFileEx::kWritable | CBVFileEx::kKeepOpen | CBVFileEx::kCached;

// A function-local static, so the opener is null until SetOpener runs, whatever order the statics
// are built in.
RangeShots::Opener& TheOpener()
{
    static RangeShots::Opener opener = nullptr;
    return opener;
}

bool OpenPlainly(CBVFileEx& file, const std::string& path, bool write)
{
    return file.Open(path, sizeof(ResultRecord), RangeShots::kVersion, write ? 1 : 0, kOptions) == 0;
}

}  // namespace

void RangeShots::SetOpener(Opener opener) { TheOpener() = opener; }

bool RangeShots::IsRangeShotsFile(const std::string& path)
{
    const std::string_view name = platform::BaseName(path);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string folded;
    for (char c : name)
        folded += lower(c);
    if (!folded.starts_with("range") || !folded.ends_with(".bvd"))
        return false;
    // The digits between "range" (5 characters) and ".bvd" (4): "range12.bvd" has size 11, so
    // substr(5, 2) is "12", while "range.bvd" leaves nothing and fails.
    const std::string_view number = std::string_view(folded).substr(5, folded.size() - 9);
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

RangeShots::RangeShots() = default;

RangeShots::~RangeShots() = default;

std::string RangeShots::PathFor(const std::string& resultPath, int event)
{
    const std::string_view base = platform::BaseName(resultPath);
    char name[32];
    std::snprintf(name, sizeof name, "Range%d.bvd", event);
    // Keeps the folder part of resultPath, separator included, and swaps only the base name:
    // dir/Res3.bvd with event 3 gives dir/Range3.bvd.
    return resultPath.substr(0, resultPath.size() - base.size()) + name;
}

bool RangeShots::Use(const std::string& path, bool create)
{
    // Already open on this path: reused, unless a write is asked of a file opened only to read,
    // which reopens the same object to write.
    if (m_open && path == m_path && (m_writable || !create))
        return true;
    if (!m_file || path != m_path) {
        m_file = std::make_unique<CBVFileEx>();
        m_path = path;
    }
    // A reader makes no file: none means no card was corrected yet.
    const Opener opener = TheOpener();
    m_open = (opener ? opener : &OpenPlainly)(*m_file, path, create);
    m_writable = m_open && create;
    // Recorded even when the open fails, so Look does not try the same path again.
    m_looked = path;
    // A read that fails because the file is not there is expected and goes unlogged.
    if (!m_open && (create || platform::FileExists(path)))
        BV_LOG(ProgramLog(), 80, "%s not open: corrections are not kept apart from the range's shots", path.c_str());
    return m_open;
}

void RangeShots::Look(const std::string& path)
{
    if (path.empty() || path == m_looked)
        return;
    Use(path, false);
}

bool RangeShots::Read(const std::string& path, int relay, int target, Shots& shots)
{
    shots.clear();
    if (!Use(path, false))
        return false;
    m_file->CacheVerify(1);
    // Only the key is set; every other byte is 0xFF until the keyed read fills the record.
    ResultRecord card = EmptyCard(relay, target);
    if (m_file->ReadRecKey(&card) != 0)
        return false;
    shots = FromCard(card);
    return true;
}

int RangeShots::Write(const std::string& path, int relay, int target, const Shots& shots)
{
    if (!Use(path, true))
        return -1;
    const ResultRecord card = ToCard(relay, target, shots);
    const int rc = m_file->WriteRecKey(&card);
    if (rc != 0)
        BV_LOG(ProgramLog(), 80, "%s: the range's shots of %d:%d not kept (%d)", path.c_str(), relay, target, rc);
    return rc;
}

RangeShots::Shots RangeShots::FromCard(const ResultRecord& card)
{
    // A slot belongs to its series; the series' slots in file order are its
    // shots 1, 2, ... as the card object reads them.
    Shots shots;
    // count[s] numbers the slots of series s in file order; free slots and slots past the tenth of
    // a series are dropped.
    int count[kMaxSeries + 1] = {};
    for (int i = 0; i < kCardSlots; ++i) {
        const int s = card.series[i];
        if (s < 1 || s > kMaxSeries || count[s] >= kMaxSeriesShots)
            continue;
        const int shot = ++count[s];
        shots[{s, shot}] = {static_cast<uint8_t>(s), static_cast<uint8_t>(shot), card.value[i], card.x[i], card.y[i],
                            card.time[i]};
    }
    return shots;
}

ResultRecord RangeShots::ToCard(int relay, int target, const Shots& shots)
{
    ResultRecord card = EmptyCard(relay, target);
    card.typedByHand = 0;
    int slot = 0;
    int series = 0, next = 1;
    // The map runs by series, then by shot, so slots fill in that order; the slots left over stay
    // free with 0xFF.
    for (const auto& [key, e] : shots) {
        if (key.first != series) {
            series = key.first;
            next = 1;
        }
        // Shot numbers come from the order within a series: a gap is filled
        // with "no shot".
        for (; next <= key.second && slot < kCardSlots; ++next, ++slot) {
            const bool own = next == key.second;
            card.series[slot] = static_cast<uint8_t>(series);
            card.value[slot] = own ? e.value : 255;
            card.x[slot] = own ? e.x : 0;
            card.y[slot] = own ? e.y : 0;
            card.time[slot] = own ? e.time : 0;
        }
    }
    return card;
}

bool RangeShots::Same(const ShotEntry& a, const ShotEntry& b)
{
    return a.value == b.value && a.x == b.x && a.y == b.y && a.time == b.time;
}

bool RangeShots::Same(const Shots& a, const Shots& b)
{
    // Equal only when both maps hold the same keys with the same shots, so an extra or a missing
    // shot makes them differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& l, const auto& r) { return l.first == r.first && Same(l.second, r.second); });
}

}  // namespace results
