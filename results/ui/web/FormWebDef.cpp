/*
 * Sets up the competition's web output. Check boxes for aweb, pweb, generation on this computer,
 * cards and FTP are stored through WebSetup as they change; those that concern this computer also
 * run ApplyThisPc, which informs the worker and, when this computer takes part, asks for a full
 * rebuild. Each event also has an active relay, and there is a font size and a grid of lists, each
 * with an active flag, display time and row count. The two buttons copy the switches into the list
 * maker's own competition and make every event's and team's pages there, with SetRebuildAll turned
 * on for the run and off after it. m_rows holds the grid's rows; grid edits write through it and
 * all rows are redrawn from it.
 */
#include "results/ui/web/FormWebDef.h"

#include "foundation/files/BVLog.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WaitCursor.h"
#include "results/changes/WebMarks.h"
#include "results/changes/WebSetup.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/exchange/BVResThread.h"
#include "results/lists/DataList.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/FormLogTexts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <optional>

namespace results {
namespace {

using platform::ControlKind;

// Highest relay number the spin offers; two digits in the edit hold it.
constexpr int kRelayMax = 99;

// The switches down the left, the relay group and the font size beside
// them, the two buttons on the right; the list grid takes the rest below.
const platform::ControlTemplate kFormWebDefControls[] = {
    {.id = CFormWebDef::IDC_AWEB, .kind = ControlKind::Check, .row = 0, .col = 0, .colSpan = 2, .text = "Aktiver publikumsweb"},
    {.id = CFormWebDef::IDC_PWEB, .kind = ControlKind::Check, .row = 1, .col = 0, .colSpan = 2,
     .text = "Aktiver statisk web (speaker web)"},
    {.id = CFormWebDef::IDC_THIS_PC, .kind = ControlKind::Check, .row = 2, .col = 0, .colSpan = 2,
     .text = "Aktiver webgenerering p\xE5 denne PC"},
    {.id = CFormWebDef::IDC_CARDS, .kind = ControlKind::Check, .row = 3, .col = 0, .colSpan = 2,
     .text = "Grafiske skytekort p\xE5 web"},
    {.id = CFormWebDef::IDC_FTP, .kind = ControlKind::Check, .row = 4, .col = 0, .colSpan = 2,
     .text = "Aktiver ftp overf\xF8ring av speakerweb"},
    {.id = CFormWebDef::IDC_RELAY_GROUP, .kind = ControlKind::Group, .row = 0, .col = 2, .rowSpan = 3, .colSpan = 3,
     .text = "Aktivt lag"},
    {.id = CFormWebDef::IDC_RELAY_EVENT, .kind = ControlKind::Static, .parent = CFormWebDef::IDC_RELAY_GROUP, .row = 0, .col = 0,
     .colSpan = 3},
    {.id = CFormWebDef::IDC_RELAY_LABEL, .kind = ControlKind::Static, .parent = CFormWebDef::IDC_RELAY_GROUP, .row = 1, .col = 0,
     .text = "Lag nr:"},
    {.id = CFormWebDef::IDC_ACTIVE_RELAY, .kind = ControlKind::Edit, .parent = CFormWebDef::IDC_RELAY_GROUP, .row = 1, .col = 1,
     .style = platform::CS_NUMBER, .limit = 2},
    {.id = CFormWebDef::IDC_RELAY_SPIN, .kind = ControlKind::Spin, .parent = CFormWebDef::IDC_RELAY_GROUP, .row = 1, .col = 2,
     .buddy = CFormWebDef::IDC_ACTIVE_RELAY, .min = 1, .max = kRelayMax},
    {.id = CFormWebDef::IDC_FONT_LABEL, .kind = ControlKind::Static, .row = 3, .col = 2, .text = "Skriftst\xF8rrelse"},
    {.id = CFormWebDef::IDC_FONT_SIZE, .kind = ControlKind::Edit, .row = 3, .col = 3, .style = platform::CS_NUMBER,
     .limit = 1},
    {.id = CFormWebDef::IDC_FONT_SPIN, .kind = ControlKind::Spin, .row = 3, .col = 4, .buddy = CFormWebDef::IDC_FONT_SIZE,
     .min = kWebFontMin, .max = kWebFontMax},
    {.id = CFormWebDef::IDC_UPDATE_PAGES, .kind = ControlKind::Button, .row = 0, .col = 5, .text = "Oppdater websider"},
    {.id = CFormWebDef::IDC_PRIZE_WEB, .kind = ControlKind::Button, .row = 1, .col = 5, .text = "Generer premieweb"},
    {.id = CFormWebDef::IDC_LIST, .kind = ControlKind::Custom, .row = 5, .col = 0, .colSpan = 6},
};
const platform::DialogTemplate kFormWebDefTemplate{.id = CFormWebDef::IDD, .cx = 420, .cy = 260, .controls = kFormWebDefControls};
const platform::TemplateListing kFormWebDefListed{kFormWebDefTemplate, __FILE__};

// One grid column's title, default width, grid kind and alignment.
struct ColumnLook {
    const char* title;
    int width;
    int kind;
    GridAlign align;
};
// Indexed by the kWebCol constants. The last column's width is only a minimum, which
// OnInitialUpdate widens to fit its choices.
const ColumnLook kFormWebDefColumns[kWebColumns] = {
    {"Aktiv", 40, GRID_CHECK, GridAlign::Left},
    {"Liste", 200, 0, GridAlign::Left},
    {"Vistid (sek)", 70, GRID_TEXT, GridAlign::Right},
    {"Antall", 70, GRID_CHOICE, GridAlign::Left},
};

// Relay list rows reach only up to the seconds column, so their row count cannot be edited; other
// rows reach the rows column.
constexpr int kRelayListLastColumn = kWebColSeconds;
constexpr int kLastColumn = kWebColRows;

// The pages of one event or team competition, made on a request of their
// own as the worker makes them: the report form's font size, options and
// choices are for its lists, not the web's.
void MakePages(CDataList& list, int number, int aweb, int prize)
{
    ListRequest request;
    list.MakeWebPages(request, number, aweb, prize);
}

}  // namespace

// m_rows works on the host's competition and supplies the grid's rows.
CFormWebDef::CFormWebDef(FormHost& host, QWidget* parent)
    : CResForm(kFormWebDefTemplate, host, parent), m_rows(host.Competition())
{
    m_grid = PlaceGrid(IDC_LIST);
    // Rows are painted through DrawRow, which leaves out rows past m_rowCount.
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    if (auto* layout = qobject_cast<QGridLayout*>(this->layout())) {
        // Grid row 5, the list, takes the spare height, and column 1 the spare width.
        layout->setRowStretch(5, 1);
        layout->setColumnStretch(1, 1);
    }
    OnClick(IDC_AWEB, [this] { OnAudienceWeb(); });
    OnClick(IDC_PWEB, [this] { OnSpeakerWeb(); });
    OnClick(IDC_THIS_PC, [this] { OnThisPc(); });
    OnClick(IDC_CARDS, [this] { OnCards(); });
    OnClick(IDC_FTP, [this] { OnFtp(); });
    OnChange(IDC_ACTIVE_RELAY, [this] { OnActiveRelay(); });
    OnKillFocus(IDC_FONT_SIZE, [this] { OnFontSizeDone(); });
    OnClick(IDC_UPDATE_PAGES, [this] { OnUpdatePages(); });
    OnClick(IDC_PRIZE_WEB, [this] { OnPrizeWeb(); });
}

CFormWebDef::~CFormWebDef() = default;

void CFormWebDef::OnInitialUpdate()
{
    if (GetFormId() != FORMID_NONE)
        return;
    m_loading = 1;
    CGridList& g = *m_grid;
    // Any columns already present are removed first, so a repeated setup does not duplicate them.
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    // The widths were chosen for a smaller font: "Antall" never cuts a choice.
    const QFontMetrics metrics(g.font());
    // Width is the larger of the table's 70 and each choice text's advance plus 12; a choice 80
    // pixels wide gives 92.
    int choiceWidth = kFormWebDefColumns[kWebColRows].width;
    for (const WebRowsChoice& choice : kWebRowsChoices)
        choiceWidth = std::max(choiceWidth, metrics.horizontalAdvance(platform::ToQt(choice.text)) + 12);
    for (int c = 0; c < kWebColumns; ++c) {
        const ColumnLook& look = kFormWebDefColumns[c];
        g.InsertColumn(c, look.title, look.align, c == kWebColRows ? choiceWidth : look.width);
        g.SetColumnType(c, look.kind, 0);
        g.Column(c)->m_leftAlign = look.align == GridAlign::Left ? 1 : 0;
    }
    CGridColumn& rows = *g.Column(kWebColRows);
    // The rows column's choices come from kWebRowsChoices, with their codes and texts.
    rows.SetChoiceCount(static_cast<int>(std::size(kWebRowsChoices)));
    for (size_t i = 0; i < std::size(kWebRowsChoices); ++i) {
        rows.m_codes[i] = static_cast<uint16_t>(kWebRowsChoices[i].code);
        rows.m_texts[i] = kWebRowsChoices[i].text;
    }
    // The drop-down's width entry 1 gets the same width as the column.
    rows.m_listWidths[1] = choiceWidth;
    g.m_firstColumn = 0;
    // Rows without their own m_lastColumn entry can be edited up to the rows column.
    g.m_defaultLastColumn = kLastColumn;
    item(IDC_FONT_SPIN).setRange(kWebFontMin, kWebFontMax);
    LoadData();
}

void CFormWebDef::DoDataExchange(platform::DataExchange& dx)
{
    // UpdateData(true) runs this to read the controls into the members, and UpdateData(false) to
    // show the members. A failed range check makes UpdateData(true) return false, and every
    // handler then stores nothing.
    dx.Check(IDC_AWEB, m_awebOn);
    dx.Check(IDC_THIS_PC, m_thisPc);
    dx.Check(IDC_PWEB, m_pwebOn);
    dx.Text(IDC_ACTIVE_RELAY, m_activeRelay);
    dx.MinMax(IDC_ACTIVE_RELAY, m_activeRelay, 0, kRelayMax);
    dx.Text(IDC_FONT_SIZE, m_fontSize);
    dx.Check(IDC_CARDS, m_cardsOn);
    dx.Check(IDC_FTP, m_ftpOn);
}

bool CFormWebDef::TakeFields() { return UpdateData(true); }

int CFormWebDef::CurrentEvent()
{
    const auto& ctx = Host().Competition().context;
    // Only an event from the event tree level down counts, with a number from 1 to below
    // EVENT_TEAMS. A team or competition selection gives 0.
    return ctx[kCtxTreeLevel] >= LEVEL_EVENT && ctx[kCtxEvent] > 0 && ctx[kCtxEvent] < EVENT_TEAMS ? ctx[kCtxEvent]
                                                                                                     : 0;
}

void CFormWebDef::EnableRelayGroup(bool on)
{
    // The relay controls are usable only when an event is current.
    for (int id : {IDC_RELAY_GROUP, IDC_RELAY_EVENT, IDC_RELAY_LABEL, IDC_ACTIVE_RELAY, IDC_RELAY_SPIN})
        item(id).enable(on);
}

void CFormWebDef::LoadData()
{
    m_loading = 1;
    CCompetition& comp = Host().Competition();
    m_awebOn = comp.awebOn != 0;
    m_pwebOn = comp.pwebOn != 0;
    // The this-computer flag comes from the competition's context, not from a stored switch.
    m_thisPc = comp.context[kCtxWebExchange] != 0;
    m_cardsOn = comp.cardsOn != 0;
    m_ftpOn = comp.ftpOn != 0;
    // Relay 1 is shown when no event is current.
    m_activeRelay = 1;
    // Another computer, or this one's worker, may have written since.
    comp.Web().Refresh();
    const int event = CurrentEvent();
    EnableRelayGroup(event != 0);
    if (event != 0) {
        item(IDC_RELAY_EVENT).setText(comp.GetEventName(event));
        // The spin runs from 1 to the event's relay count, at least 1, so an event with no relays
        // gives 1..1.
        item(IDC_RELAY_SPIN).setRange(1, std::max(1, ::ReadItem(comp.Comp(), CompItems::EventRelays(event))));
        m_activeRelay = WebSetup(comp).ActiveRelay(event);
    } else {
        item(IDC_RELAY_EVENT).setText("");
    }
    FillGrid();
    m_fontSize = static_cast<unsigned>(WebSetup(comp).FontSize());
    // Shown only after every member is set. The relay edit's change handler sees m_loading still
    // set and writes nothing.
    UpdateData(false);
    m_grid->viewport()->update();
    m_loading = 0;
}

void CFormWebDef::FillGrid()
{
    CGridList& g = *m_grid;
    // The grid is rebuilt from a fresh collection: items and per-row last columns first, then the
    // row count.
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    m_rows.Collect();
    const auto& rows = m_rows.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i);
        g.InsertItem(r, "");
        // Item data holds the row's code.
        g.SetItemData(r, static_cast<intptr_t>(rows[i].code));
        g.m_lastColumn.push_back(rows[i].kind == WebListKind::Relay ? kRelayListLastColumn : kLastColumn);
        ShowRow(r);
    }
    // Set after the loop; DrawRow paints only rows below this count.
    g.m_rowCount = static_cast<int16_t>(rows.size());
}

