/*
 * Runs the dialog that edits the program store: an organisation filter and an admin code decide
 * which programs are listed and whether they may be changed, and a second grid under four tabs
 * shows the series of the chosen program. The constructor wires both grids to shake objects, which
 * pass finished cell edits to StoreProgramEdit and StoreSerieEdit; those write through
 * ProgramEdits into m_store and redraw the row. OnInitDialog opens the store files, builds the
 * fixed columns and selects the first organisation and tab before the first FillPrograms, because
 * Filter and CurrentTab read those selections. FillPrograms always ends in FillSeries, so any
 * change to the program list also rebuilds the series grid. m_editRight, set in FillPrograms,
 * gates every change button through Refuse and decides which cells are editable.
 */
#include "range/ui/setup/DlgProgram.h"

#include "foundation/files/BVConfig.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TemplateList.h"
#include "range/setup/CompetitionList.h"
#include "range/setup/ProgramEdits.h"
#include "range/setup/ProgramExchange.h"
#include "range/ui/dialogs/DlgInput.h"

#include <QGridLayout>

#include <cstdio>
#include <set>
#include <span>
#include <vector>

namespace PE = ProgramEdits;

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Controls sit in grid rows 0 to 4; the two stretching controls span all six layout columns. The
// series grid is not listed here: it is added as the tab strip's page.
const ControlTemplate kDlgProgramControls[] = {
    {.id = CDlgProgram::IDC_ORG_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_PROG_ORG"},
    {.id = CDlgProgram::IDC_ORG, .kind = ControlKind::ComboList, .row = 0, .col = 1},
    {.id = CDlgProgram::IDC_ADMIN_LABEL, .kind = ControlKind::Static, .row = 0, .col = 2, .key = "IDS_PROG_ADMIN"},
    {.id = CDlgProgram::IDC_ADMIN, .kind = ControlKind::Edit, .row = 0, .col = 3, .limit = 30},
    {.id = CDlgProgram::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 5, .key = "IDS_PROG_B_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgProgram::IDC_NEWPROG, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_PROG_NEWPROG"},
    {.id = CDlgProgram::IDC_DELPROG, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_PROG_DELPROG"},
    {.id = CDlgProgram::IDC_EXPORT, .kind = ControlKind::Button, .row = 1, .col = 2, .key = "IDS_PROG_EXPORT"},
    {.id = CDlgProgram::IDC_IMPORT, .kind = ControlKind::Button, .row = 1, .col = 3, .key = "IDS_PROG_IMPORT"},
    {.id = CDlgProgram::IDC_PROGRAMS, .kind = ControlKind::Custom, .row = 2, .col = 0, .colSpan = 6,
     .style = platform::CS_STRETCH},
    {.id = CDlgProgram::IDC_NEWSERIE, .kind = ControlKind::Button, .row = 3, .col = 0, .key = "IDS_PROG_NEWSERIE"},
    {.id = CDlgProgram::IDC_DELSERIE, .kind = ControlKind::Button, .row = 3, .col = 1, .key = "IDS_PROG_DELSERIE"},
    {.id = CDlgProgram::IDC_NEWCOLUMN, .kind = ControlKind::Button, .row = 3, .col = 2, .key = "IDS_PROG_NEWSUBSUM"},
    {.id = CDlgProgram::IDC_DELCOLUMN, .kind = ControlKind::Button, .row = 3, .col = 3, .key = "IDS_PROG_DELSUBSUM"},
    {.id = CDlgProgram::IDC_TABS, .kind = ControlKind::Tab, .row = 4, .col = 0, .colSpan = 6, .style = platform::CS_STRETCH},
};

const platform::DialogTemplate kDlgProgramTemplate{
    .id = CDlgProgram::IDD, .captionKey = "IDS_PROG_TITLE", .cx = 428, .cy = 287, .controls = kDlgProgramControls};
const platform::TemplateListing kDlgProgramListed{kDlgProgramTemplate, __FILE__};

// The organisation filter: item data is the organisation's code.
const char* const kOrganisations[] = {"IDS_ORG_PRIVAT", "IDS_ORG_DFS",  "IDS_ORG_NSF", "IDS_ORG_NJFF",
                                      "IDS_ORG_FSR",    "IDS_ORG_ISSF", "IDS_ORG_SSF", "IDS_ORG_USA"};
const char* const kTabKeys[PE::kTabs] = {"IDS_PROG_TAB1", "IDS_PROG_TAB2", "IDS_PROG_TAB3", "IDS_PROG_TAB4"};

// Header key and column width passed straight to InsertColumn.
struct ColumnSpec {
    const char* header;
    int width;
};
// Indexed by column position 0 to 3, which DefineProgramColumns inserts in order.
const ColumnSpec kProgramColumns[] = {
    {"IDS_PROG_HP1", 100}, {"IDS_PROG_HP2", 100}, {"IDS_PROG_HP3", 100}, {"IDS_PROG_HP4", 200}};
// The four series columns that stay in place on every tab; the tab's own columns are inserted
// after them.
const ColumnSpec kSerieColumns[] = {{"IDS_PROG_H1", 35}, {"IDS_PROG_H2", 100}, {"IDS_PROG_H3", 60}, {"IDS_PROG_H4", 75}};
// Read by the basic tab at index i from 0, so TabColumns for that tab must not exceed these six
// entries.
const ColumnSpec kTimingColumns[] = {{"IDS_PROG_H6", 60}, {"IDS_PROG_H6B", 50}, {"IDS_PROG_H7", 50},
                                     {"IDS_PROG_H8", 50}, {"IDS_PROG_H9", 50},  {"IDS_PROG_H10", 50}};
// The series grid never has more columns than these.
constexpr int kLastSerieColumn = 23;

// Gives an empty string for a null key. It is also passed to ProgramEdits as the text callback for
// cells.
std::string TextOf(const char* key) { return key ? platform::TextOfKey(key) : std::string(); }

// Turns a column into a choice list whose entries keep the order of choices. Each code is narrowed
// to 16 bits. The loop writes m_codes and m_texts up to choices.size() - 1 right after
// SetChoiceCount, so those arrays must hold that many entries.
void DefineChoices(CGridListCore& grid, int column, std::span<const PE::Choice> choices, int listWidth)
{
    grid.SetColumnType(column, GRID_CHOICE, 0);
    CGridColumn& def = *grid.Column(column);
    def.SetChoiceCount(static_cast<int>(choices.size()));
    for (size_t i = 0; i < choices.size(); ++i) {
        def.m_codes[i] = static_cast<uint16_t>(choices[i].code);
        def.m_texts[i] = TextOf(choices[i].key);
    }
    def.m_listWidths[0] = 0;
    def.m_listWidths[1] = static_cast<int16_t>(listWidth);
    def.m_listWidths[2] = 0;
    def.m_listWidths[3] = 0;
}

// Shows a stop message built from a text key, with an empty second argument.
void Stop(const char* key) { platform::MessageBox(platform::TextOfKey(key), {}, platform::MessageIcon::Stop); }

}  // namespace

// Both grids are created with the dialog as parent. Each shake object gets two callbacks: one
// stores a finished edit, the other reports the choice code a cell currently holds.
CDlgProgram::CDlgProgram(CBVConfig& range, QWidget* parent, const std::string& folder)
    : platform::Dialog(kDlgProgramTemplate, parent),
      m_range(range),
      m_programs(new CGridList(this)),
      m_series(new CGridList(this)),
      m_programShake(
          *m_programs, [this](const GridCellEdit& edit) { StoreProgramEdit(edit); },
          [this](int row, int column) {
              // Only the equipment column reports a code, taken from the store by the row's
              // program number; every other program cell gives -1.
              return column == PE::kColEquipment ? m_store.GetEquipment(static_cast<int>(m_programs->GetItemData(row)))
                                                 : -1;
          }),
      m_serieShake(
          *m_series, [this](const GridCellEdit& edit) { StoreSerieEdit(edit); },
          [this](int row, int column) {
              // Series rows are 0-based while serie numbers start at 1, so row 0 asks for serie 1.
              return PE::SerieCellCode(m_store, CurrentProgram(), CurrentTab(), row + 1, column);
          })
{
    // The base path must be set first: ExchangeFile and the competition list's ProgramsInUse both
    // derive from it.
    m_store.SetBasePath(folder);
    SetCustomControl(IDC_PROGRAMS, m_programs);
    m_programs->SetControlId(IDC_PROGRAMS);
    // The series grid is the tab strip's page: it stands right under the tabs.
    auto* tabs = dynamic_cast<platform::TabCtrl*>(item(IDC_TABS).widget());
    // Without a TabCtrl behind IDC_TABS, the series grid is never placed on the dialog.
    if (tabs)
        tabs->AddPage(m_series);
    m_series->SetControlId(IDC_SERIES);
    // Layout column 4 is empty in the top row, so stretching it pushes OK to the right edge. Rows
    // 2 and 4 hold the two grids and share the spare height.
    if (auto* grid = dynamic_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(4, 1);
        grid->setRowStretch(2, 1);
        grid->setRowStretch(4, 1);
    }
    // A new organisation reloads the list and recomputes the edit right for that filter.
    OnSelChange(IDC_ORG, [this] { FillPrograms(); });
    // Before the tab changes, any edit in progress in either grid is closed and focus moves to the
    // series grid.
    OnSelChanging(IDC_TABS, [this] {
        m_programs->m_editMode = 0;
        m_series->m_editMode = 0;
        m_series->setFocus();
        return false;
    });
    // After the switch, the tab's own columns and rows are rebuilt.
    OnSelChange(IDC_TABS, [this] { FillSeries(); });
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_NEWPROG, [this] { OnNewProgram(); });
    OnClick(IDC_DELPROG, [this] { OnDeleteProgram(); });
    OnClick(IDC_NEWSERIE, [this] { OnNewSerie(); });
    OnClick(IDC_DELSERIE, [this] { OnDeleteSerie(); });
    OnClick(IDC_NEWCOLUMN, [this] { OnNewColumn(); });
    OnClick(IDC_DELCOLUMN, [this] { OnDeleteColumn(); });
    OnClick(IDC_EXPORT, [this] { OnExport(); });
    OnClick(IDC_IMPORT, [this] { OnImport(); });
}

