// Power cuts in the middle of record writes. A file layer in the test plays
// the disk: it keeps what each flush made durable, and every change since as
// the sectors the disk would write for it. A cut, between two changes or
// while a flush is under way, keeps any of those sectors and loses the
// others, and keeps a file's new length or its old one. The computer then
// starts again, a program opens the file to write, and every write
// acknowledged before the cut is there, every record whole, and no record
// that was never acknowledged is added.
#include "foundation/files/BVFileEx.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/system/SystemInfo.h"
#include "RecordBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace powercut {
namespace {

using bvtest::kKeptRW;
using bvtest::kPlainRW;

using FileKey = std::pair<uint64_t, uint64_t>;

FileKey KeyOf(const platform::FileIdentity& id) { return {id.device, id.inode}; }

// What the disk holds of each file, and what it may still hold of the
// changes made since the file's last flush. Its steps are the changes and
// the flushes, counted from 1.
class SimulatedDisk {
public:
    explicit SimulatedDisk(int sector) : m_sector(sector) {}

    // A file as it is now counts as on the disk (made and flushed before).
    void Settled(const std::string& path)
    {
        File& f = m_files[KeyOf(platform::IdentityOf(path))];
        f.path = path;
        f.durable = bvtest::TempFolder::Read(path);
        f.pending.clear();
        f.length = static_cast<int64_t>(f.durable.size());
    }

    void Changed(const platform::NativeFile& file, int64_t offset, int64_t length, bool cut)
    {
        Step();
        File& f = Find(file);
        if (cut) {
            f.pending.push_back({-1, {}, length});
            f.length = length;
            return;
        }
        f.length = std::max<int64_t>(file.Size(), 0);
        const int64_t first = offset / m_sector, last = (offset + length - 1) / m_sector;
        std::string all(static_cast<size_t>((last - first + 1) * m_sector), '\0');
        all.resize(static_cast<size_t>(std::max<long>(file.ReadAt(all.data(), all.size(), first * m_sector), 0)));
        for (int64_t s = first; s <= last; ++s) {
            const size_t at = static_cast<size_t>((s - first) * m_sector);
            f.pending.push_back({s, at < all.size() ? all.substr(at, static_cast<size_t>(m_sector)) : "", f.length});
        }
    }

    // A flush has ended. Cut while it was under way, the disk holds any of
    // the sectors it was writing.
    void Flushed(const platform::NativeFile& file)
    {
        m_flushSteps.push_back(Step());
        File& f = Find(file);
        for (const Change& c : f.pending)
            Apply(f.durable, c, true);
        f.durable.resize(static_cast<size_t>(f.length));
        f.pending.clear();
    }

    // A write flushed on its own: its sectors are on the disk, and the
    // file's length as far as they reach; the file's other changes since its
    // last flush are not.
    void FlushedRange(const platform::NativeFile& file, int64_t offset, int64_t length)
    {
        m_flushSteps.push_back(Step());
        File& f = Find(file);
        const int64_t first = offset / m_sector, last = (offset + length - 1) / m_sector;
        std::vector<Change> rest;
        for (const Change& c : f.pending) {
            if (c.sector >= first && c.sector <= last)
                Apply(f.durable, c, false);
            else
                rest.push_back(c);
        }
        f.pending = std::move(rest);
        if (static_cast<int64_t>(f.durable.size()) < offset + length)
            f.durable.resize(static_cast<size_t>(offset + length));
    }

    long Steps() const { return m_steps; }
    const std::vector<long>& FlushSteps() const { return m_flushSteps; }
    // The picture is taken at the step with this number: just before a
    // change, or in the middle of a flush.
    void CutAt(long step, uint32_t seed)
    {
        m_cutAt = step;
        m_random.seed(seed);
    }
    bool Cut() const { return m_picture.has_value(); }

    // Puts the picture in place of the files, as the disk holds them after
    // the cut; files made after it are gone.
    void LayPicture() const
    {
        for (const auto& [key, file] : m_files) {
            auto it = m_picture->find(key);
            if (it == m_picture->end()) {
                std::filesystem::remove(file.path);
                continue;
            }
            platform::NativeFile f;
            ASSERT_EQ(f.OpenExisting(file.path, platform::NativeFile::Access::ReadWrite), 0) << file.path;
            ASSERT_EQ(f.Truncate(0), 0);
            ASSERT_EQ(f.WriteAt(it->second.data(), it->second.size(), 0), static_cast<long>(it->second.size()));
        }
    }

private:
    struct Change {
        int64_t sector;  // -1: a cut
        std::string bytes;
        int64_t length;  // the file's length after the change
    };
    struct File {
        std::string path;
        std::string durable;
        std::vector<Change> pending;
        int64_t length = 0;
    };

