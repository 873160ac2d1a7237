#pragma once
// The base of every form the main frame places into a pane: its form id and
// the calls the frame makes on the forms it shows. A placed form gets two
// initial updates, the first while its id is still 0; each form does its
// set-up and first load on one of them.
#include "platform/ui/Dialog.h"
#include "results/ui/forms/FormHost.h"

#include <QApplication>

class CGridList;

namespace results {

class CResForm : public platform::FormView {
public:
    CResForm(const platform::DialogTemplate& tmpl, FormHost& host, QWidget* parent = nullptr)
        : FormView(tmpl, parent), m_host(host)
    {
    }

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

    // Stores what the user is typing, as leaving the edit would: a reload
    // would overwrite it, and Qt tells a widget that is destroyed nothing.
    // The control that had the focus (to give it back after a reload), or
    // null when none of this form had it.
    QWidget* CommitFocusedEdit()
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus))
            return nullptr;
        focus->clearFocus();
        return focus;
    }

protected:
    FormHost& Host() { return m_host; }
    // A grid list of the form's own in the template's custom control `id`,
    // taking the room the layout gives that cell.
    CGridList* PlaceGrid(int id);

private:
    FormHost& m_host;
    int m_formId = 0;
};

}  // namespace results
