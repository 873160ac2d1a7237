// What the entries form offers and refuses: the number column the event
// uses, the clubs of the organisation, the results tab and a locked relay;
// its numbers past 16 bits and beside another program taking numbers; and
// its picture with the name list open.
#include "ScreenPictures.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include "foundation/grid/GridComboCore.h"
#include "foundation/text/FieldText.h"
#include "foundation/ui/grid/GridCombo.h"
#include "results/data/DataFileOpen.h"
#include "results/data/DataReg.h"
#include "results/registers/DataClub.h"

#include <QPainter>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace startformviewtest {

using namespace results;
using namespace startformtest;
using Texts = std::vector<std::string>;

Texts ChoiceTexts(const CGridColumn& column)
{
    Texts texts;
    for (int i = 0; i < column.m_choiceCount; ++i)
        texts.emplace_back(column.ChoiceText(i));
    return texts;
}

// A number column the event does not use is hidden (width 0) and passed
// over; one it uses is shown as wide as its heading and its numbers.
TEST_F(StartFormTest, TheEventChoosesTheNumberColumn)
{
    struct Case {
        const char* mode;
        bool startNr, bib;
    };
    const Case cases[] = {{"0", true, false}, {"1", false, true}, {"2", true, true}, {"0", true, false}};
    Open();
    const int headingRoom = Grid().fontMetrics().horizontalAdvance("Bib Nr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Tool(std::string("cfg set Comp1/Comp.bvc 3 1 17 ") + c.mode);
        host.comp.Comp().Refresh();
        form->LoadData();
        EXPECT_EQ(Grid().GetColumnWidth(kColStartNr) > 0, c.startNr);
        EXPECT_EQ(Grid().GetColumnWidth(kColBib) > 0, c.bib);
        if (c.bib)
            EXPECT_GE(Grid().GetColumnWidth(kColBib), headingRoom);
        EXPECT_EQ(Grid().Column(kColStartNr)->m_skip, c.startNr ? 0 : 1);
        EXPECT_EQ(Grid().Column(kColBib)->m_skip, c.bib ? 0 : 1);
        // Tab from the target's first cell passes over the hidden column.
        QWidget* editor = bvtest::OpenGridEditor(Grid(), 1, kColStartNr + (c.startNr ? 0 : 1));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(Grid().m_currentColumn, !c.bib ? kColName : kColBib + (c.startNr ? 0 : 1));
        QTest::keyClick(Grid().EditorWindow(), Qt::Key_Escape);
    }
}

// Under organisation type 1 the clubs of region 5 are not offered.
TEST_F(StartFormTest, TheClubListLeavesOutRegionFiveUnderTypeOne)
{
    Tool("cfg set Comp1/Comp.bvc 2 1 530 1");
    {
        CDataClub clubs;
        clubs.LoadClubs(1);
        for (auto [number, name, region] : {std::tuple{1, "Nord", 5}, std::tuple{2, "Sor", 2}, std::tuple{3, "Vest", 0}}) {
            ClubRecord c{};
            SetFieldText(c.name, sizeof c.name, name);
            c.regionA = static_cast<uint16_t>(region);
            ASSERT_EQ(clubs.Put(&c, number, CDataClub::kClubs), 0);
        }
    }
    Open();
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColClub)), (Texts{"Sor", "Vest"}));
}

TEST_F(StartFormTest, TheOrganisationsClubsInNameOrder)
{
    Open();
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColClub)), (Texts{"Hamar", "Lillehammer", "Vang"}));
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColClass)), (Texts{"Senior", "Junior"}));
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColCategory)), (Texts{"A", "B"}));
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColRemarks)), (Texts{"D", "F"}));
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColStartNr)), (Texts{"0", "1001", "1002"}));
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColName)), (Texts{"", "Kari Berg", "Ola Nordmann"}));
}

