#include "results/backup/WholeUnpack.h"

#include "foundation/files/BVLog.h"
#include "foundation/files/RecordJournal.h"
#include "foundation/files/Unzip.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderMove.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/backup/RestoreStaging.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace results {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + '\\') {
        if (c != '\\' && c != '/') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

// The destination as a whole path: the folder that takes the new one's
// place must have a name of its own in its parent, also when it is the
// working folder (".").
std::string WholePath(const std::string& destination)
{
    std::string path = destination;
    if (path.empty() || (path[0] != '\\' && path[0] != '/' && path.find(':') == std::string::npos)) {
        std::vector<char> cwd(4096);
        if (::getcwd(cwd.data(), cwd.size()))
            path = platform::Utf8ToCp1252(cwd.data()) + "\\" + path;
    }
    std::vector<std::string> kept;
    for (const std::string& part : Components(path)) {
        if (part == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (part != ".") {
            kept.push_back(part);
        }
    }
    std::string whole = path.find(':') == std::string::npos ? "\\" : "";
    for (size_t i = 0; i < kept.size(); ++i)
        whole += (i ? "\\" : "") + kept[i];
    return whole;
}

// The folders every entry lies in: "Comp1" for "Comp1\Comp.bvc" and
// "Comp1\Print\", nothing for an archive with a file at its top.
std::vector<std::string> CommonFolders(CUnzip& zip)
{
    std::vector<std::string> common;
    bool first = true;
    zip.GotoFile();
    do {
        ZipEntryInfo info;
        if (!zip.GetCurrentInfo(info))
            return {};
        std::vector<std::string> folders = Components(info.name);
        if (!info.isFolder && !folders.empty())
            folders.pop_back();
        if (first)
            common = folders;
        size_t same = 0;
        while (same < common.size() && same < folders.size() && platform::SameNameNoCase(common[same], folders[same]))
            ++same;
        common.resize(same);
        first = false;
    } while (zip.FindNext());
    return common;
}

// What `from` holds, made again in `to` (native paths): folders made, files
// linked (copied where the disk has no links), links made again; a FIFO or
// a device is no data and is left out. 0, or the system's error.
int LinkTree(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path target = to / it->path().filename();
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (fs::is_directory(status)) {
            if (!fs::create_directory(target, error) && !error)
                error = std::make_error_code(std::errc::file_exists);
            if (!error)
                if (const int rc = LinkTree(it->path(), target); rc != 0)
                    return rc;
        } else if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, error);
        } else if (fs::is_regular_file(status) && ::link(it->path().c_str(), target.c_str()) != 0) {
            fs::copy_file(it->path(), target, error);
        }
    }
    return error.value();
}

// Whether the folder is the working folder or holds it.
bool IsWorkingFolderOrAbove(const std::string& folder)
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    const fs::path there = fs::weakly_canonical(platform::NativePath(folder), error);
    if (error)
        return false;
    const auto [end, at] = std::mismatch(there.begin(), there.end(), here.begin(), here.end());
    return end == there.end();
}

// Every folder of the tree with its entries on the disk.
void SyncTree(const std::string& folder)
{
    platform::SyncFolder(folder);
    std::error_code error;
    for (fs::recursive_directory_iterator it(platform::NativePath(folder), error), end; !error && it != end;
         it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            platform::SyncFolder(platform::Utf8ToCp1252(it->path().string()));
}

}  // namespace

UnpackOutcome UnpackWhole(CUnzip& zip, const std::string& destination)
{
    const std::vector<std::string> common = CommonFolders(zip);
    std::string unit = WholePath(destination);
    for (const std::string& folder : common)
        unit = platform::JoinSystemPath(unit, folder);
    UnpackOutcome outcome{.folder = unit};
    const auto failed = [&outcome](int error, std::string entry = {}) {
        outcome.error = error;
        outcome.entry = std::move(entry);
        return outcome;
    };
    if (IsWorkingFolderOrAbove(unit))
        return failed(EBUSY);
    const std::string parent = platform::FolderOf(unit);
    if (parent.empty() || !CreateFolderPath(parent))
        return failed(EACCES);
    RecoverInterruptedRestores(parent);
    CRestoreStaging staging(parent);
    if (!staging.IsMade())
        return failed(EACCES);
    const std::string fresh = staging.CompetitionFolder();
    if (platform::FolderExists(unit))
        if (const int rc = LinkTree(platform::NativePath(unit), platform::NativePath(fresh)); rc != 0)
            return failed(rc);
    // The entries' names go below the destination: the new folder stands
    // where the unit lies below a root of its own while they are unpacked.
    std::string root = fresh;
    std::string placed = fresh;
    if (!common.empty()) {
        root = platform::JoinSystemPath(staging.Folder(), "Unpack");
        placed = root;
        for (size_t i = 0; i + 1 < common.size(); ++i)
            placed = platform::JoinSystemPath(placed, common[i]);
        if (!CreateFolderPath(placed))
            return failed(EACCES);
        placed = platform::JoinSystemPath(placed, common.back());
        if (const int rc = platform::MoveFolderNoReplace(fresh, placed); rc != 0)
            return failed(rc);
    }
    zip.GotoFile();
    do {
        ZipEntryInfo info;
        zip.GetCurrentInfo(info);
        // The journal of the file replaced: its holds are the old file's.
        if (!info.isFolder)
            platform::RemoveFile(CRecordJournal::PathFor(platform::JoinSystemPath(root, info.name)));
        if (!zip.ExtractCurrent(root))
            return failed(EIO, info.name);
    } while (zip.FindNext());
    if (placed != fresh)
        if (const int rc = platform::MoveFolderNoReplace(placed, fresh); rc != 0)
            return failed(rc);
    SyncTree(fresh);
    if (const int rc = staging.Replace(unit, {}); rc != 0) {
        BV_LOG(ProgramLog(), 90, "Unpacking into %s: not replaced (%d)", unit.c_str(), rc);
        return failed(rc);
    }
    return outcome;
}

}  // namespace results