    File& Find(const platform::NativeFile& file)
    {
        File& f = m_files[KeyOf(file.Identity())];
        if (f.path.empty())
            f.path = PathOf(file);  // made since the start: empty on the disk until flushed
        return f;
    }

    static std::string PathOf(const platform::NativeFile& file)
    {
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file.Descriptor())).string();
    }

    void Apply(std::string& bytes, const Change& c, bool withLength) const
    {
        if (c.sector >= 0) {
            const size_t at = static_cast<size_t>(c.sector * m_sector);
            if (bytes.size() < at + c.bytes.size())
                bytes.resize(at + c.bytes.size());
            bytes.replace(at, c.bytes.size(), c.bytes);
        }
        if (withLength)
            bytes.resize(static_cast<size_t>(c.length));
    }

    long Step()
    {
        if (++m_steps == m_cutAt)
            TakePicture();
        return m_steps;
    }

    void TakePicture()
    {
        std::map<FileKey, std::string> picture;
        for (const auto& [key, file] : m_files) {
            if (file.durable.empty() && file.pending.empty())
                continue;
            std::string bytes = file.durable;
            for (const Change& c : file.pending)
                if (c.sector >= 0 && m_random() % 2 == 0)
                    Apply(bytes, c, false);
            // The file's length as the disk last wrote it, old or new.
            const bool newLength = m_random() % 2 == 0;
            bytes.resize(static_cast<size_t>(newLength ? file.length : static_cast<int64_t>(file.durable.size())));
            picture[key] = std::move(bytes);
        }
        m_picture = std::move(picture);
    }

    int m_sector;
    std::map<FileKey, File> m_files;
    long m_steps = 0;
    std::vector<long> m_flushSteps;
    long m_cutAt = -1;
    std::mt19937 m_random;
    std::optional<std::map<FileKey, std::string>> m_picture;
};

SimulatedDisk* g_disk = nullptr;

// A record the writer wrote with its number: the key, the number, and a byte
// made of the number over the rest, so that a record made of two writes
// shows.
std::string Version(int size, int32_t key, uint32_t number)
{
    std::string r(static_cast<size_t>(size), static_cast<char>('a' + number % 26));
    std::memcpy(r.data(), &key, 4);
    std::memcpy(r.data() + 4, &number, 4);
    return r;
}

bool Whole(const std::string& r, int32_t key, uint32_t& number)
{
    std::memcpy(&number, r.data() + 4, 4);
    int32_t k = 0;
    std::memcpy(&k, r.data(), 4);
    return k == key && r == Version(static_cast<int>(r.size()), key, number);
}

// Every version each record of a file had, in order, and the disk's step
// when its write was acknowledged (-1: never).
struct History {
    std::map<int, std::vector<std::pair<uint32_t, long>>> versions;
    void Wrote(int n, uint32_t number) { versions[n].push_back({number, -1}); }
    void Acknowledged(int n, uint32_t number, long at)
    {
        for (auto& v : versions[n])
            if (v.first == number)
                v.second = at;
    }
    // The versions record n may hold after a cut at step cutAt: the last
    // acknowledged one or any later one; none acknowledged, any.
    std::vector<uint32_t> Allowed(int n, long cutAt, bool& mustExist) const
    {
        std::vector<uint32_t> allowed;
        mustExist = false;
        auto it = versions.find(n);
        if (it == versions.end())
            return allowed;
        size_t from = 0;
        for (size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i].second >= 0 && it->second[i].second < cutAt) {
                from = i;
                mustExist = true;
            }
        for (size_t i = from; i < it->second.size(); ++i)
            allowed.push_back(it->second[i].first);
        return allowed;
    }
};

constexpr int kShotListSize = 13254;  // a shot list, over many sectors
constexpr int kItemSize = 36;     // a setting

// The test plays the disk itself: the folder may lie in memory.
class RecordPowerCutTest : public testing::Test {
protected:
    void TearDown() override
    {
        platform::NativeFile::s_syncHook = nullptr;
        platform::NativeFile::s_rangeSyncHook = nullptr;
        platform::NativeFile::s_changeHook = nullptr;
        platform::SetBootIdentityForTests(0);
        platform::SetSectorSizeForTests(0);
        CRecordJournal::s_restartBytes = m_restartBytes;
        g_disk = nullptr;
    }
    const int64_t m_restartBytes = CRecordJournal::s_restartBytes;
    bvtest::TempFolder m_folder{bvtest::TempFolder::InMemory};
};

