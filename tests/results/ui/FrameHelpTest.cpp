// Help in BVRes: every request ends at the frame, which asks the help
// service for the page of the form shown (by tab, tree level and sub-tab),
// the page of a dialog's template on F1 in the dialog, and the first page
// from the help menu. The pages that come with the program answer every
// place, every form placed there and every dialog.
#include "FrameFixture.h"
#include "RecordingHelp.h"
#include "RunCommand.h"

#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/files/SystemPath.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/dialogs/DlgFileName.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgMapEvent.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/dialogs/ResAboutDlg.h"
#include "results/ui/exchange/DlgImpExp.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/registers/DlgClub.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"
#include "results/ui/setup/DlgSeries.h"
#include "results/ui/setup/DlgSubEvent.h"
#include "results/ui/setup/DlgValueSystem.h"

#include <QTest>

#include <filesystem>
#include <set>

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
        {"set-up, the branch of team shootings: the competition's form", {4, 2, EVENT_TEAMS, 4, 1}, 106},
        {"set-up, a team shooting", {4, 3, EVENT_TEAMS, 4, 1}, 150},
        {"entries, a team shooting", {1, 3, EVENT_TEAMS, 4, 1}, 153},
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
        {"administration 5", {6, 1, 1, 5, 1}, 162},
        {"administration 6: the backup form", {6, 1, 1, 6, 1}, 162},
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
        f.WinHelp(0, FrameHelp::kHelpPlace);
        EXPECT_TRUE(f.RouteCommand(R::ID_HELP));
        EXPECT_TRUE(f.RouteCommand(R::ID_CONTEXT_HELP));
        QTest::keyClick(&f, Qt::Key_F1);
        EXPECT_EQ(Take(), (HelpLog{{c.topic, 3}, {c.topic, 4}, {c.topic, 4}, {c.topic, 3}, {c.topic, 2}}));
    }
    // A topic asked for is taken as it is.
    f.WinHelp(142, FrameHelp::kHelpPlace);
    f.WinHelp(142, platform::HELP_WINDOW_TOPIC);
    // "Hjelp > Emner", and any other request: the first page.
    EXPECT_TRUE(f.RouteCommand(R::ID_HELP_FINDER));
    f.WinHelp(77, 1);
    EXPECT_EQ(Take(), (HelpLog{{142, 4}, {142, 2}, {0, FrameHelp::kHelpFinder}, {0, 1}}));
}

TEST_F(FrameHelpTest, F1InADialogAsksForItsTemplate)
{
    CMainFrame& f = Start();
    ASSERT_TRUE(f.RouteCommand(R::ID_SOK));
    CDlgFind* find = f.Dialogs().FindDialog();
    ASSERT_NE(find, nullptr);
    bvtest::Activate(find);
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

// The pages installed beside the program: every place of the frame, with
// the forms the frame puts there, and every dialog opens a page, and each
// page is whole HTML as tidy reads it.
class FrameHelpPagesTest : public FrameFixture {
protected:
    static constexpr const char* kInstalled = BV_BINARY_DIR "/results";

    // F1 where the focus is in a form: on the control that takes it first.
    static void PressF1In(QWidget* form)
    {
        QWidget* target = form;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
                target = w;
                break;
            }
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
    }
};

