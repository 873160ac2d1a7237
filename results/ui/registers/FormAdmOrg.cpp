/*
 * Edits the elements of one organisation's register: the list of organisations or one of its three
 * item lists, chosen by radio and shown as number and name rows. The chosen organisation is held
 * in m_org and the shown kind in m_kind. FillList reloads that organisation, refreshes the three
 * list names and rebuilds the rows, and the handlers that change what is shown end with it. A list
 * name is written when its edit loses focus, an element through a small edit-fields dialog, and a
 * text file in the common folder can be exported or imported.
 */
#include "results/ui/registers/FormAdmOrg.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/text/FieldText.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/QuitRequest.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataFileOpen.h"
#include "results/data/ImportSource.h"
#include "results/exchange/BusyGate.h"
#include "results/data/ResStrings.h"
#include "results/screens/registers/OrgElements.h"
#include "results/screens/registers/OrgFile.h"
#include "results/ui/base/ProgressPane.h"
#include "results/ui/dialogs/DlgEditFields.h"

#include <QGridLayout>

#include <filesystem>
#include <optional>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Radio k selects view k, 0 for organisations and 1 to 3 for the lists; kListNameIds[i] is the
// name edit of list i plus 1.
constexpr int kViewIds[] = {CFormAdmOrg::IDC_VIEW_ORGS, CFormAdmOrg::IDC_VIEW_LIST1, CFormAdmOrg::IDC_VIEW_LIST2, CFormAdmOrg::IDC_VIEW_LIST3};
constexpr int kListNameIds[] = {CFormAdmOrg::IDC_LIST1_NAME, CFormAdmOrg::IDC_LIST2_NAME, CFormAdmOrg::IDC_LIST3_NAME};