// Flushes counted on a disk of the sectors a test plays.
class RecordJournalTest : public bvtest::InTempFolder {
protected:
    void TearDown() override
    {
        platform::NativeFile::s_syncHook = nullptr;
        platform::NativeFile::s_changeHook = nullptr;
        platform::SetSectorSizeForTests(0);
        CRecordJournal::s_restartBytes = m_restartBytes;
    }
    const int64_t m_restartBytes = CRecordJournal::s_restartBytes;
};

// One writer's work on a shot file (opened for each write) and a settings
// file (cached, kept open), chosen by the seed: rewrites, appends, brackets
// that write a record twice in one hold, settings written unflushed as a
// heartbeat is, and settings added to the file, flushed or unflushed.
struct SeededWriter {
    History shots, items;
    uint32_t number = 0;

    void Run(uint32_t seed, SimulatedDisk& disk)
    {
        std::mt19937 random(seed);
        CBVFileEx shotFile, itemFile;
        if (shotFile.Open("Shot.BVD", kShotListSize, 1, 0, kPlainRW) != 0 ||
            itemFile.Open("Items.bvc", kItemSize, 1, 0, kKeptRW) != 0)
            return;
        int shotCount = shotFile.GetRecCount();
        int itemCount = itemFile.GetRecCount();
        for (int step = 0; step < 14; ++step) {
            const uint32_t kind = random() % 6;
            if (kind == 0) {
                int n = 0;
                const uint32_t v = ++number;
                shots.Wrote(shotCount + 1, v);
                if (shotFile.AddRec(n, Version(kShotListSize, shotCount + 1, v).data()) == 0) {
                    shots.Acknowledged(n, v, disk.Steps());
                    shotCount = n;
                }
            } else if (kind <= 2) {
                const int n = 1 + static_cast<int>(random() % shotCount);
                const uint32_t v = ++number;
                shots.Wrote(n, v);
                if (shotFile.WriteRec(n, Version(kShotListSize, n, v).data()) == 0)
                    shots.Acknowledged(n, v, disk.Steps());
            } else if (kind == 3) {
                // Read, then one record written twice and another once, in
                // one hold of the lock.
                const int a = 1 + static_cast<int>(random() % shotCount), b = 1 + (a % shotCount);
                const uint32_t first = ++number, second = ++number, other = ++number;
                shots.Wrote(a, first);
                shots.Wrote(a, second);
                shots.Wrote(b, other);
                std::string read(kShotListSize, '\0');
                bool ok = shotFile.CheckOpen() == 0;
                if (ok && shotFile.Lock() == 0 && shotFile.ReadRecDirect(a, read.data()) == 0) {
                    ok = shotFile.WriteRec(a, Version(kShotListSize, a, first).data()) == 0 &&
                         shotFile.WriteRec(b, Version(kShotListSize, b, other).data()) == 0 &&
                         shotFile.WriteRec(a, Version(kShotListSize, a, second).data()) == 0;
                } else {
                    ok = false;
                }
                if (shotFile.CheckClose(0) == 0 && ok) {
                    shots.Acknowledged(a, second, disk.Steps());
                    shots.Acknowledged(b, other, disk.Steps());
                }
            } else {
                // A setting, flushed or left to the system; the file holds
                // settings 1 to 20, each its own record, and a few of them
                // are written again and again. Now and then a setting is
                // written for the first time: the file grows by its record,
                // which a cut must not leave a record of zeros, flushed or
                // not.
                const bool added = random() % 4 == 0;
                const int key = added ? ++itemCount : 1 + static_cast<int>(random() % 4);
                const bool flushed = kind == 4;
                const uint32_t v = ++number;
                itemFile.SetWritesFlushed(flushed);
                items.Wrote(key, v);
                const bool written = itemFile.WriteRecKey(Version(kItemSize, key, v).data()) == 0;
                if (written && flushed)
                    items.Acknowledged(key, v, disk.Steps());
                if (!written && added)
                    --itemCount;
                itemFile.SetWritesFlushed(true);
            }
        }
    }
};

