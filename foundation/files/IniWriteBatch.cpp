#include "foundation/files/IniWriteBatch.h"

#include <cerrno>

void CIniWriteBatch::Add(std::unique_ptr<CBVIniFile> ini, const std::string& path, CBVIniFile::ArchiveMark mark)
{
    const bool staged = ini->Stage(path, m_batch, mark) == 0;
    m_files.push_back({std::move(ini), path, mark, staged});
}

std::vector<int> CIniWriteBatch::Commit()
{
    const std::vector<int> moved = m_batch.Commit();
    std::vector<File> files = std::move(m_files);
    m_files.clear();
    std::vector<int> results;
    results.reserve(files.size());
    size_t next = 0;  // the staged files' results come in the order staged
    for (File& f : files) {
        if (!f.staged) {
            results.push_back(-1);
            continue;
        }
        const int rc = moved[next++];
        // Changed meanwhile by another writer: merged again into what it left.
        results.push_back(rc == 0 ? 0 : rc == EAGAIN ? f.ini->Write(f.path, false, f.mark) : -1);
    }
    return results;
}
