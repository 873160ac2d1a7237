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
#include "results/screens/import/ImportFile.h"
#include "results/screens/import/ShooterImport.h"
#include "results/ui/BVResApp.h"
#include "results/ui/ProgressPane.h"
#include "results/ui/dialogs/DlgMapEvent.h"

namespace results {
namespace {

// Reads the file once through, each row to `row`, the pane told how far the
// reading has come. A read error is told, and the rows before it stay.
ImportRead ReadRows(CImportSource& source, CProgressPane& progress, std::string (*text)(int),
                    const std::function<bool(const ImportLine&)>& row, int64_t upTo = -1)
{
    const int64_t whole = upTo >= 0 ? upTo : source.Size();
    CImportReader reader([&](const ImportLine& line) {
        if (!row(line))
            return false;
        progress.Show(text(CProgressPane::Percent(reader.BytesRead(), whole)));
        return true;
    });
    progress.Show(text(0));
    const ImportRead read = source.ReadAll([&](std::string_view block) { return reader.Feed(block); }, upTo);
    if (read == ImportRead::Done || read == ImportRead::ReadError)
        reader.Finish();
    if (read == ImportRead::ReadError)
        platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop);
    return read;
}

}  // namespace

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
    bool mapped = true;
    const ImportRead read = ReadRows(source, progress, &TextImportReading, [&](const ImportLine& line) {
        return mapped = import.MapRow(line, [this](const std::string& name) -> std::optional<int> {
            CDlgMapEvent dialog(m_app.comp);
            dialog.m_text = name;
            if (dialog.DoModal() != platform::IDOK)
                return std::nullopt;
            return dialog.m_event;
        });
    });
    if (read == ImportRead::TooLarge) {
        // It grew past the limit while it was read.
        platform::MessageBox(TextImportTooLarge(platform::ShownPath(path), MegabytesText(kShooterImportLimit + 1),
                                                MegabytesText(kShooterImportLimit)),
                             {}, platform::MessageIcon::Stop);
        return;
    }
    if (!mapped) {
        platform::MessageBox(ResString(IDS_IMPORT_CANCELLED));
        return;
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
        import.BeginStore(m_app.persons, log, m_app.log);
        // The second reading stores what the first one saw, and no more.
        ReadRows(
            source, progress, &TextImportStoring,
            [&](const ImportLine& line) {
                import.StoreRow(line);
                return true;
            },
            source.BytesRead());
        log.Close();
    }
    const ImportStoreResult& stored = import.Stored();
    BV_LOG(m_log, 20, "Import: %d rows stored, %d left out", stored.stored, stored.skipped);
    platform::MessageBox(TextImportSummary(stored.stored, stored.skipped, platform::ShownPath(kImportLogPath), logged),
                         {}, stored.skipped > 0 ? platform::MessageIcon::Exclamation : platform::MessageIcon::Information);
}

}  // namespace results
