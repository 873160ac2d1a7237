#pragma once
// A power cut as a disk makes it, for programs run as children on the log
// that PowerCutPreload.c keeps of their writes, cuts and flushes. What the
// disk holds after a cut at a moment of the log: every change made before
// its file's last flush, and of the changes since either any part, sector
// by sector (each sector as one of the states it passed through since, and
// the file's length old or new), or the changes in the order they were made
// up to some point (a disk that writes back in order). Names made, moved or
// removed before the cut count as done.
//
//   PowerCutFor(folder, log, device) in front of a command puts it on the
//   log, and has it see the folder on a device of that number (not 0): as
//   another computer on a shared folder, or this one after a start, does.
#include "TempFolder.h"

#include "foundation/files/BVFileEx.h"
#include "platform/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace bvtest {

inline std::string PowerCutFor(const std::string& folder, const std::string& log, int device = 0)
{
    return "env LD_PRELOAD=" BV_BINARY_DIR "/standin/libbv_power_cut.so BV_POWER_CUT_FOLDER='" +
           std::filesystem::canonical(folder).string() + "' BV_POWER_CUT_LOG='" + log + "' " +
           (device != 0 ? "BV_POWER_CUT_DEVICE=" + std::to_string(device) + " " : std::string());
}

enum class Writeback { AnySectors, InOrder };

inline const char* WritebackName(Writeback w) { return w == Writeback::AnySectors ? "any sectors" : "in order"; }

class PowerCutLog {
public:
    enum Kind : uint32_t { kWrite = 1, kCut = 2, kFlush = 3, kFlushRange = 4, kFlushAll = 5, kName = 6, kGone = 7 };
    using FileKey = std::pair<uint64_t, uint64_t>;
    struct Op {
        uint32_t kind = 0;
        FileKey file;
        int64_t at = 0;
        std::string name;
        std::string bytes;
        bool durable = false;  // a later flush made it so
    };