// Each radio stands beside the field that names its view.
const ControlTemplate kFormAdmOrgControls[] = {
    {.id = CFormAdmOrg::IDC_VIEW_ORGS, .kind = ControlKind::Radio, .row = 0, .col = 0, .style = platform::CS_GROUP},
    {.id = CFormAdmOrg::IDC_ORG_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_READONLY},
    {.id = CFormAdmOrg::IDC_NEW, .kind = ControlKind::Button, .row = 0, .col = 2, .text = "Nytt element"},
    {.id = CFormAdmOrg::IDC_VIEW_LIST1, .kind = ControlKind::Radio, .row = 1, .col = 0},
    {.id = CFormAdmOrg::IDC_LIST1_NAME, .kind = ControlKind::Edit, .row = 1, .col = 1, .limit = CFormAdmOrg::kNameChars},
    {.id = CFormAdmOrg::IDC_EXPORT, .kind = ControlKind::Button, .row = 1, .col = 2, .text = "Eksport"},
    {.id = CFormAdmOrg::IDC_VIEW_LIST2, .kind = ControlKind::Radio, .row = 2, .col = 0},
    {.id = CFormAdmOrg::IDC_LIST2_NAME, .kind = ControlKind::Edit, .row = 2, .col = 1, .limit = CFormAdmOrg::kNameChars},
    {.id = CFormAdmOrg::IDC_IMPORT, .kind = ControlKind::Button, .row = 2, .col = 2, .text = "Import"},
    {.id = CFormAdmOrg::IDC_VIEW_LIST3, .kind = ControlKind::Radio, .row = 3, .col = 0},
    {.id = CFormAdmOrg::IDC_LIST3_NAME, .kind = ControlKind::Edit, .row = 3, .col = 1, .limit = CFormAdmOrg::kNameChars},
    {.id = CFormAdmOrg::IDC_ELEMENTS, .kind = ControlKind::ListView, .row = 4, .col = 0, .colSpan = 4,
     .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kFormAdmOrgTemplate{.id = CFormAdmOrg::IDD, .cx = 300, .cy = 220, .controls = kFormAdmOrgControls};
const platform::TemplateListing kFormAdmOrgListed{kFormAdmOrgTemplate, __FILE__};

// The ID and name column widths of the element list, and the least width of each name edit.
constexpr int kIdWidth = 50;
constexpr int kNameWidth = 200;
constexpr int kNameEditWidth = 200;

// CDataClub's requests: access form * 16 + kind.
constexpr int ByNumber(int kind) { return 4 * 16 + kind; }
// Access form 2 reads one record by its key, the element number; form 4 in ByNumber reads the n-th
// record in list order.
constexpr int ByKey(int kind) { return 2 * 16 + kind; }

// The file's place from the root, as the user looks for it (Windows-1252).
std::string FullNativePath(const std::string& systemPath)
{
    // Should absolute fail, the native path is shown as it stands rather than a partial one.
    const std::filesystem::path native = platform::NativePath(systemPath);
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(native, failed).lexically_normal();
    // lexically_normal drops dot parts, so "a/./b/../c" shows as "a/c".
    return platform::Utf8ToCp1252((failed ? native : full).string());
}

int Exclaim(const std::string& text)
{
    return platform::MessageBox(text, {}, platform::MessageIcon::Exclamation);
}

}  // namespace

CFormAdmOrg::CFormAdmOrg(FormHost& host, QWidget* parent) : CResForm(kFormAdmOrgTemplate, host, parent)
{
    // The radios stand close to their fields and the edits keep a name's
    // width: the spare room across goes to the empty column at the right,
    // below which the list reaches to the edge.
    for (int id : kListNameIds)
        item(id).widget()->setMinimumWidth(kNameEditWidth);
    item(IDC_ORG_NAME).widget()->setMinimumWidth(kNameEditWidth);
    // The stretches are set only when the form's layout is a QGridLayout; any other layout is left
    // as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(3, 1);
    }
    for (int view = 0; view < 4; ++view)
        OnClick(kViewIds[view], [this, view] { OnView(view); });
    // A list name is saved when its edit loses focus, not at each keystroke.
    for (int list = 0; list < 3; ++list)
        OnKillFocus(kListNameIds[list], [this, list] { OnListNameDone(list); });
    OnClick(IDC_ELEMENTS, [this] { OnListClick(); });
    OnNotify(platform::Notify::DoubleClick, IDC_ELEMENTS, [this] { OnListDoubleClick(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_EXPORT, [this] { OnExport(); });
    OnClick(IDC_IMPORT, [this] { OnImport(); });
}

CFormAdmOrg::~CFormAdmOrg() = default;

void CFormAdmOrg::OnInitialUpdate()
{
    // The base runs on every call, but only the first adds the two columns and starts on the
    // competition's organisation type in the organisations view, so columns are never inserted
    // twice; FillList reloads the register each time.
    CResForm::OnInitialUpdate();
    if (!m_setUp) {
        platform::Control list = item(IDC_ELEMENTS);
        list.insertColumn(0, "ID", kIdWidth, true);
        list.insertColumn(1, "Navn", kNameWidth);
        m_org = ::ReadItem(Host().Competition().Comp(), CompItems::kOrgType);
        m_view = 0;
        m_kind = kOrgName;
        m_setUp = true;
        // Puts m_view into the radios before FillList reads them back with UpdateData(true);
        // without it the unset radios would overwrite the view.
        UpdateData(false);
    }
    FillList();
}

void CFormAdmOrg::DoDataExchange(platform::DataExchange& dx)
{
    dx.Radio(IDC_VIEW_ORGS, m_view);
    dx.Text(IDC_ORG_NAME, m_orgName);
    for (size_t i = 0; i < 3; ++i) {
        dx.Text(kListNameIds[i], m_listNames[i]);
        dx.MaxChars(kListNameIds[i], m_listNames[i], kNameChars);
    }
}

// Read afresh each time: the organiser form may have renamed the organiser.
std::string CFormAdmOrg::Organiser()
{
    CBVConfig& user = Host().Competition().User();
    user.Refresh();
    return ::ReadItem(user, UserItems::kOrganiser);
}

// After an edit the disk refused: the names and the list as the register holds them.
void CFormAdmOrg::LoadData()
{
    // Before the first OnInitialUpdate there are no columns and no m_org, so nothing is filled.
    if (m_setUp)
        FillList();
}

void CFormAdmOrg::FillList()
{
    // Takes the view from the radios first; the names it reads are replaced from the register
    // below.
    UpdateData(true);
    m_clubs.LoadOrg(m_org);
    for (size_t i = 0; i < 3; ++i) {
        OrgRecord caption{};
        // Record 0 of each list-name kind holds that list's caption; a failed Get leaves the
        // record zero-initialised.
        m_clubs.Get(&caption, 0, kOrgListNameKinds[i]);
        // m_shownNames keeps what the edits show, so OnListNameDone writes only a name the user
        // changed.
        m_listNames[i] = m_shownNames[i] = FieldText(caption.text, sizeof caption.text);
    }
    platform::Control list = item(IDC_ELEMENTS);
    list.resetContent();
    int current = -1;
    // Cleared first so the edit stays empty when m_org is not among the rows.
    if (m_kind == kOrgName)
        m_orgName.clear();
    const int count = m_clubs.Count(m_kind);
    for (int n = 0; n < count; ++n) {
        OrgRecord o;
        if (m_clubs.Get(&o, n, ByNumber(m_kind)) != 0)
            continue;
        const std::string text = FieldText(o.text, sizeof o.text);
        // Records with empty text are skipped, so the rows can be fewer than count.
        if (text.empty())
            continue;
        // Organisation rows show the organisation code, item rows the item code; the row's data
        // carries the same number.
        const int number = m_kind == kOrgName ? o.org : o.item;
        const int row = list.addItem(std::to_string(number), number);
        list.setItemText(row, 1, text);
        if (m_kind == kOrgName && number == m_org) {
            current = row;
            m_orgName = text;
        }
    }
    if (m_kind == kOrgName && current >= 0)
        list.setSelection(current);
    // Writes m_orgName and the three list names back into the edits.
    UpdateData(false);
}

void CFormAdmOrg::OnView(int view)
{
    // FillList reads the radios again, which by now show the clicked view.
    UpdateData(true);
    m_view = view;
    m_kind = kOrgViewKinds[static_cast<size_t>(view)];
    FillList();
}

void CFormAdmOrg::OnListNameDone(int list)
{
    const size_t i = static_cast<size_t>(list);
    const std::string typed = item(kListNameIds[i]).text();
    // Leaving an edit unchanged writes nothing.
    if (typed == m_shownNames[i])
        return;
    OrgRecord o{};
    SetFieldText(o.text, sizeof o.text, typed);
    // Stored under the organisation the list shows, which FillList loaded.
    m_clubs.LoadOrg(m_org);
    m_clubs.Put(&o, 0, kOrgListNameKinds[i]);
    // Updating m_shownNames stops the next focus loss from writing the same name again.
    m_shownNames[i] = typed;
}

void CFormAdmOrg::OnListClick()
{
    // Only the organisations view chooses; a click in an item list does nothing.
    if (m_kind != kOrgName)
        return;
    platform::Control list = item(IDC_ELEMENTS);
    const int row = list.selection();
    if (row < 0)
        return;
    // The clicked organisation becomes the one every list and edit works on.
    m_org = static_cast<int>(list.itemData(row));
    for (size_t i = 0; i < 3; ++i)
        item(kListNameIds[i]).setText("");
    FillList();
}

void CFormAdmOrg::OnListDoubleClick()
{
    platform::Control list = item(IDC_ELEMENTS);
    const int row = list.notifiedRow();
    // A double click beside the rows opens the dialog for a new element; a row whose number is
    // zero or less opens nothing.
    if (row < 0) {
        EditElement(0);
        return;
    }
    const int number = static_cast<int>(list.itemData(row));
    if (number > 0)
        EditElement(number);
}

void CFormAdmOrg::OnNew()
{
    UpdateData(true);
    EditElement(0);
}

void CFormAdmOrg::EditElement(int k)
{
    // Read once before the dialog, so the lock check and the number check use the same organiser.
    const std::string organiser = Organiser();
    std::string id, name;
    if (k > 0) {
        // A locked element is refused before its record is read.
        if (OrgElementLocked(m_kind, k, organiser)) {
            Exclaim(TextElementLocked());
            return;
        }
        OrgRecord o{};
        m_clubs.LoadOrg(m_org);
        // When Get fails the name starts empty, though the ID still shows k.
        if (m_clubs.Get(&o, k, ByKey(m_kind)) == 0)
            name = FieldText(o.text, sizeof o.text);
        id = std::to_string(k);
    }
    CDlgEditFields dlg(this);
    dlg.m_caption = "Registrer element";
    // Only the first two of the five fields are used: number and name.
    dlg.m_label = {"ID nummer", "Navn", "", "", ""};
    dlg.m_value = {id, name, "", "", ""};
    if (dlg.DoModal() != platform::IDOK)
        return;
    // An empty number ends without a message; a number outside what this kind and organiser allow
    // is told, and nothing is written.
    const OrgElementNumber number = TypedOrgElementNumber(dlg.m_value[0], m_kind, organiser);
    switch (number.refusal) {
    case OrgNumberRefusal::Empty: return;
    case OrgNumberRefusal::OrganisationOutside: Exclaim(TextOrgNumberOutside()); return;
    case OrgNumberRefusal::ItemOutside: Exclaim(TextItemNumberOutside()); return;
    case OrgNumberRefusal::None: break;
    }
    OrgRecord o{};
    SetFieldText(o.text, sizeof o.text, dlg.m_value[1]);
    m_clubs.LoadOrg(m_org);
    // The element goes under the typed number, not under k, so a changed ID writes to the new
    // number.
    m_clubs.Put(&o, number.number, m_kind);
    FillList();
}

void CFormAdmOrg::OnExport()
{
    // Export and import use the same file; where is its full path for the messages.
    const OrgExport done = ExportOrgText(kCommonFolder, kOrgTextFile);
    const std::string where = FullNativePath(kOrgTextFile);
    if (!done.ok) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        platform::MessageBox(WithWriteRefusals(TextOrgExportFailed(where)), {}, platform::MessageIcon::Stop);
    } else if (done.written == 0) {
        Exclaim(TextOrgNothingToExport());
    } else {
        platform::MessageBox(TextOrgExported(done.written, where), {}, platform::MessageIcon::Information);
    }
}

void CFormAdmOrg::OnImport()
{
    // Declared outside the block so the results outlive the busy hold, the wait cursor and the
    // progress pane, and the messages come after all three are gone.
    OrgImport import;
    {
        // Neither the refresh nor the worker's pass runs while the register
        // is written; the window paints and a stop of the program ends the
        // import after the element being written.
        std::optional<CBusyGate::Hold> busy;
        if (CBusyGate* gate = Host().BusyGate())
            busy.emplace(*gate);
        platform::WaitCursor wait;
        CProgressPane progress([this](std::string_view text) { Host().SetStatusText(text); }, window());
        import = ImportOrgText(kOrgTextFile, kCommonFolder, [&progress](int64_t done, int64_t size) {
            const int percent = CProgressPane::Percent(done, size);
            progress.Show(TextOrgImporting(percent), percent == 0);
            // Returning false on a quit request ends the import after the element being written.
            return !platform::QuitRequested();
        });
    }
    const std::string where = FullNativePath(kOrgTextFile);
    // Checked in this order: size over the limit, refused encoding, missing file, bad line, stop,
    // write failure; only the first that applies is told.
    if (import.tooLarge) {
        const SizeBeyondLimit sizes = SizeBeyondLimitTexts(import.size, kOrgListLimit);
        platform::MessageBox(TextOrgFileTooLarge(where, sizes.size, sizes.limit), {}, platform::MessageIcon::Stop);
    } else if (const std::string refused = EncodingRefusal(import.encoding, TextOrgFileNamed(where));
               !refused.empty()) {
        platform::MessageBox(refused, {}, platform::MessageIcon::Stop);
    } else if (!import.opened) {
        Exclaim(TextOrgFileMissing());
    } else if (import.badLine > 0) {
        Exclaim(TextOrgImportStopped(import.badLine, import.why, import.written));
    } else if (import.stopped) {
        // The box goes with the program, which is ending: the log keeps
        // where the import stopped.
        const std::string told = TextOrgImportQuit(import.lastLine, import.written);
        BV_LOG(ProgramLog(), 80, "%s", told.c_str());
        Exclaim(told);
    } else if (import.failed) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        platform::MessageBox(WithWriteRefusals(TextOrgImportFailed(import.lastLine, import.written)), {},
                             platform::MessageIcon::Stop);
    } else {
        platform::MessageBox(TextOrgImported(import.written, where), {}, platform::MessageIcon::Information);
    }
    if (platform::QuitRequested())
        return;  // the window is about to close
    // Rebuilt after any outcome, so rows written before a failure or a bad line show too.
    FillList();
}

}  // namespace results
