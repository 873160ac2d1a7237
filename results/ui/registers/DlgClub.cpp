/*
 * Lays out the club dialog from tables and carries its data both ways. There are ten labelled
 * edits in ClubField order, three region combos and OK and Cancel in a third column.
 * DoDataExchange moves the texts, OnInitDialog fills each combo from the register's loaded
 * organisation and selects the club's stored code, and OnOK reads the chosen codes back before the
 * base OnOK runs. With m_clubs left null the combos stay empty and the labels keep their table
 * texts.
 */
#include "results/ui/registers/DlgClub.h"

#include "foundation/text/FieldText.h"
#include "platform/ui/TemplateList.h"
#include "results/registers/DataClub.h"

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Ties a field's label id and edit id to its label text and the most characters the edit takes.
struct FieldPlace {
    int label;
    int edit;
    const char* text;
    int limit;
};
// In the order of ClubField.
constexpr FieldPlace kFields[kClubFieldCount] = {
    {CDlgClub::IDC_NUMBER_LABEL, CDlgClub::IDC_NUMBER, "Foreningsnummer", 10},
    {CDlgClub::IDC_NAME_LABEL, CDlgClub::IDC_NAME, "Forening", 30},
    {CDlgClub::IDC_ADDRESS1_LABEL, CDlgClub::IDC_ADDRESS1, "Adresse 1", 30},
    {CDlgClub::IDC_ADDRESS2_LABEL, CDlgClub::IDC_ADDRESS2, "Adresse 2", 30},
    {CDlgClub::IDC_ADDRESS3_LABEL, CDlgClub::IDC_ADDRESS3, "Adresse 3", 30},
    {CDlgClub::IDC_ACCOUNT_LABEL, CDlgClub::IDC_ACCOUNT, "Kontonummer", 15},
    {CDlgClub::IDC_PHONE1_LABEL, CDlgClub::IDC_PHONE1, "Telefon privat", 15},
    {CDlgClub::IDC_PHONE2_LABEL, CDlgClub::IDC_PHONE2, "Telefon arbeid", 15},
    {CDlgClub::IDC_EMAIL_LABEL, CDlgClub::IDC_EMAIL, "Epost adresse", 50},
    {CDlgClub::IDC_WEB_LABEL, CDlgClub::IDC_WEB, "WEB adresse", 50},
};
// The text is the label shown when the register gives the list no caption of its own.
struct RegionPlace {
    int label;
    int combo;
    const char* text;
};
constexpr RegionPlace kRegions[3] = {
    {CDlgClub::IDC_REGION_A_LABEL, CDlgClub::IDC_REGION_A, "Region A"},
    {CDlgClub::IDC_REGION_B_LABEL, CDlgClub::IDC_REGION_B, "Region B"},
    {CDlgClub::IDC_REGION_C_LABEL, CDlgClub::IDC_REGION_C, "Region C"},
};

constexpr ControlTemplate Label(int id, int row, const char* text)
{
    return {.id = id, .kind = ControlKind::Static, .row = row, .col = 0, .text = text};
}
// Only the number edit gets CS_NUMBER; each edit sits in column 1 beside its label in column 0.
constexpr ControlTemplate Field(const FieldPlace& f, int row)
{
    return {.id = f.edit,
            .kind = ControlKind::Edit,
            .row = row,
            .col = 1,
            .style = f.edit == CDlgClub::IDC_NUMBER ? uint32_t{platform::CS_NUMBER} : 0u,
            .limit = f.limit};
}
constexpr ControlTemplate Region(int id, int row)
{
    return {.id = id, .kind = ControlKind::ComboList, .row = row, .col = 1};
}

