#pragma once
// The base of every form the main frame places into a pane: its form id and
// the calls the frame makes on the forms it shows. A placed form gets two
// initial updates, the first while its id is still 0; each form does its
// set-up and first load on one of them.
#include "platform/ui/Dialog.h"
#include "results/ui/base/FormHost.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class CGridList;
class QLineEdit;

namespace results {

class CResForm : public platform::FormView {
public:
    CResForm(const platform::DialogTemplate& tmpl, FormHost& host, QWidget* parent = nullptr);
    ~CResForm() override;

    void SetFormId(int id) { m_formId = id; }
    int GetFormId() const { return m_formId; }

    // The initial-update message; the frame sends it, and placing a form
    // in a pane sends it once before the id is set.
    void SendInitialUpdate() { OnInitialUpdate(); }

    // The data shown may have changed: read it again from the files and the
    // navigation state.
    virtual void LoadData() {}
    virtual void SelectTarget(int target) {}
    virtual void SelectSeries(int series) {}
    virtual void FillLog() {}

    // LoadData for the frame's refresh, which nobody at the keyboard asked
    // for: what the user is typing stays as it is. The focus stays where it
    // was; a field the user has changed since entering it keeps the typed
    // text over the one LoadData puts there (leaving it stores it, as ever);
    // an open grid editor stays open, and a form that cannot reload under
    // one reloads once it has closed (ReloadIfOwed). Nothing is stored and
    // nothing is closed, so the user's own Escape is still the only cancel.
    void Reload();
    // The reload that waited for a grid editor, when it has closed; the
    // frame asks at every refresh.
    void ReloadIfOwed();

    // Stores what the user is typing, as leaving the edit would: for a form
    // that goes (another tab, another competition, the program's end), since
    // Qt tells a widget that is destroyed nothing. The control that had the
    // focus, or null when none of this form had it.
    QWidget* CommitFocusedEdit();

    // F1 asks the frame for the page of the place when the form chooses
    // what is shown rather than shows it (the tree, the tab strips).
    void WinHelp(uint32_t data, int command) override;

    // Every edit, click, command and grid message of the form: a write the
    // disk or the system refused in it is told at once, each file with why,
    // in one box, and the form shows again what the files hold.
    void RunHandler(const std::function<void()>& handler) override;

protected:
    // The tree and the tab strips have no page of their own: their help is
    // the page of the form they put in the panes.
    virtual bool HelpIsThePlaces() const { return false; }
    FormHost& Host() { return m_host; }
    // A grid list of the form's own in the template's custom control `id`,
    // taking the room the layout gives that cell.
    CGridList* PlaceGrid(int id);
    // A form whose LoadData leaves an open grid editor, its row and its
    // choice lists alone says so; any other form's reload waits for the
    // editor to close.
    virtual bool ReloadsAroundOpenEditor() const { return false; }
    // LoadData left part of the form as it was for an open editor: the rest
    // follows once the editor has closed.
    void OweReload() { m_reloadOwed = true; }
    // An in-place editor of one of the form's grids is open.
    bool GridEditorOpen() const;

private:
    void FocusMoved(QWidget* now);
    // The box of the refused writes of the form's edits, once their event
    // is over, and the form shown again as the files are.
    static void TellRefusals(QPointer<CResForm> form, const std::vector<platform::WriteRefusal>& refused);

    FormHost& m_host;
    int m_formId = 0;
    bool m_reloadOwed = false;
    // The one-line field of the form that has the focus, with the text it
    // showed when the user entered it: what differs from it was typed.
    QPointer<QLineEdit> m_focusLine;
    QString m_textAtFocus;
    QMetaObject::Connection m_focusWatch;
    // Refused writes not told yet; null when none wait.
    std::shared_ptr<std::vector<platform::WriteRefusal>> m_refusalsToTell;
};

// A form's own message after work the disk refused part of: each file not
// written and why come first, taken from the edit's watch so that the form
// does not tell them a second time.
std::string WithWriteRefusals(const std::string& text);

}  // namespace results
