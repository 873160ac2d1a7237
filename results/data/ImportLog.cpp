/*
 * Writes an import's log to a file that Open creates or empties, at a running offset, converting
 * each line to UTF-8. Past kMaxLines, lines are only counted, and Close appends that count.
 */
#include "results/data/ImportLog.h"

#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"

namespace results {

CImportLog::~CImportLog() { Close(); }

bool CImportLog::Open(const std::string& systemPath)
{
    Close();
    m_end = 0;
    m_lines = 0;
    if (m_file.OpenOrCreate(systemPath) != 0)
        return false;
    if (m_file.Truncate(0) != 0) {
        m_file.Close();
        return false;
    }
    return true;
}

void CImportLog::Line(std::string_view text)
{
    if (!m_file.IsOpen())
        return;
    // The count rises before both checks, so empty texts and lines past the cap still reach the
    // tally that Close reports.
    if (++m_lines > kMaxLines || text.empty())
        return;
    const std::string line = platform::Cp1252ToUtf8(text);
    const long written = m_file.WriteAt(line.data(), line.size(), m_end);
    if (written > 0)
        m_end += written;
}

void CImportLog::Close()
{
    if (!m_file.IsOpen())
        return;
    if (m_lines > kMaxLines) {
        // For example, 10,003 lines handed in give a last line that reports 3 lines not written.
        const std::string last = platform::Cp1252ToUtf8(TextImportLogFull(m_lines - kMaxLines) + "\r\n");
        m_file.WriteAt(last.data(), last.size(), m_end);
    }
    m_file.Close();
}

}  // namespace results