    // The folder as it lies on the disk before the writers start: each
    // file's name and bytes, all flushed.
    explicit PowerCutLog(const std::string& folder) : m_folder(std::filesystem::canonical(folder).string())
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder)) {
            if (!entry.is_regular_file())
                continue;
            struct stat st {};
            ::stat(entry.path().c_str(), &st);
            const FileKey key{st.st_dev, st.st_ino};
            m_names[entry.path().string()] = key;
            m_before[key] = TempFolder::Read(entry.path().string());
        }
    }

    // The log's records, read anew; their number is the moment now.
    size_t Load(const std::string& logPath)
    {
        const std::string log = TempFolder::Read(logPath);
        m_ops.clear();
        m_ends.clear();
        for (size_t p = 0; p + 48 <= log.size();) {
            Op op;
            uint64_t length = 0, nameLength = 0;
            std::memcpy(&op.kind, log.data() + p, 4);
            std::memcpy(&op.file.first, log.data() + p + 8, 8);
            std::memcpy(&op.file.second, log.data() + p + 16, 8);
            std::memcpy(&op.at, log.data() + p + 24, 8);
            std::memcpy(&length, log.data() + p + 32, 8);
            std::memcpy(&nameLength, log.data() + p + 40, 8);
            if (p + 48 + nameLength + length > log.size())
                break;
            op.name = log.substr(p + 48, nameLength);
            op.bytes = log.substr(p + 48 + nameLength, length);
            m_ops.push_back(std::move(op));
            p += 48 + nameLength + length;
            m_ends.push_back(p);
        }
        return m_ops.size();
    }
    // The moment at which the log was so many bytes long (a program that
    // watches a child looks at the log's length, and loads it later).
    size_t MomentAtBytes(uint64_t bytes) const
    {
        return static_cast<size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), bytes) - m_ends.begin());
    }
    static uint64_t Bytes(const std::string& logPath)
    {
        struct stat st {};
        return ::stat(logPath.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }
    size_t Moments() const { return m_ops.size(); }
    // How many writes and flushes of files the log holds.
    size_t Count(uint32_t kind) const
    {
        return static_cast<size_t>(std::count_if(m_ops.begin(), m_ops.end(), [&](const Op& op) { return op.kind == kind; }));
    }

    // Lays out in the folder itself what the disk holds after a cut just
    // before the log's record `moment`. Each file keeps its identity (a
    // journal names the file it belongs to by it): the files are set aside
    // under their identities and each name takes its file back.
    void LayCut(size_t moment, Writeback writeback, std::mt19937& random) const
    {
        namespace fs = std::filesystem;
        moment = std::min(moment, m_ops.size());
        std::vector<Op> ops(m_ops.begin(), m_ops.begin() + static_cast<long>(moment));
        MarkDurable(ops);

        std::map<std::string, FileKey> names = m_names;
        for (const Op& op : ops) {
            if (op.kind == kName)
                names[op.name] = op.file;
            else if (op.kind == kGone)
                names.erase(op.name);
        }

        // The point up to which a disk writing back in order got.
        const size_t inOrderTo = std::uniform_int_distribution<size_t>(0, ops.size())(random);
        std::map<FileKey, std::string> files;
        for (const auto& [name, key] : names)
            if (!files.count(key))
                files[key] = Picture(ops, key, writeback, inOrderTo, random);

        const fs::path aside = m_folder + ".aside";
        fs::create_directories(aside);
        auto asideName = [&](const FileKey& key) {
            return aside / (std::to_string(key.first) + "-" + std::to_string(key.second));
        };
        std::vector<fs::path> present;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            if (entry.is_regular_file())
                present.push_back(entry.path());
        for (const fs::path& path : present) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0)
                fs::rename(path, asideName({st.st_dev, st.st_ino}));
            // A second name of a file already set aside: rename leaves both
            // names of one file as they are, so this one goes by hand.
            std::error_code gone;
            fs::remove(path, gone);
        }
        std::map<FileKey, std::string> placed;
        for (const auto& [name, key] : names) {
            fs::create_directories(fs::path(name).parent_path());
            if (auto it = placed.find(key); it != placed.end())
                fs::create_hard_link(it->second, name);
            else if (fs::exists(asideName(key)))
                fs::rename(asideName(key), name);
            placed[key] = name;
            TempFolder::Write(name, files[key]);
        }
    }