// Opens a file to write after the cut and checks every record against the
// writer's history: each whole, of an allowed version, and no more records
// than the writer wrote, the file's length that of whole records.
void CheckAfterCut(const std::string& path, int size, int recordsBefore, const History& history, long cutAt)
{
    SCOPED_TRACE(path);
    CBVFileEx f;
    ASSERT_EQ(f.Open(path, static_cast<int16_t>(size), 1, 0, kPlainRW), 0);
    const int count = f.GetRecCount();
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(8 + int64_t{count} * size));
    const int written = history.versions.empty() ? 0 : history.versions.rbegin()->first;
    EXPECT_LE(count, std::max(recordsBefore, written)) << "a record was added";
    for (const auto& [n, versions] : history.versions) {
        bool mustExist = false;
        const std::vector<uint32_t> allowed = history.Allowed(n, cutAt, mustExist);
        if (n > count) {
            EXPECT_FALSE(mustExist) << "record " << n << ", acknowledged, is lost";
            continue;
        }
        std::string r(static_cast<size_t>(size), '\0');
        ASSERT_EQ(f.ReadRec(n, r.data()), 0);
        uint32_t number = 0;
        if (!Whole(r, n, number)) {
            // A record the writer never touched since the start is as it was.
            const char* zeros = r == std::string(r.size(), '\0') ? " (all zeros)" : "";
            ASSERT_FALSE(mustExist) << "record " << n << " is torn" << zeros;
            ASSERT_TRUE(r == Version(size, n, 0)) << "record " << n << " is torn" << zeros;
            continue;
        }
        if (number == 0) {
            EXPECT_FALSE(mustExist) << "record " << n << " lost its acknowledged write";
            continue;
        }
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), number), allowed.end())
            << "record " << n << " holds write " << number << ", older than its acknowledged one";
    }
    EXPECT_FALSE(CRecordJournal::PendingAt(path + ".undo"));
    // And the file takes writes again.
    int n = 0;
    ASSERT_EQ(f.AddRec(n, Version(size, count + 1, 0).data()), 0);
    EXPECT_EQ(n, count + 1);
}

}  // namespace
}  // namespace powercut

using namespace powercut;

// Half of each scenario's cuts fall anywhere, half in the middle of a flush,
// on disks of 512-byte and of 4 KiB sectors: over a thousand cuts in all,
// half of them inside flushes, as many runs as the test made before it cut
// inside flushes (a busy machine gives it no more time).
TEST_F(RecordPowerCutTest, CutsAnywhereAndInsideFlushesLoseNoAcknowledgedWriteAndAddOrTearNoRecord)
{
    // The journal starts again every few shot lists, so that cuts also fall
    // on its restarts.
    CRecordJournal::s_restartBytes = 40 * 1024;
    constexpr int kScenarios = 13, kCutsEach = 40;
    std::mt19937 random(20240611);
    for (const int sector : {512, 4096}) {
        platform::SetSectorSizeForTests(sector);
        for (int scenario = 0; scenario < kScenarios; ++scenario) {
            // The scenario's steps and its flushes, from a run without a cut.
            long steps = 0;
            std::vector<long> flushes;
            for (int cut = -1; cut < kCutsEach; ++cut) {
                const bool insideFlush = cut % 2 == 1;
                SCOPED_TRACE(testing::Message() << sector << "-byte sectors, scenario " << scenario << ", cut " << cut
                                                << (insideFlush ? " inside a flush" : ""));
                std::filesystem::remove_all("run");
                std::filesystem::create_directory("run");
                std::filesystem::current_path("run");
                // Three shot lists and the settings, as they lie on the disk before.
                std::string shots = bvtest::RecordHeader(0, kShotListSize, 1);
                for (int n = 1; n <= 3; ++n)
                    shots += Version(kShotListSize, n, 0);
                bvtest::TempFolder::Write("Shot.BVD", shots);
                std::string items = bvtest::RecordHeader(0, kItemSize, 1);
                for (int n = 1; n <= 20; ++n)
                    items += Version(kItemSize, n, 0);
                bvtest::TempFolder::Write("Items.bvc", items);
                platform::SetBootIdentityForTests(1000 + static_cast<uint64_t>(scenario) * 100 +
                                                  static_cast<uint64_t>(cut + 1));
                SimulatedDisk disk(sector);
                g_disk = &disk;
                disk.Settled("Shot.BVD");
                disk.Settled("Items.bvc");
                long cutAt = -1;
                if (cut >= 0) {
                    cutAt = insideFlush ? flushes[random() % flushes.size()]
                                        : 1 + static_cast<long>(random() % static_cast<uint32_t>(steps));
                    disk.CutAt(cutAt, static_cast<uint32_t>(random()));
                }
                platform::NativeFile::s_changeHook = [](const platform::NativeFile& f, int64_t o, int64_t l, bool c) {
                    g_disk->Changed(f, o, l, c);
                };
                platform::NativeFile::s_syncHook = [](const platform::NativeFile& f) { g_disk->Flushed(f); };
                platform::NativeFile::s_rangeSyncHook = [](const platform::NativeFile& f, int64_t o, int64_t l) {
                    g_disk->FlushedRange(f, o, l);
                };
                SeededWriter writer;
                writer.Run(static_cast<uint32_t>(scenario), disk);
                platform::NativeFile::s_changeHook = nullptr;
                platform::NativeFile::s_syncHook = nullptr;
                platform::NativeFile::s_rangeSyncHook = nullptr;
                if (cut < 0) {
                    steps = disk.Steps();
                    flushes = disk.FlushSteps();
                    ASSERT_GT(steps, 20);
                    ASSERT_FALSE(flushes.empty());
                } else {
                    ASSERT_TRUE(disk.Cut());
                    disk.LayPicture();
                    // The computer starts again.
                    platform::SetBootIdentityForTests(7 + static_cast<uint64_t>(scenario) * 100 +
                                                      static_cast<uint64_t>(cut));
                    CheckAfterCut("Shot.BVD", kShotListSize, 3, writer.shots, cutAt);
                    CheckAfterCut("Items.bvc", kItemSize, 20, writer.items, cutAt);
                }
                std::filesystem::current_path("..");
                if (HasFatalFailure() || HasNonfatalFailure())
                    return;
            }
        }
    }
}

