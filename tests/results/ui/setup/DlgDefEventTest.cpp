// The event page as the wizard and the competition form run it: what a
// chosen program and a ticked final leave in the value systems and on the
// page, the refusals, the stations of field pistol, the buttons' results,
// the page used alone, the same page run again for a stand come back to,
// and the value-system dialog opened from it.
#include "tests/results/screens/setup/SeriesCodes.h"
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "platform/system/TextTable.h"
#include "results/data/ResStrings.h"
#include "results/ui/ResTextTable.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgValueSystem.h"
#include "tests/support/GridDriver.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace dlgdefeventtest {

using results::CDlgDefEvent;
using D = CDlgDefEvent;

// Tests the event page by running it modally while the driver plays the user inside it. Run
// registers the user's actions for the page's dialog id and then calls DoModal, so checks on
// controls happen in the callback while the page is open, and checks on the m_ fields happen after
// it returns. The fixture installs the result string table for the page's texts. StopLine builds
// the log entry a refusal leaves once it is answered with OK, and Runs builds long runs of one
// code byte. The cases are tables of the caller's inputs, the user's picks and the expected page
// state and value-system bytes, read through SeriesCodes.
std::string StopLine(int stringId)
{
    return "Message Stop Ok default 0 [] " + results::ResString(stringId) + " -> 1";
}
// Runs('7', 3) gives "777"; it is used for the hundred-station expectations.
std::string Runs(char code, size_t n) { return std::string(n, code); }

class DefEventPageTest : public bvtest::ResDialogTest {
protected:
    // The page's texts come from the program's string table, as in BVRes.
    void SetUp() override
    {
        ResDialogTest::SetUp();
        platform::SetTextTable(&texts);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the table is gone before the base fixture shuts
        // down.
        platform::SetTextTable(nullptr);
        ResDialogTest::TearDown();
    }
    // One run of the page with the user's actions from inside it.
    void Run(CDlgDefEvent& page, const std::function<void(platform::Dialog&)>& user)
    {
        // The actions must be queued before DoModal, because DoModal does not return until the
        // page is closed.
        driver.Next(D::IDD, user);
        page.DoModal();
    }

    // Lives as long as the fixture; its pointer is cleared in TearDown before it is destroyed.
    results::CResTextTable texts;
};

struct PageCase {
    const char* name;
    int orgType;
    int program;                      // the caller's: a stand come back to has one
    results::StationCounts counts;    // the caller's
    std::vector<int> chosen;          // programs the user picks, in order
    bool tickFinal;
    // Only as many bytes are compared as this string has, so its length decides how far the check
    // reaches.
    std::string codes;                // the first value-system bytes afterwards
    const char* text;                 // the value-system text
    bool finalEnabled;
    bool finalTicked;
    bool finishEnabled;
    int stopId;                       // the refusal shown, 0 none
    // Only checked when Finish was enabled and pressed, because Cancel reads nothing back.
    results::StationCounts countsOut;  // after Finish
};

