/*
 * Cuts the import file's bytes into rows of up to eleven kept fields. It works as a byte-by-byte
 * state machine whose state lives in members (current field text, field index, line number,
 * whether the last byte was CR), so it carries across Feed calls. EndField moves a finished text
 * into the row; EndRow hands the row to the sink or to m_rows and resets it for reuse. Finish
 * flushes a last line that has no line end.
 */
#include "results/screens/import/ImportFile.h"

#include "results/data/ImportSource.h"

namespace results {

CImportReader::CImportReader() = default;

CImportReader::CImportReader(RowSink sink) : m_sink(std::move(sink)) {}

void CImportReader::EndField()
{
    // The first eleven fields swap their text into the row's slot, which hands the slot's cleared
    // string back to m_field for reuse. A later field is only counted, and only when it held more
    // than blanks.
    if (m_fieldIndex < kImportFieldCount)
        m_row.fields[static_cast<size_t>(m_fieldIndex)].swap(m_field);
    else if (m_fieldHasText)
        ++m_row.extraFields;
    m_field.clear();
    m_fieldHasText = false;
    ++m_fieldIndex;
}

void CImportReader::EndRow(bool byLineEnd)
{
    // A line end in the first field: nothing of a shooter was on the line.
    const bool keep = !(byLineEnd && m_fieldIndex == 0);
    // The field is ended even for a dropped row, so its text is cleared. fieldCount then includes
    // the field the line end closed: "a;b" then LF gives fieldCount 2, while a bare LF gives no
    // row.
    EndField();
    if (keep) {
        m_row.line = m_line;
        m_row.fieldCount = m_fieldIndex;
        // With a sink, a false answer sets m_stopped, and Feed returns false at the next byte.
        if (!m_sink)
            m_rows.push_back(m_row);
        else if (!m_sink(m_row))
            m_stopped = true;
    }
    // The texts keep their room for the next row.
    for (std::string& field : m_row.fields)
        field.clear();
    m_row.extraFields = 0;
    m_row.longField = false;
    m_row.nul = false;
    m_row.foreign = false;
    m_fieldIndex = 0;
}

bool CImportReader::Feed(std::string_view bytes)
{
    for (char c : bytes) {
        if (m_stopped)
            return false;
        ++m_bytes;
        const bool lf = c == '\n';
        if (c == '\r' || lf) {
            // A CR ends the row; the LF right after it reaches EndRow with field index 0, so it
            // makes no second row.
            EndRow(true);
            // CR LF is one line end.
            if (!(lf && m_afterCr))
                ++m_line;
        } else if (c == ';') {
            EndField();
        } else if (c == '\0') {
            // A NUL only marks the row; nothing is appended.
            m_row.nul = true;
        } else if (c == kForeignChar && m_fieldIndex < kImportFieldCount) {
            // Shown as '?' where the row's name is logged.
            m_row.foreign = true;
            if (m_field.size() < kImportFieldChars)
                m_field.push_back('?');
        } else if (m_fieldIndex >= kImportFieldCount) {
            m_fieldHasText = m_fieldHasText || (c != ' ' && c != '\t');
        } else if (m_field.size() < kImportFieldChars) {
            m_field.push_back(c);
        } else {
            // Characters past kImportFieldChars are dropped, and only the mark remains.
            m_row.longField = true;
        }
        // This state is kept across Feed calls, so a CR at the end of one piece and an LF at the
        // start of the next still count as one line.
        m_afterCr = c == '\r';
    }
    return !m_stopped;
}

void CImportReader::Finish()
{
    // Only a last line holding at least one ';' becomes a row, the same rule a line end applies,
    // and a stopped reading flushes nothing. The row state is then reset.
    if (m_fieldIndex > 0 && !m_stopped)
        EndRow(false);
    m_field.clear();
    m_fieldHasText = false;
    m_row = {};
    m_fieldIndex = 0;
}

std::vector<ImportLine> ReadImportRows(std::string_view bytes)
{
    CImportReader reader;
    reader.Feed(bytes);
    reader.Finish();
    return reader.Rows();
}

}  // namespace results
