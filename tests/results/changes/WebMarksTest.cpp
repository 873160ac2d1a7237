// The marks a change leaves in WEB.bvc for the computer that makes the web
// pages: each mark's items, every owner's pages at once, and a relay's
// results flagged in the program's table and in the file.
#include "tests/results/ResultsFixture.h"

#include "results/changes/WebMarks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace results;

class WebMarksTest : public restest::CompetitionTest {
protected:
    std::string Item(const ConfigIntItem& item)
    {
        return comp.Web().ReadString(item.section, item.index, item.key, "none");
    }
};

TEST_F(WebMarksTest, EachMarkSetsItsItemsAndNoOthers)
{
    struct Case {
        const char* what;
        std::function<void(CBVConfig&)> mark;
        const char* marked;  // event 3's pages, team shooting 2's, the index, the frames, the page count
    };
    const Case cases[] = {
        {"an event's pages", [](CBVConfig& web) { MarkOwnerPages(web, 3); }, "1 none none none none"},
        {"a team shooting's pages", [](CBVConfig& web) { MarkOwnerPages(web, kWebTeamOwner + 2); },
         "none 1 none none none"},
        {"the index", [](CBVConfig& web) { MarkIndexPage(web); }, "none none 1 none none"},
        {"an event and the index", [](CBVConfig& web) { MarkEventAndIndex(web, 3); }, "1 none 1 none none"},
        {"the frame pages", [](CBVConfig& web) { MarkFramePages(web); }, "none none none 1 none"},
        {"the frame pages of 7 pages", [](CBVConfig& web) { MarkFramePages(web, 7); }, "none none none 1 7"},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBVConfig web;
        ASSERT_EQ(web.Open("Web" + std::to_string(++file) + ".bvc", 1), 0);
        c.mark(web);
        std::string marked;
        for (const ConfigIntItem& item : {WebItems::EventDirty(3), WebItems::EventDirty(130), WebItems::kIndexDirty,
                                          WebItems::kCommonDirty, WebItems::kAWebPageCount})
            marked += (marked.empty() ? "" : " ") +
                      std::string(web.ReadString(item.section, item.index, item.key, "none"));
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(WebMarksTest, EveryOwnerIsTheEventsInUseAndTheNamedTeamShootings)
{
    Event(1);
    Event(3);
    ::WriteItem(comp.Comp(), CompItems::EventInUse(2), 0);
    ::WriteItem(comp.Team(), TeamItems::kCount, 2);
    ::WriteItem(comp.Team(), TeamItems::Name(2), std::string("Lag"));
    MarkEveryOwner(comp);
    EXPECT_EQ(Item(WebItems::EventDirty(1)) + Item(WebItems::EventDirty(2)) + Item(WebItems::EventDirty(3)),
              "1none1");
    EXPECT_EQ(Item(WebItems::EventDirty(129)) + Item(WebItems::EventDirty(130)), "none1");
    EXPECT_EQ(Item(WebItems::kIndexDirty), "none");
}

TEST_F(WebMarksTest, ARelayFlaggedForTheWebIsFlaggedInTheTableAndWebBvc)
{
    RelayWebFlags& flags = comp.WebFlags();
    CBVConfig& web = comp.Web();
    FlagRelayForWeb(flags, web, 2, 7);
    EXPECT_TRUE(flags.Get(2, 7));
    EXPECT_EQ(::ReadItem(web, WebItems::RelayChanged(2, 7)), 1);
    EXPECT_EQ(::ReadItem(web, WebItems::RelayChanged(2, 6)), 0);

    // The web writer cleared its item; the next flag sets it again.
    ::WriteItem(web, WebItems::RelayChanged(2, 7), 0);
    FlagRelayForWeb(flags, web, 2, 7);
    EXPECT_EQ(::ReadItem(web, WebItems::RelayChanged(2, 7)), 1);

    // A relay number no settings item can name is kept in the table only.
    FlagRelayForWeb(flags, web, 2, 1000);
    EXPECT_TRUE(flags.Get(2, 1000));
    EXPECT_EQ(::ReadItem(web, ConfigIntItem{3, 2, 999, 0}), 0);
}

}  // namespace
