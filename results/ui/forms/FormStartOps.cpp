// The start list's operations on whole entries and on the relay, from the
// right-click menu over its grid: the shooter clipboard's copy, cut and
// paste, removal, the find dialog's swap, the relay's locks, its prints and
// its start list for SiusData. They move names only: a result card stays at
// its target whatever happens to the entry.
#include "results/ui/forms/FormStart.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/DataList.h"
#include "results/screens/entries/EntrySwap.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/dialogs/DlgChoice.h"

#include <QContextMenuEvent>

namespace results {

namespace {

using F = CFormStart;

// Menu 146: the start list's one popup.
const platform::MenuItem kPopupMenu[] = {
    {0, 0, "Skytter"},
    {1, F::ID_POPUP_OPPROPSLISTE, "Oppropsliste"},
    {1, F::ID_POPUP_ETTSKYTEKORT, "Ett skytekort"},
    {1, F::ID_POPUP_SKYTEKORTFORLAGET, "Skytekort for laget"},
    {1, F::ID_POPUP_LAGVISLISTE, "Lagvis liste"},
    {1, 0, nullptr},
    {1, F::ID_FIND_SHOOTER, "S\xF8k og bytt skytter"},
    {1, F::ID_POPUP_KOPIERSKYTTER, "&Kopier skytter"},
    {1, F::ID_POPUP_KLIPPUTSKYTTER, "Klipp &ut skytter"},
    {1, F::ID_POPUP_LIMINNSKYTTER, "&Lim inn skytter"},
    {1, 0, nullptr},
    {1, F::ID_POPUP_SLETTSKYTTER, "Slett skytter"},
    {1, 0, nullptr},
    {1, F::ID_POPUP_LASLAG, "L\xE5s lag for endringer"},
    {1, F::ID_POPUP_FJERNLASINGAVLAG, "Fjern l\xE5sing av lag"},
    {1, 0, nullptr},
    {1, F::ID_POPUP_LASRESULTATER, "L\xE5s resultater"},
    {1, F::ID_POPUP_FJERNLASINGAVRESULTATER, "Fjern l\xE5sing av resultater"},
    {1, 0, nullptr},
    {1, F::ID_POPUP_SENDSTARTLISTE, "Send Startliste til SiusData"},
};

// Every refusal in these operations makes the same stop beep through the current prompter. Callers
// add a status text when there is a reason to show.
void ErrorBeep() { platform::CurrentPrompter().Beep(platform::BeepKind::Stop); }

}  // namespace

void CFormStart::AddOperations()
{
    // This table pairs each menu command id with its handler. An item in kPopupMenu whose id has
    // no row here gets no handler from this loop.
    const std::pair<int, void (CFormStart::*)()> commands[] = {
        {ID_POPUP_KOPIERSKYTTER, &F::OnCopyShooter},
        {ID_POPUP_KLIPPUTSKYTTER, &F::OnCutShooter},
        {ID_POPUP_LIMINNSKYTTER, &F::OnPasteShooter},
        {ID_POPUP_SLETTSKYTTER, &F::OnDeleteShooter},
        {ID_POPUP_LASLAG, &F::OnLockEntries},
        {ID_POPUP_FJERNLASINGAVLAG, &F::OnUnlockEntries},
        {ID_POPUP_LASRESULTATER, &F::OnLockResults},
        {ID_POPUP_FJERNLASINGAVRESULTATER, &F::OnUnlockResults},
        {ID_POPUP_ETTSKYTEKORT, &F::OnPrintOneCard},
        {ID_POPUP_SKYTEKORTFORLAGET, &F::OnPrintRelayCards},
        {ID_POPUP_OPPROPSLISTE, &F::OnPrintRollCall},
        {ID_POPUP_LAGVISLISTE, &F::OnPrintRelayList},
        {ID_POPUP_SENDSTARTLISTE, &F::OnSendStartList},
    };
    // Each lambda keeps its member pointer by value, so it calls its own handler after the local
    // table is gone.
    for (const auto& command : commands)
        OnCommand(command.first, [this, handler = command.second] { (this->*handler)(); });
    // One paste per copy: the item waits for the next copy.
    OnUpdateCommand(ID_POPUP_LIMINNSKYTTER,
                    [this](platform::CommandUI& ui) { ui.Enable(Host().ShooterClipboard().CanPaste()); });
}

void CFormStart::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu(event->globalPos());
    // Accepting the event keeps Qt from passing it on to the parent widget.
    event->accept();
}

