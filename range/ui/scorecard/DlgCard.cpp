/*
 * A scorecard window for one card, keyed by relay and lane, or by relay alone when the competition
 * uses start numbers. The card is read from the dialog's own competition object, m_comp, into
 * m_card. A custom grid shows one row per shot, and DrawRow paints each row's texts and colours
 * through m_cells. The officer can choose which shots count in a series, set the result state and
 * the comment, add or correct shots, copy shots between cards, print the card or write it to a
 * file, and store it. m_card's change flags record what is unsaved; CheckDirty asks about them
 * before the card changes or the window closes. Handlers run through Work, and the window's
 * rectangle is kept in the range profile.
 */
#include "range/ui/scorecard/DlgCard.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/text/FieldText.h"
#include "foundation/ui/cards/ShotListPrinter.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Clock.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "range/base/RangeObjects.h"
#include "range/run/RangeControl.h"
#include "range/scorecard/ShotLogFile.h"
#include "range/ui/dialogs/DlgManual.h"
#include "range/ui/dialogs/DlgShotProperty.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Columns of the window's grid: the left-hand column (labels, edits and the
// buttons), the sums, then the shot list with the comment under it; the
// last column takes the room the window grows by.
const ControlTemplate kDlgCardControls[] = {
    {.id = CDlgCard::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_CARD_RELAY"},
    {.id = CDlgCard::IDC_RELAY, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_NUMBER, .limit = 5},
    {.id = CDlgCard::IDC_RELAY_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 2, .buddy = CDlgCard::IDC_RELAY, .min = 1,
     .max = 9999},
    {.id = CDlgCard::IDC_LANE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_CARD_LANE"},
    {.id = CDlgCard::IDC_LANE, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER, .limit = 3},
    {.id = CDlgCard::IDC_LANE_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgCard::IDC_LANE, .min = 1,
     .max = 100},
    {.id = CDlgCard::IDC_COUNT_LABEL, .kind = ControlKind::Static, .row = 0, .col = 4, .key = "IDS_CARD_COUNT"},
    {.id = CDlgCard::IDC_SUM_LABEL, .kind = ControlKind::Static, .row = 0, .col = 5, .key = "IDS_CARD_SUM"},
    {.id = CDlgCard::IDC_SERIE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 3, .key = "IDS_CARD_SERIE"},
    {.id = CDlgCard::IDC_SERIES_COUNT, .kind = ControlKind::Edit, .row = 1, .col = 4,
     .style = platform::CS_READONLY | platform::CS_RIGHT},
    {.id = CDlgCard::IDC_SERIES_SUM, .kind = ControlKind::Edit, .row = 1, .col = 5,
     .style = platform::CS_READONLY | platform::CS_RIGHT},
    {.id = CDlgCard::IDC_TOTAL_LABEL, .kind = ControlKind::Static, .row = 2, .col = 3, .key = "IDS_CARD_TOTAL"},
    {.id = CDlgCard::IDC_TOTAL_COUNT, .kind = ControlKind::Edit, .row = 2, .col = 4,
     .style = platform::CS_READONLY | platform::CS_RIGHT},
    {.id = CDlgCard::IDC_TOTAL_SUM, .kind = ControlKind::Edit, .row = 2, .col = 5,
     .style = platform::CS_READONLY | platform::CS_RIGHT},
    {.id = CDlgCard::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 6, .colSpan = 4, .style = platform::CS_READONLY},
    {.id = CDlgCard::IDC_DETAIL, .kind = ControlKind::ComboList, .row = 1, .col = 6},
    {.id = CDlgCard::IDC_DETAIL_CHECK, .kind = ControlKind::Check, .row = 1, .col = 7, .key = "IDS_CARD_DETAIL",
     .style = platform::CS_HIDDEN},
    {.id = CDlgCard::IDC_CLIPBOARD_LABEL, .kind = ControlKind::Static, .row = 2, .col = 6, .key = "IDS_CARD_CLIPBOARD"},
    {.id = CDlgCard::IDC_CLIPBOARD, .kind = ControlKind::Edit, .row = 2, .col = 7,
     .style = platform::CS_READONLY | platform::CS_NOBORDER},
    {.id = CDlgCard::IDC_SERIES, .kind = ControlKind::ListBox, .row = 3, .col = 0, .colSpan = 3},
    {.id = CDlgCard::IDC_LIST, .kind = ControlKind::Custom, .row = 3, .col = 3, .rowSpan = 3, .colSpan = 7},
    {.id = CDlgCard::IDC_MATCH_GROUP, .kind = ControlKind::Group, .row = 4, .col = 0, .colSpan = 3, .key = "IDS_CARD_AUTO"},
    {.id = CDlgCard::IDC_BEST, .kind = ControlKind::Button, .parent = CDlgCard::IDC_MATCH_GROUP, .row = 0, .col = 0,
     .key = "IDS_CARD_BEST"},
    {.id = CDlgCard::IDC_LOWEST, .kind = ControlKind::Button, .parent = CDlgCard::IDC_MATCH_GROUP, .row = 0, .col = 1,
     .key = "IDS_CARD_LOW"},
    {.id = CDlgCard::IDC_FIRST, .kind = ControlKind::Button, .parent = CDlgCard::IDC_MATCH_GROUP, .row = 1, .col = 0,
     .key = "IDS_CARD_FIRST"},
    {.id = CDlgCard::IDC_LAST, .kind = ControlKind::Button, .parent = CDlgCard::IDC_MATCH_GROUP, .row = 1, .col = 1,
     .key = "IDS_CARD_LAST"},
    {.id = CDlgCard::IDC_NONE, .kind = ControlKind::Button, .parent = CDlgCard::IDC_MATCH_GROUP, .row = 2, .col = 0,
     .key = "IDS_CARD_NONE"},
    {.id = CDlgCard::IDC_PENALTY, .kind = ControlKind::Button, .parent = CDlgCard::IDC_MATCH_GROUP, .row = 2, .col = 1,
     .key = "IDS_CARD_PENALTY", .style = platform::CS_HIDDEN},
    {.id = CDlgCard::IDC_INSERT, .kind = ControlKind::Button, .row = 5, .col = 0, .key = "IDS_CARD_EXTRA"},
    {.id = CDlgCard::IDC_TOFILE, .kind = ControlKind::Button, .row = 5, .col = 1, .colSpan = 2, .key = "IDS_CARD_TOFILE"},
    {.id = CDlgCard::IDC_SAVE, .kind = ControlKind::Button, .row = 6, .col = 0, .key = "IDS_CARD_SAVE"},
    {.id = CDlgCard::IDC_PRINT, .kind = ControlKind::Button, .row = 6, .col = 1, .colSpan = 2, .key = "IDS_CARD_PRINT"},
    {.id = CDlgCard::IDC_OK, .kind = ControlKind::Button, .row = 7, .col = 0, .colSpan = 3, .key = "IDS_CARD_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgCard::IDC_COMMENT_LABEL, .kind = ControlKind::Static, .row = 6, .col = 3, .key = "IDS_CARD_COMMENT"},
    {.id = CDlgCard::IDC_STATE, .kind = ControlKind::ComboEdit, .row = 7, .col = 3},
    {.id = CDlgCard::IDC_COMMENT, .kind = ControlKind::Edit, .row = 6, .col = 4, .rowSpan = 2, .colSpan = 6,
     .style = platform::CS_MULTILINE, .limit = ScoreCard::kCommentLimit},
};

// The template and this source file's name are handed to a TemplateListing object when the program
// starts.
const platform::DialogTemplate kDlgCardTemplate{
    .id = CDlgCard::IDD, .captionKey = "IDS_CARD_TITLE", .cx = 450, .cy = 300, .controls = kDlgCardControls};
const platform::TemplateListing kDlgCardListed{kDlgCardTemplate, __FILE__};

// Row 3 holds the series list and the grid; column 9 is the last column of the grid's span (3 + 7
// − 1). Both take the extra room when the window grows.
constexpr int kStretchRow = 3;
// Pixels between a cell's edge and its text; BuildColumns adds this to each sample's width.
constexpr int kTextInset = 5;
constexpr int kStretchColumn = 9;

// Looks up a text key; also handed to m_cells as its lookup.
std::string Text(const char* key) { return platform::TextOfKey(key); }

// Room for the frame a window manager puts around the window: borders and
// a title bar.
constexpr int kFrameBorder = 4;
// Subtracted from the screen's available area in OnScreen.
constexpr int kTitleBar = 30;

}  // namespace

// Without a screen the rectangle is returned unchanged. Example: an available area of 1024 x 768
// at 0,0 gives room from 4,30, 1016 wide and 734 high. A wanted 1200 x 900 at 100,50 shrinks to
// 1016 x 734 and moves to 4,30.
QRect CDlgCard::OnScreen(QRect wanted) const
{
    // The rectangle kept may come from a larger screen, and the default
    // fills a whole screen of 800 x 600: the window with its frame must lie
    // whole on this one.
    const QScreen* where = screen();
    if (where == nullptr)
        return wanted;
    const QRect room = where->availableGeometry().adjusted(kFrameBorder, kTitleBar, -kFrameBorder, -kFrameBorder);
    wanted.setWidth(std::min(wanted.width(), room.width()));
    wanted.setHeight(std::min(wanted.height(), room.height()));
    // room.right() + 1 − width is the largest left edge that keeps the right edge inside. The
    // width was capped first, so std::clamp's lower bound never exceeds its upper bound.
    wanted.moveLeft(std::clamp(wanted.left(), room.left(), room.right() + 1 - wanted.width()));
    wanted.moveTop(std::clamp(wanted.top(), room.top(), room.bottom() + 1 - wanted.height()));
    return wanted;
}

// m_cells gets m_comp and the key lookup it uses for cell texts.
CDlgCard::CDlgCard(RangeObjects& objects, RangeControl& range, QWidget* parent)
    : platform::Dialog(kDlgCardTemplate, parent), m_obj(objects), m_range(range), m_cells(m_comp, [](const char* key) { return Text(key); })
{
    // The stretch is set only when the template's layout is a QGridLayout.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setRowStretch(kStretchRow, 1);
        grid->setColumnStretch(kStretchColumn, 1);
    }
    // The grid takes IDC_LIST's place; its rows are painted by DrawRow.
    m_grid = new CGridList(this);
    SetCustomControl(IDC_LIST, m_grid);
    m_grid->SetControlId(IDC_LIST);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    // Set before any number is formatted; Fill sets it again from the same key.
    m_comp.decimalSeparator = Text("IDS_COMMA");

    // The officer's operations: while one of them waits on a question or a
    // dialog of its own, the dialog is busy and the card command leaves it.
    auto operation = [this](std::function<void()> f) {
        // Each handler is moved into a wrapper that runs it through Work.
        return [this, f = std::move(f)] { Work(f); };
    };
    OnChange(IDC_RELAY, operation([this] { OnKeyChange(); }));
    OnChange(IDC_LANE, operation([this] { OnKeyChange(); }));
    OnSelChange(IDC_SERIES, operation([this] { OnSeriesSelChange(); }));
    OnSelChange(IDC_DETAIL, operation([this] { OnDetailChange(item(IDC_DETAIL).selection()); }));
    OnClick(IDC_DETAIL_CHECK, operation([this] { OnDetailChange(item(IDC_DETAIL_CHECK).check() ? 1 : 0); }));
    OnClick(IDC_BEST, operation([this] { OnMatch(ScoreCard::Pick::Best); }));
    OnClick(IDC_LOWEST, operation([this] { OnMatch(ScoreCard::Pick::Lowest); }));
    OnClick(IDC_FIRST, operation([this] { OnMatch(ScoreCard::Pick::First); }));
    OnClick(IDC_LAST, operation([this] { OnMatch(ScoreCard::Pick::Last); }));
    OnClick(IDC_NONE, operation([this] { OnMatch(ScoreCard::Pick::None); }));
    OnClick(IDC_INSERT, operation([this] { InsertShot(); }));
    OnClick(IDC_SAVE, operation([this] { Save(); }));
    OnClick(IDC_PRINT, operation([this] { PrintLog(); }));
    OnClick(IDC_TOFILE, operation([this] { LogToFile(); }));
    OnClick(IDC_OK, operation([this] { OnOK(); }));
    // Comment and state handlers are not wrapped. While Fill writes these controls, m_filling
    // keeps them from marking the card as changed, so only the officer's edits set the flags.
    OnChange(IDC_COMMENT, [this] {
        if (!m_filling)
            m_card.commentChanged = true;
    });
    OnSelChange(IDC_STATE, [this] {
        if (!m_filling)
            m_card.stateChanged = true;
    });
}

CDlgCard::~CDlgCard() = default;

// A counter instead of a flag, so a Work nested in another leaves the count above zero until the
// outer one returns.
void CDlgCard::Work(const std::function<void()>& operation)
{
    ++m_working;
    operation();
    --m_working;
}

// ---- Start

bool CDlgCard::OnInitDialog()
{
    platform::Control detail = item(IDC_DETAIL);
    // Three entries, indices 0 to 2, the same range BuildColumns clamps the stored detail to.
    detail.resetContent();
    for (const char* key : {"IDS_CARD_DETAIL0", "IDS_CARD_DETAIL1", "IDS_CARD_DETAIL2"})
        detail.addItem(Text(key));
    // At least 1, so the spin's range 1..m_lastLane is never empty.
    m_lastLane = std::max(1, m_lastLane);
    item(IDC_LANE_SPIN).setRange(1, m_lastLane);
    item(IDC_RELAY_SPIN).setRange(1, 9999);

    // Stays true until TakeValues, at the end of setup.
    m_initialising = true;
    m_comp.SetBasePath(m_obj.comp.GetBasePath());
    // The dialog's own competition object uses the shared one's base path and competition number;
    // m_obj.comp is not read from here on.
    m_comp.Open(m_obj.CompetitionNumber(), 1);
    m_startNumbers = m_comp.StartNumberMode();
    if (m_startNumbers) {
        // One card per start number: there is no lane to choose.
        item(IDC_RELAY_LABEL).setText(Text("IDS_CARD_RELAYB"));
        // Lane 0 is the key's lane for every start-number card; KeyOfEdits returns the same.
        m_lane = 0;
        for (int id : {IDC_LANE_SPIN, IDC_LANE, IDC_LANE_LABEL})
            item(id).hide();
    } else {
        item(IDC_RELAY_LABEL).setText(Text("IDS_CARD_RELAY"));
    }
    // Hidden until ShowClipboard has copied shots to count.
    item(IDC_CLIPBOARD_LABEL).hide();
    item(IDC_CLIPBOARD).hide();

    const CRangeSettings::Profile& place = m_obj.settings.profile;
    // A stored rectangle smaller than 200 x 150, including one never stored, leaves the template's
    // size.
    if (place.cardX1 - place.cardX0 >= 200 && place.cardY1 - place.cardY0 >= 150)
        setGeometry(OnScreen(QRect(place.cardX0, place.cardY0, place.cardX1 - place.cardX0, place.cardY1 - place.cardY0)));
    // The card's key is taken from m_relay and m_lane, and the edits are set to show it.
    m_card.relay = m_relay;
    m_card.lane = m_lane;
    ShowKey(m_relay, m_lane);
    // Columns come before the fill: Fill inserts rows into them, and DrawRow indexes m_kinds by
    // column.
    BuildColumns();
    ReadCard();
    platform::Control state = item(IDC_STATE);
    state.resetContent();
    // Entry 0 is empty with data 0, then states 1..kMostState, so each entry's index equals its
    // state. Fill and Save depend on that.
    state.addItem("", 0);
    for (int s = 1; s <= kMostState; ++s) {
        std::string key = "IDS_CARD_STATE_" + std::to_string(s);
        state.addItem(Text(key.c_str()), s);
    }
    // Reads again and discards any earlier work; ClearChanges afterwards keeps the fill's own
    // control writes from counting as changes.
    Fill(true, false);
    m_card.ClearChanges();
    TakeValues();  // the fill's exchange: set up
    m_initialised = true;
    m_open = true;
    return true;
}

void CDlgCard::BuildColumns()
{
    // The stored detail is clamped to the three entries of the detail list.
    int detail = std::clamp(m_obj.settings.profile.cardDetail, 0, 2);
    item(IDC_DETAIL).setSelection(detail);
    CGridList& g = *m_grid;
    // Rows, per-row records and every column are removed before the columns are built again for
    // the chosen detail and motor setting.
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    g.m_rowCount = 0;
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    g.m_columns.clear();

    const int equipment = m_obj.RangeInt(RangeItems::kExternalEquipment);
    m_kinds = CardColumnKinds(detail, m_obj.RangeInt(RangeItems::kMotor) != 0);
    QFontMetrics metrics(g.font());
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        const int column = static_cast<int>(i);
        CardColumn def = CardColumnOf(m_kinds[i], equipment);
        // A kind without a heading key gets two spaces.
        std::string header = def.headerKey ? Text(def.headerKey) : std::string("  ");
        // The sample's room counts the 5 pixels the text is drawn in from the edge.
        int width = std::max(metrics.horizontalAdvance(platform::ToQt(def.sample)) + 3 + kTextInset,
                             metrics.horizontalAdvance(platform::ToQt(header)) + 12);
        // Width is the larger of sample + 3 + inset and heading + 12: a 40-pixel sample and a
        // 30-pixel heading give max(48, 42) = 48.
        g.InsertColumn(column, header, def.leftAligned ? GridAlign::Left : GridAlign::Right, width);
        // Only column 0 is a check-box column; OnEndEdit reacts to that column alone.
        g.SetColumnType(column, column == 0 ? GRID_CHECK : 0, 0);
        g.Column(column)->m_leftAlign = def.leftAligned;
    }
    g.m_defaultLastColumn = static_cast<uint8_t>(m_kinds.size() - 1);
    g.m_firstColumn = 0;
    g.m_multiSelect = true;
}

