#pragma once
// Org.txt, the organisation register as text: one line per element,
// organisation, kind, item number and text separated by tabs. The register
// is written out to it and read back from it, so one computer's
// organisations and lists can be carried to another.
#include "results/registers/RegisterRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace results {

inline constexpr const char* kOrgTextFile = ".\\Org.txt";
// A line holds fewer bytes than this, its line end included.
inline constexpr size_t kOrgLineLimit = 78;
// Fewer bytes than this left at the end are no line.
inline constexpr size_t kOrgLineMinimum = 6;
inline constexpr int kOrgPartChars = 30;

// The record's line, "org\tkind\titem\ttext\r\n".
std::string OrgLine(const OrgRecord& record);

struct OrgTextRead {
    std::vector<OrgRecord> records;  // the elements of the lines before badLine, in file order
    int badLine = 0;                 // the first line that ended the reading (1 the first), 0 none
};

// The lines of Org.txt. A line must end in a line feed within the limit
// (a carriage return before it is trimmed, as are blanks and tabs at both
// ends); its parts are cut at 30 characters, and an empty number part is 0.
// A line of kind 0 (an empty line among them) holds nothing. The reading
// stops at a line that is too long, lacks its line feed, or whose numbers
// are not whole or lie outside what a record holds (organisation 1..255,
// kind 0..7, item 0..65535): everything before it stands.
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
    bool failed = false;      // the register could not be opened or written
    int written = 0;          // elements written by key, appended when new
    int badLine = 0;          // the line that ended the import, 0 none
};

// The elements of `path` written into the register in `folder`, each under
// its key. A failed write stops there.
OrgImport ImportOrgText(const std::string& path, const std::string& folder);

}  // namespace results
