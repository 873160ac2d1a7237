/*
 * Moves competition data through a folder the user picks: OnNames passes it to
 * MediaTransfer::CopyNames, OnResults has the range's exchange send results there, and OnDelete
 * removes prefixed files from it. Each action first asks for the folder through ChooseMedium,
 * which starts from the folder stored in the profile; names and results store the chosen folder
 * back. The check box m_activeRelay decides whether results go out for every lane up to the
 * range's next active lane or for the one relay typed in the edit. For results programs whose
 * format goes by relay, the box is hidden and held at 0.
 */
#include "range/ui/setup/DlgMedia.h"

#include "foundation/exchange/BVExch.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/ui/windows/FolderDialog.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"
#include "range/exchange/MediaTransfer.h"
#include "range/run/RangeControl.h"

#include <QGridLayout>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The relay edit takes up to four digits and its spin runs from 1 to 9999; the buttons sit in
// column 4, leaving column 3 empty for the stretch set in the constructor.
const ControlTemplate kDlgMediaControls[] = {
    {.id = CDlgMedia::IDC_ACTIVE, .kind = ControlKind::Check, .row = 0, .col = 0, .colSpan = 3,
     .key = "IDS_MEDIA_CHECK_ACTIVE"},
    {.id = CDlgMedia::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_MEDIA_STATIC_RELAY"},
    {.id = CDlgMedia::IDC_RELAY, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER, .limit = 4},
    {.id = CDlgMedia::IDC_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgMedia::IDC_RELAY, .min = 1, .max = 9999},
    {.id = CDlgMedia::IDC_NAMES, .kind = ControlKind::Button, .row = 0, .col = 4, .key = "IDS_MEDIA_BUTTON_NAME"},
    {.id = CDlgMedia::IDC_RESULTS, .kind = ControlKind::Button, .row = 1, .col = 4, .key = "IDS_MEDIA_BUTTON_RES"},
    {.id = CDlgMedia::IDC_DELETE, .kind = ControlKind::Button, .row = 2, .col = 4, .key = "IDS_MEDIA_DEL"},
    {.id = CDlgMedia::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 5, .key = "IDS_MEDIA_BUTTON_OK",
     .style = platform::CS_DEFAULT},
};

const platform::DialogTemplate kDlgMediaTemplate{
    .id = CDlgMedia::IDD, .captionKey = "IDS_MEDIA_TITLE", .cx = 293, .cy = 62, .controls = kDlgMediaControls};
const platform::TemplateListing kDlgMediaListed{kDlgMediaTemplate, __FILE__};

// The results formats of these programs are by relay: there is no active
// relay to send.
bool NeedsRelay(int resultsProgram)
{
    // Programs 3, 4, 5 and 7 give true; 0 or 6, for example, give false.
    return (resultsProgram >= 3 && resultsProgram <= 5) || resultsProgram == 7;
}

}  // namespace

