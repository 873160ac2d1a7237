// The value-system dialog on the bytes its caller lends it: its rows and
// their word for the program, each row's value system, an edit kept in the
// bytes, and the list opening on the row's own code.
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/ui/grid/GridCombo.h"
#include "foundation/ui/grid/GridList.h"
#include "results/screens/setup/ValueSystems.h"
#include "results/ui/setup/DlgValueSystem.h"
#include "tests/support/GridDriver.h"
#include "XInput.h"

#include <cstdio>

#include <string>
#include <vector>

namespace dlgvaluesystemtest {

using results::CDlgValueSystem;
using V = CDlgValueSystem;

class ValueSystemDialogTest : public bvtest::ResDialogTest {
protected:
    // The texts of one column, top row first, for comparison with a whole expected column.
    static std::vector<std::string> Column(CGridList& grid, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < grid.GetItemCount(); ++row)
            texts.push_back(grid.GetItemText(row, column));
        return texts;
    }
};

TEST_F(ValueSystemDialogTest, RowsFollowTheProgramAndShowEachRowsValueSystem)
{
    struct Case {
        const char* name;
        int orgType;
        int program;
        int stands;
        // Copied over the start of `m_valueSystems`; every entry after these stays 0xFF.
        std::vector<uint8_t> bytes;  // from the first
        std::vector<std::string> rows;
        std::vector<std::string> values;
        const char* screen;
    };
    // Organisation 1 with program 9 gives seven "Hold" rows, where byte 8 shows "Felt (Treff)" and
    // 7 shows "Felt (Treff/Inner)". Organisation 2 with program 2 gives six "Serie" rows with
    // bytes 0 and 1. Organisation 6 with program 16 and 3 stands gives three rows, the last with
    // byte 10, "Poenghold". In the last case a 0xFF byte shows an empty text.
    const Case cases[] = {
        {"Finfelt 42 skudd", 1, 9, 0, {7, 7, 7, 7, 7, 8, 7},
         {"Hold 1", "Hold 2", "Hold 3", "Hold 4", "Hold 5", "Hold 6", "Hold 7"},
         {"Felt (Treff/Inner)", "Felt (Treff/Inner)", "Felt (Treff/Inner)", "Felt (Treff/Inner)",
          "Felt (Treff/Inner)", "Felt (Treff)", "Felt (Treff/Inner)"},
         "bvres-value-system.png"},
        {"Halvmatch", 2, 2, 0, {0, 0, 0, 0, 0, 1},
         {"Serie 1", "Serie 2", "Serie 3", "Serie 4", "Serie 5", "Serie 6"},
         {"ISSF Heltall", "ISSF Heltall", "ISSF Heltall", "ISSF Heltall", "ISSF Heltall", "ISSF Desimal"}, nullptr},
        {"Feltpistol m/poenghold, 2 + 1 stations", 6, 16, 3, {7, 7, 10},
         {"Serie 1", "Serie 2", "Serie 3"}, {"Felt (Treff/Inner)", "Felt (Treff/Inner)", "Poenghold"}, nullptr},
        {"a byte left to the program", 3, 3, 0, {4, 0xFF}, {"Serie 1", "Serie 2"}, {"Elg Heltall", ""}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Next(V::IDD, [&](platform::Dialog& d) {
            CGridList& grid = static_cast<V&>(d).Grid();
            EXPECT_EQ(d.Caption(), "Endre verdisystem");
            // The first column's header is the first word of the row label, so "Hold" for "Hold 1"
            // and "Serie" for "Serie 1".
            EXPECT_EQ(grid.GetColumnHeader(0), c.rows[0].substr(0, c.rows[0].find(' ')));
            EXPECT_EQ(grid.GetColumnHeader(1), "Verdisystem");
            EXPECT_EQ(Column(grid, V::kColumnRow), c.rows);
            EXPECT_EQ(Column(grid, V::kColumnValue), c.values);
            // The last row's item data is its index, so 6 when there are seven rows.
            EXPECT_EQ(grid.GetItemData(static_cast<int>(c.rows.size()) - 1), static_cast<intptr_t>(c.rows.size()) - 1);
            if (c.screen)
                SaveScreen(d, c.screen);
            d.item(platform::IDCANCEL).click();
        });
        CDlgValueSystem dialog;
        dialog.m_orgType = c.orgType;
        dialog.m_program = c.program;
        dialog.m_stands = c.stands;
        // Fills with 0xFF first, so rows beyond the case's bytes see 0xFF rather than whatever the
        // array held.
        dialog.m_valueSystems.fill(0xFF);
        std::copy(c.bytes.begin(), c.bytes.end(), dialog.m_valueSystems.begin());
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    }
}

TEST_F(ValueSystemDialogTest, AnEditKeepsTheChosenCodeAndTheListOpensOnTheRowsOwn)
{
    driver.Next(V::IDD, [](platform::Dialog& d) {
        CGridList& grid = static_cast<V&>(d).Grid();
        // Row 4 takes field hits; after OK its byte reads 8, and the other rows keep 7.
        bvtest::ChooseInGrid(grid, 4, V::kColumnValue, results::kValueSystemFieldHits);
        EXPECT_EQ(grid.GetItemText(4, V::kColumnValue), "Felt (Treff)");
        // The list of another row opens on that row's code.
        QWidget* editor = bvtest::OpenGridEditor(grid, 1, V::kColumnValue);
        ASSERT_NE(editor, nullptr);
        auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
        ASSERT_NE(combo, nullptr);
        // Row 1's byte is 7, and the list opens on `kValueSystemField` for it, not on the choice
        // just made in row 4.
        EXPECT_EQ(grid.Column(V::kColumnValue)->m_currentChoice, results::kValueSystemField);
        // Escape leaves the row as it was.
        QTest::keyClick(editor, Qt::Key_Down);
        QTest::keyClick(editor, Qt::Key_Escape);
        if (QWidget* still = grid.EditorWindow())
            QTest::keyClick(still, Qt::Key_Escape);
        EXPECT_EQ(grid.GetItemText(1, V::kColumnValue), "Felt (Treff/Inner)");
        d.item(platform::IDOK).click();
    });
    CDlgValueSystem dialog;
    dialog.m_orgType = 1;
    dialog.m_program = 8;
    dialog.m_valueSystems.fill(7);
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    // Only the first six bytes are compared; index 4 alone differs from the 7 that every byte was
    // filled with.
    EXPECT_EQ(std::vector<uint8_t>(dialog.m_valueSystems.begin(), dialog.m_valueSystems.begin() + 6),
              (std::vector<uint8_t>{7, 7, 7, 7, 8, 7}));
}

// The dialog is modal, as the wizard opens it: a value system picked with
// the mouse in the dropped list is the row's, as one picked with the keys,
// whether Enter ends the edit or a click on OK does.
TEST_F(ValueSystemDialogTest, AMousePickInTheDroppedListIsTheRowsValueSystem)
{
    // The same pick is committed once by Return and once only by the OK click.
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter, then OK" : "OK clicked at once");
        driver.Next(V::IDD, [enter](platform::Dialog& d) {
            CGridList& grid = static_cast<V&>(d).Grid();
            QWidget* editor = bvtest::OpenGridEditor(grid, 2, V::kColumnValue);
            ASSERT_NE(editor, nullptr);
            auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
            ASSERT_NE(combo, nullptr);
            QTest::keyClick(editor, Qt::Key_Down);  // opens the list
            ASSERT_TRUE(combo->Dropped());
            // The dropped list is its own top-level window, so it is found among the visible
            // top-level widgets rather than under the dialog.
            CGridComboList* list = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dropped = dynamic_cast<CGridComboList*>(w); dropped && w->isVisible())
                    list = dropped;
            ASSERT_NE(list, nullptr);
            // `FindCode` turns the code into the list position. A negative `ItemTop` would mean
            // that position is not shown, so the test stops there.
            const int wanted = grid.Column(V::kColumnValue)->FindCode(results::kValueSystemFieldHits);
            ASSERT_GE(list->ItemTop(wanted), 0);
            // A third of the way across, and halfway down the item's line of text.
            const QPoint at(list->width() / 3, list->ItemTop(wanted) + list->fontMetrics().height() / 2);
            QTest::mouseClick(list, Qt::LeftButton, {}, at);
            QApplication::processEvents();
            // A click on an item closes the list.
            EXPECT_FALSE(combo->Dropped());
            if (enter) {
                QTest::keyClick(editor, Qt::Key_Return);
                // Return may move editing on to another cell; Escape ends that edit so the row's
                // text can be read.
                if (QWidget* next = grid.EditorWindow())
                    QTest::keyClick(next, Qt::Key_Escape);
                EXPECT_EQ(grid.GetItemText(2, V::kColumnValue), "Felt (Treff)");
            }
            QWidget* ok = d.item(platform::IDOK).widget();
            // When `enter` is false the edit is still open here, and the mouse click on OK must
            // carry the pick into `m_valueSystems[2]`.
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        });
        CDlgValueSystem dialog;
        dialog.m_orgType = 1;
        dialog.m_program = 8;
        dialog.m_valueSystems.fill(7);
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_EQ(dialog.m_valueSystems[2], results::kValueSystemFieldHits);
    }
}

