#pragma once
// Every data file of the results program opens the same way: a file of the
// current layout opens as it is; an older one is converted (its records kept,
// padded with zeros, the old file kept in .\Common) and fixed up by its
// class, and opens on the next call; a newer one is left untouched and
// reported, since this program would damage what it does not know; a file
// that is missing is made anew. A file that is there but cannot be read
// (cut short, a header no program writes, a record cut off at the end) is
// named with its fault and left exactly as it is: making it anew or
// writing into it would lose what a repair could still save.
//
// A file opened only to read is opened for reading alone (read rights are
// enough) and never made: a look at an office that has no such file yet
// finds it empty and leaves the folder as it was.
#include "foundation/files/BVConfig.h"
#include "foundation/files/BVFileEx.h"

#include <cstdint>
#include <functional>
#include <string>

namespace results {

// What OpenDataFile did.
enum class OpenOutcome {
    Opened,     // the file is open in the current layout
    Converted,  // an older file was converted and is closed again; open it once more
    Newer,      // a newer program's file: untouched, not open, the handler told when it was news
    Failed,     // neither opened nor made; a damaged file was reported
    Missing,    // opened to read, and not there: nothing made
};

// What the file is opened for.
enum class FileAccess {
    Write,  // read and write; a missing file is made
    Read,   // read only; a missing file stays missing
};

struct DataFileLayout {
    int16_t recordSize;
    int16_t version;
    // Older versions are converted; without this, any other version stops.
    bool convertsOlder;
    // Once told whether "File version is newer than program" names the
    // path; every such line names it now, and the tables keep the place.
    bool logsPath;
    // The most records the file's kind holds (0: as many as the program
    // reads into memory in one piece). A longer file is damaged, whatever
    // its header says and wherever it ends: nobody reads gigabytes of it.
    int64_t mostRecords = 0;
};

// The open options of every data file of the program: read and write, kept
// open between operations, cached.
inline constexpr uint8_t kDataFileOptions =
    CBVFileEx::kUpdated | CBVFileEx::kWritable | CBVFileEx::kKeepOpen | CBVFileEx::kCached;
// The same, for a file only read.
inline constexpr uint8_t kReadFileOptions = CBVFileEx::kUpdated | CBVFileEx::kKeepOpen | CBVFileEx::kCached;

// Where converted files leave their old copy.
inline constexpr const char* kCommonFolder = ".\\Common";

// Opens the file in the layout; fixUp runs on the open file right after a
// conversion, before it is closed again. An older file is converted even
// when it is opened to read: no program reads the old layout, and the
// conversion keeps every record (and the old file in .\Common).
OpenOutcome OpenDataFile(CBVFileEx& file, const std::string& path, const DataFileLayout& layout,
                         const std::function<void(CBVFileEx&)>& fixUp = {}, FileAccess access = FileAccess::Write);

// The program's answer to a file of a newer version (the screens name the
// file with message 12002 and leave it closed; bvtool prints the message and
// exits 1). The library itself never ends the process. It calls the handler
// once, as it logs, until the file reads again (or ForgetReportedFaults);
// null restores the default, which does nothing beyond the log line.
using NewerVersionHandler = std::function<void(const std::string& path)>;
void SetNewerVersionHandler(NewerVersionHandler handler);

// What keeps an existing file in this layout from being read: "truncated (no
// whole header)", "damaged (larger than 998001 records)", "damaged header
// (version 0, record size 12)", "wrong record size 40", "older version 2"
// (when older versions are not converted), "newer version 3", "truncated
// (last record 14 of 36 bytes)", kLinkFault. Empty when it reads, is
// converted on opening, or is missing.
std::string DataFileFault(const std::string& path, const DataFileLayout& layout);

// Looks at a file without opening it (nothing is made or written) and names
// it as an open would when it does not read: a newer program's file to the
// newer-version answer, any other fault to the damaged-file answer, each
// once. Whether it reads; a missing file does (an open would make it). For
// a caller that must not write part of its work: it looks at every file
// first.
bool LooksReadable(const std::string& path, const DataFileLayout& layout);
bool SettingsLookReadable(const std::string& path);

// The range's shots of the corrected cards (RangeShots.h).
DataFileLayout RangeShotsLayout();

// Brings the cache of a data file open in this layout up to date
// (CBVFileEx::CacheVerify). A file that stopped reading under the program
// (grown past what its kind holds, cut part-way into a record) is named
// once as a damaged file, as an open names it, until it reads again.
int RefreshDataFile(CBVFileEx& file, const DataFileLayout& layout, int acknowledge);
// The same for a configuration file (.bvc).
std::string SettingsFileFault(const std::string& path);

// A name of the competition's folders that is a symbolic link (dangling or
// not) is neither read nor written: anyone may make one in a shared folder,
// and followed it would read, make or change a file elsewhere. Reported as
// a damaged file with this fault.
inline constexpr const char* kLinkFault = "a link, not followed";

// The program's answer to a damaged file (the screens name the file and
// what the office can do; bvtool prints it with its fault and exits 1, or
// goes on where it runs the worker). The worker meets the file on every
// pass and every open of it fails: the library logs the file and its fault
// and calls the handler once, until the file reads again or its fault
// changes. Either handler may be called from the worker's thread. Null
// restores the default, which does nothing beyond the log line.
using DamagedFileHandler = std::function<void(const std::string& path, const std::string& fault)>;
void SetDamagedFileHandler(DamagedFileHandler handler);

// The program's answer to a file the user may read but not write (another
// owner's, or one a copy left read-only): a file opened to write opens to
// read instead, so that what it holds is shown, and every write into it is
// refused. Called once for the file, as for a damaged one, from whichever
// thread opened it. Null: the log line alone.
using ReadOnlyFileHandler = std::function<void(const std::string& path)>;
void SetReadOnlyFileHandler(ReadOnlyFileHandler handler);

// Every file reported so far counts as news again: a competition opened
// anew names what is still damaged in it.
void ForgetReportedFaults();

// Opens a configuration file writable, making it when missing (or, to read,
// for reading only, leaving a missing one closed); a newer or a damaged one
// is reported as above and left closed, so that nothing is written into it,
// and one the user may not write is opened to read and reported as such.
// Whether it is open.
bool OpenSettingsFile(CBVConfig& settings, const std::string& path, FileAccess access = FileAccess::Write);

}  // namespace results
