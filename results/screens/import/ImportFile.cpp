#include "results/screens/import/ImportFile.h"

namespace results {

void CImportReader::EndField()
{
    if (m_fieldIndex < kImportFieldCount)
        m_row[static_cast<size_t>(m_fieldIndex)] = std::move(m_field);
    m_field.clear();
    ++m_fieldIndex;
}

void CImportReader::EndRow(bool byLineEnd)
{
    // A line end in the first field: nothing of a shooter was on the line.
    const bool keep = !(byLineEnd && m_fieldIndex == 0);
    EndField();
    if (keep)
        m_rows.push_back(std::move(m_row));
    m_row = {};
    m_fieldIndex = 0;
}

void CImportReader::Feed(std::string_view bytes)
{
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            EndRow(true);
        } else if (c == ';') {
            if (m_fieldIndex == kImportFieldCount - 1)
                EndRow(false);
            else
                EndField();
        } else if (m_field.size() < kImportFieldChars) {
            m_field.push_back(c);
        }
    }
}

void CImportReader::Finish()
{
    if (m_fieldIndex > 0)
        EndRow(false);
    m_field.clear();
    m_row = {};
    m_fieldIndex = 0;
}

std::vector<ImportFields> ReadImportRows(std::string_view bytes)
{
    CImportReader reader;
    reader.Feed(bytes);
    reader.Finish();
    return reader.TakeRows();
}

}  // namespace results
