#pragma once
// The fifth sub-tab of the administration, "Sikkerhetskopi": the open
// competition or the common registers packed into a zip archive in
// .\backup, and such an archive restored: checked whole before anything is
// touched (a refused one is said why, in Norwegian, and changes nothing),
// its competition put in the place of a competition folder in one step, its
// registers merged into the program's own. The frame's busy gate is held
// while either runs, so that neither the refresh nor the worker reads the
// files meanwhile; a restore stops the worker first. The program's working
// folder never changes: the worker's relative names go on meaning the
// program folder.
#include "results/ui/base/ResForm.h"

#include <string>

namespace results {

struct UnpackedRegisters;

class CFormBackup : public CResForm {
public:
    enum {
        IDD = 162,
        IDC_COMPETITION = 1443,
        IDC_PERSONS = 1444,
        IDC_CLUBS = 1445,
        IDC_EXPORT = 1446,
        IDC_IMPORT = 1447,
        IDC_ORGANISER = 1448,
    };

    explicit CFormBackup(FormHost& host, QWidget* parent = nullptr);
    ~CFormBackup() override;

    void OnInitialUpdate() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    void OnCompetition();
    void OnExport();
    void OnImport();

private:
    // The restore once the worker stopped, under the held gate: false when
    // it ended before anything was restored (no question afterwards);
    // reopened when the open competition was closed and opened again;
    // `restored` the competition whose folder the archive's competition
    // went into (0 for an archive of the registers alone).
    bool Restore(bool& reopened, int& restored);
    // The unpacked registers merged into the program's, organisations first.
    void MergeRegister(const std::string& folder, const UnpackedRegisters& found);
    // The restore's last word: the text, and where the exchange with the
    // range stopped for the restore is stopped still, that it is.
    void SayLast(const std::string& text);
    bool AskLast(const std::string& text);
    std::string ExchangeNote();

    int m_competition = 0;
    int m_persons = 0;
    int m_clubs = 0;
    int m_organiser = 0;
    // The worker ran as the restore began; the restore said its last word.
    bool m_exchanging = false;
    bool m_said = false;
};

}  // namespace results
