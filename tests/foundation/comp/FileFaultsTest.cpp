// The look every program takes at a record file before it reads or writes
// it, for a file that ends part-way into a record: cut, it is named with
// its fault; where its journal still holds what is missing, the next writer
// puts it back, and a writer is not turned away from it.
#include "foundation/comp/FileFaults.h"
#include "foundation/files/BVFileEx.h"
#include "foundation/files/RecordJournal.h"
#include "platform/system/SystemInfo.h"
#include "AsNobody.h"
#include "RecordBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filefaults {
namespace {

using bvtest::ItemBytes;
using bvtest::kPlainRW;
using bvtest::RecordHeader;
using bvtest::TempFolder;

constexpr RecordLayout kItems{"p.bvd", 36, 2, 1};
const std::string kWhole = RecordHeader(7, 36, 2) + ItemBytes(1, "one") + ItemBytes(2, "two");
const std::string kAdded = ItemBytes(3, "three");

void CutBy(int64_t bytes)
{
    std::filesystem::resize_file("p.bvd", std::filesystem::file_size("p.bvd") - static_cast<uintmax_t>(bytes));
}

// The writer's step at which it is killed: its record in the journal, and
// the first 20 bytes of it in the file.
void DieHalfWayIn(const char* step)
{
    if (std::strcmp(step, "saved") != 0)
        return;
    platform::NativeFile f;
    f.OpenExisting("p.bvd", platform::NativeFile::Access::ReadWrite);
    f.WriteAt(kAdded.data(), 20, static_cast<int64_t>(kWhole.size()));
    raise(SIGKILL);
}

// p.bvd as a writer killed putting its third record in leaves it: the
// record whole in the journal, its first 20 bytes in the file.
void KillAWriterHalfWayIn()
{
    TempFolder::Write("p.bvd", kWhole);
    const pid_t pid = fork();
    if (pid == 0) {
        CBVFileEx f;
        if (f.Open("p.bvd", 36, 2, 0, kPlainRW) != 0)
            _exit(2);
        CBVFileEx::s_stepHook = DieHalfWayIn;
        int n = 0;
        f.AddRec(n, kAdded.data());
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_EQ(std::filesystem::file_size("p.bvd"), kWhole.size() + 20);
}

struct Case {
    const char* name;
    void (*make)();       // leaves p.bvd as the case has it
    const char* reading;  // the fault a reader is told
    const char* writing;  // and a writer
};

const Case kCases[] = {
    {"whole", [] { TempFolder::Write("p.bvd", kWhole + kAdded); }, "", ""},
    {"cut mid-record",
     [] {
         TempFolder::Write("p.bvd", kWhole + kAdded);
         CutBy(16);
     },
     "truncated (last record 20 of 36 bytes)", "truncated (last record 20 of 36 bytes)"},
    {"cut to its header and a byte",
     [] { TempFolder::Write("p.bvd", kWhole.substr(0, 9)); },
     "truncated (last record 1 of 36 bytes)", "truncated (last record 1 of 36 bytes)"},
    // Converted when opened to write: cut, it is not.
    {"older layout, cut",
     [] {
         TempFolder::Write("p.bvd", RecordHeader(7, 36, 1) + ItemBytes(1, "one") + ItemBytes(2, "two").substr(0, 30));
     },
     "older version 1", "truncated (last record 30 of 36 bytes)"},
    // The next program to hold the lock finishes the dead writer's record.
    {"a writer killed putting a record in", KillAWriterHalfWayIn, "", ""},
    // After the computer started again the journal cannot tell whether the
    // file lacks what it holds: the range control's open compares the two,
    // and puts the record back. A reader cannot tell the file whole.
    {"cut, journal from before the computer started again",
     [] {
         TempFolder::Write("p.bvd", kWhole);
         platform::SetBootIdentityForTests(41);
         {
             CBVFileEx f;
             int n = 0;
             ASSERT_EQ(f.Open("p.bvd", 36, 2, 0, kPlainRW), 0);
             ASSERT_EQ(f.AddRec(n, kAdded.data()), 0);
         }
         platform::SetBootIdentityForTests(42);
         CutBy(16);
     },
     "truncated (last record 20 of 36 bytes)", ""},
};

class FileFaultsTest : public bvtest::InTempFolder {
protected:
    void TearDown() override
    {
        CBVFileEx::s_stepHook = nullptr;
        platform::SetBootIdentityForTests(0);
    }
};

TEST_F(FileFaultsTest, AFileEndingPartWayIntoARecord)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("p.bvd.undo");
        c.make();
        const std::string before = TempFolder::Read("p.bvd");
        EXPECT_EQ(RecordFileFault("p.bvd", kItems, false), c.reading);
        EXPECT_EQ(RecordFileFault("p.bvd", kItems, true), c.writing);
        EXPECT_EQ(TempFolder::Read("p.bvd"), before);  // looking changes nothing

        // A writer that was let in opens the file whole; one turned away
        // finds it cut, and leaves it so.
        CBVFileEx writer;
        const int opened = writer.Open("p.bvd", 36, 2, 0, kPlainRW);
        if (std::string(c.writing).empty()) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(TempFolder::Read("p.bvd").substr(8), kWhole.substr(8) + kAdded);
        } else {
            EXPECT_NE(opened, 0);
            EXPECT_EQ(TempFolder::Read("p.bvd"), before);
        }
    }
}

