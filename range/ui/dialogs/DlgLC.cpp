/*
 * Shows one grid row per active lane and sends the lamp values the operator types, copies or tests
 * through Send. Each row keeps its lane number as item data, which RowOfLane and LaneOfRow map in
 * both directions. m_lamps holds the last values each target reported: UpdateLane fills it and
 * redraws that row. A cell edit reaches StoreEdit by way of the handshake in OnMessage. Send takes
 * three slots: slot 0 carries the test value, slot 1 intensity A and slot 2 intensity B, with
 * LampTable::kUnchanged in each slot not being set. Lane 0 is the target when one value goes to
 * every lane.
 */
#include "range/ui/dialogs/DlgLC.h"

#include "foundation/ui/grid/GridList.h"
#include "line/LineMessage.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"
#include "range/run/RangeControl.h"

#include <string>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The grid stretches over the top row. The three test radios sit inside the group box, and
// CS_GROUP on the first one starts their radio group.
const ControlTemplate kDlgLCControls[] = {
    {.id = CDlgLC::IDC_GRID, .kind = ControlKind::Custom, .row = 0, .col = 0, .colSpan = 4, .style = platform::CS_STRETCH},
    {.id = CDlgLC::IDC_TEST_GROUP, .kind = ControlKind::Group, .row = 1, .col = 0, .rowSpan = 2,
     .key = "IDS_LC_STATIC_TEST"},
    {.id = CDlgLC::IDC_TEST_NONE, .kind = ControlKind::Radio, .parent = CDlgLC::IDC_TEST_GROUP, .row = 0, .col = 0,
     .key = "IDS_LC_RADIO0", .style = platform::CS_GROUP},
    {.id = CDlgLC::IDC_TEST_RED, .kind = ControlKind::Radio, .parent = CDlgLC::IDC_TEST_GROUP, .row = 0, .col = 1,
     .key = "IDS_LC_RADIO1"},
    {.id = CDlgLC::IDC_TEST_GREEN, .kind = ControlKind::Radio, .parent = CDlgLC::IDC_TEST_GROUP, .row = 0, .col = 2,
     .key = "IDS_LC_RADIO2"},
    {.id = CDlgLC::IDC_COPY_ALL, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_LC_BUTTON_COPY"},
    {.id = CDlgLC::IDC_COPY_NEXT, .kind = ControlKind::Button, .row = 1, .col = 2, .key = "IDS_LC_BUTTON_NEXT"},
    {.id = CDlgLC::IDC_OK, .kind = ControlKind::Button, .row = 2, .col = 3, .key = "IDS_LC_BUTTON_OK",
     .style = platform::CS_DEFAULT},
};

const platform::DialogTemplate kDlgLCTemplate{
    .id = CDlgLC::IDD, .captionKey = "IDS_LC_TITLE", .cx = 266, .cy = 196, .controls = kDlgLCControls};
const platform::TemplateListing kDlgLCListed{kDlgLCTemplate, __FILE__};

constexpr int kColumnWidth = 100;

// A negative value gives an empty cell, and any other value gives its decimal text. Example: -1
// gives "", 7 gives "7".
std::string Number(int value) { return value >= 0 ? std::to_string(value) : std::string(); }

}  // namespace

// m_handshake is built from *m_grid, so m_grid must stay declared before m_handshake; members are
// initialised in declaration order.
CDlgLC::CDlgLC(RangeObjects& objects, RangeControl& range, QWidget* parent)
    : platform::Dialog(kDlgLCTemplate, parent),
      m_obj(objects), m_range(range),
      m_grid(new CGridList(this)),
      m_handshake(*m_grid, [this](const GridCellEdit& edit) { StoreEdit(edit); })
{
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
    for (int id : {IDC_TEST_NONE, IDC_TEST_RED, IDC_TEST_GREEN})
        OnClick(id, [this] { OnTest(); });
    OnClick(IDC_COPY_ALL, [this] { OnCopyAll(); });
    OnClick(IDC_COPY_NEXT, [this] { OnCopyNext(); });
    OnClick(IDC_OK, [this] { OnOK(); });
}

bool CDlgLC::OnInitDialog()
{
    CGridList& g = *m_grid;
    // Drops any columns left from an earlier initialisation, so the three columns are never added
    // twice.
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    g.InsertColumn(kColLane, platform::TextOfKey("IDS_LC_H0"), GridAlign::Right, kColumnWidth);
    g.InsertColumn(kColB, platform::TextOfKey("IDS_LC_H1"), GridAlign::Right, kColumnWidth);
    g.InsertColumn(kColA, platform::TextOfKey("IDS_LC_H2"), GridAlign::Right, kColumnWidth);
    // The lane column gets type 0 and the two intensity columns get GRID_TEXT. The first and
    // default-last columns span B to A.
    g.SetColumnType(kColLane, 0, 0);
    g.SetColumnType(kColB, GRID_TEXT, 0);
    g.SetColumnType(kColA, GRID_TEXT, 0);
    g.m_firstColumn = kColB;
    g.m_defaultLastColumn = kColA;

    // Old reports are cleared, so every cell starts empty until a target answers.
    m_lamps.Clear();
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    const LaneTable& lanes = m_obj.lanes;
    // Rows follow the lane order and skip inactive lanes. m_lastColumn gets one entry per row, so
    // it stays in step with the row count.
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        if (!lanes.IsActive(lane))
            continue;
        int row = g.InsertItem(g.GetItemCount(), std::to_string(lane));
        g.SetItemData(row, lane);
        g.m_lastColumn.push_back(kColA);
    }
    g.m_rowCount = static_cast<int16_t>(g.GetItemCount());
    UpdateData(false);
    // Set only after the rows exist, so IsOpen reports true only once UpdateLane can find its
    // rows.
    m_open = true;
    return true;
}

