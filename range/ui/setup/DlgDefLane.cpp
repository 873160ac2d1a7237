/*
 * Shows one grid row per active lane of the open competition and lets the officer edit each lane's
 * target type, value system, sensitivity and advance length and frequency. Fill defines the
 * columns, adds the rows and loads m_settings from the lane table, and ShowRow paints a row from
 * m_settings. The row's item data holds its lane number, so every lookup goes by lane rather than
 * by row index. The grid handshake asks RowCode for a choice cell's current code and hands each
 * finished edit to StoreEdit. The lane table itself changes only in OnOK, or when Cancel is
 * answered with Yes.
 */
#include "range/ui/setup/DlgDefLane.h"

#include "foundation/targets/TargetTypes.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"

#include <QGridLayout>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Rows 0 and 1 hold the buttons and row 2 the grid, which spans all four columns. The constructor
// gives column 2 the spare width, so OK and Cancel in column 3 stay at the right edge.
const ControlTemplate kDlgDefLaneControls[] = {
    {.id = CDlgDefLane::IDC_ALL, .kind = ControlKind::Button, .row = 0, .col = 0, .key = "IDS_DEFLANE_ALL"},
    {.id = CDlgDefLane::IDC_UPDATE, .kind = ControlKind::Button, .row = 0, .col = 1, .key = "IDS_DEFLANE_UPDATE",
     .style = platform::CS_HIDDEN},
    {.id = CDlgDefLane::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 3, .key = "IDS_OK", .style = platform::CS_DEFAULT},
    {.id = CDlgDefLane::IDC_NEXT, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_DEFLANE_NEXT"},
    {.id = CDlgDefLane::IDC_CANCEL, .kind = ControlKind::Button, .row = 1, .col = 3, .key = "IDS_CANCEL"},
    {.id = CDlgDefLane::IDC_GRID, .kind = ControlKind::Custom, .row = 2, .col = 0, .colSpan = 4, .style = platform::CS_STRETCH},
};

const platform::DialogTemplate kDlgDefLaneTemplate{
    .id = CDlgDefLane::IDD, .captionKey = "IDS_DEFLANE_TITLE", .cx = 410, .cy = 250, .controls = kDlgDefLaneControls};
const platform::TemplateListing kDlgDefLaneListed{kDlgDefLaneTemplate, __FILE__};

// header is a text key, and width is passed to InsertColumn. leftAligned is applied later in
// DefineColumns through m_leftAlign, because InsertColumn always gets GridAlign::Left.
struct ColumnSpec {
    const char* header;
    int width;
    bool leftAligned;
};
// Entry c describes grid column c, so the order must match the kCol numbers used in DefineColumns,
// ShowRow and StoreEdit.
const ColumnSpec kColumnSpecs[CDlgDefLane::kColumns] = {
    {"IDS_DEFLANE_H1", 50, false},  {"IDS_DEFLANE_H2", 150, true}, {"IDS_DEFLANE_H3", 100, true},
    {"IDS_DEFLANE_H4", 60, false},  {"IDS_DEFLANE_H5", 80, true},  {"IDS_DEFLANE_H6", 60, false},
    {"IDS_DEFLANE_H7", 60, false},
};

// A choice list shows the text column only.
constexpr int kChoiceTextWidth = 150;

// A null key gives an empty string. Callers drop empty texts, so a value system or sensitivity
// without a key is never offered as a choice.
std::string TextOf(const char* key) { return key ? platform::TextOfKey(key) : std::string(); }

// Fills a column's choice list with (code, text) pairs; a column without
// any choice takes typed text instead.
template <typename Choices>
void DefineChoices(CGridListCore& grid, int column, const Choices& choices)
{
    // The type is set before Column() is read. A column without choices is made a text column and
    // its choice tables are left alone.
    grid.SetColumnType(column, choices.empty() ? GRID_TEXT : GRID_CHOICE, 0);
    CGridColumn& def = *grid.Column(column);
    if (choices.empty())
        return;
    // The count is set first, and the loop then writes indices 0 to size-1. Codes are stored as
    // uint16_t, so only non-negative codes that fit 16 bits survive.
    def.SetChoiceCount(static_cast<int>(choices.size()));
    for (size_t i = 0; i < choices.size(); ++i) {
        def.m_codes[i] = static_cast<uint16_t>(choices[i].first);
        def.m_texts[i] = choices[i].second;
    }
    def.m_listWidths[0] = 0;
    def.m_listWidths[1] = kChoiceTextWidth;
    def.m_listWidths[2] = 0;
    def.m_listWidths[3] = 0;
}

}  // namespace