TEST_F(StartFormTest, EditsAreRefusedOnTheResultsTabAndOnALockedRelay)
{
    struct Case {
        const char* what;
        int tab;
        const char* relayFlags;
        const char* status;
    };
    const Case cases[] = {
        {"results tab", TAB_RESULTS, "0", "G\xE5 til p\xE5melding for \xE5 endre!"},
        {"locked relay", TAB_ENTRIES, "1", "Laget er l\xE5st for endring av p\xE5melding"},
        {"locked results only", TAB_ENTRIES, "256", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tool(std::string("res relay . 1 1 --flags ") + c.relayFlags);
        Open(c.tab);
        prompter.Clear();
        host.statusTexts.clear();
        QWidget* editor = bvtest::OpenGridEditor(Grid(), 0, kColClass);
        if (!c.status) {
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_Escape);
            continue;
        }
        EXPECT_EQ(editor, nullptr);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(prompter.Log(), (Texts{"Beep 1"}));
        EXPECT_EQ(Entries()[0], "1\t1\t1001\t1\t\t0\t0\t0\t0x2\tProtest");
    }
}

// Numbers past 32767 are numbers like any other: the entry, the shooter, the
// cell and the S.Nr list all have 32768.
TEST_F(StartFormTest, ASequencePastSixteenBitsGivesItsNumberEverywhere)
{
    {
        std::fstream file("Comp1/StartNr.bvd", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open());
        const int32_t counter = 32767;
        file.write(reinterpret_cast<const char*>(&counter), sizeof counter);
    }
    Open();
    EditRow(1, {Type{kColName, "Nils Berg"}, Choose{kColClub, 2}, Choose{kColClass, 1}});
    EXPECT_EQ(Status(), "Lagret nye data");
    const Registers r = ReadRegisters();
    EXPECT_EQ(r.entries.back(), "1\t2\t32768\t1\t\t0\t0\t1\t0x0\t");
    EXPECT_EQ(r.shooters.back(), "32768\tNils Berg\t2\t1\t\t");
    EXPECT_EQ(form->CellText(1, kColStartNr), "32768");
    EXPECT_EQ(ChoiceTexts(*Grid().Column(kColStartNr)), (Texts{"0", "1001", "1002", "32768"}));

    // Picked from the list onto another target, it stays 32768 (he is
    // entered already: the save asks first, and Yes enters him there too).
    prompter.AnswerMessage(platform::IDYES);
    EditRow(3, {Choose{kColStartNr, 3}});
    EXPECT_EQ(Entries().back(), "1\t4\t32768\t1\t\t0\t0\t1\t0x0\t");
}

