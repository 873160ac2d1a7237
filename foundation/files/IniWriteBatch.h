#pragma once
// Ini files rewritten together (the exchange run's name files and start
// numbers of a relay), each as CBVIniFile::Write rewrites one, with one flush
// of the disk for the lot instead of two for every file (platform's
// ReplaceBatch). A file that another writer changed between the merge and
// the commit is written again at the commit, the ordinary way, merged into
// what that writer left.
#include "foundation/files/BVIniFile.h"
#include "platform/files/ReplaceBatch.h"

#include <memory>
#include <string>
#include <vector>

class CIniWriteBatch {
public:
    // The file's rewrite with the values queued in ini, merged into the file
    // as it is now; the batch keeps ini for a second merge.
    void Add(std::unique_ptr<CBVIniFile> ini, const std::string& path,
             CBVIniFile::ArchiveMark mark = CBVIniFile::ArchiveMark::Set);
    size_t Size() const { return m_files.size(); }

    // Puts every file in place: per file, in the order added, 0 when it was
    // written (and is on the disk), -1 when not. The batch is empty after.
    std::vector<int> Commit();

private:
    struct File {
        std::unique_ptr<CBVIniFile> ini;
        std::string path;
        CBVIniFile::ArchiveMark mark;
        bool staged;
    };
    platform::ReplaceBatch m_batch;
    std::vector<File> m_files;
};