// ---- Reading and showing

int CDlgCard::Program() const { return m_comp.GetCurrentProgram(); }

// The number of shots that the given series holds in the current program.
int CDlgCard::SeriesShots(int series) { return m_obj.programs.GetSerieShots(series, Program()); }

// True only when the range configuration is open and its external-equipment item reads 1.
bool CDlgCard::TurningTargets() const
{
    return m_obj.settings.Config().IsOpen() &&
           ReadItem(m_obj.settings.Config(), RangeItems::kExternalEquipment) == 1;
}

void CDlgCard::ReadCard()
{
    // m_comp first follows the program chosen in the shared competition, so the card is read under
    // the same program.
    m_comp.SetCurrentProgram(m_obj.comp.GetCurrentProgram());
    m_card.Read(m_comp);
}

// read re-reads the card first. keepWork is passed to m_card.List, and it also leaves the state
// and comment controls alone if the officer has changed them. m_filling silences the change
// handlers for the whole fill.
void CDlgCard::Fill(bool read, bool keepWork)
{
    m_filling = true;
    CGridList& g = *m_grid;
    // No row is current while the rows are rebuilt.
    g.m_currentRow = -1;
    // Refreshed, when open, before distances and options are read from it below.
    if (m_comp.CompConfig().IsOpen())
        m_comp.CompConfig().Refresh();
    if (read)
        ReadCard();

    g.DeleteAllItems();
    g.m_lastColumn.clear();
    m_comp.decimalSeparator = Text("IDS_COMMA");

    RangeObjects& objects = m_obj;
    CardCellSettings& cells = m_cells.settings;
    cells.separator = m_comp.decimalSeparator;
    cells.equipment = m_obj.RangeInt(RangeItems::kExternalEquipment);
    cells.programEquipment = objects.programs.GetEquipment(Program());
    const int typeDistance = objects.targetTypes.GetDistance(m_card.card.targetType);
    const int actual = ReadItem(m_comp.CompConfig(), CompSettings::kDistance, typeDistance);
    const int simulated = ReadItem(m_comp.CompConfig(), CompSettings::kSimulatedDistance, typeDistance);
    // For example, actual 50 and simulated 10 give a scale of 0.2; an actual distance of zero or
    // less gives 1.0 and avoids dividing by it.
    cells.distanceScale = actual > 0 ? static_cast<double>(simulated) / actual : 1.0;

    // The series of the program, then the entry of shots that count nowhere.
    char name[CProgramStore::kNameSize];
    // Names are filled for every possible series, including ones past the program's count, because
    // the cells look them up by number.
    for (int s = 1; s <= CDataComp::kMaxSeries; ++s)
        cells.seriesNames[static_cast<size_t>(s - 1)] = objects.programs.GetSerieName(s, name, Program());
    platform::Control series = item(IDC_SERIES);
    // After setup the list's own selection is kept across the refill; on the first fill
    // m_seriesIndex is used.
    int remembered = m_initialised ? series.selection() : m_seriesIndex;
    series.resetContent();
    // The series count is capped at kMaxSeries. The extra entry carries kOut as data, so
    // SelectedSeries returns kOut for it.
    const int count = std::min(objects.programs.GetSerieCount(Program()), CDataComp::kMaxSeries);
    for (int s = 1; s <= count; ++s)
        series.addItem(cells.seriesNames[static_cast<size_t>(s - 1)], s);
    series.addItem(Text("IDS_CARD_OUT"), ScoreCard::kOut);
    series.setSelection(remembered);
    cells.selectedSeries = SelectedSeries();

    // The name is a fixed-size field, so its size is passed along with it.
    item(IDC_NAME).setText(FieldText(m_card.name.name, sizeof m_card.name.name));

    // The first argument is true only when range equipment is 1 and the program's equipment is
    // 129.
    m_card.List(cells.equipment == 1 && cells.programEquipment == 129, keepWork);
    for (int row = 0; row < m_card.RowCount(); ++row) {
        // Each row's text and item data are its shot slot; m_lastColumn gets one entry per row.
        int at = g.InsertItem(row, std::to_string(m_card.Slot(row)));
        g.SetItemData(at, m_card.Slot(row));
        g.m_lastColumn.push_back(0);  // only the check box can become current
    }
    g.m_rowCount = static_cast<int16_t>(m_card.RowCount());

    if (!keepWork || !m_card.stateChanged) {
        // A stored state above kMostState is shown as the empty entry.
        int state = m_card.card.resultState <= kMostState ? m_card.card.resultState : 0;
        item(IDC_STATE).setSelection(state);
        m_card.stateChanged = false;
    }
    if (!keepWork || !m_card.commentChanged) {
        m_comment = CommentForEdit(m_card.shots);
        item(IDC_COMMENT).setText(m_comment);
    }

    // Scrolls to the newest shot.
    if (m_card.RowCount() > 0)
        g.EnsureVisible(m_card.RowCount() - 1);
    UpdateSums();
    RedrawList();
    m_filling = false;
}

