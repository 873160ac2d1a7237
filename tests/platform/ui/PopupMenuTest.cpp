// A view's right-click menu on the frame: built from a popup of a menu
// template, its items enabled by the update handlers before it opens, and the
// item chosen routed as the menu bar's commands are.
#include "ModalGuard.h"
#include "QtApp.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

enum {
    ID_COPY = 32797,
    ID_PASTE = 32922,
    ID_LOCK = 32932,
    ID_NOBODY = 32999,
    ID_SEARCH = 32929,
    ID_OTHER = 32001,
};

const MenuItem kMenus[] = {
    {0, 0, "Other"},
    {1, ID_OTHER, "Other item"},
    {0, 0, "Popup"},
    {1, ID_COPY, "&Kopier skytter"},
    {1, ID_PASTE, "&Lim inn skytter"},
    {1, 0, nullptr},
    {1, 0, "L\xE5ser"},  // menu texts are Windows-1252
    {2, ID_LOCK, "L\xE5s lag for endringer"},
    {1, ID_NOBODY, "Ingen tar den"},
    {1, ID_SEARCH, "S\xF8k og bytt skytter"},
};

const DialogTemplate kView{.id = 146};

class PopupMenuTest : public ::testing::Test {
protected:
    PopupMenuTest()
    {
        frame.SetClient(view);
        frame.SetActiveView(view);
        // The view handles copying and pasting, the frame the search and the lock.
        view->OnCommand(ID_COPY, [this] { ran.push_back("view copy"); });
        view->OnCommand(ID_PASTE, [this] { ran.push_back("view paste"); });
        view->OnUpdateCommand(ID_PASTE, [this](CommandUI& ui) { ui.Enable(clipboardFull); });
        frame.OnCommand(ID_COPY, [this] { ran.push_back("frame copy"); });
        // Commands run once the menu is closed: a dialog they open stands over the frame.
        frame.OnCommand(ID_SEARCH,
                        [this] { ran.push_back(frame.TrackedPopup() ? "frame search, menu open" : "frame search"); });
        frame.OnCommand(ID_LOCK, [this] { ran.push_back("frame lock"); });
        frame.OnUpdateCommand(ID_LOCK, [this](CommandUI& ui) { ui.SetCheck(locked); });
    }

    // Opens the popup; `act` runs while it is open.
    int Track(std::function<void()> act, int position = 1)
    {
        const bvtest::ExpectModal popup(platform::ModalKind::PopupMenu);
        QTimer::singleShot(0, [act] { act(); });
        return frame.TrackPopupMenu(kMenus, position, QPoint(40, 40));
    }

    QAction* Item(int id)
    {
        for (QAction* a : frame.TrackedPopup()->findChildren<QAction*>())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    }

    QApplication& app = bvtest::QtApp();
    FrameWnd frame;
    FormView* view = new FormView(kView);
    std::vector<std::string> ran;
    bool clipboardFull = false;
    int locked = 0;
};

TEST_F(PopupMenuTest, ItemsAreEnabledByTheUpdateHandlersBeforeItOpens)
{
    struct Seen {
        bool open = false;
        std::vector<std::string> texts;
        bool copy = false, paste = false, nobody = false, lock = false, lockChecked = false;
    } seen;
    const int chosen = Track([&] {
        seen.open = frame.TrackedPopup() && frame.TrackedPopup()->isVisible();
        for (QAction* a : frame.TrackedPopup()->actions())
            seen.texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        seen.copy = Item(ID_COPY)->isEnabled();
        seen.paste = Item(ID_PASTE)->isEnabled();
        seen.nobody = Item(ID_NOBODY)->isEnabled();
        seen.lock = Item(ID_LOCK)->isEnabled();
        seen.lockChecked = Item(ID_LOCK)->isChecked();
        EXPECT_EQ(Item(ID_OTHER), nullptr);  // another popup's item
        EXPECT_FALSE(frame.ChoosePopupItem(ID_PASTE));  // disabled: no click
        EXPECT_FALSE(frame.ChoosePopupItem(ID_OTHER));
        frame.TrackedPopup()->close();
    });
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(frame.TrackedPopup(), nullptr);
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"&Kopier skytter", "&Lim inn skytter", "-", "Låser",
                                                    "Ingen tar den", "Søk og bytt skytter"}));
    EXPECT_TRUE(seen.copy);
    EXPECT_FALSE(seen.paste);
    EXPECT_FALSE(seen.nobody);  // nobody handles it
    EXPECT_TRUE(seen.lock);
    EXPECT_FALSE(seen.lockChecked);

    // The handlers are asked anew each time it opens.
    clipboardFull = true;
    locked = 1;
    bool paste = false, checked = false;
    EXPECT_EQ(Track([&] {
                  paste = Item(ID_PASTE)->isEnabled();
                  checked = Item(ID_LOCK)->isChecked();
                  EXPECT_TRUE(frame.ChoosePopupItem(ID_PASTE));
              }),
              ID_PASTE);
    EXPECT_TRUE(paste);
    EXPECT_TRUE(checked);
    EXPECT_EQ(ran, (std::vector<std::string>{"view paste"}));
}

TEST_F(PopupMenuTest, TheChosenCommandGoesToTheActiveViewThenTheFrame)
{
    const struct {
        int id;
        const char* ran;
    } cases[] = {
        {ID_COPY, "view copy"},       // the view's handler before the frame's
        {ID_SEARCH, "frame search"},  // the view has none
        {ID_LOCK, "frame lock"},      // from a popup inside the popup
    };
    for (const auto& c : cases) {
        ran.clear();
        EXPECT_EQ(Track([&] { EXPECT_TRUE(frame.ChoosePopupItem(c.id)); }), c.id) << c.ran;
        EXPECT_EQ(ran, (std::vector<std::string>{c.ran}));
    }
    // The first popup of the template has an item nobody handles; there is
    // no popup past the last.
    ran.clear();
    EXPECT_EQ(Track([&] { frame.TrackedPopup()->close(); }, 0), 0);
    EXPECT_EQ(frame.TrackPopupMenu(kMenus, 2, QPoint(40, 40)), 0);
    EXPECT_FALSE(frame.ChoosePopupItem(ID_COPY));  // no menu open
    EXPECT_TRUE(ran.empty());
}

}  // namespace