// m_handshake takes *m_grid while it is being constructed, so m_grid must be declared before
// m_handshake in the class: members are initialised in declaration order, whatever order this list
// shows.
CDlgDefLane::CDlgDefLane(RangeObjects& objects, QWidget* parent)
    : platform::Dialog(kDlgDefLaneTemplate, parent),
      m_obj(objects),
      m_grid(new CGridList(this)),
      m_handshake(
          *m_grid, [this](const GridCellEdit& edit) { StoreEdit(edit); },
          [this](int row, int column) { return RowCode(row, column); })
{
    // Puts the grid in the layout cell that the template reserves for IDC_GRID, and gives the grid
    // the same id.
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
    // The spare width goes between the copy buttons and OK and Cancel.
    if (auto* grid = dynamic_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(2, 1);
    }
    OnClick(IDC_NEXT, [this] { OnCopyNext(); });
    OnClick(IDC_ALL, [this] { OnCopyAll(); });
    OnClick(IDC_UPDATE, [] {});
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

// A negative competition number means that no competition is open. Fill, OnOK and OnCancel all
// test this.
bool CDlgDefLane::CompetitionOpen() const { return m_obj.CompetitionNumber() >= 0; }

bool CDlgDefLane::OnInitDialog()
{
    CGridList& g = *m_grid;
    // Rebuilds the headers from kColumnSpecs each time the dialog opens, whatever columns the grid
    // had before.
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    for (int c = 0; c < kColumns; ++c)
        g.InsertColumn(c, platform::TextOfKey(kColumnSpecs[c].header), GridAlign::Left, kColumnSpecs[c].width);
    // Fill must run before UpdateData(false), so the rows exist when the controls are refreshed.
    Fill();
    UpdateData(false);
    return true;
}

void CDlgDefLane::DefineColumns()
{
    CGridList& g = *m_grid;
    const CTargetTypes& types = m_obj.targetTypes;

    // Target type choices cover every group. A negative code or an empty name is skipped, so
    // groups may offer fewer entries than their size.
    std::vector<std::pair<int, std::string>> typeChoices;
    for (int group = 0; group < CTargetTypes::GetGroupCount(); ++group)
        for (int i = 0; i < CTargetTypes::GetGroupSize(group); ++i) {
            int code = CTargetTypes::MakeCode(group, i);
            const char* name = code >= 0 ? types.GetName(code) : nullptr;
            if (name && *name)
                typeChoices.emplace_back(code, name);
        }
    std::vector<std::pair<int, std::string>> valueSystems;
    for (int v = 0; v < LaneSettingsTable::kValueSystems; ++v)
        if (std::string text = TextOf(LaneSettingsTable::ValueSystemKey(v)); !text.empty())
            valueSystems.emplace_back(v, text);
    // Sensitivity 0 is shown, never offered.
    std::vector<std::pair<int, std::string>> sensitivities;
    for (int s = 1; s < LaneSettingsTable::kSensitivities; ++s)
        if (std::string text = TextOf(LaneSettingsTable::SensitivityKey(s)); !text.empty())
            sensitivities.emplace_back(s, text);

    // The lane column is given type 0. It lies before m_firstColumn, which is set to kColType
    // below.
    g.SetColumnType(kColLane, 0, 0);
    DefineChoices(g, kColType, typeChoices);
    DefineChoices(g, kColValueSystem, valueSystems);
    g.SetColumnType(kColGauge, GRID_FIXED, 0);
    DefineChoices(g, kColSensitivity, sensitivities);
    g.SetColumnType(kColLength, GRID_TEXT, 0);
    g.SetColumnType(kColFrequency, GRID_TEXT, 0);
    for (int c = 0; c < kColumns; ++c)
        g.Column(c)->m_leftAlign = kColumnSpecs[c].leftAligned ? 1 : 0;
    g.m_firstColumn = kColType;
    g.m_defaultLastColumn = kColFrequency;
}

void CDlgDefLane::Fill()
{
    CGridList& g = *m_grid;
    // The columns are redefined on every fill, so their choice lists follow the current target
    // types and texts.
    DefineColumns();
    g.DeleteAllItems();
    // m_lastColumn gets one entry per row and must stay parallel to the rows, so it is cleared
    // together with the items.
    g.m_lastColumn.clear();
    g.m_rowCount = 0;
    // Without a competition there are no cards to show.
    if (!CompetitionOpen())
        return;
    const LaneTable& lanes = m_obj.lanes;
    // Example: if only lanes 1, 2 and 5 are active, rows 0, 1 and 2 show 1, 2 and 5 and carry them
    // as item data, and m_rowCount becomes 3.
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        if (!lanes.IsActive(lane))
            continue;
        int row = g.InsertItem(g.GetItemCount(), std::to_string(lane));
        g.SetItemData(row, lane);
        g.m_lastColumn.push_back(kColFrequency);
    }
    g.m_rowCount = static_cast<int16_t>(g.GetItemCount());
    // m_settings is loaded after the rows exist, so ShowAllRows finds a settings row for each
    // lane.
    m_settings.Load(lanes);
    ShowAllRows();
}