CDlgProgram::~CDlgProgram() = default;

bool CDlgProgram::OnInitDialog()
{
    // The editor may make the program files of a range that has none.
    m_store.AllowCreate();
    // AllowCreate has to come before OpenFiles for the files to be made where none exist.
    m_store.OpenFiles(true);
    DefineProgramColumns();

    CGridList& s = *m_series;
    // Clears any columns left from a previous run so the four fixed ones land at indices 0 to 3.
    while (s.GetColumnCount() > 0)
        s.DeleteColumn(0);
    for (int c = 0; c < 4; ++c)
        s.InsertColumn(c, TextOf(kSerieColumns[c].header), c == PE::kColSerie ? GridAlign::Right : GridAlign::Left,
                       kSerieColumns[c].width);
    // The serie number column is fixed; name and shots take free text, and the mark column takes a
    // choice.
    s.SetColumnType(PE::kColSerie, GRID_FIXED, 0);
    s.SetColumnType(PE::kColSerieName, GRID_TEXT, 0);
    s.SetColumnType(PE::kColShots, GRID_TEXT, 0);
    DefineChoices(s, PE::kColMark, PE::MarkChoices(), 75);
    s.Column(PE::kColSerieName)->m_leftAlign = 1;
    s.Column(PE::kColMark)->m_leftAlign = 1;
    s.m_firstColumn = PE::kColSerieName;
    s.m_defaultLastColumn = PE::kColFirstTab;

    platform::Control org = item(IDC_ORG);
    org.resetContent();
    // The loop index becomes the item data, so an entry's position in kOrganisations is its code,
    // and reordering the array changes which programs each filter shows.
    for (int code = 0; code < static_cast<int>(std::size(kOrganisations)); ++code)
        org.addItem(platform::TextOfKey(kOrganisations[code]), code);
    org.setSelection(0);
    platform::Control tabs = item(IDC_TABS);
    tabs.resetContent();
    for (int t = 0; t < PE::kTabs; ++t)
        tabs.addItem(platform::TextOfKey(kTabKeys[t]), t);
    tabs.setSelection(0);

    // The cursor is put back to the top left after filling, whatever row it held before.
    FillPrograms();
    m_programs->m_currentRow = 0;
    m_programs->m_currentColumn = 0;
    return true;
}

