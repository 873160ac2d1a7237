/*
 * Turns one start-list row's stored values into the text its grid cells show. Amounts kept in
 * hundredths or tenths become decimal text, and remark bits become the competition's remark codes.
 */
#include "results/screens/entries/EntryBuffer.h"

#include "results/data/CompetitionItems.h"
#include "results/screens/entries/EntryColumns.h"

#include <cstdio>
#include <cstdlib>

namespace results {

// The sign is written apart from the magnitude, so small negatives keep it. For example, -5 in
// tenths gives "-0.5", and 1250 in hundredths gives "12.50".
std::string ScaledText(int value, int decimals)
{
    const int scale = decimals == 2 ? 100 : 10;
    const long long magnitude = std::llabs(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", value < 0 ? "-" : "", magnitude / scale, decimals,
                  magnitude % scale);
    return text;
}

std::string RemarkLetters(CBVConfig& comp, uint32_t bits)
{
    std::string letters;
    // Bit i - 1 stands for remark i, so bits 0b101 give remark 1's code, a comma, then remark 3's
    // code. Zero bits give an empty string.
    for (int i = 1; i <= 32 && bits != 0; ++i)
        if (bits & (1u << (i - 1))) {
            if (!letters.empty())
                letters += ",";
            letters += ::ReadItem(comp, CompItems::RemarkCode(i));
        }
    return letters;
}

std::string EntryCellText(const EntryRowValues& row, int column)
{
    switch (column) {
    case kColTarget: return std::to_string(row.target);
    case kColStartNr: return std::to_string(row.startNr);
    case kColBib: return row.bib;
    case kColName: return row.name;
    case kColClub: return row.clubName;
    case kColClass: return row.className;
    case kColCategory: return row.category;
    case kColPaid: return row.paid != 0 ? ScaledText(row.paid, 2) : std::string();
    case kColStartScore: return row.startScore != 0 ? ScaledText(row.startScore, 1) : std::string();
    case kColRemarks: return row.remarks;
    default: return {};
    }
}

}  // namespace results
