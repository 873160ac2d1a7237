/*
 * Shows the persons of one organisation in an editable grid and writes each cell edit to the
 * person register as the edit ends. OnInitialUpdate builds the columns and the organisation list
 * once; LoadData then reads the clubs and persons of the chosen organisation and rebuilds every
 * row. Each row's item data tells RowPerson whether to read a stored record or one of the unsaved
 * persons in m_new. OnGridBeginEdit refreshes the register and keeps the row's person in m_readRow
 * and m_read, and OnGridEndEdit stores the edit against that copy, so a begin must come before its
 * end. New, Remove and Clean each finish by calling LoadData, which rebuilds all rows.
 */
#include "results/ui/registers/FormPerson.h"

#include "foundation/grid/GridMessages.h"
#include "foundation/text/FieldText.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/FormLogTexts.h"
#include "results/ui/base/WriteOverQuestion.h"

#include <algorithm>
#include <iterator>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Controls are placed by row and column. The texts in angle brackets are replaced from the string
// table in OnInitialUpdate.
const ControlTemplate kFormPersonControls[] = {
    {.id = CFormPerson::IDC_ORG_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "<Organisation>"},
    {.id = CFormPerson::IDC_ORG, .kind = ControlKind::ComboList, .row = 0, .col = 1},
    {.id = CFormPerson::IDC_REMOVE, .kind = ControlKind::Button, .row = 0, .col = 2, .text = "<Remove>"},
    {.id = CFormPerson::IDC_NEW, .kind = ControlKind::Button, .row = 0, .col = 3, .text = "<New>"},
    // The register's clean-up on a line of its own, under the choice of
    // organisation and the two buttons: one line holds them all only on a
    // window wider than the program's first size.
    {.id = CFormPerson::IDC_CLEAN, .kind = ControlKind::Button, .row = 1, .col = 0, .colSpan = 2, .text = "<Clean>"},
    {.id = CFormPerson::IDC_MERGE, .kind = ControlKind::Check, .row = 1, .col = 2, .colSpan = 2, .text = "<Merge>"},
    {.id = CFormPerson::IDC_OLD, .kind = ControlKind::Check, .row = 1, .col = 4, .text = "<Old>"},
    {.id = CFormPerson::IDC_YEAR, .kind = ControlKind::Edit, .row = 1, .col = 5, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CFormPerson::IDC_YEAR_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 6, .buddy = CFormPerson::IDC_YEAR,
     .min = CFormPerson::kFirstYear, .max = CFormPerson::kLastYear},
    {.id = CFormPerson::IDC_GRID, .kind = ControlKind::Custom, .row = 2, .col = 0, .colSpan = 8},
    // Gives the spare room to the grid and to the column right of the top
    // lines' controls, which stay together in the top left corner.
    {.id = -1, .kind = ControlKind::Static, .row = 2, .col = 7, .style = platform::CS_STRETCH | platform::CS_HIDDEN},
};
const platform::DialogTemplate kFormPersonTemplate{.id = CFormPerson::IDD, .cx = 528, .cy = 70, .controls = kFormPersonControls};
const platform::TemplateListing kFormPersonListed{kFormPersonTemplate, __FILE__};

struct ColumnDef {
    int kind;
    int width;
};
// There is one entry per grid column, in column order. OnInitialUpdate sets each column's type
// from kind and its starting width from width.
constexpr ColumnDef kFormPersonColumns[kPersonColumnCount] = {
    {GRID_TEXT, 75}, {GRID_TEXT, 200}, {GRID_CHOICE, 200}, {GRID_TEXT, 75}, {GRID_FIXED, 75},
};
// Editing reaches from column 0 to this column. It becomes the grid's default last column and, in
// LoadData, the last column of every row.
constexpr int kLastEditable = kPersonClass;

// A row's item data: the record number of a stored person, -(i + 1) for
// the i-th new one.
int NewIndexOf(intptr_t data) { return data < 0 ? static_cast<int>(-data - 1) : -1; }

}  // namespace