// Rows 0 to 9 hold field n, rows 10 to 12 hold region list n minus 10; OK and Cancel share rows 0
// and 1 in column 2, beside the first two fields.
const ControlTemplate kDlgClubControls[] = {
    Label(kFields[0].label, 0, kFields[0].text), Field(kFields[0], 0),
    Label(kFields[1].label, 1, kFields[1].text), Field(kFields[1], 1),
    Label(kFields[2].label, 2, kFields[2].text), Field(kFields[2], 2),
    Label(kFields[3].label, 3, kFields[3].text), Field(kFields[3], 3),
    Label(kFields[4].label, 4, kFields[4].text), Field(kFields[4], 4),
    Label(kFields[5].label, 5, kFields[5].text), Field(kFields[5], 5),
    Label(kFields[6].label, 6, kFields[6].text), Field(kFields[6], 6),
    Label(kFields[7].label, 7, kFields[7].text), Field(kFields[7], 7),
    Label(kFields[8].label, 8, kFields[8].text), Field(kFields[8], 8),
    Label(kFields[9].label, 9, kFields[9].text), Field(kFields[9], 9),
    Label(kRegions[0].label, 10, kRegions[0].text), Region(kRegions[0].combo, 10),
    Label(kRegions[1].label, 11, kRegions[1].text), Region(kRegions[1].combo, 11),
    Label(kRegions[2].label, 12, kRegions[2].text), Region(kRegions[2].combo, 12),
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 2, .text = "OK",
     .style = platform::CS_DEFAULT},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 1, .col = 2, .text = "Avbryt"},
};

const platform::DialogTemplate kDlgClubTemplate{.id = CDlgClub::IDD, .caption = "Forening", .cx = 280, .cy = 230,
                                         .controls = kDlgClubControls};
const platform::TemplateListing kDlgClubListed{kDlgClubTemplate, __FILE__};

// Get's request for the n-th item of region list A..C in list order.
constexpr int RegionByNumber(int level) { return 4 * 16 + kRegionA + level; }

}  // namespace

CDlgClub::CDlgClub(QWidget* parent) : platform::Dialog(kDlgClubTemplate, parent) {}

bool CDlgClub::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(m_caption);
    for (int k = 0; k < 3; ++k) {
        const RegionPlace& place = kRegions[k];
        platform::Control combo = item(place.combo);
        // Cleared even without a register, so a dialog run with m_clubs null shows three empty
        // lists under the default labels.
        combo.resetContent();
        if (!m_clubs)
            continue;
        const std::string caption = m_clubs->Caption(k);
        // A caption from the register replaces the label; an empty caption keeps the table's text,
        // such as "Region B".
        item(place.label).setText(caption.empty() ? place.text : caption);
        OrgRecord o;
        // Reads entry i of list k until Get returns nonzero; each entry keeps its item code as
        // data, and the one equal to the club's stored code is selected, so with no match the list
        // has no selection.
        for (int i = 0; m_clubs->Get(&o, i, RegionByNumber(k)) == 0; ++i) {
            const int at = combo.addItem(FieldText(o.text, sizeof o.text), o.item);
            if (o.item == m_fields.regions[static_cast<size_t>(k)])
                combo.setSelection(at);
        }
    }
    return true;
}

void CDlgClub::OnOK()
{
    // A list left without a choice keeps the club's code as it was.
    for (int k = 0; k < 3; ++k) {
        platform::Control combo = item(kRegions[k].combo);
        const int at = combo.selection();
        if (at >= 0)
            m_fields.regions[static_cast<size_t>(k)] = static_cast<int>(combo.itemData(at));
    }
    // The codes are in m_fields before the base OnOK ends the dialog, so the caller reads them
    // with the texts after DoModal.
    platform::Dialog::OnOK();
}

void CDlgClub::DoDataExchange(platform::DataExchange& dx)
{
    // Only the ten texts pass through data exchange; the region codes are read from the combos in
    // OnInitDialog and OnOK instead.
    for (size_t i = 0; i < kClubFieldCount; ++i)
        dx.Text(kFields[i].edit, m_fields.text[i]);
}

}  // namespace results
