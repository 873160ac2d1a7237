// The marks a change leaves in WEB.bvc for the computer that makes the web
// pages: each mark's items, every owner's pages at once, and a relay's
// results flagged in the program's table and in the file.
#include "tests/results/ResultsFixture.h"
#include "TempFolder.h"

#include "results/changes/WebMarks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace results;

// The items of a settings file as it lies on the disk, by their record keys
// (key + 1000 x section + 1,000,000 x index, as the page maker of any build
// finds them): read apart from the item constants the code writes with, so
// that a mark under a wrong key shows.
std::map<int32_t, std::string> ItemsOnDisk(const std::string& path)
{
    const std::string bytes = bvtest::TempFolder::Read(path);
    std::map<int32_t, std::string> items;
    for (size_t at = 8; at + 36 <= bytes.size(); at += 36) {
        int32_t key = 0;
        std::memcpy(&key, bytes.data() + at, 4);
        items[key] = std::string(bytes.data() + at + 4, strnlen(bytes.data() + at + 4, 32));
    }
    return items;
}

class WebMarksTest : public restest::CompetitionTest {
protected:
    // The competition's WEB.bvc item of this record key, "none" when it has none.
    static std::string Item(int32_t key)
    {
        const std::map<int32_t, std::string> items = ItemsOnDisk("Comp1/WEB.bvc");
        const auto found = items.find(key);
        return found == items.end() ? "none" : found->second;
    }
};

TEST_F(WebMarksTest, EachMarkSetsItsItemsAndNoOthers)
{
    // Event n's pages (2,n,1), the index (1,1,1), the frame pages (2,1,3)
    // and their page count (2,1,4).
    using Items = std::map<int32_t, std::string>;
    struct Case {
        const char* what;
        std::function<void(CBVConfig&)> mark;
        Items marked;  // the whole file
    };
    const Case cases[] = {
        {"an event's pages", [](CBVConfig& web) { MarkOwnerPages(web, 3); }, {{3'002'001, "1"}}},
        {"a team shooting's pages", [](CBVConfig& web) { MarkOwnerPages(web, kWebTeamOwner + 2); },
         {{130'002'001, "1"}}},
        {"the index", [](CBVConfig& web) { MarkIndexPage(web); }, {{1'001'001, "1"}}},
        {"an event and the index", [](CBVConfig& web) { MarkEventAndIndex(web, 3); },
         {{3'002'001, "1"}, {1'001'001, "1"}}},
        {"the frame pages", [](CBVConfig& web) { MarkFramePages(web); }, {{1'002'003, "1"}}},
        {"the frame pages of 7 pages", [](CBVConfig& web) { MarkFramePages(web, 7); },
         {{1'002'003, "1"}, {1'002'004, "7"}}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "Web" + std::to_string(++file) + ".bvc";
        {
            CBVConfig web;
            ASSERT_EQ(web.Open(path, 1), 0);
            c.mark(web);
        }
        EXPECT_EQ(ItemsOnDisk(path), c.marked);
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
    // (2,n,1) of events 1 to 3 and of team shootings 1 and 2; the index (1,1,1).
    EXPECT_EQ(Item(1'002'001) + Item(2'002'001) + Item(3'002'001), "1none1");
    EXPECT_EQ(Item(129'002'001) + Item(130'002'001), "none1");
    EXPECT_EQ(Item(1'001'001), "none");
}

TEST_F(WebMarksTest, ARelayFlaggedForTheWebIsFlaggedInTheTableAndWebBvc)
{
    RelayWebFlags& flags = comp.WebFlags();
    CBVConfig& web = comp.Web();
    // Relay number r of event 2 is (3,2,r).
    FlagRelayForWeb(flags, web, 2, 7);
    EXPECT_TRUE(flags.Get(2, 7));
    EXPECT_EQ(Item(2'003'007), "1");
    EXPECT_EQ(Item(2'003'006), "none");

    // The web writer cleared its item; the next flag sets it again.
    ::WriteItem(web, WebItems::RelayChanged(2, 7), 0);
    ASSERT_EQ(Item(2'003'007), "0");
    FlagRelayForWeb(flags, web, 2, 7);
    EXPECT_EQ(Item(2'003'007), "1");

    // A relay number no settings item can name is kept in the table only.
    const std::map<int32_t, std::string> before = ItemsOnDisk("Comp1/WEB.bvc");
    FlagRelayForWeb(flags, web, 2, 1000);
    EXPECT_TRUE(flags.Get(2, 1000));
    EXPECT_EQ(ItemsOnDisk("Comp1/WEB.bvc"), before);
}

}  // namespace