// Returns the selected entry's data: a series number 1..count, or kOut; 0 when nothing is
// selected.
int CDlgCard::SelectedSeries() const
{
    platform::Control series = item(IDC_SERIES);
    int selected = series.selection();
    return selected >= 0 ? static_cast<int>(series.itemData(selected)) : 0;
}

void CDlgCard::UpdateSums()
{
    const int s = SelectedSeries();
    m_cells.settings.selectedSeries = s;
    const bool startScore = ReadItem(m_comp.CompConfig(), CompSettings::kStartScore) != 0;
    // Sums count the selected series and all series. They use each series' shot count, the
    // start-score option and the turning-targets setting.
    CardSums sums = m_card.Sums(s, [this](int series) { return SeriesShots(series); }, startScore, TurningTargets());
    const int system = m_card.card.valueSystem;
    const std::string& sep = m_comp.decimalSeparator;
    item(IDC_SERIES_COUNT).setText(std::to_string(sums.seriesCount));
    item(IDC_SERIES_SUM).setText(SumText(sums.seriesSum, system, sep));
    item(IDC_TOTAL_COUNT).setText(std::to_string(sums.totalCount));
    item(IDC_TOTAL_SUM).setText(SumText(sums.totalSum, system, sep));
}

// Redraws rows 0..count − 1; an empty grid still asks for row 0.
void CDlgCard::RedrawList() { m_grid->RedrawItems(0, std::max(0, m_grid->GetItemCount() - 1)); }

