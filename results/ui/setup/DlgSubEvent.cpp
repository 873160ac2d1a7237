/*
 * The dialog for one sub-event. A checkable list offers every part the sub-event can sum: the
 * sub-events of the competition's other events and the own event's series, each row holding its
 * part value as item data. OnInitDialog fills the list and ticks the parts named in the incoming
 * code, along with the start-score check. OnOK turns the ticked rows and the start score back into
 * a code, and closes only when the code can hold them.
 */
#include "results/ui/setup/DlgSubEvent.h"

#include "platform/ui/TemplateList.h"
#include "results/data/CompetitionItems.h"
#include "results/data/Competition.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/setup/SubEventCode.h"

#include <QGridLayout>

#include <vector>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kDlgSubEventControls[] = {
    {.id = CDlgSubEvent::IDC_NUMBER_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0},
    {.id = CDlgSubEvent::IDC_NUMBER, .kind = ControlKind::Edit, .row = 0, .col = 1, .style = platform::CS_READONLY},
    {.id = CDlgSubEvent::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0},
    {.id = CDlgSubEvent::IDC_NAME, .kind = ControlKind::Edit, .row = 1, .col = 1, .limit = CDlgSubEvent::kNameChars},
    {.id = CDlgSubEvent::IDC_PARTS_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .colSpan = 2},
    {.id = CDlgSubEvent::IDC_PARTS, .kind = ControlKind::ListView, .row = 3, .col = 0, .colSpan = 2,
     .style = platform::CS_CHECKBOXES | platform::CS_STRETCH},
    {.id = CDlgSubEvent::IDC_START_SCORE, .kind = ControlKind::Check, .row = 4, .col = 0},
    {.id = CDlgSubEvent::IDC_START_SCORE_LABEL, .kind = ControlKind::Static, .row = 4, .col = 1},
    {.id = CDlgSubEvent::IDC_SETTLEMENT, .kind = ControlKind::Check, .row = 5, .col = 0},
    {.id = CDlgSubEvent::IDC_SETTLEMENT_LABEL, .kind = ControlKind::Static, .row = 5, .col = 1},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 2, .text = "OK",
     .style = platform::CS_DEFAULT},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 1, .col = 2, .text = "Avbryt"},
};

const platform::DialogTemplate kDlgSubEventTemplate{
    .id = CDlgSubEvent::IDD, .caption = "<Sub event>", .cx = 260, .cy = 200, .controls = kDlgSubEventControls};
const platform::TemplateListing kDlgSubEventListed{kDlgSubEventTemplate, __FILE__};

constexpr int kLabelIds[CDlgSubEvent::kLabelCount] = {CDlgSubEvent::IDC_NUMBER_LABEL, CDlgSubEvent::IDC_NAME_LABEL, CDlgSubEvent::IDC_PARTS_LABEL,
                                           CDlgSubEvent::IDC_START_SCORE_LABEL, CDlgSubEvent::IDC_SETTLEMENT_LABEL};

}  // namespace

CDlgSubEvent::CDlgSubEvent(CCompetition& comp, int event, QWidget* parent)
    : platform::Dialog(kDlgSubEventTemplate, parent), m_comp(comp), m_event(event)
{
    // The list's spare width goes to the fields' column, and each check box
    // stands right before its label rather than at the far side of the
    // labels' column.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Column 0 keeps its width, and column 1 takes all the stretch.
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(1, 1);
        for (int id : {IDC_START_SCORE, IDC_SETTLEMENT})
            grid->setAlignment(item(id).widget(), Qt::AlignRight | Qt::AlignVCenter);
    }
}