// Rebuilds the program grid's four columns from scratch; the name column is left-aligned and
// equipment is a choice list.
void CDlgProgram::DefineProgramColumns()
{
    CGridList& g = *m_programs;
    while (g.GetColumnCount() > 0)
        g.DeleteColumn(0);
    for (int c = 0; c < 4; ++c)
        g.InsertColumn(c, TextOf(kProgramColumns[c].header), GridAlign::Left, kProgramColumns[c].width);
    g.SetColumnType(PE::kColName, GRID_TEXT, 0);
    g.SetColumnType(PE::kColSize, GRID_TEXT, 0);
    g.SetColumnType(PE::kColCommand, GRID_TEXT, 0);
    DefineChoices(g, PE::kColEquipment, PE::EquipmentChoices(), 75);
    g.Column(PE::kColName)->m_leftAlign = 1;
    g.m_firstColumn = PE::kColName;
    g.m_defaultLastColumn = PE::kColEquipment;
}

// With nothing selected the filter falls back to the private organisation.
int CDlgProgram::Filter() const
{
    platform::Control org = item(IDC_ORG);
    int sel = org.selection();
    return sel < 0 ? PE::kPrivate : static_cast<int>(org.itemData(sel));
}

// Returns the program number stored as the current row's item data. A row outside the list gives
// 0, which every caller treats as no program.
int CDlgProgram::CurrentProgram() const
{
    int row = m_programs->m_currentRow;
    if (row < 0 || row >= m_programs->GetItemCount())
        return 0;
    return static_cast<int>(m_programs->GetItemData(row));
}

