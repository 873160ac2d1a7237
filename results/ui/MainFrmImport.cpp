// The main frame's shooter import: a file of shooters read, its events
// mapped onto the competition's and its rows stored
// (results/screens/import/ holds what needs no window).
#include "results/ui/MainFrm.h"

#include "platform/files/NativeFile.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/ResStrings.h"
#include "results/screens/import/ImportFile.h"
#include "results/screens/import/ImportLog.h"
#include "results/screens/import/ShooterImport.h"
#include "results/ui/BVResApp.h"
#include "results/ui/dialogs/DlgMapEvent.h"

#include <array>

namespace results {
namespace {

constexpr size_t kReadBlock = 1000;

// The file's rows; false when it cannot be opened. A read error on the way
// is reported and ends the reading: the rows read so far stay.
bool ReadImportFile(const std::string& path, std::vector<ImportFields>& rows)
{
    platform::NativeFile file;
    if (file.OpenExisting(path, platform::NativeFile::Access::Read) != 0)
        return false;
    CImportReader reader;
    std::array<char, kReadBlock> block{};
    for (int64_t offset = 0;;) {
        const long got = file.ReadAt(block.data(), block.size(), offset);
        if (got < 0) {
            platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop);
            break;
        }
        if (got == 0)
            break;
        reader.Feed({block.data(), static_cast<size_t>(got)});
        offset += got;
    }
    reader.Finish();
    rows = reader.TakeRows();
    return true;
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
        std::vector<ImportFields> fields;
        if (!platform::CurrentPrompter().ChooseFile(request, path)) {
            // Nothing to import.
        } else if (!ReadImportFile(path, fields)) {
            platform::MessageBox(ResString(IDS_IMPORT_CANNOT_OPEN), {}, platform::MessageIcon::Stop);
        } else {
            CShooterImport import(m_app.comp);
            const bool mapped = import.Map(fields, [this](const std::string& name) -> std::optional<int> {
                CDlgMapEvent dialog(m_app.comp);
                dialog.m_text = name;
                if (dialog.DoModal() != platform::IDOK)
                    return std::nullopt;
                return dialog.m_event;
            });
            if (!mapped) {
                platform::MessageBox(ResString(IDS_IMPORT_CANCELLED));
            } else if (const int question = import.WarningQuestion();
                       question == 0 || platform::MessageBox(ResString(question), {}, platform::MessageIcon::None,
                                                             platform::MessageButtons::YesNo) == platform::IDYES) {
                platform::WaitCursor wait;
                CImportLog log;
                if (!log.Open(kImportLogPath))
                    platform::MessageBox(ResString(IDS_IMPORT_NO_LOG));
                const ImportStoreResult stored = import.Store(m_app.persons, log, m_app.log);
                BV_LOG(m_log, 20, "Import: %d rows stored, %d left out", stored.stored, stored.skipped);
            }
        }
    }
    Refresh(REFRESH_COMP);
    Refresh(REFRESH_ALL);
}

}  // namespace results
