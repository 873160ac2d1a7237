#pragma once
// Pages written again and again, most of them as they were: the web site's.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// As WriteFileAtomically, but a target that holds these very bytes already
// is left as it is: no new file, no flush. Pages remade often and mostly the
// same cost a read instead of two flushes. 0 or the system error.
// Within a GatheredFolderFlushes its folder's flush is left to that.
int WriteFileUnlessSame(const std::string& systemPath, std::string_view bytes);

// While one lives on a thread, WriteFileUnlessSame and CreateFileAtomically
// on that thread leave the flush of the folder they named a file in to it:
// each folder is flushed once, when it ends (or its outer one does). Every
// file is still whole and on the disk before it takes its name; what a power
// cut before the end can lose is only the new name, which leaves the file
// before it in place (or none). For runs of many pages whose writer makes
// them all again after a restart, and for files made together that nothing
// is written into before the end.
class GatheredFolderFlushes {
public:
    GatheredFolderFlushes();
    ~GatheredFolderFlushes();
    GatheredFolderFlushes(const GatheredFolderFlushes&) = delete;
    GatheredFolderFlushes& operator=(const GatheredFolderFlushes&) = delete;
    void Add(const std::string& folder);

private:
    GatheredFolderFlushes* m_outer;
    std::vector<std::string> m_folders;
};

}  // namespace platform
