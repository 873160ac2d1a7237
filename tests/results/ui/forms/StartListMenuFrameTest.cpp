// The start list's right-click menu in BVRes's frame: opened over a row, its
// items enabled by the update handlers (paste only while the clipboard holds
// a shooter), the item chosen routed through the frame to the form.
#include "EventLoop.h"
#include "ScreenPictures.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "results/ui/BVResApp.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace startopsframetest {

using namespace results;
using F = StartListMenu;

class StartOpsFrameTest : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        bvtest::TempFolder::Write("competition.txt", startformtest::kCompetition);
        startformtest::Tool("batch competition.txt");
    }

    // A right click over a row of the grid; `act` runs while the menu is open.
    void RightClick(CGridList& grid, int row, const std::function<void(QMenu&)>& act)
    {
        // The click gives the grid the focus, which makes its form the view
        // that the frame routes the menu's commands to.
        grid.setFocus();
        QApplication::processEvents();
        RightClickRow(grid, row, act);
    }

    static bool Enabled(QMenu& menu, int id)
    {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == id)
                return a->isEnabled();
        ADD_FAILURE() << "no item " << id;
        return false;
    }
};

TEST_F(StartOpsFrameTest, CopyAndPasteThroughTheMenu)
{
    StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                  {"Target", 1}});
    CMainFrame& f = Start();
    auto* form = dynamic_cast<CFormStart*>(f.Panes().PlacedForm(FORMID_START));
    ASSERT_NE(form, nullptr);
    Activate();
    CGridList& grid = form->Grid();

    // Per Hansen's row: nothing to paste yet; the copy is chosen.
    std::vector<std::string> texts;
    bool pasteOffered = true;
    RightClick(grid, 2, [&](QMenu& menu) {
        for (QAction* a : menu.actions())
            texts.push_back(a->isSeparator() ? "-" : a->text().toLatin1().toStdString());
        pasteOffered = Enabled(menu, F::ID_POPUP_LIMINNSKYTTER);
        EXPECT_TRUE(Enabled(menu, F::ID_POPUP_KOPIERSKYTTER));
        EXPECT_TRUE(Enabled(menu, F::ID_POPUP_LASLAG));
        QImage shot = f.grab().toImage();
        QPainter painter(&shot);
        painter.drawImage(f.mapFromGlobal(menu.pos()), menu.grab().toImage());
        painter.end();
        EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture("bvres-popup.png"))));
        EXPECT_TRUE(f.ChoosePopupItem(F::ID_POPUP_KOPIERSKYTTER));
    });
    EXPECT_FALSE(pasteOffered);
    EXPECT_EQ(texts, (std::vector<std::string>{"Oppropsliste", "Ett skytekort", "Skytekort for laget", "Lagvis liste", "-",
                                               "S\xF8k og bytt skytter", "&Kopier skytter", "Klipp &ut skytter",
                                               "&Lim inn skytter", "-", "Slett skytter", "-", "L\xE5s lag for endringer",
                                               "Fjern l\xE5sing av lag", "-", "L\xE5s resultater",
                                               "Fjern l\xE5sing av resultater", "-", "Send Startliste til SiusData"}));
    EXPECT_TRUE(app->shooterClipboard.CanPaste());
    EXPECT_EQ(app->shooterClipboard.First().startNr, 1002);

    // The free target 2 gets him; the clipboard is empty after the paste.
    RightClick(grid, 1, [&](QMenu& menu) {
        EXPECT_TRUE(Enabled(menu, F::ID_POPUP_LIMINNSKYTTER));
        EXPECT_TRUE(f.ChoosePopupItem(F::ID_POPUP_LIMINNSKYTTER));
    });
    EXPECT_FALSE(app->shooterClipboard.CanPaste());
    EXPECT_EQ(startformtest::Entries(), (std::vector<std::string>{"1\t1\t1001\t1\t\t0\t0\t0\t0x2\tProtest",
                                                                  "1\t3\t1002\t1\t\t0\t0\t0\t0x0\t",
                                                                  "1\t2\t1002\t1\t\t0\t0\t1\t0x0\t"}));
    EXPECT_TRUE(bvtest::RunEventsUntil([&] { return form->CellText(1, kColName) == "Per Hansen"; }, 3000));
    RightClick(grid, 3, [&](QMenu& menu) { EXPECT_FALSE(Enabled(menu, F::ID_POPUP_LIMINNSKYTTER)); });
}

}  // namespace startopsframetest
