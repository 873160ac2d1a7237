// The restore without a window: the competition that takes its folder's
// place whole (in one swap, or in two renames where the disk cannot swap),
// keeping what is no data of it; restores that died, cleared up so that no
// competition is ever lost; each unpacked file judged as the program opens
// it; and the folders a restore may replace.
#include "RecordBytes.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/ConfigItem.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"
#include "results/backup/RestoreStaging.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataReg.h"
#include "results/data/DataShooter.h"
#include "results/screens/backup/BackupArchive.h"
#include "results/screens/backup/BackupRestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bvtest {
namespace backuprestoretest {

using namespace results;
namespace fs = std::filesystem;

std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    return names;
}

// A competition's settings holding its name, as the program writes them.
void WriteName(const std::string& folder, const std::string& name)
{
    CBVConfig comp;
    ASSERT_EQ(comp.Open(platform::JoinSystemPath(folder, "Comp.bvc"), 1), 0);
    ASSERT_EQ(WriteItem(comp, CompItems::kName, name), 0);
}

std::string NameIn(const std::string& folder)
{
    CBVConfig comp;
    comp.Open(platform::JoinSystemPath(folder, "Comp.bvc"), 0);
    return ReadItem(comp, CompItems::kName);
}

constexpr int16_t kReg = CDataReg::kRecordSize;

std::vector<std::string> Restores() { return platform::FindFiles(".", "~bvr*", true); }

class BackupRestoreTest : public InTempFolder {
protected:
    void SetUp() override
    {
        // The backup: competition 3 with its settings and an event's entries.
        fs::create_directories("Comp3");
        fs::create_directories("Common");
        WriteName(".\\Comp3", "Ny");
        TempFolder::Write("Comp3/Reg1.bvd", RecordHeader(1, kReg, CDataReg::kVersion) + std::string(2 * kReg, 'r'));
        TempFolder::Write("Common/Club.BVD", RecordHeader(0, 338, 1));
        ASSERT_EQ(WriteBackup(PlanBackup({.competition = true}, 3)).result, BackupResult::Written);
        backedUp = TempFolder::Read("Comp3/Comp.bvc");
        // Competition 3 since then: another name, another event's results,
        // a writer's journal, a printed list and a note.
        fs::remove_all("Comp3");
        fs::create_directories("Comp3/Print");
        WriteName(".\\Comp3", "Gammel");
        TempFolder::Write("Comp3/Res9.bvd", RecordHeader(1, 2008, 2));
        TempFolder::Write("Comp3/Comp.bvc.undo", std::string(96, 'u'));
        TempFolder::Write("Comp3/Print/Resultater.pdf", "%PDF");
        TempFolder::Write("Comp3/notes.txt", "the office's own note");
    }
    std::string backedUp;
};

TEST_F(BackupRestoreTest, TheCompetitionTakesItsFoldersPlaceWholeAndKeepsWhatIsNoDataOfIt)
{
    for (bool inOneStep : {true, false}) {
        SCOPED_TRACE(inOneStep ? "swapped" : "in two renames");
        fs::remove_all("before");
        fs::copy("Comp3", "before", fs::copy_options::recursive);
        {
            CBackupRestore restore;
            restore.inOneStep = inOneStep;
            ASSERT_TRUE(restore.Prepare(".\\backup\\Comp3.zip"));
            EXPECT_TRUE(restore.HasCompetition());
            EXPECT_EQ(restore.Registers().clubs, "Club.bvd");
            // Nothing of the competition is touched before the replacement.
            EXPECT_EQ(Tree("Comp3"), Tree("before"));
            EXPECT_EQ(Restores().size(), 1u);
            ASSERT_EQ(restore.Replace(".\\COMP3"), 0);
            EXPECT_EQ(Tree("Comp3"), (std::set<std::string>{"Comp.bvc", "Reg1.bvd", "Print/", "Print/Resultater.pdf",
                                                            "notes.txt"}));
            EXPECT_EQ(TempFolder::Read("Comp3/Comp.bvc"), backedUp);
            EXPECT_EQ(TempFolder::Read("Comp3/Print/Resultater.pdf"), "%PDF");
            // The registers stay where the merge reads them until the restore is done with.
            EXPECT_TRUE(platform::FileExists(platform::JoinSystemPath(restore.RegisterFolder(), "Club.bvd")));
        }
        EXPECT_TRUE(Restores().empty());
        fs::remove_all("Comp3");
        fs::rename("before", "Comp3");
    }

    // A folder that is not there is made whole by the rename.
    CBackupRestore restore;
    ASSERT_TRUE(restore.Prepare(".\\backup\\Comp3.zip"));
    ASSERT_EQ(restore.Replace(".\\Comp5"), 0);
    EXPECT_EQ(Tree("Comp5"), (std::set<std::string>{"Comp.bvc", "Reg1.bvd"}));
    EXPECT_EQ(NameIn(".\\Comp5"), "Ny");
}

