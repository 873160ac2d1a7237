/*
 * Builds the data check dialog from a layout table: an event filter, a relay limit with a spin,
 * two skip options, the count, a button that checks again, the findings list and OK. Check reads
 * the limit, the filter and the options, clears the list, and has each chosen event's Verify
 * report back through this object's AddError, which adds a row and raises the count. A double
 * click reads the event, relay and target back out of a row and sends the frame there. m_open
 * gates AddError and makes Open refuse a second dialog; Close clears it.
 */
#include "results/ui/dialogs/DlgVerify.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/DataEvent.h"
#include "results/data/ResStrings.h"
#include "results/screens/entries/ShooterSearch.h"
#include "results/ui/base/FormHost.h"
#include "results/ui/dialogs/ResultsPlace.h"

#include <QGridLayout>
#include <QMetaObject>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kDlgVerifyControls[] = {
    {.id = CDlgVerify::IDC_LEVEL_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_17014"},
    {.id = CDlgVerify::IDC_EVENT, .kind = ControlKind::ComboList, .row = 0, .col = 1, .colSpan = 2},
    {.id = CDlgVerify::IDC_RELAY_LIMIT_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_16900"},
    {.id = CDlgVerify::IDC_RELAY_LIMIT, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER,
     .limit = 3},
    {.id = CDlgVerify::IDC_RELAY_LIMIT_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CDlgVerify::IDC_RELAY_LIMIT,
     .min = 1, .max = CDlgVerify::kMaxRelayLimit},
    {.id = CDlgVerify::IDC_SKIP_MISSING, .kind = ControlKind::Check, .row = 2, .col = 0, .colSpan = 3, .key = "IDS_17009"},
    {.id = CDlgVerify::IDC_SKIP_PAYMENT, .kind = ControlKind::Check, .row = 3, .col = 0, .colSpan = 3, .key = "IDS_17011"},
    {.id = CDlgVerify::IDC_COUNT_LABEL, .kind = ControlKind::Static, .row = 4, .col = 0, .key = "IDS_17007"},
    {.id = CDlgVerify::IDC_COUNT, .kind = ControlKind::Edit, .row = 4, .col = 1, .style = platform::CS_READONLY},
    {.id = CDlgVerify::IDC_AGAIN, .kind = ControlKind::Button, .row = 4, .col = 2, .key = "IDS_16901",
     .style = platform::CS_DEFAULT},
    {.id = CDlgVerify::IDC_FINDINGS, .kind = ControlKind::ListView, .row = 5, .col = 0, .colSpan = 3,
     .style = platform::CS_STRETCH},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 6, .col = 2, .text = "OK"},
};

const platform::DialogTemplate kDlgVerifyTemplate{.id = CDlgVerify::IDD, .cx = 222, .cy = 297, .controls = kDlgVerifyControls};
const platform::TemplateListing kDlgVerifyListed{kDlgVerifyTemplate, __FILE__};

struct ListColumn {
    int width;
    bool right;
};
// Width and right alignment of each findings column, in kColEvent to kColText order. Column
// headers are IDS_VERIFY_COLUMN_FIRST plus the index, so this order must match the enum.
constexpr ListColumn kDlgVerifyColumns[] = {{70, false}, {40, true}, {40, true}, {300, false}};

}  // namespace

CDlgVerify::CDlgVerify(FormHost& host, QWidget* parent) : platform::Dialog(kDlgVerifyTemplate, parent), m_host(host)
{
    OnClick(IDC_AGAIN, [this] { Check(); });
    OnNotify(platform::Notify::DoubleClick, IDC_FINDINGS, [this] {
        // Only a finding goes somewhere, not the room below the rows.
        if (const int row = item(IDC_FINDINGS).notifiedRow(); row >= 0)
            OnListDblClk(row);
    });
}

CDlgVerify::~CDlgVerify() = default;

void CDlgVerify::Open(std::unique_ptr<CDlgVerify>& current, FormHost& host, QWidget* owner)
{
    // A dialog that was closed (m_open 0) is not reused. It is destroyed first by the reset, and a
    // fresh one is made in its place.
    if (current && current->m_open) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    current.reset();
    current = std::make_unique<CDlgVerify>(host, owner);
    current->Create();
    current->ShowWindow();
}

