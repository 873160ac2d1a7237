/*
 * The start list entry form: a grid with one row per target of the current event and relay, each
 * row showing the entry on that target (start number, bib, name, club, class, category, paid,
 * start score, remarks). The columns are made once from the kEntryColumns table. LoadData refills
 * the choice lists and the rows only while no editor is open, and otherwise owes the reload. Row
 * text is worked out as it is drawn by RowValues: from the editor's buffer for the row being
 * typed, and from the relay's entry file for every other row. Grid notifications go to m_editor,
 * and the previous and next target commands move the current row and report its target to the
 * host.
 */
#include "results/ui/forms/FormStart.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/MainFrmResources.h"

#include <QContextMenuEvent>
#include <QPainter>

#include <algorithm>

namespace results {

// One choice of a grid column's list.
struct GridChoice {
    // What the grid stores for a pick. For the start number column it is an index into
    // m_startNumbers, and for names and bibs it is the person's record.
    int code = 0;
    std::string text;
    std::string text2;
    std::string text3;
    int group = 0;
};

namespace {

using platform::ControlKind;

// A single custom grid control that stretches over the whole form.
const platform::ControlTemplate kFormStartControls[] = {
    {.id = CFormStart::IDC_GRID, .kind = ControlKind::Custom, .row = 0, .col = 0, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kFormStartTemplate{.id = CFormStart::IDD, .cx = 420, .cy = 220, .controls = kFormStartControls};
const platform::TemplateListing kFormStartListed{kFormStartTemplate, __FILE__};

// Clubs of this region are not offered under organisation type 1.
constexpr int kHiddenRegion = 5;
// The organisation type under which clubs are filtered by their own organisation and by region.
constexpr int kOrgWithRegions = 1;
// Choice lists are cut at this many entries, and their codes and group keys are stored as
// uint16_t.
constexpr size_t kMaxChoices = 65535;

}  // namespace

// The grid is created with this form as its Qt parent. The previous and next target commands both
// go to StepTarget with a step of -1 or +1.
CFormStart::CFormStart(FormHost& host, QWidget* parent)
    : CResForm(kFormStartTemplate, host, parent), m_grid(new CGridList(this)), m_store(host.Competition(), m_persons, m_log)
{
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    OnCommand(MainFrmResources::ID_PREV_TARGET, [this] { StepTarget(-1); });
    OnCommand(MainFrmResources::ID_NEXT_TARGET, [this] { StepTarget(1); });
    m_menu.AddCommands();
}

CFormStart::~CFormStart() = default;

// Event and relay are read from the competition's navigation context on each call, so they follow
// the tree without being stored here.
int CFormStart::Event() const { return const_cast<CFormStart*>(this)->Host().Competition().context[kCtxEvent]; }
int CFormStart::Relay() const { return const_cast<CFormStart*>(this)->Host().Competition().context[kCtxRelay]; }
CDataEvent* CFormStart::EventObject() { return Host().Competition().GetEvent(Event()); }
EntryPlace CFormStart::PlaceOf(int target) const { return {Event(), Relay(), target}; }

void CFormStart::OnInitialUpdate()
{
    // Defining and loading happen only while GetFormId() is not positive.
    if (GetFormId() > 0)
        return;
    DefineList();
    // The editor forgets its row before the first load, so no row is drawn from an edit buffer.
    // Any save that load leaves pending is dropped afterwards.
    m_editor.ForgetRow();
    LoadData();
    m_editor.DropPendingSave();
}

void CFormStart::DefineList()
{
    CGridList& g = *m_grid;
    for (int c = 0; c < kEntryColumnCount; ++c) {
        const EntryColumnDef& def = kEntryColumns[static_cast<size_t>(c)];
        // Choice cells become grid choice columns and text cells become text columns. Any other
        // kind is fixed and is not typed in.
        const int kind = def.kind == EntryCellKind::Choice ? GRID_CHOICE
                         : def.kind == EntryCellKind::Text ? GRID_TEXT
                                                           : GRID_FIXED;
        g.SetColumnType(c, kind, 0);
        CGridColumn& column = *g.Column(c);
        column.m_freeText = def.freeText ? 1 : 0;
        column.m_multiChoice = def.multi ? 1 : 0;
        column.m_separator = def.separator;
        column.m_leftAlign = def.leftAlign ? 1 : 0;
        // Copies the widths of the drop-down list's parts for this column.
        std::copy(def.listWidths.begin(), def.listWidths.end(), column.m_listWidths);
    }
    // A start number typed is that shooter or none: "1" is never taken for
    // the first number that begins with it.
    g.Column(kColStartNr)->m_typedCodes = GRID_TYPED_TEXTS;
    g.m_firstColumn = kFirstEntryColumn;
    g.m_defaultLastColumn = kLastEntryColumn;
    // Ten columns side by side in the work pane beside the tree: each as
    // wide as what it shows.
    g.m_widthsByContent = true;
    // Captions and columns are inserted only on the first call, while types and flags are set
    // again on every call. Columns are deleted from the last one down, so the indices still to
    // delete stay valid.
    if (!m_defined) {
        for (int c = g.GetColumnCount() - 1; c >= 0; --c)
            g.DeleteColumn(c);
        for (int c = 0; c < kEntryColumnCount; ++c) {
            const EntryColumnDef& def = kEntryColumns[static_cast<size_t>(c)];
            g.InsertColumn(c, ResString(def.captionId), def.leftAlign ? GridAlign::Left : GridAlign::Right, def.width);
        }
        // A long name or club shows cut rather than push the start score
        // and the remarks out of the pane.
        g.SetColumnGivesWay(kColName, true);
        g.SetColumnGivesWay(kColClub, true);
        m_defined = true;
    }
    // Runs after the columns exist, because it sets their widths and skip flags.
    ApplyStartNrMode();
    BV_LOG(m_log, 10, "DefineList End");
}

// Counts as editing only when an editor exists and the grid is in edit mode.
bool CFormStart::Editing() const { return m_grid->Editor() != nullptr && m_grid->m_editMode != 0; }

// Fills refusal with the text to show and returns false when entries cannot be edited here:
// outside the entries tab, with no event object, or with the relay locked.
bool CFormStart::EditableHere(std::string& refusal)
{
    CCompetition& comp = Host().Competition();
    CDataEvent* event = EventObject();
    if (comp.context[kCtxTab] != TAB_ENTRIES || !event) {
        refusal = TextGoToEntries();
        return false;
    }
    // The event settings are read anew before the lock flag is tested, so the check sees the
    // current settings.
    event->Settings().Refresh();
    if (::ReadItem(event->Settings(), EventItems::RelayFlags(Relay())) & RelayFlag::kLocked) {
        refusal = TextRelayLocked();
        return false;
    }
    return true;
}

intptr_t CFormStart::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (message) {
    // wParam carries the row for a selection change, the packed column and row for a begin edit,
    // and the edit record for an end edit.
    case WM_GRID_SELCHANGE: return m_editor.OnGridSelChange(static_cast<int>(wParam));
    case WM_GRID_BEGINEDIT: return m_editor.OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: m_editor.OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

// The event chooses which number column the office types in. A row starts
// at the one shown: a hidden column opens no editor, and Enter on it, or a
// move from the end of the row before into it, would stop the typing.
void CFormStart::ApplyStartNrMode()
{
    // The mode is read per event. ShowColumn gives each number column its width and whether moves
    // skip it.
    const int mode = ::ReadItem(Host().Competition().Comp(), CompItems::EventUseStartNr(Event()));
    for (int c : {kColStartNr, kColBib}) {
        const ShownColumn shown = ShowColumn(c, mode);
        m_grid->ShowColumn(c, shown.width);
        m_grid->Column(c)->m_skip = shown.skip ? 1 : 0;
    }
    // Typing starts at the bib column when the start number column is skipped.
    m_grid->m_firstColumn = static_cast<int16_t>(ShowColumn(kColStartNr, mode).skip ? kColBib : kColStartNr);
}

void CFormStart::LoadData()
{
    CCompetition& comp = Host().Competition();
    CGridList& g = *m_grid;
    const int e = Event();
    CDataEvent* event = EventObject();
    // Below relay level, for team events (e >= EVENT_TEAMS) or with no event object, the grid is
    // emptied. Setting m_first to 0 and m_last to -1 leaves an empty range, so SelectTarget does
    // nothing.
    if (comp.context[kCtxTreeLevel] < LEVEL_RELAY || e >= EVENT_TEAMS || !event) {
        g.DeleteAllItems();
        g.m_rowCount = 0;
        g.m_lastColumn.clear();
        m_first = 0;
        m_last = -1;
        return;
    }
    const int first = ::ReadItem(comp.Comp(), CompItems::EventFirstTarget(e));
    const int last = ::ReadItem(comp.Comp(), CompItems::EventLastTarget(e));
    // An open editor keeps its column lists and its row: a refresh (the
    // row's own save, or another computer's) must not pull them away under
    // the user. The other rows show the files as they are drawn; the lists
    // follow once the editor has closed.
    if (Editing()) {
        // The reload is owed until the editor has closed.
        OweReload();
    } else {
        ApplyStartNrMode();
        m_first = first;
        m_last = last;
        // Fill must come after m_first and m_last are set, because it sizes the rows from them.
        Fill();
        // Rows are remade only when their count or the first target's label has changed. Targets 5
        // to 14 keep ten rows whose first row reads "5".
        if (g.GetItemCount() != m_last - m_first + 1 || g.GetItemText(0, kColTarget) != std::to_string(m_first)) {
            g.DeleteAllItems();
            for (int t = m_first; t <= m_last; ++t)
                g.InsertItem(g.GetItemCount(), std::to_string(t));
        }
        int& target = comp.context[kCtxTarget];
        // The upper bound is raised to m_first when the range is empty, so clamp always gets low
        // <= high. With targets 5 to 14, a target of 20 becomes 14 and a target of 2 becomes 5.
        target = std::clamp(target, m_first, std::max(m_first, m_last));
        FitColumnsToRows();
        SetSel(target - m_first);
    }
    // Repaints in both cases, so rows outside an open editor show the files as they are now.
    g.viewport()->update();
}

// The columns take the room the relay's entries need before they are first
// drawn, so no name shows cut even for a moment.
void CFormStart::FitColumnsToRows()
{
    CGridList& g = *m_grid;
    // Uses the m_rowCount that Fill just set.
    for (int row = 0; row < g.m_rowCount; ++row) {
        const EntryRowValues values = RowValues(row);
        for (int c = 0; c < kEntryColumnCount && c < g.GetColumnCount(); ++c)
            g.FitCell(c, EntryCellText(values, c));
    }
}

void CFormStart::Fill()
{
    CCompetition& comp = Host().Competition();
    if (!EventObject()) {
        BV_LOG(m_log, 80, "Event not ready!!!");
        return;
    }
    // Clubs and persons are reloaded for the competition's organisation type on each fill.
    Host().Clubs().LoadClubs(comp.orgType);
    m_persons.Load(static_cast<uint8_t>(comp.orgType), 0);
    FillClubChoices();
    FillClassChoices();
    FillCategoryChoices();
    FillRemarkChoices();
    // The bib column starts with the single choice "0".
    SetChoices(kColBib, {{.code = 0, .text = "0"}}, false);
    // Must follow FillClassChoices, because shooters are kept only when their class is among the
    // class column's codes.
    FillShooterChoices();
    FillNameChoices();
    CGridList& g = *m_grid;
    // An empty or reversed range gives zero rows. m_lastColumn holds one last column per row.
    const int rows = std::max(0, m_last - m_first + 1);
    g.m_rowCount = static_cast<int16_t>(rows);
    g.m_lastColumn.assign(static_cast<size_t>(rows), kLastEntryColumn);
    BV_LOG(m_log, 10, "Start.Fill End");
}

void CFormStart::SetChoices(int column, const std::vector<GridChoice>& choices, bool textWhenEmpty)
{
    CGridList& g = *m_grid;
    CGridColumn& def = *g.Column(column);
    // With textWhenEmpty, an empty list turns the column into free text with one choice slot, and
    // a list that has entries turns it back into a choice column. The choice count is reset only
    // when the kind really changes.
    if (textWhenEmpty) {
        const int kind = choices.empty() ? GRID_TEXT : GRID_CHOICE;
        if (def.Kind() != kind) {
            def.m_kind = static_cast<int16_t>(kind);
            def.SetChoiceCount(kind == GRID_TEXT ? 1 : 0);
        }
        // An empty list leaves the text column as it is.
        if (choices.empty())
            return;
    }
    // Without textWhenEmpty, an empty list simply sets the choice count to zero.
    const size_t n = std::min(choices.size(), kMaxChoices);
    def.SetChoiceCount(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        const GridChoice& c = choices[i];
        def.m_codes[i] = static_cast<uint16_t>(c.code);
        def.m_texts[i] = c.text;
        def.m_texts2[i] = c.text2;
        def.m_texts3[i] = c.text3;
        def.m_groupKeys[i] = static_cast<uint16_t>(c.group);
    }
}

void CFormStart::FillClubChoices()
{
    CCompetition& comp = Host().Competition();
    CDataClub& clubs = Host().Clubs();
    std::vector<GridChoice> choices;
    const int count = clubs.Count(CDataClub::kClubs);
    for (int n = 0; n < count; ++n) {
        ClubRecord club{};
        if (clubs.Get(&club, n, 3 * 16 + CDataClub::kClubs) != 0)
            continue;
        const std::string name = FieldText(club.name, sizeof club.name);
        // Clubs without a name are not offered.
        if (name.empty())
            continue;
        // Under organisation type 1, only clubs of organisation 1 that are outside the hidden
        // region are offered.
        if (comp.orgType == kOrgWithRegions && (club.org != kOrgWithRegions || club.regionA == kHiddenRegion))
            continue;
        OrgRecord region{};
        std::string regionName;
        // The region's name becomes the second text when the club has a region and that region can
        // be read.
        if (club.regionA != 0 && clubs.Get(&region, club.regionA, 2 * 16 + kRegionA) == 0)
            regionName = FieldText(region.text, sizeof region.text);
        choices.push_back({.code = club.number, .text = name, .text2 = regionName});
    }
    SetChoices(kColClub, choices, false);
}

void CFormStart::FillClassChoices()
{
    CBVConfig& c = Host().Competition().Comp();
    CBVConfig& s = EventObject()->Settings();
    std::vector<GridChoice> choices;
    // Classes are numbered from 1. A class is offered, with its number as the code, only when it
    // has a name and the event uses it.
    for (int i = 1; i <= IndexCount(::ReadItem(c, CompItems::kClassCount)); ++i) {
        const std::string name = ::ReadItem(c, CompItems::ClassName(i));
        if (!name.empty() && ::ReadItem(s, EventItems::ClassUsed(i)) != 0)
            choices.push_back({.code = i, .text = name, .text2 = ::ReadItem(c, CompItems::ClassText(i))});
    }
    SetChoices(kColClass, choices, false);
}

void CFormStart::FillCategoryChoices()
{
    CBVConfig& c = Host().Competition().Comp();
    CBVConfig& s = EventObject()->Settings();
    std::vector<GridChoice> choices;
    // Categories follow the same rule, keyed by their letter. With none offered, the column
    // becomes free text.
    for (int i = 1; i <= IndexCount(::ReadItem(c, CompItems::kCategoryCount)); ++i) {
        const std::string letter = ::ReadItem(c, CompItems::CategoryLetter(i));
        if (!letter.empty() && ::ReadItem(s, EventItems::CategoryUsed(i)) != 0)
            choices.push_back({.code = i, .text = letter, .text2 = ::ReadItem(c, CompItems::CategoryText(i))});
    }
    SetChoices(kColCategory, choices, true);
}

void CFormStart::FillRemarkChoices()
{
    CBVConfig& c = Host().Competition().Comp();
    std::vector<GridChoice> choices;
    // At most 32 remark codes are offered, the width of the uint32_t state bits that RowValues
    // passes to RemarkLetters.
    for (int i = 1; i <= std::min(IndexCount(::ReadItem(c, CompItems::kRemarkCount)), 32); ++i) {
        const std::string code = ::ReadItem(c, CompItems::RemarkCode(i));
        if (!code.empty())
            choices.push_back({.code = i, .text = code, .text2 = ::ReadItem(c, CompItems::RemarkText(i))});
    }
    SetChoices(kColRemarks, choices, true);
}

// Every shooter of a class the event has, by start number in file order.
void CFormStart::FillShooterChoices()
{
    CCompetition& comp = Host().Competition();
    const CGridColumn& classes = *m_grid->Column(kColClass);
    // Index 0 holds start number 0, matching the first choice "0" for no shooter. Choice code i
    // maps to m_startNumbers[i], so the second shooter listed, with start number 37, gets code 2
    // and m_startNumbers[2] == 37.
    m_startNumbers.assign(1, 0);
    std::vector<GridChoice> choices{{.code = 0, .text = "0"}};
    CDataShooter& shooters = comp.Shooters();
    const int count = shooters.IsOpen() ? shooters.File().GetRecCount() : 0;
    // Shooter records are read from 1 up to the file's record count. None are read when the file
    // is not open.
    for (int n = 1; n <= count && choices.size() < kMaxChoices; ++n) {
        ShooterRecord s{};
        // Skips records that fail to read, shooters with no start number, and shooters whose class
        // is not among the event's classes.
        if (shooters.File().ReadRec(n, &s) != 0 || s.startNr == 0 || classes.FindCode(s.classNr) < 0)
            continue;
        ClubRecord club{};
        const std::string clubName =
            Host().Clubs().Get(&club, s.club, CDataClub::kClubByKey) == 0 ? FieldText(club.name, sizeof club.name) : "";
        choices.push_back({.code = static_cast<int>(m_startNumbers.size()),
                           .text = std::to_string(s.startNr),
                           .text2 = FieldText(s.name, sizeof s.name),
                           .text3 = clubName});
        m_startNumbers.push_back(s.startNr);
    }
    SetChoices(kColStartNr, choices, false);
}

// The persons of the register by name; with numbering by bib, those whose
// bib differs from the row's.
void CFormStart::FillNameChoices()
{
    // An event start number mode of 1 means numbering by bib.
    const bool byBib = ::ReadItem(Host().Competition().Comp(), CompItems::EventUseStartNr(Event())) == 1;
    // The first choice is empty and stands for no person.
    std::vector<GridChoice> choices{{}};
    for (int position = 0; position < m_persons.Count() && choices.size() < kMaxChoices; ++position) {
        PersonRecord p{};
        const int record = m_persons.Get(position, p);
        const std::string name = FieldText(p.name, sizeof p.name);
        // Record 0 is skipped. By bib, persons whose bib equals the one in the edit buffer are
        // left out; otherwise, persons without a name are left out.
        if (record == 0 || (byBib ? FieldText(p.bib, sizeof p.bib) == m_editor.Buffer().bib : name.empty()))
            continue;
        ClubRecord club{};
        const std::string clubName =
            Host().Clubs().Get(&club, p.club, CDataClub::kClubByKey) == 0 ? FieldText(club.name, sizeof club.name) : "";
        choices.push_back({.code = record,
                           .text = name,
                           .text2 = clubName,
                           .text3 = FieldText(p.className, sizeof p.className),
                           .group = p.club});
    }
    // When only the empty choice remains, an empty list is passed, so the name column becomes free
    // text.
    SetChoices(kColName, choices.size() > 1 ? choices : std::vector<GridChoice>{}, true);
}

void CFormStart::FillBibChoices()
{
    std::vector<GridChoice> choices{{}};
    for (int position = 0; position < m_persons.Count() && choices.size() < kMaxChoices; ++position) {
        PersonRecord p{};
        const int record = m_persons.Get(position, p);
        // Bibs are cut to 32 characters.
        const std::string bib = FieldText(p.bib, sizeof p.bib).substr(0, 32);
        if (record == 0 || bib.empty())
            continue;
        ClubRecord club{};
        const std::string clubName =
            Host().Clubs().Get(&club, p.club, CDataClub::kClubByKey) == 0 ? FieldText(club.name, sizeof club.name) : "";
        choices.push_back(
            {.code = record, .text = bib, .text2 = FieldText(p.name, sizeof p.name), .text3 = clubName, .group = p.club});
    }
    SetChoices(kColBib, choices.size() > 1 ? choices : std::vector<GridChoice>{}, true);
}

// ---------------------------------------------------------------------------
// What the rows show

EntryRowValues CFormStart::RowValues(int row)
{
    CCompetition& comp = Host().Competition();
    EntryRowValues v;
    // Row n shows target m_first + n.
    v.target = m_first + row;
    int club = 0;
    int classNr = 0;
    uint32_t bits = 0;
    // Only the target the editor holds, and only while the grid is in edit mode, is drawn from the
    // buffer.
    const bool edited = m_grid->m_editMode != 0 && v.target == m_editor.EditedTarget();
    if (edited) {
        const EntryBuffer& edit = m_editor.Buffer();
        v.startNr = edit.startNr;
        v.bib = edit.bib;
        v.name = edit.name;
        club = edit.club;
        classNr = edit.classNr;
        v.category = edit.category;
        // Paid is parsed with two decimals and start score with one, from the text being typed.
        v.paid = CTextUtil::ParseScaled(edit.paid, 2);
        v.startScore = CTextUtil::ParseScaled(edit.startScore, 1);
        v.remarks = edit.remarks;
    } else {
        RegRecord entry{};
        CDataEvent* event = EventObject();
        // A target that cannot be read shows as a blank entry with start number 0, so no shooter
        // fields are looked up.
        if (!event || !event->Entries().Read(Relay(), v.target, entry))
            entry = RegRecord{};
        v.startNr = entry.startNr;
        if (entry.startNr != 0) {
            v.bib = comp.Shooters().GetBibNr(entry.startNr);
            v.name = comp.Shooters().GetName(entry.startNr);
            club = comp.Shooters().GetClub(entry.startNr);
        }
        classNr = entry.classNr;
        v.category = FieldText(entry.category, sizeof entry.category);
        v.paid = entry.paid;
        v.startScore = entry.startScore;
        bits = static_cast<uint32_t>(entry.state);
    }
    ClubRecord record{};
    if (club != 0 && Host().Clubs().Get(&record, club, CDataClub::kClubByKey) == 0)
        v.clubName = FieldText(record.name, sizeof record.name);
    if (classNr > 0)
        v.className = comp.GetClassName(classNr);
    // Remarks come from the entry's state bits, except for an edited row, which shows the buffer's
    // text.
    if (!edited)
        v.remarks = RemarkLetters(comp.Comp(), bits);
    return v;
}

std::string CFormStart::CellText(int row, int column) { return EntryCellText(RowValues(row), column); }

void CFormStart::DrawRow(QPainter& painter, int row, const QRect& rect)
{
    CGridList& g = *m_grid;
    if (row >= g.m_rowCount)
        return;
    const EntryRowValues values = RowValues(row);
    // The cells sit one pixel up, so that the grid line below each row shows.
    const QRect line = rect.translated(0, -1);
    for (int c = 0; c < kEntryColumnCount && c < g.GetColumnCount(); ++c) {
        const int left = line.left() + g.ColumnLeft(c);
        // Each cell is clipped to the row's right edge. Columns that lie wholly past it are not
        // drawn.
        const int right = std::min(line.left() + line.width(), left + g.GetColumnWidth(c));
        if (right <= left)
            continue;
        g.SetCellColors(painter, row, c);
        g.DrawCell(painter, QRect(left, line.top(), right - left, line.height()), c, EntryCellText(values, c));
    }
}

// ---------------------------------------------------------------------------
// Moving around

void CFormStart::SetSel(int row)
{
    CGridList& g = *m_grid;
    // Out-of-range rows are ignored, which includes any row of an empty grid.
    if (row < 0 || row >= g.GetItemCount())
        return;
    g.m_currentRow = static_cast<int16_t>(row);
    // Enter types into the current cell: it is one that can be typed in.
    if (g.m_currentColumn < g.m_firstColumn || g.Column(g.m_currentColumn)->m_skip)
        g.m_currentColumn = g.m_firstColumn;
    g.SelectItem(row);
    g.EnsureVisible(row);
    // The current row is kept for StepTarget and OnSize.
    m_currentRow = row;
    BV_LOG(m_log, 10, "Set sel %d", row);
}

void CFormStart::SelectTarget(int target)
{
    // The row being typed stays the current one.
    if (m_last < m_first || Editing())
        return;
    // The target is clamped into the relay's range before it becomes a row.
    SetSel(std::clamp(target, m_first, m_last) - m_first);
}

void CFormStart::StartRow(int row)
{
    CGridList& g = *m_grid;
    if (row < 0 || row >= g.GetItemCount())
        return;
    // The first cell a row is typed from: the number column the event
    // shows, the first one the moves do not pass over.
    int column = g.m_firstColumn;
    // Passes over skipped columns, but never beyond the row's last column.
    while (column < g.LastColumn(row) && g.Column(column) && g.Column(column)->m_skip)
        ++column;
    g.m_currentColumn = static_cast<int16_t>(column);
    SetSel(row);
    // Reports the row's target to the host, as StepTarget does.
    Host().FormSelChange(GetFormId(), m_first + row, {});
}

void CFormStart::StepTarget(int step)
{
    // Focus moves to the grid even when the step is refused.
    m_grid->setFocus();
    const int row = m_currentRow + step;
    // Steps past the first or last row are ignored; they do not wrap.
    if (row < 0 || row >= m_grid->m_rowCount)
        return;
    SetSel(row);
    Host().FormSelChange(GetFormId(), m_first + row, {});
}

void CFormStart::OnSize(int, int)
{
    if (m_currentRow >= 0 && m_currentRow < m_grid->GetItemCount())
        m_grid->EnsureVisible(m_currentRow);
}

void CFormStart::ShowStatus(const std::string& text)
{
    Host().SetStatusText(text);
    m_status.Shown();
}

// Clears the status by setting empty text.
void CFormStart::ClearStatus() { Host().SetStatusText({}); }

void CFormStart::contextMenuEvent(QContextMenuEvent* event)
{
    // Opens the form's menu at the pointer's screen position. Accepting the event keeps it from
    // reaching the parent widget.
    m_menu.OnContextMenu(event->globalPos());
    event->accept();
}

}  // namespace results