// In the held case 60 + 50, the caller's 50 ranking stations become 40, giving 60 '7' bytes and 40
// 'a' bytes; in the last case choosing 0 after Helmatch leaves the Helmatch bytes in place but
// disables Finish.
const PageCase kPages[] = {
    {"Finfelt 42 skudd with a final", 1, 0, {}, {9}, true, "7777777---", "Felt (Treff/Inner)", true, true, true, 0, {}},
    {"Finfelt 30 skudd: no final to tick", 1, 0, {}, {8}, true, "77777-----", "Felt (Treff/Inner)", false, false, true, 0,
     {}},
    {"15m come back to, a final asked", 1, 4, {}, {}, true, "2222200000", "DFS Heltall", false, false, true,
     results::IDS_NO_FINAL_IN_PROGRAM, {}},
    {"a final asked before a program", 1, 0, {}, {}, true, "----------", "DFS Heltall", true, false, false,
     results::IDS_PROGRAM_BEFORE_FINAL, {}},
    {"Helmatch with a final", 2, 0, {}, {3}, true, "0000000000001-", "ISSF Heltall", true, true, true, 0, {}},
    {"Enhanced Match with a final", 6, 0, {}, {4}, true, "000000000000001-", "ISSF Heltall", true, true, true, 0, {}},
    {"Halvmatch: the final adds no series", 2, 0, {}, {2}, true, "000000------", "ISSF Heltall", true, true, true, 0,
     {}},
    {"Feltpistol without a station count", 2, 0, {}, {15}, false, "7777777777--", "Felt (Treff/Inner)", false, false,
     true, 0, {10, 0}},
    {"Feltpistol m/poenghold 6 + 2", 2, 0, {6, 2}, {16}, false, "777777aa--", "Felt (Treff/Inner)", false, false, true,
     0, {6, 2}},
    {"Feltpistol m/poenghold 60 + 50 held", 2, 0, {60, 50}, {16}, false, Runs('7', 60) + Runs('a', 40),
     "Felt (Treff/Inner)", false, false, true, 0, {60, 40}},
    {"Elgbane fast og l\xF8pende", 3, 0, {}, {3}, false, "44--", "Elg Heltall", true, false, true, 0, {}},
    {"Jaktfelt with a ranking station", 3, 0, {}, {1}, false, "777777a---", "Felt (Treff/Inner)", false, false, true,
     0, {}},
    {"Tom after Helmatch changes no byte", 2, 0, {}, {3, 0}, false, "000000000000--", "ISSF Heltall", true, false,
     false, 0, {}},
};

TEST_F(DefEventPageTest, AProgramAndAFinalSetTheValueSystemsTextAndFinalBox)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        // OK is queued only for cases that expect a refusal, and the log check then demands
        // exactly that one line.
        if (c.stopId)
            prompter.AnswerMessage(platform::IDOK);
        CDlgDefEvent page;
        page.m_orgType = c.orgType;
        page.m_program = c.program;
        // The caller's station counts go in before the page opens, as the wizard gives them for a
        // stand.
        page.m_stations = c.counts.stations;
        page.m_rankingStations = c.counts.ranking;
        std::string text;
        bool finalEnabled = false;
        bool finishEnabled = false;
        Run(page, [&](platform::Dialog& d) {
            for (int p : c.chosen)
                d.item(D::IDC_PROGRAM).choose(p);
            if (c.tickFinal)
                d.item(D::IDC_FINAL).click();
            text = d.item(D::IDC_VALUE_TEXT).text();
            finalEnabled = d.item(D::IDC_FINAL).enabled();
            finishEnabled = d.item(D::IDC_FINISH).enabled();
            EXPECT_EQ(d.item(D::IDC_FINAL).check(), c.finalTicked ? 1 : 0);
            // The page is always closed: with Finish when it is enabled, otherwise with Cancel,
            // and the results are checked only after Finish.
            d.item(finishEnabled ? D::IDC_FINISH : D::IDC_CANCEL).click();
        });
        EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, c.codes.size()), c.codes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(finalEnabled, c.finalEnabled);
        EXPECT_EQ(finishEnabled, c.finishEnabled);
        EXPECT_EQ(prompter.Log(), c.stopId ? std::vector<std::string>{StopLine(c.stopId)} : std::vector<std::string>{});
        if (finishEnabled) {
            EXPECT_EQ(page.m_result, D::kNext);
            EXPECT_EQ(page.m_final, c.finalTicked ? 1 : 0);
            // The page keeps the program picked last, or the caller's program when the user picked
            // none.
            EXPECT_EQ(page.m_program, c.chosen.empty() ? c.program : c.chosen.back());
            EXPECT_EQ(page.m_stations, c.countsOut.stations);
            EXPECT_EQ(page.m_rankingStations, c.countsOut.ranking);
        }
    }
}

