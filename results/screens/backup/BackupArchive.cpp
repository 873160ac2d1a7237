#include "results/screens/backup/BackupArchive.h"

#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "results/backup/Zip.h"

namespace results {
namespace {

std::string Register(const char* name) { return platform::JoinSystemPath(kCommonFolder, name); }

void AddRegister(BackupPlan& plan, const char* name)
{
    const std::string path = Register(name);
    if (platform::FileExists(path))
        plan.members.push_back(path);
}

}  // namespace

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
        if (plan.members.empty())
            return plan;
        for (const char* name : {kPersonRegister, kOrgRegister, kClubRegister, kOrganiserFile})
            AddRegister(plan, name);
        plan.archive = platform::JoinSystemPath(kBackupFolder, "Comp" + std::to_string(competition) + ".zip");
        return plan;
    }
    if (choice.persons)
        AddRegister(plan, kPersonRegister);
    if (choice.clubs)
        AddRegister(plan, kClubRegister);
    if (choice.organiser)
        AddRegister(plan, kOrganiserFile);
    if (!plan.members.empty())
        plan.archive = platform::JoinSystemPath(kBackupFolder, "Felles.zip");
    return plan;
}

BackupOutcome WriteBackup(const BackupPlan& plan)
{
    if (plan.archive.empty())
        return {BackupResult::Nothing, {}};
    const std::string folder = platform::FolderOf(plan.archive);
    platform::CreateFolders(folder);
    // What an export killed half-way left; a living one's file is held.
    platform::RemoveAbandonedWriterTemps(folder);
    const std::string partial = platform::MakeTempFile(folder, kBackupTempPrefix);
    if (partial.empty())
        return {BackupResult::NotCreated, {}};
    // Held while it is written, as the atomic writers hold theirs: the sweep
    // of another export leaves it alone.
    platform::NativeFile held;
    CZip zip;
    if (held.OpenExisting(partial, platform::NativeFile::Access::ReadWrite) != 0 || held.TryLock(0, 0) != 0 ||
        !zip.Open(partial, "")) {
        platform::RemoveFile(partial);
        return {BackupResult::NotCreated, {}};
    }
    for (const std::string& member : plan.members) {
        if (!zip.AddFile(member, true)) {
            zip.Close();
            platform::RemoveFile(partial);
            return {BackupResult::MemberFailed, member};
        }
    }
    if (!zip.Close() || platform::ReplaceFile(partial, plan.archive) != 0) {
        platform::RemoveFile(partial);
        return {BackupResult::NotCreated, {}};
    }
    return {BackupResult::Written, {}};
}

}  // namespace results