// With no tab selected, the basic tab is used.
int CDlgProgram::CurrentTab() const
{
    int tab = item(IDC_TABS).selection();
    return tab < 0 ? PE::kTabBasic : tab;
}

// The file name is appended with no separator, so the base path must already end in one.
std::string CDlgProgram::ExchangeFile() const { return m_store.GetBasePath() + ProgramExchange::kFileName; }

// Refresh runs before any row is built, so the list shows the store as it is now. Both grids and
// their per-row last-column lists are emptied first, because rows are appended to those lists one
// by one.
void CDlgProgram::FillPrograms()
{
    m_store.Refresh();
    m_programs->DeleteAllItems();
    m_programs->m_lastColumn.clear();
    m_series->DeleteAllItems();
    m_series->m_lastColumn.clear();
    m_series->m_rowCount = 0;
    // The right follows the admin code as it stands now.
    const int filter = Filter();
    m_editRight = PE::EditRight(item(IDC_ADMIN).text(), m_range, filter);
    for (int n : PE::ListPrograms(m_store, filter)) {
        int row = m_programs->InsertItem(m_programs->GetItemCount(), "");
        m_programs->SetItemData(row, n);
        // A row may be edited up to the equipment column only with the edit right; otherwise its
        // last column is 0.
        m_programs->m_lastColumn.push_back(m_editRight ? PE::kColEquipment : 0);
        ShowProgramRow(row);
    }
    // Without the right, the first editable column lies past every program column, so no program
    // cell can be edited.
    m_programs->m_firstColumn = static_cast<int16_t>(m_editRight ? PE::kColName : PE::kColEquipment + 2);
    m_programs->m_rowCount = static_cast<int16_t>(m_programs->GetItemCount());
    // The current row is clamped before FillSeries, so CurrentProgram reads a real row. For
    // example, a cursor on row 5 of a list that shrank to three rows goes back to row 0.
    if (m_programs->m_currentRow >= m_programs->GetItemCount())
        m_programs->m_currentRow = 0;
    FillSeries();
}

// Each program column from name to equipment gets its text from the store by the row's program
// number, and the row is then redrawn.
void CDlgProgram::ShowProgramRow(int row)
{
    int n = static_cast<int>(m_programs->GetItemData(row));
    for (int c = PE::kColName; c <= PE::kColEquipment; ++c)
        m_programs->SetItemText(row, c, PE::ProgramCellText(m_store, n, c, TextOf));
    m_programs->RedrawItems(row, row);
}

