#include "results/ui/forms/FormRes.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/grid/GridEditorCore.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "results/changes/WebMarks.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/base/MainFrmResources.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace results {
namespace {

using platform::ControlKind;

constexpr uint32_t kResValueStyle = platform::CS_READONLY;
constexpr uint32_t kResSumStyle = platform::CS_READONLY | platform::CS_RIGHT;

// Name, club, class and total on the top line, the grid below, the five
// sub-sums with their captions at the bottom.
const platform::ControlTemplate kResControls[] = {
    {.id = CFormRes::IDC_NAME_CAPTION, .kind = ControlKind::Static, .row = 0, .col = 0},
    {.id = CFormRes::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .colSpan = 2, .style = kResValueStyle},
    {.id = CFormRes::IDC_CLUB_CAPTION, .kind = ControlKind::Static, .row = 0, .col = 3},
    {.id = CFormRes::IDC_CLUB, .kind = ControlKind::Edit, .row = 0, .col = 4, .colSpan = 2, .style = kResValueStyle},
    {.id = CFormRes::IDC_CLASS_CAPTION, .kind = ControlKind::Static, .row = 0, .col = 6},
    {.id = CFormRes::IDC_CLASS, .kind = ControlKind::Edit, .row = 0, .col = 7, .style = kResValueStyle},
    {.id = CFormRes::IDC_TOTAL_CAPTION, .kind = ControlKind::Static, .row = 0, .col = 8},
    {.id = CFormRes::IDC_TOTAL, .kind = ControlKind::Edit, .row = 0, .col = 9, .style = kResSumStyle},
    {.id = CFormRes::IDC_GRID, .kind = ControlKind::Custom, .row = 1, .col = 0, .colSpan = 10},
    {.id = CFormRes::IDC_SUB1_CAPTION, .kind = ControlKind::Static, .row = 2, .col = 0, .colSpan = 2},
    {.id = CFormRes::IDC_SUB2_CAPTION, .kind = ControlKind::Static, .row = 2, .col = 2, .colSpan = 2},
    {.id = CFormRes::IDC_SUB3_CAPTION, .kind = ControlKind::Static, .row = 2, .col = 4, .colSpan = 2},
    {.id = CFormRes::IDC_SUB4_CAPTION, .kind = ControlKind::Static, .row = 2, .col = 6, .colSpan = 2},
    {.id = CFormRes::IDC_SUB5_CAPTION, .kind = ControlKind::Static, .row = 2, .col = 8, .colSpan = 2},
    {.id = CFormRes::IDC_SUB1, .kind = ControlKind::Edit, .row = 3, .col = 0, .colSpan = 2, .style = kResSumStyle},
    {.id = CFormRes::IDC_SUB2, .kind = ControlKind::Edit, .row = 3, .col = 2, .colSpan = 2, .style = kResSumStyle},
    {.id = CFormRes::IDC_SUB3, .kind = ControlKind::Edit, .row = 3, .col = 4, .colSpan = 2, .style = kResSumStyle},
    {.id = CFormRes::IDC_SUB4, .kind = ControlKind::Edit, .row = 3, .col = 6, .colSpan = 2, .style = kResSumStyle},
    {.id = CFormRes::IDC_SUB5, .kind = ControlKind::Edit, .row = 3, .col = 8, .colSpan = 2, .style = kResSumStyle},
};
const platform::DialogTemplate kResForm{.id = CFormRes::IDD, .cx = 380, .cy = 142, .controls = kResControls};
const platform::TemplateListing kResFormListed{kResForm, __FILE__};

constexpr int kResSubCaptionIds[CResultSheet::kSubSums] = {
    CFormRes::IDC_SUB1_CAPTION, CFormRes::IDC_SUB2_CAPTION, CFormRes::IDC_SUB3_CAPTION, CFormRes::IDC_SUB4_CAPTION,
    CFormRes::IDC_SUB5_CAPTION};
constexpr int kResSubIds[CResultSheet::kSubSums] = {CFormRes::IDC_SUB1, CFormRes::IDC_SUB2, CFormRes::IDC_SUB3,
                                                    CFormRes::IDC_SUB4, CFormRes::IDC_SUB5};

// Pixels a value field keeps beside its text (a line edit's own inset).
constexpr int kValueRoom = 6;
// The name and the club fields show at least this many characters.
constexpr int kLeastNameChars = 8;

// A status text stays until the grid has reported this many selections.
constexpr int16_t kResStatusReports = 2;

}  // namespace