// The ranks of a shooter removed from the start list go with the entry,
// unless another entry of the event still holds the shooter: entered again,
// the shooter starts without the shoot-off.
TEST_F(StartFormTest, ARemovedEntryTakesTheShootersRanksAlong)
{
    struct Case {
        const char* what;
        const char* otherEntry;
        const char* rowAfter;
    };
    const Case cases[] = {
        {"only entry", nullptr, "row\t1\t0\t1001\t1\t1\t1\t1\t0\t0\t0\t0\t1\tOla Nordmann"},
        {"entered on relay 2 too", "res entry . 1 2 1 1001 --class 1",
         "row\t1\t0\t1001\t1\t1\t1\t1\t0\t2\t0\t0\t1eo\tOla Nordmann"},
    };
    ToolAll({"res prize . 1 class 1 Classes=1", "res shot . 1 1 1 1 1 9"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> steps = {"res entry . 1 1 1 1001 --class 1", "res shootoff . 1 10 1 1 1001 2 --gift 1"};
        if (c.otherEntry)
            steps.push_back(c.otherEntry);
        ASSERT_EQ(RankRowAfter(steps), "row\t1\t0\t1001\t1\t1\t1\t1\t0\t2\t0\t0\t1eo\tOla Nordmann");
        Open();
        EditRow(0, {Choose{kColStartNr, 0}});
        EXPECT_EQ(Status(), "Slettet data");
        EXPECT_EQ(RankRowAfter({"res entry . 1 1 1 1001 --class 1"}), c.rowAfter);
    }
}

// A sequence that gives no number is reported, and nothing is written.
TEST_F(StartFormTest, ASequenceThatGivesNoNumberSavesNothing)
{
    Open();
    const Registers before = ReadRegisters();
    std::filesystem::remove("Comp1/StartNr.bvd");
    std::filesystem::create_directory("Comp1/StartNr.bvd");
    prompter.AnswerMessage(platform::IDOK);
    EditRow(1, {Type{kColName, "Nils Berg"}, Choose{kColClub, 2}});
    const std::string report = "Fikk ikke nytt startnummer - ingenting er lagret";
    EXPECT_EQ(Status(), report);
    EXPECT_EQ(prompter.Log(), (Texts{"Message Exclamation Ok default 0 [] " + report + " -> 1"}));
    // bvtool names a start-number file it cannot read and reads nothing,
    // so the registers are read once the folder in its place is gone.
    std::filesystem::remove("Comp1/StartNr.bvd");
    const Registers after = ReadRegisters();
    EXPECT_EQ(after.entries, before.entries);
    EXPECT_EQ(after.shooters, before.shooters);
    EXPECT_EQ(after.persons.size(), 2u);
}

// An entry file that cannot be read is left closed when the competition
// opens: a typed row then stores neither its shooter nor its entry, takes no
// number, and the box names the file.
TEST_F(StartFormTest, ARowOnADamagedEntryFileStoresNothingAndNamesTheFile)
{
    const Texts shooters = Shooters();
    std::string damaged = bvtest::TempFolder::Read("Comp1/Reg1.bvd");
    damaged.replace(0, 8, "\x01\0\0\0\xBA\x10\xBA\x10");  // version 4282
    bvtest::TempFolder::Write("Comp1/Reg1.bvd", damaged);
    Open();
    prompter.AnswerMessage(platform::IDOK);
    EditRow(1, {Type{kColName, "Nils Berg"}, Choose{kColClub, 2}});
    EXPECT_EQ(Status(), "Feil ved skriving til fil");
    ASSERT_EQ(prompter.Log().size(), 1u) << testing::PrintToString(prompter.Log());
    const std::string told = prompter.Log()[0];
    EXPECT_NE(told.find("Comp1"), std::string::npos) << told;
    EXPECT_NE(told.find("Reg1.bvd"), std::string::npos) << told;
    EXPECT_NE(told.find("Verken skytteren eller"), std::string::npos) << told;
    const Texts after = ToolReads({kShooters, "res startnr ."});
    EXPECT_EQ(Lines(after.at(0)), shooters);
    EXPECT_EQ(bvtest::TempFolder::Read("Comp1/Reg1.bvd"), damaged);
    EXPECT_EQ(after.at(1), "1003\n");
}

// An entry file another program holds locked past the wait fails the save
// after the row's shooter is written: the shooter file is put back as a
// reader would find it had the row never been typed (a new shooter's record
// gone, not left empty; a known one's as it was), nothing else is stored,
// and the box names the file. Once the lock goes, the same row stores both.
TEST_F(StartFormTest, ARowWhoseEntryFileIsLockedLeavesTheShootersAsTheyWere)
{
    struct Case {
        const char* name;
        int row;
        std::vector<Step> steps;
        const char* stored;  // the status once the lock is gone
    };
    const Case cases[] = {
        {"a new shooter", 1, {Type{kColName, "Nils Berg"}, Choose{kColClub, 2}}, "Lagret nye data"},
        {"a known shooter's class", 0, {Choose{kColClass, 2}}, "Oppdatert data"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Registers before = ReadRegisters();
        const auto shooterBytes = std::filesystem::file_size("Comp1/Shooter.bvd");
        const Texts numberChoices = ChoiceTexts(*Grid().Column(kColStartNr));
        {
            CBVFileEx other;  // another program's writer, busy past the wait
            ASSERT_EQ(other.Open(".\\Comp1\\Reg1.bvd", CDataReg::kRecordSize, CDataReg::kVersion, 0,
                                 kDataFileOptions),
                      0);
            ASSERT_EQ(other.CheckOpen(), 0);
            ASSERT_EQ(other.Lock(), 0);
            prompter.Clear();
            prompter.AnswerMessage(platform::IDOK);
            EditRow(c.row, c.steps);
            other.CheckClose(0);
        }
        EXPECT_EQ(Status(), "Feil ved skriving til fil");
        ASSERT_EQ(prompter.Log().size(), 1u) << testing::PrintToString(prompter.Log());
        const std::string told = prompter.Log()[0];
        EXPECT_NE(told.find("Reg1.bvd"), std::string::npos) << told;
        EXPECT_NE(told.find("Verken skytteren eller"), std::string::npos) << told;
        const Registers after = ReadRegisters();
        EXPECT_EQ(after.shooters, before.shooters);
        EXPECT_EQ(std::filesystem::file_size("Comp1/Shooter.bvd"), shooterBytes);
        EXPECT_EQ(after.entries, before.entries);
        EXPECT_EQ(after.persons, before.persons);
        form->LoadData();
        EXPECT_EQ(ChoiceTexts(*Grid().Column(kColStartNr)), numberChoices);
        // Typed again with the file free, the row is stored whole.
        prompter.Clear();
        EditRow(c.row, c.steps);
        EXPECT_EQ(Status(), c.stored);
        EXPECT_NE(Entries(), before.entries);
    }
}

// While another program takes 500 numbers from the sequence, the form's new
// shooters get numbers of their own.
TEST_F(StartFormTest, NewShootersAndAnotherProgramNeverShareANumber)
{
    Open();
    // The other program takes numbers for as long as the form saves, however
    // slow the machine, and at least once after.
    std::string taken;
    const std::string stop = folder.File("stop-taking");
    std::thread other([&taken, stop] {
        const std::string take = "'" BV_BINARY_DIR "/tools/bvtool/bvtool' res startnr . --draw || exit 1";
        taken = bvtest::RunCommand("while [ ! -e '" + stop + "' ]; do " + take + "; done; " + take);
    });
    // The targets without an entry: 2, 4, 5 and 6 of relay 1, 1 of relay 2.
    struct Place {
        int relay, row;
        const char* name;
    };
    const Place places[] = {
        {1, 1, "Anne Lie"}, {1, 3, "Bjorn Dahl"}, {1, 4, "Cato Moe"}, {1, 5, "Dina Aas"}, {2, 0, "Eva Lund"}};
    for (const Place& p : places) {
        if (host.comp.context[kCtxRelay] != p.relay) {
            host.comp.context[kCtxRelay] = p.relay;
            form->LoadData();
        }
        EditRow(p.row, {Type{kColName, p.name}, Choose{kColClub, 3}});
        EXPECT_EQ(Status(), "Lagret nye data") << p.name;
    }
    bvtest::TempFolder::Write(stop, "");
    other.join();
    std::multiset<long> numbers;
    for (const std::string& line : Lines(taken))
        numbers.insert(std::stol(line));
    const size_t byTheOther = numbers.size();
    EXPECT_GE(byTheOther, 1u);
    for (const std::string& line : Shooters())
        numbers.insert(std::stol(line.substr(0, line.find('\t'))));
    EXPECT_EQ(numbers.size(), byTheOther + 7);
    EXPECT_EQ(std::set<long>(numbers.begin(), numbers.end()).size(), numbers.size());
}

TEST_F(StartFormTest, Screenshot)
{
    ToolAll({"res shooter . 1003 'Kari Berg' --club 3 --class 2 --bib B7",
             "res entry . 1 1 2 1003 --class 2 --cat AB --paid 15000 --score 975",
             "res persons put . 2 2 'Kristian Lie' --class Senior", "res persons put . 2 2 'Karen Moe' --class Junior"});
    Open();
    QWidget* editor = bvtest::OpenGridEditor(Grid(), 3, kColName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "K");
    auto* combo = dynamic_cast<CGridCombo*>(editor);
    ASSERT_NE(combo, nullptr);
    if (!dynamic_cast<CGridComboCore*>(Grid().Editor())->Dropped())
        QTest::keyClick(editor, Qt::Key_Down);
    QApplication::processEvents();
    QImage shot = form->grab().toImage();
    CGridComboList* list = combo->List();
    ASSERT_TRUE(list->isVisible());
    // The list is a window of its own; put it where it shows on the screen.
    QPainter painter(&shot);
    painter.drawPixmap(form->mapFromGlobal(list->pos()), list->grab());
    painter.end();
    EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture("bvres-entries.png")), "PNG"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

}  // namespace startformviewtest
