// BVRemote --print on a range folder, and on its own settings, with one file
// damaged each way a range computer leaves one: cut short, filled with
// garbage, made by a newer program, and the shots cut off in the middle of
// a card's record. The run names the file once with its fault and what to
// do, prints no card (never an empty card as if it were the card), exits
// with a failing status, and every file is left as it was. The pages on
// such a folder name the file in a box (once for the window as they meet it
// on their own, and at every print, save or send asked of it) and print,
// list, save or send nothing from it.
#include "AsNobody.h"
#include "FileDamage.h"
#include "FolderSums.h"
#include "RemoteWindowFixture.h"
#include "ScopedEnv.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TextLines.h"

#include "foundation/comp/DataComp.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/ui/Controls.h"
#include "remote/ui/ExchTab.h"
#include "remote/ui/NameTab.h"
#include "remote/ui/PrintTab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>

namespace damagedrangefolder {

namespace fs = std::filesystem;
using bvtest::TempFolder;

using Damage = bvtest::FileDamage;

struct Case {
    const char* name;
    const char* file;   // below the working folder
    Damage damage;
    int comp;           // printed: 1 uses program 1, 2 program 101
    const char* named;  // the file and its fault as the line names them
};

const Case kCases[] = {
    {"OwnSettingsCut", "BVRemote.BVC", Damage::Cut, 1, "BVRemote.BVC: truncated (no whole header)"},
    {"OwnSettingsGarbage", "BVRemote.BVC", Damage::Garbage, 1, "BVRemote.BVC: damaged header (version 30840"},
    {"RangeSettingsCut", "range/BVLeder.BVC", Damage::Cut, 1, "range\\BVLeder.BVC: truncated (no whole header)"},
    {"RangeSettingsNewer", "range/BVLeder.BVC", Damage::Newer, 1, "range\\BVLeder.BVC: newer version 2"},
    {"ProgramsGarbage", "range/Program.BVC", Damage::Garbage, 1, "range\\Program.BVC: damaged header (version 30840"},
    {"ProgramsNewer", "range/Program.BVC", Damage::Newer, 1, "range\\Program.BVC: newer version 2"},
    {"SecondProgramsCut", "range/Program2.BVC", Damage::Cut, 2, "range\\Program2.BVC: truncated (no whole header)"},
    {"SecondProgramsGarbage", "range/Program2.BVC", Damage::Garbage, 2,
     "range\\Program2.BVC: damaged header (version 30840"},
    {"SecondProgramsNewer", "range/Program2.BVC", Damage::Newer, 2, "range\\Program2.BVC: newer version 2"},
    {"CompetitionCut", "range/Comp1/Comp.Bvc", Damage::Cut, 1, "range\\Comp1\\Comp.BVC: truncated (no whole header)"},
    {"CompetitionGarbage", "range/Comp1/Comp.Bvc", Damage::Garbage, 1,
     "range\\Comp1\\Comp.BVC: damaged header (version 30840"},
    {"CardsCut", "range/Comp1/Card.BVD", Damage::Cut, 1, "range\\Comp1\\Card.BVD: truncated (no whole header)"},
    {"CardsGarbage", "range/Comp1/Card.BVD", Damage::Garbage, 1,
     "range\\Comp1\\Card.BVD: damaged header (version 30840"},
    {"CardsNewer", "range/Comp1/Card.BVD", Damage::Newer, 1, "range\\Comp1\\Card.BVD: newer version"},
    {"NamesGarbage", "range/Comp1/Name.BVD", Damage::Garbage, 1,
     "range\\Comp1\\Name.BVD: damaged header (version 30840"},
    {"NamesNewer", "range/Comp1/Name.BVD", Damage::Newer, 1, "range\\Comp1\\Name.BVD: newer version"},
    {"ShotsCut", "range/Comp1/Shot.BVD", Damage::Cut, 1, "range\\Comp1\\Shot.BVD: truncated (no whole header)"},
    {"ShotsGarbage", "range/Comp1/Shot.BVD", Damage::Garbage, 1,
     "range\\Comp1\\Shot.BVD: damaged header (version 30840"},
    {"ShotsNewer", "range/Comp1/Shot.BVD", Damage::Newer, 1, "range\\Comp1\\Shot.BVD: newer version"},
    // The last card's shots lost their end: what is left cannot be told
    // from the whole file.
    {"ShotsCutMidRecord", "range/Comp1/Shot.BVD", Damage::CutMidRecord, 1,
     "range\\Comp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)"},
    // The last card's shots are gone whole: the cards before it read.
    {"ShotsLastListLost", "range/Comp1/Shot.BVD", Damage::LastRecordLost, 1,
     "range\\Comp1\\Shot.BVD: truncated (the shots of card 1 2, record 2, are not there)"},
};

using EnglishWindow = bvtest::EnglishRemoteWindow;

// A file of the wrong kind put in the range folder, and what a run says of it.
struct WrongKindCase {
    const char* file;
    bvtest::WrongKind kind;
    size_t recordSize;
    const char* named;  // the file and its fault
    const char* todo;   // what to do about it
};

// Every file below the folder with its bytes.
class DamagedRangeFolderTest : public bvtest::InTempFolder {
protected:
    // The program's profile in the test's folder, naming no language.
    bvtest::ScopedEnv configHome{"XDG_CONFIG_HOME", folder.Path()};
    // In "whole": two competitions of two cards each, one on program 1 of
    // Program.BVC, the other on program 101 of Program2.BVC; BVRemote's
    // event 1 is the range folder. Each case works on a copy of it.
    void SetUp() override
    {
        fs::create_directory("whole");
        fs::current_path("whole");
        bvtest::MakeRemoteEvent(2, [](bvtest::RemoteRange& range) {
            CBVConfig second;
            second.Open(range.Win("Program2.BVC"), 1);
            second.WriteInt(29, 1, 531, 2);
            second.WriteInt(25, 1, 3, 10);
            second.WriteString(8, 1, 3, "Grunnlag");
        });
        CBVConfig second;
        second.Open("range\\Comp2\\Comp.Bvc", 1);
        second.WriteInt(2, 1, 15, 101);
        fs::current_path(folder.Path());
    }
    struct Run {
        int status = -1;
        std::string out, err;
    };
    // On a machine whose language is none of ours unless told another.
    Run Print(int comp, const std::string& machine = "C")
    {
        Run run;
        run.out = bvtest::RunCommand("LC_ALL=" + machine + " " BV_BINARY_DIR "/remote/BVRemote --print 1 " +
                                         std::to_string(comp) + " out.pdf 2>err.txt",
                                     &run.status);
        run.err = TempFolder::Read("err.txt");
        fs::remove("err.txt");
        return run;
    }
};

TEST_F(DamagedRangeFolderTest, NamesTheFilePrintsNothingAndFails)
{
    // The folder as it is prints both competitions' cards.
    for (int comp = 1; comp <= 2; ++comp) {
        bvtest::WorkInACopy(folder.Path(), "whole");
        const Run whole = Print(comp);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::string out = folder.File("work/out.pdf");
        EXPECT_EQ(whole.out, "card 1 1 5 " + out + "\ncard 1 2 5 " + out + "\n");
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bvtest::WorkInACopy(folder.Path(), "whole");
        bvtest::DamageFile(c.file, c.damage, sizeof(ShotListRecord));
        const auto before = bvtest::FilesBelow(".");

        const Run run = Print(c.comp);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(bvtest::Occurrences(run.err, "\n"), 1u) << run.err;
        EXPECT_EQ(bvtest::Occurrences(run.err, c.named), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("BVRemote: Cannot read the file ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.damage == Damage::Newer ? "Use a newer BVRemote" : "Put the file back from a backup"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists("out.pdf"));
        EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow(".")), std::vector<std::string>{});
    }
}

// On a Norwegian machine the line is Norwegian throughout: the fault too,
// with its numbers, and what to do.
TEST_F(DamagedRangeFolderTest, ANorwegianMachineReadsTheFaultInNorwegian)
{
    struct Case {
        const char* file;
        Damage damage;
        const char* named;
        const char* todo;
    };
    const Case cases[] = {
        {"range/Comp1/Card.BVD", Damage::Garbage,
         "range\\Comp1\\Card.BVD: skadet filhode (versjon 30840, postlengde 30840). ",
         "Legg inn filen fra en sikkerhetskopi"},
        {"range/Comp1/Card.BVD", Damage::Newer, "range\\Comp1\\Card.BVD: nyere versjon ", "Bruk en nyere BVRemote"},
        {"range/Comp1/Shot.BVD", Damage::CutMidRecord,
         "range\\Comp1\\Shot.BVD: avkortet (siste post 6627 av 13254 byte). ",
         "Legg inn filen fra en sikkerhetskopi"},
        {"BVRemote.BVC", Damage::Cut, "BVRemote.BVC: avkortet (mangler helt filhode). ",
         "Legg inn filen fra en sikkerhetskopi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        bvtest::WorkInACopy(folder.Path(), "whole");
        bvtest::DamageFile(c.file, c.damage, sizeof(ShotListRecord));
        const Run run = Print(1, "nb_NO.UTF-8");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("BVRemote: Kan ikke lese filen ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.todo), std::string::npos) << run.err;
        for (const char* english : {"damaged", "truncated", "newer", "record", "not there"})
            EXPECT_EQ(run.err.find(english), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder.File("Brevandi/BVRemote.ini")));
}

// Started outside its working folder (--folder), where no language file
// stands, a run on a Norwegian machine still speaks Norwegian: the fault of
// a file of the wrong kind, what to do, and its own lines; no gap where a
// text would be.
TEST_F(DamagedRangeFolderTest, ARunFromAnotherFolderSpeaksTheMachinesLanguage)
{
    if (bvtest::RanAgainAsNobody())
        return;
    using bvtest::WrongKind;
    const WrongKindCase cases[] = {
        {"range/Comp1/Name.BVD", WrongKind::Folder, CDataComp::kNameSize, "range\\Comp1\\Name.BVD: er ikke en fil. ",
         "Fjern det som står i filens sted"},
        {"range/Comp1/Comp.Bvc", WrongKind::NoRight, CBVConfig::kRecordSize,
         "range\\Comp1\\Comp.BVC: mangler rett til å lese den. ", "Gi brukeren rett til å lese filen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        bvtest::WorkInACopy(folder.Path(), "whole");
        bvtest::PutWrongKind(c.file, c.kind, c.recordSize);
        const auto before = bvtest::FilesBelow(".");
        fs::create_directories("../elsewhere");
        int status = -1;
        const std::string err = bvtest::RunCommand(
            "cd ../elsewhere && LC_ALL=nb_NO.UTF-8 " BV_BINARY_DIR "/remote/BVRemote --print 1 1 out.pdf --folder ../work "
            "2>&1 >/dev/null",
            &status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err.rfind("BVRemote: Kan ikke lese filen range\\", 0), 0u) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_NE(err.find(c.todo), std::string::npos) << err;
        EXPECT_EQ(err.find("  "), std::string::npos) << err;
        for (const char* english : {"not a file", "no right", "Cannot"})
            EXPECT_EQ(err.find(english), std::string::npos) << err;
        EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow(".")), std::vector<std::string>{});
        fs::remove_all("../elsewhere");
    }
    // Its own lines too.
    int status = -1;
    const std::string err = bvtest::RunCommand(
        "LC_ALL=nb_NO.UTF-8 " BV_BINARY_DIR "/remote/BVRemote --print 1 2>&1 >/dev/null", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "BVRemote: --print trenger EVENT COMP OUT.pdf\n");
}

TEST_F(DamagedRangeFolderTest, ThePagesNameTheFileAndLeaveItAlone)
{
    bvtest::WorkInACopy(folder.Path(), "whole");
    bvtest::DamageFile("range/Comp1/Card.BVD", Damage::Garbage);
    const auto before = bvtest::FilesBelow("range");
    const std::string named = "range\\Comp1\\Card.BVD: damaged header (version 30840, record size 30840)";
    const std::string box = "Cannot read the file\n" + named +
                            "\n\nThe file is damaged. BVRemote does not write to it and prints nothing from it. "
                            "Put the file back from a backup, or choose another competition.";
    EnglishWindow window;
    window.Open();
    auto& dlg = window.dlg;
    auto& prompter = window.prompter;

    // Printing: the box, and no print dialog.
    dlg->ChooseTab(2);
    dlg->PrintPage().item(1039).click();
    ASSERT_EQ(prompter.Questions().size(), 1u) << ::testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text, box);
    // The names page lists no lane of it; the window said why, so it says
    // nothing more, however often it fills its list. Nor does the exchange
    // page as it is entered.
    dlg->ChooseTab(3);
    dlg->ChooseTab(4);
    dlg->ChooseTab(3);
    EXPECT_EQ(dlg->NamePage().Grid().GetItemCount(), 0);
    dlg->ChooseTab(5);
    ASSERT_EQ(prompter.Questions().size(), 1u) << ::testing::PrintToString(prompter.Log());
    // Each Save or Send asked says it again, and writes and sends nothing.
    dlg->Exchange().item(1064).setText("Z9");
    dlg->Exchange().item(1076).click();
    dlg->Exchange().item(1071).click();
    ASSERT_EQ(prompter.Questions().size(), 3u) << ::testing::PrintToString(prompter.Log());
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(prompter.Questions()[i].text, box);

    EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow("range")), std::vector<std::string>{});
}

