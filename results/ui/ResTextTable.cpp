/*
 * Maps "IDS_<number>" keys to ResString(number); a wrong prefix, no digits or trailing characters
 * give an empty string.
 */
#include "results/ui/ResTextTable.h"

#include "results/data/ResStrings.h"

#include <charconv>

namespace results {

std::string CResTextTable::GetText(std::string_view key)
{
    constexpr std::string_view kPrefix = "IDS_";
    if (key.substr(0, kPrefix.size()) != kPrefix)
        return {};
    std::string_view digits = key.substr(kPrefix.size());
    int id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // For "IDS_12x", from_chars stops before the x, so end falls short and nothing is returned.
    if (error != std::errc() || end != digits.data() + digits.size())
        return {};
    return ResString(id);
}

}  // namespace results
