#pragma once
// The query box's message as its four short lines show it.
#include <array>
#include <string>
#include <string_view>

namespace results {

inline constexpr int kQueryLineCount = 4;
inline constexpr int kQueryLineChars = 30;

// Cuts the message into the box's lines. A CR or LF ends a line, and a run
// of them ends one line only. A line longer than 30 characters breaks at
// its last blank within them (the blanks at the break go with it), or after
// the 30th character when it has none, and goes on in the next line, so a
// long question keeps every letter. What does not fit into four lines is
// left out.
std::array<std::string, kQueryLineCount> QueryLines(std::string_view message);

}  // namespace results