// A file of the wrong kind in the range folder: a folder or a FIFO in its
// place, one of 4 GiB, one the user may not read (run as the user nobody,
// whom its mode binds). The print, and the line run, name it once by what
// it is, with what to do, wait on no FIFO and print nothing; nothing of
// the folder is written.
TEST_F(DamagedRangeFolderTest, AFileOfTheWrongKindIsNamedByWhatItIs)
{
    if (bvtest::RanAgainAsNobody())
        return;
    using bvtest::WrongKind;
    const WrongKindCase cases[] = {
        {"range/Comp1/Name.BVD", WrongKind::Folder, CDataComp::kNameSize, "range\\Comp1\\Name.BVD: not a file",
         "Remove what stands in the file's place"},
        {"range/Comp1/Name.BVD", WrongKind::Fifo, CDataComp::kNameSize, "range\\Comp1\\Name.BVD: not a file",
         "Remove what stands in the file's place"},
        {"range/Comp1/Card.BVD", WrongKind::Huge, CDataComp::kCardSize,
         "range\\Comp1\\Card.BVD: damaged (larger than 3309467 records)", "Put the right file in its place"},
        {"range/Comp1/Comp.Bvc", WrongKind::NoRight, CBVConfig::kRecordSize,
         "range\\Comp1\\Comp.BVC: no right to read it", "Give the user the right to read the file"},
        {"range/BVLeder.BVC", WrongKind::Fifo, CBVConfig::kRecordSize, "range\\BVLeder.BVC: not a file",
         "Remove what stands in the file's place"},
    };
    EnglishWindow window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        bvtest::WorkInACopy(folder.Path(), "whole");
        bvtest::PutWrongKind(c.file, c.kind, c.recordSize);
        const auto before = bvtest::FilesBelow(".");

        const Run run = Print(1);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(bvtest::Occurrences(run.err, "\n"), 1u) << run.err;
        EXPECT_EQ(bvtest::Occurrences(run.err, c.named), 1u) << run.err;
        EXPECT_NE(run.err.find(c.todo), std::string::npos) << run.err;
        // None of them is a damaged file, to come back from a backup.
        EXPECT_EQ(run.err.find("from a backup"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists("out.pdf"));
        EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow(".")), std::vector<std::string>{});

        const auto range = bvtest::FilesBelow("range");
        window.Open();
        window.dlg->ChooseTab(2);
        window.dlg->PrintPage().item(1039).click();
        ASSERT_EQ(window.prompter.Questions().size(), 1u) << ::testing::PrintToString(window.prompter.Log());
        EXPECT_EQ(bvtest::Occurrences(window.prompter.Questions()[0].text, c.named), 1u)
            << window.prompter.Questions()[0].text;
        EXPECT_NE(window.prompter.Questions()[0].text.find(c.todo), std::string::npos);
        // The names page lists no lane of it, and says no more.
        window.dlg->ChooseTab(3);
        EXPECT_EQ(window.dlg->NamePage().Grid().GetItemCount(), 0);
        EXPECT_EQ(window.prompter.Questions().size(), 1u) << ::testing::PrintToString(window.prompter.Log());
        EXPECT_EQ(bvtest::ChangedFiles(range, bvtest::FilesBelow("range")), std::vector<std::string>{});
        fs::current_path(folder.Path());
    }
}

