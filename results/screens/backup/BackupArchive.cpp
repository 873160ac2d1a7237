/*
 * Chooses which files go into a backup archive and writes that archive. PlanBackup turns the
 * form's choices into member paths and an archive name. WriteBackup zips the members into a
 * temporary file in the backup folder, and that file takes the archive's name only after every
 * member is added, the zip is closed and the file is synced.
 */
#include "results/screens/backup/BackupArchive.h"

#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/TempFile.h"
#include "platform/files/SystemPath.h"
#include "results/backup/Zip.h"

namespace results {
namespace {

std::string Register(const char* name) { return platform::JoinSystemPath(kCommonFolder, name); }

// A register that does not exist is left out without notice.
void AddRegister(BackupPlan& plan, const char* name)
{
    const std::string path = Register(name);
    if (platform::FileExists(path))
        plan.members.push_back(path);
}

}  // namespace

// For example, "Res1.bvd.undo" matches "*.bv*" but is dropped as a journal, and "~Res1.bvd" is
// dropped as temporary.
bool IsCompetitionFile(std::string_view name)
{
    return platform::MatchesPattern(name, "*.bv*") && !platform::MatchesPattern(name, "*.undo") &&
           !name.starts_with('~');
}

std::vector<std::string> CompetitionFiles(const std::string& folder)
{
    std::vector<std::string> names = platform::FindFiles(folder, "*.bv*");
    std::erase_if(names, [](const std::string& name) { return !IsCompetitionFile(name); });
    return names;
}

BackupPlan PlanBackup(const BackupChoice& choice, int competition)
{
    BackupPlan plan;
    if (choice.competition) {
        const std::string folder = CompSettings::FolderOf(".\\", competition);
        for (const std::string& name : CompetitionFiles(folder))
            plan.members.push_back(platform::JoinSystemPath(folder, name));
        // A folder with no competition file gives a plan with an empty archive, which WriteBackup
        // answers with Nothing.
        if (plan.members.empty())
            return plan;
        for (const char* name : {kPersonRegister, kOrgRegister, kClubRegister, kOrganiserFile})
            AddRegister(plan, name);
        // Competition 7, for example, gives ".\backup" joined with "Comp7.zip".
        plan.archive = platform::JoinSystemPath(kBackupFolder, "Comp" + std::to_string(competition) + ".zip");
        return plan;
    }
    if (choice.persons)
        AddRegister(plan, kPersonRegister);
    if (choice.clubs)
        AddRegister(plan, kClubRegister);
    if (choice.organiser)
        AddRegister(plan, kOrganiserFile);
    // When no ticked register exists there is no archive name, so nothing is written.
    if (!plan.members.empty())
        plan.archive = platform::JoinSystemPath(kBackupFolder, "Felles.zip");
    return plan;
}

BackupOutcome WriteBackup(const BackupPlan& plan)
{
    if (plan.archive.empty())
        return {BackupResult::Nothing, {}};
    const std::string folder = platform::FolderOf(plan.archive);
    // The backup folder is made when missing, before the temporary file is opened in it.
    platform::CreateFolders(folder);
    // The archive's temporary file is held while it is written; making it
    // sweeps what an export killed half-way left.
    platform::TempFile partial(folder);
    CZip zip;
    if (!partial.IsOpen() || !zip.Open(partial.Path(), ""))
        return {BackupResult::NotCreated, {}};
    for (const std::string& member : plan.members) {
        // The first member that fails stops the backup and is named in the outcome.
        if (!zip.AddFile(member, true)) {
            zip.Close();
            return {BackupResult::MemberFailed, member};
        }
    }
    // Close, sync and rename must happen in this order: the archive name is taken only by a
    // complete, flushed zip, otherwise the old archive stays.
    if (!zip.Close() || partial.File().Sync() != 0 || partial.TakeName(plan.archive) != 0)
        return {BackupResult::NotCreated, {}};
    return {BackupResult::Written, {}};
}

}  // namespace results
