#pragma once
// The values the prize forms read from what the office types: amounts in
// hundredths and shares. The lists' slots and the prize names by place are
// changed in results/changes/PrizeLists.h.
#include <string>

namespace results {

// A typed amount with two decimals ("150,5" or "150.5"), in hundredths; the
// text is trimmed and cut to 30 characters first, and a text that is no
// number gives 0.
int ParseAmount(std::string typed);
// Hundredths as the forms show them, "150.50".
std::string AmountText(int hundredths);
// A typed share: "1 / 3" is "1/3", "5" is "5", and a text without digits "0".
std::string ShareText(std::string typed);

}  // namespace results