void CDlgDefLane::ShowRow(int row)
{
    // Ignores rows outside the grid, so callers may pass a stale or negative row.
    if (row < 0 || row >= m_grid->GetItemCount())
        return;
    const CTargetTypes& types = m_obj.targetTypes;
    const LaneSettingsRow& s = m_settings.Row(static_cast<int>(m_grid->GetItemData(row)));
    m_grid->SetItemText(row, kColType, types.GetName(s.targetType));
    m_grid->SetItemText(row, kColValueSystem, TextOf(LaneSettingsTable::ValueSystemKey(s.valueSystem)));
    // The gauge column is derived from the target type, with the "auto" text passed in for
    // GaugeText to use. It is never edited directly, which is why it is a fixed column.
    m_grid->SetItemText(row, kColGauge,
                        LaneSettingsTable::GaugeText(s.targetType, types, platform::TextOfKey("IDS_DEFLANE_AUTO")));
    m_grid->SetItemText(row, kColSensitivity, TextOf(LaneSettingsTable::SensitivityKey(s.sensitivity)));
    m_grid->SetItemText(row, kColLength, std::to_string(s.advanceLength));
    m_grid->SetItemText(row, kColFrequency, std::to_string(s.advanceFrequency));
    m_grid->RedrawItems(row, row);
}

void CDlgDefLane::ShowAllRows()
{
    for (int row = 0; row < m_grid->GetItemCount(); ++row)
        ShowRow(row);
}

// Gives the handshake the code that a choice cell currently holds. Columns without choices return
// -1.
int CDlgDefLane::RowCode(int row, int column) const
{
    const LaneSettingsRow& s = m_settings.Row(static_cast<int>(m_grid->GetItemData(row)));
    switch (column) {
    case kColType:
        return s.targetType;
    case kColValueSystem:
        return s.valueSystem;
    case kColSensitivity:
        return s.sensitivity;
    default:
        return -1;
    }
}

