#include "platform/files/FolderWatch.h"

#include <atomic>
#include <cerrno>

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<bool> g_allShares{false};

// File systems whose files other computers change without this one's
// kernel hearing of it.
bool OnShare(const std::string& folder)
{
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x01021997UL:  // 9p
    case 0x00C36400UL:  // Ceph
    case 0x564C0000UL:  // a Lustre client
    case 0x47504653UL:  // GPFS
    case 0x6B414653UL:  // AFS
    case 0x5346414FUL:  // OpenAFS
        return true;
    default:
        return false;
    }
}

}  // namespace

FolderWatch::FolderWatch(const std::string& nativeFolder) : m_folder(nativeFolder)
{
    if (g_allShares.load() || OnShare(m_folder))
        return;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    constexpr uint32_t kChanges = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(m_fd, m_folder.c_str(), kChanges) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderWatch::TakeChanged()
{
    if (m_fd < 0)
        return true;
    // Only whether anything came counts, and whether the watch still
    // stands for the folder's name: one removed or moved away (the watch
    // would follow it to its new name) ends it, and without it changes are
    // assumed from then on.
    alignas(inotify_event) char events[4096];
    bool changed = false;
    bool ended = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, events, sizeof events);
        if (n > 0) {
            changed = true;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                ended = ended || (e->mask & (IN_IGNORED | IN_MOVE_SELF | IN_DELETE_SELF | IN_UNMOUNT)) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
            if (ended) {
                ::close(m_fd);
                m_fd = -1;
                return true;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN: nothing more. Anything else and the watch is no longer to
        // be trusted: changes are assumed from now on.
        if (n < 0 && errno != EAGAIN) {
            ::close(m_fd);
            m_fd = -1;
            return true;
        }
        return changed;
    }
}

void FolderWatch::TreatAllAsShares(bool on) { g_allShares.store(on); }

}  // namespace platform
