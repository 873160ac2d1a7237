#include "results/data/DataFileOpen.h"

#include "foundation/comp/FileFaults.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/RecordFileEnd.h"
#include "foundation/files/RecordJournal.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "results/values/RangeShots.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace results {
namespace {

std::mutex g_handlerMutex;
NewerVersionHandler g_handler;
DamagedFileHandler g_damagedHandler;
ReadOnlyFileHandler g_readOnlyHandler;
// The files reported as damaged or newer, with their fault: the worker looks
// at them every pass, and the log and the program's answer hear it once.
std::map<std::string, std::string> g_faultsLogged;

// What CBVFileEx::CacheVerify returns for a file cut part-way into a record.
constexpr int kCacheCut = -9;

// A version this far beyond the program's is no version any program wrote:
// the header itself is damaged.
constexpr int kVersionsAhead = 100;

struct FileCheck {
    std::string fault;
    bool newer = false;    // a real newer version: the newer-version answer, not the damaged one
    bool missing = false;  // not there
};

// What the file's kind holds, or else what a cache reads in one piece.
int64_t MostRecords(const DataFileLayout& layout)
{
    return layout.mostRecords > 0 ? layout.mostRecords : CBVFileEx::MostCachedRecords(layout.recordSize);
}

FileCheck CheckFile(const std::string& path, const DataFileLayout& layout)
{
    platform::NativeFile file;
    if (int rc = file.OpenExisting(path, platform::NativeFile::Access::Read, false); rc != 0) {
        if (rc == platform::kNotRegularFile && platform::IsSymbolicLink(path))
            return {kLinkFault};
        // A folder or a FIFO in the file's place, or a file the office may
        // not read, named by what it is.
        return rc == ENOENT ? FileCheck{.missing = true} : FileCheck{.fault = OpenFault(rc)};
    }
    RecordFileHeader h;
    if (file.ReadAt(&h, sizeof h, 0) != static_cast<long>(sizeof h))
        return {"truncated (no whole header)"};
    // Longer than the kind holds, whatever its header says and wherever it
    // ends: no reader reads it, and none shows it as empty.
    if (const int64_t most = MostRecords(layout);
        file.SizeWhenOpened() > static_cast<int64_t>(sizeof h) + most * layout.recordSize)
        return {FaultText(FaultKind::TooLarge, {static_cast<int>(most)})};
    if (h.version < 1 || h.version > layout.version + kVersionsAhead || h.recordSize < 4)
        return {"damaged header (version " + std::to_string(h.version) + ", record size " +
                std::to_string(h.recordSize) + ")"};
    if (h.version > layout.version)
        return {"newer version " + std::to_string(h.version), true};
    if (h.version < layout.version && !layout.convertsOlder)
        return {"older version " + std::to_string(h.version)};
    if (h.version == layout.version && h.recordSize != layout.recordSize)
        return {"wrong record size " + std::to_string(h.recordSize)};
    // A file cut short mid-record lost the records after it, and perhaps
    // more: the records that are left would read as the whole file. A
    // writer that died mid-record left its journal, which puts the file back
    // when it is opened.
    if (CRecordJournal::PendingAt(CRecordJournal::PathFor(platform::NativePath(path))))
        return {};
    // Another computer's writer may be putting records in at this moment:
    // the length is taken again once it lets go.
    int64_t size = 0;
    const bool cut = EndsCutMidRecord(file, h.recordSize, &size);
    if (size < 0)
        return {"unreadable (" + std::string(std::strerror(errno)) + ")"};
    if (cut)
        return {CutRecordFault(CutRecordBytes(size, h.recordSize), h.recordSize)};
    return {};
}

// The one name a file's reports are remembered by, however a caller spells
// its path (".\Comp1\Exch.bvd", "Comp1\EXCH.BVD"): the screens and the
// worker each open it their own way.
std::string ReportKey(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(platform::NativePath(path), error);
    return error ? path : absolute.lexically_normal().string();
}

// Whether the file's fault is news.
bool FirstReport(const std::string& path, const std::string& fault)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    return std::exchange(g_faultsLogged[ReportKey(path)], fault) != fault;
}

