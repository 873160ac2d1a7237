#pragma once
// What the organisation form decides without a window: which kind of element
// each of its views lists, which organisations only the register's keeper
// may change, and the number a typed ID stores an element under.
#include "results/registers/RegisterRecords.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace results {

// The form's views: the organisations, then the entries of the chosen
// organisation's three lists; the three list names sit beside views 1..3.
inline constexpr std::array<uint8_t, 4> kOrgViewKinds = {kOrgName, kRegionA, kRegionB, kRegionC};
inline constexpr std::array<uint8_t, 3> kOrgListNameKinds = {kCaptionA, kCaptionB, kCaptionC};

// Organisations below this number come with the program; ordinary users make
// theirs from it upward.
inline constexpr int kFirstUserOrganisation = 100;
// The organiser name under which the built-in organisations may be changed,
// letter case and all.
inline constexpr std::string_view kRegisterKeeper = "Kontrollveien";

inline constexpr int kLastOrganisation = 255;  // the record's organisation is a byte
inline constexpr int kLastListItem = 65535;    // and an entry's item number 16 bits

// An element the form shows but will not open for the organiser named.
bool OrgElementLocked(int kind, int number, std::string_view organiser);

enum class OrgNumberRefusal {
    None,
    Empty,             // nothing typed: the edit ends without a word
    OrganisationOutside,
    ItemOutside,
};

struct OrgElementNumber {
    int number = 0;
    OrgNumberRefusal refusal = OrgNumberRefusal::None;
};

// The number an element of the kind is stored under for the ID typed: an
// ordinary organiser's organisation below 100 moves up by 100. A number
// that is not whole, or outside 1..255 for an organisation and 1..65535 for
// a list entry, is refused: it would wrap onto another element.
OrgElementNumber TypedOrgElementNumber(std::string_view typed, int kind, std::string_view organiser);

}  // namespace results
