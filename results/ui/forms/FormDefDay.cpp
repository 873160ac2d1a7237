#include "results/ui/forms/FormDefDay.h"

#include "foundation/files/BVLog.h"
#include "platform/system/Clock.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/EventSchedule.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"

#include <QLayout>
#include <QLocale>
#include <QWidget>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kDayControls[] = {
    {.id = CFormDefDay::IDC_DATE, .kind = ControlKind::MonthCal, .row = 0, .col = 0, .rowSpan = 3},
    {.id = CFormDefDay::IDC_NEW_RELAY, .kind = ControlKind::Button, .row = 0, .col = 1, .text = "Nytt lag"},
    {.id = CFormDefDay::IDC_DELETE_DAY, .kind = ControlKind::Button, .row = 1, .col = 1, .text = "Fjern dag"},
    // The pane's spare room, right of the controls and below the buttons, in
    // the calendar's rows: the form is no higher than its calendar, so the
    // event form above keeps the rest of the pane for its lists.
    {.id = 0, .kind = ControlKind::Static, .row = 2, .col = 2, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kDayForm{.id = CFormDefDay::IDD, .cx = 220, .cy = 110, .controls = kDayControls};
const platform::TemplateListing kDayFormListed{kDayForm, __FILE__};

// Dates before the program's first year are none the user gave.
constexpr int kFirstDayDate = 20020000;

int DayDateOf(const platform::LocalTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

}  // namespace

CFormDefDay::CFormDefDay(FormHost& host, QWidget* parent) : CResForm(kDayForm, host, parent)
{
    // BVRes speaks Norwegian only: its calendar names months and days so too.
    QWidget* calendar = item(IDC_DATE).widget();
    calendar->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // Its day names are wider than the numbers the calendar measures by.
    calendar->setMinimumWidth(calendar->sizeHint().width() * 8 / 7);
    // It keeps its height at the top of a higher pane.
    calendar->setSizePolicy(calendar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    layout()->setAlignment(calendar, Qt::AlignTop | Qt::AlignLeft);
    OnSelChange(IDC_DATE, [this] { OnDateChange(); });
    OnClick(IDC_NEW_RELAY, [this] { OnNewRelay(); });
    OnClick(IDC_DELETE_DAY, [this] { OnDeleteDay(); });
}

CFormDefDay::~CFormDefDay() = default;

void CFormDefDay::OnInitialUpdate()
{
    CResForm::OnInitialUpdate();
    if (GetFormId() == FORMID_NONE)
        LoadData();
}

int CFormDefDay::EventNumber() { return Host().Competition().context[kCtxEvent]; }
int CFormDefDay::Day() { return Host().Competition().context[kCtxDay]; }
CDataEvent* CFormDefDay::Event() { return Host().Competition().GetEvent(EventNumber()); }

void CFormDefDay::ShowDate(int date)
{
    platform::LocalTime day = platform::Now();
    if (date >= kFirstDayDate) {
        day.year = date / 10000;
        day.month = date / 100 % 100;
        day.day = date % 100;
    }
    item(IDC_DATE).setTime(day);
}

void CFormDefDay::LoadData()
{
    CDataEvent* event = Event();
    ShowDate(event ? EventSchedule(Host().Competition(), *event).DayDate(Day()) : 0);
}

void CFormDefDay::OnDateChange()
{
    CDataEvent* event = Event();
    if (!event)
        return;
    EventSchedule schedule(Host().Competition(), *event);
    const int date = DayDateOf(item(IDC_DATE).time());
    const int day = Day();
    if (schedule.SetDayDate(day, date) == DayChange::DateInUse) {
        ShowDate(schedule.DayDate(day));
        platform::MessageBox(TextDayInUse(), {}, platform::MessageIcon::Exclamation);
        return;
    }
    ProgramLog().WriteF(__FILE__, __LINE__, 10, "%d", date);
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
}

void CFormDefDay::OnDeleteDay()
{
    if (CDataEvent* event = Event()) {
        // The day keeps its number; without a date it is no longer shown.
        if (EventSchedule(Host().Competition(), *event).RemoveDay(Day()) == DayChange::HasRelays) {
            platform::MessageBox(TextDeleteTeamsFirst(), {}, platform::MessageIcon::Exclamation);
            return;
        }
    }
    Host().PostRefresh(GetFormId(), REFRESH_DAY);
}

void CFormDefDay::OnNewRelay()
{
    if (CDataEvent* event = Event()) {
        // An event holds 999 relays; a 1000th is refused with a beep.
        if (const int relay = EventSchedule(Host().Competition(), *event).AddNextRelay(Day()); relay != 0)
            Host().Competition().context[kCtxRelay] = relay;
        else
            platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
    }
    Host().PostRefresh(GetFormId(), REFRESH_DAY);
}

}  // namespace results
