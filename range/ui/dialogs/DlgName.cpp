/*
 * Builds a dialog that shows and edits the shooter names of one relay, one grid row for each
 * active lane. The relay number in the edit picks which names m_names loads; Fill rebuilds every
 * row from it, and it runs again when that number changes and after each delete. Finished cell
 * edits arrive through OnMessage at m_handshake, which calls StoreEdit to write them into m_names
 * and redraw that row. OnInitDialog opens m_comp for the open competition, and the destructor
 * closes it.
 */
#include "range/ui/dialogs/DlgName.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"

#include <QGridLayout>

#include <vector>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Row 0 holds the relay edit, limited to four digits with a spin of 1 to 9999, then the buttons.
// Column 5 has no control. The grid fills row 1 across all seven columns.
const ControlTemplate kDlgNameControls[] = {
    {.id = CDlgName::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_NAME_RELAY"},
    {.id = CDlgName::IDC_RELAY, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CDlgName::IDC_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 2, .buddy = CDlgName::IDC_RELAY, .min = 1, .max = 9999},
    {.id = CDlgName::IDC_DELSHOOTER, .kind = ControlKind::Button, .row = 0, .col = 3, .key = "IDS_NAME_DELSHOOTER"},
    {.id = CDlgName::IDC_DELRELAY, .kind = ControlKind::Button, .row = 0, .col = 4, .key = "IDS_NAME_DEL"},
    {.id = CDlgName::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 6, .key = "IDS_NAME_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgName::IDC_GRID, .kind = ControlKind::Custom, .row = 1, .col = 0, .colSpan = 7, .style = platform::CS_STRETCH},
};

const platform::DialogTemplate kDlgNameTemplate{
    .id = CDlgName::IDD, .captionKey = "IDS_NAME_TITLE", .cx = 370, .cy = 114, .controls = kDlgNameControls};
const platform::TemplateListing kDlgNameListed{kDlgNameTemplate, __FILE__};

// The header is a text-table key, turned into text by TextOfKey. The width goes straight to
// InsertColumn.
struct ColumnSpec {
    const char* header;
    int width;
};
// Class, category and start score a little wider than their texts need, so
// their headers show whole in every language.
const ColumnSpec kDlgNameColumns[RelayNames::kColumns] = {{"IDS_NAME_H0", 40},  {"IDS_NAME_H1", 150}, {"IDS_NAME_H2", 150},
                                                  {"IDS_NAME_H3", 70},  {"IDS_NAME_H4", 80},  {"IDS_NAME_H5", 85}};

}  // namespace

// m_handshake is bound to *m_grid, so the grid has to exist before the handshake is built.
CDlgName::CDlgName(RangeObjects& objects, QWidget* parent)
    : platform::Dialog(kDlgNameTemplate, parent),
      m_obj(objects),
      m_grid(new CGridList(this)),
      m_handshake(*m_grid, [this](const GridCellEdit& edit) { StoreEdit(edit); })
{
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
    // Column 5 holds no control, so stretching it moves OK to the right edge, away from the delete
    // buttons.
    if (auto* grid = dynamic_cast<QGridLayout*>(layout()))
        grid->setColumnStretch(5, 1);
    // Setting the relay text in OnInitDialog already fires this handler, before m_comp is open;
    // the guard skips that early Fill.
    OnChange(IDC_RELAY, [this] {
        if (m_initialised)
            Fill();
    });
    OnClick(IDC_DELSHOOTER, [this] { OnDeleteShooter(); });
    OnClick(IDC_DELRELAY, [this] { OnDeleteRelay(); });
    OnClick(IDC_OK, [this] { OnOK(); });
}

// Closes what OnInitDialog opened.
CDlgName::~CDlgName() { m_comp.Close(); }

bool CDlgName::OnInitDialog()
{
    CGridList& g = *m_grid;
    // Clears old columns so that running OnInitDialog again does not add a second set.
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    for (int c = 0; c < RelayNames::kColumns; ++c) {
        g.InsertColumn(c, platform::TextOfKey(kDlgNameColumns[c].header), GridAlign::Left, kDlgNameColumns[c].width);
        g.SetColumnType(c, c == RelayNames::kColLane ? GRID_FIXED : GRID_TEXT, 0);
        g.Column(c)->m_leftAlign = 1;
    }
    // Editing runs from the name column to the start-score column. Fill gives every row
    // kColStartScore as its last column.
    g.m_firstColumn = RelayNames::kColName;
    g.m_defaultLastColumn = RelayNames::kColStartScore;

    item(IDC_RELAY).setText(m_relayText);
    // The dialog's own data of the competition that is open.
    if (int competition = m_obj.CompetitionNumber(); competition >= 0) {
        m_comp.SetBasePath(m_obj.comp.GetBasePath());
        m_comp.Open(competition, 1);
    }
    Fill();
    m_initialised = true;
    return true;
}

void CDlgName::Fill()
{
    CGridList& g = *m_grid;
    // The grid and m_names are emptied before the competition check, so with no competition
    // nothing stale is left showing.
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    g.m_rowCount = 0;
    m_names.Load(0, {});
    if (m_obj.CompetitionNumber() < 0 || !m_comp.IsOpen())
        return;
    std::vector<int> lanes;
    const LaneTable& table = m_obj.lanes;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        if (table.IsActive(lane))
            lanes.push_back(lane);
    // Loads only the lanes that are active. For example, if lanes 3 and 5 are active, rows 0 and 1
    // get item data 3 and 5.
    m_names.Load(item(IDC_RELAY).number(), lanes);
    for (int lane : lanes) {
        int row = g.InsertItem(g.GetItemCount(), std::to_string(lane));
        g.SetItemData(row, lane);
        g.m_lastColumn.push_back(RelayNames::kColStartScore);
        ShowRow(row);
    }
    g.m_rowCount = static_cast<int16_t>(g.GetItemCount());
    // Keeps the current row only while it still exists; for example, a current row of 4 with three
    // rows left goes back to 0.
    if (g.m_currentRow >= g.GetItemCount())
        g.m_currentRow = 0;
}

void CDlgName::ShowRow(int row)
{
    // Rows hold only active lanes, so the lane comes from the item data and not from the row
    // index.
    int lane = static_cast<int>(m_grid->GetItemData(row));
    for (int c = RelayNames::kColName; c < RelayNames::kColumns; ++c)
        m_grid->SetItemText(row, c, m_names.CellText(lane, c));
    m_grid->RedrawItems(row, row);
}

void CDlgName::StoreEdit(const GridCellEdit& edit)
{
    if (!CDataComp::IsLane(edit.lane))
        return;
    // When Store returns kNoCard the edit is refused with a beep, and the row is not redrawn.
    if (m_names.Store(edit.lane, edit.column, edit.text, m_obj.lanes[edit.lane].card) == RelayNames::kNoCard) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    ShowRow(edit.row);
}

intptr_t CDlgName::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    intptr_t result = 0;
    // Only messages whose lParam names the grid go to the handshake; all others go to the base
    // dialog.
    if (lParam == IDC_GRID && m_handshake.Handle(static_cast<unsigned>(message), wParam, result))
        return result;
    return Dialog::OnMessage(message, wParam, lParam);
}

void CDlgName::OnDeleteShooter()
{
    int row = m_grid->GetSelectedItem();
    // With no row selected, the delete is refused with a message and nothing changes.
    if (row < 0) {
        platform::MessageBox(platform::TextOfKey("IDS_NAME_NOSEL"), {}, platform::MessageIcon::Stop);
        return;
    }
    m_names.DeleteShooter(static_cast<int>(m_grid->GetItemData(row)));
    Fill();
}

void CDlgName::OnDeleteRelay()
{
    m_names.DeleteRelay();
    Fill();
}