// The same on a real X server under a window manager, the pick a click of
// the server's pointer, as the wizard's user makes it: the dialog modal
// over the wizard's event page, itself modal.
TEST_F(ValueSystemDialogTest, DISABLED_AClickOfThePointerPicksInTheDroppedList)
{
    // Set inside the queued step and checked after `DoModal`, because an `ASSERT` in the lambda
    // leaves only the lambda.
    bool picked = false;
    driver.Next(V::IDD, [&picked](platform::Dialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        CGridList& grid = static_cast<V&>(d).Grid();
        QWidget* editor = bvtest::OpenGridEditor(grid, 2, V::kColumnValue);
        ASSERT_NE(editor, nullptr);
        auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(editor, Qt::Key_Down);  // opens the list
        ASSERT_TRUE(combo->Dropped());
        CGridComboList* list = static_cast<CGridCombo*>(editor)->List();
        ASSERT_TRUE(list->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        const int wanted = grid.Column(V::kColumnValue)->FindCode(results::kValueSystemFieldHits);
        ASSERT_GE(list->ItemTop(wanted), 0);
        // A click through the X server's pointer rather than an event sent by Qt to the widget.
        bvtest::XClick(list, QPoint(list->width() / 3, list->ItemTop(wanted) + list->fontMetrics().height() / 2));
        // Polls in 20 ms steps for up to 5000 ms for the list to close.
        for (int waited = 0; combo->Dropped() && waited < 5000; waited += 20)
            QTest::qWait(20);
        // A pick needs both the list closed and its selection on the wanted entry.
        picked = !combo->Dropped() && combo->ListSelection() == wanted;
        // Prints the outcome so it can be seen in the run's output; the word "clicked " is the
        // text handed to `RunChildOnX` below.
        std::printf("clicked in the list: %s\n", picked ? "picked" : "nothing picked");
        QTest::keyClick(editor, Qt::Key_Escape);
        if (QWidget* still = grid.EditorWindow())
            QTest::keyClick(still, Qt::Key_Escape);
        d.item(platform::IDCANCEL).click();
    });
    // A plain page, application-modal and exposed, stands under the dialog before it opens with
    // that page as its parent.
    static const platform::DialogTemplate kPage{.id = 9999, .caption = "Nytt stevne - Hold", .cx = 300, .cy = 200};
    platform::Dialog page(kPage);
    page.setWindowModality(Qt::ApplicationModal);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    CDlgValueSystem dialog(&page);
    dialog.m_orgType = 1;
    dialog.m_program = 8;
    dialog.m_valueSystems.fill(7);
    // The return value is not checked; `picked` carries the result.
    dialog.DoModal();
    EXPECT_TRUE(picked);
}

TEST(ValueSystemListOnXTest, AClickOfThePointerPicksInTheDroppedList)
{
    // Hands the disabled test's full name, a 1024 by 768 size and the expected text "clicked " to
    // `RunChildOnX`.
    bvtest::RunChildOnX("ValueSystemDialogTest.DISABLED_AClickOfThePointerPicksInTheDroppedList", {}, 1024, 768,
                        {"clicked "});
}

}  // namespace dlgvaluesystemtest
