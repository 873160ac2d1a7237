#pragma once
// Org.txt, the organisation register as text: one line per element,
// organisation, kind, item number and text separated by tabs. The register
// is written out to it and read back from it, so one computer's
// organisations and lists can be carried to another.
#include "results/data/ImportSource.h"
#include "results/registers/RegisterRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

inline constexpr const char* kOrgTextFile = ".\\Org.txt";
// A line holds fewer bytes than this, its line end included.
inline constexpr size_t kOrgLineLimit = 78;
inline constexpr int kOrgPartChars = 30;

// The record's line, "org\tkind\titem\ttext\r\n".
std::string OrgLine(const OrgRecord& record);

struct OrgTextRead {
    std::vector<OrgRecord> records;  // the elements of the lines before badLine, in file order
    int badLine = 0;                 // the first line that ended the reading (1 the first), 0 none
    std::string why;                 // what is wrong with it (Windows-1252)
};

// The lines of Org.txt as they come, block by block. A line must end in a
// line feed within the limit (a carriage return before it is trimmed, as are
// blanks and tabs at both ends); an empty number part is 0. A line of kind 0
// (an empty line among them) holds nothing. The reading stops at a line
// that is too long, lacks its line feed, holds a NUL or a character
// Windows-1252 lacks, a text longer than the register's 30 characters, or
// numbers that are not whole or lie outside what a record holds
// (organisation 1..255, kind 0..7, item 0..65535): everything before it
// stands, nothing of it is cut to fit.
class COrgTextReader {
public:
    // Given each element with its line; false stops the reading after it.
    using Sink = std::function<bool(const OrgRecord& record, int line)>;
    explicit COrgTextReader(Sink sink);

    // False once the reading has ended (a bad line, or the sink stopped it).
    bool Feed(std::string_view text);
    // The end of the file.
    void Finish();

    int BadLine() const { return m_badLine; }
    const std::string& Why() const { return m_why; }
    bool Stopped() const { return m_stopped; }
    // The last line read whole.
    int LinesRead() const { return m_number - 1; }
    // The text read so far.
    int64_t Fed() const { return m_fed; }

private:
    void EndLine();
    void Bad(const std::string& why);

    Sink m_sink;
    std::string m_line;
    int m_number = 1;
    int m_badLine = 0;
    std::string m_why;
    bool m_stopped = false;
    int64_t m_fed = 0;
};

// The lines of a whole Org.txt at once.
OrgTextRead ReadOrgText(std::string_view bytes);

struct OrgExport {
    bool ok = false;  // the register was read and the file written (or left, with nothing to write)
    int written = 0;  // the elements written, one a line
};

// Every element of the register in `folder` (.\Common) written to `path`,
// in record order. The file is replaced only when there is an element to
// write; not ok when the register or the file could not be read or written.
OrgExport ExportOrgText(const std::string& folder, const std::string& path);

struct OrgImport {
    bool opened = false;      // the text file could be read
    bool tooLarge = false;    // larger than any register's text: nothing read
    // Of the file: Mixed or Utf16 (EncodingRefusal) is refused, nothing read.
    ImportEncoding encoding = ImportEncoding::Windows1252;
    int64_t size = 0;         // of the file
    bool failed = false;      // the register could not be opened or written
    bool stopped = false;     // the progress stopped it after lastLine
    int written = 0;          // elements written by key, appended when new
    int badLine = 0;          // the line that ended the import, 0 none
    std::string why;          // what is wrong with that line
    int lastLine = 0;         // the last line read whole
};

// Told before each element is written: how much of the text is read, of all
// of it. False stops the import after the element (the program is to end).
using OrgImportProgress = std::function<bool(int64_t done, int64_t size)>;

// The elements of `path` (Windows-1252 or UTF-8, at most kOrgListLimit
// bytes) written into the register in `folder`, each under its key. The
// file is read once, whole, before the first element is written; the
// elements reach the disk in batches. A failed write stops there, and a
// batch the disk did not take counts none of its elements.
OrgImport ImportOrgText(const std::string& path, const std::string& folder, const OrgImportProgress& progress = {});

}  // namespace results