CDlgMedia::CDlgMedia(RangeObjects& objects, RangeControl& range, QWidget* parent) : platform::Dialog(kDlgMediaTemplate, parent), m_obj(objects), m_range(range)
{
    // The spare width goes between the relay and the buttons.
    if (auto* grid = dynamic_cast<QGridLayout*>(layout()))
        grid->setColumnStretch(3, 1);
    OnClick(IDC_ACTIVE, [this] { OnActive(); });
    OnClick(IDC_NAMES, [this] { OnNames(); });
    OnClick(IDC_RESULTS, [this] { OnResults(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
    OnClick(IDC_OK, [this] { OnOK(); });
}

bool CDlgMedia::OnInitDialog()
{
    // Setting 0 before UpdateData(false) puts a clear box on screen, and hiding the box keeps the
    // user from changing it.
    if (NeedsRelay(ResultsProgram())) {
        m_activeRelay = 0;
        item(IDC_ACTIVE).hide();
    }
    UpdateData(false);
    // Brings the relay field into line with the box, so it shows on opening only when the box is
    // clear.
    OnActive();
    return true;
}

void CDlgMedia::DoDataExchange(platform::DataExchange& dx)
{
    dx.Check(IDC_ACTIVE, m_activeRelay);
    dx.Text(IDC_RELAY, m_relay);
}

void CDlgMedia::OnActive()
{
    // Reading first makes m_activeRelay reflect the click that called this, before the relay field
    // is shown or hidden.
    UpdateData(true);
    bool chosen = m_activeRelay == 0;
    for (int id : {IDC_RELAY_LABEL, IDC_RELAY, IDC_SPIN})
        item(id).show(chosen);
}

int CDlgMedia::ResultsProgram() { return m_obj.RangeInt(RangeItems::kResultsProgram); }

std::string CDlgMedia::Prefix()
{
    CBVConfig& comp = m_obj.comp.CompConfig();
    // Without an open competition configuration, the item's default prefix is used, so copy and
    // delete still have a prefix to go by.
    return comp.IsOpen() ? ReadItem(comp, CompSettings::kPrefix) : std::string(CompSettings::kPrefix.defaultValue);
}

std::string CDlgMedia::ExchangeFolder()
{
    CBVConfig& range = m_obj.settings.Config();
    // An unopened range configuration gives an empty folder to normalise instead of a read from
    // it.
    return CBVExch::NormalizeFolder(range.IsOpen() ? CRangeSettings::ReadExchangeFolder(range) : "");
}

bool CDlgMedia::ChooseMedium(std::string& folder)
{
    // Reads the controls first, so m_activeRelay and m_relay hold what is on screen when the
    // caller acts after the folder dialog.
    UpdateData(true);
    std::string start = platform::Profile().GetString(kProfileSection, kProfileKey, "");
    std::string title = platform::TextOfKey("IDS_MEDIA_PATH");
    CFolderDialog dlg(title.c_str(), start.c_str(), this, 1);
    // Any result other than 1, such as a cancel, leaves folder untouched and makes the caller
    // stop.
    if (dlg.DoModal() != 1)
        return false;
    folder = dlg.GetFolderPath();
    return true;
}

void CDlgMedia::OnNames()
{
    std::string folder;
    if (!ChooseMedium(folder))
        return;
    platform::Profile().WriteString(kProfileSection, kProfileKey, folder);
    int program = ResultsProgram();
    // An unknown program is logged and falls back to 0, so the copy still runs in that format.
    if (!MediaTransfer::KnownResultsProgram(program)) {
        BV_LOG(m_obj.log, 90, "Ukjent resultatprogram valgt (%d) - bruker BVRes format", program);
        program = 0;
    }
    MediaTransfer::CopyNames(folder, ExchangeFolder(), program, Prefix());
}

void CDlgMedia::OnResults()
{
    std::string folder;
    if (!ChooseMedium(folder))
        return;
    platform::Profile().WriteString(kProfileSection, kProfileKey, folder);
    // Every lane up to the last one the range has.
    if (m_activeRelay != 0)
        m_range.exchange.SendResults(0, 0, m_obj.lanes.NextActiveLane(0), 0, folder.c_str());
    else
        m_range.exchange.SendResults(m_relay, m_relay, 1, 0, folder.c_str());
}

void CDlgMedia::OnDelete()
{
    std::string folder;
    if (!ChooseMedium(folder))
        return;
    // The exchange folder holds what the results program has still to read.
    if (MediaTransfer::SameFolder(folder, ExchangeFolder())) {
        platform::MessageBox(platform::TextOfKey("IDS_MEDIA_EXCHFOLDER"), {}, platform::MessageIcon::Stop);
        return;
    }
    // The question ends with the folder in normalised form on its own line, so the user sees which
    // folder will be cleared.
    std::string question = platform::TextOfKey("IDS_MEDIA_ASKDEL") + "\n" + CBVExch::NormalizeFolder(folder);
    if (platform::MessageBox(question, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo) !=
        platform::IDYES)
        return;
    // Only a Yes answer gets here; files are chosen by the same competition prefix that the name
    // copy uses.
    MediaTransfer::DeleteFiles(folder, Prefix());
}
