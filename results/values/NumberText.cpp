/*
 * Fills the %d, %Nd and %0Nd conversions by hand with std::to_chars, giving the same text printf
 * would. At the first conversion it cannot fill it hands the whole format to snprintf, so a caller
 * gets the same text either way.
 */
#include "results/values/NumberText.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace results::values {
namespace {

// Used only when the hand-made path gives up; the text is cut to 63 characters by the buffer.
std::string Printf(const char* format, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

std::string NumberText(const char* format, int a, int b)
{
    const int numbers[2] = {a, b};
    int next = 0;
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        const bool zeros = *p == '0';
        if (zeros)
            ++p;
        size_t width = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            width = width * 10 + static_cast<size_t>(*p - '0');
        // A conversion other than d (%% included), a third number or a width above 32 drops what
        // was built so far and lets printf make the whole text.
        if (*p != 'd' || next > 1 || width > 32)
            return Printf(format, a, b);
        char digits[16];
        const auto made = std::to_chars(digits, digits + sizeof digits, numbers[next++]);
        std::string_view number(digits, static_cast<size_t>(made.ptr - digits));
        // %03d of 7 gives a pad of 2 and "007"; a number already as wide as the width gets no
        // padding.
        const size_t pad = width > number.size() ? width - number.size() : 0;
        if (!zeros) {
            out.append(pad, ' ');
        } else if (number.front() == '-') {
            // The sign goes before printf's zeros.
            out += '-';
            number.remove_prefix(1);
            // With %04d and -5 the pad of 2 counts the sign, giving "-005".
            out.append(pad, '0');
        } else {
            out.append(pad, '0');
        }
        out += number;
    }
    return out;
}

}  // namespace results::values
