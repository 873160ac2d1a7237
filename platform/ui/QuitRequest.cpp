#include "platform/ui/QuitRequest.h"

#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_quit{false};

}  // namespace

bool QuitRequested() { return g_quit.load(); }

void ForgetQuitRequest() { g_quit = false; }

void EndModalRunsForQuit()
{
    g_quit = true;
    // Every window of the program, nested runs included: each run's loop
    // returns once the one inside it has.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* menu = qobject_cast<QMenu*>(window)) {
            menu->close();
            continue;
        }
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isModal())
            continue;
        if (auto* kit = dynamic_cast<Dialog*>(dialog))
            kit->EndForQuit();
        else
            dialog->reject();
    }
}

}  // namespace platform