// Linear search that returns -1 for a lane without a row, such as an inactive one; ShowRow ignores
// -1.
int CDlgLC::RowOfLane(int lane) const
{
    for (int row = 0; row < m_grid->GetItemCount(); ++row)
        if (m_grid->GetItemData(row) == lane)
            return row;
    return -1;
}

int CDlgLC::LaneOfRow(int row) const { return static_cast<int>(m_grid->GetItemData(row)); }

// The cells show what the target last reported, nothing while it is not known.
void CDlgLC::ShowRow(int row)
{
    // Guards against the -1 from RowOfLane and against stale row numbers.
    if (row < 0 || row >= m_grid->GetItemCount())
        return;
    int lane = LaneOfRow(row);
    m_grid->SetItemText(row, kColB, Number(m_lamps.B(lane)));
    m_grid->SetItemText(row, kColA, Number(m_lamps.A(lane)));
    m_grid->RedrawItems(row, row);
}

void CDlgLC::UpdateLane(const LineMessage& m)
{
    // A lane result of 0 redraws nothing.
    int lane = m_lamps.Take(m);
    if (lane != 0)
        ShowRow(RowOfLane(lane));
}

void CDlgLC::Send(int lane, const std::array<int, 3>& values)
{
    int intensity[3] = {values[0], values[1], values[2]};
    m_range.commands.SendLight(lane, intensity);
}

void CDlgLC::OnTest()
{
    UpdateData(true);
    m_test = item(IDC_TEST_NONE).selection();
    // Only the test slot carries a value; both intensities are sent as kUnchanged to lane 0.
    Send(0, {LampTable::TestValue(m_test), LampTable::kUnchanged, LampTable::kUnchanged});
}

void CDlgLC::OnCopyAll()
{
    int row = m_grid->GetSelectedItem();
    // Without a selected row there is no source lane, so the operator is warned and nothing is
    // sent.
    if (row < 0) {
        platform::MessageBox(platform::TextOfKey("IDS_LC_WRNSEL"), {}, platform::MessageIcon::Question);
        return;
    }
    Send(0, m_lamps.CopyOf(LaneOfRow(row)));
}

void CDlgLC::OnCopyNext()
{
    int row = m_grid->GetSelectedItem();
    int count = m_grid->GetItemCount();
    // The last row has no next one to copy to.
    if (count == 0 || row == count - 1)
        return;
    if (row < 0) {
        platform::MessageBox(platform::TextOfKey("IDS_LC_WRNSEL"), {}, platform::MessageIcon::Question);
        return;
    }
    int next = row + 1;
    Send(LaneOfRow(next), m_lamps.CopyOf(LaneOfRow(row)));
    // On to the next row, so that pressing again walks down the lanes.
    m_grid->m_currentRow = static_cast<int16_t>(next);
    m_grid->SelectRow(next, 0);
}

void CDlgLC::StoreEdit(const GridCellEdit& edit)
{
    // The same parsed value goes to whichever intensity slot matches the edited column.
    int value = LampTable::TypedValue(edit.text);
    // The target's light message brings the value it took.
    if (edit.column == kColB) {
        Send(edit.lane, {LampTable::kUnchanged, LampTable::kUnchanged, value});
        // The stored B is dropped so that ShowRow below blanks the cell rather than showing the
        // old number.
        m_lamps.ForgetB(edit.lane);
    } else if (edit.column == kColA) {
        Send(edit.lane, {LampTable::kUnchanged, value, LampTable::kUnchanged});
        m_lamps.ForgetA(edit.lane);
    }
    // Edits in any other column send nothing but still redraw the row.
    ShowRow(edit.row);
}

intptr_t CDlgLC::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    intptr_t result = 0;
    // When the handshake takes a message, its result is returned and the base dialog never sees
    // that message.
    if (m_handshake.Handle(static_cast<unsigned>(message), wParam, result))
        return result;
    return Dialog::OnMessage(message, wParam, lParam);
}

void CDlgLC::OnOK()
{
    // Cleared before EndDialog, so UpdateLane callers checking IsOpen stop at once.
    m_open = false;
    EndDialog(platform::IDOK);
}

void CDlgLC::OnCancel()
{
    m_open = false;
    EndDialog(platform::IDCANCEL);
}

// Ends through OnOK, so the dialog closes with IDOK.
void CDlgLC::Close() { OnOK(); }
