#pragma once
// The start list's operations on whole entries and on the relay, from the
// right-click menu 146 over its grid: the shooter clipboard's copy, cut and
// paste, removal, the find dialog's swap, the relay's locks, its prints and
// its start list for SiusData. They move names only: a result card stays at
// its target whatever happens to the entry.
#include "results/screens/entries/EntrySwap.h"
#include "results/screens/entries/StartListOps.h"

#include <QPoint>

namespace results {

class CFormStart;

class StartListMenu {
public:
    enum {
        IDR_POPUP = 146,
        ID_POPUP_OPPROPSLISTE = 32924,
        ID_POPUP_ETTSKYTEKORT = 32920,
        ID_POPUP_SKYTEKORTFORLAGET = 32927,
        ID_POPUP_LAGVISLISTE = 32925,
        ID_FIND_SHOOTER = 32929,  // the frame's: it opens the find dialog
        ID_POPUP_KOPIERSKYTTER = 32797,
        ID_POPUP_KLIPPUTSKYTTER = 32921,
        ID_POPUP_LIMINNSKYTTER = 32922,
        ID_POPUP_SLETTSKYTTER = 32796,
        ID_POPUP_LASLAG = 32932,
        ID_POPUP_FJERNLASINGAVLAG = 32933,
        ID_POPUP_LASRESULTATER = 32934,
        ID_POPUP_FJERNLASINGAVRESULTATER = 32935,
        ID_POPUP_SENDSTARTLISTE = 32943,
    };

    explicit StartListMenu(CFormStart& form) : m_form(form) {}

    // The menu's commands on the form, and the paste's greying.
    void AddCommands();
    // Opens the menu at a point of the screen when it is over a row and no
    // cell is being edited.
    void OnContextMenu(QPoint screenPoint);
    void CopyEntry(int relay, int target);
    void PasteEntry(int relay, int target);
    void ClearEntry(int relay, int target);
    // The entry at the place removed, after the question when it has shots
    // and `ask`; its shooter's ranks go when the event holds no other entry
    // of the shooter. DeleteCurrent: the current row's.
    void DeleteEntry(int relay, int target, bool ask);
    void DeleteCurrent(bool ask);
    // The find dialog's swap: the current row's shooter and the one at the
    // place in the clipboard's second entry change places.
    void SwapWithFound();
    // The entries of two places of the event change places through the
    // form's own writes, and the rows are drawn again at once. The caller
    // tells the user how it went and posts the refresh.
    SwapOutcome SwapPlaces(const EntryPlace& found, const EntryPlace& here);

    void OnCopyShooter();
    void OnCutShooter();
    void OnPasteShooter();
    void OnDeleteShooter();
    void OnLockEntries();
    void OnUnlockEntries();
    void OnLockResults();
    void OnUnlockResults();
    void OnPrintOneCard();
    void OnPrintRelayCards();
    void OnPrintRollCall();
    void OnPrintRelayList();
    void OnSendStartList();

private:
    bool CurrentPlace(EntryPlace& at);
    bool NamesOnlyConfirmed(const EntryPlace& at);
    // "Slett skytter" asked first: over a card with shots that only the name
    // goes, else whether the shooter (startNr, 0 none) is to go.
    bool DeleteConfirmed(const EntryPlace& at, int32_t startNr);
    bool Writable();
    void ReportWriteFailed();
    void ChangeLock(RelayLockCommand command);
    bool RelayRequest(int kind, bool oneTarget);
    void PrintRelay(int kind, bool oneTarget);

    CFormStart& m_form;
};

}  // namespace results
