#pragma once
// The log of an import: what the last import of a file could not store, one
// line a row with CR LF, for the office to read after it. Only people read
// it, in the editors of this computer: it is written in UTF-8, as they read
// text files, not in the program's Windows-1252.
// The shooter import writes "import.log" beside the program folder, the club
// list imports "klubbimport.log" beside the list. Every import begins its log
// anew.
//
// A file of a million bad lines would make a log of tens of megabytes that
// nobody reads to its end: after kMaxLines lines the log only counts, and
// its last line says how many more there were.
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace results {

// Where the shooter import writes it: the parent of the working folder.
inline constexpr const char* kImportLogPath = "..\\import.log";

class CImportLog {
public:
    static constexpr int kMaxLines = 10000;

    ~CImportLog();
    // Creates the file or empties it; false when it cannot be had, and the
    // lines go nowhere.
    bool Open(const std::string& systemPath);
    bool IsOpen() const { return m_file.IsOpen(); }
    // One line (Windows-1252, as every text of the program); the text brings
    // its own line end. Past kMaxLines a line is only counted, and an empty
    // text counts one too.
    void Line(std::string_view text);
    // Whether lines are only counted now.
    bool Full() const { return m_lines >= kMaxLines; }
    // Writes the count of the lines past kMaxLines, and closes.
    void Close();

private:
    platform::NativeFile m_file;
    int64_t m_end = 0;
    int m_lines = 0;
};

}  // namespace results