void CFormWebDef::ShowRow(int row)
{
    const WebListRow& r = m_rows.Rows()[static_cast<size_t>(row)];
    for (int c = 0; c < kWebColumns; ++c)
        m_grid->SetItemText(row, c, m_rows.CellText(r, c));
    m_grid->RedrawItems(row, row);
}

// ---- The switches

void CFormWebDef::OnAudienceWeb()
{
    if (!TakeFields())
        return;
    WebSetup(Host().Competition()).SetSwitch(WebSwitch::SlideShow, m_awebOn);
    // Pages are touched only when this computer generates them.
    if (m_thisPc)
        ApplyThisPc();
}

void CFormWebDef::OnSpeakerWeb()
{
    if (!TakeFields())
        return;
    WebSetup(Host().Competition()).SetSwitch(WebSwitch::FramedSite, m_pwebOn);
    if (m_thisPc)
        ApplyThisPc();
}

void CFormWebDef::OnThisPc() { ApplyThisPc(); }

void CFormWebDef::OnCards()
{
    if (!TakeFields())
        return;
    WebSetup(Host().Competition()).SetSwitch(WebSwitch::Cards, m_cardsOn);
    // Cards concern the pweb pages, so those are only redone when pweb is on and this computer
    // generates.
    if (m_pwebOn && m_thisPc)
        ApplyThisPc();
}

