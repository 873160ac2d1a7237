#pragma once
// What the files of a folder hold, to show that a run changed none of them
// but those it should: a checksum per file (for a file too large to read in
// a test, its size, identity and time instead); and, for a run that only
// reads, every file and folder below it with its bytes and time.
#include "TempFolder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bvtest {

inline std::map<std::string, std::string> FolderSums(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> sums;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file()) {
            sums[name] = e.is_fifo() ? "fifo" : "other";
            continue;
        }
        const auto size = e.file_size();
        if (size > (16u << 20)) {
            sums[name] = std::to_string(size) + " bytes, written " +
                         std::to_string(e.last_write_time().time_since_epoch().count());
            continue;
        }
        sums[name] = std::to_string(size) + " bytes, sum " +
                     std::to_string(std::hash<std::string>{}(TempFolder::Read(e.path().string())));
    }
    return sums;
}

struct FileState {
    bool folder = false;
    std::string bytes;
    std::filesystem::file_time_type time;  // of a file; a folder's follows what is made in it
    bool operator==(const FileState&) const = default;
};

// Every file and folder below the folder, by its path; the log of the
// programs' own messages (BVLog.txt) aside, which says what they did and is
// no data.
inline std::map<std::string, FileState> FilesBelow(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, FileState> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_directory())
            files[e.path().string()] = {true, {}, {}};
        else if (e.is_regular_file() && e.path().filename() != "BVLog.txt")
            files[e.path().string()] = {false, TempFolder::Read(e.path().string()), e.last_write_time()};
    }
    return files;
}

// What differs, one line a path: "made", "written", "touched" (its time
// alone) or "removed".
inline std::vector<std::string> ChangedFiles(const std::map<std::string, FileState>& before,
                                             const std::map<std::string, FileState>& after)
{
    std::vector<std::string> changed;
    for (const auto& [path, state] : after) {
        const auto was = before.find(path);
        if (was == before.end())
            changed.push_back(path + " made");
        else if (was->second.bytes != state.bytes)
            changed.push_back(path + " written");
        else if (was->second.time != state.time)
            changed.push_back(path + " touched");
    }
    for (const auto& [path, state] : before)
        if (!after.count(path))
            changed.push_back(path + " removed");
    return changed;
}

// Works in a fresh copy of the folder `whole` of `parent`, made as `work`
// beside it: each case of a table starts from the same files.
inline void WorkInACopy(const std::string& parent, const std::string& whole, const std::string& work = "work")
{
    namespace fs = std::filesystem;
    fs::current_path(parent);
    fs::remove_all(work);
    fs::copy(whole, work, fs::copy_options::recursive);
    fs::current_path(work);
}

}  // namespace bvtest
