#include "results/ui/FileCommands.h"

#include "platform/ui/Prompter.h"
#include "results/data/DataEvent.h"
#include "results/data/EventItems.h"
#include "results/lists/DataList.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/forms/FormReport.h"

#include <QTimer>

namespace results {

// The exports take every entry, each on a request of its own: the classes,
// letters and ranges in the program's request are the report form's choice
// for its lists, and a list it refused still holds them.
void FileCommands::ExportShooters()
{
    ListRequest request;
    m_frame.App().list.ExportShooters(request);
}

void FileCommands::ExportRelay()
{
    CBVResApp& app = m_frame.App();
    const int e = m_frame.Ctx(kCtxEvent);
    CDataEvent* event = e == EVENT_TEAMS ? nullptr : app.comp.GetEvent(e);
    const int relayNumber =
        event ? ::ReadItem(event->Settings(), EventItems::RelayNumber(m_frame.Ctx(kCtxRelay))) : 0;
    // Without a relay there is nothing to export: an empty export0.txt
    // would only stand for a relay that does not exist.
    if (relayNumber == 0) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    ListRequest request;
    request.event = static_cast<uint16_t>(e);
    app.list.ExportRelay(request, relayNumber);
}

void FileCommands::RenumberRelays()
{
    const int e = m_frame.Ctx(kCtxEvent);
    CDataEvent* event = e == EVENT_TEAMS ? nullptr : m_frame.App().comp.GetEvent(e);
    if (!event) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    // Another computer holding the event's settings keeps the old numbers.
    if (const int rc = event->RenumberRelays(); rc != 0) {
        BV_LOG(m_log, 80, "Relays of event %d not renumbered (%d)", e, rc);
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    platform::PostMessage(&m_frame, WM_FRAME_REFRESH, FORMID_TREE, REFRESH_EVENT);
}

void FileCommands::OnFilePrint()
{
    if (auto* report = dynamic_cast<CFormReport*>(m_frame.Panes().UpperForm()))
        report->OnPrint();
}

// The preview's Print closes the preview and prints as the report form's
// print button does, once the preview's own handler has returned.
void FileCommands::WirePreviewPrint()
{
    m_frame.App().list.report.previewPrint = [this] {
        QTimer::singleShot(0, &m_frame, [this] { m_frame.RouteCommand(MainFrmResources::ID_FILE_PRINT); });
    };
}

void FileCommands::UnwirePreviewPrint() { m_frame.App().list.report.previewPrint = nullptr; }

}  // namespace results