TEST_F(FrameHelpPagesTest, EveryPlaceFormAndDialogHasItsPage)
{
    const std::string pages = FrameHelp::HelpFolder(kInstalled);
    ASSERT_TRUE(std::filesystem::is_directory(platform::NativePath(pages))) << pages;
    TempFolder::Write("competition.txt", R"(res comp . 1 --name Hjelp --org 1 --classes A,B
res event . 1 --name Bane --relays 1 --days 20270601 --targets 1-4
res team . 1 Name=Lag Size=2 RowEvent1=1 RowSubEvent1=0x101
)");
    const ToolRun made = RunTool("batch competition.txt");
    ASSERT_EQ(made.status, 0) << made.err;

    struct Place {
        const char* name;
        std::initializer_list<std::pair<const char*, int>> profile;
    };
    const Place places[] = {
        {"entries", {{"Tab", 1}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 1}}},
        {"team entries", {{"Tab", 1}, {"TreeLevel", 3}, {"Event", EVENT_TEAMS}, {"Day", 1}}},
        {"results", {{"Tab", 2}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 1}}},
        {"report", {{"Tab", 3}, {"TreeLevel", 2}, {"Event", 1}}},
        {"set-up, competition", {{"Tab", 4}, {"TreeLevel", 1}}},
        {"set-up, event", {{"Tab", 4}, {"TreeLevel", 2}, {"Event", 1}}},
        {"set-up, day", {{"Tab", 4}, {"TreeLevel", 3}, {"Event", 1}, {"Day", 1}}},
        {"set-up, relay", {{"Tab", 4}, {"TreeLevel", 4}, {"Event", 1}, {"Day", 1}, {"Relay", 1}}},
        {"set-up, team shooting", {{"Tab", 4}, {"TreeLevel", 3}, {"Event", EVENT_TEAMS}, {"Day", 1}}},
        {"prizes 1", {{"Tab", 5}, {"TreeLevel", 2}, {"Event", 1}, {"TabPrize", 1}}},
        {"prizes 2", {{"Tab", 5}, {"TreeLevel", 2}, {"Event", 1}, {"TabPrize", 2}}},
        {"prizes 3", {{"Tab", 5}, {"TreeLevel", 3}, {"Event", EVENT_TEAMS}, {"Day", 1}, {"TabPrize", 3}}},
        {"prizes 4", {{"Tab", 5}, {"TreeLevel", 2}, {"Event", 1}, {"TabPrize", 4}}},
        {"prizes 5", {{"Tab", 5}, {"TreeLevel", 3}, {"Event", EVENT_TEAMS}, {"Day", 1}, {"TabPrize", 5}}},
        {"prizes 6", {{"Tab", 5}, {"TreeLevel", 2}, {"Event", 1}, {"TabPrize", 6}}},
        {"a prize sub-tab with no form", {{"Tab", 5}, {"TreeLevel", 2}, {"Event", 1}, {"TabPrize", 7}}},
        {"administration 1", {{"Tab", 6}, {"TabAdm", 1}}},
        {"administration 2", {{"Tab", 6}, {"TabAdm", 2}}},
        {"administration 3", {{"Tab", 6}, {"TabAdm", 3}}},
        {"administration 4", {{"Tab", 6}, {"TabAdm", 4}}},
        {"administration 5", {{"Tab", 6}, {"TabAdm", 5}}},
        {"exchange", {{"Tab", 7}, {"TreeLevel", 2}, {"Event", 1}}},
        {"web", {{"Tab", 8}, {"TreeLevel", 1}}},
    };
    std::set<uint32_t> asked;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        app = std::make_unique<CBVResApp>();
        StoreProfile(place.profile);
        CMainFrame& f = Start();
        auto* html = dynamic_cast<CHtmlHelp*>(platform::CurrentHelpService());
        ASSERT_NE(html, nullptr);
        html->SetFolder(pages);
        std::vector<std::string> opened;
        html->openPage = [&](const std::string& page) {
            opened.push_back(page);
            return true;
        };
        // F1 on the frame asks for the place; F1 in a placed form for the
        // form, but in a tab strip (the main one, a sub-tab strip) and in
        // the tree, which choose the forms, for the place again.
        const uint32_t placeTopic = f.Help().HelpForPlace(0);
        std::vector<uint32_t> topics{placeTopic};
        QTest::keyClick(&f, Qt::Key_F1);
        for (CResForm* form : {f.Panes().UpperForm(), f.Panes().LowerForm()}) {
            if (!form)
                continue;
            topics.push_back(dynamic_cast<CFormTab*>(form) ? placeTopic : static_cast<uint32_t>(form->TemplateId()));
            PressF1In(form);
        }
        topics.push_back(placeTopic);
        PressF1In(f.Panes().MainTab());
        if (f.Panes().Tree()->isVisible()) {
            topics.push_back(placeTopic);
            PressF1In(f.Panes().Tree());
        }
        std::vector<std::string> expected;
        for (uint32_t topic : topics) {
            expected.push_back(platform::NativePath(html->PagePath(topic)));
            asked.insert(topic);
        }
        EXPECT_EQ(opened, expected);
        Exit();
    }
    // Every page the frame's place table names was asked for.
    for (uint32_t topic : {103u, 153u, 104u, 115u, 106u, 107u, 109u, 110u, 150u, 113u, 114u, 155u, 121u, 157u, 165u, 112u,
                           111u, 119u, 108u, 162u, 116u, 159u, 0u})
        EXPECT_TRUE(asked.count(topic)) << topic;

    // F1 in a dialog asks for its template.
    const int dialogs[] = {CResAboutDlg::IDD, CDlgEditFields::IDD, CDlgClub::IDD,      CDlgSeries::IDD,
                           CDlgSubEvent::IDD, CDlgCompChoice::IDD, CDlgVerify::IDD,    CDlgChoice::IDD,
                           CDlgFind::IDD,     CDlgDefMain::IDD,    CDlgDefEvent::IDD,  CDlgFileName::IDD,
                           CDlgValueSystem::IDD, CDlgMapEvent::IDD, CDlgImpExp::IDD};
    CHtmlHelp help(pages);
    for (int topic : dialogs) {
        asked.insert(static_cast<uint32_t>(topic));
        EXPECT_TRUE(std::filesystem::is_regular_file(platform::NativePath(help.PagePath(topic)))) << topic;
    }

    // Each page is whole HTML, and none is there that nothing asks for.
    std::set<uint32_t> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(platform::NativePath(pages))) {
        const std::string name = entry.path().filename().string();
        shipped.insert(name == "index.html" ? 0u : static_cast<uint32_t>(std::stoul(name)));
        const std::string tidy = RunCommand("tidy -q -e '" + entry.path().string() + "' 2>&1; echo $?");
        EXPECT_EQ(tidy, "0\n") << name;
    }
    EXPECT_EQ(shipped, asked);
}

}  // namespace framehelptest
}  // namespace bvtest