// One flush a write, of the journal, whatever the record's size; one more
// now and then, when the file is flushed and the journal begins again (the
// file, then the journal's new head). Writes left unflushed flush nothing,
// unless a change spans sectors: then its journal goes to the disk first.
// On disks of 512-byte sectors and of 4 KiB: a record across a sector's end
// is found for the sector size.
TEST_F(RecordJournalTest, OneFlushAWriteOfAnySize)
{
    long syncs = 0;
    static long* counter = nullptr;
    counter = &syncs;
    platform::NativeFile::s_syncHook = [](const platform::NativeFile&) { ++*counter; };
    struct Case {
        const char* name;
        int size;
        bool acrossSectors;  // the record rewritten lies across a sector's end, else inside one
        int flushes;
        bool flushed = true;
    };
    const Case cases[] = {
        {"36 bytes inside a sector", 36, false, 1},
        {"36 bytes across a sector's end", 36, true, 1},
        {"a shot list", kShotListSize, true, 1},
        {"36 bytes inside a sector, left unflushed", 36, false, 0, false},
        {"36 bytes across a sector's end, left unflushed", 36, true, 1, false},
        {"a shot list, left unflushed", kShotListSize, true, 1, false},
    };
    for (const int sector : {512, 4096}) {
        platform::SetSectorSizeForTests(sector);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << sector << "-byte sectors");
            // The record: the second, or the first past the first that lies
            // across a sector's end.
            int record = 2;
            auto across = [&](int n) { return (8 + (n - 1) * c.size) / sector != (8 + n * c.size - 1) / sector; };
            while (c.acrossSectors && !across(record))
                ++record;
            ASSERT_EQ(across(record), c.acrossSectors);
            std::filesystem::remove("r.bvd");
            std::filesystem::remove("r.bvd.undo");
            CBVFileEx f;
            ASSERT_EQ(f.Open("r.bvd", static_cast<int16_t>(c.size), 1, 1, kPlainRW), 0);
            ASSERT_EQ(f.SectorSize(), sector);
            const int records = std::max(32, record + 1);
            for (int i = 1; i <= records; ++i) {
                int n = 0;
                ASSERT_EQ(f.AddRec(n, Version(c.size, i, 1).data()), 0);
            }
            // The journal's first making also flushes its folder; count from
            // a journal that is there.
            f.SetWritesFlushed(c.flushed);
            for (uint32_t v = 2; v <= 5; ++v) {
                syncs = 0;
                ASSERT_EQ(f.WriteRec(record, Version(c.size, record, v).data()), 0);
                EXPECT_EQ(syncs, c.flushes);
            }
            // A record added, left unflushed or not: its journal goes to
            // the disk first, for the file's new length.
            syncs = 0;
            int n = 0;
            ASSERT_EQ(f.AddRec(n, Version(c.size, records + 1, 1).data()), 0);
            EXPECT_EQ(syncs, 1);
        }
    }
    platform::SetSectorSizeForTests(0);

    // A full journal: the file is flushed, and the journal's new head.
    CRecordJournal::s_restartBytes = 64 * 1024;
    CBVFileEx f;
    ASSERT_EQ(f.Open("Shot.BVD", kShotListSize, 1, 1, kPlainRW), 0);
    int n = 0;
    ASSERT_EQ(f.AddRec(n, Version(kShotListSize, 1, 1).data()), 0);
    std::vector<long> flushes;
    for (uint32_t v = 2; v <= 12; ++v) {
        syncs = 0;
        ASSERT_EQ(f.WriteRec(1, Version(kShotListSize, 1, v).data()), 0);
        flushes.push_back(syncs);
    }
    // 13.3 KB a hold: the fifth passes 64 KB.
    EXPECT_EQ(flushes, (std::vector<long>{1, 1, 1, 3, 1, 1, 1, 1, 3, 1, 1}));
}

