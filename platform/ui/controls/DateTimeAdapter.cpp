#include "platform/ui/controls/DateTimeAdapter.h"

#include "platform/ui/KitWindow.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <algorithm>
#include <functional>

namespace platform {
namespace {

// A time of day typed as in the users' other programs. A click selects the
// part under it (hours, minutes, seconds), the focus by Tab the first part
// and by Shift+Tab the last. Digits replace the selected part: the second
// digit, or a first that no second could follow ("7" for an hour), ends
// the part and selects the next one. Tab and Shift+Tab go from part to part
// before they leave the picker. A part typed half (a single "0") counts
// once Enter is pressed or the picker is left.
//
// The program hears of the time once, when the picker is left or Enter is
// pressed, not of each part: what it does with a time (stores it, sorts
// the relays by it, builds the tree again) must not land between two keys
// of one time. For the same reason a time the program shows meanwhile does
// not replace one the user has begun to change; leaving the picker stores
// what it shows.
class TimePicker : public QTimeEdit {
public:
    explicit TimePicker(QWidget* parent) : QTimeEdit(parent)
    {
        lineEdit()->installEventFilter(this);
        // A change without the keyboard in the picker (the wheel over it)
        // is told at once.
        QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!m_quiet && !hasFocus())
                Tell();
        });
        m_told = time();
    }
    void OnChange(std::function<void()> changed) { m_changed = std::move(changed); }

    // The program's time, shown unless the user is changing the picker.
    void ShowProgramTime(const QDateTime& t)
    {
        if (Changing())
            return;
        m_told = t.time();
        if (t.time() == time() && t.date() == date())
            return;
        // Setting the text moves the cursor to its end: the part the user
        // has just clicked stays the one the next digit goes to.
        const int part = currentSectionIndex();
        m_quiet = true;
        setDateTime(t);
        m_quiet = false;
        m_told = time();
        if (hasFocus())
            SelectPart(part);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const bool back = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                TakeHalfTyped();
                const int next = currentSectionIndex() + (back ? -1 : 1);
                if (next >= 0 && next < sectionCount()) {
                    SelectPart(next);
                    return true;
                }
            }
        }
        return QTimeEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int key = e->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            TypeDigit(key - Qt::Key_0);
            e->accept();
            return;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter)
            TakeHalfTyped();
        else
            m_half = -1;
        QTimeEdit::keyPressEvent(e);
        // The arrows change the part that is selected; it stays selected.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
            SelectPart(currentSectionIndex());
        if (enter)
            Tell();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QTimeEdit::focusInEvent(e);
        m_half = -1;
        if (e->reason() == Qt::TabFocusReason)
            SelectPart(0);
        else if (e->reason() == Qt::BacktabFocusReason)
            SelectPart(sectionCount() - 1);
        else if (e->reason() != Qt::MouseFocusReason)
            SelectPart(currentSectionIndex());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QTimeEdit::focusOutEvent(e);
        if (e->reason() == Qt::PopupFocusReason)
            return;
        TakeHalfTyped();
        Tell();
    }
    // A click in the text selects the part under the pointer. The part is
    // taken from where the button is let go, not from the cursor: a second
    // click soon after one (a secretary clicking the hours again for the
    // next relay) is a double click that selects a word, and a third is one
    // that selects the whole text with the cursor at its end, in the last
    // part, where the digits would then go.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(e);
            QTimeEdit::eventFilter(watched, e);
            if (mouse->button() == Qt::LeftButton) {
                m_half = -1;
                SelectPart(PartAt(lineEdit()->cursorPositionAt(mouse->position().toPoint())));
            }
            return false;
        }
        return QTimeEdit::eventFilter(watched, e);
    }