void CFormWebDef::OnFtp()
{
    if (!TakeFields())
        return;
    // FTP does not affect page generation, so ApplyThisPc is not run.
    WebSetup(Host().Competition()).SetSwitch(WebSwitch::Ftp, m_ftpOn);
}

void CFormWebDef::SetRebuildAll(int on)
{
    // Written both to the list maker's competition and to the worker's atomic, so both see the
    // same flag.
    Host().Lists().Competition().webRebuildAll = static_cast<uint8_t>(on);
    if (CBVResThread* worker = Host().Worker())
        worker->webRebuildAll.store(on);
}

void CFormWebDef::ApplyThisPc()
{
    if (!TakeFields())
        return;
    CCompetition& comp = Host().Competition();
    WebSetup(comp).SetThisComputer(m_thisPc);
    // The worker is told directly whether it takes part.
    if (CBVResThread* worker = Host().Worker())
        worker->webTakePart.store(m_thisPc);
    // Turning this computer off stops here, with no rebuild asked.
    if (!m_thisPc)
        return;
    SetRebuildAll(1);
    // The frame pages are marked using the number of active lists.
    if (m_awebOn)
        MarkFramePages(comp.Web(), m_rows.CountActive());
    if (m_pwebOn) {
        // The list maker gets the switches before it makes the web index.
        PassSwitchesToList();
        Host().Lists().MakeWebIndex();
    }
}

