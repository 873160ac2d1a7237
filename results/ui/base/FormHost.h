#pragma once
// What the forms of BVRes ask of the main frame. Forms never call one
// another: they report a move through FormSelChange and, after changing
// data, post WM_FRAME_REFRESH with the level of what they changed.
#include "platform/files/WriteRefusals.h"

#include <QPoint>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {
class KitWindow;
struct MenuItem;
}

namespace results {

class CBusyGate;
class CBVResThread;
class CCompetition;
class CDataClub;
class CDataList;
class CShooterClipboard;
struct ListRequest;

class FormHost {
public:
    virtual ~FormHost() = default;
    // A strip or the tree filled itself at its initial update.
    virtual void FormInit(int formId) = 0;
    // The user chose something in a form: a tab, a tree node (value = its
    // depth, path = the keys root first), a target, a series.
    virtual void FormSelChange(int formId, int value, std::span<const int32_t> path) = 0;
    virtual void FormExpanded(int formId, int level, std::span<const int32_t> path, bool expanded) = 0;
    // Status pane 1, where the forms tell the user what they did.
    virtual void SetStatusText(std::string_view text) = 0;
    // After a form changed data: WM_FRAME_REFRESH posted to the frame, the
    // form's id and the level of what changed (REFRESH_COMP ...). It runs
    // once the form's handler has returned.
    virtual void PostRefresh(int formId, int level) = 0;
    // The forms of the current place load their data again at once, as after
    // a move in the tree (the target commands move the place themselves).
    virtual void ReloadForms() {}
    // The open competition and the program's club register, which the forms
    // show and edit.
    virtual CCompetition& Competition() = 0;
    virtual CDataClub& Clubs() = 0;
    // The program's shooter clipboard, one for the whole run, its list
    // object, and the report form's request, which it fills and hands to the
    // list object: one for the program, so the report form's choices stay
    // from list to list. The start list's printouts reset it before their
    // lists; the exports and the web pages make their own.
    virtual CShooterClipboard& ShooterClipboard() = 0;
    virtual CDataList& Lists() = 0;
    virtual ListRequest& ListsRequest() = 0;
    // A form's right-click menu: popup `position` of the template, its items
    // enabled by the update handlers, the item chosen routed through the
    // frame to the active form first. The command run, 0 none.
    virtual int TrackPopupMenu(std::span<const platform::MenuItem> items, int position, QPoint screenPoint) = 0;
    // The form becomes the view the frame routes commands to first, as the
    // keyboard focus in one of its controls makes it.
    virtual void ActivateForm(platform::KitWindow& /*form*/) {}
    // The data check dialog, one for the program: opened, or a beep while open.
    virtual void OpenVerifyDialog() {}
    // The background worker stopped before a form replaces the files it
    // reads and writes: false when it did not end in time.
    virtual bool StopWorker() { return true; }
    // The frame's busy gate, held while a form's work must meet neither a
    // refresh nor a worker pass; null where there is none.
    virtual CBusyGate* BusyGate() { return nullptr; }
    // The competition choice, as the frame's own command runs it.
    virtual void ChooseCompetition() {}
    // Competition `number` opened in the place of the open one, as if it
    // had been chosen in the competition choice; nothing when it is open.
    virtual void OpenCompetition(int /*number*/) {}
    // The open competition's background worker, null while none runs: a
    // switch of this computer's part in the exchange or the web pages
    // reaches it at once.
    virtual CBVResThread* Worker() { return nullptr; }
    // A form is about to tell these refused writes in its box, each file
    // named: a file found read-only as the edit opened it is not named again
    // in a notice of its own.
    virtual void RefusalsTold(const std::vector<platform::WriteRefusal>& /*told*/) {}
};

}  // namespace results
