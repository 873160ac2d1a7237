#pragma once
// "import.log" beside the program folder: what the last shooter import could
// not store, one line each, in Windows-1252 with CR LF, for the office to
// read after the import. Every import begins it anew.
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace results {

// Where the import writes it: the parent of the working folder.
inline constexpr const char* kImportLogPath = "..\\import.log";

class CImportLog {
public:
    // Creates the file or empties it; false when it cannot be had, and the
    // lines go nowhere.
    bool Open(const std::string& systemPath);
    bool IsOpen() const { return m_file.IsOpen(); }
    // One line; the text brings its own line end.
    void Line(std::string_view text);
    void Close();

private:
    platform::NativeFile m_file;
    int64_t m_end = 0;
};

}  // namespace results