// What one rewrite writes into the journal once it runs: the hold (flushed
// on its own), the tail as the hold goes in and again once it is in, and
// zeros over the record's copy the hold before left. The change counter,
// in every hold, tells nothing of anybody's record: its old copy stays, at
// no write of its own. The record's old bytes are still gone.
TEST_F(RecordJournalTest, ARewriteZeroesTheRecordsOldCopyAndLeavesTheCountersAlone)
{
    struct Write {
        uint64_t inode;
        int64_t offset, length;
    };
    // Kept past the test: the hook goes in TearDown.
    static std::vector<Write> writes;
    writes.clear();
    platform::NativeFile::s_changeHook = [](const platform::NativeFile& f, int64_t offset, int64_t length, bool cut) {
        if (!cut)
            writes.push_back({f.Identity().inode, offset, length});
    };
    for (const int size : {36, kShotListSize}) {
        SCOPED_TRACE(testing::Message() << size << "-byte records");
        std::filesystem::remove("r.bvd");
        std::filesystem::remove("r.bvd.undo");
        CBVFileEx f;
        ASSERT_EQ(f.Open("r.bvd", static_cast<int16_t>(size), 1, 1, kPlainRW), 0);
        for (int i = 1; i <= 3; ++i) {
            int n = 0;
            ASSERT_EQ(f.AddRec(n, Version(size, i, 1).data()), 0);
        }
        ASSERT_EQ(f.WriteRec(2, Version(size, 2, 2).data()), 0);
        for (uint32_t v = 3; v <= 5; ++v) {
            struct stat st {};
            ASSERT_EQ(::stat("r.bvd.undo", &st), 0);
            writes.clear();
            ASSERT_EQ(f.WriteRec(2, Version(size, 2, v).data()), 0);
            std::vector<int64_t> journal;
            // Zeros the journal grows by come ahead of the hold now and then.
            for (const Write& w : writes)
                if (w.inode == st.st_ino && w.offset < st.st_size)
                    journal.push_back(w.length);
            // The hold: the counter's entry, the record's and the end.
            const int64_t hold = 40 + 4 + 40 + size + 40;
            EXPECT_EQ(journal, (std::vector<int64_t>{hold, 64, 64, size}));
        }
        std::ifstream in("r.bvd.undo", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(Version(size, 2, 4)), std::string::npos) << "an old record stays in the journal";
        EXPECT_NE(bytes.find(Version(size, 2, 5)), std::string::npos);
    }
}

