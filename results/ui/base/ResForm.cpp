#include "results/ui/base/ResForm.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/files/WriteRefusals.h"
#include "platform/ui/Prompter.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/frame/HelpPlace.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace results {

namespace {

// The one-line text field a focus widget types into: an edit, or the edit
// of a combo box with a text of its own.
QLineEdit* LineOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        return combo->lineEdit();
    return nullptr;
}

}  // namespace

CResForm::CResForm(const platform::DialogTemplate& tmpl, FormHost& host, QWidget* parent)
    : FormView(tmpl, parent), m_host(host)
{
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

// The focus moves while the windows go, after this part of the form is gone.
CResForm::~CResForm() { disconnect(m_focusWatch); }

void CResForm::RunHandler(const std::function<void()>& handler)
{
    std::vector<platform::WriteRefusal> refused;
    {
        platform::WriteRefusalWatch watch;
        handler();
        refused = watch.Take();
    }
    if (refused.empty())
        return;
    // One box: a register this edit opened and found read-only is named in it.
    m_host.RefusalsTold(refused);
    // The box and the reload wait until the event that brought the edit is
    // over: the control that sent it (a list's tick under the mouse, a grid's
    // cell) is still handling it, and the reload would rebuild it under its
    // feet, or the box's own loop would let the refresh do so. Refusals of
    // more edits before then join the same box.
    if (m_refusalsToTell) {
        m_refusalsToTell->insert(m_refusalsToTell->end(), refused.begin(), refused.end());
        return;
    }
    m_refusalsToTell = std::make_shared<std::vector<platform::WriteRefusal>>(std::move(refused));
    // The box comes even when the form goes first (another tab, another
    // competition): the edit was refused all the same.
    QMetaObject::invokeMethod(
        qApp, [form = QPointer<CResForm>(this), told = m_refusalsToTell] { TellRefusals(form, *told); },
        Qt::QueuedConnection);
}

void CResForm::TellRefusals(QPointer<CResForm> form, const std::vector<platform::WriteRefusal>& refused)
{
    if (form)
        form->m_refusalsToTell.reset();
    // The box's own loop may close the form (another tab, the program's end).
    platform::MessageBox(WriteRefusalMessage(refused, TextEditNotStored()), {}, platform::MessageIcon::Stop);
    if (form)
        form->LoadData();
}

std::string WithWriteRefusals(const std::string& text)
{
    const std::vector<platform::WriteRefusal> refused = platform::TakeWriteRefusals();
    return refused.empty() ? text : WriteRefusalLines(refused) + text;
}

void CResForm::WinHelp(uint32_t data, int command)
{
    if (command == platform::HELP_WINDOW_TOPIC && HelpIsThePlaces())
        platform::FormView::WinHelp(0, kHelpPlaceCommand);
    else
        platform::FormView::WinHelp(data, command);
}

void CResForm::FocusMoved(QWidget* now)
{
    QLineEdit* line = now && isAncestorOf(now) ? LineOf(now) : nullptr;
    if (line == m_focusLine)
        return;
    m_focusLine = line;
    m_textAtFocus = line ? line->text() : QString();
}

CGridList* CResForm::PlaceGrid(int id)
{
    auto* grid = new CGridList(this);
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetCustomControl(id, grid);
    grid->SetControlId(id);
    return grid;
}

bool CResForm::GridEditorOpen() const
{
    // The grid has no meta-object of its own: a cast tells it from the
    // form's other scroll areas.
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>())
        if (auto* grid = dynamic_cast<CGridList*>(area); grid && grid->Editor() != nullptr)
            return true;
    return false;
}

void CResForm::Reload()
{
    m_reloadOwed = false;
    if (GridEditorOpen() && !ReloadsAroundOpenEditor()) {
        m_reloadOwed = true;
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    QPointer<QWidget> kept = focus && isAncestorOf(focus) ? focus : nullptr;
    QPointer<QLineEdit> line = kept ? LineOf(kept) : nullptr;
    if (line != m_focusLine)
        FocusMoved(kept);
    const bool typed = line && line->text() != m_textAtFocus;
    const QString text = line ? line->text() : QString();
    const int cursor = line ? line->cursorPosition() : 0;
    const int selStart = line ? line->selectionStart() : -1;
    const int selLength = line ? line->selectionLength() : 0;

    LoadData();

    if (line) {
        if (!typed) {
            // Nothing typed yet: the field shows the files, and what the
            // user types from here is told from that.
            m_textAtFocus = line->text();
        } else if (line->text() != text) {
            line->setText(text);
            line->setModified(true);
            if (selStart >= 0)
                line->setSelection(selStart, selLength);
            else
                line->setCursorPosition(cursor);
        }
    }
    if (kept && kept->isVisible() && kept->isEnabled() && !kept->hasFocus())
        kept->setFocus();
}

void CResForm::ReloadIfOwed()
{
    if (m_reloadOwed && !GridEditorOpen())
        Reload();
}

QWidget* CResForm::CommitFocusedEdit()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return nullptr;
    focus->clearFocus();
    return focus;
}

}  // namespace results
