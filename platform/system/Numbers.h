#pragma once
// Numbers as the system writes and reads them in its files and on its
// screens: a full stop before the decimals, no grouping, whatever locale the
// computer's user chose. The C library's number functions follow the locale
// of the process (a Norwegian or German one writes 4,50 and reads "4.50" as
// 4); these never do. Printing goes through StringFormat (StringFormat.h),
// which formats in the C locale; reading goes through ParseNumber.
#include <clocale>
#include <string_view>

namespace platform {

// Puts the process's C library back to the C locale for numbers and the
// order of texts, leaving the rest (the character set, the language of
// messages) as it was: every program of the kit runs it as its application
// object starts (platform/ui/KitLocale.cpp), after Qt took the user's
// locale, so that a call that does not go through these helpers, in our code
// or a library's, still writes numbers the system's way.
void KeepSystemNumberRules();

// The C locale, made once and kept for the process: for the *_l functions
// and uselocale.
locale_t ClassicLocale();

// The number at the start of the text as strtod reads it in the C locale
// (blanks first, a sign, digits, a full stop, an exponent). `used`, when
// given, gets the count of characters taken: 0 when the text starts with no
// number, and then the result is 0.
double ParseNumber(std::string_view text, size_t* used = nullptr);

}  // namespace platform
