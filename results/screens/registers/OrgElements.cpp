#include "results/screens/registers/OrgElements.h"

#include <cstdint>

namespace results {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A whole number with an optional sign and blanks around it; false for any
// other text and for one beyond ten digits.
bool ParseWhole(std::string_view text, int64_t& value)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    return true;
}

}  // namespace

bool OrgElementLocked(int kind, int number, std::string_view organiser)
{
    return kind == kOrgName && number < kFirstUserOrganisation && organiser != kRegisterKeeper;
}

OrgElementNumber TypedOrgElementNumber(std::string_view typed, int kind, std::string_view organiser)
{
    const bool organisation = kind == kOrgName;
    const OrgNumberRefusal outside =
        organisation ? OrgNumberRefusal::OrganisationOutside : OrgNumberRefusal::ItemOutside;
    if (typed.find_first_not_of(" \t") == std::string_view::npos)
        return {0, OrgNumberRefusal::Empty};
    int64_t k = 0;
    if (!ParseWhole(typed, k))
        return {0, outside};
    // A negative number is no small one: it is never moved up.
    if (organisation && organiser != kRegisterKeeper && k >= 0 && k < kFirstUserOrganisation)
        k += kFirstUserOrganisation;
    const int64_t last = organisation ? kLastOrganisation : kLastListItem;
    if (k < 1 || k > last)
        return {0, outside};
    return {static_cast<int>(k), OrgNumberRefusal::None};
}

}  // namespace results
