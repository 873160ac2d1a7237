/*
 * Builds the event-mapping dialog from a layout table: the file's event name read-only at the top,
 * a list of the competition's events in use below it, and OK and Avbryt beside them. On opening it
 * fills the list and records in m_events the event number behind each row, so that OnOK can turn
 * the chosen row back into the event number the caller reads from m_event.
 */
#include "results/ui/dialogs/DlgMapEvent.h"

#include "platform/system/Codepage.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"

#include <QGridLayout>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The file's name above the competition's events, the buttons beside them.
const ControlTemplate kDlgMapEventControls[] = {
    {.id = CDlgMapEvent::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 0, .style = platform::CS_READONLY},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 1, .text = "OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgMapEvent::IDC_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 1, .col = 1, .text = "Avbryt"},
    {.id = CDlgMapEvent::IDC_EVENT, .kind = ControlKind::ComboList, .row = 2, .col = 0},
};

const platform::DialogTemplate kDlgMapEventTemplate{.id = CDlgMapEvent::IDD, .cx = 220, .cy = 62, .controls = kDlgMapEventControls};
const platform::TemplateListing kDlgMapEventListed{kDlgMapEventTemplate, __FILE__};

}  // namespace

CDlgMapEvent::CDlgMapEvent(CCompetition& comp, QWidget* parent) : platform::Dialog(kDlgMapEventTemplate, parent), m_comp(comp)
{
}

bool CDlgMapEvent::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(platform::Ansi("Sammenknytting av øvelse ved import"));
    item(IDC_LABEL).setText("Velg hold for import");
    item(IDC_NAME).setText(m_text);
    // Column 0 holds the name and the list, so it takes any extra width and the buttons in column
    // 1 keep theirs.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->setColumnStretch(0, 1);
    platform::Control list = item(IDC_EVENT);
    list.resetContent();
    m_events.clear();
    const int events = EventCount(m_comp.Comp());
    for (int e = 1; e <= events; ++e) {
        // An event whose in-use item reads 0 is left out, so rows and event numbers can differ.
        // With events 1 and 3 in use, row 1 stands for event 3, and m_events keeps that mapping.
        if (::ReadItem(m_comp.Comp(), CompItems::EventInUse(e)) == 0)
            continue;
        list.addItem(::ReadItem(m_comp.Comp(), CompItems::EventName(e)), e);
        m_events.push_back(e);
    }
    // Nothing is chosen at the start, so OK without a choice leaves m_event as the caller set it.
    list.setSelection(-1);
    return true;
}

void CDlgMapEvent::OnOK()
{
    const int chosen = item(IDC_EVENT).selection();
    // No choice gives -1 here and fails the bounds check, so m_event stays as it was.
    if (!m_events.empty() && chosen >= 0 && chosen < static_cast<int>(m_events.size()))
        m_event = m_events[static_cast<size_t>(chosen)];
    platform::Dialog::OnOK();
}

}  // namespace results
