// The find-and-swap dialog on its own, modeless, over a competition made
// with bvtool: the search with its filters as the user types and chooses
// them, every refusal of the swap, and a swap agreed in the query box.
#include "tests/results/screens/entries/FindFixture.h"
#include "tests/results/ui/StandaloneHost.h"
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "RefusedFlushes.h"

#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/DlgFind.h"

#include <QTreeWidget>

namespace dlgfindtest {

using namespace results;
using D = CDlgFind;

// Each test works in an entered temp folder holding the find competition, with a standalone host,
// an in-memory profile and at most one modeless dialog.
class DlgFindTest : public bvtest::ResDialogTest {
protected:
    void SetUp() override
    {
        ResDialogTest::SetUp();
        findtest::MakeFindFolder();
    }
    void TearDown() override
    {
        // Destroys the modeless dialog before the base teardown runs, instead of with the members
        // afterwards.
        dlg.reset();
        ResDialogTest::TearDown();
    }

    // The dialog as the frame's command makes it, over the entries form at
    // (relay, target) of event 1.
    D& Open(int tab = TAB_ENTRIES, int relay = 1, int target = 2)
    {
        // Puts the competition's context and profile at tab, relay and target of event 1 before
        // the dialog exists, so Create sees that place.
        findtest::OpenAt(host.comp, profile, tab, relay, target);
        dlg = std::make_unique<D>(host);
        EXPECT_TRUE(dlg->Create());
        dlg->ShowWindow();
        // Lets the shown dialog handle its pending events before tests read its controls.
        QApplication::processEvents();
        return *dlg;
    }

    // Sets all four filters on every call, so nothing carries over from the previous search. Club
    // 0 clears the club selection to -1. The event is found by item data, and 0 is the data of the
    // entry selected at opening.
    void Search(const std::string& name, const std::string& relay = {}, int club = 0, int event = 0)
    {
        dlg->item(D::IDC_NAME).setText(name);
        dlg->item(D::IDC_RELAY).setText(relay);
        platform::Control clubs = dlg->item(D::IDC_CLUB);
        clubs.setSelection(club == 0 ? -1 : clubs.findItemData(club));
        platform::Control events = dlg->item(D::IDC_EVENT);
        events.setSelection(events.findItemData(event));
        dlg->item(D::IDC_SEARCH).click();
    }

    // The list's rows, their cells joined by "|".
    std::vector<std::string> Rows()
    {
        // Each row becomes one string, e.g. "1001|Bane|5|1|Ola Nordmann|Vang|Senior", so a case
        // compares whole rows.
        platform::Control list = dlg->item(D::IDC_LIST);
        std::vector<std::string> rows;
        for (int r = 0; r < list.count(); ++r) {
            std::string row;
            for (int c = 0; c < list.columnCount(); ++c)
                row += (c ? "|" : "") + list.itemText(r, c);
            rows.push_back(row);
        }
        return rows;
    }

    // The texts of the message boxes shown, each with its error icon.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        // Every box shown must carry the stop icon. The texts are kept in the order shown.
        for (const platform::Question& q : prompter.Questions()) {
            EXPECT_EQ(q.icon, platform::MessageIcon::Stop) << q.text;
            texts.push_back(q.text);
        }
        return texts;
    }

    // Declared first, so it is built before the profile and host and destroyed after them.
    bvtest::TempFolder folder;  // entered while the test runs
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    std::unique_ptr<D> dlg;
};