CFormRes::CFormRes(FormHost& host, QWidget* parent) : CResForm(kResForm, host, parent)
{
    m_grid = PlaceGrid(IDC_GRID);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // The grid takes the height; the value fields share the width.
        grid->setRowStretch(1, 1);
        for (int column : {1, 4, 7, 9})
            grid->setColumnStretch(column, 1);
    }
    namespace R = MainFrmResources;
    OnCommand(R::ID_PREV_TARGET, [this] { OnTargetStep(-1); });
    OnCommand(R::ID_NEXT_TARGET, [this] { OnTargetStep(1); });
}

CFormRes::~CFormRes() = default;

void CFormRes::OnInitialUpdate()
{
    if (GetFormId() != FORMID_NONE)
        return;
    m_hitMode = 0;
    m_timeFlag = 0;
    m_nameCaption = ResString(IDS_RES_NAME);
    m_clubCaption = ResString(IDS_RES_CLUB);
    m_classCaption = ResString(IDS_RES_CLASS);
    m_totalCaption = ResString(IDS_RES_TOTAL);
    LoadData();
}

void CFormRes::DoDataExchange(platform::DataExchange& dx)
{
    dx.Text(IDC_NAME_CAPTION, m_nameCaption);
    dx.Text(IDC_CLUB_CAPTION, m_clubCaption);
    dx.Text(IDC_CLASS_CAPTION, m_classCaption);
    dx.Text(IDC_TOTAL_CAPTION, m_totalCaption);
    dx.Text(IDC_NAME, m_name);
    dx.Text(IDC_CLUB, m_club);
    dx.Text(IDC_CLASS, m_className);
    dx.Text(IDC_TOTAL, m_total);
    for (int k = 0; k < CResultSheet::kSubSums; ++k) {
        dx.Text(kResSubCaptionIds[k], m_subCaptions[static_cast<size_t>(k)]);
        dx.Text(kResSubIds[k], m_subSums[static_cast<size_t>(k)]);
    }
    if (!dx.Saving())
        FitValuesToText();
}

// The shooter's name, club and class and the total are read, not typed. The
// class and the total are as wide as what they show; the name and the club
// share what is left and show a long text cut, whole in their tips, so that
// the total stays whole beside them however long the names are.
void CFormRes::FitValuesToText()
{
    for (int id : {IDC_NAME, IDC_CLUB, IDC_CLASS, IDC_TOTAL}) {
        auto* edit = qobject_cast<QLineEdit*>(item(id).widget());
        if (!edit)
            continue;
        const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins margins = edit->textMargins();
        const int room = frame + margins.left() + margins.right() + kValueRoom;
        if (id == IDC_NAME || id == IDC_CLUB) {
            edit->setMinimumWidth(std::min(edit->fontMetrics().horizontalAdvance(edit->text()),
                                           kLeastNameChars * edit->fontMetrics().averageCharWidth()) +
                                  room);
            edit->setToolTip(edit->text());
        } else {
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->text()) + room);
        }
    }
}

// ---- Loading

CDataEvent* CFormRes::Event()
{
    const int event = Host().Competition().context[kCtxEvent];
    return event > 0 && event < EVENT_TEAMS ? Host().Competition().GetEvent(event) : nullptr;
}

CResultSheet* CFormRes::Sheet()
{
    CDataEvent* event = Event();
    if (!event) {
        m_sheet.reset();
        m_sheetEvent = nullptr;
        return nullptr;
    }
    if (!m_sheet || m_sheetEvent != event) {
        m_sheet = std::make_unique<CResultSheet>(event->Card(), Host().Competition().Comp(), event->Settings(),
                                                 event->Number());
        m_sheetEvent = event;
        m_sheet->DefineSeries();
    }
    return m_sheet.get();
}

void CFormRes::LoadData()
{
    // What is being typed stays, with its editor, while the card it belongs
    // to is shown: the reload only brings what the files hold around it. An
    // editor over a card no longer shown (the event went) would store into
    // the wrong one: it is cancelled.
    if (m_grid->Editor() && !EditorOnShownCard())
        CancelEditor();
    // A refresh may have made the event objects anew: the sheet follows.
    m_sheet.reset();
    m_sheetEvent = nullptr;
    const auto& ctx = Host().Competition().context;
    CDataEvent* event = Event();
    if (ctx[kCtxTreeLevel] >= LEVEL_RELAY && event) {
        m_shotCheck = ::ReadItem(event->Settings(), EventItems::ShotCheck(event->Number()));
        DefineColumns();
        SetSubEventCaptions();
        FillCard();
        RedrawRows();
        UpdateData(false);
    } else if (ctx[kCtxTreeLevel] >= LEVEL_EVENT && event) {
        DefineColumns();
        SetSubEventCaptions();
        RedrawRows();
        UpdateData(false);
    } else {
        ClearForm();
    }
}

