#pragma once
// The shooter import's file as the office gets it from an entry system: one
// shooter a line, eleven fields separated by ';', in Windows-1252, lines
// ended by CR LF or LF. The bytes are cut into rows of fields here; what the
// fields mean is ShooterImport.h's.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace results {

inline constexpr int kImportFieldCount = 11;
// Longer fields keep their first characters.
inline constexpr size_t kImportFieldChars = 299;

using ImportFields = std::array<std::string, kImportFieldCount>;

// Reads the file piece by piece as it comes off the disk; where the pieces
// are cut does not change the rows.
//
// ';' ends a field, CR or LF a field and its row. A row whose first field is
// ended by a line end is no row: empty lines, the LF of a CR LF and lines
// without any ';' (a heading) are skipped. The ';' after the eleventh field
// ends the row too, and what follows on that line is read as a new row.
// Fields a row lacks are empty. A last line without a line end is kept like
// any other: a file saved without a final line break loses no shooter.
class CImportReader {
public:
    void Feed(std::string_view bytes);
    // The end of the file.
    void Finish();

    const std::vector<ImportFields>& Rows() const { return m_rows; }
    std::vector<ImportFields> TakeRows() { return std::move(m_rows); }

private:
    void EndField();
    void EndRow(bool byLineEnd);

    std::vector<ImportFields> m_rows;
    ImportFields m_row;
    std::string m_field;
    int m_fieldIndex = 0;
};

// The rows of a whole file.
std::vector<ImportFields> ReadImportRows(std::string_view bytes);

}  // namespace results
