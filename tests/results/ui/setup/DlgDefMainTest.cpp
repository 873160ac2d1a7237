// The new competition's first page on its own: the organisations of the
// register, the class sets and representation of the two international
// types, the bounds of the number of stands, and how the page ends.
#include "tests/results/ui/dialogs/CompChoiceFixture.h"

#include "results/ui/setup/DlgDefMain.h"

#include <QTest>

#include <string>
#include <vector>

namespace dlgdefmaintest {

using results::CDlgDefMain;
using D = CDlgDefMain;

// The four controls that `Enabled` reads, in this order. The tests expect them to be all enabled
// or all disabled together.
constexpr int kInternationalIds[] = {D::IDC_NATIONAL, D::IDC_INTERNATIONAL, D::IDC_BY_NATION, D::IDC_BY_CLUB};

class DefMainTest : public bvtest::CompChoiceTest {
protected:
    // Runs the page once with the action in it.
    void Run(CDlgDefMain& page, std::function<void(platform::Dialog&)> action)
    {
        // `DoModal` blocks until the page closes, so the action is queued on the driver for the
        // page's `IDD` before the page is run. If the action leaves the page open, `OnCancel`
        // closes it so `DoModal` can return.
        driver.Next(D::IDD, [&](platform::Dialog& d) {
            action(d);
            if (d.isVisible())
                d.OnCancel();
        });
        page.DoModal();
    }
    static void ChooseOrg(platform::Dialog& d, int org)
    {
        // Selects by item data, not by position. With `m_organisation` 2 the page shows "NSF",
        // which is the second entry (index 1), so an organisation number is not a list index.
        d.item(D::IDC_ORG).choose(d.item(D::IDC_ORG).findItemData(org));
    }
    static std::vector<bool> Enabled(platform::Dialog& d)
    {
        // States in `kInternationalIds` order, so one comparison with `std::vector<bool>(4, x)`
        // checks all four controls.
        std::vector<bool> on;
        for (int id : kInternationalIds)
            on.push_back(d.item(id).enabled());
        return on;
    }
};

TEST_F(DefMainTest, OffersTheRegistersOrganisationsAndTheSetsOfTheInternationalTypes)
{
    CDlgDefMain page(clubs);
    // Preselects organisation 2; the checks below expect it to show as "NSF".
    page.m_organisation = 2;
    page.m_date = "11.12.2026";
    Run(page, [&](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Nytt stevne - Hoveddata");
        platform::Control orgs = d.item(D::IDC_ORG);
        std::vector<std::string> names;
        for (int i = 0; i < orgs.count(); ++i)
            names.push_back(orgs.itemText(i));
        EXPECT_EQ(names, (std::vector<std::string>{"DFS", "NSF", "NJFF", "Ungdom", "ISSF"}));
        EXPECT_EQ(orgs.itemText(orgs.selection()), "NSF");
        EXPECT_EQ(d.item(D::IDC_DATE).text(), "11.12.2026");
        // The number of stands shows 1 although the test never sets it.
        EXPECT_EQ(d.item(D::IDC_STANDS).text(), "1");
        // With organisation 2 at the start, national and by club are ticked and all four controls
        // are enabled.
        EXPECT_EQ(Enabled(d), std::vector<bool>(4, true));
        EXPECT_EQ(d.item(D::IDC_NATIONAL).check(), 1);
        EXPECT_EQ(d.item(D::IDC_INTERNATIONAL).check(), 0);
        EXPECT_EQ(d.item(D::IDC_BY_CLUB).check(), 1);
        d.item(D::IDC_NAME).setText("Landsskytterst\xE6vne");
        d.resize(520, 360);
        SaveScreen(d, "bvres-wizard.png");

        struct Change {
            int org;
            bool enabled;
            int national, international;
            int byNation, byClub;
        };
        // Each row is an organisation to choose and what the four controls must then show.
        // Organisation 6 enables them and ticks international and by nation. Organisation 1
        // disables them and clears both types, but by nation stays ticked from the row before.
        // Organisation 2 ticks national and by club. Organisation 3 disables them and keeps by
        // club from organisation 2.
        const Change changes[] = {
            {6, true, 0, 1, 1, 0},
            {1, false, 0, 0, 1, 0},  // the representation stays as it was
            {2, true, 1, 0, 0, 1},
            {3, false, 0, 0, 0, 1},
        };
        // The order of the table matters: a disabling organisation keeps the representation left
        // by the one chosen before it.
        for (const Change& c : changes) {
            SCOPED_TRACE(c.org);
            ChooseOrg(d, c.org);
            EXPECT_EQ(Enabled(d), std::vector<bool>(4, c.enabled));
            EXPECT_EQ(d.item(D::IDC_NATIONAL).check(), c.national);
            EXPECT_EQ(d.item(D::IDC_INTERNATIONAL).check(), c.international);
            EXPECT_EQ(d.item(D::IDC_BY_NATION).check(), c.byNation);
            EXPECT_EQ(d.item(D::IDC_BY_CLUB).check(), c.byClub);
        }
        ChooseOrg(d, 6);
        // After organisation 6 (international ticked), this click on national gives `m_national` 1
        // while `m_international` stays 1.
        d.item(D::IDC_NATIONAL).click();
        d.item(D::IDC_NEXT).click();
    });
    EXPECT_EQ(page.m_result, D::kNext);
    EXPECT_EQ(page.m_organisation, 6);
    EXPECT_EQ(page.m_name, "Landsskytterst\xE6vne");
    EXPECT_EQ(page.m_national, 1);
    EXPECT_EQ(page.m_international, 1);
    // By nation was ticked for organisation 6, and the stored representation comes back as 0.
    EXPECT_EQ(page.m_representation, 0);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(DefMainTest, BoundsTheNumberOfStandsWhenEnterIsPressed)
{
    // Each pair is the text typed into stands and the number stored. 0 becomes 1, 50 becomes 20,
    // and 20 and 7 are kept as typed.
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"50", 20}, {"20", 20}, {"7", 7}};
    for (const auto& [typedText, stands] : cases) {
        const std::string typed = typedText;
        SCOPED_TRACE(typed);
        CDlgDefMain page(clubs);
        // A known organisation, so that Enter ending the page as Next is not refused for want of
        // one.
        page.m_organisation = 1;
        Run(page, [&](platform::Dialog& d) {
            d.item(D::IDC_STANDS).setText(typed);
            d.item(D::IDC_STANDS).focus();
            // Return in the stands field ends the page as `kNext`, and the typed number is bounded
            // as it is stored.
            QTest::keyClick(d.item(D::IDC_STANDS).widget(), Qt::Key_Return);
        });
        EXPECT_EQ(page.m_result, D::kNext);
        EXPECT_EQ(page.m_stands, stands);
    }
}