TEST_F(DlgFindTest, ItOpensWithTheCompetitionsEventsAndClubsAndListsWhatItFinds)
{
    D& d = Open();
    // m_open is 1 while shown. After OK below it drops to 0 and the dialog hides.
    EXPECT_EQ(d.m_open, 1);
    EXPECT_EQ(d.Caption(), "S\xF8k etter skytter");
    EXPECT_EQ(d.item(D::IDC_INFO).text(), "Bytt skyttere gjelder kun p\xE5melding.\nResultater byttes ikke!!");
    platform::Control events = d.item(D::IDC_EVENT);
    ASSERT_EQ(events.count(), 3);
    EXPECT_EQ(events.selection(), 0);
    EXPECT_EQ(events.itemText(0), "Cup");
    EXPECT_EQ(d.item(D::IDC_CLUB).count(), 2);
    EXPECT_EQ(d.item(D::IDC_CLUB).selection(), -1);

    struct Case {
        const char* what;
        const char* name;
        const char* relay;
        int club;
        int event;
        std::vector<std::string> rows;
    };
    // Worked filters: "nord" finds three rows across both events, and relay "5" keeps only the row
    // whose relay cell is 5. Relay "0" filters nothing, so "ola" still finds relays 1 and 5.
    const Case cases[] = {
        {"a name part",
         "nord",
         "",
         0,
         0,
         {"1001|Bane|1|1|Ola Nordmann|Vang|Senior", "1001|Bane|5|1|Ola Nordmann|Vang|Senior",
          "1004|Felt|1|1|Nils Nordby|Hamar|Junior"}},
        {"relay number 5", "nord", "5", 0, 0, {"1001|Bane|5|1|Ola Nordmann|Vang|Senior"}},
        {"relay 0 is every relay", "ola", "0", 0, 0,
         {"1001|Bane|1|1|Ola Nordmann|Vang|Senior", "1001|Bane|5|1|Ola Nordmann|Vang|Senior"}},
        {"club Hamar", "", "", 2, 0,
         {"1003|Bane|5|3|Kari Olsen|Hamar|Senior", "1003|Felt|1|2|Kari Olsen|Hamar|Senior",
          "1004|Felt|1|1|Nils Nordby|Hamar|Junior"}},
        {"event Felt", "", "", 0, 2,
         {"1003|Felt|1|2|Kari Olsen|Hamar|Senior", "1004|Felt|1|1|Nils Nordby|Hamar|Junior"}},
        {"nobody", "Berg", "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        Search(c.name, c.relay, c.club, c.event);
        EXPECT_EQ(Rows(), c.rows) << c.what;
        // A search with hits selects its first row; one without hits leaves the selection at -1.
        EXPECT_EQ(d.item(D::IDC_LIST).selection(), c.rows.empty() ? -1 : 0) << c.what;
    }
    // Repeats the three-row search so the saved picture shows a filled list.
    Search("nord");
    SaveScreen(d, "bvres-find.png");

    d.item(platform::IDOK).click();
    EXPECT_EQ(d.m_open, 0);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DlgFindTest, EachRefusalOfTheSwapIsAnErrorBoxFollowedByANewSearch)
{
    struct Case {
        const char* what;
        int tab, relay, target;
        const char* search;
        const char* relayFilter;
        // Set on disk through bvtool before each case. Only the locked-relay case uses 1; the
        // others reset it to 0 so an earlier case cannot carry over.
        int flags1;  // relay 1's flags
        std::string message;
    };
    const std::string nothing = "Ingen skytter er valgt!";
    const Case cases[] = {
        {"no row", TAB_ENTRIES, 1, 2, "Berg", "", 0, nothing},
        {"the report tab", TAB_REPORT, 1, 2, "Kari", "5", 0, nothing},
        {"another event", TAB_ENTRIES, 1, 2, "Nils", "", 0, "Skyttere fra ulike \xF8velser kan ikke byttes!"},
        {"the same place", TAB_ENTRIES, 2, 3, "Kari", "5", 0, "Samme skytter er valgt begge steder - kan ikke bytte!"},
        {"an empty target here", TAB_ENTRIES, 1, 4, "Kari", "5", 0, nothing},
        {"a locked relay", TAB_RESULTS, 1, 2, "Kari", "5", 1, "Laget er l\xE5st for endring av p\xE5melding"},
    };
    // Snapshot compared after all six refusals: none may move an entry.
    const std::vector<std::string> before = findtest::Entries();
    D& d = Open();
    auto& ctx = host.comp.context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        findtest::Tool("res relay . 1 1 --flags " + std::to_string(c.flags1));
        // Clears earlier boxes so Messages holds only this case's one box.
        prompter.Clear();
        // The place is changed in the context without reopening, so the swap reads it when
        // clicked.
        ctx[kCtxTab] = c.tab;
        ctx[kCtxRelay] = c.relay;
        ctx[kCtxTarget] = c.target;
        Search(c.search, c.relayFilter);
        const std::vector<std::string> rows = Rows();
        // The user chose another row meanwhile; the new search selects the first again.
        if (!rows.empty())
            d.item(D::IDC_LIST).setSelection(rows.size() - 1);
        d.item(D::IDC_SWAP).click();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(d.item(D::IDC_LIST).selection(), rows.empty() ? -1 : 0);
        // A refusal never closes the dialog.
        EXPECT_EQ(d.m_open, 1);
    }
    EXPECT_EQ(findtest::Entries(), before);
}