void CFormRes::DefineColumns()
{
    CResultSheet* sheet = Sheet();
    if (!sheet)
        return;
    const ResultLayout& layout = sheet->Layout();
    m_hitMode = layout.hitMode ? 1 : 0;
    m_timeFlag = layout.timeFlag ? 1 : 0;
    // Columns made again would take the open editor's column from under it.
    if (m_columnsMade && layout == m_shownLayout)
        return;
    CancelEditor();
    m_shownLayout = layout;
    m_columnsMade = true;
    CGridList& g = *m_grid;
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    g.m_columns.clear();
    // A card's ten shots, its series sum and running total side by side in
    // the pane: each column as wide as its heading and its widest text.
    g.m_widthsByContent = true;
    for (int c = 0; c <= layout.LastColumn(); ++c) {
        const ResultColumn& column = layout.columns[static_cast<size_t>(c)];
        g.InsertColumn(c, column.header, column.align, column.width);
        g.SetColumnType(c, column.kind, 0);
        g.Column(c)->m_leftAlign = column.leftText ? 1 : 0;
        g.FitCell(c, column.sample);
    }
    g.m_firstColumn = 1;
    g.m_defaultLastColumn = 1;
}

void CFormRes::SetSubEventCaptions()
{
    m_subSums.fill({});
    for (int k = 1; k <= CResultSheet::kSubSums; ++k)
        m_subCaptions[static_cast<size_t>(k - 1)] = m_sheet ? m_sheet->SubEventCaption(k) : std::string();
}

void CFormRes::FillCard()
{
    CResultSheet* sheet = Sheet();
    if (!sheet)
        return;
    CCompetition& comp = Host().Competition();
    const int relay = comp.context[kCtxRelay];
    const int target = comp.context[kCtxTarget];
    const CardHolder holder = HolderOfTarget(comp, Host().Clubs(), *m_sheetEvent, relay, target);
    m_startNr = holder.startNr;
    m_name = holder.name;
    m_club = holder.club;
    m_className = holder.className;

    CGridList& g = *m_grid;
    const auto& rows = sheet->Rows();
    const int count = static_cast<int>(rows.size());
    if (const CGridEditorCore* editor = g.Editor(); editor && editor->Row() >= count)
        CancelEditor();
    g.m_lastColumn.assign(static_cast<size_t>(count), 0);
    for (const auto& column : g.m_columns)
        if (column)
            column->m_rowLimits.assign(static_cast<size_t>(count), 0);
    for (int r = 0; r < count; ++r) {
        const SeriesRow& row = rows[static_cast<size_t>(r)];
        if (r < g.GetItemCount())
            g.SetItemText(r, 0, row.name);
        else
            g.InsertItem(r, row.name);
        g.SetItemData(r, row.valueSystem);
        g.m_lastColumn[static_cast<size_t>(r)] = static_cast<uint8_t>(std::clamp(row.rule.lastColumn, 0, 255));
        for (int column : row.rule.limitedColumns)
            if (CGridColumn* def = g.Column(column))
                def->m_rowLimits[static_cast<size_t>(r)] = static_cast<uint16_t>(row.shots);
    }
    while (g.GetItemCount() > count)
        g.DeleteItem(g.GetItemCount() - 1);

    if (target != 0) {
        sheet->LoadCard(relay, target);
        for (int r = 0; r < count; ++r) {
            const std::vector<std::string> cells = sheet->ShotCells(r);
            for (size_t c = 0; c < cells.size(); ++c)
                g.SetItemText(r, static_cast<int>(c) + 1, cells[c]);
        }
        UpdateSums();
    } else {
        for (int r = 0; r < count; ++r)
            for (int c = 1; c <= g.GetColumnCount() - 1; ++c)
                g.SetItemText(r, c, "");
        m_total.clear();
    }
    g.m_rowCount = static_cast<int16_t>(count);
}

