// Unpacking zip archives made by Info-ZIP's zip, which a range actually has,
// and archives spelled entry by entry in the test (ZipMaker.h): names,
// dates, attributes and damage no careful writer makes.
#include "foundation/files/Unzip.h"
#include "TempFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using bvtest::MakeZip;
using bvtest::TempFolder;
using bvtest::ZipItem;

// Every file and folder below a folder, as relative paths.
std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    return names;
}

std::tm LocalModified(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    std::tm t {};
    localtime_r(&st.st_mtime, &t);
    return t;
}

class UnzipTest : public bvtest::InTempFolder {};

// A folder entry data/ (marked by its DOS attribute alone) and a file
// data/a.txt dated 1 June 2004 12:00, spelled here or made by zip.
void MakeFolderArchive(const std::string& maker)
{
    std::string alpha;
    for (int i = 0; i < 1000; ++i)
        alpha += "alpha ";
    if (maker == "spelled") {
        MakeZip("pkg.zip", {
                               {.name = "data/", .date = {2004, 6, 1, 12, 0, 0}, .external = 0x10},
                               {.name = "data/a.txt",
                                .data = alpha,
                                .deflated = true,
                                .date = {2004, 6, 1, 12, 0, 0},
                                .external = 0},
                           });
    } else {
        fs::create_directories("src/data");
        TempFolder::Write("src/data/a.txt", alpha);
        ASSERT_EQ(std::system("touch -t 200406011200 src/data/a.txt src/data && cd src && zip -qr ../pkg.zip data"), 0);
    }
}

TEST_F(UnzipTest, FoldersFlatExtractionAndFileTimes)
{
    for (std::string maker : {"spelled", "zip"}) {
        SCOPED_TRACE(maker);
        MakeFolderArchive(maker);
        CUnzip zip("pkg.zip");
        ASSERT_TRUE(zip.IsOpen());
        EXPECT_EQ(zip.GetEntryCount(), 2);
        ZipEntryInfo info;
        ASSERT_TRUE(zip.GotoFile("TXT"));
        ASSERT_TRUE(zip.GetCurrentInfo(info));
        EXPECT_EQ(info.name, "data\\a.txt");
        EXPECT_FALSE(info.isFolder);
        EXPECT_EQ(info.uncompressedSize, 6000u);

        ASSERT_TRUE(zip.ExtractAll("X"));
        EXPECT_EQ(Tree("X"), (std::set<std::string>{"data/", "data/a.txt"}));
        EXPECT_EQ(TempFolder::Read("X/data/a.txt").size(), 6000u);
        std::tm t = LocalModified("X/data/a.txt");
        EXPECT_EQ(t.tm_year + 1900, 2004);
        EXPECT_EQ(t.tm_mon + 1, 6);
        EXPECT_EQ(t.tm_mday, 1);
        EXPECT_EQ(t.tm_hour, 12);
        EXPECT_EQ(t.tm_min, 0);
        EXPECT_EQ(t.tm_sec, 0);

        ASSERT_TRUE(zip.ExtractAll(".\\Y", true));
        EXPECT_TRUE(fs::is_regular_file("Y/a.txt"));
        fs::remove_all("X");
        fs::remove_all("Y");
        fs::remove_all("src");
        fs::remove("pkg.zip");
    }
}

TEST_F(UnzipTest, DefaultFolderCurrentFolderAndReplacingAFile)
{
    fs::create_directories("Pakker");
    MakeZip("Pakker/Prog.zip", {{.name = "PROG.S28", .data = "S0 new"}});
    CUnzip zip(".\\Pakker\\Prog.zip");
    ASSERT_TRUE(zip.IsOpen());
    EXPECT_EQ(zip.DefaultFolder(), ".\\Pakker\\Prog");
    ASSERT_TRUE(zip.GotoFile("s28"));  // any letter case
    ASSERT_TRUE(zip.ExtractCurrent());
    EXPECT_EQ(TempFolder::Read("Pakker/Prog/PROG.S28"), "S0 new");

    TempFolder::Write("PROG.S28", "S0 old, longer than the new one");
    ASSERT_TRUE(zip.ExtractCurrent("."));
    EXPECT_EQ(TempFolder::Read("PROG.S28"), "S0 new");
    EXPECT_FALSE(zip.FindNext("s28"));
    EXPECT_FALSE(zip.GotoFile("hex"));
}