bool CDlgSubEvent::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(m_caption);
    platform::Control list = item(IDC_PARTS);
    // Column 0 holds only the check box; columns 1 and 2 show the event and the part's name.
    list.insertColumn(0, "", 25);
    list.insertColumn(1, "\xD8velse", 100);
    list.insertColumn(2, "Serie/del\xF8velse", 100);
    // The list must be filled before ticking, because parts are found by their item data. A part
    // in the code with no row, because its event is gone or SubEventPartFits refuses it, stays
    // unticked and is dropped from the code at OK.
    FillParts();
    const SubEventParts parts = ReadSubEventCode(m_code);
    // This is set before the exchange below, so the start-score check shows the code's value.
    m_startScore = parts.startScore ? 1 : 0;
    for (intptr_t part : parts.parts)
        if (int row = list.findItemData(part); row >= 0)
            list.setItemCheck(row, true);
    UpdateData(false);
    return true;
}

// The other events' sub-events first, then the event's own series; a part
// the code cannot name is not offered.
void CDlgSubEvent::FillParts()
{
    platform::Control list = item(IDC_PARTS);
    list.resetContent();
    auto add = [&](intptr_t part, const std::string& event, const std::string& name) {
        if (!SubEventPartFits(part))
            return;
        const int row = list.addItem("", part);
        list.setItemText(row, 1, event);
        list.setItemText(row, 2, name);
    };
    CBVConfig& comp = m_comp.Comp();
    for (int j = 1; j <= EventCount(comp); ++j) {
        // The own event is skipped here, as is any number GetEvent returns null for. Each other
        // event j offers its sub-events 1..count as OtherEventPart(j, k).
        CDataEvent* other = j != m_event ? m_comp.GetEvent(j) : nullptr;
        if (!other)
            continue;
        const std::string event = ::ReadItem(comp, CompItems::EventName(j));
        for (int k = 1; k <= IndexCount(::ReadItem(comp, CompItems::EventSubEvents(j))); ++k)
            add(OtherEventPart(j, k), event, ::ReadItem(other->Settings(), EventItems::SubEventName(k)));
    }
    CDataEvent* own = m_comp.GetEvent(m_event);
    // Without the own event no series are offered, but the other events' parts stay in the list.
    if (!own)
        return;
    const std::string event = ::ReadItem(comp, CompItems::EventName(m_event));
    // The own series go in as their plain number s.
    for (int s = 1; s <= IndexCount(::ReadItem(comp, CompItems::EventSeries(m_event))); ++s)
        add(s, event, ::ReadItem(own->Settings(), EventItems::SeriesName(s)));
}

void CDlgSubEvent::DoDataExchange(platform::DataExchange& dx)
{
    // The labels are set in kLabelIds order, which follows the Label enum; m_labels[kNumberLabel]
    // goes to IDC_NUMBER_LABEL, and so on.
    if (!dx.Saving())
        for (int i = 0; i < kLabelCount; ++i)
            item(kLabelIds[i]).setText(m_labels[static_cast<size_t>(i)]);
    dx.Text(IDC_NUMBER, m_number);
    dx.Text(IDC_NAME, m_name);
    dx.MaxChars(IDC_NAME, m_name, kNameChars);
    dx.Check(IDC_START_SCORE, m_startScore);
    dx.Check(IDC_SETTLEMENT, m_settlement);
}

// A code cut in the middle of a link would name another event's part, so
// too many parts are refused whole and the user takes some away.
void CDlgSubEvent::OnOK()
{
    if (!UpdateData(true))
        return;
    platform::Control list = item(IDC_PARTS);
    std::vector<intptr_t> ticked;
    // Parts are gathered in list order: the other events' sub-events first, then the own series.
    for (int row = 0; row < list.count(); ++row)
        if (list.itemCheck(row))
            ticked.push_back(list.itemData(row));
    std::string code;
    // On refusal m_code keeps its old value and the dialog stays open.
    if (!WriteSubEventCode(m_startScore != 0, ticked, code)) {
        platform::MessageBox(TextSubEventTooLong(), {}, platform::MessageIcon::Exclamation);
        return;
    }
    m_code = code;
    EndDialog(platform::IDOK);
}

}  // namespace results