// Does nothing before setup. It fills again only when the card's update counter differs from the
// one last shown, and keepWork keeps the officer's unsaved choices.
void CDlgCard::Refresh()
{
    if (!m_initialised || !m_grid)
        return;
    ReadCard();
    if (m_card.shots.updateCounter != m_card.shownCounter)
        Fill(false, true);
}

// ---- The list

void CDlgCard::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    CGridList& g = *m_grid;
    // Rows past either the grid's or the card's count are skipped, since the two can differ while
    // a fill is under way.
    if (row >= g.m_rowCount || row >= m_card.RowCount())
        return;
    // The cells sit one pixel up, so that the grid line below each row shows.
    QRect line = rect.translated(0, -1);
    // Columns are limited to both the grid's count and m_kinds.
    for (int column = 0; column < g.GetColumnCount() && column < static_cast<int>(m_kinds.size()); ++column) {
        const int kind = m_kinds[static_cast<size_t>(column)];
        QRect cell = g.CellRect(row, column).translated(0, -1);
        // The cell takes its vertical extent from the row's rectangle.
        cell.setTop(line.top());
        cell.setHeight(line.height());
        g.SetCellColors(painter, row, column);
        // The current row keeps the grid's colours but for the counting series.
        if (row != g.m_currentRow || column == 2) {
            // WindowText uses the grid's own palette colour; every other colour is converted from
            // its RGB value.
            CardColour colour = m_cells.Colour(m_card, row, kind);
            if (colour == CardColour::WindowText)
                painter.setPen(g.Color(GridColor::WindowText));
            else
                painter.setPen(QColor(static_cast<QRgb>(CardColourRgb(colour))));
        }
        g.DrawCell(painter, cell, column, m_cells.Text(m_card, row, kind));
    }
}

