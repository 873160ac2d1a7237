/*
 * The first page of the new-competition wizard, built from a control template. It fills the
 * organisation list from the club register and keeps the stand count within
 * kMinStands..kMaxStands. The class-set checks and the representation radios are on only for the
 * two international types. OnInitDialog and OnOrgChange both preset those choices from the chosen
 * type, and OnNext closes the page only when an organisation is chosen and the exchange succeeds.
 */
#include "results/ui/setup/DlgDefMain.h"

#include "foundation/text/FieldText.h"
#include "platform/ui/TemplateList.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/registers/RegisterRecords.h"

#include <algorithm>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

constexpr int kOrgByIndex = 4 * 16 + 1;
constexpr int kOrgList = 1;
// The organisation types with class sets and a representation to choose.
constexpr int kOrgNsf = 2;
constexpr int kOrgIssf = 6;
constexpr int kInternationalIds[] = {CDlgDefMain::IDC_NATIONAL, CDlgDefMain::IDC_INTERNATIONAL, CDlgDefMain::IDC_BY_NATION, CDlgDefMain::IDC_BY_CLUB};

const ControlTemplate kDlgDefMainControls[] = {
    {.id = CDlgDefMain::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_10404"},
    {.id = CDlgDefMain::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .colSpan = 2, .limit = CDlgDefMain::kTextChars},
    {.id = CDlgDefMain::IDC_DATE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_10405"},
    {.id = CDlgDefMain::IDC_DATE, .kind = ControlKind::Edit, .row = 1, .col = 1, .colSpan = 2, .limit = CDlgDefMain::kTextChars},
    {.id = CDlgDefMain::IDC_ORG_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .key = "IDS_10406"},
    {.id = CDlgDefMain::IDC_ORG, .kind = ControlKind::ComboList, .row = 2, .col = 1, .colSpan = 2},
    {.id = CDlgDefMain::IDC_STANDS_LABEL, .kind = ControlKind::Static, .row = 3, .col = 0, .key = "IDS_10411"},
    {.id = CDlgDefMain::IDC_STANDS, .kind = ControlKind::Edit, .row = 3, .col = 1, .style = platform::CS_NUMBER},
    {.id = CDlgDefMain::IDC_STANDS_SPIN, .kind = ControlKind::Spin, .row = 3, .col = 2, .buddy = CDlgDefMain::IDC_STANDS,
     .min = CDlgDefMain::kMinStands, .max = CDlgDefMain::kMaxStands},
    {.id = CDlgDefMain::IDC_NATIONAL, .kind = ControlKind::Check, .row = 4, .col = 0, .colSpan = 3, .key = "IDS_10500"},
    {.id = CDlgDefMain::IDC_INTERNATIONAL, .kind = ControlKind::Check, .row = 5, .col = 0, .colSpan = 3, .key = "IDS_10501"},
    {.id = CDlgDefMain::IDC_BY_NATION, .kind = ControlKind::Radio, .row = 6, .col = 0, .colSpan = 3, .key = "IDS_10502",
     .style = platform::CS_GROUP},
    {.id = CDlgDefMain::IDC_BY_CLUB, .kind = ControlKind::Radio, .row = 7, .col = 0, .colSpan = 3, .key = "IDS_10503"},
    {.id = CDlgDefMain::IDC_CANCEL, .kind = ControlKind::Button, .row = 8, .col = 1, .key = "IDS_10400"},
    {.id = CDlgDefMain::IDC_NEXT, .kind = ControlKind::Button, .row = 8, .col = 2, .key = "IDS_10402",
     .style = platform::CS_DEFAULT},
};

const platform::DialogTemplate kDlgDefMainTemplate{
    .id = CDlgDefMain::IDD, .captionKey = "IDS_10409", .cx = 250, .cy = 169, .controls = kDlgDefMainControls};
const platform::TemplateListing kDlgDefMainListed{kDlgDefMainTemplate, __FILE__};

// A selection of -1, meaning no row, belongs to neither type, so it gets no international choices.
bool International(int org) { return org == kOrgNsf || org == kOrgIssf; }

}  // namespace

CDlgDefMain::CDlgDefMain(CDataClub& clubs, QWidget* parent) : platform::Dialog(kDlgDefMainTemplate, parent), m_clubs(clubs)
{
    OnKillFocus(IDC_STANDS, [this] { OnStandsKillFocus(); });
    OnSelChange(IDC_ORG, [this] { OnOrgChange(); });
    OnClick(IDC_NEXT, [this] { OnNext(); });
    OnClick(IDC_CANCEL, [this] { OnCancelButton(); });
}

bool CDlgDefMain::OnInitDialog()
{
    m_result = kCancelled;
    ShowInternationalChoices(false);
    item(IDC_STANDS_SPIN).setRange(kMinStands, kMaxStands);
    FillOrganisations();
    // Coming back to the page chooses the sets afresh for the organisation.
    const int org = SelectedOrganisation();
    if (International(org)) {
        // The presets are: kOrgNsf gives national 1, international 0 and representation 1 (the
        // club radio); kOrgIssf gives national 0, international 1 and representation 0 (the nation
        // radio).
        m_national = org == kOrgNsf ? 1 : 0;
        m_international = org == kOrgIssf ? 1 : 0;
        m_representation = org == kOrgNsf ? 1 : 0;
        ShowInternationalChoices(true);
    }
    return platform::Dialog::OnInitDialog();
}

void CDlgDefMain::FillOrganisations()
{
    platform::Control orgs = item(IDC_ORG);
    orgs.resetContent();
    // The register is loaded for the stored type before counting. Records that Get cannot read,
    // and records with blank text, are left out, so list rows need not match record indexes; the
    // item data carries the type, and the entry whose data equals m_organisation is selected at
    // the end.
    m_clubs.LoadOrg(m_organisation);
    const int count = m_clubs.Count(kOrgList);
    for (int i = 0; i < count; ++i) {
        OrgRecord record{};
        if (m_clubs.Get(&record, i, kOrgByIndex) != 0)
            continue;
        const std::string text = FieldText(record.text, sizeof record.text);
        if (!text.empty())
            orgs.addItem(text, record.org);
    }
    orgs.setSelection(orgs.findItemData(m_organisation));
}

int CDlgDefMain::SelectedOrganisation()
{
    platform::Control orgs = item(IDC_ORG);
    const int row = orgs.selection();
    // The item data is the organisation type, as FillOrganisations stored it; -1 means no row is
    // selected.
    return row < 0 ? -1 : static_cast<int>(orgs.itemData(row));
}

void CDlgDefMain::ShowInternationalChoices(bool on)
{
    for (int id : kInternationalIds)
        item(id).enable(on);
}

void CDlgDefMain::DoDataExchange(platform::DataExchange& dx)
{
    dx.Text(IDC_NAME, m_name);
    dx.MaxChars(IDC_NAME, m_name, kTextChars);
    dx.Text(IDC_DATE, m_date);
    dx.MaxChars(IDC_DATE, m_date, kTextChars);
    dx.Text(IDC_STANDS, m_stands);
    dx.Check(IDC_NATIONAL, m_national);
    dx.Check(IDC_INTERNATIONAL, m_international);
    // One member serves the whole radio group that starts at IDC_BY_NATION: 0 is nation, 1 is
    // club.
    dx.Radio(IDC_BY_NATION, m_representation);
}

void CDlgDefMain::OnStandsKillFocus()
{
    bool ok = false;
    const int typed = item(IDC_STANDS).number(&ok);
    // Text that is not a number counts as the minimum. For example, 25 becomes 20, and 0 or
    // letters become 1. The field is rewritten so it shows the clamped count.
    m_stands = std::clamp(ok ? typed : kMinStands, kMinStands, kMaxStands);
    item(IDC_STANDS).setNumber(m_stands);
}

void CDlgDefMain::OnOrgChange()
{
    // The controls are read first because UpdateData(false) at the end writes every member back;
    // without this, a name, date or count typed but not yet exchanged would be lost. For any other
    // type only the class sets are cleared, and the representation keeps its value behind disabled
    // radios.
    UpdateData(true);
    const int org = SelectedOrganisation();
    if (International(org)) {
        m_national = org == kOrgNsf ? 1 : 0;
        m_international = org == kOrgIssf ? 1 : 0;
        m_representation = org == kOrgNsf ? 1 : 0;
    } else {
        m_national = 0;
        m_international = 0;
    }
    ShowInternationalChoices(International(org));
    UpdateData(false);
}

void CDlgDefMain::OnNext()
{
    m_result = kNext;
    const int org = SelectedOrganisation();
    // With no organisation the page stays open, and m_result remains kNext until a Cancel sets it
    // back.
    if (org < 0) {
        platform::MessageBox(ResString(IDS_CHOOSE_ORGANISATION), {}, platform::MessageIcon::Stop);
        m_organisation = 0;
        return;
    }
    m_organisation = org;
    // The count is clamped here as well, since focus may never have left the stands field before
    // Next. A failed exchange keeps the dialog open.
    OnStandsKillFocus();
    if (UpdateData(true))
        EndDialog(platform::IDOK);
}

void CDlgDefMain::OnCancelButton()
{
    m_result = kCancelled;
    EndDialog(platform::IDCANCEL);
}

void CDlgDefMain::OnCancel() { OnCancelButton(); }

}  // namespace results
