#include "results/ui/rankings/FormRank.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "results/data/Competition.h"
#include "results/data/DataEvent.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/rankings/RankCells.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/rankings/RankGrid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kRankControls[] = {
    {.id = CFormRank::IDC_GROUP_CAPTION, .kind = ControlKind::Static, .row = 0, .col = 0},
    {.id = CFormRank::IDC_GRID_CAPTION, .kind = ControlKind::Static, .row = 0, .col = 1},
    {.id = CFormRank::IDC_GROUPS, .kind = ControlKind::ListView, .row = 1, .col = 0},
    {.id = CFormRank::IDC_GRID, .kind = ControlKind::Custom, .row = 1, .col = 1},
};
const platform::DialogTemplate kRankForm{.id = CFormRank::IDD, .cx = 180, .cy = 42, .controls = kRankControls};
const platform::TemplateListing kRankFormListed{kRankForm, __FILE__};

constexpr int kGroupColumnWidth = 120;
// Pixels a text of the group list keeps clear of its column's edge.
constexpr int kTextRoom = 4;
// Every row can be edited up to the gift mark; the prize text is not typed.
constexpr uint8_t kRankLastEditable = RANK_GIFT;

}  // namespace

CFormRank::CFormRank(FormHost& host, QWidget* parent) : CRankGridForm(kRankForm, IDC_GRID, host, parent)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(1, 1);
    }
    OnSelChange(IDC_GROUPS, [this] { OnGroupChosen(); });
}

CFormRank::~CFormRank() = default;

void CFormRank::OnInitialUpdate()
{
    item(IDC_GROUP_CAPTION).setText(ResString(IDS_RANK_GROUP_CAPTION));
    item(IDC_GRID_CAPTION).setText(ResString(IDS_RANK_GRID_CAPTION));
    platform::Control groups = item(IDC_GROUPS);
    m_filling = true;
    groups.resetContent();
    // The kit's list view keeps its columns: the one column is made once and named again.
    if (groups.columnCount() == 0)
        groups.insertColumn(0, ResString(IDS_RANK_GROUP_COLUMN), kGroupColumnWidth);
    else
        groups.setColumnHeader(0, ResString(IDS_RANK_GROUP_COLUMN));
    m_filling = false;
    SizeGroupList();
    DefineRankGrid(*m_grid, kRankColumns);
    m_grid->m_firstColumn = RANK_SHOOTOFF;
    m_grid->m_defaultLastColumn = RANK_PRIZE;
    LoadData();
}

CDataEvent* CFormRank::Event() { return m_event > 0 ? Host().Competition().GetEvent(m_event) : nullptr; }

void CFormRank::LoadData()
{
    platform::Control groups = item(IDC_GROUPS);
    m_filling = true;
    groups.resetContent();
    m_filling = false;
    m_grid->DeleteAllItems();
    m_grid->m_lastColumn.clear();
    m_grid->m_rowCount = 0;

    CCompetition& comp = Host().Competition();
    const int level = comp.context[kCtxTreeLevel];
    const int event = comp.context[kCtxEvent];
    if (level <= LEVEL_COMP || (event != EVENT_TEAMS && !comp.GetEvent(event)))
        return;
    if (event != m_event)
        m_chosen = -1;
    m_event = static_cast<int16_t>(event);
    if (event == EVENT_TEAMS) {
        // Team shootings have no gift prizes: their rankings are the team ranking form's.
        m_grid->SetColumnType(RANK_GIFT, 0, 0);
        return;
    }
    m_grid->SetColumnType(RANK_GIFT, GRID_CHECK, 0);

    m_filling = true;
    for (const RankChoice& choice : RankChoices(comp, *comp.GetEvent(event)))
        groups.addItem(choice.text, choice.data);
    // A prize list the office looks for and does not find is named, with
    // why: in the status pane, and whole in the list's tip.
    const std::vector<std::string> left = ListsLeftOut(comp, *comp.GetEvent(event));
    const std::string why = left.empty() ? std::string() : TextListsNotForShootOff(left);
    groups.widget()->setToolTip(platform::ToQt(why));
    if (GetFormId() != FORMID_NONE && why != m_toldLeftOut) {
        Host().SetStatusText(left.empty() ? std::string() : TextListsNotForShootOffShort(left));
        m_toldLeftOut = why;
    }
    SizeGroupList();
    if (m_chosen >= 0 && m_chosen < groups.count())
        groups.setSelection(m_chosen);
    m_filling = false;
    if (m_chosen >= 0 && m_chosen < groups.count()) {
        groups.ensureVisible(m_chosen);
        ShowRanking();
    }
}

