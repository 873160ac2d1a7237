// The team entries form where the program places it (tab "Påmelding", a
// team under the team shootings): a team removed hands the tree and the
// form to its team shooting, and the representation list opened and closed
// writes nothing.
#include "MadeOnce.h"
#include "tests/results/ui/FrameFixture.h"
#include "RunCommand.h"
#include "ScreenInput.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/teams/FormTeamReg.h"

#include <QComboBox>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bvtest {
namespace teamreginframetest {

using namespace results;
using F = CFormTeamReg;

// Team shooting 1 of three teams: two named after their clubs, team 3 still
// named by its number and representing nobody yet.
const char* const kCompetition = R"(res comp . 1 --name Lagstevne --org 1
res club . 1 11 Fjellby
res club . 1 12 Nordvik
res event . 1 --name Bane --relays 1 --days 20270101 --targets 1-4
res shooter . 5 "Siri Holm" --club 11 --class 1
res team . 1 Name=Lagkonkurranse Size=2 Represent=0 RowEvent1=1 EntryName1=Fjellby EntryClub1=11 EntryName2=Nordvik EntryClub2=12 EntryName3=3 EntryClub3=0
)";

// Team.bvc's checksum and the time it was written: what a reader sees change.
std::string TeamFile()
{
    namespace fs = std::filesystem;
    const fs::path file = "Comp1/Team.bvc";
    return "sum " + std::to_string(std::hash<std::string>{}(TempFolder::Read(file.string()))) + ", written " +
           std::to_string(fs::last_write_time(file).time_since_epoch().count());
}

class TeamRegInFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        BatchMadeOnce("competition.txt", kCompetition);
    }
    // Starts on team g of team shooting 1.
    F& StartOnTeam(int g)
    {
        StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", EVENT_TEAMS}, {"Day", 1},
                      {"Relay", g}});
        Start();
        Activate();
        auto* form = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_TEAMREG));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    platform::Control TreeControl() { return Frame().Panes().Tree()->item(CFormTree::kTreeControl); }
    NavNode Node(std::vector<int32_t> keys) { return Frame().Panes().Tree()->FindNode(keys); }
    NavNode Selected() { return TreeControl().selectedTreeItem(); }
    std::string Label(std::vector<int32_t> keys)
    {
        const NavNode node = Node(std::move(keys));
        return node ? TreeControl().treeItemText(node) : "<none>";
    }
};

// A team removed, one in the middle or the last (whose number the count of
// teams then leaves), goes from the tree; the team shooting takes the
// selection and the form, and a name typed into the form afterwards is no
// team's. The other teams stay as they were.
TEST_F(TeamRegInFrameTest, ARemovedTeamHandsTheTreeAndTheFormToItsTeamShooting)
{
    struct Case {
        int team;
        std::vector<std::pair<int, std::string>> left;  // the teams the tree still shows
    };
    const Case cases[] = {
        {2, {{1, "Fjellby"}, {3, "3"}}},
        {3, {{1, "Fjellby"}, {2, "Nordvik"}}},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE("team " + std::to_string(c.team));
        // Each case in a folder of its own.
        std::filesystem::create_directories(home / std::to_string(c.team));
        std::filesystem::current_path(home / std::to_string(c.team));
        SetUp();
        F& form = StartOnTeam(c.team);
        ASSERT_EQ(Selected(), Node({1, EVENT_TEAMS, 1, c.team}));

        platform::ScriptedPrompter prompter;
        platform::ScopedPrompter scoped{prompter};
        prompter.AnswerMessage(platform::IDYES);
        form.item(F::IDC_REMOVE_TEAM).click();
        QApplication::processEvents();
        EXPECT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(Node({1, EVENT_TEAMS, 1, c.team}), 0);
        EXPECT_EQ(Selected(), Node({1, EVENT_TEAMS, 1}));
        EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_DAY);
        auto* shown = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_TEAMREG));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->item(F::IDC_NAME).text(), "");
        EXPECT_FALSE(shown->item(F::IDC_NAME).enabled());
        EXPECT_EQ(shown->Grid().GetItemCount(), 0);

        // A name that reached the field anyway is no team's.
        const std::string before = TeamFile();
        shown->item(F::IDC_NAME).setText("Skrevet");
        shown->SendNotify(F::IDC_NAME, platform::Notify::KillFocus);
        QApplication::processEvents();
        EXPECT_EQ(TeamFile(), before);
        for (const auto& [team, label] : c.left)
            EXPECT_EQ(Label({1, EVENT_TEAMS, 1, team}), label);
        Exit();
        app = std::make_unique<CBVResApp>();
        std::filesystem::current_path(home);
    }
}

TEST_F(TeamRegInFrameTest, TheRepresentationListOpenedAndClosedWritesNothing)
{
    F& form = StartOnTeam(3);
    ASSERT_EQ(form.item(F::IDC_NAME).text(), "3");
    auto* box = qobject_cast<QComboBox*>(form.item(F::IDC_REPRESENTS).widget());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->currentIndex(), -1);
    const std::string before = TeamFile();

    // Opened with a click, closed with Escape, left with Tab: nothing chosen.
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(TeamFile(), before);
    EXPECT_EQ(form.item(F::IDC_NAME).text(), "3");
    EXPECT_EQ(Label({1, EVENT_TEAMS, 1, 3}), "3");

    // A club chosen names the team after it when the list is left.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(box->currentText(), "Fjellby");
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(RunTool("cfg get Comp1/Team.bvc 500 1 3").out, "Fjellby\n");
    EXPECT_EQ(RunTool("cfg get Comp1/Team.bvc 502 1 3").out, "11\n");
    EXPECT_EQ(Label({1, EVENT_TEAMS, 1, 3}), "Fjellby");
}

// Another office or program puts a member into the team on the screen and
// renames it: the timer's refresh shows both, without F5, so that a pick
// is made from what the files hold.
TEST_F(TeamRegInFrameTest, AMemberAndANameAnotherWriterStoredShowAtTheTimersRefresh)
{
    F& form = StartOnTeam(1);
    ASSERT_EQ(form.Grid().GetItemText(0, kMemberName), "");
    ASSERT_EQ(form.item(F::IDC_COUNT).text(), "0");
    struct Change {
        const char* name;
        const char* items;
        std::string member;
        std::string team;
        std::string count;
    };
    const Change changes[] = {
        {"a member", "member=1:1:5:1", "Siri Holm", "Fjellby", "1"},
        {"the team's name", "EntryName1=Fjellby_A", "Siri Holm", "Fjellby_A", "1"},
        {"the member gone again", "member=1:1:0:0", "", "Fjellby_A", "0"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunTool(std::string("res team . 1 ") + c.items).status, 0);
        Frame().RefreshBetweenTimers(REFRESH_TIMER);
        QApplication::processEvents();
        auto* shown = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_TEAMREG));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Grid().GetItemText(0, kMemberName), c.member);
        EXPECT_EQ(shown->item(F::IDC_NAME).text(), c.team);
        EXPECT_EQ(shown->item(F::IDC_COUNT).text(), c.count);
    }
}

}  // namespace teamreginframetest
}  // namespace bvtest
