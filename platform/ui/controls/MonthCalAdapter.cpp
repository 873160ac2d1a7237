/*
 * Wraps a calendar widget as a control. Build makes a calendar whose weeks start on Monday and
 * which shows no week numbers. Wire turns the user's change of day into a SelChange for the
 * window. SetTime and Time carry the chosen day in and out as a LocalTime.
 */
#include "platform/ui/controls/MonthCalAdapter.h"

#include "platform/ui/KitWindow.h"

#include <QCalendarWidget>
#include <QSignalBlocker>

namespace platform {

std::unique_ptr<ControlAdapter> MonthCalAdapter::Build(const ControlTemplate& t, ControlBuild& build)
{
    auto* calendar = new QCalendarWidget(build.parent);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return std::make_unique<MonthCalAdapter>(calendar, t.id);
}

MonthCalAdapter::MonthCalAdapter(QCalendarWidget* calendar, int id) : ControlAdapter(calendar, id), m_calendar(calendar) {}

void MonthCalAdapter::Wire(KitWindow& window, QObject* context)
{
    QObject::connect(m_calendar, &QCalendarWidget::selectionChanged, context,
                     [w = &window, id = Id()] { w->SendNotify(id, Notify::SelChange); });
}

// The program's own choice of day is quiet, as the date picker's is.
void MonthCalAdapter::SetTime(const LocalTime& t)
{
    QSignalBlocker quiet(m_calendar);
    m_calendar->setSelectedDate(QDate(t.year, t.month, t.day));
}

LocalTime MonthCalAdapter::Time() const
{
    const QDate d = m_calendar->selectedDate();
    // Only the date and the weekday are filled in; the time fields stay as LocalTime's default
    // construction leaves them.
    LocalTime t;
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    // QDate counts Monday as 1 through Sunday as 7, so the remainder makes Sunday 0 and leaves
    // Monday to Saturday at 1 to 6: for example, 7 % 7 = 0.
    t.dayOfWeek = d.dayOfWeek() % 7;
    return t;
}

}  // namespace platform
