/*
 * Shows how a port search is going. Watch gives the dialog the search and a function that stops
 * it. Each WM_SEARCHSTEPS message makes the dialog take the search's queued steps and apply them,
 * in order, to the caption, the job list or the progress bar. Cancel sets the cancel flag, calls
 * the stop function, shows what is still queued and hides the window.
 */
#include "range/ui/setup/DlgBusy.h"

#include "platform/ui/TemplateList.h"
#include "range/setup/PortSearch.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kDlgBusyControls[] = {
    // Nothing the search does writes here; the box keeps it out of sight.
    {.id = CDlgBusy::IDC_TEXT, .kind = ControlKind::Edit, .row = 0, .col = 0, .colSpan = 2,
     .style = platform::CS_READONLY | platform::CS_NOBORDER | platform::CS_HIDDEN},
    {.id = CDlgBusy::IDC_JOBS, .kind = ControlKind::ListBox, .row = 1, .col = 0, .colSpan = 2,
     .style = platform::CS_STRETCH},
    {.id = CDlgBusy::IDC_PROGRESS, .kind = ControlKind::Progress, .row = 2, .col = 0, .min = 0, .max = 100},
    {.id = CDlgBusy::IDC_CANCEL, .kind = ControlKind::Button, .row = 2, .col = 1, .key = "IDS_DLGBUSY_CANCEL"},
};

const platform::DialogTemplate kDlgBusyTemplate{.id = CDlgBusy::IDD, .cx = 220, .cy = 130, .controls = kDlgBusyControls};
const platform::TemplateListing kDlgBusyListed{kDlgBusyTemplate, __FILE__};

}  // namespace

CDlgBusy::CDlgBusy(QWidget* parent) : platform::Dialog(kDlgBusyTemplate, parent)
{
    OnClick(IDC_CANCEL, [this] { Stop(); });
}

CDlgBusy::~CDlgBusy() { m_post.Close(); }

void CDlgBusy::Watch(PortSearch* search, std::function<void()> stop)
{
    m_search = search;
    m_stop = std::move(stop);
}

bool CDlgBusy::OnInitDialog()
{
    item(IDC_PROGRESS).setRange(0, 100);
    item(IDC_PROGRESS).setPos(0);
    item(IDC_CANCEL).setTextKey("IDS_DLGBUSY_CANCEL");
    m_cancelRequested = false;
    return true;
}

// Only WM_SEARCHSTEPS is handled, and every message returns 0.
intptr_t CDlgBusy::OnMessage(int message, intptr_t, intptr_t)
{
    if (message == WM_SEARCHSTEPS)
        ShowSteps();
    return 0;
}

void CDlgBusy::ShowSteps()
{
    // Until Watch has given a search, the steps message does nothing.
    if (!m_search)
        return;
    platform::Control jobs = item(IDC_JOBS);
    for (const PortSearch::Step& step : m_search->TakeSteps()) {
        switch (step.kind) {
        case PortSearch::Step::Caption: SetCaption(step.text); break;
        case PortSearch::Step::AddLine: jobs.addItem(step.text); break;
        // A step can overwrite the line before it, such as a changing count. On an empty list it
        // only adds the line.
        case PortSearch::Step::ReplaceLastLine:
            if (jobs.count() > 0)
                jobs.deleteItem(jobs.count() - 1);
            jobs.addItem(step.text);
            break;
        case PortSearch::Step::Progress: item(IDC_PROGRESS).setPos(step.value); break;
        }
    }
    // The newest line is selected, so the latest step is the one marked.
    if (jobs.count() > 0)
        jobs.setSelection(jobs.count() - 1);
}

// Gives the job list's texts from top to bottom.
std::vector<std::string> CDlgBusy::Lines() const
{
    std::vector<std::string> lines;
    platform::Control jobs = item(IDC_JOBS);
    for (int i = 0; i < jobs.count(); ++i)
        lines.push_back(jobs.itemText(i));
    return lines;
}

void CDlgBusy::Stop()
{
    m_cancelRequested = true;
    // The worker ends within its next look; what it did so far stays shown.
    if (m_stop)
        m_stop();
    // Steps the worker queued before it stopped still reach the list before the window hides.
    ShowSteps();
    ShowWindow(false);
}
