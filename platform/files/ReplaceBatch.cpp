#include "platform/files/ReplaceBatch.h"

#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"

#include <cerrno>
#include <set>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace platform {
namespace {

// Whether one flush of the file system holding the open file puts all its
// written files on the disk. A network share's server flushes what it is
// told file by file; local disks flush whole.
bool FlushesWhole(const NativeFile& file)
{
    struct statfs fs;
    if (::fstatfs(file.Descriptor(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

}  // namespace

ReplaceBatch::Source ReplaceBatch::SourceOf(const NativeFile& file)
{
    struct stat st;
    if (!file.IsOpen() || ::fstat(file.Descriptor(), &st) != 0)
        return {};
    return {true, {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}, static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

int ReplaceBatch::Stage(const std::string& systemPath, std::string_view bytes, const Source& source, Mark mark)
{
    const std::string folder = FolderOf(systemPath);
    auto temp = std::make_unique<TempFile>(folder.empty() ? "." : folder);
    if (!temp->IsOpen())
        return temp->Error();
    errno = 0;
    if (temp->File().WriteAt(bytes.data(), bytes.size(), 0) != static_cast<long>(bytes.size()))
        return errno ? errno : EIO;  // the temporary file goes with the object
    m_staged.push_back({systemPath, std::move(temp), source, mark});
    return 0;
}

// Under the target's lock, taken for this moment only: the target is still
// what the version was made from, or it is left to whoever changed it.
int ReplaceBatch::Replace(Staged& s)
{
    // The mark goes on before the name, so that the file appears with it.
    if (!s.source.present) {
        if (s.mark == Mark::Set)
            if (int rc = SetArchiveFlagBeforeRename(s.temp->File(), s.target); rc != 0)
                return rc;
        const int rc = s.temp->TakeFreeName(s.target);
        // Another writer made the file meanwhile, or the file system cannot
        // tell: the caller writes it the ordinary way.
        return rc == EEXIST || rc == EINVAL || rc == ENOSYS ? EAGAIN : rc;
    }
    NativeFile target;
    if (int rc = target.OpenExisting(s.target, NativeFile::Access::ReadWrite); rc != 0)
        return rc == ENOENT ? EAGAIN : rc;
    if (target.TryLock(0, 0) != 0 || !(IdentityOf(s.target) == target.Identity()) || !(SourceOf(target) == s.source))
        return EAGAIN;
    // The mark read under the lock is the one the file replaced carries.
    const bool marked = s.mark == Mark::Set || HasArchiveFlag(s.target);
    if (marked)
        if (int rc = SetArchiveFlagBeforeRename(s.temp->File(), s.target); rc != 0)
            return rc;
    return s.temp->TakeName(s.target);  // closing the old file releases its lock
}

std::vector<int> ReplaceBatch::Commit()
{
    std::vector<Staged> staged = std::move(m_staged);
    m_staged.clear();
    std::vector<int> results(staged.size(), 0);

    // Every version reaches the disk before any target is touched.
    std::set<uint64_t> flushedWhole;
    for (size_t i = 0; i < staged.size(); ++i) {
        NativeFile& file = staged[i].temp->File();
        const uint64_t device = file.Identity().device;
        if (flushedWhole.count(device))
            continue;
        if (m_flush == Flush::Together && FlushesWhole(file)) {
            results[i] = file.SyncFileSystem();
            if (results[i] != 0)
                for (size_t j = i + 1; j < staged.size(); ++j)
                    if (staged[j].temp->File().Identity().device == device)
                        results[j] = results[i];
            flushedWhole.insert(device);
        } else {
            results[i] = file.Sync();
        }
    }

    std::set<std::string> moved;  // the folders whose entries changed
    for (size_t i = 0; i < staged.size(); ++i) {
        Staged& s = staged[i];
        if (results[i] == 0)
            results[i] = Replace(s);
        if (results[i] == 0)
            moved.insert(FolderOf(s.target));
        s.temp.reset();  // one that did not move goes
    }
    for (const std::string& folder : moved)
        SyncFolder(folder.empty() ? "." : folder);
    return results;
}

}  // namespace platform