// Grid selection is made to mirror the shots whose working series is the selected one, then sums
// and rows are refreshed.
void CDlgCard::OnSeriesSelChange()
{
    const int s = SelectedSeries();
    m_cells.settings.selectedSeries = s;
    for (int row = 0; row < m_card.RowCount(); ++row)
        m_grid->SetItemSelected(row, m_card.Working(row) == s);
    UpdateSums();
    RedrawList();
}

// Lets the card choose the series' shots by the pick rule, within that series' shot count, then
// selects rows to match.
void CDlgCard::OnMatch(ScoreCard::Pick pick)
{
    const int s = SelectedSeries();
    m_card.PickMatchShots(pick, s, SeriesShots(s), TurningTargets());
    UpdateSums();
    OnSeriesSelChange();
}

void CDlgCard::OnEndEdit(intptr_t wParam)
{
    const GridEditRecord* r = GridRecordOf(wParam);
    // Only the check-box column toggles a shot.
    if (r->column != 0)
        return;
    BV_LOG(m_log, 10, "Form.Change Lane=%d", r->row + 1);
    if (r->row < 0)
        return;
    // A param of −1 ends the edit without a toggle.
    if (r->param == -1) {
        BV_LOG(m_log, 10, "Cancel?\r\n");
        return;
    }
    // Puts the row's shot into the selected series or takes it out.
    m_card.ToggleRow(r->row, SelectedSeries());
    UpdateSums();
    RedrawList();
}

// Only column 1 may be edited. Its choice starts at the row's working series. Returning 0 allows
// the edit and −1 refuses it.
intptr_t CDlgCard::OnBeginEdit(intptr_t wParam)
{
    const int row = BeginEditRow(wParam);
    BV_LOG(m_log, 10, "Edit %d EditMode=%d", row, m_grid->m_editMode);
    if (BeginEditColumn(wParam) == 1 && row < m_card.RowCount()) {
        if (CGridColumn* def = m_grid->Column(1))
            def->m_currentChoice = m_card.Working(row);
        return 0;
    }
    return -1;
}

intptr_t CDlgCard::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE:
        // A wParam of −2 is ignored; a set 0x8000 bit resets the grid's edit mode before the sums
        // are updated.
        if (wParam != -2) {
            if (wParam & 0x8000)
                m_grid->m_editMode = 0;
            UpdateSums();
        }
        return 0;
    case WM_GRID_ENDEDIT:
        // End-edit and double-click run through Work; begin-edit runs directly, since its result
        // goes back to the grid.
        Work([&] { OnEndEdit(wParam); });
        return 0;
    case WM_GRID_BEGINEDIT:
        return OnBeginEdit(wParam);
    case WM_GRID_DBLCLK:
        Work([this] { EditShot(); });
        return 0;
    default:
        return Dialog::OnMessage(message, wParam, lParam);
    }
}

void CDlgCard::OnDetailChange(int detail)
{
    // A negative index means no selection and changes nothing.
    if (detail < 0)
        return;
    // Stored in the profile, so the next opening uses the same detail.
    m_obj.settings.profile.cardDetail = detail;
    BuildColumns();
    ReadCard();
    // Another view of the same card: what the officer did stays.
    Fill(false, true);
}

// ---- The card key