void ReportDamaged(const std::string& path, const std::string& fault)
{
    if (!FirstReport(path, fault))
        return;
    BV_LOG(ProgramLog(), 90, "Can't read %s: %s", path.c_str(), fault.c_str());
    DamagedFileHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_damagedHandler;
    }
    if (handler)
        handler(path, fault);
}

// The fault a file that cannot be written is remembered under.
constexpr const char* kReadOnlyFault = "not writable";

// The file reads again: a later fault is news. Read alone, it says nothing
// of the right to write it: a file named as read-only stays named until it
// opens for writing (the forms' and the worker's own readers open it too).
void ForgetDamaged(const std::string& path, bool opensForWriting)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    if (g_faultsLogged.empty())
        return;  // the common case, without a look at the path
    const auto it = g_faultsLogged.find(ReportKey(path));
    if (it != g_faultsLogged.end() && (opensForWriting || it->second != kReadOnlyFault))
        g_faultsLogged.erase(it);
}

void ReportReadOnly(const std::string& path)
{
    if (!FirstReport(path, kReadOnlyFault))
        return;
    BV_LOG(ProgramLog(), 90, "No right to write %s: shown as it is, nothing written into it", path.c_str());
    ReadOnlyFileHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_readOnlyHandler;
    }
    if (handler)
        handler(path);
}

const DataFileLayout kSettingsLayout{CBVConfig::kRecordSize, CBVConfig::kVersion, false, false,
                                     CBVConfig::kMostRecords};

void ReportNewer(const std::string& path)
{
    NewerVersionHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler)
        handler(path);
}

void ReportNewerVersion(const std::string& path, const std::string& fault, bool logsPath)
{
    if (!FirstReport(path, fault))
        return;
    // The office looks for the file the line names: every line names it.
    (void)logsPath;
    BV_LOG(ProgramLog(), 90, "File version is newer than program in %s", path.c_str());
    ReportNewer(path);
}

// The range's shots of the corrected cards open through the same door as
// every other data file, so that a damaged one is named and left alone.
bool OpenRangeShots(CBVFileEx& file, const std::string& path, bool write)
{
    return OpenDataFile(file, path, RangeShotsLayout(), {}, write ? FileAccess::Write : FileAccess::Read) ==
           OpenOutcome::Opened;
}
[[maybe_unused]] const bool kRangeShotsOpenHere = (RangeShots::SetOpener(&OpenRangeShots), true);

}  // namespace

void SetNewerVersionHandler(NewerVersionHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_handler = std::move(handler);
}

void SetDamagedFileHandler(DamagedFileHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_damagedHandler = std::move(handler);
}

void SetReadOnlyFileHandler(ReadOnlyFileHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_readOnlyHandler = std::move(handler);
}

void ForgetReportedFaults()
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_faultsLogged.clear();
}

std::string DataFileFault(const std::string& path, const DataFileLayout& layout)
{
    return CheckFile(path, layout).fault;
}

std::string SettingsFileFault(const std::string& path) { return DataFileFault(path, kSettingsLayout); }

DataFileLayout RangeShotsLayout() { return {sizeof(ResultRecord), RangeShots::kVersion, false, true}; }

bool LooksReadable(const std::string& path, const DataFileLayout& layout)
{
    const FileCheck check = CheckFile(path, layout);
    if (check.newer)
        ReportNewerVersion(path, check.fault, layout.logsPath);
    else if (!check.fault.empty())
        ReportDamaged(path, check.fault);
    return check.fault.empty();
}

bool SettingsLookReadable(const std::string& path) { return LooksReadable(path, kSettingsLayout); }

