/*
 * Turns what the office types into prize amounts and shares, and turns stored hundredths back into
 * text. ParseAmount and ShareText trim the typed text and cap its length before they read it.
 */
#include "results/screens/prizes/PrizeValues.h"

#include "foundation/text/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace results {
namespace {

// The most characters of a typed amount that are kept before it is read.
constexpr uint16_t kPrizeAmountChars = 30;
// The most characters of a typed share that are kept before it is read.
constexpr uint16_t kPrizeShareChars = 30;

// The number a text starts with, after blanks, as C's atoi reads it; 0 when
// it starts with none. A run of digits too long for an int saturates.
int ShareNumber(std::string_view text)
{
    size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+'))
        negative = text[p++] == '-';
    int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        value = std::min<int64_t>(INT_MAX, value * 10 + (text[p] - '0'));
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

int ParseAmount(std::string typed)
{
    CTextUtil::Trim(typed, " ", kPrizeAmountChars);
    return CTextUtil::ParseScaled(typed, 2);
}

std::string AmountText(int hundredths)
{
    // The value is widened before it is negated, so the magnitude of INT_MIN still fits. For
    // example, -5 gives magnitude 5, cents 5 and the text "-0.05".
    const int64_t value = hundredths;
    const int64_t magnitude = value < 0 ? -value : value;
    const int64_t cents = magnitude % 100;
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    // Cents below 10 get a leading zero: 1505 gives "15" + ".0" + "5", which is "15.05".
    text += cents < 10 ? ".0" : ".";
    return text + std::to_string(cents);
}

std::string ShareText(std::string typed)
{
    CTextUtil::Trim(typed, " ", kPrizeShareChars);
    const size_t slash = typed.find('/');
    if (slash == std::string::npos)
        return std::to_string(ShareNumber(typed));
    // "1 / 3" has its slash at 2. The part "1 " reads 1 and " 3" reads 3, because leading blanks
    // are skipped, so the result is "1/3".
    return std::to_string(ShareNumber(std::string_view(typed).substr(0, slash))) + "/" +
           std::to_string(ShareNumber(std::string_view(typed).substr(slash + 1)));
}

}  // namespace results