// The list of prize lists is as wide as its heading (in the program's font
// less than the 120 pixels it may take), with room for its scroll bar,
// whatever its names: a long list name is cut, whole in its tip, and the
// ranking beside it keeps the rest of the pane, so that its names, points
// and prizes stay in sight at the window's first size.
void CFormRank::SizeGroupList()
{
    auto* list = qobject_cast<QTreeWidget*>(item(IDC_GROUPS).widget());
    if (!list || list->columnCount() == 0)
        return;
    QStyle* style = list->style();
    const int column = list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(0)) +
                       2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) + kTextRoom;
    list->setColumnWidth(0, column);
    list->setTextElideMode(Qt::ElideRight);
    // A name cut short shows whole in its tip.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setToolTip(0, list->topLevelItem(row)->text(0));
    const int width = column + 2 * list->frameWidth() + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setFixedWidth(width);
}

void CFormRank::OnGroupChosen()
{
    if (m_filling)
        return;
    const std::vector<int> selected = item(IDC_GROUPS).selectedIndexes();
    if (selected.size() != 1 || selected[0] == m_chosen)
        return;
    m_chosen = static_cast<int16_t>(selected[0]);
    // The list chosen is shown: what the pane said of the others is old news.
    if (!m_toldLeftOut.empty() && GetFormId() != FORMID_NONE)
        Host().SetStatusText("");
    ShowRanking();
}

void CFormRank::ShowRanking()
{
    CDataEvent* event = Event();
    platform::Control groups = item(IDC_GROUPS);
    if (!event || m_chosen < 0 || m_chosen >= groups.count())
        return;
    event->Ranks().File().CacheVerify(1);
    m_key = RankKeyOf(static_cast<int32_t>(groups.itemData(m_chosen)));
    m_list.MakeRanking(m_event, m_key.kind, m_key.list, m_key.classNr);

    m_grid->DeleteAllItems();
    const int count = static_cast<int>(m_list.resultRows.size());
    for (int r = 0; r < count; ++r) {
        FillRow(r);
        m_grid->SetItemData(r, r);
    }
    m_grid->m_rowCount = static_cast<int16_t>(count);
    m_grid->m_lastColumn.assign(static_cast<size_t>(count), kRankLastEditable);
    m_grid->RedrawItems(0, std::max(0, count - 1));
}

void CFormRank::FillRow(int row)
{
    if (CDataEvent* event = Event())
        SetRankGridRow(*m_grid, row, RankRowCells(m_list, *event, m_key, row));
}

// ---- The grid

intptr_t CFormRank::OnGridBeginEdit(int column, int row)
{
    BV_LOG(ProgramLog(), 10, formlog::kEditStarted, row, m_grid->m_editMode);
    CGridColumn* def = m_grid->Column(column);
    if (GetFormId() != FORMID_NONE && def && (column == RANK_SHOOTOFF || column == RANK_SHOOTOFF_TEXT)) {
        def->SetChoiceCount(std::max<int>(def->m_choiceCount, 1));
        def->m_texts[0] = m_grid->GetItemText(row, column);
    }
    return 0;
}

void CFormRank::OnGridEndEdit(const GridEditRecord& record)
{
    BV_LOG(ProgramLog(), 10, formlog::kRowChanged, record.row + 1);
    if (record.row < 0)
        return;
    if (record.param == -1) {
        BV_LOG(ProgramLog(), 10, formlog::kCancelAsked);
        return;
    }
    CDataEvent* event = Event();
    if (GetFormId() == FORMID_NONE || !event)
        return;
    const int r = static_cast<int>(m_grid->GetItemData(record.row));
    const int32_t start = RankRowStart(m_list, r);
    const std::string text = record.text ? std::string(record.text) : std::string();
    // A shoot-off parts shooters the score leaves level; one the score
    // already placed alone would only get "eo" beside the same place.
    if (record.column == RANK_SHOOTOFF && ShootOffNumber(text) != 0 && !RankRowTied(m_list, r)) {
        platform::MessageBox(TextNoTieForShootOff(m_grid->GetItemText(record.row, RANK_NAME)), {},
                             platform::MessageIcon::Exclamation);
        FillRow(record.row);
        m_grid->RedrawItems(record.row, record.row);
        return;
    }
    if (StoreRankEdit(event->Ranks(), m_key, start, record.column, text) < 0)
        BV_LOG(ProgramLog(), 80, "Rank record of %d not written", start);
    // The new values show at once; the order follows at the next ranking.
    FillRow(record.row);
    m_grid->RedrawItems(record.row, record.row);
}

void CFormRank::DrawRow(QPainter& painter, int row, const QRect& rect) { DrawRankGridRow(*m_grid, painter, row, rect); }

}  // namespace results
