#include "results/ui/forms/FormDefDay.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "platform/system/Clock.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/setup/RelayTimes.h"

#include <QLocale>
#include <QWidget>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kDayControls[] = {
    {.id = CFormDefDay::IDC_DATE, .kind = ControlKind::MonthCal, .row = 0, .col = 0, .rowSpan = 3},
    {.id = CFormDefDay::IDC_NEW_RELAY, .kind = ControlKind::Button, .row = 0, .col = 1, .text = "Nytt lag"},
    {.id = CFormDefDay::IDC_DELETE_DAY, .kind = ControlKind::Button, .row = 1, .col = 1, .text = "Fjern dag"},
    // The pane's spare room, below and right of the controls, which keep their size.
    {.id = 0, .kind = ControlKind::Static, .row = 3, .col = 2, .style = platform::CS_STRETCH},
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
    ShowDate(event ? ::ReadItem(event->Settings(), EventItems::DayDate(Day())) : 0);
}

void CFormDefDay::OnDateChange()
{
    CDataEvent* event = Event();
    if (!event)
        return;
    CBVConfig& settings = event->Settings();
    const int date = DayDateOf(item(IDC_DATE).time());
    const int day = Day();
    const int days = IndexCount(::ReadItem(Host().Competition().Comp(), CompItems::EventDays(EventNumber())));
    for (int d = 1; d <= days; ++d)
        if (d != day && ::ReadItem(settings, EventItems::DayDate(d)) == date) {
            ShowDate(::ReadItem(settings, EventItems::DayDate(day)));
            platform::MessageBox(TextDayInUse(), {}, platform::MessageIcon::Exclamation);
            return;
        }
    ProgramLog().WriteF(__FILE__, __LINE__, 10, "%d", date);
    ::WriteItem(settings, EventItems::DayDate(day), date);
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
}

void CFormDefDay::OnDeleteDay()
{
    CCompetition& comp = Host().Competition();
    const int n = EventNumber();
    if (CDataEvent* event = Event()) {
        const int day = Day();
        for (const RelaySlot& relay : ReadRelaySlots(comp, n))
            if (relay.number != 0 && relay.day == day) {
                platform::MessageBox(TextDeleteTeamsFirst(), {}, platform::MessageIcon::Exclamation);
                return;
            }
        // The day keeps its number; without a date it is no longer shown.
        ::WriteItem(event->Settings(), EventItems::DayDate(day), 0);
        ::WriteItem(comp.Web(), WebItems::EventDirty(n), 1);
        ::WriteItem(comp.Web(), WebItems::kIndexDirty, 1);
    }
    Host().PostRefresh(GetFormId(), REFRESH_DAY);
}

void CFormDefDay::OnNewRelay()
{
    CCompetition& comp = Host().Competition();
    const int n = EventNumber();
    if (CDataEvent* event = Event()) {
        CBVConfig& settings = event->Settings();
        const std::vector<RelaySlot> relays = ReadRelaySlots(comp, n);
        const int day = Day();
        const int duration = ReadRelayTime(::ReadItem(settings, EventItems::kRelayDuration), 0);
        const int start = NextRelayStart(relays, day, duration);
        const int r = IndexCount(::ReadItem(comp.Comp(), CompItems::EventRelays(n))) + 1;
        ::WriteItem(comp.Comp(), CompItems::EventRelays(n), r);
        comp.context[kCtxRelay] = r;
        ::WriteItem(settings, EventItems::RelayNumber(r), NextRelayNumber(relays));
        ::WriteItem(settings, EventItems::RelayDay(r), day);
        ::WriteItem(settings, EventItems::RelayTime(r), RelayTimeText(start));
        ::WriteItem(comp.Web(), WebItems::EventDirty(n), 1);
        ::WriteItem(comp.Web(), WebItems::kIndexDirty, 1);
    }
    Host().PostRefresh(GetFormId(), REFRESH_DAY);
}

}  // namespace results
