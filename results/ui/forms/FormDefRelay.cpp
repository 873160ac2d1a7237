/*
 * Edits one relay of the current event through an EventSchedule that is built anew for each action
 * from the navigation state's event, relay and day. Every handler calls Schedule() first and does
 * nothing when the event number has no event object. Times pass between the pickers and the
 * schedule as hours × 100 + minutes. A change of the start or a deletion posts a relay refresh,
 * while the two moves of the day's starts store all moved starts and post an event refresh.
 */
#include "results/ui/forms/FormDefRelay.h"

#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"

namespace results {
namespace {

using platform::ControlKind;

// Grid places of the form's controls; the ids are the header's, so the handlers bound in the
// constructor find them.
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
// The base form builds its controls from this template; the listing pairs the template with this
// source file's name for the template list.
const platform::DialogTemplate kRelayForm{.id = CFormDefRelay::IDD, .cx = 220, .cy = 60, .controls = kRelayControls};
const platform::TemplateListing kRelayFormListed{kRelayForm, __FILE__};

// The time a relay that never got one is shown with: the creation's.
constexpr int kRelayStartShown = kFirstRelayStart;

// The stop beep through the current prompter, given when neither move of the day's starts can be
// computed.
void RelayErrorBeep() { platform::CurrentPrompter().Beep(platform::BeepKind::Stop); }

}  // namespace

// The pickers store at every selection change, but the comment only when it loses focus, so typing
// writes nothing until the user leaves the box.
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

// The controls are filled here only while GetFormId() is FORMID_NONE; with any other id this call
// loads nothing.
void CFormDefRelay::OnInitialUpdate()
{
    CResForm::OnInitialUpdate();
    if (GetFormId() == FORMID_NONE)
        LoadData();
}

// Both read the context at each call, so every handler acts on the event and relay that are
// current at that moment.
int CFormDefRelay::EventNumber() { return Host().Competition().context[kCtxEvent]; }
int CFormDefRelay::Relay() { return Host().Competition().context[kCtxRelay]; }

// A fresh schedule over the competition and the event object on each call; nullopt when GetEvent
// finds no event for the number, which each caller takes as "do nothing".
std::optional<EventSchedule> CFormDefRelay::Schedule()
{
    CDataEvent* event = Host().Competition().GetEvent(EventNumber());
    if (!event)
        return std::nullopt;
    return std::optional<EventSchedule>(std::in_place, Host().Competition(), *event);
}

// Example: a picker at 14:35 gives 14 × 100 + 35 = 1435.
int CFormDefRelay::PickerTime(int id) const
{
    const platform::LocalTime t = item(id).time();
    return t.hour * 100 + t.minute;
}

// Example: 2530 gives hour 2530 / 100 % 24 = 1 and minute 30, so hours past 23 wrap on the clock.
void CFormDefRelay::ShowTime(int id, int time)
{
    // Only the time of day counts; any valid date carries it.
    item(id).setTime(platform::LocalTime{.year = 2000, .month = 1, .day = 1, .hour = time / 100 % 24,
                                         .minute = time % 100});
}

// RelayStartTime gets kRelayStartShown as the value to show for a relay without a start of its
// own; the duration is the event's and the same for every relay.
void CFormDefRelay::LoadData()
{
    const std::optional<EventSchedule> schedule = Schedule();
    if (!schedule)
        return;
    const int r = Relay();
    ShowTime(IDC_START, schedule->RelayStartTime(r, kRelayStartShown));
    ShowTime(IDC_DURATION, schedule->RelayDuration());
    item(IDC_COMMENT).setText(schedule->RelayComment(r));
}

// Stores the start at each picker change and posts REFRESH_RELAY under this form's id.
void CFormDefRelay::OnStartChange()
{
    if (std::optional<EventSchedule> schedule = Schedule()) {
        schedule->SetRelayStart(Relay(), PickerTime(IDC_START));
        Host().PostRefresh(GetFormId(), REFRESH_RELAY);
    }
}

// Stores the event's time per relay and posts no refresh.
void CFormDefRelay::OnDurationChange()
{
    if (std::optional<EventSchedule> schedule = Schedule())
        schedule->SetRelayDuration(PickerTime(IDC_DURATION));
}

// Only the first kCommentChars (31) characters of the text are stored; a longer comment is cut,
// not refused.
void CFormDefRelay::OnCommentKillFocus()
{
    if (std::optional<EventSchedule> schedule = Schedule())
        schedule->SetRelayComment(Relay(), item(IDC_COMMENT).text().substr(0, kCommentChars));
}

// The message shows only for RelayRemoval::HasShooters; the relay refresh is posted for every
// outcome once a schedule exists.
void CFormDefRelay::OnDeleteRelay()
{
    std::optional<EventSchedule> schedule = Schedule();
    if (!schedule)
        return;
    // Only an empty relay goes: its number gone, the index stays unused. A
    // locked relay has a state of its own and stays as well.
    if (schedule->RemoveRelay(Relay()) == RelayRemoval::HasShooters)
        platform::MessageBox(TextDeleteShootersFirst(), {}, platform::MessageIcon::Exclamation);
    Host().PostRefresh(GetFormId(), REFRESH_RELAY);
}

// Both buttons share MoveDayStarts and differ only in the pause flag.
void CFormDefRelay::OnSetTimes() { MoveDayStarts(false); }
void CFormDefRelay::OnInsertPause() { MoveDayStarts(true); }

// The spaced move starts from the start picker's time, the paused move does not use it; both take
// the picker's duration. An empty result beeps and stores nothing.
void CFormDefRelay::MoveDayStarts(bool pause)
{
    std::optional<EventSchedule> schedule = Schedule();
    if (!schedule)
        return;
    // An event without relays has none of the day's either.
    const std::vector<RelaySlot> relays = schedule->Relays();
    const int day = Host().Competition().context[kCtxDay];
    const int r = Relay();
    const int duration = PickerTime(IDC_DURATION);
    const auto moved = pause ? PausedRelayStarts(relays, day, r, duration)
                             : SpacedRelayStarts(relays, day, r, PickerTime(IDC_START), duration);
    if (!moved) {
        RelayErrorBeep();
        return;
    }
    schedule->SetRelayStarts(*moved);
    // The picker takes the current relay's new start, so the form shows what was stored without a
    // reload; if the relay is not among the moved ones the picker keeps its value.
    for (const RelayStart& start : *moved)
        if (start.index == r)
            ShowTime(IDC_START, start.time);
    // REFRESH_EVENT, since the starts of several relays of the day may have moved.
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
}

}  // namespace results
