/*
 * Sets the process's number and collation rules to the C locale, and reads numbers with strtod_l
 * under one C locale built on first use.
 */
#include "platform/system/Numbers.h"

#include <cstdlib>
#include <string>

namespace platform {

void KeepSystemNumberRules()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_COLLATE, "C");
}

locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

double ParseNumber(std::string_view text, size_t* used)
{
    const std::string copy(text);  // strtod wants the text to end in a zero byte
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, ClassicLocale());
    if (used != nullptr)
        *used = static_cast<size_t>(end - copy.c_str());
    return value;
}

}  // namespace platform