void CDlgProgram::FillSeries()
{
    CGridList& s = *m_series;
    const int n = CurrentProgram();
    // With no program the series grid is left as it stands; FillPrograms has already emptied it.
    if (n == 0)
        return;
    const int tab = CurrentTab();
    // The private programs and program 100 and above are the range's own.
    const bool editable = n >= CProgramStore::kProgramsPerFile || m_editRight;

    s.DeleteAllItems();
    s.m_lastColumn.clear();
    // Tab columns are deleted from the highest down, so deleting one never shifts the index of the
    // next to delete. The loop stops at kColFirstTab so the four fixed columns stay.
    for (int c = std::min(s.GetColumnCount() - 1, kLastSerieColumn); c >= PE::kColFirstTab; --c)
        s.DeleteColumn(c);

    const int columns = PE::TabColumns(m_store, n, tab);
    for (int i = 0; i < columns; ++i) {
        const int c = PE::kColFirstTab + i;
        switch (tab) {
        case PE::kTabBasic:
            s.InsertColumn(c, TextOf(kTimingColumns[i].header), GridAlign::Left, kTimingColumns[i].width);
            // On the basic tab only the target column is a choice list; the other timing columns
            // are free text.
            if (c == PE::kColTarget)
                DefineChoices(s, c, PE::TargetChoices(), 75);
            else
                s.SetColumnType(c, GRID_TEXT, 0);
            break;
        case PE::kTabSubSums:
            s.InsertColumn(c, PE::ColumnName(m_store, n, tab, c), GridAlign::Left, 60);
            s.SetColumnType(c, GRID_TEXT, 0);
            break;
        case PE::kTabClasses:
            s.InsertColumn(c, PE::ColumnName(m_store, n, tab, c), GridAlign::Left, 40);
            DefineChoices(s, c, PE::ClassValueChoices(), 125);
            s.Column(c)->m_leftAlign = 1;
            break;
        // The fourth tab gives every one of its columns the same header key.
        default:
            s.InsertColumn(c, TextOf("IDS_PROG_H4B"), GridAlign::Left, 60);
            s.SetColumnType(c, GRID_TEXT, 0);
            break;
        }
    }
    // The column buttons serve the sub-sums and the classes.
    const bool columnTab = tab == PE::kTabSubSums || tab == PE::kTabClasses;
    item(IDC_NEWCOLUMN).show(columnTab);
    item(IDC_DELCOLUMN).show(columnTab);
    if (columnTab) {
        item(IDC_NEWCOLUMN).setTextKey(tab == PE::kTabSubSums ? "IDS_PROG_NEWSUBSUM" : "IDS_PROG_NEWCLASS");
        item(IDC_DELCOLUMN).setTextKey(tab == PE::kTabSubSums ? "IDS_PROG_DELSUBSUM" : "IDS_PROG_DELCLASS");
    }

    // With no tab columns, last is one short of kColFirstTab; the max keeps the mark column as the
    // last editable one. With six basic columns, last is kColFirstTab + 5.
    const int last = PE::kColFirstTab + columns - 1;
    s.m_defaultLastColumn = static_cast<uint8_t>(std::max(last, static_cast<int>(PE::kColMark)));
    const int rows = PE::SerieRows(m_store, n);
    // Serie numbers run from 1 to SerieRows and are both the row's text and its item data, so row
    // r holds serie r + 1.
    for (int serie = 1; serie <= rows; ++serie) {
        int row = s.InsertItem(s.GetItemCount(), std::to_string(serie));
        s.SetItemData(row, serie);
        // Rows of a program that may not be edited get last column 0.
        s.m_lastColumn.push_back(static_cast<uint8_t>(editable ? std::max(last, static_cast<int>(PE::kColMark)) : 0));
        ShowSerieRow(row);
    }
    s.m_firstColumn = static_cast<int16_t>(editable ? PE::kColSerieName : 10);
    s.m_rowCount = static_cast<int16_t>(s.GetItemCount());
    if (s.m_currentRow >= s.GetItemCount())
        s.m_currentRow = 0;
    s.RedrawItems(0, s.GetItemCount());
}

