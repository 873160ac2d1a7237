#include "results/screens/dialogs/QueryLines.h"

namespace results {
namespace {

constexpr std::string_view kLineEnds = "\n\r";
constexpr std::string_view kBreakChars = " \n\r";

size_t SkipAll(std::string_view text, size_t from, std::string_view chars)
{
    size_t next = text.find_first_not_of(chars, from);
    return next == std::string_view::npos ? text.size() : next;
}

}  // namespace

std::array<std::string, kQueryLineCount> QueryLines(std::string_view message)
{
    constexpr size_t kWidth = kQueryLineChars;
    std::array<std::string, kQueryLineCount> lines;
    for (std::string& line : lines) {
        if (message.empty())
            break;
        size_t end = message.find_first_of(kLineEnds);
        if (end == std::string_view::npos)
            end = message.size();
        if (end <= kWidth) {
            line = message.substr(0, end);
            message.remove_prefix(SkipAll(message, end, kLineEnds));
            continue;
        }
        // A blank as the 31st character still lets the first 30 stand whole.
        size_t blank = message.substr(0, kWidth + 1).find_last_of(' ');
        size_t cut = blank == std::string_view::npos || blank == 0 ? kWidth : blank;
        line = message.substr(0, cut);
        line.erase(line.find_last_not_of(' ') + 1);
        // A break that meets a line end is one break, not an empty line.
        message.remove_prefix(SkipAll(message, cut, cut == blank ? kBreakChars : std::string_view()));
    }
    return lines;
}

}  // namespace results