bool CDlgVerify::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(ResString(IDS_VERIFY_TITLE));
    // This is set before the first Check below, because AddError drops every finding while m_open
    // is 0.
    m_open = 1;
    m_relayLimit = kMaxRelayLimit;
    item(IDC_RELAY_LIMIT).setNumber(m_relayLimit);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(1, 1);
    }
    platform::Control list = item(IDC_FINDINGS);
    for (int c = 0; c < static_cast<int>(std::size(kDlgVerifyColumns)); ++c)
        list.insertColumn(c, ResString(IDS_VERIFY_COLUMN_FIRST + c), kDlgVerifyColumns[c].width, kDlgVerifyColumns[c].right);
    platform::Control events = item(IDC_EVENT);
    for (const SearchChoice& c : SearchEventChoices(m_host.Competition()))
        events.addItem(c.text, c.data);
    // The first choice is selected, and Check takes its item data as the filter; data 0 checks
    // every event slot.
    events.setSelection(0);
    Check();
    return true;
}

void CDlgVerify::Close()
{
    // Clearing m_open stops later findings and lets Open replace the dialog. The status pane loses
    // the finding text that a double click may have put there.
    m_open = 0;
    m_host.SetStatusText({});
}

void CDlgVerify::OnOK()
{
    Close();
    platform::Dialog::OnOK();
}

void CDlgVerify::OnCancel()
{
    Close();
    platform::Dialog::OnCancel();
}

void CDlgVerify::Check()
{
    platform::Control limit = item(IDC_RELAY_LIMIT);
    bool ok = false;
    // Text that is not a number keeps the previous limit. A number is clamped to 1..999, so 0
    // becomes 1 and 5000 becomes 999. The limit is then written back so the field shows the value
    // used.
    if (const int typed = limit.number(&ok); ok)
        m_relayLimit = std::clamp(typed, 1, kMaxRelayLimit);
    limit.setNumber(m_relayLimit);
    platform::Control events = item(IDC_EVENT);
    const int chosen = events.selection();
    const int filter = chosen >= 0 ? static_cast<int>(events.itemData(chosen)) : 0;
    const int options = (item(IDC_SKIP_MISSING).check() ? CDataEvent::kVerifySkipMissing : 0) |
                        (item(IDC_SKIP_PAYMENT).check() ? CDataEvent::kVerifySkipPayment : 0);

    item(IDC_FINDINGS).resetContent();
    m_errorCount = 0;
    CCompetition& comp = m_host.Competition();
    // Slots are numbered from 1, and a slot without an event object is skipped.
    for (int e = 1; e <= comp.EventSlots(); ++e)
        if (filter == 0 || filter == e)
            if (CDataEvent* event = comp.GetEvent(e))
                event->Verify(m_relayLimit, options, this, comp.Shooters());
    item(IDC_COUNT).setText(std::to_string(m_errorCount));
}

void CDlgVerify::AddError(int event, const std::string& eventName, int relay, int target, const std::string& text)
{
    if (!m_open)
        return;
    platform::Control list = item(IDC_FINDINGS);
    // The event number is kept as the row's item data, so a double click finds the event without
    // parsing the name.
    const int row = list.addItem(eventName, event);
    list.setItemText(row, kColRelay, std::to_string(relay));
    list.setItemText(row, kColTarget, std::to_string(target));
    list.setItemText(row, kColText, text);
    ++m_errorCount;
    // The count is updated per row, so it grows while the check runs; Check writes the same total
    // again at the end.
    item(IDC_COUNT).setText(std::to_string(m_errorCount));
}

void CDlgVerify::OnListDblClk(int row)
{
    platform::Control list = item(IDC_FINDINGS);
    if (row < 0 || row >= list.count())
        return;
    const int event = static_cast<int>(list.itemData(row));
    // Relay and target come back from the row's text; text that is not a number gives 0.
    const int relayNumber = std::atoi(list.itemText(row, kColRelay).c_str());
    const int target = std::atoi(list.itemText(row, kColTarget).c_str());
    ShowResultsPlace(m_host, event, relayNumber, target);
    // After the refresh just posted, whose forms clear the pane as they load.
    QMetaObject::invokeMethod(
        this, [this, text = list.itemText(row, kColText)] { m_host.SetStatusText(text); }, Qt::QueuedConnection);
}

}  // namespace results
