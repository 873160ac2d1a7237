/*
 * Exchanges one event's data with an external medium, with a relay number field bounded
 * 1..kHighestRelay and buttons that write name files or read results. Each button first validates
 * the relay through DoDataExchange. It then asks for a folder, starting from the event's last one
 * and remembering the new one. Finally it builds a MediaRelay from the exchange prefix, the relay
 * and the event's first and last target, and hands it to the medium exchange.
 */
#include "results/ui/exchange/DlgImpExp.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/ui/windows/FolderDialog.h"
#include "platform/files/WriteRefusals.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/exchange/MediaExchange.h"

namespace results {
namespace {

using platform::ControlKind;

const platform::ControlTemplate kMediaControls[] = {
    {.id = CDlgImpExp::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "Lag nr"},
    {.id = CDlgImpExp::IDC_RELAY, .kind = ControlKind::Edit, .row = 0, .col = 1,
     .style = platform::CS_NUMBER | platform::CS_RIGHT, .limit = 3},
    {.id = CDlgImpExp::IDC_SPIN, .kind = ControlKind::Spin, .row = 0, .col = 2, .buddy = CDlgImpExp::IDC_RELAY, .min = 1,
     .max = CDlgImpExp::kHighestRelay},
    {.id = CDlgImpExp::IDC_EXPORT, .kind = ControlKind::Button, .row = 1, .col = 0, .colSpan = 3,
     .text = "Skriv navnefiler til eksternt medie"},
    {.id = CDlgImpExp::IDC_IMPORT, .kind = ControlKind::Button, .row = 2, .col = 0, .colSpan = 3,
     .text = "Les resultater fra eksternt medie"},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 3, .col = 2, .text = "Lukk",
     .style = platform::CS_DEFAULT},
};
const platform::DialogTemplate kMediaDialog{.id = CDlgImpExp::IDD, .cx = 170, .cy = 80, .controls = kMediaControls};
const platform::TemplateListing kMediaDialogListed{kMediaDialog, __FILE__};

}  // namespace

CDlgImpExp::CDlgImpExp(CCompetition& comp, int event, QWidget* parent)
    : Dialog(kMediaDialog, parent), m_comp(comp), m_event(event)
{
    OnClick(IDC_EXPORT, [this] { ExportNames(); });
    OnClick(IDC_IMPORT, [this] { ImportResults(); });
}

bool CDlgImpExp::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The spin range is set again on opening, matching the template and the bounds in
    // DoDataExchange.
    item(IDC_SPIN).setRange(1, kHighestRelay);
    return true;
}

void CDlgImpExp::DoDataExchange(platform::DataExchange& dx)
{
    dx.Text(IDC_RELAY, m_relay);
    // A relay outside 1..kHighestRelay makes UpdateData fail, so neither export nor import runs.
    dx.MinMax(IDC_RELAY, m_relay, 1, kHighestRelay);
}

bool CDlgImpExp::ChooseMedium(std::string& folder)
{
    CDataEvent* event = m_comp.GetEvent(m_event);
    // With no event object there is no folder to start from or store, and the action stops.
    if (!event)
        return false;
    CFolderDialog dialog("Finn ekstern folder", event->mediaFolder.c_str(), this);
    // Only a result of 1 accepts the folder, and the chosen folder is kept on the event as the
    // next starting point.
    if (dialog.DoModal() != 1)
        return false;
    folder = dialog.GetFolderPath();
    event->mediaFolder = folder;
    return true;
}

namespace {

MediaRelay RelayOf(CCompetition& comp, int event, int relay)
{
    MediaRelay r;
    r.prefix = ::ReadItem(comp.Exch(), ExchItems::EventPrefix(event));
    r.relay = relay;
    r.firstLane = ::ReadItem(comp.Comp(), CompItems::EventFirstTarget(event));
    r.lastLane = ::ReadItem(comp.Comp(), CompItems::EventLastTarget(event));
    return r;
}

}  // namespace

void CDlgImpExp::ExportNames()
{
    if (!UpdateData(true))
        return;
    std::string medium;
    if (!ChooseMedium(medium))
        return;
    // The count of files that failed is the size of the list the export returns.
    const size_t failed = ExportNamesToMedium(RelayOf(m_comp, m_event, m_relay), medium, ".\\sponsor.txt").size();
    // Files the medium refused are told here, in one box with why, and not
    // again by the form that opened the dialog.
    if (const std::vector<platform::WriteRefusal> refused = platform::TakeWriteRefusals(); !refused.empty()) {
        platform::MessageBox(WriteRefusalMessage(refused, TextMediaWriteFailed()), {},
                             platform::MessageIcon::Exclamation);
        return;
    }
    // When nothing was refused but files still failed, each failure gets its own box; two failures
    // give two boxes.
    for (size_t i = 0; i < failed; ++i)
        platform::MessageBox(TextMediaWriteFailed(), {}, platform::MessageIcon::Exclamation);
}

void CDlgImpExp::ImportResults()
{
    if (!UpdateData(true))
        return;
    std::string medium;
    if (!ChooseMedium(medium))
        return;
    // The event's series count, read from the competition items, tells the import how many series
    // to read.
    const int series = ::ReadItem(m_comp.Comp(), CompItems::EventSeries(m_event));
    ImportResultsFromMedium(RelayOf(m_comp, m_event, m_relay), medium, series);
}

}  // namespace results