bool CDlgCard::KeyOfEdits(int& relay, int& lane) const
{
    bool ok = false;
    // Fails while an edit is unparsable or below 1.
    relay = item(IDC_RELAY).number(&ok);
    if (!ok || relay < 1)
        return false;
    if (m_startNumbers) {
        lane = 0;
        return true;
    }
    lane = item(IDC_LANE).number(&ok);
    return ok && lane >= 1;
}

void CDlgCard::ShowKey(int relay, int lane)
{
    // The edits tell every change; these are the window's own.
    m_settingKey = true;
    // An edit is written only when its number differs or it is empty, which keeps needless change
    // notifications away; m_settingKey makes OnKeyChange ignore the ones that still come.
    if (item(IDC_RELAY).number() != relay || item(IDC_RELAY).text().empty())
        item(IDC_RELAY).setNumber(relay);
    if (!m_startNumbers && (item(IDC_LANE).number() != lane || item(IDC_LANE).text().empty()))
        item(IDC_LANE).setNumber(lane);
    m_settingKey = false;
}

void CDlgCard::TakeValues()
{
    m_initialising = false;
    // m_comment is what Save stores as the comment.
    m_comment = item(IDC_COMMENT).text();
}

void CDlgCard::OnKeyChange()
{
    if (!m_initialised || m_settingKey || !m_grid)
        return;
    int relay = 0, lane = 0;
    if (!KeyOfEdits(relay, lane))
        return;  // the officer is still typing
    // The same key as the card shown needs no new fill.
    if (relay == m_card.relay && lane == m_card.lane)
        return;
    if (!CheckDirty())
        return;  // Cancel: the old card and its changes stay
    // The new key is adopted only after CheckDirty has dealt with the old card's changes.
    m_card.relay = m_relay = relay;
    m_card.lane = m_lane = lane;
    m_card.ClearChanges();
    Fill(true, false);
}

// Returns false only on Cancel. While the question is open, the edits show the old key, so the
// officer sees which card is being asked about.
bool CDlgCard::CheckDirty()
{
    m_card.ReviseMatchChanged();
    int relay = m_card.relay, lane = m_card.lane;
    // relay and lane now hold the key the edits ask for, which may differ from the card shown.
    KeyOfEdits(relay, lane);
    if (!m_card.Dirty()) {
        TakeValues();
        return true;
    }
    const int oldRelay = m_card.relay, oldLane = m_card.lane;
    ShowKey(oldRelay, oldLane);
    int answer = platform::MessageBox(Text("IDS_CARD_DIRTY"), {}, platform::MessageIcon::Question,
                                      platform::MessageButtons::YesNoCancel);
    if (answer == platform::IDCANCEL)
        return false;
    // Yes stores the card. No with an unchanged key reads the stored card back. No with a new key
    // skips that read, since OnKeyChange then fills the new card anyway.
    if (answer == platform::IDYES) {
        Save();
    } else if (relay == oldRelay && lane == oldLane) {
        // The changes go: the card shows again as stored.
        m_card.ClearChanges();
        Fill(true, false);
    }
    m_card.ClearChanges();
    // The edits go back to the asked-for key.
    ShowKey(relay, lane);
    TakeValues();
    return true;
}

// ---- Storing

void CDlgCard::Save()
{
    // Taken first, so the comment stored is the edit's current text.
    TakeValues();
    // Kept for the sending below, which happens after the flags may change.
    const bool matchChanged = m_card.matchChanged;
    bool stored = true;
    if (m_card.stateChanged) {
        int state = std::max(0, item(IDC_STATE).selection());
        // StoreState returns 0 on success, whereas StoreShots returns 0 on failure.
        if (m_card.StoreState(m_comp, static_cast<uint8_t>(state)) == 0)
            m_card.stateChanged = false;
        else
            stored = false;
    }
    // A card without rows still keeps its comment.
    if ((m_card.matchChanged || m_card.commentChanged) && m_card.StoreShots(m_comp, CommentForField(m_comment)) == 0)
        stored = false;
    m_range.ReadFilesAgain(true, true);
    const int lane = m_card.lane;
    // The lane's overview and text are sent only for a valid lane whose current card has this
    // relay, and only when the match changed. The series state is passed with its top bit masked
    // off.
    if (CDataComp::IsLane(lane) && matchChanged) {
        const LaneBlock& b = m_obj.lanes[lane];
        if (b.card.relay == m_card.relay) {
            m_range.records.SendCardOverview(lane);
            m_range.intake.SendLaneText(lane, b.active.seriesState & 0x7F, true);
        }
    }
    if (stored) {
        m_card.ClearChanges();
    } else {
        // What was not stored stays marked as changed, to be saved again.
        WarnNotStored();
    }
    RedrawList();
}

void CDlgCard::WarnNotStored()
{
    platform::MessageBox(Text("IDS_WRN_CARD_NOT_STORED"), {}, platform::MessageIcon::Exclamation);
}

// Competition number 0 refuses manual shots. The dialog opens at shot 1, in the selected series,
// or in series 0 when the selection is kOut or above kMaxSeries.
void CDlgCard::InsertShot()
{
    if (m_obj.CompetitionNumber() == 0) {
        platform::MessageBox(Text("IDS_WRN_NOSIMTRAIN"));
        return;
    }
    CheckDirty();
    CDlgManual manual(this, m_obj.programs);
    manual.m_value = 0;
    manual.m_serie = static_cast<uint8_t>(SelectedSeries() <= CDataComp::kMaxSeries ? SelectedSeries() : 0);
    manual.m_shotNr = 1;
    manual.m_program = Program();
    manual.m_class = FieldText(m_card.name.cls, sizeof m_card.name.cls);
    if (manual.DoModal() != platform::IDOK)
        return;
    ShotRecord shot =
        ManualShot(manual.m_value, manual.m_serie, manual.m_shotNr, m_card.lane, m_range.files.markKind, platform::Now());
    // AddShot returns 0 when nothing was stored.
    if (m_comp.AddShot(m_card.relay, m_card.lane, shot, nullptr, 0, 0) == 0)
        WarnNotStored();
    m_range.ReadFilesAgain(true, true);
    // keepWork keeps unsaved choices while the new shot appears.
    Fill(true, true);
}

