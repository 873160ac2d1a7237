/*
 * Shows and stores the organiser's data held in the competition's user configuration. A constant
 * table ties each OrganiserField to its label and edit control. The constructor binds each edit's
 * focus loss to OnFieldDone and the passive check box to OnPassive. LoadData refreshes the
 * configuration, then puts each field both into its edit and into m_shown. A field left with text
 * different from its m_shown entry is stored, and the form is reloaded, so m_shown again matches
 * what is on screen.
 */
#include "results/ui/web/FormAdmUser.h"

#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/screens/frame/FormIds.h"

#include <QGridLayout>

namespace results {
namespace {

using platform::ControlKind;
using Field = OrganiserField;

// kLine limits the name, address and account edits, kLongLine the web and e-mail edits; the FTP
// edits pass 0.
constexpr int kLine = 30;
constexpr int kLongLine = 60;

// Pairs a field with the ids of its label and edit; OnFieldDone and LoadData walk this table to go
// from one to the other.
struct FieldLook {
    Field field;
    int label;
    int edit;
};
// The eleven fields and the organiser's name, in the order of the form.
constexpr FieldLook kFields[] = {
    {Field::Organiser, CFormAdmUser::IDC_ORGANISER_LABEL, CFormAdmUser::IDC_ORGANISER},
    {Field::Address1, CFormAdmUser::IDC_ADDRESS1_LABEL, CFormAdmUser::IDC_ADDRESS1},
    {Field::Address2, CFormAdmUser::IDC_ADDRESS2_LABEL, CFormAdmUser::IDC_ADDRESS2},
    {Field::Address3, CFormAdmUser::IDC_ADDRESS3_LABEL, CFormAdmUser::IDC_ADDRESS3},
    {Field::Address4, CFormAdmUser::IDC_ADDRESS4_LABEL, CFormAdmUser::IDC_ADDRESS4},
    {Field::Account, CFormAdmUser::IDC_ACCOUNT_LABEL, CFormAdmUser::IDC_ACCOUNT},
    {Field::Web, CFormAdmUser::IDC_WEB_LABEL, CFormAdmUser::IDC_WEB},
    {Field::Email, CFormAdmUser::IDC_EMAIL_LABEL, CFormAdmUser::IDC_EMAIL},
    {Field::FtpServer, CFormAdmUser::IDC_FTP_SERVER_LABEL, CFormAdmUser::IDC_FTP_SERVER},
    {Field::FtpUser, CFormAdmUser::IDC_FTP_USER_LABEL, CFormAdmUser::IDC_FTP_USER},
    {Field::FtpPassword, CFormAdmUser::IDC_FTP_PASSWORD_LABEL, CFormAdmUser::IDC_FTP_PASSWORD},
    {Field::FtpFolder, CFormAdmUser::IDC_FTP_FOLDER_LABEL, CFormAdmUser::IDC_FTP_FOLDER},
};

// Labels go in grid column 0, edits in column 1. A nonzero parent places the control inside that
// group, where rows count from 0 again, as the FTP controls do.
constexpr platform::ControlTemplate Label(int id, int row, const char* text, int parent = 0)
{
    return {.id = id, .kind = ControlKind::Static, .parent = parent, .row = row, .col = 0, .text = text};
}
constexpr platform::ControlTemplate Edit(int id, int row, int limit, uint32_t style = 0, int parent = 0)
{
    return {.id = id, .kind = ControlKind::Edit, .parent = parent, .row = row, .col = 1, .style = style,
            .limit = limit};
}

// The address part above, the FTP account in its group below. The FTP
// fields take any length: only what fits their items is stored.
const platform::ControlTemplate kFormAdmUserControls[] = {
    Label(CFormAdmUser::IDC_ORGANISER_LABEL, 0, "Arrang\xF8r"),
    Edit(CFormAdmUser::IDC_ORGANISER, 0, kLine),
    Label(CFormAdmUser::IDC_ADDRESS1_LABEL, 1, "Adresse 1"),
    Edit(CFormAdmUser::IDC_ADDRESS1, 1, kLine),
    Label(CFormAdmUser::IDC_ADDRESS2_LABEL, 2, "Adresse 2"),
    Edit(CFormAdmUser::IDC_ADDRESS2, 2, kLine),
    Label(CFormAdmUser::IDC_ADDRESS3_LABEL, 3, "Adresse 3"),
    Edit(CFormAdmUser::IDC_ADDRESS3, 3, kLine),
    Label(CFormAdmUser::IDC_ADDRESS4_LABEL, 4, "Adresse 4"),
    Edit(CFormAdmUser::IDC_ADDRESS4, 4, kLine),
    Label(CFormAdmUser::IDC_ACCOUNT_LABEL, 5, "Kontonummer"),
    Edit(CFormAdmUser::IDC_ACCOUNT, 5, kLine),
    Label(CFormAdmUser::IDC_WEB_LABEL, 6, "WEB adresse"),
    Edit(CFormAdmUser::IDC_WEB, 6, kLongLine),
    Label(CFormAdmUser::IDC_EMAIL_LABEL, 7, "E-post"),
    Edit(CFormAdmUser::IDC_EMAIL, 7, kLongLine),
    {.id = CFormAdmUser::IDC_FTP_GROUP, .kind = ControlKind::Group, .row = 8, .col = 0, .colSpan = 2,
     .text = "FTP parametere for aktiv overf\xF8ring av PWeb"},
    Label(CFormAdmUser::IDC_FTP_SERVER_LABEL, 0, "FTP server", CFormAdmUser::IDC_FTP_GROUP),
    Edit(CFormAdmUser::IDC_FTP_SERVER, 0, 0, 0, CFormAdmUser::IDC_FTP_GROUP),
    Label(CFormAdmUser::IDC_FTP_USER_LABEL, 1, "Brukernavn", CFormAdmUser::IDC_FTP_GROUP),
    Edit(CFormAdmUser::IDC_FTP_USER, 1, 0, 0, CFormAdmUser::IDC_FTP_GROUP),
    Label(CFormAdmUser::IDC_FTP_PASSWORD_LABEL, 2, "Passord", CFormAdmUser::IDC_FTP_GROUP),
    Edit(CFormAdmUser::IDC_FTP_PASSWORD, 2, 0, platform::CS_PASSWORD, CFormAdmUser::IDC_FTP_GROUP),
    Label(CFormAdmUser::IDC_FTP_FOLDER_LABEL, 3, "Mappe p\xE5 ftp-server", CFormAdmUser::IDC_FTP_GROUP),
    Edit(CFormAdmUser::IDC_FTP_FOLDER, 3, 0, 0, CFormAdmUser::IDC_FTP_GROUP),
    {.id = CFormAdmUser::IDC_FTP_PASSIVE, .kind = ControlKind::Check, .parent = CFormAdmUser::IDC_FTP_GROUP, .row = 4, .col = 1,
     .text = "Passiv ftp server (ikke vanlig!)"},
};
const platform::DialogTemplate kFormAdmUserTemplate{.id = CFormAdmUser::IDD, .cx = 300, .cy = 240, .controls = kFormAdmUserControls};
const platform::TemplateListing kFormAdmUserListed{kFormAdmUserTemplate, __FILE__};

}  // namespace

// Column 1 stretches so the edits take the spare width. Row 9, below the FTP group on row 8, takes
// the spare height.
CFormAdmUser::CFormAdmUser(FormHost& host, QWidget* parent) : CResForm(kFormAdmUserTemplate, host, parent)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(9, 1);
    }
    // Each edit's focus loss is bound to its own field, captured by value in the lambda.
    for (const FieldLook& look : kFields)
        OnKillFocus(look.edit, [this, field = look.field] { OnFieldDone(field); });
    OnClick(IDC_FTP_PASSIVE, [this] { OnPassive(); });
}