// Where the journal grows, and where it begins again over its old holds,
// its zeros are written a page at a time. The system keeps a file's bytes
// in memory in pieces as large as the write that first put them there, and
// a hold's flush writes every changed sector of the pieces it touches: in
// one piece of 64 KB, the tail and the zeros beside a hold went to the disk
// with its flush (two pages for a 36-byte record, where a bare write
// flushes one).
TEST_F(RecordJournalTest, TheJournalGrowsAndBeginsAgainAPageAtATime)
{
    struct Write {
        int64_t offset, length;
    };
    // Kept past the test: the hook goes in TearDown.
    static std::vector<Write> zeros;
    static uint64_t journalInode = 0;
    zeros.clear();
    platform::NativeFile::s_changeHook = [](const platform::NativeFile& f, int64_t offset, int64_t length, bool cut) {
        if (cut || f.Identity().inode != journalInode)
            return;
        std::string bytes(static_cast<size_t>(length), '\1');
        bytes.resize(static_cast<size_t>(std::max(f.ReadAt(bytes.data(), bytes.size(), offset), 0L)));
        // Zeros over a record's older copy are one write of its length:
        // the hold that wrote the copy brought its pages into memory.
        if (length != kShotListSize && bytes.find_first_not_of('\0') == std::string::npos)
            zeros.push_back({offset, length});
    };
    CRecordJournal::s_restartBytes = 100 * 1024;
    CBVFileEx f;
    ASSERT_EQ(f.Open("Shot.BVD", kShotListSize, 1, 1, kPlainRW), 0);
    int n = 0;
    ASSERT_EQ(f.AddRec(n, Version(kShotListSize, 1, 1).data()), 0);
    struct stat st {};
    ASSERT_EQ(::stat("Shot.BVD.undo", &st), 0);
    journalInode = st.st_ino;
    const int64_t firstLength = st.st_size;
    int64_t grownBy = 0, zeroedWithin = 0;
    for (uint32_t v = 2; v <= 12; ++v) {
        ASSERT_EQ(::stat("Shot.BVD.undo", &st), 0);
        ASSERT_EQ(f.WriteRec(1, Version(kShotListSize, 1, v).data()), 0);
        for (const Write& w : zeros) {
            EXPECT_EQ(w.offset / 4096, (w.offset + w.length - 1) / 4096)
                << "zeros over more than a page at " << w.offset << ", " << w.length << " bytes";
            (w.offset >= st.st_size ? grownBy : zeroedWithin) += w.length;
        }
        zeros.clear();
    }
    // The journal grew (the fifth hold of 13.3 KB passes 64 KB) and began
    // again (past 100 KB), zeroing its old holds.
    ASSERT_EQ(::stat("Shot.BVD.undo", &st), 0);
    EXPECT_GT(grownBy, 0);
    EXPECT_EQ(grownBy, st.st_size - firstLength);
    EXPECT_GT(zeroedWithin, 90 * 1024);
    std::string last(kShotListSize, '\0');
    ASSERT_EQ(f.ReadRec(1, last.data()), 0);
    EXPECT_EQ(last, Version(kShotListSize, 1, 12));
}

namespace {

// Bytes this process has read ("rchar:") or written ("wchar:") through
// system calls so far, as the kernel counts them.
long long BytesSoFar(const std::string& which)
{
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == which)
            return value;
    return -1;
}

}  // namespace