void CDlgDefLane::StoreEdit(const GridCellEdit& edit)
{
    const CTargetTypes& types = m_obj.targetTypes;
    int lane = edit.lane;
    // A choice cell's code, or the number typed where no choice is offered;
    // the empty choice names no value and changes nothing.
    int code = edit.choice ? edit.code : GridHandshake::TypedNumber(edit.text);
    // chose is false only for a choice cell whose code is negative. Example: picking the empty
    // entry gives code -1, so nothing is set, but the defaults are still written and the row is
    // repainted below.
    bool chose = !edit.choice || code >= 0;
    switch (edit.column) {
    case kColType:
        if (chose)
            m_settings.SetTargetType(lane, code, types);
        break;
    case kColValueSystem:
        if (chose)
            m_settings.SetValueSystem(lane, code);
        break;
    case kColSensitivity:
        if (chose)
            m_settings.SetSensitivity(lane, code, types);
        break;
    case kColLength:
        // Length and frequency always take the typed number. If the setter refuses it, the stored
        // value is left as the setter left it and a beep tells the officer.
        if (!m_settings.SetAdvanceLength(lane, GridHandshake::TypedNumber(edit.text)))
            platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        break;
    case kColFrequency:
        if (!m_settings.SetAdvanceFrequency(lane, GridHandshake::TypedNumber(edit.text)))
            platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        break;
    default:
        break;
    }
    // The range's defaults for new lanes follow every edit, also one that
    // changed nothing.
    m_settings.WriteDefaults(m_obj.settings.Config(), lane);
    // Repaints from m_settings, so a refused or partial edit shows the stored value instead of
    // what was typed.
    ShowRow(edit.row);
}

void CDlgDefLane::OnCopyNext()
{
    // Copying needs a source row. Without a selection the officer is told to pick one.
    int row = m_grid->GetSelectedItem();
    if (row < 0) {
        platform::MessageBox(platform::TextOfKey("IDS_DEFLANE_WRNSEL"), {}, platform::MessageIcon::Question);
        return;
    }
    // The source is found by lane number through item data, and CopyToNext works on the lane
    // table's lanes, so the target may be any row. This is why every row is repainted below.
    m_settings.CopyToNext(static_cast<int>(m_grid->GetItemData(row)), m_obj.lanes);
    // On to the next row, so that pressing again walks down the lanes.
    if (row + 1 < m_grid->GetItemCount()) {
        // m_currentRow is set together with the selection, so the grid's own cursor moves too.
        m_grid->m_currentRow = static_cast<int16_t>(row + 1);
        m_grid->SelectRow(row + 1, 0);
    }
    ShowAllRows();
}

void CDlgDefLane::OnCopyAll()
{
    int row = m_grid->GetSelectedItem();
    if (row < 0) {
        platform::MessageBox(platform::TextOfKey("IDS_DEFLANE_WRNSEL"), {}, platform::MessageIcon::Question);
        return;
    }
    // CopyToAll may change every lane, so every row is repainted after it.
    m_settings.CopyToAll(static_cast<int>(m_grid->GetItemData(row)), m_obj.lanes);
    ShowAllRows();
}

intptr_t CDlgDefLane::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    intptr_t result = 0;
    // The grid handshake sees each message first. A message it handles returns the result it set
    // and never reaches the dialog's own handling.
    if (m_handshake.Handle(static_cast<unsigned>(message), wParam, result))
        return result;
    return Dialog::OnMessage(message, wParam, lParam);
}

void CDlgDefLane::OnOK()
{
    // Without a competition the rows were never loaded: there is nothing to store.
    if (CompetitionOpen())
        m_settings.Store(m_obj.lanes);
    EndDialog(platform::IDOK);
}

void CDlgDefLane::OnCancel()
{
    // The question is asked only when m_settings differs from the lane table. Yes goes through
    // OnOK, which stores and closes with IDOK, and No discards the edits.
    if (CompetitionOpen() && m_settings.Differs(m_obj.lanes)) {
        int answer = platform::MessageBox(platform::TextOfKey("IDS_DEFLANE_WRNMOD"), {}, platform::MessageIcon::Stop,
                                          platform::MessageButtons::YesNo);
        if (answer == platform::IDYES) {
            OnOK();
            return;
        }
    }
    EndDialog(platform::IDCANCEL);
}
