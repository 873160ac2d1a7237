/*
 * Keeps the import log as one file, emptied on Open, writing each line at m_end, the offset just
 * past the bytes written so far.
 */
#include "results/screens/import/ImportLog.h"

namespace results {

bool CImportLog::Open(const std::string& systemPath)
{
    Close();
    if (m_file.OpenOrCreate(systemPath) != 0)
        return false;
    if (m_file.Truncate(0) != 0) {
        m_file.Close();
        return false;
    }
    m_end = 0;
    return true;
}

void CImportLog::Line(std::string_view text)
{
    if (!m_file.IsOpen() || text.empty())
        return;
    const long written = m_file.WriteAt(text.data(), text.size(), m_end);
    // Only bytes actually written move the offset.
    if (written > 0)
        m_end += written;
}

void CImportLog::Close()
{
    if (m_file.IsOpen())
        m_file.Close();
}

}  // namespace results
