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

#include <sys/stat.h>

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
        else if (e.is_regular_file() && e.file_size() > (16u << 20))  // too large to read: its size
            files[e.path().string()] = {false, std::to_string(e.file_size()) + " bytes", e.last_write_time()};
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

// A folder's files as FilesBelow gives them, for a check that looks at the
// folder again and again where nothing is to change: a file whose size,
// time, identity and inode change time all stand was not written (no
// program writes a file, nor sets its time back, without moving its change
// time), so only a file where one of them moved is read again.
class FolderState {
public:
    explicit FolderState(const std::string& folder) : m_folder(folder)
    {
        for (const std::filesystem::directory_entry& e : std::filesystem::recursive_directory_iterator(folder))
            Keep(e, m_files, m_stamps);
    }
    bool Empty() const { return m_files.empty(); }

    // What differs now from when the state was taken, as ChangedFiles says
    // it.
    std::vector<std::string> ChangedNow() const
    {
        std::map<std::string, FileState> now;
        std::map<std::string, FileStamp> stamps;
        for (const std::filesystem::directory_entry& e : std::filesystem::recursive_directory_iterator(m_folder)) {
            const std::string path = e.path().string();
            const auto stamp = m_stamps.find(path);
            if (stamp != m_stamps.end() && e.is_regular_file() && Stamp(path) == stamp->second)
                now.emplace(path, m_files.at(path));
            else
                Keep(e, now, stamps);
        }
        return ChangedFiles(m_files, now);
    }

private:
    struct FileStamp {
        uintmax_t device = 0, inode = 0, size = 0;
        int64_t written = 0, changed = 0;  // nanoseconds
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp Stamp(const std::string& path)
    {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0)
            return {};
        const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
        return {static_cast<uintmax_t>(st.st_dev), static_cast<uintmax_t>(st.st_ino),
                static_cast<uintmax_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
    }
    // An entry as FilesBelow takes it, with a file's stamp; nothing for what
    // FilesBelow leaves out. The stamp is taken before the bytes, so a write
    // between the two shows as a moved stamp at the next look.
    static void Keep(const std::filesystem::directory_entry& e, std::map<std::string, FileState>& files,
                     std::map<std::string, FileStamp>& stamps)
    {
        const std::string path = e.path().string();
        if (e.is_directory()) {
            files[path] = {true, {}, {}};
        } else if (e.is_regular_file() && e.path().filename() != "BVLog.txt") {
            stamps[path] = Stamp(path);
            files[path] = {false, TempFolder::Read(path), std::filesystem::last_write_time(e.path())};
        }
    }

    std::string m_folder;
    std::map<std::string, FileState> m_files;
    std::map<std::string, FileStamp> m_stamps;  // of the files among them
};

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