TEST_F(DefMainTest, NextWithoutOrganisationIsRefusedAndEscapeThenCancels)
{
    // An organisation type the register does not have selects nothing.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        // A scripted prompter answers the refusal message with OK and records it; the fixture's
        // own prompter is put back after the loop.
        platform::ScriptedPrompter script;
        platform::SetPrompter(&script);
        script.AnswerMessage(platform::IDOK);
        CDlgDefMain page(clubs);
        // Organisation 9 is not among the register's, so no entry is selected.
        page.m_organisation = 9;
        bool stayed = false;
        Run(page, [&](platform::Dialog& d) {
            EXPECT_EQ(d.item(D::IDC_ORG).selection(), -1);
            d.item(D::IDC_NEXT).click();
            // Recorded right after Next, to show that the refused Next leaves the page open.
            stayed = d.isVisible();
            if (closeBox)
                d.close();
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(script.Log(),
                  std::vector<std::string>{"Message Stop Ok default 0 [] Organisasjon m\xE5 velges! -> 1"});
        // With nothing selected, the page stores organisation 0.
        EXPECT_EQ(page.m_organisation, 0);
        EXPECT_EQ(page.m_result, D::kCancelled);
    }
    platform::SetPrompter(&prompter);
}

}  // namespace dlgdefmaintest
