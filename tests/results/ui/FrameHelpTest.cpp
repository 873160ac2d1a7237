// Help in BVRes: every request ends at the frame, which asks the help
// service for the page of the form shown (by tab, tree level and sub-tab),
// the page of a dialog's template on F1 in the dialog, and the first page
// from the help menu.
#include "FrameFixture.h"
#include "RecordingHelp.h"

#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/ui/MainFrmResources.h"
#include "results/ui/dialogs/DlgFind.h"

#include <QTest>

#include <filesystem>

namespace bvtest {
namespace framehelptest {

using namespace results;
namespace R = results::MainFrmResources;

class FrameHelpTest : public FrameFixture {
protected:
    void SetUp() override
    {
        platform::SetHelpService(&help);
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        Exit();
        platform::SetPrompter(nullptr);
        platform::SetHelpService(nullptr);
    }
    HelpLog Take() { return std::exchange(help.requests, {}); }

    RecordingHelp help;
    platform::ScriptedPrompter prompter;
};

struct PlaceCase {
    const char* name;
    NavState at;  // tab, tree level, event, administration sub-tab, prize sub-tab
    uint32_t topic;
};

TEST_F(FrameHelpTest, HelpForThePlaceOnEachTabLevelAndSubTab)
{
    RecordAllForms();
    CMainFrame& f = Start();
    const PlaceCase cases[] = {
        {"entries", {1, 4, 1, 4, 1}, 103},
        {"results", {2, 4, 1, 4, 1}, 104},
        {"report", {3, 2, 1, 4, 1}, 115},
        {"set-up, competition", {4, 1, 1, 4, 1}, 106},
        {"set-up, event", {4, 2, 1, 4, 1}, 107},
        {"set-up, day", {4, 3, 1, 4, 1}, 109},
        {"set-up, relay", {4, 4, 1, 4, 1}, 110},
        {"set-up, team shootings", {4, 2, EVENT_TEAMS, 4, 1}, 150},
        {"prizes 1", {5, 2, 1, 4, 1}, 113},
        {"prizes 2", {5, 2, 1, 4, 2}, 114},
        {"prizes 3", {5, 2, 1, 4, 3}, 155},
        {"prizes 4", {5, 2, 1, 4, 4}, 121},
        {"prizes 5", {5, 2, 1, 4, 5}, 157},
        {"prizes 6", {5, 2, 1, 4, 6}, 165},
        {"administration 1", {6, 1, 1, 1, 1}, 112},
        {"administration 2", {6, 1, 1, 2, 1}, 111},
        {"administration 3", {6, 1, 1, 3, 1}, 119},
        {"administration 4", {6, 1, 1, 4, 1}, 108},
        {"administration 5: the first page", {6, 1, 1, 5, 1}, 0},
        {"exchange", {7, 1, 1, 4, 1}, 116},
        {"web", {8, 1, 1, 4, 1}, 159},
        {"no tab", {0, 1, 1, 4, 1}, 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ctx(kCtxTab) = c.at.tab;
        Ctx(kCtxTreeLevel) = c.at.treeLevel;
        Ctx(kCtxEvent) = c.at.event;
        Ctx(kCtxTabAdm) = c.at.tabAdm;
        Ctx(kCtxTabPrize) = c.at.tabPrize;
        // Commands 3 and 4, the frame's F1 and Shift+F1 commands, and F1 on
        // the frame itself.
        f.WinHelp(0, platform::HELP_CONTROL_TOPIC);
        f.WinHelp(0, CMainFrame::kHelpPlace);
        EXPECT_TRUE(f.RouteCommand(R::ID_HELP));
        EXPECT_TRUE(f.RouteCommand(R::ID_CONTEXT_HELP));
        QTest::keyClick(&f, Qt::Key_F1);
        EXPECT_EQ(Take(), (HelpLog{{c.topic, 3}, {c.topic, 4}, {c.topic, 4}, {c.topic, 3}, {c.topic, 2}}));
    }
    // A topic asked for is taken as it is.
    f.WinHelp(142, CMainFrame::kHelpPlace);
    f.WinHelp(142, platform::HELP_WINDOW_TOPIC);
    // "Hjelp > Emner", and any other request: the first page.
    EXPECT_TRUE(f.RouteCommand(R::ID_HELP_FINDER));
    f.WinHelp(77, 1);
    EXPECT_EQ(Take(), (HelpLog{{142, 4}, {142, 2}, {0, CMainFrame::kHelpFinder}, {0, 1}}));
}

TEST_F(FrameHelpTest, F1InADialogAsksForItsTemplate)
{
    CMainFrame& f = Start();
    ASSERT_TRUE(f.RouteCommand(R::ID_SOK));
    CDlgFind* find = f.FindDialog();
    ASSERT_NE(find, nullptr);
    QApplication::setActiveWindow(find);
    find->item(CDlgFind::IDC_NAME).focus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(Take(), (HelpLog{{CDlgFind::IDD, platform::HELP_WINDOW_TOPIC}}));
}

// Without a service of the test's, the program's help folder answers.
class FrameHelpFolderTest : public FrameFixture {};

TEST_F(FrameHelpFolderTest, TheProgramsHelpFolderOpensThePageOfThePlace)
{
    std::filesystem::create_directories("Help/BVRes");
    TempFolder::Write("Help/BVRes/108.html", "<html>Arrangør</html>");
    TempFolder::Write("Help/BVRes/index.html", "<html>BVRes</html>");
    CMainFrame& f = Start();
    auto* html = dynamic_cast<CHtmlHelp*>(platform::CurrentHelpService());
    ASSERT_NE(html, nullptr);
    std::vector<std::string> opened;
    html->openPage = [&](const std::string& page) {
        opened.push_back(page);
        return true;
    };
    ASSERT_EQ(Ctx(kCtxTab), TAB_ADMIN);
    ASSERT_EQ(Ctx(kCtxTabAdm), 4);
    f.RouteCommand(R::ID_HELP);
    f.RouteCommand(R::ID_HELP_FINDER);
    EXPECT_EQ(opened, (std::vector<std::string>{"Help/BVRes/108.html", "Help/BVRes/index.html"}));
    Exit();
    EXPECT_EQ(platform::CurrentHelpService(), nullptr);
}

}  // namespace framehelptest
}  // namespace bvtest
