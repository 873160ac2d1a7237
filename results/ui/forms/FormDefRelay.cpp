#include "results/ui/forms/FormDefRelay.h"

#include "foundation/files/ConfigItem.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/setup/RelayTimes.h"

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kRelayControls[] = {
    {.id = CFormDefRelay::IDC_START_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "Skytetid"},
    {.id = CFormDefRelay::IDC_START, .kind = ControlKind::Time, .row = 0, .col = 1, .style = platform::CS_NO_SECONDS},
    {.id = CFormDefRelay::IDC_DELETE_RELAY, .kind = ControlKind::Button, .row = 0, .col = 2, .text = "Fjern lag"},
    {.id = CFormDefRelay::IDC_DURATION_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .text = "Tid pr. lag"},
    {.id = CFormDefRelay::IDC_DURATION, .kind = ControlKind::Time, .row = 1, .col = 1,
     .style = platform::CS_NO_SECONDS},
    {.id = CFormDefRelay::IDC_SET_TIMES, .kind = ControlKind::Button, .row = 1, .col = 2, .text = "Sett skytetider"},
    {.id = CFormDefRelay::IDC_COMMENT_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .text = "Kommentar"},
    {.id = CFormDefRelay::IDC_COMMENT, .kind = ControlKind::Edit, .row = 2, .col = 1,
     .limit = CFormDefRelay::kCommentChars},
    {.id = CFormDefRelay::IDC_INSERT_PAUSE, .kind = ControlKind::Button, .row = 2, .col = 2, .text = "Sett inn pause"},
    // The pane's spare room, below and right of the controls, which keep their size.
    {.id = 0, .kind = ControlKind::Static, .row = 3, .col = 3, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kRelayForm{.id = CFormDefRelay::IDD, .cx = 220, .cy = 60, .controls = kRelayControls};
const platform::TemplateListing kRelayFormListed{kRelayForm, __FILE__};

// The time a relay that never got one is shown with: the creation's.
constexpr int kRelayStartShown = kFirstRelayStart;

void RelayErrorBeep() { platform::CurrentPrompter().Beep(platform::BeepKind::Stop); }

}  // namespace

CFormDefRelay::CFormDefRelay(FormHost& host, QWidget* parent) : CResForm(kRelayForm, host, parent)
{
    OnSelChange(IDC_START, [this] { OnStartChange(); });
    OnSelChange(IDC_DURATION, [this] { OnDurationChange(); });
    OnKillFocus(IDC_COMMENT, [this] { OnCommentKillFocus(); });
    OnClick(IDC_DELETE_RELAY, [this] { OnDeleteRelay(); });
    OnClick(IDC_SET_TIMES, [this] { OnSetTimes(); });
    OnClick(IDC_INSERT_PAUSE, [this] { OnInsertPause(); });
}

CFormDefRelay::~CFormDefRelay() = default;

void CFormDefRelay::OnInitialUpdate()
{
    CResForm::OnInitialUpdate();
    if (GetFormId() == FORMID_NONE)
        LoadData();
}

int CFormDefRelay::EventNumber() { return Host().Competition().context[kCtxEvent]; }
int CFormDefRelay::Relay() { return Host().Competition().context[kCtxRelay]; }
CDataEvent* CFormDefRelay::Event() { return Host().Competition().GetEvent(EventNumber()); }

int CFormDefRelay::PickerTime(int id) const
{
    const platform::LocalTime t = item(id).time();
    return t.hour * 100 + t.minute;
}

void CFormDefRelay::ShowTime(int id, int time)
{
    // Only the time of day counts; any valid date carries it.
    item(id).setTime(platform::LocalTime{.year = 2000, .month = 1, .day = 1, .hour = time / 100 % 24,
                                         .minute = time % 100});
}

void CFormDefRelay::LoadData()
{
    CDataEvent* event = Event();
    if (!event)
        return;
    CBVConfig& settings = event->Settings();
    const int r = Relay();
    ShowTime(IDC_START, ReadRelayTime(::ReadItem(settings, EventItems::RelayTime(r)), kRelayStartShown));
    ShowTime(IDC_DURATION, ReadRelayTime(::ReadItem(settings, EventItems::kRelayDuration), 0));
    item(IDC_COMMENT).setText(::ReadItem(settings, EventItems::RelayText(r)));
}

void CFormDefRelay::OnStartChange()
{
    if (CDataEvent* event = Event()) {
        ::WriteItem(event->Settings(), EventItems::RelayTime(Relay()), RelayTimeText(PickerTime(IDC_START)));
        Host().PostRefresh(GetFormId(), REFRESH_RELAY);
    }
}

void CFormDefRelay::OnDurationChange()
{
    if (CDataEvent* event = Event())
        ::WriteItem(event->Settings(), EventItems::kRelayDuration, RelayTimeText(PickerTime(IDC_DURATION)));
}

void CFormDefRelay::OnCommentKillFocus()
{
    CDataEvent* event = Event();
    if (!event)
        return;
    const std::string text = item(IDC_COMMENT).text().substr(0, kCommentChars);
    const ConfigTextItem comment = EventItems::RelayText(Relay());
    if (text != ::ReadItem(event->Settings(), comment))
        ::WriteItem(event->Settings(), comment, text);
}

void CFormDefRelay::OnDeleteRelay()
{
    CDataEvent* event = Event();
    if (!event)
        return;
    const int r = Relay();
    std::string label;
    int state = 0;
    // Only an empty relay goes: its number gone, the index stays unused. A
    // locked relay has a state of its own and stays as well.
    if (event->RelayLabel(r, label, state) != 0) {
        if (state == 1)
            ::WriteItem(event->Settings(), EventItems::RelayNumber(r), 0);
        else
            platform::MessageBox(TextDeleteShootersFirst(), {}, platform::MessageIcon::Exclamation);
    }
    Host().PostRefresh(GetFormId(), REFRESH_RELAY);
}

void CFormDefRelay::OnSetTimes() { MoveDayStarts(false); }
void CFormDefRelay::OnInsertPause() { MoveDayStarts(true); }

void CFormDefRelay::MoveDayStarts(bool pause)
{
    CDataEvent* event = Event();
    if (!event)
        return;
    CCompetition& comp = Host().Competition();
    // An event without relays has none of the day's either.
    const std::vector<RelaySlot> relays = ReadRelaySlots(comp, EventNumber());
    const int day = comp.context[kCtxDay];
    const int r = Relay();
    const int duration = PickerTime(IDC_DURATION);
    const auto moved = pause ? PausedRelayStarts(relays, day, r, duration)
                             : SpacedRelayStarts(relays, day, r, PickerTime(IDC_START), duration);
    if (!moved) {
        RelayErrorBeep();
        return;
    }
    for (const RelayStart& start : *moved) {
        ::WriteItem(event->Settings(), EventItems::RelayTime(start.index), RelayTimeText(start.time));
        if (start.index == r)
            ShowTime(IDC_START, start.time);
    }
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
}

}  // namespace results