void CDlgCard::EditShot()
{
    // The focused row counts when it is selected; otherwise the first selected row is used.
    int row = m_grid->GetFocusedItem();
    if (!m_grid->IsItemSelected(row))
        row = m_grid->GetSelectedItem();
    if (row < 0 || row >= m_card.RowCount())
        return;
    const int slot = m_card.Slot(row);
    // A copy, so the dialog's value can be compared with the shot as it was.
    const ShotRecord shot = m_card.shots.shots[slot];
    const bool copied = (shot.flags & CDataComp::kFlagCopied) != 0;
    // Shots without coordinates and copied shots are corrected through the manual dialog; any
    // other shot can only have its flag toggled, and only under the super-final option.
    if ((shot.flags & CDataComp::kFlagNoCoordinates) || copied) {
        CDlgManual manual(this, m_obj.programs);
        manual.m_value = static_cast<uint16_t>(shot.value);
        manual.m_serie = shot.series & 0x7F;
        manual.m_shotNr = shot.displayPos;
        manual.m_program = Program();
        manual.m_class = FieldText(m_card.name.cls, sizeof m_card.name.cls);
        if (manual.DoModal() != platform::IDOK)
            return;
        // Changing a copied shot's value warns but still goes ahead.
        if (copied && manual.m_value != static_cast<uint16_t>(shot.value))
            platform::MessageBox(Text("IDS_WRN_COPYEDIT"), {}, platform::MessageIcon::Exclamation);
        const ShotEntry entered{manual.m_value, manual.m_serie, manual.m_shotNr};
        ShotRecord corrected = shot;
        // The correction is tried on the copy first; if it fails, the file is not touched.
        if (!CorrectShot(corrected, entered, m_range.files.markKind))
            return;
        // Reapplied to the stored list. A slot that has been freed since is left alone, and 0
        // means nothing was stored.
        const int32_t changed = m_comp.ChangeShots(m_card.relay, m_card.lane, [&](ShotListRecord& list) {
            ShotRecord& stored = list.shots[slot];
            if (stored.state != CDataComp::kSlotFree)
                CorrectShot(stored, entered, m_range.files.markKind);
        });
        if (changed == 0)
            WarnNotStored();
        m_range.ReadFilesAgain(true, true);
        Refresh();
        return;
    }
    if (ReadItem(m_comp.CompConfig(), CompSettings::kSuperFinal) != 0)
        ToggleSuperFlag(slot);
}

void CDlgCard::ToggleSuperFlag(int slot)
{
    // The dialog starts from the current flag. Cancel, or an unchanged choice, leaves the shot as
    // it is.
    const bool flagged = (m_card.shots.shots[slot].flags & CDataComp::kFlagFlagged) != 0;
    CDlgShotProperty property(this);
    property.m_lowest = flagged ? 1 : 0;
    if (property.DoModal() != platform::IDOK || (property.m_lowest != 0) == flagged)
        return;
    const int32_t changed = m_comp.ChangeShots(m_card.relay, m_card.lane, [&](ShotListRecord& list) {
        ShotRecord& stored = list.shots[slot];
        // A slot freed since the card was read is left alone.
        if (stored.state == CDataComp::kSlotFree)
            return;
        if (flagged)
            stored.flags &= static_cast<uint16_t>(~CDataComp::kFlagFlagged);
        else
            stored.flags |= CDataComp::kFlagFlagged;
    });
    if (changed == 0)
        WarnNotStored();
    m_range.ReadFilesAgain(true, true);
    Refresh();
}

// ---- Copying shots between cards

void CDlgCard::ShowClipboard()
{
    // The count shows, with its label, only while the clipboard holds shots.
    const int count = m_clipboard.Count();
    item(IDC_CLIPBOARD).setText(count > 0 ? std::to_string(count) : std::string());
    item(IDC_CLIPBOARD_LABEL).show(count > 0);
    item(IDC_CLIPBOARD).show(count > 0);
}

void CDlgCard::CopyShots()
{
    // Copies the shots of every selected row.
    m_clipboard.Copy(m_card, m_grid->GetSelectedItems());
    ShowClipboard();
}

void CDlgCard::PasteShots()
{
    if (m_clipboard.Empty())
        return;
    int answer = platform::MessageBox(Text("IDS_WRN_COPY"), {}, platform::MessageIcon::Exclamation,
                                      platform::MessageButtons::YesNo);
    if (answer != platform::IDYES)
        return;
    // Paste returns how many shots it stored; fewer than were copied gives a warning.
    const int copied = m_clipboard.Count();
    if (m_clipboard.Paste(m_comp, m_card.relay, m_card.lane) < copied)
        WarnNotStored();
    ShowClipboard();
    update();
    m_range.ReadFilesAgain(true, true);
    Fill(true, true);
}

bool CDlgCard::PreTranslateKey(QKeyEvent* event)
{
    // Ctrl+C and Ctrl+V are consumed here; every other key goes to the dialog.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) {
            Work([this] { CopyShots(); });
            return true;
        }
        if (event->key() == Qt::Key_V) {
            Work([this] { PasteShots(); });
            return true;
        }
    }
    return Dialog::PreTranslateKey(event);
}

// ---- The shot log

