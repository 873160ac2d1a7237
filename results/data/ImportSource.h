#pragma once
// A text file the office imports (a list of shooters from an entry system, a
// federation's club list, the organisations of Org.txt), read from its start
// in blocks and handed on as it comes off the disk, so that nothing but one
// block of it is held. A file larger than any such list ever is is refused
// before a byte of it is read: the biggest competitions send a few megabytes
// of shooters, the federations well under one of clubs.
//
// The lists come in Windows-1252, as the program keeps its texts, or in
// UTF-8 from newer systems and editors. A file that starts with UTF-8's byte
// order mark, or that is UTF-8 throughout and has letters beyond ASCII, is
// handed on in Windows-1252; a character that code page lacks becomes
// kForeignChar, which the imports refuse with their row. Any other file is
// handed on as its bytes are.
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace results {

inline constexpr int64_t kShooterImportLimit = 10ll << 20;
inline constexpr int64_t kClubListLimit = 4ll << 20;
inline constexpr int64_t kOrgListLimit = 4ll << 20;

// Stands in a UTF-8 file's text for a character Windows-1252 lacks: the
// control SUB, which no list holds.
inline constexpr char kForeignChar = '\x1A';

// Mixed: UTF-8 characters beside bytes UTF-8 cannot have (a list edited in
// two programs): neither reading gives its names right. Utf16: a byte order
// mark of UTF-16, or NUL bytes between the characters. Both are handed on as
// their bytes; an import that keeps names refuses them by what they are.
enum class ImportEncoding { Windows1252, Utf8, Mixed, Utf16 };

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

    // Opens the file and looks at its size and its encoding: Done,
    // CannotOpen or TooLarge (ReadError when the look at its text failed).
    ImportRead Open(const std::string& systemPath, int64_t limit);
    // The size when it was opened.
    int64_t Size() const { return m_size; }
    ImportEncoding Encoding() const { return m_encoding; }
    // Hands its text from the start to `take`, block by block, in
    // Windows-1252; `take` returns false to stop. Each call reads from the
    // start again; `upTo` (-1: all; bytes of the file) reads no further, so
    // that a second reading sees the bytes the first one saw.
    ImportRead ReadAll(const std::function<bool(std::string_view block)>& take, int64_t upTo = -1);
    // How many bytes the last reading handed on.
    int64_t BytesRead() const { return m_read; }

private:
    // Whether the file's bytes are UTF-8 with letters beyond ASCII, or start
    // with its byte order mark.
    ImportRead LookAtEncoding();
    // The file's bytes as they are.
    ImportRead ReadBytes(const std::function<bool(std::string_view block)>& take, int64_t upTo);

    platform::NativeFile m_file;
    ImportEncoding m_encoding = ImportEncoding::Windows1252;
    int64_t m_size = 0;
    int64_t m_limit = 0;
    int64_t m_read = 0;
};

// An import's refusal of a list whose names neither reading gives right
// (ImportEncoding's Mixed and Utf16), in the office's words, the list named
// as the text begins ("Filen C:\BV\skyttere.txt"); empty for a list in
// Windows-1252 or UTF-8. Every import that keeps names asks it before it
// stores a row.
std::string EncodingRefusal(ImportEncoding encoding, const std::string& list);

// The number a field starts with, after blanks and a sign, as the imported
// files' numbers were always read: what follows the digits does not count;
// 0 when there are none. A number too large for 64 bits reads as the
// largest, so that no field's check is fooled by a wrap.
int64_t ImportNumber(std::string_view text);

// A field that holds a whole number and nothing else: blanks around it, a
// sign, digits (too many for 64 bits read as the largest, as above). False
// for an empty field and for one with anything more in it ("12x", "1 2"),
// which an import refuses with its line rather than store as 12 or 1.
bool ImportWholeNumber(std::string_view text, int64_t& value);

// UTF-8 text in Windows-1252 as it comes, block by block: a character cut
// between two blocks is finished with the next. The first bytes' byte order
// mark goes; a character the code page lacks, or bytes that are no UTF-8,
// become kForeignChar.
class CUtf8To1252 {
public:
    std::string Convert(std::string_view bytes);
    // What the file's end leaves: a character it cut off, as kForeignChar.
    std::string Finish();

private:
    std::string m_pending;  // the start of a character the block cut
    bool m_started = false;
};

// The file's size as the office is told it: "52,4 MB".
std::string MegabytesText(int64_t bytes);

// A file's size beyond a limit, and the limit, as the office is told them:
// in megabytes, or in bytes ("4 194 478 byte" and "4 194 304 byte") where
// the megabytes would read the same and hide why the file was refused.
struct SizeBeyondLimit {
    std::string size;
    std::string limit;
};
SizeBeyondLimit SizeBeyondLimitTexts(int64_t size, int64_t limit);

}  // namespace results
