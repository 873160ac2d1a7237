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
#include "results/ui/forms/ResForm.h"

#include <cstdint>
#include <string>
#include <vector>

class CGridList;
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

private:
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