void CDlgCard::PrintLog()
{
    CheckDirty();
    RangeObjects& objects = m_obj;
    CBVConfig& comp = m_comp.CompConfig();
    CBVConfig& range = objects.settings.Config();
    CShotListPrinter printer;
    printer.documentName = Text("IDS_CARD_PRINTDOC");
    printer.valueCaption = Text("IDS_CARD_H2");
    printer.xCaption = Text("IDS_CARD_H5");
    printer.yCaption = Text("IDS_CARD_H6");
    printer.temperatureCaption = Text("IDS_CARD_H4");
    printer.timeCaption.clear();
    printer.commentCaption = Text("IDS_CARD_H10");
    printer.hardwareCaption = Text("IDS_CARD_H7");
    printer.bandCaption = Text("IDS_CARD_H11");
    printer.turnCaption = Text("IDS_CARD_H8Vende");
    printer.turnedText = Text("IDS_CARD_ERRTURN");
    printer.shotAtCaption = Text("IDS_CARD_H1");
    printer.dateCaption = Text("IDS_CARD_H9");
    printer.footerText = Text("IDR_MAINFRAME");
    printer.relayCaption = Text("IDS_CARD_RELAY");
    printer.laneCaption = Text("IDS_CARD_LANE");
    printer.manualText = Text("IDS_CARD_MANUALSHOT");
    printer.simulatedText = Text("IDS_CARD_SIMULATESHOT");
    printer.frameText = Text("IDS_CARD_FRAMESHOT");
    printer.smallAdvanceText = Text("IDS_CARD_ERRADVANCE");
    printer.pressureTexts = {Text("IDS_CARD_ERR_ENERGY3"), Text("IDS_CARD_ERRENERGY2"), Text("IDS_CARD_ERRENERGY1")};
    printer.copiedText = Text("IDS_CARD_COPYSHOT");
    // Texts for result states 1 to 4.
    for (int s = 1; s <= 4; ++s) {
        std::string key = "IDS_CARD_STATE_" + std::to_string(s);
        printer.resultTexts[static_cast<size_t>(s - 1)] = Text(key.c_str());
    }
    printer.decimalSign = Text("IDS_COMMA");

    const int targetType = m_card.card.targetType;
    const int typeDistance = objects.targetTypes.GetDistance(targetType);
    const int actual = ReadItem(comp, CompSettings::kDistance, typeDistance);
    const int simulated = ReadItem(comp, CompSettings::kSimulatedDistance, typeDistance);
    std::string target = objects.targetTypes.GetName(targetType);
    // Differing distances are added to the target name, e.g. "   [50:10]".
    if (actual != simulated) {
        char distances[32];
        std::snprintf(distances, sizeof distances, "   [%d:%d]", actual, simulated);
        target += distances;
    }
    // The competition name's item with "Comp" as its default.
    const ConfigTextItem competitionName{CompSettings::kName.section, CompSettings::kName.index,
                                         CompSettings::kName.key, "Comp"};
    std::string competition = ReadItem(comp, competitionName);
    printer.SetTitles(competition, ReadItem(comp, CompSettings::kDate),
                      ReadItem(range, RangeItems::kUserName), ReadItem(range, RangeItems::kRangeName), target);
    printer.distanceScale = actual > 0 ? static_cast<double>(simulated) / actual : 1.0;
    const int programEquipment = objects.programs.GetEquipment(Program());
    // The mode is 129 when the program's equipment is 129, and otherwise the range's external
    // equipment.
    printer.mode = programEquipment == 129 ? 129 : m_obj.RangeInt(RangeItems::kExternalEquipment);
    char name[CProgramStore::kNameSize];
    for (int s = 1; s <= ShotListSettings::kSeriesNames; ++s)
        printer.seriesNames[static_cast<size_t>(s - 1)] = objects.programs.GetSerieName(s, name, Program());
    printer.compOptions = ReadItem(comp, CompSettings::kOptions);
    printer.Print(m_card.card, &m_card.name, m_card.shots);
}

void CDlgCard::LogToFile()
{
    // Asks for a file to save to, with overwrite confirmation; cancelling writes nothing.
    platform::FileRequest request;
    request.save = true;
    request.initialPath = ".\\SHOTLOG.TXT";
    request.defaultExtension = "TXT";
    request.filter = "Txt-files (*.txt)|*.TXT|Alle filer (*.*)|*.*";
    request.confirmOverwrite = true;
    std::string path;
    if (!platform::CurrentPrompter().ChooseFile(request, path))
        return;
    // The rows as the officer sees them now, saved or not.
    std::string text = ShotLogText(m_card, m_cells, m_kinds);
    // A nonzero result is a failed write; it is logged, and the officer is told the path.
    if (platform::WriteFileAtomically(path, text) != 0) {
        BV_LOG(m_log, 80, "Can't write %s", path.c_str());
        platform::MessageBox(Text("IDS_CARD_LOGFAIL") + "\r\n" + path, {}, platform::MessageIcon::Exclamation);
    }
}

// ---- Closing and the window's place

void CDlgCard::OnOK()
{
    // CheckDirty offers to store changes; the window then ends with IDOK whatever it returns.
    CheckDirty();
    m_initialising = false;
    m_open = false;
    EndDialog(platform::IDOK);
}

// Cancel and Escape take the same path as OK, including the question.
void CDlgCard::OnCancel() { OnOK(); }

// Ends without asking about changes, and only while the window is open.
void CDlgCard::Close()
{
    if (m_open) {
        m_initialising = false;
        m_open = false;
        EndDialog(platform::IDCANCEL);
    }
}

void CDlgCard::RememberPlace()
{
    // Moves and resizes during setup are not stored.
    if (!m_initialised)
        return;
    CRangeSettings::Profile& place = m_obj.settings.profile;
    QRect r = geometry();
    place.cardX0 = r.left();
    place.cardY0 = r.top();
    // Right and bottom are stored as left + width and top + height, which OnInitDialog subtracts
    // again.
    place.cardX1 = r.left() + r.width();
    place.cardY1 = r.top() + r.height();
}

// Each resize stores the new rectangle.
void CDlgCard::OnSize(int, int) { RememberPlace(); }

void CDlgCard::moveEvent(QMoveEvent* event)
{
    Dialog::moveEvent(event);
    // The base class handles the move first; then the new place is stored.
    RememberPlace();
}