// The pages on a competition one of whose files was cut off part-way into a
// record, one file at a time: the window names it once as its pages meet
// it on their own (the names page lists no lane of it, the exchange page
// shows none of its parameters), again when a print is asked, and prints
// nothing.
TEST_F(DamagedRangeFolderTest, ThePagesNameAFileCutMidRecordOnceAndShowNothingFromIt)
{
    struct CutCase {
        const char* name;
        const char* file;
        size_t recordSize;
        const char* named;
    };
    const CutCase cases[] = {
        {"Cards", "range/Comp1/Card.BVD", CDataComp::kCardSize,
         "range\\Comp1\\Card.BVD: truncated (last record 27 of 54 bytes)"},
        {"Competition", "range/Comp1/Comp.Bvc", CBVConfig::kRecordSize,
         "range\\Comp1\\Comp.BVC: truncated (last record 18 of 36 bytes)"},
        {"Names", "range/Comp1/Name.BVD", CDataComp::kNameSize,
         "range\\Comp1\\Name.BVD: truncated (last record 58 of 116 bytes)"},
        {"Lanes", "range/Comp1/Active.BVD", CDataComp::kActiveSize,
         "range\\Comp1\\Active.BVD: truncated (last record 6 of 12 bytes)"},
    };
    EnglishWindow window;
    auto& dlg = window.dlg;
    auto& prompter = window.prompter;
    // Whole, the pages show the lanes (of a line channel, in use in the
    // competition) and the parameters.
    bvtest::PutLanesOnLine("whole\\range");
    bvtest::WorkInACopy(folder.Path(), "whole");
    window.Open();
    dlg->ChooseTab(3);
    EXPECT_EQ(dlg->NamePage().Grid().GetItemCount(), 2);
    dlg->ChooseTab(5);
    EXPECT_EQ(dlg->Exchange().item(1064).text(), "H1");
    EXPECT_TRUE(prompter.Log().empty());

    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::WorkInACopy(folder.Path(), "whole");
        bvtest::DamageFile(c.file, Damage::CutMidRecord, c.recordSize);
        const auto before = bvtest::FilesBelow("range");
        window.Open();

        dlg->ChooseTab(3);
        EXPECT_EQ(dlg->NamePage().Grid().GetItemCount(), 0);
        dlg->ChooseTab(5);
        for (int field : {1063, 1064})
            EXPECT_EQ(dlg->Exchange().item(field).text(), "") << field;
        EXPECT_EQ(dlg->Exchange().item(1066).selection(), -1);
        EXPECT_EQ(dlg->Exchange().item(1068).selection(), -1);
        dlg->ChooseTab(3);
        dlg->ChooseTab(2);
        dlg->PrintPage().item(1039).click();

        const std::string box = std::string("Cannot read the file\n") + c.named +
                                "\n\nThe file is damaged. BVRemote does not write to it and prints nothing from it. "
                                "Put the file back from a backup, or choose another competition.";
        ASSERT_EQ(prompter.Questions().size(), 2u) << ::testing::PrintToString(prompter.Log());
        for (const platform::Question& q : prompter.Questions())
            EXPECT_EQ(q.text, box);
        EXPECT_EQ(bvtest::ChangedFiles(before, bvtest::FilesBelow("range")), std::vector<std::string>{});
        fs::current_path(folder.Path());
    }
}

}  // namespace damagedrangefolder
