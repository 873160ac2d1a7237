// The main frame's shooter import: a file of shooters read, its events
// mapped onto the competition's and its rows stored
// (results/screens/import/ holds what needs no window). The file is read
// twice and never held whole: once to map its event names and find the
// warnings, once to store. The message pane says how far it has come; at the
// end a message says how many rows were stored and left out, and where the
// log of the rows left out is.
#include "results/ui/MainFrm.h"

#include "platform/files/SystemPath.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/ImportLog.h"
#include "results/data/ImportSource.h"
#include "results/data/ResStrings.h"
#include "results/screens/import/ShooterImport.h"
#include "results/ui/BVResApp.h"
#include "results/ui/ProgressPane.h"
#include "results/ui/dialogs/DlgMapEvent.h"

namespace results {

void CMainFrame::ImportShooters()
{
    {
        // Neither the refresh nor the worker's pass runs between the file's
        // first row and its last one stored.
        CBusyGate::Hold busy(m_busy);
        std::string path;
        const platform::FileRequest request{.initialPath = ".\\*.txt",
                                            .filter = "Tekstfiler (*.txt)|*.txt|Alle filer (*.*)|*.*",
                                            .defaultExtension = "txt"};
        if (platform::CurrentPrompter().ChooseFile(request, path))
            ImportShooterFile(path);
    }
    Refresh(REFRESH_COMP);
    Refresh(REFRESH_ALL);
}

void CMainFrame::ImportShooterFile(const std::string& path)
{
    CImportSource source;
    switch (source.Open(path, kShooterImportLimit)) {
    case ImportRead::Done: break;
    case ImportRead::TooLarge:
        platform::MessageBox(TextImportTooLarge(platform::ShownPath(path), MegabytesText(source.Size()),
                                                MegabytesText(kShooterImportLimit)),
                             {}, platform::MessageIcon::Stop);
        return;
    default: platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop); return;
    }
    CProgressPane progress([this](std::string_view text) { SetStatusText(text); }, this);
    CShooterImport import(m_app.comp);
    const ImportRead read = import.MapFile(
        source,
        [this](const std::string& name) -> std::optional<int> {
            CDlgMapEvent dialog(m_app.comp);
            dialog.m_text = name;
            if (dialog.DoModal() != platform::IDOK)
                return std::nullopt;
            return dialog.m_event;
        },
        [&progress](int percent) { progress.Show(TextImportReading(percent), percent == 0); });
    switch (read) {
    case ImportRead::Stopped: platform::MessageBox(ResString(IDS_IMPORT_CANCELLED)); return;
    case ImportRead::TooLarge:
        // It grew past the limit while it was read.
        platform::MessageBox(TextImportTooLarge(platform::ShownPath(path), MegabytesText(kShooterImportLimit + 1),
                                                MegabytesText(kShooterImportLimit)),
                             {}, platform::MessageIcon::Stop);
        return;
    case ImportRead::ReadError:
        // The rows before the error are stored.
        platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop);
        break;
    default: break;
    }
    if (const int question = import.WarningQuestion();
        question != 0 && platform::MessageBox(ResString(question), {}, platform::MessageIcon::None,
                                              platform::MessageButtons::YesNo) != platform::IDYES)
        return;

    CImportLog log;
    const bool logged = log.Open(kImportLogPath);
    if (!logged)
        platform::MessageBox(ResString(IDS_IMPORT_NO_LOG));
    {
        platform::WaitCursor wait;
        // The second reading stores what the first one saw, and no more.
        import.StoreFile(source, m_app.persons, log, m_app.log,
                         [&progress](int percent) { progress.Show(TextImportStoring(percent), percent == 0); });
        log.Close();
    }
    const ImportStoreResult& stored = import.Stored();
    BV_LOG(m_log, 20, "Import: %d rows stored, %d left out", stored.stored, stored.skipped);
    platform::MessageBox(TextImportSummary(stored.stored, stored.skipped, platform::ShownPath(kImportLogPath), logged),
                         {}, stored.skipped > 0 ? platform::MessageIcon::Exclamation : platform::MessageIcon::Information);
}

}  // namespace results