TEST_F(DefEventPageTest, TheButtonsEndThePageWithTheirResults)
{
    enum class Press { Back, Finish, Cancel, Escape, CloseBox };
    struct Case {
        const char* name;
        Press press;
        int result;
        bool read;  // the choices taken from the page
    };
    const Case cases[] = {
        {"Back", Press::Back, D::kBack, true},
        {"Next", Press::Finish, D::kNext, true},
        {"Cancel", Press::Cancel, D::kCancelled, false},
        {"Escape", Press::Escape, D::kCancelled, false},
        {"close box", Press::CloseBox, D::kCancelled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgDefEvent page;
        page.m_orgType = 2;
        // Stand 2 of 3 gives the "(2/3)" caption, a visible Back and a Finish labelled as Next,
        // since more stands follow.
        page.m_stands = 3;
        page.m_stand = 2;
        Run(page, [&](platform::Dialog& d) {
            EXPECT_EQ(d.Caption(), "Nytt stevne - Hold (2/3)");
            EXPECT_TRUE(d.item(D::IDC_BACK).visible());
            EXPECT_EQ(d.item(D::IDC_FINISH).text(), "&Neste");
            // The electronic system is picked first: a program chosen later keeps it.
            d.item(D::IDC_SYSTEM_BV2000).click();
            d.item(D::IDC_PROGRAM).choose(10);
            d.item(D::IDC_FINAL).click();
            switch (c.press) {
            case Press::Back: d.item(D::IDC_BACK).click(); break;
            case Press::Finish: QTest::keyClick(&d, Qt::Key_Return); break;
            case Press::Cancel: d.item(D::IDC_CANCEL).click(); break;
            case Press::Escape: QTest::keyClick(&d, Qt::Key_Escape); break;
            case Press::CloseBox: d.close(); break;
            }
        });
        EXPECT_EQ(page.m_result, c.result);
        // Back and Finish read the choices from the page; all three ways of cancelling leave
        // program and final at 0.
        EXPECT_EQ(page.m_program, c.read ? 10 : 0);
        EXPECT_EQ(page.m_final, c.read ? 1 : 0);
        if (c.read)
            EXPECT_EQ(page.m_exchType, 1);
        // The same bytes come out of every case, so they are set when the program is chosen, not
        // when the page is left.
        EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 8), "0000001-");
        // m_setUp is 0 only after Return, which takes the Finish path; every other way out leaves
        // it at 1.
        EXPECT_EQ(page.m_setUp, c.press == Press::Finish ? 0 : 1);
    }
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(DefEventPageTest, UsedAloneItFinishesAndNeedsAProgram)
{
    CDlgDefEvent page;
    page.m_orgType = 1;
    prompter.AnswerMessage(platform::IDOK);
    Run(page, [&](platform::Dialog& d) {
        // Without m_stands the caption has no stand count, Back is hidden and Finish is labelled
        // as done.
        EXPECT_EQ(d.Caption(), "Nytt stevne - Hold");
        EXPECT_FALSE(d.item(D::IDC_BACK).visible());
        EXPECT_EQ(d.item(D::IDC_FINISH).text(), "&Ferdig");
        EXPECT_EQ(d.item(D::IDC_PROGRAM).selection(), 0);
        EXPECT_FALSE(d.item(D::IDC_FINISH).enabled());
        EXPECT_FALSE(d.item(D::IDC_STATIONS).enabled());
        EXPECT_FALSE(d.item(D::IDC_RANKING).enabled());
        // Enter without a program closes nothing; the value systems want one.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // Without a program the value-system button is refused; this is the single message in the
        // log, answered by the OK queued above, and Enter on the disabled Finish showed none.
        d.item(D::IDC_VALUE_SYSTEM).click();
        d.item(D::IDC_PROGRAM).choose(2);
        EXPECT_TRUE(d.item(D::IDC_FINISH).enabled());
        SaveScreen(d, "bvres-event-page.png");
        d.item(D::IDC_FINISH).click();
    });
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{StopLine(results::IDS_NO_PROGRAM_CHOSEN)});
    EXPECT_EQ(page.m_result, D::kNext);
    EXPECT_EQ(page.m_program, 2);
    // Program 2 for organisation type 1 gives five '2' bytes followed by '-'.
    EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 6), "22222-");
}