CFormAdmUser::~CFormAdmUser() = default;

void CFormAdmUser::OnInitialUpdate()
{
    // The frame gives the form its id before the update that loads it.
    if (GetFormId() == FORMID_NONE)
        return;
    LoadData();
}

void CFormAdmUser::LoadData()
{
    // Refreshed before reading, so whatever was stored since the last read is shown.
    CBVConfig& user = Host().Competition().User();
    user.Refresh();
    for (const FieldLook& look : kFields) {
        // m_shown is indexed by the field's enum value, with kFieldCount entries up to
        // OrganiserField::Count.
        std::string& shown = m_shown[static_cast<size_t>(look.field)];
        shown = ReadOrganiserText(user, look.field);
        item(look.edit).setText(shown);
    }
    item(IDC_FTP_PASSIVE).setCheck(ReadFtpPassive(user));
}

// Stored at once, as the upload reads it on its next run.
void CFormAdmUser::OnPassive()
{
    // The box's current state is written, then LoadData shows what the configuration now holds.
    StoreFtpPassive(Host().Competition().User(), item(IDC_FTP_PASSIVE).check() != 0);
    LoadData();
}

void CFormAdmUser::OnFieldDone(OrganiserField field)
{
    // Linear search of the table; a field missing from it leaves edit at 0.
    int edit = 0;
    for (const FieldLook& look : kFields)
        if (look.field == field)
            edit = look.edit;
    const std::string text = item(edit).text();
    // Unchanged text writes nothing, so tabbing through the fields stores no field.
    if (text == m_shown[static_cast<size_t>(field)])
        return;
    StoreOrganiserText(Host().Competition().User(), field, text);
    // Reloading refreshes m_shown, so a second focus loss without typing does not write again. It
    // also shows what was actually kept, such as an FTP value cut to fit its item.
    LoadData();
}

}  // namespace results