TEST_F(UnzipTest, EmptyMissingAndDamagedArchives)
{
    MakeZip("empty.zip", {});
    CUnzip empty("empty.zip");  // the library does not even open one
    EXPECT_EQ(empty.GetEntryCount(), 0);
    EXPECT_FALSE(empty.ExtractAll("X"));
    EXPECT_FALSE(fs::exists("X"));

    CUnzip missing("missing.zip");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.ExtractAll("X"));
    EXPECT_FALSE(missing.ExtractCurrent("X"));

    TempFolder::Write("text.zip", "this is no archive");
    EXPECT_FALSE(CUnzip("text.zip").IsOpen());
}

TEST_F(UnzipTest, UnsafeNamesAreRefusedAndNothingIsWritten)
{
    // An absolute name leads into this test's own folder, which no other
    // test or user writes.
    const std::string absolute = (fs::current_path() / "evil").string();
    const std::vector<std::string> names = {
        "../evil", "data/../../evil", "data\\..\\evil", absolute, "\\\\server\\share\\evil",
        "C:/evil", "C:evil", "data/ev\x01il",
    };
    // One archive per name, each with a good entry first: the archive is
    // refused as a whole all the same.
    for (size_t i = 0; i < names.size(); ++i)
        MakeZip("bad" + std::to_string(i) + ".zip",
                {{.name = "good.txt", .data = "fine"}, {.name = names[i], .data = "gotcha", .external = 0}});
    fs::create_directories("X");
    const std::set<std::string> before = Tree(".");
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        CUnzip zip("bad" + std::to_string(i) + ".zip");
        ASSERT_TRUE(zip.IsOpen());
        EXPECT_FALSE(zip.ExtractAll("X"));
        EXPECT_FALSE(zip.ExtractAll("X", true));
        ASSERT_TRUE(zip.GotoFile());
        ASSERT_TRUE(zip.FindNext());
        EXPECT_FALSE(zip.ExtractCurrent("X"));
        EXPECT_EQ(Tree("."), before);
        EXPECT_FALSE(fs::exists(absolute));
    }
}

TEST_F(UnzipTest, OverLongNamesAreRefused)
{
    // 259 characters is the longest name a path may carry; one more is refused
    // rather than cut to another file's name.
    MakeZip("long.zip",
            {{.name = "d/" + std::string(257, 'n'), .data = "ok"}, {.name = "d/" + std::string(258, 'n'), .data = "too long"}});
    CUnzip zip("long.zip");
    ZipEntryInfo info;
    ASSERT_TRUE(zip.GotoFile());
    ASSERT_TRUE(zip.GetCurrentInfo(info));
    EXPECT_EQ(info.name.size(), 259u);
    ASSERT_TRUE(zip.FindNext());
    EXPECT_FALSE(zip.GetCurrentInfo(info));
    EXPECT_FALSE(zip.ExtractCurrent("X"));
    EXPECT_FALSE(zip.ExtractAll("X"));
    EXPECT_FALSE(fs::exists("X/d"));
}