void CFormStart::OnContextMenu(QPoint screenPoint)
{
    CGridList& g = *m_grid;
    // No menu opens while a cell editor is open on the grid.
    if (g.EditorWindow() != nullptr)
        return;
    // The hit test works in viewport coordinates, so the screen point is mapped first. A point
    // outside every row opens no menu.
    const QPoint at = g.viewport()->mapFromGlobal(screenPoint);
    if (g.SubItemHitTest(at.x(), at.y()).row < 0)
        return;
    // The menu's items are this form's commands, whichever pane had the
    // keyboard focus: the tree, a dialog that has closed, or none.
    Host().ActivateForm(*this);
    Host().TrackPopupMenu(kPopupMenu, 0, screenPoint);
}

bool CFormStart::CurrentPlace(EntryPlace& at)
{
    // This returns false when there is no event or the current row is outside 0..rowCount-1.
    // Otherwise the target is the first target plus the row: first target 1 and row 4 give target
    // 5.
    if (!EventObject() || m_currentRow < 0 || m_currentRow >= m_grid->m_rowCount)
        return false;
    at = PlaceOf(m_first + m_currentRow);
    return true;
}

// The changes below are edits of the start list: refused where the
// form's own editing is.
bool CFormStart::Writable()
{
    std::string refusal;
    if (EditableHere(refusal))
        return true;
    // On refusal there is a beep, and the reason that EditableHere gave goes to status pane 1.
    ErrorBeep();
    ShowStatus(refusal);
    return false;
}

void CFormStart::ReportWriteFailed()
{
    ShowStatus(TextEntryWriteFailed());
    platform::MessageBox(TextEntryWriteFailed(), {}, platform::MessageIcon::Exclamation);
}

bool CFormStart::NamesOnlyConfirmed(const EntryPlace& at)
{
    // A place with no shots needs no question. With shots, only the Continue answer lets the
    // operation go on, and any other answer refuses.
    if (ShotsAt(Host().Competition(), at) <= 0)
        return true;
    CDlgChoice box(this);
    return box.Ask(0, IDS_NAMES_ONLY, IDS_BUTTON_CONTINUE, IDS_BUTTON_CANCEL, 0) == IDS_BUTTON_CONTINUE;
}

// ---------------------------------------------------------------------------
// The clipboard

void CFormStart::CopyEntry(int relay, int target)
{
    // The entry goes into the clipboard's first slot, which paste reads. A false return is
    // reported as no shooter at that place.
    if (!CopyToClipboard(Host().Competition(), {Event(), relay, target}, Host().ShooterClipboard().First())) {
        ErrorBeep();
        ShowStatus(TextNoShooterThere());
    }
}

void CFormStart::OnCopyShooter()
{
    EntryPlace at;
    if (!CurrentPlace(at) || !NamesOnlyConfirmed(at))
        return;
    CopyEntry(at.relay, at.target);
}

void CFormStart::OnCutShooter()
{
    if (!Writable())
        return;
    // The first slot is emptied before the copy, so the CanPaste check afterwards tells whether
    // this copy succeeded. A refused names-only question or an empty target leaves the slot empty,
    // and then nothing is deleted.
    Host().ShooterClipboard().EmptyFirst();
    OnCopyShooter();
    if (Host().ShooterClipboard().CanPaste())
        DeleteCurrent(false);
}

void CFormStart::OnPasteShooter()
{
    EntryPlace at;
    // The place is checked before the write permission, so a cut with no current row is refused
    // silently, without the beep that Writable gives.
    if (CurrentPlace(at) && Writable())
        PasteEntry(at.relay, at.target);
}

