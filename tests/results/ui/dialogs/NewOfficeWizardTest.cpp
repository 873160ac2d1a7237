// A new office, an empty folder and no profile: BVRes started there offers
// the federations the templates are made for on the wizard's first page,
// and "Nytt stevne" makes a competition with the federation's programs and
// prize lists without anything imported first.
#include "ModalDriver.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "tests/results/ui/FrameFixture.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgCompChoice.h"
#include "results/ui/setup/DlgDefEvent.h"
#include "results/ui/setup/DlgDefMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bvtest {
namespace newofficewizardtest {

using namespace results;
namespace R = results::MainFrmResources;
namespace fs = std::filesystem;
using Page = platform::Dialog;

// Items of files (file and address, as `cfg get` takes them), read in one
// bvtool run: each value, "<none>" where the file has no such item or it is
// empty.
std::vector<std::string> GetEach(const std::vector<std::pair<std::string, std::string>>& items)
{
    std::vector<std::string> addresses;
    for (const auto& [file, address] : items)
        addresses.push_back(file + " " + address);
    std::vector<std::string> values = ToolValuesOr(addresses, "");
    for (std::string& value : values)
        if (value.empty())
            value = "<none>";
    return values;
}

// The page with its organisation list open, the list drawn where it hangs.
QImage WithListOpen(Page& page, QComboBox& combo)
{
    combo.showPopup();
    QApplication::processEvents();
    QWidget* popup = combo.view()->window();
    const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - page.mapToGlobal(QPoint(0, 0));
    const QImage dialog = page.grab().toImage();
    const QImage list = popup->grab().toImage();
    QImage both(std::max(dialog.width(), at.x() + list.width()), std::max(dialog.height(), at.y() + list.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, dialog);
    painter.drawImage(at, list);
    painter.end();
    combo.hidePopup();
    return both;
}

// One federation's first competition: its stand's program by its place in
// the list, and what the competition gets.
struct Case {
    const char* federation;
    int org;
    int program;
    std::vector<std::string> kinds;  // of every event
    const char* classLists;          // the first event's class prize lists, "<none>" when it has none
    const char* combinedLists;
};

class NewOfficeWizardTest : public FrameFixture {
protected:
    void SetUp() override { platform::SetPrompter(&prompter); }
    void TearDown() override
    {
        Exit();
        platform::SetPrompter(nullptr);
    }

    // "Fil > Stevne ...", "Nytt stevne", the federation on page 1 and one
    // stand of the program; Yes at the end. What page 1 offered is noted.
    void MakeFirstCompetition(const Case& c, const char* picture)
    {
        driver.Next(CDlgCompChoice::IDD, [](Page& d) {
            // From the event loop: the pages run inside the click.
            QTimer::singleShot(0, &d, [&d] { d.item(CDlgCompChoice::IDC_NEW).click(); });
        });
        driver.Next(CDlgDefMain::IDD, [this, c, picture](Page& d) {
            platform::Control orgs = d.item(CDlgDefMain::IDC_ORG);
            offered.clear();
            for (int i = 0; i < orgs.count(); ++i)
                offered.push_back(std::to_string(orgs.itemData(i)) + " " + orgs.itemText(i));
            d.item(CDlgDefMain::IDC_NAME).setText(std::string("F\xF8rste ") + c.federation);
            orgs.choose(orgs.findItemData(c.org));
            if (picture) {
                d.resize(520, 360);
                QApplication::processEvents();
                auto* combo = qobject_cast<QComboBox*>(orgs.widget());
                ASSERT_NE(combo, nullptr);
                EXPECT_TRUE(WithListOpen(d, *combo).save(QString::fromStdString(bvtest::ScreenPicture(picture))));
            }
            d.item(CDlgDefMain::IDC_NEXT).click();
        });
        driver.Next(CDlgDefEvent::IDD, [c](Page& d) {
            d.item(CDlgDefEvent::IDC_PROGRAM).choose(c.program);
            d.item(CDlgDefEvent::IDC_FINISH).click();
        });
        prompter.AnswerMessage(platform::IDYES);
        ASSERT_TRUE(Frame().RouteCommand(R::ID_FIL_STEVNE));
        EXPECT_TRUE(driver.Done());
    }

    platform::ScriptedPrompter prompter;
    ModalDriver driver;
    std::vector<std::string> offered;
};

TEST_F(NewOfficeWizardTest, EachFederationsFirstCompetitionHasItsProgramsAndPrizeLists)
{
    const Case cases[] = {
        // "Bane 100m": six class lists and five championships.
        {"DFS", 1, 1, {"1"}, "6", "5"},
        // "Utvidet helmatch" with the national classes the page ticks.
        {"NSF", 2, 4, {"4"}, "5", "4"},
        // "Elgbane fast og løpende": two events; the hunters have no prize lists.
        {"NJFF", 3, 3, {"4", "5"}, "<none>", "<none>"},
        // "Enhanced Match (60,40,40)" with the international classes.
        {"ISSF", 6, 4, {"4"}, "3", "<none>"},
    };
    ASSERT_FALSE(fs::exists("Common"));
    ASSERT_FALSE(fs::exists(ProfileFile()));
    Start();
    // The first start opened competition 1, empty: the first one made is
    // made into it, not beside it; each after it gets the next number.
    ASSERT_EQ(app->comp.competition, 1);
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.federation);
        ++made;
        MakeFirstCompetition(c, c.org == 1 ? "bvres-wizard-new-office.png" : nullptr);
        EXPECT_EQ(offered, (std::vector<std::string>{"1 DFS", "2 NSF", "3 NJFF", "6 ISSF"}));
        ASSERT_EQ(app->comp.competition, made);
        const std::string comp = "Comp" + std::to_string(made) + "/";
        const std::vector<std::string> made = GetEach({{comp + "Comp.bvc", "2 1 530"},
                                                       {comp + "Comp.bvc", "2 1 1"},
                                                       {comp + "Prize1.bvc", "3 1 530"},
                                                       {comp + "Prize1.bvc", "3 1 531"}});
        EXPECT_EQ(made[0], std::to_string(c.org));
        // Each event's kind, and its series count: the program's series are
        // there, each with its shots.
        const int events = std::stoi("0" + made[1]);
        std::vector<std::pair<std::string, std::string>> reads;
        for (int e = 1; e <= events; ++e) {
            reads.emplace_back(comp + "Event" + std::to_string(e) + ".bvc", "3 1 21");
            reads.emplace_back(comp + "Comp.bvc", "3 " + std::to_string(e) + " 13");
        }
        const std::vector<std::string> read = GetEach(reads);
        std::vector<std::string> kinds;
        for (int e = 1; e <= events; ++e) {
            kinds.push_back(read[static_cast<size_t>(2 * (e - 1))]);
            EXPECT_GT(std::stoi("0" + read[static_cast<size_t>(2 * (e - 1) + 1)]), 0) << e;
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(made[2], c.classLists);
        EXPECT_EQ(made[3], c.combinedLists);
    }
    // The choice list holds the four, no empty competition beside them.
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.is_directory() && entry.path().filename().string().rfind("Comp", 0) == 0)
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"Comp1", "Comp2", "Comp3", "Comp4"}));
    // The register holds them as any office's does.
    EXPECT_EQ(RunTool("res orgs . 1").out.substr(0, 42), "org\t1\tDFS\norg\t2\tNSF\norg\t3\tNJFF\norg\t6\tISSF\n");
}

}  // namespace newofficewizardtest
}  // namespace bvtest
