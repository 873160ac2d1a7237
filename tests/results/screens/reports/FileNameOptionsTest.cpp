// The list file's choices without a window: each list kind's defaults and
// the boxes it leaves free, and how ticking one box moves the others.
#include "results/screens/reports/FileNameOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace results {
// For readable failures of the tables below.
inline void PrintTo(const FileBoxes& b, std::ostream* os)
{
    *os << "{text " << b.textFile << " header " << b.header << " footer " << b.footer << " html " << b.html
        << " compact " << b.compact << "}";
}
}  // namespace results

namespace filenameoptionstest {
namespace {

using results::FileBoxes;
using results::FileNameOptions;

// Ticked turns the options' stored ticks, which are integers, into a FileBoxes of bools. Any
// nonzero value counts as ticked. A table row can then compare the whole state of the five boxes
// with one EXPECT_EQ.
FileBoxes Ticked(const FileNameOptions& o)
{
    const results::ListFileOptions& t = o.Ticks();
    return {.textFile = t.textFile != 0, .header = t.header != 0, .footer = t.footer != 0, .html = t.html != 0,
            .compact = t.compact != 0};
}

// These are the box patterns the tables use both as ticked and as free states. kNone is all false,
// and kHtmlOnly leaves every box but HTML false.
constexpr FileBoxes kAll{.textFile = true, .header = true, .footer = true, .html = true, .compact = true};
constexpr FileBoxes kNone{};
constexpr FileBoxes kHtmlOnly{.html = true};
constexpr FileBoxes kHeaderFooter{.header = true, .footer = true};

// Each row builds the options from a list kind and the split flag, then checks the starting ticks,
// the boxes left free for the user and the ".rtf" extension. Split narrows participants to HTML
// alone and changes nothing for results by class. Settlement and the press list leave no box free.
TEST(FileNameOptions, EachKindStartsWithItsDefaultsAndFreeBoxes)
{
    struct Case {
        const char* name;
        int kind;
        bool split;
        FileBoxes ticked;
        FileBoxes free;
    };
    const Case cases[] = {
        {"statistics", results::kListStatistics, false, kHeaderFooter, kAll},
        {"participants", results::kListParticipants, false, kHeaderFooter, kAll},
        {"participants per club", results::kListParticipants, true, kHeaderFooter, kHtmlOnly},
        // Split means nothing to other kinds.
        {"results per club", results::kListResultsByClass, true, kHeaderFooter, kAll},
        {"settlement", results::kListSettlement, false, {.compact = true}, kNone},
        {"settlement per club", results::kListSettlement, true, {.compact = true}, kNone},
        {"press list", results::kListPressList, false, {.compact = true}, kNone},
        {"shooting cards", results::kListShootingCards, false, kNone, kHtmlOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row, so no tick from an earlier row carries over.
        const FileNameOptions o(c.kind, c.split);
        EXPECT_EQ(Ticked(o), c.ticked);
        EXPECT_EQ(o.Free(), c.free);
        EXPECT_EQ(o.Extension(), ".rtf");
    }
}

// A Tick is one user action: a box and whether it was ticked on or off. Footer has no action of
// its own here and only follows the others.
enum class Box { Text, Html, Compact, Header };
struct Tick {
    Box box;
    bool on;
};

// Maps each Box to its setter. The switch covers all four enumerators.
void Apply(FileNameOptions& o, const Tick& t)
{
    switch (t.box) {
    case Box::Text: o.SetTextFile(t.on); break;
    case Box::Html: o.SetHtml(t.on); break;
    case Box::Compact: o.SetCompact(t.on); break;
    case Box::Header: o.SetHeader(t.on); break;
    }
}

// The final state depends on the order of the ticks. Text then HTML ends with HTML ticked and text
// clear, while HTML then text ends the other way round. kNoPageParts is the free set while compact
// is on: text, header and footer are locked, and only HTML and compact stay free.
TEST(FileNameOptions, TicksKeepTheFormAndTheFreeBoxesConsistent)
{
    constexpr FileBoxes kNoPageParts{.html = true, .compact = true};
    struct Case {
        const char* name;
        int kind;
        bool split;
        std::vector<Tick> ticks;
        FileBoxes ticked;
        FileBoxes free;
        const char* extension;
    };
    const Case cases[] = {
        {"text", results::kListParticipants, false, {{Box::Text, true}},
         {.textFile = true, .header = true, .footer = true}, kAll, ".txt"},
        {"text then HTML leaves HTML", results::kListParticipants, false, {{Box::Text, true}, {Box::Html, true}},
         {.header = true, .footer = true, .html = true}, {.textFile = true, .html = true, .compact = true}, ".htm"},
        {"HTML then text leaves text and frees the page parts", results::kListParticipants, false,
         {{Box::Html, true}, {Box::Text, true}}, {.textFile = true, .header = true, .footer = true}, kAll, ".txt"},
        {"HTML off again", results::kListParticipants, false, {{Box::Html, true}, {Box::Html, false}},
         kHeaderFooter, kAll, ".rtf"},
        {"compact clears text, header and footer", results::kListRollCall, false,
         {{Box::Text, true}, {Box::Compact, true}}, {.compact = true}, kNoPageParts, ".rtf"},
        {"compact off frees them, still clear", results::kListRollCall, false,
         {{Box::Compact, true}, {Box::Compact, false}}, kNone, kAll, ".rtf"},
        {"header again after compact", results::kListRollCall, false,
         {{Box::Compact, true}, {Box::Compact, false}, {Box::Header, true}}, {.header = true}, kAll, ".rtf"},
        // HTML off must not free what compact still rules out.
        {"compact HTML, HTML off", results::kListRollCall, false,
         {{Box::Compact, true}, {Box::Html, true}, {Box::Html, false}}, {.compact = true}, kNoPageParts, ".rtf"},
        {"compact HTML", results::kListRollCall, false, {{Box::Compact, true}, {Box::Html, true}},
         {.html = true, .compact = true}, kNoPageParts, ".htm"},
        // ... nor what the list kind rules out.
        {"cards as HTML and back", results::kListShootingCards, false, {{Box::Html, true}, {Box::Html, false}},
         kNone, kHtmlOnly, ".rtf"},
        {"club files as HTML and back", results::kListParticipants, true, {{Box::Html, true}, {Box::Html, false}},
         kHeaderFooter, kHtmlOnly, ".rtf"},
        {"cards as HTML", results::kListShootingCards, false, {{Box::Html, true}}, kHtmlOnly, kHtmlOnly, ".htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileNameOptions o(c.kind, c.split);
        // The ticks are applied in the row's order, so a later tick can undo or lock out what an
        // earlier one set.
        for (const Tick& t : c.ticks)
            Apply(o, t);
        EXPECT_EQ(Ticked(o), c.ticked);
        EXPECT_EQ(o.Free(), c.free);
        // The extension follows the final ticks, as the rows show: ".txt" when text is ticked,
        // ".htm" when HTML is, and ".rtf" otherwise.
        EXPECT_EQ(o.Extension(), c.extension);
    }
}

}  // namespace
}  // namespace filenameoptionstest
