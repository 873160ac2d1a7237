#pragma once
// A month's calendar: the chosen day as a LocalTime in and out, as the date
// picker gives it; the user's choice of another day tells the window as a
// selection change.
#include "platform/ui/controls/ControlAdapter.h"

class QCalendarWidget;

namespace platform {

class MonthCalAdapter : public ControlAdapter {
public:
    static std::unique_ptr<ControlAdapter> Build(const ControlTemplate& t, ControlBuild& build);
    MonthCalAdapter(QCalendarWidget* calendar, int id);
    void Wire(KitWindow& window, QObject* context) override;
    void SetTime(const LocalTime& time) override;
    LocalTime Time() const override;

private:
    QCalendarWidget* m_calendar;
};

}  // namespace platform
