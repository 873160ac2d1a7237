#include "results/ui/backup/FormBackup.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/BVLog.h"
#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/WaitCursor.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/exchange/BusyGate.h"
#include "results/registers/DataPerson.h"
#include "results/screens/backup/BackupArchive.h"
#include "results/screens/backup/BackupRestore.h"
#include "results/screens/backup/RegisterMerge.h"
#include "results/screens/frame/FormIds.h"

namespace results {
namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate Box(int id, int row, const char* text)
{
    return {.id = id, .kind = ControlKind::Check, .row = row, .col = 0, .text = text};
}
constexpr platform::ControlTemplate Button(int id, int row, const char* text)
{
    return {.id = id, .kind = ControlKind::Button, .row = row, .col = 1, .text = text};
}

const platform::ControlTemplate kFormBackupControls[] = {
    Box(CFormBackup::IDC_COMPETITION, 0, "Stevne"),
    Box(CFormBackup::IDC_PERSONS, 1, "Person database"),
    Box(CFormBackup::IDC_CLUBS, 2, "Forenings database"),
    Box(CFormBackup::IDC_ORGANISER, 3, "Bruker data"),
    Button(CFormBackup::IDC_EXPORT, 0, "Eksporter data"),
    Button(CFormBackup::IDC_IMPORT, 1, "Importer data"),
    // Takes the pane's spare room, so the boxes and buttons stay together
    // in its top left corner.
    {.id = -1, .kind = ControlKind::Static, .row = 4, .col = 2, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kFormBackupTemplate{.id = CFormBackup::IDD, .cx = 200, .cy = 80, .controls = kFormBackupControls};
const platform::TemplateListing kFormBackupListed{kFormBackupTemplate, __FILE__};

// The frame's busy gate for a scope; a host without one holds nothing.
class BusyHold {
public:
    explicit BusyHold(CBusyGate* gate) : m_gate(gate)
    {
        if (m_gate)
            m_gate->Enter();
    }
    ~BusyHold()
    {
        if (m_gate)
            m_gate->Leave();
    }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    CBusyGate* m_gate;
};

int Exclaim(const std::string& text)
{
    return platform::MessageBox(WithWriteRefusals(text), {}, platform::MessageIcon::Exclamation);
}

// defaultNo: Enter answers No, for a question whose Yes loses data.
bool AskYes(const std::string& text, bool defaultNo = false)
{
    return platform::MessageBox(text, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                                defaultNo ? 1 : 0) == platform::IDYES;
}

}  // namespace

CFormBackup::CFormBackup(FormHost& host, QWidget* parent) : CResForm(kFormBackupTemplate, host, parent)
{
    OnClick(IDC_COMPETITION, [this] { OnCompetition(); });
    OnClick(IDC_EXPORT, [this] { OnExport(); });
    OnClick(IDC_IMPORT, [this] { OnImport(); });
}

CFormBackup::~CFormBackup() = default;

void CFormBackup::OnInitialUpdate()
{
    m_competition = m_persons = m_clubs = m_organiser = 0;
    item(IDC_PERSONS).enable(true);
    item(IDC_CLUBS).enable(true);
    CResForm::OnInitialUpdate();
}

void CFormBackup::DoDataExchange(platform::DataExchange& dx)
{
    dx.Check(IDC_COMPETITION, m_competition);
    dx.Check(IDC_PERSONS, m_persons);
    dx.Check(IDC_CLUBS, m_clubs);
    dx.Check(IDC_ORGANISER, m_organiser);
}

void CFormBackup::OnCompetition()
{
    UpdateData(true);
    // A competition's archive always carries every register; only the
    // organiser's box may still be cleared.
    const int all = m_competition ? 1 : 0;
    m_persons = m_clubs = m_organiser = all;
    item(IDC_PERSONS).enable(!all);
    item(IDC_CLUBS).enable(!all);
    UpdateData(false);
}

void CFormBackup::OnExport()
{
    UpdateData(true);
    const BackupChoice choice{.competition = m_competition != 0,
                              .persons = m_persons != 0,
                              .clubs = m_clubs != 0,
                              .organiser = m_organiser != 0};
    BusyHold busy(Host().BusyGate());
    BackupOutcome outcome;
    {
        platform::WaitCursor wait;
        outcome = WriteBackup(PlanBackup(choice, Host().Competition().competition));
    }
    if (outcome.result == BackupResult::MemberFailed)
        Exclaim(TextBackupMemberFailed() + " " + outcome.member);
    else if (outcome.result == BackupResult::NotCreated)
        Exclaim(TextBackupNotWritten());
}

void CFormBackup::OnImport()
{
    bool refused = false;
    bool reopened = false;
    bool ask = false;
    int restored = 0;
    m_exchanging = Host().Worker() != nullptr;
    m_said = false;
    {
        BusyHold busy(Host().BusyGate());
        if (Host().StopWorker())
            ask = Restore(reopened, restored);
        else
            refused = true;
    }
    if (refused) {
        Exclaim(TextRestoreWorkerRunning());
        return;
    }
    // The tree and the forms show the competition as restored.
    if (reopened)
        Host().PostRefresh(GetFormId(), REFRESH_INIT);
    if (!ask) {
        // Ended by the user's own No or an empty choice: the exchange,
        // stopped all the same, is told of on its own.
        if (!m_said && !ExchangeNote().empty())
            Exclaim(TextExchangeStoppedByRestore());
        return;
    }
    if (!AskLast(TextAskActivateRestored()))
        return;
    // The competition restored is the one to activate: it opens at once
    // (restored over the open one, it is open already). Without one (the
    // registers alone) the choice is the user's.
    if (restored != 0)
        Host().OpenCompetition(restored);
    else
        Host().ChooseCompetition();
}

bool CFormBackup::Restore(bool& reopened, int& restored)
{
    platform::FileRequest request;
    request.initialPath = platform::JoinSystemPath(BackupFolderPath(), "*.zip");
    request.defaultExtension = "*.zip";
    request.mustExist = true;
    std::string archive;
    if (!platform::CurrentPrompter().ChooseFile(request, archive))
        return true;
    if (archive.empty())
        return false;

    // Everything is checked and unpacked beside the competitions before the
    // question: a refused archive makes no folder and touches no file.
    CBackupRestore restore;
    RestoreVerdict verdict;
    {
        platform::WaitCursor wait;
        verdict = restore.Prepare(archive);
    }
    if (!verdict) {
        // The log keeps what was refused and why, for whoever looks later.
        BV_LOG(ProgramLog(), 80, "Restore of %s refused: %s", archive.c_str(), RefusalText(verdict).c_str());
        SayLast(RefusalText(verdict));
        return false;
    }

    std::string target;
    const std::string title = ArchiveTitle(archive);
    if (AskYes(TextAskRestoreNewFolder())) {
        const int n = FirstFreeCompetition();
        if (n == 0) {
            SayLast(TextNoFreeCompetitionFolder());
            return false;
        }
        target = CompSettings::FolderOf(".\\", n);
    } else if (IsPlainFolderName(title)) {
        // The archive of competition 7 goes back into competition 7's folder.
        target = platform::JoinSystemPath(".", title);
    }
    if (restore.HasCompetition() && (target.empty() || (platform::FolderExists(target) &&
                                                        !IsCompetitionFolderName(platform::BaseName(target))))) {
        SayLast(TextRestoreNotCompetitionFolder(title));
        return false;
    }

    if (restore.HasCompetition()) {
        // The open competition's files are replaced under it: it lets go of
        // them first and opens them again afterwards, as they are then.
        CCompetition& comp = Host().Competition();
        const bool open = platform::SameNameNoCase(target, CompSettings::FolderOf(".\\", comp.competition));
        // An archive renamed after another competition goes over a
        // competition it is not a backup of only when the office says so,
        // knowing both.
        if (restore.ReplacesAnother(target)) {
            const CBackupRestore::Archived archived = restore.Competition();
            CBVConfig settings;
            settings.Open(platform::JoinSystemPath(target, "Comp.bvc"), 0);
            // What stands there now is lost by Yes: Enter keeps it.
            if (!AskYes(TextAskReplaceOtherCompetition(std::string(platform::BaseName(archive)), archived.number,
                                                       archived.name,
                                                       CompetitionOfFolderName(platform::BaseName(target)),
                                                       ::ReadItem(settings, CompItems::kName), open),
                        true))
                return false;
        }
        if (open) {
            comp.DropAllEvents();
            comp.Shooters().Close();
            comp.TeamMembers().Close();
        }
        int replaced;
        {
            platform::WaitCursor wait;
            replaced = restore.Replace(target);
        }
        if (open) {
            comp.ChangeCompetition(comp.competition);
            reopened = true;
        }
        if (replaced != 0) {
            SayLast(TextRestoreNotReplaced());
            return false;
        }
        restored = CompetitionOfFolderName(platform::BaseName(target));
    } else if (!target.empty()) {
        platform::CreateFolders(target);
    }
    {
        platform::WaitCursor wait;
        MergeRegister(restore.RegisterFolder(), restore.Registers());
    }
    return true;
}

// The worker stops for a restore and starts again with a competition
// opened: restored over the open one, at once; otherwise only once the
// office opens one, until when the range's shots are not taken in and the
// status bar says no more than "Passiv". The restore's last word says so.
std::string CFormBackup::ExchangeNote()
{
    return m_exchanging && Host().Worker() == nullptr ? TextExchangeStoppedByRestore() : std::string();
}

void CFormBackup::SayLast(const std::string& text)
{
    m_said = true;
    const std::string note = ExchangeNote();
    Exclaim(note.empty() ? text : text + "\n" + note);
}

bool CFormBackup::AskLast(const std::string& text)
{
    m_said = true;
    const std::string note = ExchangeNote();
    return AskYes(note.empty() ? text : text + "\n" + note);
}

void CFormBackup::MergeRegister(const std::string& folder, const UnpackedRegisters& found)
{
    CCompetition& comp = Host().Competition();
    CDataPerson persons;
    CRegisterMerge merge(Host().Clubs(), persons, comp.User());
    if (!found.orgs.empty())
        merge.MergeOrganisations(folder);
    if (!found.clubs.empty())
        merge.MergeClubs(folder);
    if (!found.persons.empty())
        merge.MergePersons(folder, found.persons);
    if (!found.organiser.empty())
        merge.MergeOrganiser(folder, found.organiser);
}

}  // namespace results