// Every column, the serie number included, is read again from the store for the current program
// and tab.
void CDlgProgram::ShowSerieRow(int row)
{
    const int n = CurrentProgram();
    const int tab = CurrentTab();
    const int serie = static_cast<int>(m_series->GetItemData(row));
    for (int c = 0; c < m_series->GetColumnCount(); ++c)
        m_series->SetItemText(row, c, PE::SerieCellText(m_store, n, tab, serie, c, TextOf));
    m_series->RedrawItems(row, row);
}

// edit.lane is taken as the program number. A choice edit passes its code; a text edit passes 0
// with the text.
void CDlgProgram::StoreProgramEdit(const GridCellEdit& edit)
{
    const int n = edit.lane;
    PE::StoreProgramCell(m_store, n, edit.column, edit.text, edit.choice ? edit.code : 0);
    ShowProgramRow(edit.row);
    // A new equipment brings or takes the timing columns.
    if (edit.column == PE::kColEquipment && n == CurrentProgram())
        FillSeries();
}

// edit.lane is taken as the serie number within the current program.
void CDlgProgram::StoreSerieEdit(const GridCellEdit& edit)
{
    const int n = CurrentProgram();
    if (n == 0)
        return;
    PE::StoreSerieCell(m_store, n, CurrentTab(), edit.lane, edit.column, edit.text, edit.choice ? edit.code : 0);
    ShowSerieRow(edit.row);
}

// The four grid notices are answered here and never reach Dialog::OnMessage; lParam tells which
// grid sent them.
intptr_t CDlgProgram::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    const auto msg = static_cast<unsigned>(message);
    if (msg == WM_GRID_SELCHANGE || msg == WM_GRID_BEGINEDIT || msg == WM_GRID_ENDEDIT ||
        msg == WM_GRID_HEADERCLICK) {
        intptr_t result = 0;
        if (lParam == IDC_PROGRAMS) {
            m_programShake.Handle(msg, wParam, result);
            // Another program chosen: its series.
            if (msg == WM_GRID_SELCHANGE && wParam >= 0 && !GridFocusLeft(wParam))
                FillSeries();
        } else if (lParam == IDC_SERIES) {
            // A header click on the series grid renames a column instead of going to the shake
            // object.
            if (msg == WM_GRID_HEADERCLICK)
                OnHeaderClick(static_cast<int>(wParam));
            else
                m_serieShake.Handle(msg, wParam, result);
        }
        // Focus leaving either grid ends both edit modes.
        if (msg == WM_GRID_SELCHANGE && GridFocusLeft(wParam)) {
            m_programs->m_editMode = 0;
            m_series->m_editMode = 0;
        }
        return result;
    }
    return Dialog::OnMessage(message, wParam, lParam);
}

// Renames a sub-sum or class column after asking, but only with the edit right and only for tab
// columns of a listed program; the prompt starts with the current name.
void CDlgProgram::OnHeaderClick(int column)
{
    const int tab = CurrentTab();
    const int n = CurrentProgram();
    if (column < PE::kColFirstTab || n == 0 || !m_editRight || (tab != PE::kTabSubSums && tab != PE::kTabClasses))
        return;
    std::string name = PE::ColumnName(m_store, n, tab, column);
    if (!AskName(platform::TextOfKey(tab == PE::kTabSubSums ? "IDS_PROG_SUBSUM_INPUT" : "IDS_PROG_CLASS_INPUT"), name))
        return;
    PE::RenameColumn(m_store, n, tab, column, name);
    FillSeries();
}

// name is changed only when the input dialog ends with OK; on cancel it keeps the value it came in
// with.
bool CDlgProgram::AskName(const std::string& prompt, std::string& name)
{
    CDlgInput input(this);
    input.m_title = Caption();
    input.m_prompt = prompt;
    input.m_text = name;
    if (input.DoModal() != platform::IDOK)
        return false;
    name = input.m_text;
    return true;
}

// Returns true, after a stop message, when the admin right is missing. Every change action calls
// it first; export does not.
bool CDlgProgram::Refuse()
{
    if (m_editRight)
        return false;
    Stop("IDS_PROG_NOEDIT");
    return true;
}