// A program that may not write the file (the display or the remote on a
// read-only share) cannot finish a dead writer's record: it does not call the
// file cut, reads it as the writers before left it, whole, and changes
// nothing; the next writer puts the record in.
TEST_F(FileFaultsTest, AReaderThatMayNotWriteLeavesADeadWritersRecordToTheNextWriter)
{
    if (bvtest::RanAgainAsNobody())
        return;
    KillAWriterHalfWayIn();
    ASSERT_EQ(chmod("p.bvd", 0444), 0);
    const std::string before = TempFolder::Read("p.bvd");
    EXPECT_EQ(RecordFileFault("p.bvd", kItems, false), "");
    for (const uint8_t options : {uint8_t{0x88}, uint8_t{0x80}}) {
        SCOPED_TRACE(static_cast<int>(options));
        CBVFileEx reader;
        ASSERT_EQ(reader.Open("p.bvd", 36, 2, 0, options), 0);
        EXPECT_EQ(reader.GetRecCount(), 2);
        for (int n : {1, 2}) {
            std::string item(36, '\0');
            ASSERT_EQ(reader.ReadRec(n, item.data()), 0);
            EXPECT_EQ(item, ItemBytes(n, n == 1 ? "one" : "two"));
        }
    }
    EXPECT_EQ(TempFolder::Read("p.bvd"), before);
    EXPECT_TRUE(CRecordJournal::PendingAt("p.bvd.undo"));
    const std::string log = std::filesystem::exists("BVLog.txt") ? TempFolder::Read("BVLog.txt") : "";
    EXPECT_EQ(log.find("truncated"), std::string::npos) << log;

    ASSERT_EQ(chmod("p.bvd", 0644), 0);
    CBVFileEx writer;
    ASSERT_EQ(writer.Open("p.bvd", 36, 2, 0, kPlainRW), 0);
    EXPECT_EQ(TempFolder::Read("p.bvd").substr(8), kWhole.substr(8) + kAdded);
    EXPECT_FALSE(CRecordJournal::PendingAt("p.bvd.undo"));
}