// The grid is created with the form as its parent. A new choice of organisation reloads the whole
// grid.
CFormPerson::CFormPerson(FormHost& host, QWidget* parent)
    : CResForm(kFormPersonTemplate, host, parent), m_grid(new CGridList(this))
{
    // OnMessage handles grid messages only when lParam equals IDC_GRID, so the grid's id must
    // match that control id.
    SetCustomControl(IDC_GRID, m_grid);
    m_grid->SetControlId(IDC_GRID);
    OnSelChange(IDC_ORG, [this] { LoadData(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_REMOVE, [this] { OnRemove(); });
    OnClick(IDC_CLEAN, [this] { OnClean(); });
}

CFormPerson::~CFormPerson() = default;

void CFormPerson::OnInitialUpdate()
{
    // The setup below runs once, and only for a form with an id. Later calls, and calls on a form
    // without an id, reach only the base class.
    if (GetFormId() == FORMID_NONE || m_initialised) {
        CResForm::OnInitialUpdate();
        return;
    }
    // The form starts on the competition's organisation type until the list below picks one.
    m_org = Host().Competition().orgType;
    item(IDC_ORG_LABEL).setText(ResString(IDS_PERSON_ORG_LABEL));
    item(IDC_NEW).setText(ResString(IDS_PERSON_NEW));
    item(IDC_REMOVE).setText(ResString(IDS_PERSON_REMOVE));
    item(IDC_CLEAN).setText(ResString(IDS_PERSON_CLEAN));
    item(IDC_MERGE).setText(ResString(IDS_PERSON_MERGE));
    item(IDC_OLD).setText(ResString(IDS_PERSON_OLD));

    CGridList& g = *m_grid;
    for (int c = 0; c < kPersonColumnCount; ++c) {
        g.InsertColumn(c, ResString(IDS_PERSON_COLUMN_FIRST + c), GridAlign::Left, kFormPersonColumns[c].width);
        g.SetColumnType(c, kFormPersonColumns[c].kind, 0);
        g.Column(c)->m_leftAlign = 1;
    }
    // These are the widths for the club column's drop-down. std::copy writes all four, so the
    // column's array must hold at least four.
    const int16_t widths[4] = {40, 120, 100, 0};
    std::copy(std::begin(widths), std::end(widths), g.Column(kPersonClub)->m_listWidths);
    g.m_firstColumn = 0;
    g.m_defaultLastColumn = kLastEditable;

    platform::Control orgs = item(IDC_ORG);
    orgs.resetContent();
    m_clubs.LoadOrg(m_org);
    OrgRecord o;
    for (int n = 0; n < m_clubs.Count(kOrgName); ++n) {
        // A record that fails to read, or whose name is empty, is left out of the list.
        if (m_clubs.Get(&o, n, 4 * 16 + kOrgName) != 0 || FieldText(o.text, sizeof o.text).empty())
            continue;
        // Each item keeps its organisation number as item data, and LoadData reads it back from
        // the selection. If no item matches m_org, nothing is selected and LoadData keeps m_org.
        const int at = orgs.addItem(FieldText(o.text, sizeof o.text), o.org);
        if (o.org == m_org)
            orgs.setSelection(at);
    }
    // The flag is set before LoadData because LoadData returns at once without it.
    m_initialised = true;
    LoadData();
}

void CFormPerson::DoDataExchange(platform::DataExchange& dx)
{
    dx.Check(IDC_MERGE, m_merge);
    dx.Check(IDC_OLD, m_old);
    dx.Text(IDC_YEAR, m_year);
    // The year is checked against kFirstYear..kLastYear, which is 2000..2050.
    dx.MinMax(IDC_YEAR, m_year, kFirstYear, kLastYear);
}

void CFormPerson::LoadData()
{
    if (!m_initialised)
        return;
    platform::Control orgs = item(IDC_ORG);
    // With nothing selected, the previous organisation stays.
    if (const int at = orgs.selection(); at >= 0)
        m_org = static_cast<int>(orgs.itemData(at));
    m_clubs.LoadClubs(m_org);
    m_persons.Load(static_cast<uint8_t>(m_org));

    // The club column offers the organisation's clubs; without any it takes text.
    CGridList& g = *m_grid;
    // With no clubs, the column takes plain text. The choice count is still at least 1, so
    // m_texts[0] exists and is blank. With three clubs there are three choices, and the first
    // club's name replaces the blank.
    m_clubChoices = PersonClubChoices(m_clubs);
    CGridColumn& club = *g.Column(kPersonClub);
    club.m_kind = static_cast<int16_t>(m_clubChoices.empty() ? GRID_TEXT : GRID_CHOICE);
    club.SetChoiceCount(static_cast<int>(std::max<size_t>(m_clubChoices.size(), 1)));
    club.m_texts[0] = "";
    for (size_t i = 0; i < m_clubChoices.size(); ++i) {
        club.m_codes[i] = static_cast<uint16_t>(m_clubChoices[i].code);
        club.m_texts[i] = m_clubChoices[i].name;
        club.m_texts2[i] = m_clubChoices[i].region;
    }
    // No choice is current until a begin-edit sets it from the person's club.
    club.m_currentChoice = -1;

    g.DeleteAllItems();
    // New persons of another organisation, or stored or removed meanwhile, are done with.
    std::erase_if(m_new, [this](const PersonRecord& p) { return p.org != m_org; });
    // Item data is given afresh after the erase, so the i-th remaining new person gets -(i + 1).
    // With two left, rows 0 and 1 carry -1 and -2.
    for (size_t i = 0; i < m_new.size(); ++i) {
        const int row = g.InsertItem(g.GetItemCount(), "");
        g.SetItemData(row, -static_cast<intptr_t>(i) - 1);
    }
    PersonRecord p;
    // The loop ends when Get returns 0. Each nonzero return is a record number and becomes the
    // row's item data, which RowPerson reads only if it is above 0.
    for (int i = 0; int r = m_persons.Get(i, p); ++i) {
        const int row = g.InsertItem(g.GetItemCount(), "");
        g.SetItemData(row, r);
    }
    for (int row = 0; row < g.GetItemCount(); ++row)
        ShowRow(row);
    // The grid's own row count and its per-row last columns are kept equal to the number of items
    // just inserted.
    g.m_rowCount = static_cast<int16_t>(g.GetItemCount());
    g.m_lastColumn.assign(static_cast<size_t>(g.GetItemCount()), static_cast<uint8_t>(kLastEditable));
    Host().SetStatusText(std::to_string(g.GetItemCount()) + " " + ResString(IDS_PERSON_COUNT));

    // Each load resets the year to 2000. UpdateData(false) then writes it and the two ticks to
    // their controls.
    m_year = kFirstYear;
    item(IDC_YEAR_SPIN).setRange(kFirstYear, kLastYear);
    UpdateData(false);
    g.viewport()->update();
}

bool CFormPerson::RowPerson(int row, PersonRecord& out)
{
    CGridList& g = *m_grid;
    // Out-of-range rows, new indexes past the end of m_new and item data of 0 all give false.
    if (row < 0 || row >= g.GetItemCount())
        return false;
    const intptr_t data = g.GetItemData(row);
    if (const int i = NewIndexOf(data); i >= 0) {
        if (static_cast<size_t>(i) >= m_new.size())
            return false;
        out = m_new[static_cast<size_t>(i)];
        return true;
    }
    return data > 0 && m_persons.File().ReadRec(static_cast<int>(data), &out) == 0;
}

void CFormPerson::ShowRow(int row)
{
    PersonRecord p{};
    // A row that cannot be read shows empty cells.
    const bool read = RowPerson(row, p);
    for (int c = 0; c < kPersonColumnCount; ++c)
        m_grid->SetItemText(row, c, read ? PersonCellText(p, c, m_clubChoices) : std::string());
}

intptr_t CFormPerson::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // Messages from other controls go to the base class.
    if (lParam != IDC_GRID)
        return CResForm::OnMessage(message, wParam, lParam);
    switch (message) {
    case WM_GRID_SELCHANGE:
        if (wParam < 0 && wParam != -2 && GetFormId() != FORMID_NONE)
            m_grid->m_editMode = 0;
        return 0;
    case WM_GRID_BEGINEDIT: return OnGridBeginEdit(BeginEditColumn(wParam), BeginEditRow(wParam));
    case WM_GRID_ENDEDIT: OnGridEndEdit(*GridRecordOf(wParam)); return 0;
    default: return CResForm::OnMessage(message, wParam, lParam);
    }
}

intptr_t CFormPerson::OnGridBeginEdit(int column, int row)
{
    CGridList& g = *m_grid;
    BV_LOG(m_log, 10, formlog::kEditStarted, row, g.m_editMode);
    if (GetFormId() == FORMID_NONE)
        return 0;
    // What the edit changes goes over the person as the register holds him
    // when it ends, another office's corrections since this read included.
    m_persons.Refresh();
    PersonRecord p{};
    // The result is not checked; on failure p stays zeroed, and that becomes the copy an end-edit
    // stores against.
    RowPerson(row, p);
    m_readRow = row;
    m_read = p;
    CGridColumn& def = *g.Column(column);
    // In choice mode the club editor opens on the person's club code. When the column takes text,
    // no start text is set.
    if (column == kPersonClub && def.Kind() == GRID_CHOICE)
        def.m_currentChoice = static_cast<int16_t>(def.FindCode(p.club));
    else if (column != kPersonClub) {
        // A text cell's editor starts with the column's first text.
        if (def.m_texts.empty())
            def.SetChoiceCount(1);
        def.m_texts[0] = PersonCellText(p, column, m_clubChoices);
    }
    return 0;
}

void CFormPerson::OnGridEndEdit(const GridEditRecord& record)
{
    CGridList& g = *m_grid;
    BV_LOG(m_log, 10, formlog::kRowChanged, record.row + 1);
    PersonRecord p;
    if (!RowPerson(record.row, p))
        return;
    // The copy made at begin-edit is used only when the edit ends on the same row. Otherwise the
    // person as read now is the base. The copy is used at most once.
    const PersonRecord read = m_readRow == record.row ? m_read : p;
    m_readRow = -1;
    p = read;
    const bool choice = g.GetColumnType(record.column) == GRID_CHOICE;
    // A choice column reports cancel as param -1; a text column reports it as a null text.
    if (choice ? record.param == -1 : record.text == nullptr) {
        BV_LOG(m_log, 10, formlog::kCancelAsked);
        return;
    }
    if (GetFormId() == FORMID_NONE)
        return;
    if (record.column == kPersonClub) {
        // The club column stores nothing while it takes text, because there are no clubs to
        // choose.
        if (!choice || record.param < 0)
            return;
        p.club = static_cast<int16_t>(record.param);
    } else {
        ApplyPersonText(p, record.column, record.text);
    }
    const intptr_t data = g.GetItemData(record.row);
    const int newIndex = NewIndexOf(data);
    // number starts at 0 for a new person. After Written, the row takes number as its item data.
    int number = data > 0 ? static_cast<int>(data) : 0;
    // Another office changed the person while the cell was typed: the
    // secretary says whose values stay.
    PersonStoreResult stored;
    SaveAskingOver("Personen " + FieldText(read.name, sizeof read.name),
                   [&](const MergeAnswers& answers, bool overRemoved) {
                       stored = StorePerson(m_persons, number, read, p, answers, overRemoved);
                       // Only Changed and Removed are reported as themselves. Every other outcome,
                       // Duplicate, Waiting and Failed included, is passed to SaveAskingOver as
                       // Written.
                       const MergeSave outcome = stored.outcome == PersonStore::Changed   ? MergeSave::Changed
                                                 : stored.outcome == PersonStore::Removed ? MergeSave::Removed
                                                                                          : MergeSave::Written;
                       return MergeSaveResult{outcome, stored.conflicts};
                   });
    switch (stored.outcome) {
    case PersonStore::Changed:
    case PersonStore::Removed: break;
    case PersonStore::Duplicate:
        platform::MessageBox(TextAlreadyExists(), {}, platform::MessageIcon::Stop);
        return;
    // A new person the register does not take yet stays in m_new with the edit applied, so the
    // next edit of that row starts from it.
    case PersonStore::Waiting: m_new[static_cast<size_t>(newIndex)] = p; break;
    case PersonStore::Written:
        if (newIndex >= 0) {
            // Stored now: the row shows the register's record, and the next
            // load drops the new person.
            m_new[static_cast<size_t>(newIndex)].org = 0;
            // The row now carries the positive record number, so RowPerson reads it from the
            // register.
            g.SetItemData(record.row, number);
        }
        break;
    case PersonStore::Failed:
        BV_LOG(m_log, 50, "Person %s not written", FieldText(p.name, sizeof p.name).c_str());
        return;
    }
    // Duplicate and Failed return before this line, so their row keeps showing the old values.
    ShowRow(record.row);
}

// A new person gets the chosen organisation and a date stamp.
void CFormPerson::OnNew()
{
    PersonRecord p{};
    p.org = static_cast<uint8_t>(m_org);
    CDataPerson::StampDate(p);
    // Putting it at the front makes it index 0. After the reload it is row 0 with item data -1,
    // and older new persons move down one row.
    m_new.insert(m_new.begin(), p);
    LoadData();
    m_grid->SelectItem(0);
}

// With no row selected, the form beeps and changes nothing.
void CFormPerson::OnRemove()
{
    CGridList& g = *m_grid;
    const int row = g.GetSelectedItem();
    if (row < 0 || row >= g.GetItemCount()) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    const intptr_t data = g.GetItemData(row);
    if (const int i = NewIndexOf(data); i >= 0) {
        if (static_cast<size_t>(i) < m_new.size())
            m_new[static_cast<size_t>(i)].org = 0;
    } else if (data > 0) {
        // An empty record is a free one: the next new person takes it.
        m_persons.Rewrite(static_cast<int>(data), PersonRecord{});
    }
    LoadData();
}

void CFormPerson::OnClean()
{
    {
        // The wait cursor lasts only for the merge. UpdateData(true) reads the two ticks and the
        // year before MergeDuplicates uses them.
        platform::WaitCursor wait;
        UpdateData(true);
        m_persons.MergeDuplicates(m_merge != 0, m_old != 0, m_year);
    }
    LoadData();
    if (m_grid->GetItemCount() > 0)
        m_grid->SelectItem(0);
}

}  // namespace results
