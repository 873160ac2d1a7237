/*
 * Keeps the shots a lane could not take in one vector, in arrival order, and turns them into file
 * bytes, a status-bar alert and a listing. Hold adds or replaces a shot keyed by lane,
 * competition, relay and shot number, capped per lane; TakeFor hands back and drops those of one
 * lane, competition and relay. Bytes and FromBytes carry the vector to and from the file format,
 * and CutBytes tells how many trailing bytes a cut file holds. Alert and Listing group the shots
 * by whether they belong to the open competition, so the same held set reads differently once
 * another competition opens.
 */
#include "range/shots/HeldShots.h"

#include "foundation/settings/LanguageTable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

bool HeldShots::Hold(int lane, int competition, int relay, int shotNumber, const LineMessage& message)
{
    // A shot seen again has its message replaced before the limit is checked, so a repeated shot
    // still succeeds when its lane already holds kMostPerLane.
    for (Shot& s : m_shots)
        if (s.lane == lane && s.competition == competition && s.relay == relay && s.shotNumber == shotNumber) {
            s.message = message;
            return true;
        }
    // Only this lane's count is limited; other lanes keep filling up to their own limit.
    if (static_cast<size_t>(std::count_if(m_shots.begin(), m_shots.end(), [&](const Shot& s) {
            return s.lane == lane;
        })) >= kMostPerLane)
        return false;
    m_shots.push_back({lane, competition, relay, shotNumber, message});
    return true;
}

std::vector<LineMessage> HeldShots::TakeFor(int lane, int competition, int relay)
{
    std::vector<LineMessage> taken;
    // The same predicate selects and erases, so every shot returned is gone, no other shot is
    // touched, and the messages keep their arrival order.
    auto takes = [&](const Shot& s) { return s.lane == lane && s.competition == competition && s.relay == relay; };
    for (const Shot& s : m_shots)
        if (takes(s))
            taken.push_back(s.message);
    std::erase_if(m_shots, takes);
    return taken;
}

namespace {

constexpr std::string_view kHeading = "BVHELD1\n";

void PutInt(std::string& out, int value)
{
    // Written as four bytes, least significant first, through an unsigned cast so that a negative
    // value keeps its bit pattern: -1 becomes four 0xFF bytes.
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int GetInt(const char* in)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(in[i])) << (8 * i);
    return static_cast<int>(v);
}

}  // namespace

std::string HeldShots::Bytes() const
{
    std::string out(kHeading);
    // Room for the heading and every shot, so the appends below do not reallocate.
    out.reserve(kHeading.size() + m_shots.size() * kShotBytes);
    for (const Shot& s : m_shots) {
        PutInt(out, s.lane);
        PutInt(out, s.competition);
        PutInt(out, s.relay);
        PutInt(out, s.shotNumber);
        out.append(reinterpret_cast<const char*>(s.message.data), sizeof s.message.data);
    }
    return out;
}

bool HeldShots::FromBytes(std::string_view bytes)
{
    // Cleared first: a wrong heading leaves nothing held, and a cut file leaves just the whole
    // shots before the cut.
    m_shots.clear();
    if (!bytes.starts_with(kHeading))
        return false;
    bytes.remove_prefix(kHeading.size());
    while (bytes.size() >= kShotBytes) {
        Shot s;
        s.lane = GetInt(bytes.data());
        s.competition = GetInt(bytes.data() + 4);
        s.relay = GetInt(bytes.data() + 8);
        s.shotNumber = GetInt(bytes.data() + 12);
        std::memcpy(s.message.data, bytes.data() + 16, sizeof s.message.data);
        m_shots.push_back(s);
        bytes.remove_prefix(kShotBytes);
    }
    // True only when the bytes end on a shot boundary.
    return bytes.empty();
}

size_t HeldShots::CutBytes(std::string_view bytes)
{
    if (!bytes.starts_with(kHeading))
        return 0;
    // A heading, then two whole shots and 10 more bytes, gives 10; a heading alone gives 0.
    return (bytes.size() - kHeading.size()) % kShotBytes;
}

