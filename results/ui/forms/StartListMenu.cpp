/*
 * Carries out the start list's right-click menu over the form's grid. AddCommands binds each menu
 * id to a member handler and greys paste, and OnContextMenu opens the popup only over a row.
 * Handlers find the current place with CurrentPlace, check Writable before edits, write through
 * the form's entry store, then redraw the grid viewport and post a refresh to the host. Copy and
 * paste share the host's shooter clipboard: copy fills its first slot and paste empties it, while
 * the find dialog's swap reads its second slot. Lock commands rewrite the relay's flags, and the
 * prints and the start-list export first fill the host's list request through RelayRequest.
 */
#include "results/ui/forms/StartListMenu.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/files/WriteRefusals.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/DataList.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/forms/FormStart.h"

namespace results {

namespace {

// Menu 146: the start list's one popup.
const platform::MenuItem kPopupMenu[] = {
    {0, 0, "Skytter"},
    {1, StartListMenu::ID_POPUP_OPPROPSLISTE, "Oppropsliste"},
    {1, StartListMenu::ID_POPUP_ETTSKYTEKORT, "Ett skytekort"},
    {1, StartListMenu::ID_POPUP_SKYTEKORTFORLAGET, "Skytekort for laget"},
    {1, StartListMenu::ID_POPUP_LAGVISLISTE, "Lagvis liste"},
    {1, 0, nullptr},
    {1, StartListMenu::ID_FIND_SHOOTER, "S\xF8k og bytt skytter"},
    {1, StartListMenu::ID_POPUP_KOPIERSKYTTER, "&Kopier skytter"},
    {1, StartListMenu::ID_POPUP_KLIPPUTSKYTTER, "Klipp &ut skytter"},
    {1, StartListMenu::ID_POPUP_LIMINNSKYTTER, "&Lim inn skytter"},
    {1, 0, nullptr},
    {1, StartListMenu::ID_POPUP_SLETTSKYTTER, "Slett skytter"},
    {1, 0, nullptr},
    {1, StartListMenu::ID_POPUP_LASLAG, "L\xE5s lag for endringer"},
    {1, StartListMenu::ID_POPUP_FJERNLASINGAVLAG, "Fjern l\xE5sing av lag"},
    {1, 0, nullptr},
    {1, StartListMenu::ID_POPUP_LASRESULTATER, "L\xE5s resultater"},
    {1, StartListMenu::ID_POPUP_FJERNLASINGAVRESULTATER, "Fjern l\xE5sing av resultater"},
    {1, 0, nullptr},
    {1, StartListMenu::ID_POPUP_SENDSTARTLISTE, "Send Startliste til SiusData"},
};

// The stop beep this menu sounds when it refuses an action.
void ErrorBeep() { platform::CurrentPrompter().Beep(platform::BeepKind::Stop); }

}  // namespace

void StartListMenu::AddCommands()
{
    // Each menu id paired with its handler. The loop below wraps each member pointer in a lambda
    // that captures this, so this object must stay alive for as long as the form can send those
    // commands.
    const std::pair<int, void (StartListMenu::*)()> commands[] = {
        {ID_POPUP_KOPIERSKYTTER, &StartListMenu::OnCopyShooter},
        {ID_POPUP_KLIPPUTSKYTTER, &StartListMenu::OnCutShooter},
        {ID_POPUP_LIMINNSKYTTER, &StartListMenu::OnPasteShooter},
        {ID_POPUP_SLETTSKYTTER, &StartListMenu::OnDeleteShooter},
        {ID_POPUP_LASLAG, &StartListMenu::OnLockEntries},
        {ID_POPUP_FJERNLASINGAVLAG, &StartListMenu::OnUnlockEntries},
        {ID_POPUP_LASRESULTATER, &StartListMenu::OnLockResults},
        {ID_POPUP_FJERNLASINGAVRESULTATER, &StartListMenu::OnUnlockResults},
        {ID_POPUP_ETTSKYTEKORT, &StartListMenu::OnPrintOneCard},
        {ID_POPUP_SKYTEKORTFORLAGET, &StartListMenu::OnPrintRelayCards},
        {ID_POPUP_OPPROPSLISTE, &StartListMenu::OnPrintRollCall},
        {ID_POPUP_LAGVISLISTE, &StartListMenu::OnPrintRelayList},
        {ID_POPUP_SENDSTARTLISTE, &StartListMenu::OnSendStartList},
    };
    for (const auto& command : commands)
        m_form.OnCommand(command.first, [this, handler = command.second] { (this->*handler)(); });
    // One paste per copy: the item waits for the next copy.
    m_form.OnUpdateCommand(ID_POPUP_LIMINNSKYTTER,
                           [this](platform::CommandUI& ui) { ui.Enable(m_form.Host().ShooterClipboard().CanPaste()); });
}

void StartListMenu::OnContextMenu(QPoint screenPoint)
{
    CGridList& g = m_form.Grid();
    // An open cell editor suppresses the menu, and so does a click below the last row, where the
    // hit test finds no row (row < 0).
    if (g.EditorWindow() != nullptr)
        return;
    // The hit test works in viewport coordinates, so the screen point is mapped into the grid's
    // viewport first.
    const QPoint at = g.viewport()->mapFromGlobal(screenPoint);
    if (g.SubItemHitTest(at.x(), at.y()).row < 0)
        return;
    // The menu's items are this form's commands, whichever pane had the
    // keyboard focus: the tree, a dialog that has closed, or none.
    m_form.Host().ActivateForm(m_form);
    m_form.Host().TrackPopupMenu(kPopupMenu, 0, screenPoint);
}

// The current row as a place of the event. It is false with no event object, or when the row is
// outside 0..rowCount-1. Row r maps to target FirstTarget()+r: with first target 1, row 4 gives
// target 5, and PlaceOf fills in the rest of the place.
bool StartListMenu::CurrentPlace(EntryPlace& at)
{
    const int row = m_form.CurrentRow();
    if (!m_form.EventObject() || row < 0 || row >= m_form.Grid().m_rowCount)
        return false;
    at = m_form.PlaceOf(m_form.FirstTarget() + row);
    return true;
}

// The changes below are edits of the start list: refused where the
// form's own editing is.
bool StartListMenu::Writable()
{
    // EditableHere fills `refusal` with why editing is barred here, and that text goes to the
    // status pane after the beep.
    std::string refusal;
    if (m_form.EditableHere(refusal))
        return true;
    ErrorBeep();
    m_form.ShowStatus(refusal);
    return false;
}

// The status pane always says the write failed. The message box follows only when no refusal is
// pending, so the failure is not told twice.
void StartListMenu::ReportWriteFailed()
{
    m_form.ShowStatus(TextEntryWriteFailed());
    // A write the disk refused is told by the form, with the file and why.
    if (platform::WriteRefusalsPending())
        return;
    platform::MessageBox(TextEntryWriteFailed(), {}, platform::MessageIcon::Exclamation);
}

// True at once when the target's card has no shots. Otherwise only the Continue answer to the
// names-only question counts as yes; Cancel or any other answer is no.
bool StartListMenu::NamesOnlyConfirmed(const EntryPlace& at)
{
    if (ShotsAt(m_form.Host().Competition(), at) <= 0)
        return true;
    CDlgChoice box(&m_form);
    return box.Ask(0, IDS_NAMES_ONLY, IDS_BUTTON_CONTINUE, IDS_BUTTON_CANCEL, 0) == IDS_BUTTON_CONTINUE;
}

bool StartListMenu::DeleteConfirmed(const EntryPlace& at, int32_t startNr)
{
    // Over a card with shots the question says that only the name goes.
    if (ShotsAt(m_form.Host().Competition(), at) > 0)
        return NamesOnlyConfirmed(at);
    // An empty place (start number 0) has no shooter to name, so it goes without a question.
    if (startNr == 0)
        return true;
    // A shooter is not taken off the list by a slip of the mouse: asked,
    // with the name, as a club's removal is.
    CDlgChoice box(&m_form);
    return box.AskTexts(m_form.Host().Competition().Shooters().GetName(startNr), TextAskDeleteShooter(),
                        IDS_BUTTON_REMOVE, IDS_BUTTON_CANCEL, 0) == IDS_BUTTON_REMOVE;
}

// ---------------------------------------------------------------------------
// The clipboard

void StartListMenu::CopyEntry(int relay, int target)
{
    // Copies the entry at relay and target of the form's event into the clipboard's first slot. A
    // false result from CopyToClipboard is reported as no shooter at that place.
    FormHost& host = m_form.Host();
    if (!CopyToClipboard(host.Competition(), {m_form.Event(), relay, target}, host.ShooterClipboard().First())) {
        ErrorBeep();
        m_form.ShowStatus(TextNoShooterThere());
    }
}

// Over a card with shots the user is asked first, since only the name is copied. With no current
// row, or after a Cancel, the clipboard is not touched.
void StartListMenu::OnCopyShooter()
{
    EntryPlace at;
    if (!CurrentPlace(at) || !NamesOnlyConfirmed(at))
        return;
    CopyEntry(at.relay, at.target);
}

void StartListMenu::OnCutShooter()
{
    if (!Writable())
        return;
    // The first slot is emptied before the copy, so CanPaste afterwards reflects this copy only. A
    // refused question or a missing shooter leaves the slot empty, and then nothing is deleted.
    m_form.Host().ShooterClipboard().EmptyFirst();
    OnCopyShooter();
    // With ask=false the cut deletes without the delete question. The shooter's ranks are still
    // cleared when no other entry of the shooter remains in the event.
    if (m_form.Host().ShooterClipboard().CanPaste())
        DeleteCurrent(false);
}

// Writable is checked only after a current place is found, so a paste with no row chosen gives no
// refusal text.
void StartListMenu::OnPasteShooter()
{
    EntryPlace at;
    if (CurrentPlace(at) && Writable())
        PasteEntry(at.relay, at.target);
}

void StartListMenu::PasteEntry(int relay, int target)
{
    CDataEvent* event = m_form.EventObject();
    CShooterClipboard& clipboard = m_form.Host().ShooterClipboard();
    // A target below 1, no event object or an empty clipboard ends the paste with a beep only.
    if (target < 1 || !event || !clipboard.CanPaste()) {
        ErrorBeep();
        return;
    }
    RegRecord there{};
    // An occupied target (start number not 0) must be emptied first. The user picks Remove, or
    // else the paste is dropped, and the old entry then goes without the delete question.
    if (ReadEntry(m_form.Host().Competition(), {m_form.Event(), relay, target}, there) && there.startNr != 0) {
        ErrorBeep();
        CDlgChoice box(&m_form);
        if (box.Ask(0, IDS_TARGET_OCCUPIED, IDS_BUTTON_REMOVE, IDS_BUTTON_CANCEL, 0) != IDS_BUTTON_REMOVE)
            return;
        DeleteEntry(relay, target, false);
    }
    // Held by reference into the clipboard, so it is read by the write before EmptyFirst runs
    // below.
    const ClipboardEntry& copied = clipboard.First();
    PasteShooter(m_form.Host().Competition(), copied);
    m_form.ShowStatus(EntryStatusText(EntryStatus::SavedNew));
    const EntryPlace at{m_form.Event(), relay, target};
    // The write fills the stored record from the copied entry. On failure, the failure text
    // replaces the status set just above.
    if (!m_form.Store().WriteEntry(at, [&](RegRecord& entry) { PasteInto(copied, entry); })) {
        ReportWriteFailed();
    }
    // Whatever the write's outcome, the choices are refilled and the editor forgets its row. The
    // clipboard is emptied, so paste greys until the next copy, and the grid and the other forms
    // are refreshed.
    m_form.FillShooterChoices();
    m_form.Editor().ForgetRow();
    clipboard.EmptyFirst();
    m_form.Grid().viewport()->update();
    m_form.Host().PostRefresh(m_form.GetFormId(), REFRESH_START);
}

// ---------------------------------------------------------------------------
// Removing

void StartListMenu::ClearEntry(int relay, int target)
{
    // A target of 0 or below is no place on the list.
    if (target <= 0) {
        ErrorBeep();
        return;
    }
    // The entry is written as a value-initialised RegRecord, so its start number becomes 0, the
    // empty-place mark used throughout this menu.
    if (m_form.Store().WriteEntry({m_form.Event(), relay, target}, [](RegRecord& entry) { entry = RegRecord{}; })) {
        m_form.ShowStatus(EntryStatusText(EntryStatus::Deleted));
    } else {
        ReportWriteFailed();
    }
    m_form.Editor().ForgetRow();
}

void StartListMenu::DeleteEntry(int relay, int target, bool ask)
{
    CDataEvent* event = m_form.EventObject();
    if (!event)
        return;
    RegRecord entry{};
    // The start number is read before clearing. It is 0 when the read fails or the place is empty;
    // then only a card with shots brings a question, and the ranks are left alone.
    const int32_t startNr =
        ReadEntry(m_form.Host().Competition(), {m_form.Event(), relay, target}, entry) ? entry.startNr : 0;
    if (ask && !DeleteConfirmed({m_form.Event(), relay, target}, startNr))
        return;
    ClearEntry(relay, target);
    m_form.Grid().viewport()->update();
    m_form.Host().PostRefresh(m_form.GetFormId(), REFRESH_START);
    // The shooter stays known to the competition; only this event's ranks
    // forget a shooter it no longer has.
    int otherRelay = relay;
    int otherTarget = target;
    // Copies are handed to FindOtherEntry, so relay and target stay as they were. A 0 result means
    // the event holds no other entry of the shooter: deleting their only start, at relay 2 target
    // 5, clears their ranks.
    if (startNr != 0 && event->FindOtherEntry(startNr, otherRelay, otherTarget) == 0)
        event->Ranks().ClearShooter(startNr);
}

void StartListMenu::DeleteCurrent(bool ask)
{
    EntryPlace at;
    if (CurrentPlace(at))
        DeleteEntry(at.relay, at.target, ask);
}

void StartListMenu::OnDeleteShooter()
{
    if (Writable())
        DeleteCurrent(true);
}

// ---------------------------------------------------------------------------
// The find dialog's swap

void StartListMenu::SwapWithFound()
{
    EntryPlace here;
    const ClipboardEntry& found = m_form.Host().ShooterClipboard().Second();
    // A swap works only within one event. A found entry from another event, or no current row,
    // does nothing, not even a beep.
    if (!CurrentPlace(here) || found.event != here.event)
        return;
    // Locked and Missing return early with a beep. Every other outcome, including failed or
    // put-back writes, reaches ForgetRow and the refresh below.
    switch (SwapPlaces({found.event, found.relay, found.target}, here)) {
    case SwapOutcome::Locked:
        ErrorBeep();
        m_form.ShowStatus(TextRelayLocked());
        return;
    case SwapOutcome::Missing: ErrorBeep(); return;
    case SwapOutcome::NotWritten:
    case SwapOutcome::PutBack:
    case SwapOutcome::PutBackFailed: ReportWriteFailed(); break;
    case SwapOutcome::Swapped: m_form.ShowStatus(EntryStatusText(EntryStatus::SavedNew)); break;
    }
    m_form.Editor().ForgetRow();
    m_form.Host().PostRefresh(m_form.GetFormId(), REFRESH_START);
}

SwapOutcome StartListMenu::SwapPlaces(const EntryPlace& found, const EntryPlace& here)
{
    // Both of SwapEntries' writes go through the form's store, the same path the row editor's
    // saves take.
    const EntryWriter write = [this](const EntryPlace& at, const std::function<void(RegRecord&)>& fill) {
        return m_form.Store().WriteEntry(at, fill);
    };
    const SwapOutcome outcome = SwapEntries(m_form.Host().Competition(), found, here, write);
    // The rows draw what the files hold: the names that moved show now,
    // not at the next refresh.
    if (outcome != SwapOutcome::Locked && outcome != SwapOutcome::Missing)
        m_form.Grid().viewport()->update();
    return outcome;
}

// ---------------------------------------------------------------------------
// The relay's locks

void StartListMenu::ChangeLock(RelayLockCommand command)
{
    // The change applies to the form's current relay, and LockChange turns the command into the
    // flag change. A write that is not made only sets the status; the refresh is posted either
    // way.
    CDataEvent* event = m_form.EventObject();
    if (!event)
        return;
    if (ChangeRelayFlags(event->Settings(), m_form.Relay(), LockChange(command)) == RelayFlagsWrite::NotWritten)
        m_form.ShowStatus(TextEntryWriteFailed());
    m_form.Host().PostRefresh(m_form.GetFormId(), REFRESH_RELAY);
}

void StartListMenu::OnLockEntries() { ChangeLock(RelayLockCommand::LockEntries); }
void StartListMenu::OnUnlockEntries() { ChangeLock(RelayLockCommand::UnlockEntries); }
void StartListMenu::OnLockResults() { ChangeLock(RelayLockCommand::LockResults); }
void StartListMenu::OnUnlockResults() { ChangeLock(RelayLockCommand::UnlockResults); }

// ---------------------------------------------------------------------------
// Prints and the start list for SiusData

// The list object's request for the current relay: its number, the event's
// targets or the navigation's one. False below relay level.
bool StartListMenu::RelayRequest(int kind, bool oneTarget)
{
    CCompetition& comp = m_form.Host().Competition();
    CDataEvent* event = m_form.EventObject();
    // Below relay level in the tree's context no relay is chosen, so there is nothing to list.
    if (comp.context[kCtxTreeLevel] < LEVEL_RELAY || !event) {
        ErrorBeep();
        return false;
    }
    // The request carries the relay's number as read from the event settings, not the form's relay
    // index.
    const int relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(m_form.Relay()));
    ListRequest& request = m_form.Host().ListsRequest();
    // The selection is reset first, then the relay list's fields are set over it, so the previous
    // request's selection does not carry over.
    request.ResetSelection();
    request.event = static_cast<uint16_t>(m_form.Event());
    request.firstRelay = request.lastRelay = static_cast<uint16_t>(relayNumber);
    // With oneTarget the range is the navigation's target alone, so target 7 gives 7..7. Otherwise
    // it is the event's whole range, for example 1..20.
    const int target = comp.context[kCtxTarget];
    request.firstTarget = static_cast<uint16_t>(oneTarget ? target : event->FirstTarget());
    request.lastTarget = static_cast<uint16_t>(oneTarget ? target : event->LastTarget());
    request.variant = 0;
    request.treeSelection = 0;
    request.kind = static_cast<int16_t>(kind);
    return true;
}

void StartListMenu::PrintRelay(int kind, bool oneTarget)
{
    FormHost& host = m_form.Host();
    // A result of 0 from MakeList is taken as an empty list and told in the status pane. A refused
    // request has already beeped.
    if (RelayRequest(kind, oneTarget) && host.Lists().MakeList(host.ListsRequest(), kOutputPrint) == 0)
        m_form.ShowStatus(ResString(IDS_NO_LIST_DATA));
}

void StartListMenu::OnPrintOneCard() { PrintRelay(kListShootingCards, true); }
void StartListMenu::OnPrintRelayCards() { PrintRelay(kListShootingCards, false); }
void StartListMenu::OnPrintRollCall() { PrintRelay(kListRollCall, false); }
void StartListMenu::OnPrintRelayList() { PrintRelay(kListRelayList, false); }

void StartListMenu::OnSendStartList()
{
    // The reference is taken before RelayRequest fills the same object, so the export reads the
    // relay number set there as firstRelay.
    ListRequest& request = m_form.Host().ListsRequest();
    if (RelayRequest(kListRelayList, false))
        m_form.Host().Lists().ExportSiusStartList(request, request.firstRelay);
}

}  // namespace results
