/*
 * A grid dialog that edits one value-system code per row. ValueSystemRowsFor decides how many rows
 * there are, and which word labels them, from the organisation type, program and stand count. The
 * fixed first column shows the word and row number. The second is a choice column whose codes
 * equal their indexes. Each finished edit writes its code into m_valueSystems at the row's index
 * and shows the code's name.
 */
#include "results/ui/setup/DlgValueSystem.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/TemplateList.h"
#include "results/data/ResStrings.h"
#include "results/screens/setup/ValueSystems.h"

#include <string>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kDlgValueSystemControls[] = {
    {.id = CDlgValueSystem::IDC_GRID, .kind = ControlKind::Custom, .row = 0, .col = 0, .colSpan = 3, .style = platform::CS_STRETCH},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 1, .col = 1, .text = "OK", .style = platform::CS_DEFAULT},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 1, .col = 2, .text = "Avbryt"},
};

const platform::DialogTemplate kDlgValueSystemTemplate{
    .id = CDlgValueSystem::IDD, .caption = "<Valuesystem>", .cx = 190, .cy = 200, .controls = kDlgValueSystemControls};
const platform::TemplateListing kDlgValueSystemListed{kDlgValueSystemTemplate, __FILE__};

constexpr int kRowWidth = 100;
constexpr int kValueWidth = 150;
constexpr int kChoiceListWidth = 100;
constexpr const char* kValueHeader = "Verdisystem";

}  // namespace

CDlgValueSystem::CDlgValueSystem(QWidget* parent) : platform::Dialog(kDlgValueSystemTemplate, parent), m_grid(new CGridList(this))
{
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
}

CDlgValueSystem::~CDlgValueSystem() = default;

bool CDlgValueSystem::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(ResString(IDS_CHANGE_VALUE_SYSTEM));
    // Columns are defined before rows, since FillRows writes into the value column.
    ValueSystemRows rows = ValueSystemRowsFor(m_orgType, m_program, m_stands);
    DefineColumns(rows.wordId);
    FillRows(rows.rows, rows.wordId);
    return true;
}

void CDlgValueSystem::DefineColumns(int wordId)
{
    CGridList& g = *m_grid;
    // Every column is removed first, so a later run of the same object does not add a second pair.
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    g.InsertColumn(kColumnRow, ResString(wordId), GridAlign::Left, kRowWidth);
    g.InsertColumn(kColumnValue, kValueHeader, GridAlign::Left, kValueWidth);
    // The row's name is no setting: only the value system is edited.
    g.SetColumnType(kColumnRow, GRID_FIXED, 0);
    g.SetColumnType(kColumnValue, GRID_CHOICE, 0);
    g.Column(kColumnRow)->m_leftAlign = 1;
    CGridColumn& value = *g.Column(kColumnValue);
    value.m_leftAlign = 1;
    value.SetChoiceCount(kValueSystemCount);
    // Choice index and code are the same number, so the index FindCode returns for a code is also
    // the code.
    for (int code = 0; code < kValueSystemCount; ++code) {
        value.m_codes[static_cast<size_t>(code)] = static_cast<uint16_t>(code);
        value.m_texts[static_cast<size_t>(code)] = ValueSystemName(code);
    }
    value.m_listWidths[1] = kChoiceListWidth;
    g.m_firstColumn = kColumnValue;
    g.m_defaultLastColumn = kColumnValue;
}

void CDlgValueSystem::FillRows(int rows, int wordId)
{
    CGridList& g = *m_grid;
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    const std::string word = ResString(wordId);
    // Rows are numbered from 1, for example the word followed by 1, 2 and 3 for three rows. The
    // item data is the row's index, which is also the index into m_valueSystems, so the row count
    // must not exceed that array.
    for (int i = 0; i < rows; ++i) {
        g.InsertItem(i, word + " " + std::to_string(i + 1));
        g.SetItemData(i, i);
        g.SetItemText(i, kColumnValue, ValueSystemName(m_valueSystems[static_cast<size_t>(i)]));
    }
    // The grid's own row count is kept equal to the items just inserted.
    g.m_rowCount = static_cast<int16_t>(rows);
    g.viewport()->update();
}

intptr_t CDlgValueSystem::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    CGridList& g = *m_grid;
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_BEGINEDIT: {
        // The list opens on the row's own value system.
        int row = BeginEditRow(wParam);
        // The list only opens on the stored code for rows the grid actually has.
        if (BeginEditColumn(wParam) == kColumnValue && row < g.GetItemCount())
            g.Column(kColumnValue)->m_currentChoice =
                static_cast<int16_t>(g.Column(kColumnValue)->FindCode(m_valueSystems[static_cast<size_t>(row)]));
        return 0;
    }
    case WM_GRID_ENDEDIT: {
        const GridEditRecord* record = GridRecordOf(wParam);
        if (!record || record->column != kColumnValue || record->row < 0 || record->row >= g.GetItemCount())
            return 0;
        // A choice outside 0..kValueSystemCount-1, such as -1, writes nothing.
        if (record->param < 0 || record->param >= kValueSystemCount)
            return 0;  // cancelled
        m_valueSystems[static_cast<size_t>(record->row)] = static_cast<uint8_t>(record->param);
        g.SetItemText(record->row, kColumnValue, ValueSystemName(static_cast<int>(record->param)));
        return 0;
    }
    case WM_GRID_SELCHANGE:
        // Leaving the grid ends its edit mode.
        if (GridFocusLeft(wParam))
            g.m_editMode = 0;
        return 0;
    default:
        return platform::Dialog::OnMessage(message, wParam, lParam);
    }
}

}  // namespace results