// Something of the wrong kind in a record file's place: each is named by what
// it is, at once, and the record file's own open turns it away as quickly,
// without waiting on a FIFO or reading gigabytes of a file longer than its
// kind can hold. A file the user may not read is said as such (run as the
// user nobody: the super-user may read it).
TEST_F(FileFaultsTest, SomethingOfTheWrongKindInTheFilesPlace)
{
    if (bvtest::RanAgainAsNobody())
        return;
    RecordLayout bounded = kItems;
    bounded.mostRecords = 1000;
    const struct {
        const char* name;
        void (*make)();
        const char* fault;
        int opened;  // what the record file's open gives
    } cases[] = {
        {"folder", [] { std::filesystem::create_directory("p.bvd"); }, "not a file", -7},
        {"fifo", [] { ASSERT_EQ(::mkfifo("p.bvd", 0666), 0); }, "not a file", -7},
        {"no right to read",
         [] {
             TempFolder::Write("p.bvd", kWhole);
             std::filesystem::permissions("p.bvd", std::filesystem::perms::none);
         },
         "no right to read it", -7},
        {"4 GiB of records",
         [] {
             TempFolder::Write("p.bvd", kWhole);
             std::filesystem::resize_file("p.bvd", 8 + 36 * ((uintmax_t{4} << 30) / 36 + 1));
         },
         "damaged (larger than 1000 records)", CBVFileEx::kTooLarge},
        {"one record past its bound",
         [] {
             TempFolder::Write("p.bvd", kWhole);
             std::filesystem::resize_file("p.bvd", 8 + 36 * 1001);
         },
         "damaged (larger than 1000 records)", CBVFileEx::kTooLarge},
        {"full to its bound",
         [] {
             TempFolder::Write("p.bvd", kWhole);
             std::filesystem::resize_file("p.bvd", 8 + 36 * 1000);
         },
         "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("p.bvd");
        c.make();
        EXPECT_EQ(RecordFileFault("p.bvd", bounded, false), c.fault);
        CBVFileEx file;
        file.SetMostRecords(bounded.mostRecords);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(file.Open("p.bvd", 36, 2, 0, CBVFileEx::kUpdated | CBVFileEx::kCached), c.opened);
        // Turned away at the first look: no pause between attempts.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(std::filesystem::exists("p.bvd"));
    }
    // The words of each fault, as a box shows them.
    const auto norwegian = [](const char* key) -> std::string {
        return std::string(key) == "IDS_FAULT_NOT_A_FILE" ? "er ikke en fil" : "";
    };
    EXPECT_EQ(FaultInWords("Comp1\\Card.BVD: not a file", norwegian), "Comp1\\Card.BVD: er ikke en fil");
    EXPECT_TRUE(IsNoRightFault("Comp1\\Card.BVD: no right to read it"));
    EXPECT_FALSE(IsNoRightFault("Comp1\\Card.BVD: not a file"));
}

// What the boxes advise for each fault: only a damaged file comes back from
// a backup; a folder or a FIFO in its place, a file the user may not read,
// one larger than its kind and a newer program's each get their own.
TEST(FileFaultsAdviceTest, EachKindOfFaultHasItsOwnAdvice)
{
    const struct {
        std::string fileAndFault;
        FaultAdvice advice;
    } cases[] = {
        {"Comp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)", FaultAdvice::Restore},
        {"Comp1\\Card.BVD: damaged header (version 30840, record size 30840)", FaultAdvice::Restore},
        {"Comp1\\Card.BVD: unreadable", FaultAdvice::Restore},
        {"R\\Comp1\\Card.BVD: newer version 3", FaultAdvice::Newer},
        {"Comp1\\Name.BVD: no right to read it", FaultAdvice::NoRight},
        {"Comp1\\Card.BVD: not a file", FaultAdvice::NotAFile},
        {"C:\\BV\\BVLeder.bvc: not a file", FaultAdvice::NotAFile},
        {"Comp1\\Shot.BVD: damaged (larger than 65535 records)", FaultAdvice::TooLarge},
        // A fault of no known words is a damaged file's.
        {"Comp1\\Card.BVD: something else", FaultAdvice::Restore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdviceFor(c.fileAndFault), c.advice) << c.fileAndFault;
    EXPECT_TRUE(KindOfFault("Comp1\\Card.BVD: not a file") == FaultKind::NotAFile);
    EXPECT_FALSE(KindOfFault("Comp1\\Card.BVD: something else").has_value());
}

}  // namespace
}  // namespace filefaults
