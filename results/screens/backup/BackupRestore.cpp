#include "results/screens/backup/BackupRestore.h"

#include "foundation/files/Unzip.h"
#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/screens/backup/BackupArchive.h"

#include <unistd.h>

namespace results {
namespace {

bool IsRegister(std::string_view name)
{
    for (const char* r : {kOrgRegister, kClubRegister, kPersonRegister, kOrganiserFile})
        if (platform::SameNameNoCase(name, r))
            return true;
    return false;
}

}  // namespace

std::string BackupFolderPath()
{
    std::vector<char> cwd(4096);
    if (!::getcwd(cwd.data(), cwd.size()))
        return kBackupFolder;
    std::string folder = platform::Utf8ToCp1252(cwd.data());
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    return platform::JoinSystemPath(folder, "backup");
}

UnpackResult UnpackBackup(const std::string& archive, const std::string& folder)
{
    CUnzip unzip;
    if (!unzip.Open(archive))
        return UnpackResult::NotAZip;
    platform::CreateFolders(folder);
    for (const std::string& name : platform::FindFiles(folder, "*"))
        platform::RemoveFile(platform::JoinSystemPath(folder, name));
    return unzip.ExtractAll(folder, true) ? UnpackResult::Unpacked : UnpackResult::Incomplete;
}

int FirstFreeCompetition()
{
    for (int n = 1; n <= CompSettings::kMaxCompetition; ++n)
        if (!platform::FolderExists(CompSettings::FolderOf(".\\", n)) &&
            !platform::FileExists(CompSettings::FolderOf(".\\", n)))
            return n;
    return 0;
}

std::string ArchiveTitle(const std::string& archivePath)
{
    std::string name(platform::BaseName(archivePath));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

UnpackedRegisters FindRegisters(const std::string& folder)
{
    UnpackedRegisters found;
    for (const std::string& name : platform::FindFiles(folder, "*")) {
        if (platform::SameNameNoCase(name, kOrgRegister))
            found.orgs = name;
        else if (platform::SameNameNoCase(name, kClubRegister))
            found.clubs = name;
        else if (platform::SameNameNoCase(name, kPersonRegister))
            found.persons = name;
        else if (platform::SameNameNoCase(name, kOrganiserFile))
            found.organiser = name;
    }
    return found;
}

std::vector<std::string> MoveCompetitionFiles(const std::string& from, const std::string& target)
{
    std::vector<std::string> failed;
    for (const std::string& name : CompetitionFiles(from)) {
        if (IsRegister(name))
            continue;
        const std::string source = platform::JoinSystemPath(from, name);
        if (platform::CopyFile(source, platform::JoinSystemPath(target, name)) != 0) {
            failed.push_back(name);
            continue;
        }
        platform::RemoveFile(source);
    }
    return failed;
}

}  // namespace results