bool HeldShots::HeldFor(int lane) const
{
    return std::any_of(m_shots.begin(), m_shots.end(), [&](const Shot& s) { return s.lane == lane; });
}

namespace {

// Shots counted by (another competition?, competition or relay, lane).
using Group = std::tuple<bool, int, int>;

// Shots of the open competition are grouped by relay, the others by their competition, each with
// the lane last in the key, so in the map's order a group's lanes follow one another in rising
// order.
std::map<Group, int> Counted(const std::vector<HeldShots::Shot>& shots, int openCompetition)
{
    std::map<Group, int> counts;
    for (const HeldShots::Shot& s : shots) {
        const bool otherCompetition = s.competition != openCompetition;
        ++counts[{otherCompetition, otherCompetition ? s.competition : s.relay, s.lane}];
    }
    return counts;
}

}  // namespace

StatusText HeldShots::Alert(int openCompetition) const
{
    StatusText text;
    const std::map<Group, int> counts = Counted(m_shots, openCompetition);
    // Lanes next to each other with the same relay read as one run: a whole
    // range on the wrong relay is "1-100/2 (200)", not a hundred entries.
    for (bool otherCompetition : {false, true}) {
        std::string entries;
        auto it = counts.begin();
        // The outer loop runs once for the open competition's shots and once for the others, each
        // pass skipping the groups of the other kind.
        while (it != counts.end()) {
            const auto& [other, what, first] = it->first;
            if (other != otherCompetition) {
                ++it;
                continue;
            }
            int last = first, shots = it->second;
            auto next = std::next(it);
            // A run grows while the next group has the same kind and relay or competition and the
            // next lane number: lanes 3, 4 and 5 of relay 2 holding 4, 1 and 2 shots give "3-5/2
            // (7)", and lane 7 of relay 2 then starts a new entry.
            while (next != counts.end() && std::get<0>(next->first) == other && std::get<1>(next->first) == what &&
                   std::get<2>(next->first) == last + 1) {
                last = std::get<2>(next->first);
                shots += next->second;
                ++next;
            }
            if (!entries.empty())
                entries += ", ";
            // Appended piece by piece: gcc 12 takes a literal joined to a
            // temporary string for an overflow (a false alarm).
            entries.append(std::to_string(first));
            if (last != first)
                entries.append("-").append(std::to_string(last));
            entries.append("/").append(std::to_string(what)).append(" (").append(std::to_string(shots)).append(")");
            it = next;
        }
        if (!entries.empty())
            text.Key(otherCompetition ? "IDS_WRN_HELD_COMP" : "IDS_WRN_HELD_RELAY").Text(entries);
    }
    return text;
}

std::string HeldShots::Listing(CLanguageTable& language, int openCompetition) const
{
    // Per lane and relay (competition), the shot numbers in the order they came.
    std::map<Group, std::string> numbers;
    for (const Shot& s : m_shots) {
        const bool otherCompetition = s.competition != openCompetition;
        // Here the lane comes before the relay or competition in the key, so the listing goes lane
        // by lane; false sorts before true, so the open competition's lines come first.
        std::string& line = numbers[{otherCompetition, s.lane, otherCompetition ? s.competition : s.relay}];
        if (!line.empty())
            line += ", ";
        line += std::to_string(s.shotNumber);
    }
    std::string text;
    bool headed[2] = {false, false};
    for (const auto& [group, line] : numbers) {
        const auto& [other, lane, what] = group;
        // headed is indexed by the kind, so each kind's heading comes once, before its first line,
        // with a blank line between the two blocks.
        if (!headed[other]) {
            if (!text.empty())
                text.append("\n");
            text.append(language.GetText(other ? "IDS_WRN_HELD_COMP" : "IDS_WRN_HELD_RELAY")).append("\n");
            headed[other] = true;
        }
        // Each line is two spaces, lane/relay, a colon and the shot numbers, as in "  4/2: 1, 2,
        // 5".
        text.append("  ").append(std::to_string(lane)).append("/").append(std::to_string(what)).append(": ")
            .append(line)
            .append("\n");
    }
    return text;
}
