#pragma once
// The start list of one relay: a grid row per target of the current event,
// where the office enters shooters by start or bib number, name from the
// person register, club, class, categories, payment, start score and
// remarks. A row is saved when it is left; the save keeps the event's
// entries, the competition's shooters and the person register consistent
// (CEntryStore). On the results tab the same grid shows, read-only. Its
// parts each have a file: the row being typed and saved (StartRowEditor)
// and the right-click menu with its operations (StartListMenu).
#include "foundation/files/BVLog.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/entries/EntrySwap.h"
#include "results/ui/base/ResForm.h"
#include "results/ui/forms/StartListMenu.h"
#include "results/ui/forms/StartRowEditor.h"

#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

class CGridList;
class QContextMenuEvent;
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

    // Its parts: the row being typed and saved, and the right-click menu
    // with the operations on whole entries and on the relay.
    StartRowEditor& Editor() { return m_editor; }
    StartListMenu& Menu() { return m_menu; }

    // ---- What the parts use
    using CResForm::Host;
    using CResForm::OweReload;
    int Event() const;
    int Relay() const;
    CDataEvent* EventObject();
    EntryPlace PlaceOf(int target) const;
    int FirstTarget() const { return m_first; }
    // The grid row the navigation stands on, -1 none.
    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row) { m_currentRow = row; }
    // The row becomes current at the cell a row is typed from (after
    // Shift+Enter saved the row above), and the frame is told of its target.
    void StartRow(int row);
    void SetSel(int row);
    // An editor of the grid is open on a cell.
    bool Editing() const;
    // Whether the start list may be changed where the navigation stands:
    // on the entries tab, in a relay that is not locked; else the reason.
    bool EditableHere(std::string& refusal);
    void FillShooterChoices();
    void FillNameChoices();
    void FillBibChoices();
    // The start numbers the S.Nr list offers, by the index its choices carry.
    const std::vector<int32_t>& StartNumbers() const { return m_startNumbers; }
    CEntryStore& Store() { return m_store; }
    CDataPerson& Persons() { return m_persons; }
    // Status pane 1: a text shown stays for two row changes.
    void ShowStatus(const std::string& text);
    void ClearStatus();
    StatusCountdown& Status() { return m_status; }

protected:
    // LoadData keeps the row being typed, its editor and its choice lists.
    bool ReloadsAroundOpenEditor() const override { return true; }

private:
    void DefineList();
    void ApplyStartNrMode();
    void FitColumnsToRows();
    void Fill();
    void FillClubChoices();
    void FillClassChoices();
    void FillCategoryChoices();
    void FillRemarkChoices();
    void SetChoices(int column, const std::vector<GridChoice>& choices, bool textWhenEmpty);

    void DrawRow(QPainter& painter, int row, const QRect& rect);
    EntryRowValues RowValues(int row);
    void StepTarget(int step);
    void contextMenuEvent(QContextMenuEvent* event) override;

    CGridList* m_grid;
    CBVLog m_log;
    CDataPerson m_persons;
    CEntryStore m_store;
    StatusCountdown m_status;
    bool m_defined = false;
    int m_first = 0;
    int m_last = -1;
    int m_currentRow = -1;
    // The start numbers the S.Nr list offers; a choice's code is its index
    // here, since a grid code holds 16 bits and a start number 32.
    std::vector<int32_t> m_startNumbers;
    StartRowEditor m_editor{*this};
    StartListMenu m_menu{*this};
};

}  // namespace results
