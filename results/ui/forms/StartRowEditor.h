#pragma once
// The start list's editing: the grid's three messages, the row loaded into
// the edit buffer when an edit begins, each cell's result taken into it, and
// the row saved when it is left (CEntryStore keeps the entries, shooters and
// person register consistent).
#include "foundation/files/BVLog.h"
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/entries/TypedRow.h"

#include <cstdint>
#include <string>

struct GridEditRecord;

namespace results {

class CFormStart;

class StartRowEditor {
public:
    explicit StartRowEditor(CFormStart& form) : m_form(form) {}

    // The grid's selection moved to a row (-1 none, -2 only a look): the
    // row left is saved, the navigation follows.
    intptr_t OnGridSelChange(int row);
    // An edit begins on a cell: refused where the list may not be changed,
    // else the row loaded once for all its cells and the column's list set.
    intptr_t OnGridBeginEdit(int column, int row);
    // A cell's result taken into the buffer; Escape cancels the row.
    void OnGridEndEdit(const GridEditRecord& record);
    // The row being typed saved, after the questions the save asks.
    void SaveEntry();

    // What the grid shows of the row being typed.
    const EntryBuffer& Buffer() const { return m_edit; }
    int EditedTarget() const { return m_editedTarget; }
    // The buffer no longer stands for a row: the next edit loads its row
    // from the files.
    void ForgetRow() { m_editedTarget = -1; }
    // Nothing waits to be saved.
    void DropPendingSave() { m_pendingRow = 0; }

private:
    void PrepareColumn(int column);
    void TakePerson(int recordNumber);
    // The shooter of that number taken into the row, his record read now.
    void TakeShooter(int32_t startNr);
    // The question before a save over another computer's: what it saved.
    bool WriteOver(const SavedElsewhere& saved);
    // A start number typed that the number column's list does not have:
    // the shooter taken into the row when the event can have him, else the
    // user told why not and false.
    bool TakeTypedNumber(const std::string& typed);

    CFormStart& m_form;
    CBVLog m_log;
    int m_defaultClub = 0;
    int m_pendingRow = 0;     // grid row + 1 of the row with unsaved changes, 0 none
    int m_editedTarget = -1;  // the target whose values the buffer holds
    EntryBuffer m_edit;
    // The row as loaded and where its cells came from; m_edit is what the
    // grid shows of it while it is typed.
    TypedRow m_row;
};

}  // namespace results