// A rewrite reads its record to find whether it changes it (an unchanged
// record writes nothing but the counter), unless the journal's copy of that
// very record, from this handle's last hold, already tells it does.
// Whatever it skips reading, the file ends with the record written, and a
// record written again as it is is not written again.
TEST_F(RecordJournalTest, ARewriteReadsItsRecordOnlyWhenTheJournalCannotTellItChanges)
{
    const std::string a = Version(kShotListSize, 2, 7);
    std::string lastByte = a;
    lastByte.back() = '!';
    const std::string b = Version(kShotListSize, 2, 8);
    struct Case {
        const char* name;
        std::function<void(CBVFileEx& f)> before;
        std::string bytes;
        bool read;
        bool written;  // the record's bytes, into the journal and the file
    };
    const Case cases[] = {
        {"changed, after this handle's own rewrite", [&](CBVFileEx& f) { f.WriteRec(2, a.data()); }, b, false, true},
        {"changed in its last byte only", [&](CBVFileEx& f) { f.WriteRec(2, a.data()); }, lastByte, false, true},
        {"unchanged, after this handle's own rewrite", [&](CBVFileEx& f) { f.WriteRec(2, a.data()); }, a, true,
         false},
        {"unchanged, after another handle's rewrite",
         [&](CBVFileEx& f) {
             f.WriteRec(2, a.data());
             CBVFileEx other;
             ASSERT_EQ(other.Open("r.bvd", kShotListSize, 1, 1, kPlainRW), 0);
             ASSERT_EQ(other.WriteRec(2, b.data()), 0);
         },
         b, true, false},
        {"never written through this handle", [](CBVFileEx&) {}, b, true, true},
        // Changed behind the journal's back to the very bytes written: the
        // journal's copy says it changes, and it is written again.
        {"put into the file behind the journal",
         [&](CBVFileEx& f) {
             f.WriteRec(2, a.data());
             std::fstream out("r.bvd", std::ios::binary | std::ios::in | std::ios::out);
             out.seekp(8 + kShotListSize);
             out.write(b.data(), static_cast<std::streamsize>(b.size()));
         },
         b, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("r.bvd");
        std::filesystem::remove("r.bvd.undo");
        {
            CBVFileEx make;
            ASSERT_EQ(make.Open("r.bvd", kShotListSize, 1, 1, kPlainRW), 0);
            for (int i = 1; i <= 3; ++i) {
                int n = 0;
                ASSERT_EQ(make.AddRec(n, Version(kShotListSize, i, 1).data()), 0);
            }
        }
        CBVFileEx f;
        ASSERT_EQ(f.Open("r.bvd", kShotListSize, 1, 1, kPlainRW), 0);
        c.before(f);
        const long long read = BytesSoFar("rchar:"), wrote = BytesSoFar("wchar:");
        ASSERT_GE(read, 0);
        ASSERT_GE(wrote, 0);
        ASSERT_EQ(f.WriteRec(2, c.bytes.data()), 0);
        EXPECT_EQ(BytesSoFar("rchar:") - read >= kShotListSize, c.read);
        EXPECT_EQ(BytesSoFar("wchar:") - wrote >= 2 * kShotListSize, c.written);
        EXPECT_EQ(bvtest::TempFolder::Read("r.bvd").substr(8 + kShotListSize, kShotListSize), c.bytes);
    }
}

namespace {

// The journal an earlier build left, laid out byte by byte: a "BVU2" head
// and one entry whose check runs over its bytes one at a time.
uint64_t ByteCheck(const std::string& bytes, uint64_t hash = 0xcbf29ce484222325ull)
{
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

template <typename T>
std::string Le(T value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

std::string EarlierBuildJournal(const platform::FileIdentity& file, int64_t lengthBefore, int64_t offset,
                                const std::string& saved)
{
    const uint64_t nonce = 0x5EED5EED12345678ull;
    std::string head = "BVU2" + std::string(4, '\0') + Le(nonce) + Le(file.device) + Le(file.inode) + Le(lengthBefore);
    head += Le(ByteCheck(head));
    const std::string entryHead = Le(offset) + Le(static_cast<uint32_t>(saved.size())) + std::string(4, '\0');
    // The check covers the entry's offset and length, not its 4 spare bytes.
    const uint64_t check = ByteCheck(saved, ByteCheck(entryHead.substr(0, 12), ByteCheck(Le(nonce))));
    return head + entryHead + Le(check) + saved;
}

void Lay(const std::string& path, const std::string& bytes)
{
    platform::NativeFile f;
    ASSERT_EQ(f.OpenOrCreate(path), 0);
    ASSERT_EQ(f.Truncate(0), 0);
    ASSERT_EQ(f.WriteAt(bytes.data(), bytes.size(), 0), static_cast<long>(bytes.size()));
}

}  // namespace

// A program of an earlier build that died in the middle of a rewrite left
// its journal of old bytes: the next writer still puts the old record back,
// and then journals its own writes anew.
TEST_F(RecordJournalTest, AJournalOfAnEarlierBuildIsStillUndone)
{
    const std::string old2 = Version(kShotListSize, 2, 0);
    {
        CBVFileEx f;
        ASSERT_EQ(f.Open("Shot.BVD", kShotListSize, 1, 1, kPlainRW), 0);
        for (int i = 1; i <= 3; ++i) {
            int n = 0;
            ASSERT_EQ(f.AddRec(n, Version(kShotListSize, i, 0).data()), 0);
        }
    }
    const int64_t length = static_cast<int64_t>(std::filesystem::file_size("Shot.BVD"));
    Lay("Shot.BVD.undo", EarlierBuildJournal(platform::IdentityOf("Shot.BVD"), length, 8 + kShotListSize, old2));
    // The dead writer got half of its record onto the disk.
    platform::NativeFile torn;
    ASSERT_EQ(torn.OpenExisting("Shot.BVD", platform::NativeFile::Access::ReadWrite), 0);
    ASSERT_EQ(torn.WriteAt(std::string(kShotListSize / 2, 'n').data(), kShotListSize / 2, 8 + kShotListSize), kShotListSize / 2);
    ASSERT_TRUE(CRecordJournal::PendingAt("Shot.BVD.undo"));

    CBVFileEx next;
    ASSERT_EQ(next.Open("Shot.BVD", kShotListSize, 1, 0, kPlainRW), 0);
    std::string got(kShotListSize, '\0');
    ASSERT_EQ(next.ReadRec(2, got.data()), 0);
    EXPECT_TRUE(got == old2) << "the old record is back";
    EXPECT_FALSE(CRecordJournal::PendingAt("Shot.BVD.undo"));
    ASSERT_EQ(next.WriteRec(2, Version(kShotListSize, 2, 9).data()), 0);
    ASSERT_EQ(next.ReadRecDirect(2, got.data()), 0);
    EXPECT_EQ(got, Version(kShotListSize, 2, 9));
    EXPECT_FALSE(CRecordJournal::PendingAt("Shot.BVD.undo"));
}