private:
    // The user has begun to change the time and not left the picker.
    bool Changing() const { return hasFocus() && (m_half >= 0 || time() != m_told); }
    // The program hears of a time it has not heard of.
    void Tell()
    {
        if (time() == m_told)
            return;
        m_told = time();
        if (m_changed)
            m_changed();
    }
    // The part at a place in the text: the text is two digits a part with a
    // ":" between, and the place just after a part's digits is that part's.
    int PartAt(int position) const
    {
        const int part = static_cast<int>(lineEdit()->text().left(position).count(QLatin1Char(':')));
        return std::min(part, sectionCount() - 1);
    }
    void SelectPart(int index)
    {
        if (index < 0 || index >= sectionCount())
            return;
        setCurrentSectionIndex(index);
        setSelectedSection(sectionAt(index));
    }
    // The highest first digit a part can take and still need a second.
    int HighestFirst(Section part) const { return part == HourSection ? 2 : 5; }
    int Limit(Section part) const { return part == HourSection ? 23 : 59; }
    QTime WithPart(Section part, int value) const
    {
        const QTime t = time();
        switch (part) {
        case HourSection: return QTime(value, t.minute(), t.second());
        case MinuteSection: return QTime(t.hour(), value, t.second());
        case SecondSection: return QTime(t.hour(), t.minute(), value);
        default: return t;
        }
    }
    void Show(const QTime& t)
    {
        m_quiet = true;
        setTime(t);
        m_quiet = false;
    }
    void TypeDigit(int digit)
    {
        const int index = currentSectionIndex();
        const Section part = sectionAt(index);
        if (part != HourSection && part != MinuteSection && part != SecondSection)
            return;
        if (m_half < 0 && digit <= HighestFirst(part)) {
            // The first of two digits: shown, and counted when the part ends.
            m_half = digit;
            Show(WithPart(part, digit));
            SelectPart(index);
            return;
        }
        int value = m_half < 0 ? digit : m_half * 10 + digit;
        if (value > Limit(part))
            value = digit;
        m_half = -1;
        Show(WithPart(part, value));
        SelectPart(std::min(index + 1, sectionCount() - 1));
    }
    void TakeHalfTyped()
    {
        if (m_half < 0)
            return;
        const int value = m_half;
        m_half = -1;
        Show(WithPart(sectionAt(currentSectionIndex()), value));
    }

    std::function<void()> m_changed;
    int m_half = -1;  // the first digit of the part being typed, -1 none
    QTime m_told;     // the time the program showed or heard of last
    bool m_quiet = false;
};

}  // namespace

std::unique_ptr<ControlAdapter> DateTimeAdapter::BuildDate(const ControlTemplate& t, ControlBuild& build)
{
    auto* date = new QDateEdit(build.parent);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return std::make_unique<DateTimeAdapter>(date, t.id);
}

std::unique_ptr<ControlAdapter> DateTimeAdapter::BuildTime(const ControlTemplate& t, ControlBuild& build)
{
    auto* time = new TimePicker(build.parent);
    time->setDisplayFormat((t.style & CS_NO_SECONDS) ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    return std::make_unique<DateTimeAdapter>(time, t.id);
}

// The picker holds the day and the time of day as they are written, not an
// instant: it counts them in UTC, a zone without summer time, so that no
// time is turned into another by this computer's zone (Qt would take a
// local value to UTC first, 09:05 in Oslo showing as 08:05), and every time
// of day exists, the hour the clocks skip in spring too.
DateTimeAdapter::DateTimeAdapter(QDateTimeEdit* edit, int id) : ControlAdapter(edit, id), m_edit(edit)
{
    m_edit->setTimeSpec(Qt::UTC);
}

void DateTimeAdapter::Wire(KitWindow& window, QObject* context)
{
    auto notify = [w = &window, id = Id()] { w->SendNotify(id, Notify::SelChange); };
    if (auto* picker = dynamic_cast<TimePicker*>(m_edit)) {
        picker->OnChange(notify);
        // Nothing is told once the window's connections are gone.
        QObject::connect(context, &QObject::destroyed, picker, [picker] { picker->OnChange({}); });
        return;
    }
    QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, context, notify);
}

void DateTimeAdapter::SetTime(const LocalTime& t)
{
    // A time picker given no day keeps its own.
    QDate day(t.year, t.month, t.day);
    if (!day.isValid())
        day = m_edit->date();
    const QDateTime shown(day, QTime(t.hour, t.minute, t.second), Qt::UTC);
    if (auto* picker = dynamic_cast<TimePicker*>(m_edit)) {
        picker->ShowProgramTime(shown);
        return;
    }
    QSignalBlocker quiet(m_edit);
    m_edit->setDateTime(shown);
}

LocalTime DateTimeAdapter::Time() const
{
    QDateTime dt = m_edit->dateTime();
    LocalTime t;
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    t.dayOfWeek = dt.date().dayOfWeek() % 7;
    t.hour = dt.time().hour();
    t.minute = dt.time().minute();
    t.second = dt.time().second();
    return t;
}

}  // namespace platform
