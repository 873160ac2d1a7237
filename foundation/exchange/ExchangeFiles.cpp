/*
 * Builds the names of the exchange folder's files and the keys of their series lines, as the
 * header spells them. Each file name comes from a printf-style number format plus a fixed tail
 * that Suffixed appends, upper-cased through the Windows-1252 table when Suffix::Upper is asked
 * for. The functions are independent and share no state.
 */
#include "foundation/exchange/ExchangeFiles.h"

#include "platform/system/Codepage.h"
#include "platform/system/StringFormat.h"

#include <algorithm>

namespace ExchangeFiles {
namespace {

// The name with its fixed tail in the case asked for.
std::string Suffixed(std::string name, std::string_view lower, Suffix suffix)
{
    for (char c : lower)
        name += suffix == Suffix::Upper ? static_cast<char>(platform::Upper1252(static_cast<unsigned char>(c)))
                                        : c;
    return name;
}

}  // namespace

std::string ResultFileName(std::string_view prefix, int relay, int lane, Suffix suffix)
{
    // %.*s takes the prefix by length, so a string_view without a NUL works. Example: prefix "LG",
    // relay 7, lane 3 gives "LGR00703.txt", or "LGR00703.TXT" in upper case.
    return Suffixed(platform::StringFormat("%.*sR%03d%02d", static_cast<int>(prefix.size()), prefix.data(), relay, lane),
                    ".txt", suffix);
}

std::string ResultFileNameByStart(std::string_view prefix, int startNr)
{
    return platform::StringFormat("%.*sR%05d.txt", static_cast<int>(prefix.size()), prefix.data(), startNr);
}

std::string SeriesKey(int series) { return "Ser" + std::to_string(series); }
std::string SeriesXKey(int series) { return std::string(1, 'X') + std::to_string(series); }
std::string SeriesYKey(int series) { return std::string(1, 'Y') + std::to_string(series); }
std::string SeriesTimeKey(int series) { return std::string(1, 'T') + std::to_string(series); }

bool IsSeriesLineKey(std::string_view key)
{
    auto upper = [](char c) { return static_cast<char>(platform::Upper1252(static_cast<unsigned char>(c))); };
    size_t letters = 0;
    // "Ser" is tested first and needs at least one character after it, so "Ser" alone or "X" alone
    // is rejected, while "ser12" and "t4" pass.
    if (key.size() > 3 && upper(key[0]) == 'S' && upper(key[1]) == 'E' && upper(key[2]) == 'R')
        letters = 3;
    else if (key.size() > 1 && (upper(key[0]) == 'X' || upper(key[0]) == 'Y' || upper(key[0]) == 'T'))
        letters = 1;
    else
        return false;
    return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(letters), key.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string NameFileName(int startNr, Suffix suffix)
{
    return Suffixed(platform::StringFormat("N%05d", startNr), ".txt", suffix);
}

std::string SponsorFileName(Suffix suffix) { return Suffixed("Sponsor", ".txt", suffix); }

std::string LaneTextKey(int lane) { return "Lane" + std::to_string(lane); }

std::string NameColumnFileName(std::string_view prefix, int relay, Suffix suffix)
{
    // Only the "s" follows the case. Prefix "LG", relay 5 gives "LG-XX-s.005", or "LG-XX-S.005" in
    // upper case.
    return Suffixed(std::string(prefix) + "-XX-", "s", suffix) + platform::StringFormat(".%03d", relay);
}

}  // namespace ExchangeFiles