TEST_F(DlgFindTest, AnAgreedSwapMovesTheEntriesAndClosesWhileCancellingLeavesThem)
{
    D& d = Open(TAB_ENTRIES, 1, 2);
    const std::vector<std::string> before = findtest::Entries();
    Search("Kari", "5");
    // The first answer is the second button, and the swap must then change nothing, keep the
    // dialog open and request no refresh.
    driver.Next(CDlgChoice::IDD, [](platform::Dialog& box) {
        EXPECT_EQ(box.Caption(), "BVRes");
        EXPECT_EQ(box.item(CDlgChoice::IDC_LINE1).text(), "Vil du bytte skytterne:");
        EXPECT_EQ(box.item(CDlgChoice::IDC_BUTTON2).text(), "&Avbryt");
        box.item(CDlgChoice::IDC_BUTTON2).click();
    });
    d.item(D::IDC_SWAP).click();
    EXPECT_EQ(findtest::Entries(), before);
    EXPECT_EQ(d.m_open, 1);
    EXPECT_TRUE(host.refreshes.empty());

    driver.Next(CDlgChoice::IDD, [](platform::Dialog& box) {
        EXPECT_EQ(box.item(CDlgChoice::IDC_BUTTON1).text(), "&Bytt");
        box.item(CDlgChoice::IDC_BUTTON1).click();
    });
    d.item(D::IDC_SWAP).click();
    // The whole line of each entry is compared, so any column the swap touches beyond the two
    // places would show.
    EXPECT_EQ(findtest::Entries(), (std::vector<std::string>{
                                       "1\t1\t1001\t1\t\t0\t0\t0\t0x0\t",
                                       "1\t2\t1003\t1\t\t0\t0\t1\t0x2\tProtest",
                                       "2\t1\t1001\t1\t\t0\t0\t0\t0x0\t",
                                       "2\t3\t1002\t2\t\t15000\t0\t1\t0x0\t",
                                   }));
    // Exactly one refresh, of the start form, follows an agreed swap.
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_START, REFRESH_START}}));
    EXPECT_EQ(d.m_open, 0);
    // The query box goes through the driver, not the prompter, so nothing is logged.
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{});
}

// A swap the disk refuses is told in one box with the file and why; the
// entries stay where they were and the dialog stays open.
TEST_F(DlgFindTest, ASwapTheDiskRefusesNamesTheFileAndWhy)
{
    D& d = Open(TAB_ENTRIES, 1, 2);
    const std::vector<std::string> before = findtest::Entries();
    Search("Kari", "5");
    driver.Next(CDlgChoice::IDD, [](platform::Dialog& box) { box.item(CDlgChoice::IDC_BUTTON1).click(); });
    {
        // Refuses flushes of Reg1.bvd with ENOSPC only inside this block, that is, during the swap
        // click.
        bvtest::RefusedFlushes full({"Reg1.bvd"}, ENOSPC);
        d.item(D::IDC_SWAP).click();
    }
    // One box: the refusal lines for the file's path and errno, followed by the closing sentence.
    EXPECT_EQ(Messages(), (std::vector<std::string>{WriteRefusalLines({{".\\Comp1\\Reg1.bvd", ENOSPC}}) +
                                                    "Skytterne er ikke byttet."}));
    EXPECT_EQ(findtest::Entries(), before);
    EXPECT_EQ(d.m_open, 1);
}

}  // namespace dlgfindtest
