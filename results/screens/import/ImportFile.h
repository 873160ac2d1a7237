#pragma once
// The shooter import's file as the office gets it from an entry system: one
// shooter a line, eleven fields separated by ';', in Windows-1252 (or UTF-8,
// which the file source hands on in Windows-1252), lines ended by CR LF or
// LF. The bytes are cut into rows of fields here; what the
// fields mean is ShooterImport.h's.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

inline constexpr int kImportFieldCount = 11;
// Longer fields keep their first characters, and their row is marked.
inline constexpr size_t kImportFieldChars = 299;

using ImportFields = std::array<std::string, kImportFieldCount>;

// One row as read, with what the reader saw that makes it unfit to store
// whatever its fields mean.
struct ImportLine {
    ImportFields fields;
    int line = 0;  // the line of the file it stands on, from 1
    int fieldCount = 0;  // on the line, those past the eleventh and empty ones included
    // Fields past the eleventh that hold more than blanks: a ';' inside a
    // name or a club has shifted every field after it.
    int extraFields = 0;
    bool longField = false;  // a field held more than kImportFieldChars characters
    bool nul = false;        // a NUL byte stood in a field; it is not kept in the text
    // A character Windows-1252 lacks stood in a field of a UTF-8 file
    // (kForeignChar); it is not kept in the text.
    bool foreign = false;

    bool operator==(const ImportLine&) const = default;
};

// Reads the file piece by piece as it comes off the disk; where the pieces
// are cut does not change the rows.
//
// ';' ends a field, CR or LF a field and its row. A row whose first field is
// ended by a line end is no row: empty lines, the LF of a CR LF and lines
// without any ';' (a heading) are skipped. Fields a row lacks are empty;
// fields past the eleventh are counted, not kept, so a ';' that closes the
// last field (as some entry systems write) changes nothing. A last line
// without a line end is kept like any other: a file saved without a final
// line break loses no shooter.
class CImportReader {
public:
    // Returns false to stop the reading.
    using RowSink = std::function<bool(const ImportLine& row)>;

    // Keeps every row, for Rows().
    CImportReader();
    // Hands each row on and keeps none: memory stays one row's whatever the
    // file's size.
    explicit CImportReader(RowSink sink);

    // False once the sink has stopped the reading.
    bool Feed(std::string_view bytes);
    // The end of the file.
    void Finish();

    const std::vector<ImportLine>& Rows() const { return m_rows; }
    // The bytes read so far (the row just handed on ends within them).
    int64_t BytesRead() const { return m_bytes; }

private:
    void EndField();
    void EndRow(bool byLineEnd);

    RowSink m_sink;
    std::vector<ImportLine> m_rows;
    ImportLine m_row;
    std::string m_field;
    int m_fieldIndex = 0;
    bool m_fieldHasText = false;  // a field past the eleventh holds more than blanks
    int m_line = 1;
    bool m_afterCr = false;
    bool m_stopped = false;
    int64_t m_bytes = 0;
};

// The rows of a whole file.
std::vector<ImportLine> ReadImportRows(std::string_view bytes);

}  // namespace results
