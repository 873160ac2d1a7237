/*
 * Builds the exchange form from a control template and binds each control to a handler that writes
 * one exchange setting into the competition's exchange config, most of them then reloading the
 * whole form through LoadData. LoadData refreshes the config and shows it again: the two switches,
 * the interval, the event's type, prefix and type-specific fields, and the start-score choices.
 * The event controls are enabled only while AtEvent holds. m_loading is raised around every
 * programmatic write to a control, so the change, focus and selection handlers do not store that
 * value back. FillLog reads the competition folder's exchange log into the activity and error
 * lists.
 */
#include "results/ui/exchange/FormExchange.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/ui/windows/FolderDialog.h"
#include "platform/system/Codepage.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/exchange/BVResThread.h"
#include "results/screens/exchange/ExchangeSettings.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/exchange/DlgImpExp.h"

#include <QLabel>

#include <algorithm>

namespace results {
namespace {

using platform::ControlKind;

// Grid rows and columns of the form; controls with .parent IDC_EVENT_GROUP are placed on the group
// box's own grid. The type radios form one group from the CS_GROUP radio on, so the chosen type is
// read and set as an index on IDC_TYPE_NONE. LoadData enables or disables all five radios together
// by AtEvent, which replaces the CS_DISABLED given here. The lane text may hold both pieces,
// kLaneTextFirst plus kLaneTextSecond characters.
const platform::ControlTemplate kExchangeControls[] = {
    {.id = CFormExchange::IDC_TAKE_PART, .kind = ControlKind::Check, .row = 0, .col = 0, .colSpan = 4,
     .text = "Aktiver ekstern utveksling p\xE5 denne PC"},
    {.id = CFormExchange::IDC_READ_NOW, .kind = ControlKind::Button, .row = 0, .col = 4, .text = "Utveksle n\xE5"},
    {.id = CFormExchange::IDC_COMP_ON, .kind = ControlKind::Check, .row = 1, .col = 0, .colSpan = 4,
     .text = "Aktiver utveksling i dette stevnet"},
    {.id = CFormExchange::IDC_CLEAR_LOG, .kind = ControlKind::Button, .row = 1, .col = 4, .text = "Slett logg"},
    {.id = CFormExchange::IDC_INTERVAL_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .text = "Tid mellom hver innlesing"},
    {.id = CFormExchange::IDC_INTERVAL, .kind = ControlKind::Edit, .row = 2, .col = 1,
     .style = platform::CS_NUMBER | platform::CS_RIGHT, .limit = 3},
    {.id = CFormExchange::IDC_SPIN, .kind = ControlKind::Spin, .row = 2, .col = 2, .buddy = CFormExchange::IDC_INTERVAL,
     .min = kIntervalLowest, .max = kIntervalHighest},
    {.id = CFormExchange::IDC_SECONDS, .kind = ControlKind::Static, .row = 2, .col = 3, .text = "sekunder"},

    {.id = CFormExchange::IDC_EVENT_GROUP, .kind = ControlKind::Group, .row = 3, .col = 0, .colSpan = 5},
    {.id = CFormExchange::IDC_TYPE_NONE, .kind = ControlKind::Radio, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 0, .col = 0,
     .text = "Ikke elektronikk", .style = platform::CS_GROUP},
    {.id = CFormExchange::IDC_TYPE_BV2000, .kind = ControlKind::Radio, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 0, .col = 1,
     .text = "BV2000"},
    {.id = CFormExchange::IDC_TYPE_QNET, .kind = ControlKind::Radio, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 0, .col = 2,
     .text = "Q-NET"},
    {.id = CFormExchange::IDC_TYPE_SIUS, .kind = ControlKind::Radio, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 0, .col = 3,
     .text = "Siusdata", .style = platform::CS_DISABLED},
    {.id = CFormExchange::IDC_TYPE_KME, .kind = ControlKind::Radio, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 0, .col = 4,
     .text = "KME", .style = platform::CS_DISABLED},
    {.id = CFormExchange::IDC_PREFIX_LABEL, .kind = ControlKind::Static, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 1, .col = 0,
     .text = "Filbokstav"},
    {.id = CFormExchange::IDC_PREFIX, .kind = ControlKind::Edit, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 1, .col = 1, .limit = 2},
    {.id = CFormExchange::IDC_KME_FINAL, .kind = ControlKind::Check, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 1, .col = 2,
     .text = "Finalehold"},
    {.id = CFormExchange::IDC_START_SCORE_LABEL, .kind = ControlKind::Static, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 2, .col = 0,
     .text = "Startsum"},
    {.id = CFormExchange::IDC_START_SCORE, .kind = ControlKind::ComboList, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 2, .col = 1,
     .colSpan = 2},
    {.id = CFormExchange::IDC_LANE_TEXT_LABEL, .kind = ControlKind::Static, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 3, .col = 0,
     .text = "Tekst til BV2000"},
    {.id = CFormExchange::IDC_LANE_TEXT, .kind = ControlKind::Edit, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 3, .col = 1,
     .colSpan = 3, .limit = kLaneTextFirst + kLaneTextSecond},
    {.id = CFormExchange::IDC_MEDIA, .kind = ControlKind::Button, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 3, .col = 4,
     .text = "Til / fra eksternt medie"},
    {.id = CFormExchange::IDC_KME_BROWSE, .kind = ControlKind::Button, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 4, .col = 0,
     .text = "Orionmappe"},
    {.id = CFormExchange::IDC_KME_FOLDER, .kind = ControlKind::Edit, .parent = CFormExchange::IDC_EVENT_GROUP, .row = 4, .col = 1,
     .colSpan = 4, .style = platform::CS_READONLY},

    {.id = CFormExchange::IDC_READ_NOW_STATE, .kind = ControlKind::Static, .row = 4, .col = 0, .colSpan = 6},
    {.id = CFormExchange::IDC_ACTIVITY_LABEL, .kind = ControlKind::Static, .row = 5, .col = 0, .text = "Aktivitet"},
    {.id = CFormExchange::IDC_ACTIVITY_LIST, .kind = ControlKind::ListView, .row = 6, .col = 0, .colSpan = 6,
     .style = platform::CS_STRETCH},
    {.id = CFormExchange::IDC_ERROR_LABEL, .kind = ControlKind::Static, .row = 7, .col = 0, .text = "Feilmeldinger"},
    {.id = CFormExchange::IDC_ERROR_LIST, .kind = ControlKind::ListView, .row = 8, .col = 0, .colSpan = 6,
     .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kExchangeForm{.id = CFormExchange::IDD, .cx = 330, .cy = 260, .controls = kExchangeControls};
const platform::TemplateListing kExchangeFormListed{kExchangeForm, __FILE__};

// The type radios in template order; a stored event type 0 to 4 is the position in this group,
// e.g. 2 selects Q-NET.
constexpr int kTypeButtons[] = {CFormExchange::IDC_TYPE_NONE, CFormExchange::IDC_TYPE_BV2000, CFormExchange::IDC_TYPE_QNET, CFormExchange::IDC_TYPE_SIUS,
                                CFormExchange::IDC_TYPE_KME};

void StopBox(const std::string& text) { platform::MessageBox(text, {}, platform::MessageIcon::Stop); }

}  // namespace

// All five type radios share OnType, which reads the group's selection rather than which radio was
// clicked.
CFormExchange::CFormExchange(FormHost& host, QWidget* parent) : CResForm(kExchangeForm, host, parent)
{
    // The pane may be narrower than what "Utveksle nå" waits for.
    if (auto* line = qobject_cast<QLabel*>(item(IDC_READ_NOW_STATE).widget()))
        line->setWordWrap(true);
    OnClick(IDC_TAKE_PART, [this] { OnTakePart(); });
    OnClick(IDC_COMP_ON, [this] { OnCompetitionOn(); });
    OnChange(IDC_INTERVAL, [this] { OnIntervalChange(); });
    OnKillFocus(IDC_INTERVAL, [this] { OnIntervalKillFocus(); });
    OnClick(IDC_READ_NOW, [this] { OnReadNow(); });
    for (int id : kTypeButtons)
        OnClick(id, [this] { OnType(); });
    OnKillFocus(IDC_PREFIX, [this] { OnPrefixKillFocus(); });
    OnKillFocus(IDC_LANE_TEXT, [this] { OnLaneTextKillFocus(); });
    OnSelChange(IDC_START_SCORE, [this] { OnStartScore(); });
    OnClick(IDC_KME_BROWSE, [this] { OnKmeBrowse(); });
    OnClick(IDC_KME_FINAL, [this] { OnKmeFinal(); });
    OnClick(IDC_CLEAR_LOG, [this] { OnClearLog(); });
    OnClick(IDC_MEDIA, [this] { OnMedia(); });
}

CFormExchange::~CFormExchange() = default;

void CFormExchange::OnInitialUpdate()
{
    // Only a form whose id is still FORMID_NONE gets the full setup of spin range, list columns
    // and data; any other call only rereads the log.
    CResForm::OnInitialUpdate();
    if (GetFormId() != FORMID_NONE) {
        FillLog();
        return;
    }
    item(IDC_SPIN).setRange(kIntervalLowest, kIntervalHighest);
    for (int id : {IDC_ACTIVITY_LIST, IDC_ERROR_LIST}) {
        platform::Control list = item(id);
        // Columns go only into a list that has none, so a repeated setup does not add them twice.
        if (list.columnCount() != 0)
            continue;
        // Wide enough for "MM.DD hh:mm:ss" in the kit's font.
        list.insertColumn(0, "Tidspunkt", 110);
        list.insertColumn(1, platform::Ansi("Øvelse"), 120);
        list.insertColumn(2, "Melding", 280);
    }
    LoadData();
}

// The event slot of the competition's context; it names a real event only when AtEvent holds.
int CFormExchange::EventNumber() { return Host().Competition().context[kCtxEvent]; }

bool CFormExchange::AtEvent()
{
    const CCompetition& comp = Host().Competition();
    // E.g. event 3 at tree level 2 qualifies; event 0, an event at or above EVENT_TEAMS, or a
    // level below 2 does not.
    return comp.context[kCtxTreeLevel] >= 2 && comp.context[kCtxEvent] >= 1 && comp.context[kCtxEvent] < EVENT_TEAMS;
}

void CFormExchange::ShowTypeControls(int type)
{
    const bool kme = type == kExchangeKmeType;
    for (int id : {IDC_KME_BROWSE, IDC_KME_FOLDER, IDC_KME_FINAL})
        item(id).show(kme);
    for (int id : {IDC_LANE_TEXT_LABEL, IDC_LANE_TEXT, IDC_MEDIA})
        item(id).show(!kme);
    // The prefix field holds the team id for a KME event and the file letter for the other types.
    item(IDC_PREFIX_LABEL).setText(kme ? "Hold ID" : "Filbokstav");
    if (kme)
        item(IDC_KME_BROWSE).setText("Orionmappe");
}

void CFormExchange::LoadData()
{
    CCompetition& comp = Host().Competition();
    CBVConfig& exch = comp.Exch();
    // The config is reread first, so the form shows what the worker or another handler last wrote.
    exch.Refresh();
    m_loading = true;
    // The this-PC check mirrors context slot kCtxExchangeOff, which OnTakePart writes as 1 when
    // checked and 0 when not.
    item(IDC_TAKE_PART).setCheck(comp.context[kCtxExchangeOff] != 0 ? 1 : 0);
    item(IDC_COMP_ON).setCheck(::ReadItem(exch, ExchItems::kOn) != 0 ? 1 : 0);
    item(IDC_INTERVAL).setNumber(::ReadItem(exch, ExchItems::kInterval));

    const bool atEvent = AtEvent();
    const int n = EventNumber();
    // Outside an event the form shows type 0 and an empty prefix; a stored type outside 0 to 4 is
    // clamped, e.g. 7 shows as 4 and -1 as 0.
    const int type = atEvent ? std::clamp(::ReadItem(exch, ExchItems::EventType(n)), 0, 4) : 0;
    item(IDC_TYPE_NONE).setSelection(type);
    item(IDC_PREFIX).setText(atEvent ? ::ReadItem(exch, ExchItems::EventPrefix(n)) : std::string());
    ShowTypeControls(type);
    // Only the fields of the shown type are filled; the other type's controls keep their earlier
    // text but are hidden by ShowTypeControls.
    if (atEvent) {
        if (type == kExchangeKmeType) {
            item(IDC_KME_FOLDER).setText(ReadItem(exch, ExchItems::EventFolder(n)));
            item(IDC_KME_FINAL).setCheck(::ReadItem(exch, ExchItems::KmeFinal(n)) != 0 ? 1 : 0);
        } else {
            item(IDC_LANE_TEXT).setText(ReadItem(exch, ExchItems::EventText(n)));
        }
    }
    for (int id : kTypeButtons)
        item(id).enable(atEvent);
    // The prefix is made read-only rather than disabled outside an event.
    item(IDC_PREFIX).setReadOnly(!atEvent);
    for (int id : {IDC_LANE_TEXT, IDC_START_SCORE, IDC_KME_BROWSE, IDC_KME_FINAL, IDC_MEDIA})
        item(id).enable(atEvent);
    ShowReadNowWait();
    FillLog();

    if (atEvent) {
        // The combo is rebuilt on each load from the event's settings; a missing event gives
        // StartScoreChoices null settings. The stored start score picks the entry through
        // StartScoreIndex.
        platform::Control combo = item(IDC_START_SCORE);
        combo.resetContent();
        CDataEvent* event = comp.GetEvent(n);
        const std::vector<StartScoreChoice> choices =
            StartScoreChoices(comp.Comp(), event ? &event->Settings() : nullptr, n);
        for (const StartScoreChoice& c : choices)
            combo.addItem(c.text, c.value);
        combo.setSelection(StartScoreIndex(choices, ::ReadItem(exch, ExchItems::StartScore(n))));
    }
    // Lowered only after the combo is set, since OnStartScore ignores selections made while
    // m_loading is raised.
    m_loading = false;
    update();
}

void CFormExchange::FillLog()
{
    CCompetition& comp = Host().Competition();
    // Looking at a log that is not there yet makes none.
    const int opened = m_log.Open(comp.Folder() + "Exch.bvd", false);
    // Nothing is touched when Open gives below -1, or when it gives 0 and CacheVerify(1) gives 0;
    // in every other case both lists are emptied and rebuilt.
    if (opened < -1)
        return;
    if (m_log.File().CacheVerify(1) == 0 && opened == 0)
        return;
    platform::Control activity = item(IDC_ACTIVITY_LIST);
    platform::Control errors = item(IDC_ERROR_LIST);
    activity.resetContent();
    errors.resetContent();
    // Each row is inserted at index 0, so the last row read ends on top; error rows go to the
    // error list, the rest to the activity list.
    for (const ExchLogRow& row : ReadLogRows(m_log, comp.Comp())) {
        platform::Control list = row.error ? errors : activity;
        list.insertItem(0, row.time, row.record);
        list.setItemText(0, 1, row.event);
        list.setItemText(0, 2, row.text);
    }
}

void CFormExchange::OnTakePart()
{
    CCompetition& comp = Host().Competition();
    // Checked stores 1, unchecked 0, into the same slot LoadData reads the check from, and the
    // slot is saved at once.
    const int on = item(IDC_TAKE_PART).check() != 0 ? 1 : 0;
    comp.context[kCtxExchangeOff] = on;
    comp.SaveContextValue(kCtxExchangeOff);
    // The running worker copied the switch when it started; it reads its own copy.
    if (CBVResThread* worker = Host().Worker())
        worker->takePart = on;
    LoadData();
}

void CFormExchange::OnCompetitionOn()
{
    StoreExchangeOn(Host().Competition().Exch(), item(IDC_COMP_ON).check() != 0);
    LoadData();
}

void CFormExchange::StoreInterval(bool show)
{
    // An unreadable entry counts as kIntervalLowest, and whatever HeldInterval makes of the value
    // is what gets stored.
    bool ok = false;
    const int typed = item(IDC_INTERVAL).number(&ok);
    const int held = HeldInterval(ok ? typed : kIntervalLowest);
    results::StoreInterval(Host().Competition().Exch(), held);
    // With show, an unreadable entry or one HeldInterval changed is replaced by the stored value;
    // m_loading keeps that rewrite from storing again.
    if (show && (!ok || typed != held)) {
        m_loading = true;
        item(IDC_INTERVAL).setNumber(held);
        m_loading = false;
    }
}

void CFormExchange::OnIntervalChange()
{
    // A spin step reaches the form as a change of its edit; what is typed is
    // shown as typed until the edit is left.
    if (!m_loading)
        StoreInterval(false);
}

// Leaving the edit stores the interval once more and puts the held value in view.
void CFormExchange::OnIntervalKillFocus() { StoreInterval(true); }

void CFormExchange::OnReadNow()
{
    AskReadNow(Host().Competition().Exch());
    // Shown at once so the state line tells the new request without waiting for a reload.
    ShowReadNowWait();
}

void CFormExchange::ShowReadNowWait()
{
    CCompetition& comp = Host().Competition();
    CBVConfig& exch = comp.Exch();
    const CBVResThread* worker = Host().Worker();
    // The wait state comes from four flags: a pending read-now request, exchange switched on in
    // the competition, a worker running with the this-PC slot set, and that worker being the
    // reader.
    const ReadNowWait wait =
        ReadNowWaitFor(::ReadItem(exch, ExchItems::kReadNow) != 0, ::ReadItem(exch, ExchItems::kOn) != 0,
                       worker && comp.context[kCtxExchangeOff] != 0, worker && worker->IsReader());
    const int interval = ::ReadItem(exch, ExchItems::kInterval);
    // Milliseconds rounded up to whole seconds, e.g. 1500 shows as 2 and 1000 as 1; without a
    // worker the count is 0.
    const int seconds = worker ? (worker->TakeOverMs(interval) + 999) / 1000 : 0;
    platform::Control line = item(IDC_READ_NOW_STATE);
    line.setText(ReadNowWaitText(wait, seconds));
    line.show(wait != ReadNowWait::None);
}

void CFormExchange::OnType()
{
    if (!AtEvent())
        return;
    const int type = item(IDC_TYPE_NONE).selection();
    // A selection of -1, no radio chosen, stores nothing.
    if (type < 0)
        return;
    StoreExchangeType(Host().Competition().Exch(), EventNumber(), type);
    ShowTypeControls(type);
    LoadData();
}

void CFormExchange::OnPrefixKillFocus()
{
    if (m_loading || !AtEvent())
        return;
    CCompetition& comp = Host().Competition();
    const int n = EventNumber();
    const std::string typed = item(IDC_PREFIX).text();
    const std::string stored = ::ReadItem(comp.Exch(), ExchItems::EventPrefix(n));
    // An unchanged prefix is not checked again, so leaving the field without editing never brings
    // up a refusal.
    if (typed == stored)
        return;
    // Any refusal shows its message and then puts the stored prefix back under m_loading; e.g. a
    // duplicate "A" shows "A " followed by the already-exists text.
    switch (StorePrefix(comp.Comp(), comp.Exch(), n, typed)) {
    case PrefixVerdict::Accepted: return;
    case PrefixVerdict::Empty:
        StopBox(TextFieldEmpty());
        break;
    case PrefixVerdict::Invalid:
        StopBox(TextBadPrefix());
        break;
    case PrefixVerdict::Duplicate:
        StopBox(typed + " " + TextAlreadyExists());
        break;
    }
    m_loading = true;
    item(IDC_PREFIX).setText(stored);
    m_loading = false;
}

void CFormExchange::OnLaneTextKillFocus()
{
    if (m_loading || !AtEvent())
        return;
    // The typed text is split by SplitLaneText before storing, and the reload shows it as it was
    // stored.
    StoreLaneText(Host().Competition().Exch(), EventNumber(), SplitLaneText(item(IDC_LANE_TEXT).text()));
    LoadData();
}

void CFormExchange::OnStartScore()
{
    if (m_loading || !AtEvent())
        return;
    platform::Control combo = item(IDC_START_SCORE);
    const int index = combo.selection();
    if (index < 0)
        return;
    // The item data is the choice's value that LoadData gave the entry, not its index.
    const int value = static_cast<int>(combo.itemData(index));
    StoreStartScore(Host().Competition().Exch(), EventNumber(), value);
}

void CFormExchange::OnKmeBrowse()
{
    if (!AtEvent())
        return;
    const std::string shown = item(IDC_KME_FOLDER).text();
    CFolderDialog dialog("Finn standplassmappe for Orion", shown.c_str(), this);
    // Anything but 1 from the folder dialog leaves the shown and stored folder as they were.
    if (dialog.DoModal() != 1)
        return;
    const std::string folder = dialog.GetFolderPath();
    item(IDC_KME_FOLDER).setText(folder);
    CCompetition& comp = Host().Competition();
    // The folder is stored together with the user and the prefix field's current text for the
    // event.
    StoreKmeFolder(comp.Exch(), comp.User(), EventNumber(), item(IDC_PREFIX).text(), folder);
}

void CFormExchange::OnKmeFinal()
{
    if (!AtEvent())
        return;
    StoreKmeFinal(Host().Competition().Exch(), EventNumber(), item(IDC_KME_FINAL).check() != 0);
}

void CFormExchange::OnClearLog()
{
    CCompetition& comp = Host().Competition();
    // The log is cleared only when Open gives -1 or more, the same bound FillLog accepts; the
    // lists are emptied in any case and refilled from what remains.
    if (m_log.Open(comp.Folder() + "Exch.bvd") >= -1)
        m_log.Clear();
    item(IDC_ACTIVITY_LIST).resetContent();
    item(IDC_ERROR_LIST).resetContent();
    FillLog();
}

void CFormExchange::OnMedia()
{
    if (!AtEvent())
        return;
    CCompetition& comp = Host().Competition();
    const int n = EventNumber();
    // The dialog names the files by relay number; the navigation keeps the index.
    int relay = 1;
    // The relay number is read from the event's settings at the relay index held in the context;
    // without the event it stays 1.
    if (CDataEvent* event = comp.GetEvent(n))
        relay = ::ReadItem(event->Settings(), EventItems::RelayNumber(comp.context[kCtxRelay]));
    CDlgImpExp dialog(comp, n);
    dialog.SetCaption(comp.GetEventName(n));
    // A stored relay number of 0 or less opens the dialog at relay 1.
    dialog.SetRelay(std::max(relay, 1));
    dialog.DoModal();
}

}  // namespace results