TEST_F(UnzipTest, SafeNames)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"a.txt", true},          {"data\\a.txt", true},  {"data/a.txt", true},   {"a..b.txt", true},
        {"..a", true},            {"./a.txt", true},      {"..", false},          {"a/..", false},
        {"", false},              {"\\a", false},         {"D:\\a", false},       {"a\tb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUnzip::IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST_F(UnzipTest, ACorruptEntryLeavesNoHalfFileAndTheOldFileStands)
{
    // Three entries, the second damaged by one flipped byte inside its data
    // after the archive was made; stored and deflated, by either tool.
    std::string two;
    for (int i = 0; i < 40; ++i)
        for (int c = 0; c < 256; ++c)
            two += static_cast<char>(c);
    fs::create_directories("src");
    TempFolder::Write("src/one.txt", "first");
    TempFolder::Write("src/two.txt", two);
    TempFolder::Write("src/three.txt", "third");
    ASSERT_EQ(std::system("cd src && zip -q -0 ../zip-stored.zip one.txt two.txt three.txt && "
                          "zip -q -6 ../zip-deflated.zip one.txt two.txt three.txt"),
              0);
    for (bool deflated : {false, true})
        MakeZip(deflated ? "spelled-deflated.zip" : "spelled-stored.zip",
                {{.name = "one.txt", .data = "first", .deflated = deflated},
                 {.name = "two.txt", .data = two, .deflated = deflated},
                 {.name = "three.txt", .data = "third", .deflated = deflated}});
    for (const char* name : {"spelled-stored.zip", "spelled-deflated.zip", "zip-stored.zip", "zip-deflated.zip"}) {
        std::string bytes = bvtest::ZipBytes(name);
        bytes[bvtest::EntryDataAt(bytes, 1) + 100] ^= 0x55;
        bvtest::SetZipBytes(name, bytes);
    }
    for (const char* archive : {"spelled-stored.zip", "spelled-deflated.zip", "zip-stored.zip", "zip-deflated.zip"}) {
        SCOPED_TRACE(archive);
        fs::create_directories("X");
        TempFolder::Write("X/two.txt", "the old two");
        CUnzip zip(archive);
        // Refused whole: not even the good first entry is written.
        EXPECT_FALSE(zip.ExtractAll("X"));
        EXPECT_EQ(Tree("X"), (std::set<std::string>{"two.txt"}));
        EXPECT_EQ(TempFolder::Read("X/two.txt"), "the old two");
        // Entry by entry, the damaged one leaves no half file either.
        ASSERT_TRUE(zip.GotoFile() && zip.FindNext());
        EXPECT_FALSE(zip.ExtractCurrent("X"));
        EXPECT_EQ(Tree("X"), (std::set<std::string>{"two.txt"}));
        EXPECT_EQ(TempFolder::Read("X/two.txt"), "the old two");
        fs::remove_all("X");
    }
}

TEST_F(UnzipTest, NamesBeyondAsciiFromEitherTool)
{
    // Python and others mark their UTF-8 names; zip on Linux stores them
    // unmarked; a Windows tool stores the Windows code page.
    fs::create_directories("src");
    TempFolder::Write("src/Bj\xC3\xB8rn.txt", "zip");
    ASSERT_EQ(std::system("cd src && zip -q ../zip.zip *"), 0);
    MakeZip("marked.zip", {{.name = "Bj\xC3\xB8rn.txt", .data = "marked", .utf8 = true}});
    MakeZip("windows.zip", {{.name = "Bj\xF8rn.txt", .data = "windows"}});
    for (const char* archive : {"zip.zip", "marked.zip", "windows.zip"}) {
        SCOPED_TRACE(archive);
        CUnzip zip(archive);
        ZipEntryInfo info;
        ASSERT_TRUE(zip.GetCurrentInfo(info));
        EXPECT_EQ(info.name, "Bj\xF8rn.txt");  // Windows-1252, as the system keeps names
        ASSERT_TRUE(zip.ExtractAll("X"));
        EXPECT_EQ(Tree("X"), (std::set<std::string>{"Bj\xC3\xB8rn.txt"}));  // UTF-8 on this disk
        fs::remove_all("X");
    }
}

TEST_F(UnzipTest, CreateFolderPath)
{
    fs::create_directories("A");
    EXPECT_TRUE(CreateFolderPath(".\\A\\B\\C"));
    EXPECT_TRUE(fs::is_directory("A/B/C"));
    EXPECT_TRUE(CreateFolderPath("A\\B\\C\\"));
    TempFolder::Write("A/file", "x");
    EXPECT_FALSE(CreateFolderPath("A\\file"));
    EXPECT_FALSE(CreateFolderPath("A\\file\\D"));
    EXPECT_FALSE(CreateFolderPath(""));
    EXPECT_TRUE(CreateFolderPath("bare"));  // a folder in the working folder
    EXPECT_TRUE(fs::is_directory("bare"));
    EXPECT_FALSE(CreateParentFolders("bare"));
    EXPECT_TRUE(CreateParentFolders("A\\E\\f.txt"));
    EXPECT_TRUE(fs::is_directory("A/E"));
}

}  // namespace

