// The find dialog over BVRes's frame: a double click on a found
// registration leaves the results tab at its event, relay and target, with
// the start list and the results form loaded there.
#include "EventLoop.h"
#include "tests/results/screens/entries/FindFixture.h"
#include "tests/results/ui/FrameFixture.h"

#include "foundation/ui/grid/GridList.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/forms/FormStart.h"

#include <QTest>
#include <QTreeWidget>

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
        auto* start = dynamic_cast<CFormStart*>(f.PlacedForm(FORMID_START));
        ASSERT_NE(start, nullptr);
        EXPECT_NE(f.PlacedForm(FORMID_RES), nullptr);
        EXPECT_TRUE(bvtest::RunEventsUntil([&] { return start->Grid().GetSelectedItem() == c.target - 1; }, 3000));
        EXPECT_EQ(start->CellText(c.target - 1, kColName), "Kari Olsen");
    }
    EXPECT_EQ(dlg.m_open, 1);
}

}  // namespace dlgfindframetest