void CFormRes::UpdateSums()
{
    if (!m_sheet)
        return;
    const int resultType = ::ReadItem(m_sheetEvent->Settings(), EventItems::ResultType(m_sheet->Event()));
    const SheetSums sums = m_sheet->Sums(m_startNr, resultType);
    const ResultLayout& layout = m_sheet->Layout();
    for (int r = 0; r < static_cast<int>(sums.seriesSums.size()) && r < m_grid->GetItemCount(); ++r) {
        if (layout.sumColumn < 0)
            break;
        m_grid->SetItemText(r, layout.sumColumn, sums.seriesSums[static_cast<size_t>(r)]);
        m_grid->SetItemText(r, layout.totalColumn, sums.runningTotals[static_cast<size_t>(r)]);
    }
    m_total = sums.total;
    m_subSums = sums.subSums;
    UpdateData(false);
    RedrawRows();
}

void CFormRes::ClearForm()
{
    CancelEditor();
    for (int k = 0; k < CResultSheet::kSubSums; ++k)
        m_subCaptions[static_cast<size_t>(k)] = ResString(IDS_RES_SUBSUM_FIRST + k);
    m_subSums.fill({});
    m_name.clear();
    m_club.clear();
    m_className.clear();
    m_total.clear();
    m_startNr = 0;
    m_grid->DeleteAllItems();
    m_grid->m_lastColumn.clear();
    m_grid->m_rowCount = 0;
    UpdateData(false);
}

void CFormRes::RedrawRows() { m_grid->RedrawItems(0, std::max(0, m_grid->GetItemCount() - 1)); }

void CFormRes::CancelEditor()
{
    if (CGridEditorCore* editor = m_grid->Editor(); editor && !editor->Closed())
        editor->KeyPress(GK_ESCAPE, GM_NONE, 0x1B);
}

bool CFormRes::EditorOnShownCard()
{
    const CGridEditorCore* editor = m_grid->Editor();
    if (!editor || editor->Closed())
        return false;
    const auto& ctx = Host().Competition().context;
    const CDataEvent* event = Event();
    return event && ctx[kCtxTreeLevel] >= LEVEL_RELAY && event->Number() == m_editStart.event &&
           ctx[kCtxRelay] == m_editStart.relay && ctx[kCtxTarget] == m_editStart.target;
}

void CFormRes::SelectSeries(int row)
{
    if (row < 0 || row >= m_grid->GetItemCount())
        return;
    m_grid->SelectItem(row);
    m_grid->EnsureVisible(row);
}

void CFormRes::ShowStatus(const std::string& text)
{
    Host().SetStatusText(text);
    m_statusCount = kResStatusReports;
}

// ---- The grid

intptr_t CFormRes::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE: OnGridSelChange(static_cast<int>(wParam)); return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

void CFormRes::OnGridSelChange(int row)
{
    if (m_statusCount > 0)
        --m_statusCount;
    else
        Host().SetStatusText("");
    if (row == -2)
        return;
    if (GetFormId() != FORMID_NONE)
        Host().FormSelChange(GetFormId(), row, {});
    if (GridFocusLeft(row))
        m_grid->m_editMode = 0;
}

intptr_t CFormRes::OnGridBeginEdit(int column, int row)
{
    CDataEvent* event = Event();
    const auto& ctx = Host().Competition().context;
    // Above a relay the rows show no card: nothing typed there has a place.
    if (ctx[kCtxTreeLevel] < LEVEL_RELAY)
        return 1;
    const int relay = ctx[kCtxRelay];
    if (event && (::ReadItem(event->Settings(), EventItems::RelayFlags(relay)) & RelayFlag::kResultsLocked) != 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        ShowStatus(TextResultsLocked());
        return 1;
    }
    // The editor starts with the cell's text; the end of the edit is held
    // against it, and goes to this card whatever the form shows by then.
    m_editStart = {event ? event->Number() : 0, relay, ctx[kCtxTarget], row, column,
                   m_grid->GetItemText(row, column)};
    // A field series cannot have more hits than it has shots.
    if (event && row >= 0 && row < m_grid->GetItemCount()) {
        const int system = static_cast<int>(m_grid->GetItemData(row));
        CGridColumn* def = m_grid->Column(column);
        if ((system == 7 || system == 8) && def) {
            if (static_cast<int>(def->m_rowLimits.size()) <= row)
                def->m_rowLimits.resize(static_cast<size_t>(row) + 1, 0);
            def->m_rowLimits[static_cast<size_t>(row)] =
                static_cast<uint16_t>(::ReadItem(event->Settings(), EventItems::SeriesShots(row + 1)));
        }
    }
    return 0;
}