// Names the folders here do not tell apart: unpacked, the last would replace
// the first without a word, so the archive is refused as a whole. One folder
// listed twice, or files in it named in two cases, lose nothing.
TEST_F(UnzipTest, TwoNamesOfOneFileRefuseTheArchive)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;  // as the archive lists them, in UTF-8
        CUnzip::EntryCheck check;
        const char* earlier;  // Windows-1252, as CheckEntries tells them
        const char* name;
    };
    const Case cases[] = {
        {"letter case", {"Resultat.txt", "good.txt", "RESULTAT.TXT"}, CUnzip::EntryCheck::SameFile, "Resultat.txt",
         "RESULTAT.TXT"},
        {"beyond ASCII", {"data/\xC3\x98velse.htm", "DATA/\xC3\xB8VELSE.htm"}, CUnzip::EntryCheck::SameFile,
         "data\\\xD8velse.htm", "DATA\\\xF8VELSE.htm"},
        {"one name twice", {"a.txt", "a.txt"}, CUnzip::EntryCheck::SameFile, "a.txt", "a.txt"},
        {"a file and a folder", {"Data", "DATA/"}, CUnzip::EntryCheck::SameFile, "Data", "DATA\\"},
        {"one folder twice", {"data/", "DATA/", "data/a.txt", "Data/b.txt"}, CUnzip::EntryCheck::Ok, "", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<ZipItem> items;
        for (const std::string& name : cases[i].names) {
            const bool ascii = std::all_of(name.begin(), name.end(), [](char ch) { return (ch & 0x80) == 0; });
            items.push_back({.name = name, .data = name, .external = 0, .utf8 = !ascii});
        }
        MakeZip("same" + std::to_string(i) + ".zip", items);
    }
    fs::create_directories("X");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        CUnzip zip("same" + std::to_string(i) + ".zip");
        ASSERT_TRUE(zip.IsOpen());
        std::string name = "x", earlier = "x";
        EXPECT_EQ(zip.CheckEntries(name, earlier), c.check);
        EXPECT_EQ(earlier, c.earlier);
        EXPECT_EQ(name, c.name);
        const std::set<std::string> before = Tree("X");
        EXPECT_EQ(zip.ExtractAll("X"), c.check == CUnzip::EntryCheck::Ok);
        if (c.check != CUnzip::EntryCheck::Ok)
            EXPECT_EQ(Tree("X"), before);
    }
    EXPECT_EQ(Tree("X"), (std::set<std::string>{"data/", "data/a.txt", "data/b.txt"}));
}