// A type without programs opens with nothing chosen when the caller's program
// is not in its list: Finish then makes one event of program 0, never a
// program that would add a final.
TEST_F(DefEventPageTest, NothingChosenFinishesAsProgramZero)
{
    // Types 4 and 5 list a single program, and the caller's program 1 is not in the list, so
    // nothing is selected and Finish stays enabled.
    for (int orgType : {4, 5}) {
        SCOPED_TRACE(orgType);
        CDlgDefEvent page;
        page.m_orgType = orgType;
        page.m_program = 1;
        page.m_stands = 2;
        page.m_stand = 1;
        Run(page, [&](platform::Dialog& d) {
            EXPECT_EQ(d.item(D::IDC_PROGRAM).count(), 1);
            EXPECT_EQ(d.item(D::IDC_PROGRAM).selection(), -1);
            EXPECT_TRUE(d.item(D::IDC_FINISH).enabled());
            EXPECT_EQ(d.item(D::IDC_VALUE_TEXT).text(), "");
            d.item(D::IDC_FINISH).click();
        });
        EXPECT_EQ(page.m_result, D::kNext);
        EXPECT_EQ(page.m_program, 0);
    }
    CDlgDefEvent page;
    page.m_orgType = 4;
    page.m_program = 1;
    Run(page, [&](platform::Dialog& d) {
        // Choosing program 0 on purpose disables Finish, unlike opening with nothing selected.
        d.item(D::IDC_PROGRAM).choose(0);
        EXPECT_FALSE(d.item(D::IDC_FINISH).enabled());
        d.item(D::IDC_CANCEL).click();
    });
}

TEST_F(DefEventPageTest, TypedStationCountsStayAndAreHeldWhenTheyAreRead)
{
    CDlgDefEvent page;
    page.m_orgType = 2;
    Run(page, [&](platform::Dialog& d) {
        d.item(D::IDC_PROGRAM).choose(16);
        EXPECT_TRUE(d.item(D::IDC_STATIONS).enabled());
        EXPECT_TRUE(d.item(D::IDC_RANKING_SPIN).enabled());
        // Program 16 opens with 10 stations, and its station and ranking boxes are enabled.
        EXPECT_EQ(d.item(D::IDC_STATIONS).text(), "10");
        bvtest::Retype(d.item(D::IDC_STATIONS).widget(), "60");
        bvtest::Retype(d.item(D::IDC_RANKING).widget(), "50");
        // The bytes follow the counts only at the next program change.
        EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 11), "7777777777-");
        d.item(D::IDC_PROGRAM).choose(15);
        // Program 15 disables the ranking box, and choosing 16 again brings the typed counts back
        // into play.
        EXPECT_FALSE(d.item(D::IDC_RANKING).enabled());
        d.item(D::IDC_PROGRAM).choose(16);
        // The 50 ranking stations typed beside 60 are held to 40 when read again.
        EXPECT_EQ(d.item(D::IDC_RANKING).text(), "40");
        // 55 typed after the last program change is held the same way when Finish reads it, so 40
        // comes back.
        bvtest::Retype(d.item(D::IDC_RANKING).widget(), "55");
        d.item(D::IDC_FINISH).click();
    });
    EXPECT_EQ(page.m_stations, 60);
    EXPECT_EQ(page.m_rankingStations, 40);
    EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 100), Runs('7', 60) + Runs('a', 40));
}