void CFormRes::OnGridEndEdit(const GridEditRecord& record)
{
    if (record.param == -1) {
        BV_LOG(ProgramLog(), 10, formlog::kCancelAsked);
        return;
    }
    const int row = record.row, column = record.column;
    if (row < 0 || column < 0)
        return;
    const std::string text = record.text ? std::string(record.text) : std::string();
    CResultSheet* sheet = Sheet();
    const bool begun = row == m_editStart.row && column == m_editStart.column;
    if (begun && text == m_editStart.text) {
        // Nothing typed: the shot stays as stored, with its decimals and its
        // place on the target, which the cell's text does not show.
        m_grid->SetItemText(row, column, sheet ? sheet->ShotCell(row, column) : text);
        return;
    }
    m_grid->SetItemText(row, column, text);
    if (!sheet)
        return;
    const auto& ctx = Host().Competition().context;
    const int relay = begun ? m_editStart.relay : ctx[kCtxRelay];
    const int target = begun ? m_editStart.target : ctx[kCtxTarget];
    CDataRes& card = sheet->Card();
    const int series = row + 1;
    // The shot and the mark that has its pages made go to the disk together
    // or not at all: a file of the two that may not be written refuses the
    // shot before either is touched; the mark goes first, and is taken back
    // when the card is not stored.
    CBVConfig& web = Host().Competition().Web();
    CDataEvent* event = Host().Competition().GetEvent(sheet->Event());
    const ConfigIntItem mark = WebItems::EventDirty(sheet->Event());
    const bool marks = web.IsOpen();
    const int markWas = marks ? ::ReadItem(web, mark) : 0;
    const bool mayWrite = (!event || !event->ResultsOpen() || MayWriteFile(event->ResultFile().Path())) &&
                          (!marks || MayWriteSettings(web));
    const bool marked = mayWrite && (!marks || MarkOwnerPages(web, sheet->Event()) == 0);
    if (!marked || card.SetShot(relay, target, series, column, text) != 0) {
        if (marked && marks && markWas != 1)
            ::WriteItem(web, mark, markWas);
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        ShowStatus(TextShotWriteFailed());
        BV_LOG(ProgramLog(), 80, "Save failed");
    } else {
        ShowStatus(TextShotWritten());
        // No hits, no inner hits: the inner count goes with the hits.
        if (column == 1 && text.empty() && card.GetSeriesType(series) == 7) {
            card.SetShot(relay, target, series, 3, "");
            m_grid->SetItemText(row, 3, sheet->ShotCell(row, 3));
        }
    }
    m_grid->SetItemText(row, column, sheet->ShotCell(row, column));
    UpdateSums();
    if (m_shotCheck != 0 && sheet->OrderBreak(series, column, m_shotCheck) != 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Default);
        ShowStatus(TextShotOrder());
    }
}

// ---- Alt+Up and Alt+Down

void CFormRes::OnTargetStep(int step)
{
    // What is being typed belongs to this target: it is stored before the move.
    const bool editing = m_grid->Editor() != nullptr;
    if (editing)
        m_grid->TakeFocus();
    setFocus();
    CDataEvent* event = Event();
    CResultSheet* sheet = Sheet();
    if (!event || !sheet)
        return;
    CCompetition& comp = Host().Competition();
    const int target = comp.context[kCtxTarget];
    const bool moves = step < 0 ? target > event->FirstTarget() : target < event->LastTarget();
    if (moves) {
        Host().FormSelChange(FORMID_START, target + step, {});
        Host().ReloadForms();
        sheet = Sheet();
        if (!sheet)
            return;
    }
    sheet->LoadCard(comp.context[kCtxRelay], comp.context[kCtxTarget]);
    // Typing goes on at the first series without shots.
    const int count = static_cast<int>(sheet->Rows().size());
    if (count == 0)
        return;
    int row = count - 1;
    for (int s = 1; s < count; ++s)
        if (sheet->Card().CountShots(s) == 0) {
            row = s - 1;
            break;
        }
    CGridList& g = *m_grid;
    if (editing) {
        g.EditCell(row, 1);
        return;
    }
    g.m_currentRow = static_cast<int16_t>(row);
    g.m_currentColumn = 1;
    g.SelectRow(row, 1);
    g.ScrollToCell();
}

void CFormRes::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    CGridList& g = *m_grid;
    if (row >= g.m_rowCount)
        return;
    // Only the current cell stands out; the rest of its row is drawn plain.
    g.DrawRowCells(painter, row, rect, [&g](QPainter& p, int r, int column) {
        if (r == g.m_currentRow && column == g.m_currentColumn && g.m_focus)
            return;
        p.setBrush(g.Color(GridColor::Window));
        p.setPen(g.Color(GridColor::WindowText));
    });
}

}  // namespace results
