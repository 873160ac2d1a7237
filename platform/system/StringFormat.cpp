#include "platform/system/StringFormat.h"

#include "platform/system/Numbers.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

std::string StringFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = StringFormatV(format, args);
    va_end(args);
    return text;
}

std::string StringFormatV(const char* format, va_list args)
{
    // Decimals with a full stop whatever the process's locale: only this
    // thread, only while it formats.
    const locale_t was = uselocale(ClassicLocale());
    // Most texts are a number or a short line: they are formatted once, into
    // the stack, and only a longer one a second time at its length.
    char shortText[256];
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(shortText, sizeof shortText, format, args);
    std::string text;
    if (n > 0 && static_cast<size_t>(n) < sizeof shortText) {
        text.assign(shortText, static_cast<size_t>(n));
    } else if (n > 0) {
        text.assign(static_cast<size_t>(n), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    uselocale(was);
    return text;
}

}  // namespace platform
