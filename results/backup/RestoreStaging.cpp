#include "results/backup/RestoreStaging.h"

#include "foundation/files/BVLog.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderMove.h"
#include "platform/files/SystemPath.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace results {
namespace {

// The restore folders in the program folder. The pattern is none of the
// competitions' ("Comp*") nor the temporary files' ("~bv*.TMP").
constexpr const char* kPattern = "~bvr*.RST";
constexpr const char* kOwner = "Owner";
constexpr const char* kNew = "Comp";
constexpr const char* kOld = "Old";
constexpr const char* kRegisters = "Common";
// The folder a replacement is for, written before it starts.
constexpr const char* kTarget = "Target";

std::string In(const std::string& folder, const char* name) { return platform::JoinSystemPath(folder, name); }

// Takes the folder's "Owner" for this process: false when another program
// holds it (a restore at work), or when it is not there.
bool HoldOwner(const std::string& folder, platform::NativeFile& owner)
{
    return owner.OpenExisting(In(folder, kOwner), platform::NativeFile::Access::ReadWrite) == 0 &&
           owner.TryLock(0, 0) == 0;
}

// A restore folder with nobody at work in it: cleared up, after a
// competition cut between its two renames went back to its place.
bool ClearUp(const std::string& folder)
{
    platform::NativeFile owner;
    if (!HoldOwner(folder, owner)) {
        // Made a moment ago and not yet held, or held by a living program.
        if (platform::FileExists(In(folder, kOwner)))
            return false;
    }
    const std::string old = In(folder, kOld);
    if (platform::FolderExists(old) && platform::FolderExists(In(folder, kNew))) {
        // The old folder was moved aside, the new one not yet in: the old
        // one goes back, unless something took the name meanwhile.
        std::string target;
        platform::ReadWholeFile(In(folder, kTarget), target);
        if (target.empty() || platform::MoveFolderNoReplace(old, target) != 0) {
            BV_LOG(ProgramLog(), 90, "Restore %s: the old competition %s could not go back", folder.c_str(),
                   target.c_str());
            return false;
        }
        BV_LOG(ProgramLog(), 80, "Restore %s was cut short: %s is as it was", folder.c_str(), target.c_str());
    }
    return platform::RemoveFolderTree(folder) == 0;
}

}  // namespace

CRestoreStaging::CRestoreStaging(std::string parent) : m_parent(std::move(parent))
{
    static thread_local std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100 && m_folder.empty(); ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "~bvr%04X.RST", static_cast<unsigned>(random() & 0xFFFF));
        const std::string folder = platform::JoinSystemPath(m_parent, name);
        if (platform::FolderExists(folder) || platform::FileExists(folder) || platform::CreateFolder(folder) != 0)
            continue;
        // Whoever makes the owner file has the folder; a clear-up that took
        // it in the moment before the lock leaves another file there.
        platform::NativeFile owner;
        if (owner.CreateExclusive(In(folder, kOwner)) != 0 || owner.TryLock(0, 0) != 0 ||
            !(platform::IdentityOf(In(folder, kOwner)) == owner.Identity()))
            continue;
        if (platform::CreateFolder(In(folder, kNew)) != 0 || platform::CreateFolder(In(folder, kRegisters)) != 0) {
            platform::RemoveFolderTree(folder);
            continue;
        }
        m_owner = std::move(owner);
        m_folder = folder;
    }
    if (m_folder.empty())
        BV_LOG(ProgramLog(), 90, "No restore folder could be made in %s", m_parent.c_str());
}

CRestoreStaging::~CRestoreStaging()
{
    // Removed while still held, so no clear-up takes it meanwhile.
    if (!m_folder.empty() && !m_keep && platform::RemoveFolderTree(m_folder) != 0)
        BV_LOG(ProgramLog(), 80, "Restore folder %s not removed", m_folder.c_str());
    m_owner.Close();
}

std::string CRestoreStaging::CompetitionFolder() const { return In(m_folder, kNew); }
std::string CRestoreStaging::RegisterFolder() const { return In(m_folder, kRegisters); }

int CRestoreStaging::Replace(const std::string& asked, const std::vector<std::string>& carry, bool inOneStep)
{
    if (m_folder.empty())
        return ENOENT;
    const std::string fresh = CompetitionFolder();
    // The folder under the name it has on the disk: moved away and back in
    // two steps, it must come back as it was named, not as it was asked for.
    std::string target = asked;
    const std::string parent = platform::FolderOf(asked);
    for (const std::string& name : platform::FindFiles(parent, platform::BaseName(asked), true))
        if (platform::SameNameNoCase(name, platform::BaseName(asked)))
            target = platform::JoinSystemPath(parent, name);
    if (!platform::FolderExists(target)) {
        int rc = platform::MoveFolderNoReplace(fresh, target);
        if (rc == 0)
            platform::SyncFolder(m_parent);
        return rc;
    }
    for (const std::string& name : carry) {
        const std::string from = platform::JoinSystemPath(target, name);
        const std::string to = platform::JoinSystemPath(fresh, name);
        int rc = platform::FolderExists(from) ? platform::CopyFolderTree(from, to) : platform::CopyFile(from, to);
        if (rc != 0)
            return rc;
    }
    // The new folder's entries reach the disk before it takes the old one's place.
    platform::SyncFolder(fresh);
    if (int rc = platform::WriteFileAtomically(In(m_folder, kTarget), target); rc != 0)
        return rc;
    if (inOneStep) {
        int rc = platform::ExchangeFolders(fresh, target);
        if (rc != ENOTSUP) {
            if (rc == 0)
                platform::SyncFolder(m_parent);
            return rc;
        }
    }
    const std::string old = In(m_folder, kOld);
    if (int rc = platform::MoveFolderNoReplace(target, old); rc != 0)
        return rc;
    if (int rc = platform::MoveFolderNoReplace(fresh, target); rc != 0) {
        if (platform::MoveFolderNoReplace(old, target) != 0) {
            // The old competition stays here, for the next clear-up to put back.
            m_keep = true;
            BV_LOG(ProgramLog(), 90, "Restore %s: %s could not go back", m_folder.c_str(), target.c_str());
        }
        return rc;
    }
    platform::SyncFolder(m_parent);
    return 0;
}

int RecoverInterruptedRestores(const std::string& parent)
{
    int cleared = 0;
    for (const std::string& name : platform::FindFiles(parent, kPattern, true)) {
        const std::string folder = platform::JoinSystemPath(parent, name);
        if (platform::FolderExists(folder) && ClearUp(folder))
            ++cleared;
    }
    return cleared;
}

}  // namespace results