void CFormWebDef::PassSwitchesToList()
{
    CDataList& list = Host().Lists();
    // The list maker's competition follows the program's and rereads its files, so it sees what
    // this form just stored. The form's switches are then copied over its own.
    list.FollowProgramCompetition();
    CCompetition& own = list.Competition();
    own.Comp().Refresh();
    own.Web().Refresh();
    own.Team().Refresh();
    own.User().Refresh();
    own.RefreshEvents();
    own.awebOn = m_awebOn;
    own.pwebOn = m_pwebOn;
    own.cardsOn = m_cardsOn;
    own.ftpOn = m_ftpOn ? 1 : 0;
    own.context[kCtxWebExchange] = m_thisPc;
}

void CFormWebDef::OnActiveRelay()
{
    // Changes made while LoadData fills the fields are not stored.
    if (m_loading)
        return;
    const int event = CurrentEvent();
    if (event == 0 || !TakeFields())
        return;
    WebSetup(Host().Competition()).SetActiveRelay(event, m_activeRelay);
}

void CFormWebDef::OnFontSizeDone()
{
    if (!TakeFields())
        return;
    WebSetup(Host().Competition()).SetFontSize(static_cast<int>(m_fontSize));
}

// ---- The buttons

bool CFormWebDef::CardsAgreed()
{
    // Without cards there is nothing to ask.
    if (!m_cardsOn)
        return true;
    return platform::MessageBox(ResString(IDS_WEB_CARDS_ASK), {}, platform::MessageIcon::Question,
                                platform::MessageButtons::YesNo) == platform::IDYES;
}

