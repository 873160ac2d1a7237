// The find dialog over BVRes's frame: a double click on a found
// registration leaves the results tab at its event, relay and target, with
// the start list and the results form loaded there; an agreed swap is drawn
// in the start list at once.
#include "EventLoop.h"
#include "ModalDriver.h"
#include "tests/results/screens/entries/FindFixture.h"
#include "tests/results/ui/FrameFixture.h"

#include "foundation/ui/grid/GridList.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"

#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <string>

namespace dlgfindframetest {

using namespace results;
using D = CDlgFind;

class DlgFindFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override { findtest::MakeFindFolder(); }
};

TEST_F(DlgFindFrameTest, ADoubleClickLeavesTheResultsTabAtTheFoundPlace)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    CMainFrame& f = Start();
    Activate();
    D dlg(f, &f);
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow();
    dlg.item(D::IDC_NAME).setText("Kari");
    dlg.item(D::IDC_SEARCH).click();
    auto* view = static_cast<QTreeWidget*>(dlg.item(D::IDC_LIST).widget());
    ASSERT_EQ(view->topLevelItemCount(), 2);

    struct Case {
        int row;
        int event, day, relay, target;
    };
    for (const Case& c : {Case{0, 1, 1, 2, 3}, Case{1, 2, 1, 1, 2}}) {
        SCOPED_TRACE(c.row);
        const QRect rect = view->visualItemRect(view->topLevelItem(c.row));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
        EXPECT_EQ(Ctx(kCtxTab), TAB_RESULTS);
        EXPECT_EQ(Ctx(kCtxTreeLevel), LEVEL_RELAY);
        EXPECT_EQ(Ctx(kCtxEvent), c.event);
        EXPECT_EQ(Ctx(kCtxDay), c.day);
        EXPECT_EQ(Ctx(kCtxRelay), c.relay);
        EXPECT_EQ(Ctx(kCtxTarget), c.target);
        auto* start = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
        ASSERT_NE(start, nullptr);
        EXPECT_NE(f.Panes().PlacedForm(FORMID_RES), nullptr);
        EXPECT_TRUE(bvtest::RunEventsUntil([&] { return start->Grid().GetSelectedItem() == c.target - 1; }, 3000));
        EXPECT_EQ(start->CellText(c.target - 1, kColName), "Kari Olsen");
    }
    EXPECT_EQ(dlg.m_open, 1);
}

// A frame without its refresh timer: nothing but the swap itself may draw
// the start list again.
class TimerlessFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;

protected:
    void StartRefreshTimer() override {}
};

// Notes what a widget paints.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// On the entries tab and on the results tab, whose results form below names
// the current target's shooter.
TEST_F(DlgFindFrameTest, AnAgreedSwapIsShownAtOnce)
{
    for (int tab : {TAB_ENTRIES, TAB_RESULTS}) {
        SCOPED_TRACE(tab);
        // Each tab on an office of its own, as the fixture lays it.
        const std::string office = folder.File("tab" + std::to_string(tab));
        std::filesystem::create_directory(office);
        std::filesystem::current_path(office);
        findtest::MakeFindFolder();
        StoreProfile({{"Tab", tab}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                      {"Target", 1}});
        CMainFrame& f = Start([](CBVResApp& a) { return std::make_unique<TimerlessFrame>(a); });
        Activate();
        auto* start = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
        ASSERT_NE(start, nullptr);
        CGridList& grid = start->Grid();
        ASSERT_EQ(start->CellText(0, kColName), "Ola Nordmann");
        ASSERT_EQ(start->CellText(1, kColName), "Per Hansen");
        CResForm* results = f.Panes().PlacedForm(FORMID_RES);
        ASSERT_EQ(results != nullptr, tab == TAB_RESULTS);
        if (results)
            ASSERT_EQ(results->item(CFormRes::IDC_NAME).text(), "Ola Nordmann");

        ASSERT_TRUE(f.RouteCommand(MainFrmResources::ID_SOK));
        D& find = *f.Dialogs().FindDialog();
        find.item(D::IDC_NAME).setText("Per");
        find.item(D::IDC_SEARCH).click();
        QApplication::processEvents();
        PaintWatch watch(grid.viewport());
        bvtest::ModalDriver answer;
        answer.Next(CDlgChoice::IDD, [](platform::Dialog& box) { box.item(CDlgChoice::IDC_BUTTON1).click(); });
        find.item(D::IDC_SWAP).click();
        ASSERT_TRUE(answer.Done());
        QApplication::processEvents();

        EXPECT_EQ(start->CellText(0, kColName), "Per Hansen");
        EXPECT_EQ(start->CellText(1, kColName), "Ola Nordmann");
        // Both rows are drawn again with the names they now hold.
        for (int row : {0, 1})
            EXPECT_TRUE((QRegion(grid.CellRect(row, kColName)) - watch.painted).isEmpty()) << row;
        if (results)
            EXPECT_EQ(results->item(CFormRes::IDC_NAME).text(), "Per Hansen");
        Exit();
        app = std::make_unique<CBVResApp>();
    }
}

}  // namespace dlgfindframetest
