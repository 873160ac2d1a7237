#include "results/ui/ImportCommands.h"

#include "results/ui/MainFrm.h"

#include "platform/files/SystemPath.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/QuitRequest.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/ImportLog.h"
#include "results/data/ImportSource.h"
#include "results/data/ResStrings.h"
#include "results/screens/import/ShooterImport.h"
#include "results/ui/BVResApp.h"
#include "results/ui/base/ProgressPane.h"
#include "results/ui/dialogs/DlgMapEvent.h"

namespace results {

void ImportCommands::ImportShooters()
{
    {
        // Neither the refresh nor the worker's pass runs between the file's
        // first row and its last one stored.
        CBusyGate::Hold busy(m_frame.Busy());
        std::string path;
        const platform::FileRequest request{.initialPath = ".\\*.txt",
                                            .filter = "Tekstfiler (*.txt)|*.txt|Alle filer (*.*)|*.*",
                                            .defaultExtension = "txt"};
        if (platform::CurrentPrompter().ChooseFile(request, path))
            ImportShooterFile(path);
    }
    // The program is to end: no forms are filled for a window about to close.
    if (platform::QuitRequested())
        return;
    m_frame.Refresh(REFRESH_COMP);
    m_frame.Refresh(REFRESH_ALL);
}

namespace {

// The file's size beside the limit, in bytes where megabytes would read alike.
void TellTooLarge(const std::string& path, int64_t size)
{
    const SizeBeyondLimit sizes = SizeBeyondLimitTexts(size, kShooterImportLimit);
    platform::MessageBox(TextImportTooLarge(platform::ShownPath(path), sizes.size, sizes.limit), {},
                         platform::MessageIcon::Stop);
}

}  // namespace

void ImportCommands::ImportShooterFile(const std::string& path)
{
    CImportSource source;
    switch (source.Open(path, kShooterImportLimit)) {
    case ImportRead::Done: break;
    case ImportRead::TooLarge:
        TellTooLarge(path, source.Size());
        return;
    default: platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop); return;
    }
    // Names neither reading gives right: nothing is asked, nothing stored.
    if (const std::string refused = EncodingRefusal(source.Encoding(), TextImportFileNamed(platform::ShownPath(path)));
        !refused.empty()) {
        platform::MessageBox(refused, {}, platform::MessageIcon::Stop);
        return;
    }
    CBVResApp& app = m_frame.App();
    CProgressPane progress([this](std::string_view text) { m_frame.SetStatusText(text); }, &m_frame);
    CShooterImport import(app.comp);
    const ImportRead read = import.MapFile(
        source,
        [&app](const std::string& name) -> std::optional<int> {
            CDlgMapEvent dialog(app.comp);
            dialog.m_text = name;
            if (dialog.DoModal() != platform::IDOK)
                return std::nullopt;
            return dialog.m_event;
        },
        [&progress](int percent, int) {
            progress.Show(TextImportReading(percent), percent == 0);
            return !platform::QuitRequested();
        });
    progress.Done();
    switch (read) {
    case ImportRead::Stopped: platform::MessageBox(ResString(IDS_IMPORT_CANCELLED)); return;
    case ImportRead::TooLarge:
        // It grew past the limit while it was read.
        TellTooLarge(path, kShooterImportLimit + 1);
        return;
    case ImportRead::ReadError:
        // The rows before the error are stored.
        platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop);
        break;
    default: break;
    }
    if (const int question = import.WarningQuestion();
        question != 0 && platform::MessageBox(ResString(question), {}, platform::MessageIcon::Question,
                                              platform::MessageButtons::YesNo) != platform::IDYES)
        return;

    CImportLog log;
    const bool logged = log.Open(kImportLogPath);
    if (!logged)
        platform::MessageBox(ResString(IDS_IMPORT_NO_LOG));
    ImportRead storing;
    {
        platform::WaitCursor wait;
        // The second reading stores what the first one saw, and no more. A
        // stop the system asks for (the program is to end) ends it after
        // the row being stored.
        storing = import.StoreFile(source, app.persons, log, app.log, [&progress](int percent, int line) {
            progress.Show(TextImportStoring(percent, line), percent == 0);
            return !platform::QuitRequested();
        });
        progress.Done();
        if (storing == ImportRead::Stopped)
            log.Line(TextImportStopped(import.LastLineStored()) + "\r\n");
        log.Close();
    }
    const ImportStoreResult& stored = import.Stored();
    BV_LOG(m_log, 20, "Import: %d rows stored, %d left out%s", stored.stored, stored.skipped,
           storing == ImportRead::Stopped ? ", stopped" : "");
    std::string told = TextImportSummary(stored.stored, stored.skipped, platform::ShownPath(kImportLogPath), logged);
    if (storing == ImportRead::Stopped)
        told = TextImportStopped(import.LastLineStored()) + "\n" + told;
    platform::MessageBox(told, {}, stored.skipped > 0 || storing == ImportRead::Stopped
                                       ? platform::MessageIcon::Exclamation
                                       : platform::MessageIcon::Information);
}

}  // namespace results