private:
    // Which changes a flush made durable: a file's flush all of its changes
    // before it, a write flushed on its own itself, a flush of the whole
    // file system every change before it.
    static void MarkDurable(std::vector<Op>& ops)
    {
        for (size_t i = 0; i < ops.size(); ++i) {
            const Op& op = ops[i];
            if (op.kind == kFlush || op.kind == kFlushAll) {
                for (size_t j = 0; j < i; ++j)
                    if ((ops[j].kind == kWrite || ops[j].kind == kCut) && (op.kind == kFlushAll || ops[j].file == op.file))
                        ops[j].durable = true;
            } else if (op.kind == kFlushRange) {
                for (size_t j = i; j-- > 0;)
                    if (ops[j].kind == kWrite && ops[j].file == op.file && ops[j].at == op.at) {
                        ops[j].durable = true;
                        break;
                    }
            }
        }
    }

    static void Put(std::string& bytes, int64_t at, const std::string& piece)
    {
        const size_t end = static_cast<size_t>(at) + piece.size();
        if (bytes.size() < end)
            bytes.resize(end, '\0');
        bytes.replace(static_cast<size_t>(at), piece.size(), piece);
    }

    std::string Picture(const std::vector<Op>& ops, const FileKey& key, Writeback writeback, size_t inOrderTo,
                        std::mt19937& random) const
    {
        constexpr int64_t kSector = 512;
        const auto before = m_before.find(key);
        const std::string start = before == m_before.end() ? std::string() : before->second;

        if (writeback == Writeback::InOrder) {
            std::string bytes = start;
            for (size_t i = 0; i < ops.size(); ++i) {
                const Op& op = ops[i];
                if (op.file != key || (!op.durable && i >= inOrderTo))
                    continue;
                if (op.kind == kWrite)
                    Put(bytes, op.at, op.bytes);
                else if (op.kind == kCut)
                    bytes.resize(static_cast<size_t>(op.at), '\0');
            }
            return bytes;
        }

        // Each sector the changes since the last flush touched gets to one
        // of the states it went through: its first so many pieces.
        std::map<int64_t, int> pieces;
        for (const Op& op : ops)
            if (op.file == key && op.kind == kWrite && !op.durable && !op.bytes.empty())
                for (int64_t s = op.at / kSector; s <= (op.at + static_cast<int64_t>(op.bytes.size()) - 1) / kSector; ++s)
                    ++pieces[s];
        std::map<int64_t, int> kept;
        for (const auto& [sector, count] : pieces)
            kept[sector] = std::uniform_int_distribution<int>(0, count)(random);

        std::string bytes = start, durableOnly = start;
        int64_t length = static_cast<int64_t>(start.size());
        for (const Op& op : ops) {
            if (op.file != key)
                continue;
            if (op.kind == kCut) {
                length = op.at;
                if (op.durable) {
                    bytes.resize(static_cast<size_t>(op.at), '\0');
                    durableOnly.resize(static_cast<size_t>(op.at), '\0');
                }
                continue;
            }
            if (op.kind != kWrite)
                continue;
            length = std::max<int64_t>(length, op.at + static_cast<int64_t>(op.bytes.size()));
            if (op.durable) {
                Put(bytes, op.at, op.bytes);
                Put(durableOnly, op.at, op.bytes);
                continue;
            }
            for (int64_t s = op.at / kSector; s <= (op.at + static_cast<int64_t>(op.bytes.size()) - 1) / kSector; ++s) {
                if (kept[s]-- <= 0)
                    continue;
                const int64_t from = std::max(op.at, s * kSector);
                const int64_t to = std::min(op.at + static_cast<int64_t>(op.bytes.size()), (s + 1) * kSector);
                Put(bytes, from, op.bytes.substr(static_cast<size_t>(from - op.at), static_cast<size_t>(to - from)));
            }
        }
        // The length the disk last wrote: the one flushed, or the newest.
        const bool newest = random() % 2 == 0;
        bytes.resize(static_cast<size_t>(newest ? length : static_cast<int64_t>(durableOnly.size())), '\0');
        return bytes;
    }

    std::string m_folder;
    std::map<std::string, FileKey> m_names;
    std::map<FileKey, std::string> m_before;
    std::vector<Op> m_ops;
    std::vector<size_t> m_ends;  // where in the log each record ends
};

// Records made of zeros in the folder's record files, by file; an empty
// shot list is all zeros by right, so the shot file's are not counted.
inline std::map<std::string, int> ZeroRecords(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, int> zeros;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bvd" && ext != ".BVD") || entry.path().filename() == "Shot.BVD")
            continue;
        const std::string bytes = TempFolder::Read(entry.path().string());
        int16_t size = 0;
        if (bytes.size() >= 8)
            std::memcpy(&size, bytes.data() + 4, 2);
        int& n = zeros[fs::relative(entry.path(), folder).string()];
        for (size_t at = 8; size > 0 && at + static_cast<size_t>(size) <= bytes.size(); at += static_cast<size_t>(size))
            n += bytes.find_first_not_of('\0', at) >= at + static_cast<size_t>(size);
    }
    return zeros;
}

// The first program after the computer started again: it opens each record
// file to write, which puts back what the journal holds.
inline void OpenAsAfterRestart(const std::string& folder, uint64_t boot)
{
    namespace fs = std::filesystem;
    platform::SetBootIdentityForTests(boot);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bvd" && ext != ".BVD" && ext != ".bvc" && ext != ".BVC"))
            continue;
        const std::string bytes = TempFolder::Read(path);
        if (bytes.size() < 8)
            continue;
        int16_t size = 0, version = 0;
        std::memcpy(&size, bytes.data() + 4, 2);
        std::memcpy(&version, bytes.data() + 6, 2);
        CBVFileEx f;
        f.Open(path, size, version, 0, CBVFileEx::kUpdated | CBVFileEx::kWritable);
    }
    platform::SetBootIdentityForTests(0);
}

}  // namespace bvtest