int RefreshDataFile(CBVFileEx& file, const DataFileLayout& layout, int acknowledge)
{
    const int rc = file.CacheVerify(acknowledge);
    if (rc == CBVFileEx::kTooLarge || rc == kCacheCut) {
        if (const std::string fault = DataFileFault(file.Path(), layout); !fault.empty())
            ReportDamaged(file.Path(), fault);
    } else if (rc >= 0) {
        ForgetDamaged(file.Path(), false);
    }
    return rc;
}

bool OpenSettingsFile(CBVConfig& settings, const std::string& path, FileAccess access)
{
    if (FileCheck check = CheckFile(path, kSettingsLayout); check.newer) {
        ReportNewerVersion(path, check.fault, true);
        return false;
    } else if (!check.fault.empty()) {
        ReportDamaged(path, check.fault);
        return false;
    } else if (check.missing && access == FileAccess::Read) {
        settings.Close();
        return false;
    }
    if (settings.Open(path, access == FileAccess::Write ? 1 : 0) == CBVFileEx::kNotWritable &&
        settings.Open(path, 0) == 0) {
        settings.File().MarkNotWritable();
        ReportReadOnly(path);
        return true;
    }
    if (settings.IsOpen())
        ForgetDamaged(path, access == FileAccess::Write);
    return settings.IsOpen();
}

OpenOutcome OpenDataFile(CBVFileEx& file, const std::string& path, const DataFileLayout& layout,
                         const std::function<void(CBVFileEx&)>& fixUp, FileAccess access)
{
    const FileCheck check = CheckFile(path, layout);
    // A file that grows past the bound later is refused by its cache.
    file.SetMostRecords(MostRecords(layout));
    if (check.newer) {
        file.Close();
        ReportNewerVersion(path, check.fault, layout.logsPath);
        return OpenOutcome::Newer;
    } else if (!check.fault.empty()) {
        file.Close();
        ReportDamaged(path, check.fault);
        return OpenOutcome::Failed;
    }
    if (access == FileAccess::Read) {
        if (check.missing) {
            file.Close();
            return OpenOutcome::Missing;
        }
        const int rc = file.Open(path, layout.recordSize, layout.version, 0, kReadFileOptions);
        if (rc == 0) {
            ForgetDamaged(path, false);
            return OpenOutcome::Opened;
        }
        if (rc == -7)
            return OpenOutcome::Missing;  // gone since the look
        if (rc != -99)
            return OpenOutcome::Failed;
        // An older layout is converted as any open converts it; a newer one,
        // made since the look, is reported the same way.
        return OpenDataFile(file, path, layout, fixUp, FileAccess::Write);
    }
    int rc = file.Open(path, layout.recordSize, layout.version, 0, kDataFileOptions);
    if (rc == 0) {
        ForgetDamaged(path, true);
        return OpenOutcome::Opened;
    }
    if (rc == CBVFileEx::kNotWritable &&
        file.Open(path, layout.recordSize, layout.version, 0, kReadFileOptions) == 0) {
        file.MarkNotWritable();
        ReportReadOnly(path);
        return OpenOutcome::Opened;
    }
    if (rc == -99) {
        int16_t found = file.GetVersion();
        if (layout.convertsOlder && found < layout.version) {
            if (file.Convert(kCommonFolder, layout.recordSize, layout.version) != 0 || !file.IsOpen()) {
                // The old file is still in place, whole; nothing is written
                // to it in a layout it does not have.
                BV_LOG(ProgramLog(), 90, "Can't convert %s from version %d", path.c_str(), found);
                file.Close();
                return OpenOutcome::Failed;
            }
            if (fixUp)
                fixUp(file);
            file.Close();
            return OpenOutcome::Converted;
        }
        // Made newer by another program since the look above.
        file.Close();
        ReportNewerVersion(path, "newer version " + std::to_string(found), layout.logsPath);
        return OpenOutcome::Newer;
    }
    rc = file.Open(path, layout.recordSize, layout.version, 1, kDataFileOptions);
    if (rc != 0)
        return OpenOutcome::Failed;
    ForgetDamaged(path, true);
    return OpenOutcome::Opened;
}

}  // namespace results