void CFormStart::PasteEntry(int relay, int target)
{
    CDataEvent* event = EventObject();
    CShooterClipboard& clipboard = Host().ShooterClipboard();
    // Target numbers start at 1. A bad target, a missing event or an empty first slot only beeps.
    if (target < 1 || !event || !clipboard.CanPaste()) {
        ErrorBeep();
        return;
    }
    RegRecord there{};
    // A target counts as taken only when its entry has a nonzero start number. A failed read
    // counts as free.
    if (ReadEntry(Host().Competition(), {Event(), relay, target}, there) && there.startNr != 0) {
        ErrorBeep();
        CDlgChoice box(this);
        if (box.Ask(0, IDS_TARGET_OCCUPIED, IDS_BUTTON_REMOVE, IDS_BUTTON_CANCEL, 0) != IDS_BUTTON_REMOVE)
            return;
        // The entry is cleared without the names-only question, because the user has just chosen
        // Remove.
        DeleteEntry(relay, target, false);
    }
    const ClipboardEntry& copied = clipboard.First();
    // The shooter goes into the competition's shooters before the entry is written. Its category
    // is cut to its first 10 characters.
    Host().Competition().Shooters().Put(copied.startNr, copied.bib, copied.name, copied.club, copied.classNr,
                                        copied.category.substr(0, 10));
    // This status is shown before the write, so a failed write replaces it with the failure text.
    ShowStatus(EntryStatusText(EntryStatus::SavedNew));
    if (!m_store.WriteEntry({Event(), relay, target}, [&](RegRecord& entry) { PasteInto(copied, entry); })) {
        ReportWriteFailed();
    }
    FillShooterChoices();
    m_editedTarget = -1;
    // The first slot is emptied even after a failed write. That disables Paste until the next
    // copy.
    clipboard.EmptyFirst();
    m_grid->viewport()->update();
    Host().PostRefresh(GetFormId(), REFRESH_START);
}

// ---------------------------------------------------------------------------
// Removing

void CFormStart::ClearEntry(int relay, int target)
{
    // A target of 0 or below is no place: it gets a beep only.
    if (target <= 0) {
        ErrorBeep();
        return;
    }
    // The whole entry is replaced by an empty record, start number included.
    if (m_store.WriteEntry({Event(), relay, target}, [](RegRecord& entry) { entry = RegRecord{}; })) {
        ShowStatus(EntryStatusText(EntryStatus::Deleted));
    } else {
        ReportWriteFailed();
    }
    m_editedTarget = -1;
}

void CFormStart::DeleteEntry(int relay, int target, bool ask)
{
    CDataEvent* event = EventObject();
    if (!event)
        return;
    RegRecord entry{};
    // The start number is read before the entry is cleared, and it is 0 when the read fails. A
    // start number of 0 skips the rank check below.
    const int32_t startNr = ReadEntry(Host().Competition(), {Event(), relay, target}, entry) ? entry.startNr : 0;
    // The question comes before anything is written, so a refusal changes nothing.
    if (ask && !NamesOnlyConfirmed({Event(), relay, target}))
        return;
    ClearEntry(relay, target);
    m_grid->viewport()->update();
    Host().PostRefresh(GetFormId(), REFRESH_START);
    // The shooter stays known to the competition; only this event's ranks
    // forget a shooter it no longer has.
    int otherRelay = relay;
    // Copies of the removed place are handed to FindOtherEntry, so relay and target stay as they
    // were. Only a return of 0 clears the ranks.
    int otherTarget = target;
    if (startNr != 0 && event->FindOtherEntry(startNr, otherRelay, otherTarget) == 0)
        event->Ranks().ClearShooter(startNr);
}

void CFormStart::DeleteCurrent(bool ask)
{
    EntryPlace at;
    if (CurrentPlace(at))
        DeleteEntry(at.relay, at.target, ask);
}

void CFormStart::OnDeleteShooter()
{
    // Removal from the menu asks the names-only question, while a cut passes false and does not
    // ask.
    if (Writable())
        DeleteCurrent(true);
}

// ---------------------------------------------------------------------------
// The find dialog's swap

void CFormStart::SwapWithFound()
{
    EntryPlace here;
    // The find dialog leaves its shooter in the clipboard's second slot. A swap needs that shooter
    // to be in the current event.
    const ClipboardEntry& found = Host().ShooterClipboard().Second();
    if (!CurrentPlace(here) || found.event != here.event)
        return;
    // Locked and Missing return before any reset or refresh. Every write failure, even one whose
    // entries were put back, still resets and refreshes like a successful swap.
    switch (SwapPlaces({found.event, found.relay, found.target}, here)) {
    case SwapOutcome::Locked:
        ErrorBeep();
        ShowStatus(TextRelayLocked());
        return;
    case SwapOutcome::Missing: ErrorBeep(); return;
    case SwapOutcome::NotWritten:
    case SwapOutcome::PutBack:
    case SwapOutcome::PutBackFailed: ReportWriteFailed(); break;
    case SwapOutcome::Swapped: ShowStatus(EntryStatusText(EntryStatus::SavedNew)); break;
    }
    m_editedTarget = -1;
    Host().PostRefresh(GetFormId(), REFRESH_START);
}