// The wizard runs one page for every stand; going back shows the stand as
// it was left, with the value systems and counts the wizard kept for it.
TEST_F(DefEventPageTest, RunAgainThePageSetsItselfUpForTheNextStand)
{
    CDlgDefEvent page;
    page.m_orgType = 2;
    page.m_stands = 2;
    page.m_stand = 1;
    page.m_stations = 6;
    page.m_rankingStations = 2;
    Run(page, [&](platform::Dialog& d) {
        d.item(D::IDC_PROGRAM).choose(16);
        d.item(D::IDC_FINISH).click();
    });
    // What the wizard would keep for stand 1: six '7' bytes and two 'a' bytes, the same as the 6 +
    // 2 case in the table.
    const results::SeriesValueSystems first = page.m_valueSystems;

    // For the last stand the caller passes program 0 and no counts, so the station box is disabled
    // and shows 0, and Finish is labelled as done.
    page.m_stand = 2;
    page.m_program = 0;
    page.m_stations = 0;
    page.m_rankingStations = 0;
    Run(page, [&](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Nytt stevne - Hold (2/2)");
        EXPECT_EQ(d.item(D::IDC_FINISH).text(), "&Ferdig");
        EXPECT_EQ(d.item(D::IDC_PROGRAM).selection(), 0);
        EXPECT_FALSE(d.item(D::IDC_STATIONS).enabled());
        EXPECT_EQ(d.item(D::IDC_STATIONS).text(), "0");
        d.item(D::IDC_BACK).click();
    });
    EXPECT_EQ(page.m_result, D::kBack);
    // Running the page again for stand 2 did not carry stand 1's bytes over.
    EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 3), "---");

    page.m_stand = 1;
    page.m_program = 16;
    page.m_stations = 6;
    page.m_rankingStations = 2;
    // Going back, the caller restores the stand 1 program, counts and bytes, and the page shows
    // them exactly as they were left.
    page.m_valueSystems = first;
    Run(page, [&](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Nytt stevne - Hold (1/2)");
        EXPECT_EQ(d.item(D::IDC_FINISH).text(), "&Neste");
        EXPECT_EQ(d.item(D::IDC_PROGRAM).selection(), 16);
        EXPECT_TRUE(d.item(D::IDC_RANKING).enabled());
        EXPECT_EQ(d.item(D::IDC_STATIONS).text(), "6");
        EXPECT_EQ(d.item(D::IDC_RANKING).text(), "2");
        EXPECT_EQ(d.item(D::IDC_VALUE_TEXT).text(), "Felt (Treff/Inner)");
        d.item(D::IDC_FINISH).click();
    });
    EXPECT_EQ(page.m_result, D::kNext);
    EXPECT_EQ(page.m_stations, 6);
    EXPECT_EQ(page.m_rankingStations, 2);
    EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 10), "777777aa--");
}

TEST_F(DefEventPageTest, TheValueSystemDialogsChoiceComesBackAfterOkOnly)
{
    using V = results::CDlgValueSystem;
    CDlgDefEvent page;
    page.m_orgType = 2;
    page.m_stations = 3;
    page.m_rankingStations = 1;
    Run(page, [&](platform::Dialog& d) {
        d.item(D::IDC_PROGRAM).choose(16);
        // The dialog opens from a step of its own, which the driver's timer
        // does not wait on, so the driver can answer it.
        QTimer::singleShot(0, &d, [&] {
            // Ok: the third station becomes time, and the text says the user changed it.
            driver.Next(V::IDD, [](platform::Dialog& v) {
                CGridList& grid = static_cast<V&>(v).Grid();
                // The grid shows one row per station: 3 plain stations plus 1 ranking station.
                EXPECT_EQ(grid.GetItemCount(), 4);
                // Row 2 is the third station; after OK its byte is no longer '7', and the page's
                // text reports the change as the user's.
                bvtest::ChooseInGrid(grid, 2, V::kColumnValue, results::kValueSystemTime);
                v.item(platform::IDOK).click();
            });
            d.item(D::IDC_VALUE_SYSTEM).click();
            EXPECT_EQ(d.item(D::IDC_VALUE_TEXT).text(), "Endret av bruker");
            EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 5), "779a-");
            // Cancel: nothing changes.
            driver.Next(V::IDD, [](platform::Dialog& v) {
                // The change made here is thrown away by Cancel, so the bytes stay as they were
                // after the first OK.
                bvtest::ChooseInGrid(static_cast<V&>(v).Grid(), 0, V::kColumnValue, 1);
                v.item(platform::IDCANCEL).click();
            });
            d.item(D::IDC_VALUE_SYSTEM).click();
            EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 5), "779a-");
            d.item(D::IDC_FINISH).click();
        });
    });
    // Finish keeps the user's bytes and does not rebuild them from the program.
    EXPECT_EQ(bvtest::SeriesCodes(page.m_valueSystems, 5), "779a-");
    EXPECT_TRUE(prompter.Log().empty());
}

}  // namespace dlgdefeventtest