void CFormWebDef::OnUpdatePages()
{
    if (!TakeFields() || !CardsAgreed())
        return;
    CDataList& list = Host().Lists();
    // Every page the disk refuses, told in one box at the end.
    CDataList::RefusedFiles refused(list, TextPagesNotMade());
    // Stores this computer's role and tells the worker before the run.
    ApplyThisPc();
    platform::WaitCursor wait;
    SetRebuildAll(1);
    PassSwitchesToList();
    CCompetition& own = list.Competition();
    // Events are numbered from 1 to the count; numbers without an event are skipped.
    const int events = EventCount(own.Comp());
    for (int e = 1; e <= events; ++e) {
        if (!own.GetEvent(e))
            continue;
        // Each event gets one run per web kind that is on, without the prize flag.
        if (m_awebOn)
            MakePages(list, e, 1, 0);
        if (m_pwebOn)
            MakePages(list, e, 0, 0);
    }
    const int teams = ::ReadItem(own.Team(), TeamItems::kCount);
    for (int t = 1; t <= teams; ++t) {
        // Team slots with an empty name are skipped.
        if (::ReadItem(own.Team(), TeamItems::Name(t)).empty())
            continue;
        // Team numbers are offset by kWebTeamBit. Each team gets one run with the prize flag, as
        // pweb when pweb is on, else as aweb.
        if (m_pwebOn)
            MakePages(list, t + kWebTeamBit, 0, 1);
        else if (m_awebOn)
            MakePages(list, t + kWebTeamBit, 1, 1);
    }
    // Turned off after the run so the worker's normal updates resume.
    SetRebuildAll(0);
}

