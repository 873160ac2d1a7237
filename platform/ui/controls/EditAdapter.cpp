#include "platform/ui/controls/EditAdapter.h"

#include "platform/ui/KitWindow.h"
#include "platform/ui/UiText.h"

#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace platform {
namespace {

// A field the user cannot type in shows the window's colour behind its
// text, as read-only fields do in the users' other programs: a count or a
// sum shown in a form does not look like a field to type in.
void ShowReadOnly(QLineEdit* edit, bool on)
{
    edit->setReadOnly(on);
    QPalette palette = edit->palette();
    const QPalette plain = edit->parentWidget() ? edit->parentWidget()->palette() : QPalette();
    palette.setColor(QPalette::Base, on ? plain.color(QPalette::Window) : plain.color(QPalette::Base));
    edit->setPalette(palette);
}

}  // namespace

std::unique_ptr<ControlAdapter> EditAdapter::Build(const ControlTemplate& t, ControlBuild& build)
{
    if (t.style & CS_MULTILINE) {
        auto* edit = new QPlainTextEdit(build.parent);
        edit->setTabChangesFocus(true);
        edit->setReadOnly(t.style & CS_READONLY);
        if (t.limit > 0)
            edit->setProperty("bvLimit", t.limit);
        return std::make_unique<MultiLineEditAdapter>(edit, t.id);
    }
    auto* edit = new QLineEdit(build.parent);
    if (t.limit > 0)
        edit->setMaxLength(t.limit);
    if (t.style & CS_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    ShowReadOnly(edit, (t.style & CS_READONLY) != 0);
    edit->setFrame(!(t.style & CS_NOBORDER));
    if (t.style & CS_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    if (t.style & CS_RIGHT)
        edit->setAlignment(Qt::AlignRight);
    return std::make_unique<EditAdapter>(edit, t.id);
}

EditAdapter::EditAdapter(QLineEdit* edit, int id) : ControlAdapter(edit, id), m_edit(edit) {}

void EditAdapter::Wire(KitWindow& window, QObject* context)
{
    QObject::connect(m_edit, &QLineEdit::textChanged, context,
                     [w = &window, id = Id()] { w->SendNotify(id, Notify::Change); });
}

void EditAdapter::SetText(std::string_view text)
{
    m_edit->setText(ToQt(text));
    // A text the program puts into a field shows from its start, however
    // long; the field the user is in keeps the caret at the end, where
    // typing goes on.
    if (!m_edit->hasFocus())
        m_edit->setCursorPosition(0);
}

std::string EditAdapter::Text() const
{
    return FromQt(m_edit->text());
}

void EditAdapter::SetReadOnly(bool on)
{
    ShowReadOnly(m_edit, on);
}

void EditAdapter::SelectAll()
{
    m_edit->selectAll();
}

MultiLineEditAdapter::MultiLineEditAdapter(QPlainTextEdit* edit, int id) : ControlAdapter(edit, id), m_edit(edit) {}

void MultiLineEditAdapter::Wire(KitWindow& window, QObject* context)
{
    QPlainTextEdit* e = m_edit;
    QObject::connect(e, &QPlainTextEdit::textChanged, context, [w = &window, id = Id(), e] {
        int limit = e->property("bvLimit").toInt();
        if (limit > 0 && e->toPlainText().size() > limit) {
            // Too long a text is cut back, as an edit with a limit refuses
            // the characters past it.
            QSignalBlocker quiet(e);
            e->setPlainText(e->toPlainText().left(limit));
            e->moveCursor(QTextCursor::End);
        }
        w->SendNotify(id, Notify::Change);
    });
}

void MultiLineEditAdapter::SetText(std::string_view text)
{
    m_edit->setPlainText(ToQt(text));
}

std::string MultiLineEditAdapter::Text() const
{
    return FromQt(m_edit->toPlainText());
}

void MultiLineEditAdapter::SetReadOnly(bool on)
{
    m_edit->setReadOnly(on);
}

}  // namespace platform
