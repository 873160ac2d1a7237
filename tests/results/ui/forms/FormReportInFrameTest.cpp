// The report form in BVRes's frame on the lists fixture: the prize lists the
// user ticks stay ticked when the tab is left and taken again, over a
// refresh and another kind chosen, and after a restart.
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/FrameFixture.h"

#include "EventLoop.h"
#include "ModalDriver.h"

#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/ui/dialogs/DlgFileName.h"
#include "results/ui/forms/FormReport.h"
#include "results/ui/forms/FormTab.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace formreportinframetest {

using namespace results;
using F = CFormReport;

class FormReportInFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        const std::string work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
    }
    F& Report()
    {
        auto* report = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_REPORT));
        EXPECT_NE(report, nullptr);
        return *report;
    }
    platform::Control Lists() { return Report().item(F::IDC_SERIES_LIST); }
    // "1" for a ticked row of the first list, "0" for another.
    std::string Ticks()
    {
        std::string ticks;
        for (int row = 0; row < Lists().count(); ++row)
            ticks += Lists().itemCheck(row) ? '1' : '0';
        return ticks;
    }
    // The user's tick in the row's check box.
    void Tick(int row, bool on)
    {
        auto* view = static_cast<QTreeWidget*>(Lists().widget());
        view->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        QApplication::processEvents();
    }
    void ChooseKind(int kind) { Report().item(F::IDC_KIND_FIRST + kind).click(); }
    void ChooseTab(int tab)
    {
        Frame().Panes().MainTab()->item(CFormTab::IDC_TABS).choose(tab - 1);
        QApplication::processEvents();
    }
};

TEST_F(FormReportInFrameTest, TheTickedPrizeListsStayWhenTheTabIsLeftAndTheProgramRestarted)
{
    // Competition 1's event 1 has six class prize lists.
    StoreProfile({{"Tab", TAB_REPORT}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1},
                  {"ReportSel", kListResultsByClass}});
    Start();
    ASSERT_EQ(Report().Kind(), kListResultsByClass);
    ASSERT_EQ(Ticks(), "000000");
    Tick(1, true);
    Tick(4, true);
    Tick(4, false);
    Tick(5, true);
    EXPECT_EQ(Ticks(), "010001");

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the prize tab and back",
         [this] {
             ChooseTab(TAB_PRIZE);
             ASSERT_EQ(Frame().Panes().PlacedForm(FORMID_REPORT), nullptr);
             ChooseTab(TAB_REPORT);
         }},
        {"a full refresh", [this] { Frame().Refresh(REFRESH_ALL); }},
        {"the combined lists and back",
         [this] {
             ChooseKind(kListResultsCombined);
             EXPECT_EQ(Ticks(), "00");
             ChooseKind(kListResultsByClass);
         }},
        {"a restart",
         [this] {
             Exit();
             app = std::make_unique<CBVResApp>();
             Start();
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        ASSERT_EQ(Report().Kind(), kListResultsByClass);
        EXPECT_EQ(Ticks(), "010001");
    }

    // Event 2's lists start unticked; event 1's come back.
    Ctx(kCtxEvent) = 2;
    Report().LoadData();
    EXPECT_EQ(Ticks().find('1'), std::string::npos);
    Ctx(kCtxEvent) = 1;
    Report().LoadData();
    EXPECT_EQ(Ticks(), "010001");
    // Cleared, they stay cleared.
    Tick(1, false);
    Tick(5, false);
    ChooseTab(TAB_PRIZE);
    ChooseTab(TAB_REPORT);
    EXPECT_EQ(Ticks(), "000000");
}

// The scripted answers, each given in a window of its own over the frame,
// as a message box takes the focus from the frame and gives it back.
class BoxPrompter : public platform::ScriptedPrompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        QDialog box(QApplication::activeWindow());
        box.setModal(true);
        QTimer::singleShot(50, &box, &QDialog::accept);
        box.exec();
        return ScriptedPrompter::Message(request);
    }
};

// A list without rows, whatever it is sent to: the preview, "Skriv ut" and
// "Til fil" (a text, RTF or HTML file for the web) each write and print
// nothing and leave "Fant ingen data for rapport!" in the status bar, where
// the office looks once the question or dialog of the command has gone.
TEST_F(FormReportInFrameTest, AListWithoutRowsSaysSoForEveryOutput)
{
    // Competition 7's event 1 has nobody on relay 2.
    ASSERT_EQ(bvtest::RunTool("cfg set Common/User.bvc 1 1 530 7").status, 0);
    StoreProfile({{"Tab", TAB_REPORT}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 2},
                  {"ReportSel", kListRollCall}});
    BoxPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    Start();
    Activate();
    ASSERT_EQ(Report().Kind(), kListRollCall);
    struct Case {
        const char* what;
        int button;
        int fileOption;  // the file name dialog's format, 0 none
    };
    const Case cases[] = {
        {"the preview", F::IDC_VIEW, 0},
        {"print", F::IDC_PRINT, 0},
        {"a text file", F::IDC_FILE, CDlgFileName::IDC_TEXT_FILE},
        {"an RTF file", F::IDC_FILE, -1},
        {"an HTML file", F::IDC_FILE, CDlgFileName::IDC_HTML},
    };
    const std::string pdf = folder.File("list.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame().SetPaneText(CMainFrame::kMessagePane, "");
        // The empty relay is not wanted in the list.
        prompter.AnswerMessage(platform::IDNO);
        prompter.AnswerPrinter(true, {.pdfPath = pdf});
        bvtest::ModalDriver driver;
        if (c.button == F::IDC_FILE)
            driver.Next(CDlgFileName::IDD, [&c](platform::Dialog& d) {
                if (c.fileOption > 0)
                    d.item(c.fileOption).click();
                d.item(platform::IDOK).click();
            });
        QMetaObject::invokeMethod(
            &Report(), [this, &c] { Report().item(c.button).click(); }, Qt::QueuedConnection);
        ASSERT_TRUE(bvtest::RunEventsUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); },
                                           bvtest::kPatienceMs));
        // What the window shows once it is the active one again.
        Activate();
        QApplication::processEvents();
        EXPECT_EQ(Frame().PaneText(CMainFrame::kMessagePane), ResString(IDS_NO_LIST_DATA));
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_TRUE(!std::filesystem::exists("Comp7/Print") || std::filesystem::is_empty("Comp7/Print"));
        prompter.Clear();
    }
}

}  // namespace formreportinframetest
