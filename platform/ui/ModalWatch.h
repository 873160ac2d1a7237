#pragma once
// Every modal run of the kit (a dialog's DoModal, a message box or a
// chooser of the screen prompter, a popup menu) is told to one watcher
// before it shows. The programs have none, and every run goes ahead. The
// tests' watcher refuses a run their script did not expect: a dialog nobody
// will answer would otherwise wait for a user who never comes, and a test
// that should fail at once would sit until its time-out instead.
#include <functional>
#include <string>

class QWidget;

namespace platform {

enum class ModalKind { Dialog, Message, FileChooser, FolderChooser, ColourChooser, PrinterChooser, PopupMenu };

struct ModalRun {
    ModalKind kind = ModalKind::Dialog;
    // The kit's dialog or the popup menu about to run; none for the screen
    // prompter's boxes and choosers, which are made after the question.
    QWidget* window = nullptr;
    int templateId = 0;  // a kit dialog's template
    std::string text;    // Windows-1252: a dialog's caption, a box's text, a chooser's title
};

// true lets the run go ahead; false refuses it: nothing shows, and the run
// ends as the user's Escape ends it (a dialog with IDCANCEL without its
// OnCancel, a box with its Escape answer, a chooser cancelled, a menu
// closed without a choice).
using ModalWatch = std::function<bool(const ModalRun&)>;

// Puts a watcher in place (an empty one lets every run go ahead).
void SetModalWatch(ModalWatch watch);
// Asked by each modal run before it shows.
bool ModalRunMayStart(const ModalRun& run);

}  // namespace platform
