#pragma once
// Whether anything in a folder changed since the last look, as the system
// tells it: a file written or marked in place leaves the folder's own time
// as it was, and without a watch only a look at every file's status finds
// it. The system tells only of changes made on this computer, so a folder on
// a share (NFS, SMB, a FUSE mount), which other computers write into too, is
// not watched: Watching() is false, and the caller looks for itself.
#include <string>

namespace platform {

class FolderWatch {
public:
    // The folder's native path.
    explicit FolderWatch(const std::string& nativeFolder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    const std::string& Folder() const { return m_folder; }
    // True when the system tells of every change in the folder.
    bool Watching() const { return m_fd >= 0; }
    // Whether something in the folder changed (a file made, written, marked,
    // renamed or removed, or the folder itself) since the watch began or the
    // last call, or the system lost count of the changes; true when not
    // watching. One non-blocking read, whatever the folder holds.
    bool TakeChanged();

    // Tests: folders on this computer are treated as shares.
    static void TreatAllAsShares(bool on);

private:
    std::string m_folder;
    int m_fd = -1;
};

}  // namespace platform
