#pragma once
// A text file the office imports (a list of shooters from an entry system, a
// federation's club list), read from its start in blocks and handed on as it
// comes off the disk, so that nothing but one block of it is held. A file
// larger than any such list ever is is refused before a byte of it is read:
// the biggest competitions send a few megabytes of shooters, the federations
// well under one of clubs.
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace results {

inline constexpr int64_t kShooterImportLimit = 10ll << 20;
inline constexpr int64_t kClubListLimit = 4ll << 20;

enum class ImportRead {
    Done,        // read to the end (or to where it was asked to stop reading)
    CannotOpen,  // missing, a folder, no plain file, or not readable
    TooLarge,    // larger than the limit, or grew past it while read
    ReadError,   // the disk gave an error: the blocks before it were handed on
    Stopped,     // the taker stopped the reading
};

class CImportSource {
public:
    static constexpr size_t kBlock = 64 * 1024;

    // Opens the file and looks at its size: Done, CannotOpen or TooLarge.
    ImportRead Open(const std::string& systemPath, int64_t limit);
    // The size when it was opened.
    int64_t Size() const { return m_size; }
    // Hands its bytes from the start to `take`, block by block; `take`
    // returns false to stop. Each call reads from the start again; `upTo`
    // (-1: all) reads no further, so that a second reading sees the bytes
    // the first one saw.
    ImportRead ReadAll(const std::function<bool(std::string_view block)>& take, int64_t upTo = -1);
    // How many bytes the last reading handed on.
    int64_t BytesRead() const { return m_read; }

private:
    platform::NativeFile m_file;
    int64_t m_size = 0;
    int64_t m_limit = 0;
    int64_t m_read = 0;
};

// The number a field starts with, after blanks and a sign, as the imported
// files' numbers were always read: what follows the digits does not count;
// 0 when there are none. A number too large for 64 bits reads as the
// largest, so that no field's check is fooled by a wrap.
int64_t ImportNumber(std::string_view text);

// The file's size as the office is told it: "52,4 MB".
std::string MegabytesText(int64_t bytes);

}  // namespace results
