// The query box's lines: where a message breaks, what is left out, and that
// a long question keeps every letter.
#include "results/screens/dialogs/QueryLines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Lines = std::array<std::string, results::kQueryLineCount>;

// Line ends break first; otherwise a line breaks at the last blank within thirty letters, or hard
// at thirty when there is none. Only four lines are kept.
TEST(QueryLines, BreaksAtLineEndsAndAtTheLastBlankWithinThirty)
{
    // Twenty-six letters and four digits make exactly thirty, one full line.
    const std::string letters30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    struct Case {
        const char* what;
        std::string message;
        Lines lines;
    };
    // A blank at the very start is not taken as a break: the first line is cut hard at thirty,
    // blank included. Blanks on either side of a break are dropped, as shown by "blanks before the
    // break" (27 letters, then three blanks, then "slutt!"). A break whose dropped blanks run up
    // to a line end makes no empty line. A line end at the very start does leave one empty line.
    const Case cases[] = {
        {"copy and delete's warning", "Klipp og lim funksjoner behandler bare navn.\r\n\r\nResultater endres ikke!",
         {"Klipp og lim funksjoner", "behandler bare navn.", "Resultater endres ikke!", ""}},
        {"one byte a letter", "Vil du endre skytteren p\xE5 dette startnummeret?",
         {"Vil du endre skytteren p\xE5", "dette startnummeret?", "", ""}},
        {"thirty fit", letters30, {letters30, "", "", ""}},
        {"the 31st goes on", letters30 + "4", {letters30, "4", "", ""}},
        {"a blank as the 31st", letters30 + " tail", {letters30, "tail", "", ""}},
        {"no blank at all", letters30 + letters30 + "xy", {letters30, letters30, "xy", ""}},
        {"a blank only first", " " + letters30 + "xy", {" " + letters30.substr(0, 29), "3xy", "", ""}},
        {"five lines show four", "1\n2\n3\n4\n5", {"1", "2", "3", "4"}},
        {"a run of line ends is one", "a\r\n\n\rb\n\rc", {"a", "b", "c", ""}},
        {"a line end first", "\r\nText", {"", "Text", "", ""}},
        {"a break meeting a line end", std::string(29, 'x') + "    \r\nNext", {std::string(29, 'x'), "Next", "", ""}},
        {"blanks before the break", "Stevne " + std::string(20, 'k') + "   slutt!",
         {"Stevne " + std::string(20, 'k'), "slutt!", "", ""}},
        {"nothing", "", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each of the four lines is compared, so an unused line must come back empty.
        EXPECT_EQ(results::QueryLines(c.message), c.lines);
    }
}

// Every message of words that fits the four lines comes back with all its
// letters, in order, whatever its length.
TEST(QueryLines, KeepsEveryLetterOfAMessageThatFits)
{
    const std::string words = "Startnummer skytter resultat forening lagskyting klasse ";
    // Every length from 1 to 110 is tried, so cuts land both inside words and on blanks.
    for (size_t length = 1; length <= 110; ++length) {
        std::string message;
        while (message.size() < length)
            message += words;
        // The cut may end inside a word, as 110 does, stopping at "klass".
        message.resize(length);
        SCOPED_TRACE(message);
        std::string shown;
        for (const std::string& line : results::QueryLines(message))
            shown += line;
        std::string letters;
        for (char c : message)
            if (c != ' ')
                letters += c;
        // Blanks are taken out on both sides, because a break drops the blank it falls on.
        std::erase(shown, ' ');
        EXPECT_EQ(shown, letters);
    }
}

}  // namespace