// Everything an unpacking must not meet is found before a byte is written:
// entries that are no file, encrypted ones, sizes beyond the limits (in 64
// bits: an entry of 4 GiB and 100 bytes is no entry of 100 bytes) or the
// disk's room, data that is more or less than it declares, a damaged second
// entry, and in a flat unpacking two files that would get one name.
TEST_F(UnzipTest, CheckArchiveFindsEveryFaultBeforeAnythingIsWritten)
{
    using bvtest::Le;
    MakeZip("link.zip", {{.name = "good.txt", .data = "fine"}, {.name = "odd", .data = "/etc/passwd", .external = 0120777u << 16}});
    MakeZip("fifo.zip", {{.name = "good.txt", .data = "fine"}, {.name = "odd", .external = 0010644u << 16}});
    MakeZip("plain.zip",
            {{.name = "good.txt", .data = "fine"}, {.name = "odd", .data = "a file made on Unix", .external = 0100644u << 16}});
    std::string two;
    for (int i = 0; i < 40; ++i)
        for (int c = 0; c < 256; ++c)
            two += static_cast<char>(c);
    // A sound two-entry archive with the second entry's directory record
    // changed at an offset.
    const auto spoiled = [&two](const std::string& name, bool deflated, size_t offset, auto change) {
        MakeZip(name, {{.name = "one.txt", .data = "first", .deflated = deflated},
                       {.name = "two.txt", .data = two, .deflated = deflated}});
        std::string bytes = bvtest::ZipBytes(name);
        change(bytes, bvtest::CentralEntryAt(bytes, 1) + offset);
        bvtest::SetZipBytes(name, bytes);
    };
    spoiled("encrypted.zip", true, 8, [](std::string& b, size_t at) { b[at] |= 1; });
    spoiled("declared.zip", true, 24, [](std::string& b, size_t at) { bvtest::PutLe(b, at, 0xFFFFFF00u, 4); });
    spoiled("more.zip", true, 24, [](std::string& b, size_t at) { bvtest::PutLe(b, at, 10, 4); });
    spoiled("less.zip", false, 24, [](std::string& b, size_t at) { bvtest::PutLe(b, at, 20000, 4); });
    spoiled("crc.zip", true, 16, [](std::string& b, size_t at) { b[at] ^= 0x01; });
    MakeZip("big.zip", {{.name = "zeros1", .data = std::string(4000, '\0'), .deflated = true},
                        {.name = "zeros2", .data = std::string(4000, '\0'), .deflated = true}});
    MakeZip("flat.zip", {{.name = "a/x.txt", .data = "a"}, {.name = "b/X.TXT", .data = "b"}});
    {
        // An entry that declares 4 GiB and 100 bytes in its 64-bit field:
        // made byte by byte, since no tool writes one that small.
        const std::string data(100, 'y'), name = "huge.bin";
        const uint32_t crc = bvtest::Crc32(data);
        const std::string local = Le(0x04034b50, 4) + Le(45, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) +
                                  Le(crc, 4) + Le(100, 4) + Le(100, 4) + Le(name.size(), 2) + Le(0, 2) + name + data;
        const std::string extra = Le(1, 2) + Le(8, 2) + Le((uint64_t{1} << 32) + 100, 8);
        const std::string central = Le(0x02014b50, 4) + Le(45, 2) + Le(45, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) +
                                    Le(0, 2) + Le(crc, 4) + Le(100, 4) + Le(0xFFFFFFFF, 4) + Le(name.size(), 2) +
                                    Le(extra.size(), 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 4) +
                                    name + extra;
        const std::string end = Le(0x06054b50, 4) + Le(0, 2) + Le(0, 2) + Le(1, 2) + Le(1, 2) +
                                Le(central.size(), 4) + Le(local.size(), 4) + Le(0, 2);
        bvtest::SetZipBytes("zip64.zip", local + central + end);
    }
    UnzipLimits room;
    room.freeBytes = [](const std::string&) -> int64_t { return 1000; };
    UnzipLimits smallEntry;
    smallEntry.entryBytes = 3000;
    UnzipLimits smallTotal;
    smallTotal.totalBytes = 6000;
    struct Case {
        const char* archive;
        UnzipLimits limits;
        bool flat;
        ArchiveFault fault;
        const char* name;
    } cases[] = {
        {"link.zip", {}, false, ArchiveFault::Special, "odd"},
        {"fifo.zip", {}, false, ArchiveFault::Special, "odd"},
        {"plain.zip", {}, false, ArchiveFault::None, ""},
        {"encrypted.zip", {}, false, ArchiveFault::Encrypted, "two.txt"},
        {"declared.zip", {}, false, ArchiveFault::TooLarge, "two.txt"},
        {"zip64.zip", {}, false, ArchiveFault::TooLarge, "huge.bin"},
        {"more.zip", {}, false, ArchiveFault::Damaged, "two.txt"},
        {"less.zip", {}, false, ArchiveFault::Damaged, "two.txt"},
        {"crc.zip", {}, false, ArchiveFault::Damaged, "two.txt"},
        {"big.zip", smallEntry, false, ArchiveFault::TooLarge, "zeros1"},
        {"big.zip", smallTotal, false, ArchiveFault::TooLarge, "zeros2"},
        {"big.zip", room, false, ArchiveFault::NoRoom, ""},
        {"big.zip", {}, false, ArchiveFault::None, ""},
        {"flat.zip", {}, true, ArchiveFault::SameFile, "b\\X.TXT"},
        {"flat.zip", {}, false, ArchiveFault::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + (c.flat ? " flat" : ""));
        CUnzip zip(c.archive);
        ASSERT_TRUE(zip.IsOpen());
        zip.SetLimits(c.limits);
        const ArchiveCheck check = zip.CheckArchive("X", c.flat);
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.name, c.name);
        EXPECT_EQ(zip.ExtractAll("X", c.flat), c.fault == ArchiveFault::None);
        if (c.fault != ArchiveFault::None)
            EXPECT_EQ(Tree("X"), std::set<std::string>{});
        fs::remove_all("X");
    }
    // The size as the library gives it: the 64-bit field, or (where the
    // library does not read that) its 32-bit field's escape value; never
    // the 100 bytes a 32-bit copy of the 64-bit size would make of it.
    CUnzip zip("zip64.zip");
    ZipEntryInfo info;
    ASSERT_TRUE(zip.GetCurrentInfo(info));
    EXPECT_GE(info.uncompressedSize, 0xFFFFFFFFull);
    EXPECT_FALSE(zip.ExtractCurrent("X"));
    EXPECT_EQ(Tree("X"), std::set<std::string>{});
}

// The disk may fill while an entry is written (another program writing
// beside it): the unpacking stops with the spare room kept, and leaves no
// half file.
TEST_F(UnzipTest, TheDiskFillingWhileAnEntryIsWrittenLeavesNoHalfFile)
{
    MakeZip("zeros.zip", {{.name = "zeros.bin", .data = std::string(3 << 20, '\0'), .deflated = true}});
    int asked = 0;
    UnzipLimits limits;
    limits.freeBytes = [&asked](const std::string&) -> int64_t {
        // Room enough when the archive is checked; then only the spare room is left.
        return ++asked == 1 ? int64_t{1} << 30 : static_cast<int64_t>(UnzipLimits::kSpareBytes);
    };
    CUnzip zip("zeros.zip");
    zip.SetLimits(limits);
    EXPECT_FALSE(zip.ExtractAll("X"));
    EXPECT_GE(asked, 2);
    EXPECT_EQ(Tree("X"), std::set<std::string>{});
}