SwapOutcome CFormStart::SwapPlaces(const EntryPlace& found, const EntryPlace& here)
{
    // The swap writes through the same store as paste and removal.
    const EntryWriter write = [this](const EntryPlace& at, const std::function<void(RegRecord&)>& fill) {
        return m_store.WriteEntry(at, fill);
    };
    const SwapOutcome outcome = SwapEntries(Host().Competition(), found, here, write);
    // The rows draw what the files hold: the names that moved show now,
    // not at the next refresh.
    if (outcome != SwapOutcome::Locked && outcome != SwapOutcome::Missing)
        m_grid->viewport()->update();
    return outcome;
}

// ---------------------------------------------------------------------------
// The relay's locks

void CFormStart::ChangeLock(RelayLockCommand command)
{
    CDataEvent* event = EventObject();
    if (!event)
        return;
    // Only a NotWritten result is reported. The relay refresh is posted whatever the outcome.
    if (ChangeRelayFlags(event->Settings(), Relay(), LockChange(command)) == RelayFlagsWrite::NotWritten)
        ShowStatus(TextEntryWriteFailed());
    Host().PostRefresh(GetFormId(), REFRESH_RELAY);
}

void CFormStart::OnLockEntries() { ChangeLock(RelayLockCommand::LockEntries); }
void CFormStart::OnUnlockEntries() { ChangeLock(RelayLockCommand::UnlockEntries); }
void CFormStart::OnLockResults() { ChangeLock(RelayLockCommand::LockResults); }
void CFormStart::OnUnlockResults() { ChangeLock(RelayLockCommand::UnlockResults); }

// ---------------------------------------------------------------------------
// Prints and the start list for SiusData

// The list object's request for the current relay: its number, the event's
// targets or the navigation's one. False below relay level.
bool CFormStart::RelayRequest(int kind, bool oneTarget)
{
    CCompetition& comp = Host().Competition();
    CDataEvent* event = EventObject();
    // A tree level below relay means that no single relay is chosen, so there is a beep and no
    // request.
    if (comp.context[kCtxTreeLevel] < LEVEL_RELAY || !event) {
        ErrorBeep();
        return false;
    }
    // The request carries the relay's number read from the event settings, not the form's relay
    // index.
    const int relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(Relay()));
    CDataList& list = Host().Lists();
    list.ResetSelection();
    ListRequest& request = list.request;
    request.event = static_cast<uint16_t>(Event());
    request.firstRelay = request.lastRelay = static_cast<uint16_t>(relayNumber);
    const int target = comp.context[kCtxTarget];
    // With oneTarget, first and last are both the navigation's target, so target 7 gives 7..7.
    // Otherwise the request covers the event's whole target range.
    request.firstTarget = static_cast<uint16_t>(oneTarget ? target : event->FirstTarget());
    request.lastTarget = static_cast<uint16_t>(oneTarget ? target : event->LastTarget());
    // The variant and the tree selection are zeroed, so neither carries over from an earlier
    // request.
    request.variant = 0;
    request.treeSelection = 0;
    request.kind = static_cast<int16_t>(kind);
    return true;
}

void CFormStart::PrintRelay(int kind, bool oneTarget)
{
    // A MakeList result of 0 is shown as no data for the list.
    if (RelayRequest(kind, oneTarget) && Host().Lists().MakeList(kOutputPrint) == 0)
        ShowStatus(ResString(IDS_NO_LIST_DATA));
}

void CFormStart::OnPrintOneCard() { PrintRelay(kListShootingCards, true); }
void CFormStart::OnPrintRelayCards() { PrintRelay(kListShootingCards, false); }
void CFormStart::OnPrintRollCall() { PrintRelay(kListRollCall, false); }
void CFormStart::OnPrintRelayList() { PrintRelay(kListRelayList, false); }

void CFormStart::OnSendStartList()
{
    CDataList& list = Host().Lists();
    // The export gets the relay number that RelayRequest has just stored as the first relay.
    if (RelayRequest(kListRelayList, false))
        list.ExportSiusStartList(list.request.firstRelay);
}

}  // namespace results
