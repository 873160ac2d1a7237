#pragma once
// The start list of one relay: a grid row per target of the current event,
// where the office enters shooters by start or bib number, name from the
// person register, club, class, categories, payment, start score and
// remarks. A row is saved when it is left; the save keeps the event's
// entries, the competition's shooters and the person register consistent
// (CEntryStore). On the results tab the same grid shows, read-only.
#include "foundation/files/BVLog.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/entries/EntrySwap.h"
#include "results/screens/entries/StartListOps.h"
#include "results/ui/forms/ResForm.h"

#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

class CGridList;
class QContextMenuEvent;
struct GridEditRecord;
class QPainter;
class QRect;

namespace results {

class CDataEvent;
struct GridChoice;

class CFormStart : public CResForm {
public:
    enum {
        IDD = 103,
        IDC_GRID = 1002,
    };

    explicit CFormStart(FormHost& host, QWidget* parent = nullptr);
    ~CFormStart() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void SelectTarget(int target) override;
    void OnSize(int cx, int cy) override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Grid() { return *m_grid; }
    // The text of a cell as the grid shows it: the edit buffer's for the
    // row being edited, else the files'.
    std::string CellText(int row, int column);

    // Used by the start-list operations as well.
    void SaveEntry();
    void FillShooterChoices();
    void LoadEntry(int row, EntryBuffer& buffer);
    void SetSel(int row);
    int FirstTarget() const { return m_first; }
    CEntryStore& Store() { return m_store; }

    // ---- The start list's operations on whole entries and on the relay
    // (FormStartOps.cpp): the right-click menu over a row, the shooter
    // clipboard, the relay's locks, its prints and its start list for SiusData.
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

protected:
    // LoadData keeps the row being typed, its editor and its choice lists.
    bool ReloadsAroundOpenEditor() const override { return true; }

private:
    // An editor of the grid is open on a cell.
    bool Editing() const;
    void DefineList();
    void ApplyStartNrMode();
    void Fill();
    void FillClubChoices();
    void FillClassChoices();
    void FillCategoryChoices();
    void FillRemarkChoices();
    void FillNameChoices();
    void FillBibChoices();
    void SetChoices(int column, const std::vector<GridChoice>& choices, bool textWhenEmpty);

    intptr_t OnGridSelChange(int row);
    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);
    void PrepareColumn(int column);
    void TakePerson(int recordNumber);
    void DrawRow(QPainter& painter, int row, const QRect& rect);
    EntryRowValues RowValues(int row);
    void ShowStatus(const std::string& text);
    void ClearStatus();
    void StepTarget(int step);
    void contextMenuEvent(QContextMenuEvent* event) override;

    // FormStartOps.cpp
    void AddOperations();
    bool CurrentPlace(EntryPlace& at);
    bool NamesOnlyConfirmed(const EntryPlace& at);
    bool Writable();
    void ReportWriteFailed();
    void ChangeLock(RelayLockCommand command);
    bool RelayRequest(int kind, bool oneTarget);
    void PrintRelay(int kind, bool oneTarget);

    int Event() const;
    int Relay() const;
    CDataEvent* EventObject();
    bool EditableHere(std::string& refusal);
    EntryPlace PlaceOf(int target) const;

    CGridList* m_grid;
    CBVLog m_log;
    CDataPerson m_persons;
    CEntryStore m_store;
    StatusCountdown m_status;
    int m_defaultClub = 0;
    int m_pendingRow = 0;       // grid row + 1 of the row with unsaved changes, 0 none
    int m_editedTarget = -1;    // the target whose values the buffer holds
    bool m_defined = false;
    int m_first = 0;
    int m_last = -1;
    int m_currentRow = -1;
    EntryBuffer m_edit;
    EntryBuffer m_loaded;
    // The start numbers the S.Nr list offers; a choice's code is its index
    // here, since a grid code holds 16 bits and a start number 32.
    std::vector<int32_t> m_startNumbers;
};

}  // namespace results