void CFormWebDef::OnPrizeWeb()
{
    if (!TakeFields() || !CardsAgreed())
        return;
    CDataList& list = Host().Lists();
    // Held in an optional so its report comes at the reset below, before the pweb switch is turned
    // off.
    std::optional<CDataList::RefusedFiles> refused(std::in_place, list, TextPagesNotMade());
    ApplyThisPc();
    platform::WaitCursor wait;
    SetRebuildAll(1);
    PassSwitchesToList();
    CCompetition& own = list.Competition();
    const int events = EventCount(own.Comp());
    // Every event's pages are made as pweb pages with the prize flag.
    for (int e = 1; e <= events; ++e)
        if (own.GetEvent(e))
            MakePages(list, e, 0, 1);
    const int teams = ::ReadItem(own.Team(), TeamItems::kCount);
    for (int t = 1; t <= teams; ++t)
        if (!::ReadItem(own.Team(), TeamItems::Name(t)).empty())
            MakePages(list, t + kWebTeamBit, 0, 1);
    refused.reset();
    // The worker no longer makes speaker pages, so the prize pages stay.
    WebSetup(Host().Competition()).SetSwitch(WebSwitch::FramedSite, false);
    // Turned off in the list maker's competition, in the member and in the box as well, so all
    // three agree with the stored switch.
    own.pwebOn = 0;
    m_pwebOn = 0;
    item(IDC_PWEB).setCheck(0);
    SetRebuildAll(0);
}

// ---- The grid

intptr_t CFormWebDef::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (static_cast<unsigned>(message)) {
    case WM_GRID_SELCHANGE:
        // When focus leaves the grid on a placed form, edit mode is ended.
        if (GetFormId() != FORMID_NONE && GridFocusLeft(wParam))
            m_grid->m_editMode = 0;
        return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

intptr_t CFormWebDef::OnGridBeginEdit(int column, int row)
{
    // Rows outside m_rows start no special setup.
    if (GetFormId() == FORMID_NONE || row < 0 || row >= static_cast<int>(m_rows.Rows().size()))
        return 0;
    const WebListRow& r = m_rows.Rows()[static_cast<size_t>(row)];
    CGridColumn& def = *m_grid->Column(column);
    // The seconds editor starts with the stored text; the rows column opens on the stored code's
    // choice.
    if (column == kWebColSeconds)
        def.m_texts[0] = m_rows.CellText(r, column);
    else if (column == kWebColRows)
        def.m_currentChoice = static_cast<int16_t>(def.FindCode(m_rows.RowsCode(r)));
    BV_LOG(ProgramLog(), 10, formlog::kEditStarted, row, m_grid->m_editMode);
    return 0;
}

void CFormWebDef::OnGridEndEdit(const GridEditRecord& record)
{
    // A param of -1 marks a cancelled edit, which stores nothing.
    if (record.param == -1) {
        BV_LOG(ProgramLog(), 10, formlog::kCancelAsked);
        return;
    }
    const int row = record.row;
    if (row < 0 || row >= static_cast<int>(m_rows.Rows().size()))
        return;
    const WebListRow& r = m_rows.Rows()[static_cast<size_t>(row)];
    switch (record.column) {
    // The active flag is toggled, seconds are stored as typed text, and the rows code comes from
    // the chosen choice's param.
    case kWebColActive: m_rows.ToggleActive(r); break;
    case kWebColSeconds: m_rows.StoreSeconds(r, record.text ? std::string(record.text) : std::string()); break;
    case kWebColRows: m_rows.StoreRowsCode(r, static_cast<int>(record.param)); break;
    default: return;
    }
    // Other rows may show the same item (a file made before the relay list
    // had its own time): all are shown as stored.
    for (int i = 0; i < m_grid->GetItemCount(); ++i)
        ShowRow(i);
}

void CFormWebDef::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    // Rows past m_rowCount are not painted.
    if (row >= m_grid->m_rowCount)
        return;
    m_grid->DrawRowCells(painter, row, rect);
}

}  // namespace results
