// The shoot-off form where the frame places it (tab 5, "Omskyting/Gavepremie")
// in the window's first size, 800 x 600, on the lists fixture with a combined
// list of a long name that pays its first three: the list of prize lists
// keeps the width its heading needs (less than its 120 pixels) and cuts the
// name, so that the ranking beside it shows its names whole and every
// column, "Premie" too, without scrolling sideways. Pictured as
// bvres-800-rank-long-list.png (ScreenPictures.h).
#include "LayoutCheck.h"
#include "ScreenPictures.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/FrameFixture.h"

#include "platform/system/Codepage.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/ui/rankings/FormRank.h"

#include <QFontMetrics>
#include <QTreeWidget>

#include <filesystem>
#include <string>

namespace bvtest {
namespace rankforminframetest {

using namespace results;
using F = CFormRank;

// Combined list 1 of the fixture under a name, paying its first three, so
// that the form offers it.
void NameCombinedList(const std::string& name)
{
    const ToolRun run = RunToolBatch({"cfg set Comp1/Prize1.bvc 11 1 500 '" + platform::Cp1252ToUtf8(name) + "'",
                                      "cfg set Comp1/Prize1.bvc 11 1 530 3"});
    ASSERT_EQ(run.status, 0) << run.err;
}

class RankFormInFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(folder.File("work"), &log), 0) << log;
        std::filesystem::current_path(folder.File("work"));
        StoreProfile({{"Tab", TAB_PRIZE}, {"TabPrize", 4}, {"TreeLevel", LEVEL_EVENT}, {"Event", 1}});
    }
    // BVRes started on the form, the combined list chosen: the form.
    F& ShowCombinedList(const std::string& name)
    {
        Start();
        Activate();
        auto* form = dynamic_cast<F*>(Frame().Panes().PlacedForm(FORMID_RANK));
        EXPECT_NE(form, nullptr);
        platform::Control groups = form->item(F::IDC_GROUPS);
        const int combined = groups.findText(name);
        EXPECT_GE(combined, 0) << name;
        groups.setSelection(combined);
        QApplication::processEvents();
        return *form;
    }
    static CGridList& Grid(F& form) { return *static_cast<CGridList*>(form.item(F::IDC_GRID).widget()); }
    static QTreeWidget& List(F& form) { return *static_cast<QTreeWidget*>(form.item(F::IDC_GROUPS).widget()); }
};

TEST_F(RankFormInFrameTest, ALongListNameLeavesTheRankingItsRoomAtTheFirstSize)
{
    // The ranking's room with a short name, then with a long one.
    NameCombinedList("Cup");
    F& shortName = ShowCombinedList("Cup");
    ASSERT_GT(Grid(shortName).GetItemCount(), 0);
    const int listWidth = List(shortName).width();
    const int names = Grid(shortName).GetColumnWidth(RANK_NAME);
    Exit();

    const std::string name = "Senior og junior \xC6r\xF8sk\xF8" "bing-cup";
    app = std::make_unique<CBVResApp>();
    NameCombinedList(name);
    F& form = ShowCombinedList(name);
    ASSERT_GT(Grid(form).GetItemCount(), 0);
    // The list no wider for the name, and never beyond its 120 pixels: the
    // name cut, whole in its tip; the ranking's names as wide as before.
    QTreeWidget& list = List(form);
    EXPECT_EQ(list.width(), listWidth);
    EXPECT_LE(list.columnWidth(0), 120);
    QTreeWidgetItem* item = list.findItems(QString::fromStdString(platform::Cp1252ToUtf8(name)), Qt::MatchExactly)[0];
    EXPECT_LT(list.columnWidth(0), QFontMetrics(list.font()).horizontalAdvance(item->text(0)));
    EXPECT_EQ(item->toolTip(0).toStdString(), item->text(0).toStdString());
    EXPECT_EQ(Grid(form).GetColumnWidth(RANK_NAME), names);
    // Every column of the ranking in sight, "Premie" too.
    LayoutCheckOptions options;
    options.columnsInSight.push_back({F::IDC_GRID, {"Nr.", "Omsk", "Omsk.res", "Navn", "Klasse", "Kat.", "Poeng",
                                                    "Beløp", "Gave", "Premie"}});
    EXPECT_TRUE(LaysOutWhole(&form, options));

    EXPECT_TRUE(Frame().grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-800-rank-long-list.png"))));
}

}  // namespace rankforminframetest
}  // namespace bvtest
