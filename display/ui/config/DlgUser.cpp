/*
 * Runs the configuration page for the display language and for the live server account: server,
 * user, password, and local and remote folders. Each text field is saved to the settings on its
 * own when it loses focus. A folder the settings cannot hold is reported with a beep. Clicking a
 * language radio stores the language code, loads that text table and relabels this page, the tabs
 * and the other pages. SetTexts reloads the account fields from the settings, so they show the
 * stored values after a relabel.
 */
#include "display/ui/config/DlgUser.h"

#include <QGridLayout>

#include "display/config/UserSettings.h"
#include "display/ui/DisplayText.h"
#include "display/ui/config/DlgColor.h"
#include "display/ui/config/DlgConfig.h"
#include "display/ui/config/DlgEvent.h"
#include "display/ui/config/DlgPict.h"
#include "display/ui/config/DlgProfil.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"

using namespace platform;

namespace {

enum {
    kLanguageGroup = 1214,
    kLiveGroup = 1200,
    kServerLabel = 1201,
    kUserLabel = 1203,
    kPasswordLabel = 1205,
    kRemoteLabel = 1207,
    kLocalLabel = 1209,
};

// The first radio carries CS_GROUP and opens the group. DoDataExchange binds the group at
// IDC_NORWEGIAN, so the radio order here gives the index in m_language.
const ControlTemplate kDlgUserControls[] = {
    {.id = kLanguageGroup, .kind = ControlKind::Group, .row = 0, .col = 0, .key = "IDS_USER_LANG"},
    {.id = 1215, .kind = ControlKind::Radio, .parent = kLanguageGroup, .row = 0, .col = 0, .key = "IDS_USER_NO",
     .style = CS_GROUP},
    {.id = 1216, .kind = ControlKind::Radio, .parent = kLanguageGroup, .row = 1, .col = 0, .key = "IDS_USER_DK"},
    {.id = 1217, .kind = ControlKind::Radio, .parent = kLanguageGroup, .row = 2, .col = 0, .key = "IDS_USER_SE"},
    {.id = 1218, .kind = ControlKind::Radio, .parent = kLanguageGroup, .row = 3, .col = 0, .key = "IDS_USER_EN"},
    {.id = 1219, .kind = ControlKind::Radio, .parent = kLanguageGroup, .row = 4, .col = 0, .key = "IDS_USER_DE"},
    {.id = kLiveGroup, .kind = ControlKind::Group, .row = 0, .col = 1, .key = "IDS_USER_LIVE", .style = CS_STRETCH},
    {.id = kLocalLabel, .kind = ControlKind::Static, .parent = kLiveGroup, .row = 0, .col = 0,
     .key = "IDS_USER_LOCAL"},
    {.id = CDlgUser::IDC_LOCAL, .kind = ControlKind::Edit, .parent = kLiveGroup, .row = 0, .col = 1},
    {.id = kRemoteLabel, .kind = ControlKind::Static, .parent = kLiveGroup, .row = 1, .col = 0,
     .key = "IDS_USER_REMOTE"},
    {.id = CDlgUser::IDC_REMOTE, .kind = ControlKind::Edit, .parent = kLiveGroup, .row = 1, .col = 1},
    {.id = kServerLabel, .kind = ControlKind::Static, .parent = kLiveGroup, .row = 2, .col = 0,
     .key = "IDS_USER_SERVER"},
    {.id = CDlgUser::IDC_SERVER, .kind = ControlKind::Edit, .parent = kLiveGroup, .row = 2, .col = 1, .limit = 31},
    {.id = kUserLabel, .kind = ControlKind::Static, .parent = kLiveGroup, .row = 3, .col = 0,
     .key = "IDS_USER_FTPUSER"},
    {.id = CDlgUser::IDC_USER, .kind = ControlKind::Edit, .parent = kLiveGroup, .row = 3, .col = 1, .limit = 31},
    {.id = kPasswordLabel, .kind = ControlKind::Static, .parent = kLiveGroup, .row = 4, .col = 0,
     .key = "IDS_USER_PASS"},
    {.id = CDlgUser::IDC_PASSWORD, .kind = ControlKind::Edit, .parent = kLiveGroup, .row = 4, .col = 1,
     .style = CS_PASSWORD, .limit = 31},
};
const DialogTemplate kUser{.id = CDlgUser::IDD, .cx = 308, .cy = 252, .controls = kDlgUserControls};
const platform::TemplateListing kUserListed{kUser, __FILE__};

}  // namespace