void CDlgProgram::OnNewProgram()
{
    if (Refuse())
        return;
    // AddProgram returns 0 when no number is left for this filter; it is given the programs the
    // competition list still uses.
    if (PE::AddProgram(m_store, Filter(), CompetitionList::ProgramsInUse(m_store.GetBasePath())) == 0) {
        Stop("IDS_PROG_FULL");
        return;
    }
    FillPrograms();
}

void CDlgProgram::OnDeleteProgram()
{
    if (Refuse())
        return;
    // Deletion takes the grid's selected item, not the edit cursor, and asks for a yes before
    // anything is removed.
    int row = m_programs->GetSelectedItem();
    if (row < 0) {
        Stop("IDS_PROG_WRNNOSEL");
        return;
    }
    if (platform::MessageBox(platform::TextOfKey("IDS_PROG_ASKDEL"), {}, platform::MessageIcon::Question,
                             platform::MessageButtons::YesNo) != platform::IDYES)
        return;
    PE::DeleteProgram(m_store, static_cast<int>(m_programs->GetItemData(row)));
    FillPrograms();
}

void CDlgProgram::OnNewSerie()
{
    if (Refuse())
        return;
    int n = CurrentProgram();
    if (n == 0)
        return;
    // When AddSerie fails, the stop message says the program already has as many series as it may
    // hold.
    if (!PE::AddSerie(m_store, n)) {
        Stop("IDS_PROG_WRNMAXSERIE");
        return;
    }
    FillSeries();
}

void CDlgProgram::OnDeleteSerie()
{
    if (Refuse())
        return;
    // A failed delete changes nothing and shows no message.
    if (int n = CurrentProgram(); n != 0 && PE::DeleteSerie(m_store, n))
        FillSeries();
}

void CDlgProgram::OnNewColumn()
{
    if (Refuse())
        return;
    // A sub-sum past ten or a class past twenty is not added.
    if (int n = CurrentProgram(); n != 0 && PE::AddColumn(m_store, n, CurrentTab()))
        FillSeries();
}

void CDlgProgram::OnDeleteColumn()
{
    if (Refuse())
        return;
    // Removes a column on the current tab; a refusal from the store leaves the grid as it is.
    if (int n = CurrentProgram(); n != 0 && PE::DeleteColumn(m_store, n, CurrentTab()))
        FillSeries();
}

// Exporting needs a selected row but not the edit right; any non-zero result from Export counts as
// failure.
void CDlgProgram::OnExport()
{
    int row = m_programs->GetSelectedItem();
    if (row < 0) {
        Stop("IDS_PROG_WRNNOSEL");
        return;
    }
    if (ProgramExchange::Export(m_store, static_cast<int>(m_programs->GetItemData(row)), ExchangeFile()) != 0)
        Stop("IDS_PROG_NOEXPORT");
}

void CDlgProgram::OnImport()
{
    if (Refuse())
        return;
    // An empty name means the exchange file holds no program to import.
    const std::string name = ProgramExchange::ProgramName(ExchangeFile());
    if (name.empty()) {
        Stop("IDS_PROG_NOIMPORT");
        return;
    }
    // No question when there is no slot to take the program.
    const std::set<int> inUse = CompetitionList::ProgramsInUse(m_store.GetBasePath());
    // The store is checked for a free number before the question is asked, so the user is not
    // asked about an import that cannot fit.
    if (PE::NewProgramNumber(m_store, Filter(), inUse) == 0) {
        Stop("IDS_PROG_FULL");
        return;
    }
    const std::string question = platform::TextOfKey("IDS_PROG_CONFIRM_IMPORT") + " '" + name + "'";
    if (platform::MessageBox(question, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo) !=
        platform::IDYES)
        return;
    // Import can still report a full store or no program; the list is reloaded in every case.
    int n = ProgramExchange::Import(m_store, Filter(), ExchangeFile(), inUse);
    if (n == ProgramExchange::kFull)
        Stop("IDS_PROG_FULL");
    else if (n == ProgramExchange::kNoProgram)
        Stop("IDS_PROG_NOIMPORT");
    FillPrograms();
}