// The states a restore killed at each of its steps leaves, made by hand: the
// next restore, and the next opening of a competition, never lose one.
TEST_F(BackupRestoreTest, WhatADeadRestoreLeftIsClearedUpAndACompetitionCutBetweenTwoRenamesGoesBack)
{
    auto make = [](const std::string& folder, std::vector<std::string> parts, const char* target) {
        fs::create_directories(folder);
        for (const std::string& part : parts) {
            if (part == "Owner") {
                TempFolder::Write(folder + "/Owner", "");
            } else {
                fs::create_directories(folder + "/" + part);
                WriteName(".\\" + folder + "\\" + part, part == "Old" ? "Gammel" : "Ny");
            }
        }
        if (target)
            TempFolder::Write(folder + "/Target", target);
    };
    // Killed while unpacking, before its owner file was made, and after the
    // two folders were swapped: the competition is whole either way.
    make("~bvr0001.RST", {"Owner", "Comp"}, nullptr);
    make("~bvr0002.RST", {"Comp"}, nullptr);
    // Killed between the two renames: the old competition is moved back.
    make("~bvr0003.RST", {"Owner", "Comp", "Old"}, ".\\Comp8");
    // ... unless another program has made the folder meanwhile: then nothing
    // is removed, so nothing is lost.
    make("~bvr0004.RST", {"Owner", "Comp", "Old"}, ".\\Comp3");
    // Killed after the two renames: the new competition is in place.
    make("~bvr0005.RST", {"Owner", "Old"}, ".\\Comp3");
    // A restore at work in another program holds its folder.
    CRestoreStaging living;
    ASSERT_TRUE(living.IsMade());
    const std::set<std::string> comp3 = Tree("Comp3");

    EXPECT_EQ(RecoverInterruptedRestores(), 4);
    EXPECT_EQ(Restores(), (std::vector<std::string>{"~bvr0004.RST", std::string(platform::BaseName(living.Folder()))}));
    EXPECT_EQ(Tree("Comp3"), comp3);
    EXPECT_EQ(NameIn(".\\Comp3"), "Gammel");
    EXPECT_EQ(NameIn(".\\Comp8"), "Gammel");

    // The opening of a competition clears up first, before it would make
    // a missing folder anew.
    make("~bvr0006.RST", {"Owner", "Comp", "Old"}, ".\\Comp9");
    platform::MemoryProfileStore profile;
    CCompetition comp;
    comp.SetProfile(&profile);
    ASSERT_EQ(comp.Open(9), 0);
    EXPECT_EQ(ReadItem(comp.Comp(), CompItems::kName), "Gammel");
    EXPECT_FALSE(fs::exists("~bvr0006.RST"));
}

TEST_F(BackupRestoreTest, EachRestoredFileIsJudgedAsTheProgramOpensIt)
{
    fs::create_directories("files");
    CBVConfig good;
    ASSERT_EQ(good.Open(".\\files\\Comp.bvc", 1), 0);
    good.WriteString(2, 1, 500, "Stevnet");
    struct Case {
        const char* name;
        std::string bytes;  // empty: the settings file made above
        const char* fault;  // its start; "" when it opens
        bool newer;
    } cases[] = {
        {"Comp.bvc", "", "", false},
        {"COMP.BVC", "this is no record file at all", "damaged header", false},
        {"User.bvc", "abc", "truncated", false},
        {"Reg1.bvd", RecordHeader(3, kReg, CDataReg::kVersion) + std::string(kReg + 10, 'r'), "truncated", false},
        {"Reg2.bvd", RecordHeader(3, kReg + 1, CDataReg::kVersion) + std::string(kReg + 1, 'r'), "wrong record size",
         false},
        {"Res1.bvd", RecordHeader(1, 2008, 3), "newer version", true},
        // An older layout is converted by the program when it opens it.
        {"Shooter.bvd", RecordHeader(1, 50, CDataShooter::kVersion - 1) + std::string(100, 's'), "", false},
        {"Team.bvd", RecordHeader(1, 12, 2), "newer version", true},
        {"StartNr.bvd", RecordHeader(17, 4, 1), "", false},
        // A name no class reads: any whole record file.
        {"Notes.bvd", RecordHeader(1, 10, 2) + std::string(20, 'n'), "", false},
        {"Notes2.bvd", "plain text, no records", "truncated", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("files/") + c.name;
        if (!c.bytes.empty())
            TempFolder::Write(path, c.bytes);
        const std::string before = TempFolder::Read(path);
        bool newer = !c.newer;
        const std::string fault = RestoredFileFault(std::string(".\\files\\") + c.name, newer);
        EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault);
        EXPECT_EQ(fault.empty(), std::string(c.fault).empty()) << fault;
        EXPECT_EQ(newer, c.newer);
        EXPECT_EQ(TempFolder::Read(path), before);
        if (!c.bytes.empty())
            fs::remove(path);
    }
}

TEST_F(BackupRestoreTest, OnlyACompetitionsFolderIsReplaced)
{
    struct Case {
        const char* name;
        int competition;  // 0: none
        bool plain;
    } cases[] = {
        {"Comp7", 7, true},    {"comp99", 99, true}, {"COMP1", 1, true},  {"Comp0", 0, true},   {"Comp100", 0, true},
        {"Comp07", 0, true},   {"Comp", 0, true},    {"Comp7a", 0, true}, {"Common", 0, true},  {"backup", 0, true},
        {"Felles", 0, true},   {"", 0, false},       {".", 0, false},     {"..", 0, false},     {"a\\b", 0, false},
        {"C:x", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompetitionOfFolderName(c.name), c.competition) << c.name;
        EXPECT_EQ(IsCompetitionFolderName(c.name), c.competition != 0) << c.name;
        EXPECT_EQ(IsPlainFolderName(c.name), c.plain) << c.name;
    }
}

}  // namespace backuprestoretest
}  // namespace bvtest