CDlgUser::CDlgUser(CDlgConfig& config, QWidget* parent) : CConfigPage(kUser, config, parent, false)
{
    // The two groups keep their height; the room below them stays empty.
    if (auto* grid = dynamic_cast<QGridLayout*>(layout()))
        grid->setRowStretch(1, 1);
    // The id is captured by value, so each field's kill-focus handler saves only that field.
    for (int id : {IDC_SERVER, IDC_USER, IDC_PASSWORD, IDC_LOCAL, IDC_REMOTE})
        OnKillFocus(id, [this, id] { SaveField(id); });
    // The loop reaches every radio only if the ids from IDC_NORWEGIAN to IDC_GERMAN are
    // consecutive.
    for (int id = IDC_NORWEGIAN; id <= IDC_GERMAN; ++id)
        OnClick(id, [this] { OnLanguage(); });
}

bool CDlgUser::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetTexts();
    // The saved language code is turned into a radio index. UpdateData(false) then pushes that
    // index and the account members into the controls.
    m_language = UserSettings::LanguageIndex(DisplayText::Profile().GetString("Context", "Language", ""));
    UpdateData(false);
    return true;
}

void CDlgUser::SetTexts()
{
    CConfigPage::SetTexts();
    // Reads the stored account and overwrites all five edit boxes with it. This also runs after a
    // language switch.
    const UserSettings::Account a = UserSettings::Read(Files().Settings());
    m_server = a.server;
    m_user = a.user;
    m_password = a.password;
    m_local = a.localFolder;
    m_remote = a.ftpFolder;
    for (int id : {IDC_SERVER, IDC_USER, IDC_PASSWORD, IDC_LOCAL, IDC_REMOTE})
        item(id).setText(id == IDC_SERVER ? m_server
                         : id == IDC_USER ? m_user
                         : id == IDC_PASSWORD ? m_password
                         : id == IDC_LOCAL    ? m_local
                                              : m_remote);
}

// UpdateData(true), as in SaveField and OnLanguage, copies the controls into these members;
// UpdateData(false) in OnInitDialog copies the members into the controls.
void CDlgUser::DoDataExchange(DataExchange& dx)
{
    dx.Radio(IDC_NORWEGIAN, m_language);
    dx.Text(IDC_LOCAL, m_local);
    dx.Text(IDC_REMOTE, m_remote);
    dx.Text(IDC_SERVER, m_server);
    dx.Text(IDC_USER, m_user);
    dx.Text(IDC_PASSWORD, m_password);
}

void CDlgUser::SaveField(int id)
{
    // All fields are read, but only the field named by id is written to the settings; the last
    // case stores the remote folder.
    UpdateData(true);
    CBVConfig& settings = Files().Settings();
    bool stored = true;
    switch (id) {
    case IDC_SERVER: UserSettings::SaveServer(settings, m_server); break;
    case IDC_USER: UserSettings::SaveUser(settings, m_user); break;
    case IDC_PASSWORD: UserSettings::SavePassword(settings, m_password); break;
    // Only the two folder saves report a result. Server, user and password leave stored true.
    case IDC_LOCAL: stored = UserSettings::SaveLocalFolder(settings, m_local); break;
    default: stored = UserSettings::SaveFtpFolder(settings, m_remote); break;
    }
    // A folder longer than the settings keep is not cut short behind the
    // user's back.
    if (!stored)
        CurrentPrompter().Beep(BeepKind::Stop);
}

void CDlgUser::OnLanguage()
{
    UpdateData(true);
    // Stores the code for the chosen radio before loading the table.
    const std::string code = UserSettings::LanguageCode(m_language);
    DisplayText::Profile().WriteString("Context", "Language", code);
    // A negative result from Load leaves the current table in place, but the texts are still set
    // again from it.
    if (DisplayText::Table().Load(DisplayText::kFile, code) >= 0)
        SetTextTable(&DisplayText::Table());
    SetTexts();
    // The tabs and each of the four other pages are relabelled in turn.
    m_config.RelabelTabs();
    m_config.Profiles().SetTexts();
    m_config.Pictures().SetTexts();
    m_config.Colours().SetTexts();
    m_config.Events().SetTexts();
    update();
}
