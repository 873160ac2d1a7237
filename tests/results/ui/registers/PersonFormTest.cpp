// The person register form on persons put with bvtool: the grid against
// bvtool's list for each organisation of the box, edits written in place
// and the duplicate refused, new persons stored once they have a name and a
// club, removal, and the cleaning against bvtool's own on a copy.
#include "GridDriver.h"
#include "LayoutCheck.h"
#include "MadeOnce.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/registers/FormPerson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace personformtest {
namespace {

using namespace results;
using F = CFormPerson;

// Tests the person register form against the command-line tool on a register the tool itself
// builds from the club file in kFixture and the batch script kRegister. SetUp installs the
// scripted prompter, builds the register and opens the form for organisation type 1. ToolRows
// reshapes the tool's tab-separated list into the same "record|bib|name|club|class|date" strings
// that Rows reads from the grid, so a whole grid can be compared with the file in one check. Each
// test works the grid through the driver helpers, then reads the stored register back with the
// tool, and checks the prompter's log for either no message or exactly the one expected.
const std::string kFixture = std::string(BV_SOURCE_DIR) + "/tests/results/registers/clubs/";

// Organisation 1 with the clubs 104 Hamar, 102 Løten and 103 Ås; Kari
// twice in Hamar (the second used last), two persons unused since 2010,
// one person of organisation 2.
const char* const kRegister = R"(res org . 1 1 0 Skytterlag
res org . 2 1 0 Pistolforbund
res org . 6 1 0 ''
res clubs import . 1 Skytterlag.txt
res persons put . 1 104 'Kari Ås' --bib 12 --class V55 --date 20240102
res persons put . 1 102 'Ola Nordmann' --class Sen --date 20230505
res persons put . 1 104 'kari ås' --date 20250101
res persons put . 1 103 'Per Lie' --class Jun --date 20100101
res persons put . 1 102 'Anne Berg' --date 20091231
res persons put . 2 104 'Pål Pistol' --date 20240101
)";

// Fails the test without stopping it when the exit status is not 0, naming the arguments and the
// error output, and still returns standard output so the caller goes on.
std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

// Only ToolRows uses this, and only for organisation 1, so the organisation 2 person shows an
// empty club cell in the expected rows.
const std::map<std::string, std::string> kClubNames = {{"104", "Hamar"}, {"102", platform::Ansi("Løten")},
                                                       {"103", platform::Ansi("Ås skytterlag")}};

// bvtool's list as the grid's rows: "record|bib|name|club|class|date".
std::vector<std::string> ToolRows(const std::string& folder, int org)
{
    // The tool's fields come as record, name, club, class, date, bib, as the check of the list in
    // the edit test shows; the bib is moved to the second place to match the grid.
    std::vector<std::string> rows;
    std::istringstream in(Tool("res persons list " + folder + " " + std::to_string(org)));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            f.push_back(cell);
        // Pads short lines so that a person without class or bib gets empty cells instead of an
        // index past the end.
        f.resize(6);
        const auto club = kClubNames.find(f[2]);
        // For Ola in Løten this gives "record||Ola Nordmann|Løten|Sen|date", with the bib cell
        // empty.
        rows.push_back(f[0] + "|" + platform::Ansi(f[5] + "|" + f[1]) + "|" +
                       (club != kClubNames.end() && org == 1 ? club->second : "") + "|" + platform::Ansi(f[3]) + "|" +
                       f[4]);
    }
    return rows;
}

// Each test runs in a fresh temporary folder with its own register, so edits in one test never
// show up in another.
class PersonFormTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        // Set before the form is built, so any message the first load shows goes to the script
        // instead of a real box.
        platform::SetPrompter(&prompter);
        // The builder copies the club list, writes kRegister as a batch file and runs it through
        // the tool, so the register holds exactly what the tool made.
        bvtest::CopyMadeOnce("the person register", [] {
            std::filesystem::copy_file(kFixture + "Skytterlag.txt", "Skytterlag.txt");
            bvtest::TempFolder::Write("register.txt", kRegister);
            Tool("batch register.txt");
        });
        // The organisation type has to be on the host before the form is constructed from it.
        host.comp.orgType = 1;
        form = std::make_unique<F>(host);
        form->resize(1000, 400);
        form->SendInitialUpdate();
        form->SetFormId(FORMID_PERSON);
        form->SendInitialUpdate();
        bvtest::Activate(form.get());
    }
    // The prompter is a member and dies with the fixture, so the global pointer is cleared before
    // that happens.
    void TearDown() override { platform::SetPrompter(nullptr); }

    platform::Control Item(int id) const { return form->item(id); }
    CGridList& Grid() { return form->Grid(); }
    // Uses each row's item data as the record number, then one cell per column, giving the same
    // shape as ToolRows.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int r = 0; r < Grid().GetItemCount(); ++r) {
            std::string row = std::to_string(Grid().GetItemData(r));
            for (int c = 0; c < kPersonColumnCount; ++c)
                row += "|" + Grid().GetItemText(r, c);
            rows.push_back(row);
        }
        return rows;
    }
    // Gives -1 when no row holds the record, which the removal test relies on.
    int RowOf(int record)
    {
        for (int r = 0; r < Grid().GetItemCount(); ++r)
            if (Grid().GetItemData(r) == record)
                return r;
        return -1;
    }

    // Members are built in declaration order, so the application exists before the host and the
    // form, and the form is destroyed first.
    QApplication& app = bvtest::QtApp();
    bvtest::StandaloneHost host;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<F> form;
};

TEST_F(PersonFormTest, TheGridIsBvtoolsListForTheOrganisationChosen)
{
    platform::Control orgs = Item(F::IDC_ORG);
    ASSERT_EQ(orgs.count(), 2);  // the organisation without a name is left out
    EXPECT_EQ(orgs.itemText(orgs.selection()), "Skytterlag");
    EXPECT_EQ(Rows(), ToolRows(".", 1));
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(host.statusTexts.back(), "5 skyttere");
    // The year box starts at 2000; the cleaning test checks that it goes back to this after each
    // clean.
    EXPECT_EQ(Item(F::IDC_YEAR).text(), "2000");

    // Chosen by item data, the organisation number, not by position, because the unnamed
    // organisation is left out of the list.
    orgs.choose(orgs.findItemData(2));
    EXPECT_EQ(Rows(), ToolRows(".", 2));
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(host.statusTexts.back(), "1 skyttere");
}

TEST_F(PersonFormTest, EditsAreWrittenInPlaceAndANameAndClubOfAnotherAreRefused)
{
    // find prints the record number, which the test keeps to follow Per through later edits.
    const int per = std::stoi(Tool("res persons find . 1 103 'Per Lie'"));
    const int ola = std::stoi(Tool("res persons find . 1 102 'Ola Nordmann'"));
    // Per may not become Ola of Løten: the club first, then the name.
    bvtest::ChooseInGrid(Grid(), RowOf(per), kPersonClub, 102);
    // Exactly one OK is queued, and the log check after it allows only the single refusal, which
    // shows that surrounding spaces and letter case do not make the name a different one.
    prompter.AnswerMessage(platform::IDOK);
    bvtest::TypeIntoGrid(Grid(), RowOf(per), kPersonName, "  ola nordmann ");
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Message Stop Ok default 0 [] " +
                                                       platform::Ansi("Finnes fra før!") + " -> 1"});
    // The club change went through on its own: Per is now in 102 under his old name, and Ola's
    // record is untouched.
    EXPECT_EQ(std::stoi(Tool("res persons find . 1 102 'Per Lie'")), per);
    EXPECT_EQ(std::stoi(Tool("res persons find . 1 102 'Ola Nordmann'")), ola);

    // A free name is written into Per's own record, trimmed; the class cut to ten.
    bvtest::TypeIntoGrid(Grid(), RowOf(per), kPersonName, "  Per Olsen Lie ");
    // Ten characters are kept, so "Veteran 65 pluss" is stored as "Veteran 65".
    bvtest::TypeIntoGrid(Grid(), RowOf(per), kPersonClass, "Veteran 65 pluss");
    bvtest::TypeIntoGrid(Grid(), RowOf(per), kPersonBib, " 77 ");
    EXPECT_EQ(std::stoi(Tool("res persons find . 1 102 'Per Olsen Lie'")), per);
    const std::string listed = Tool("res persons list . 1");
    EXPECT_NE(listed.find(std::to_string(per) + "\tPer Olsen Lie\t102\tVeteran 65\t"), std::string::npos) << listed;
    // The bib was typed as " 77 " and is stored trimmed, as the last field of the line.
    EXPECT_NE(listed.find("\t77\n"), std::string::npos) << listed;
    EXPECT_EQ(prompter.Log().size(), 1u);
    // The grid keeps its rows until the next load, which shows the file.
    form->LoadData();
    EXPECT_EQ(Rows(), ToolRows(".", 1));
}

// Another office corrects Per Lie in the register while his class is typed
// here: its bib stays beside the class typed; where it changed the class
// too, the question says whose stays.
TEST_F(PersonFormTest, AnotherOfficesCorrectionOfThePersonStays)
{
    const int per = std::stoi(Tool("res persons find . 1 103 'Per Lie'"));
    // With --record, put rewrites Per's own record instead of adding a person, which stands in for
    // the other office's save.
    const std::string record = " --record " + std::to_string(per);
    struct Case {
        const char* what;
        const char* elsewhere;  // the other office's rewrite of Per Lie
        int answer;             // 0: no question may come
        std::string stored;     // name, club, class and bib afterwards
    };
    const Case cases[] = {
        {"the bib corrected there", "--class Jun --bib 99", 0, "Per Lie|103|Sen|99"},
        {"the class corrected there too: Ja", "--class Vet", platform::IDYES, "Per Lie|103|Sen|"},
        {"the class corrected there too: Nei", "--class Vet", platform::IDNO, "Per Lie|103|Vet|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from class Jun with no bib and reloads the grid, so the editor
        // opens on the same values each time.
        Tool("res persons put . 1 103 'Per Lie' --class Jun --date 20100101" + record);
        form->LoadData();
        prompter.Clear();
        // The editor is opened before the other office writes, so the value being typed is based
        // on the old record.
        QWidget* editor = bvtest::OpenGridEditor(Grid(), RowOf(per), kPersonClass);
        ASSERT_NE(editor, nullptr);
        Tool(std::string("res persons put . 1 103 'Per Lie' ") + c.elsewhere + record);
        // A case that expects no question queues no answer, so any message would show up as an
        // unexpected entry in the log.
        if (c.answer != 0)
            prompter.AnswerMessage(c.answer);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, "Sen");
        bvtest::EnterGridEdit(Grid(), editor);
        std::string stored;
        for (const std::string& line : bvtest::Lines(Tool("res persons list . 1"))) {
            std::vector<std::string> f = bvtest::Fields(line);
            f.resize(6);
            if (f[0] == std::to_string(per))
                stored = f[1] + "|" + f[2] + "|" + f[3] + "|" + f[5];
        }
        EXPECT_EQ(stored, c.stored);
        if (c.answer == 0) {
            EXPECT_TRUE(prompter.Log().empty()) << testing::PrintToString(prompter.Log());
        } else {
            ASSERT_EQ(prompter.Log().size(), 1u);
            EXPECT_NE(prompter.Log()[0].find("Personen Per Lie er lagret fra en annen maskin mens du skrev "
                                             "(n\xE5: Klasse Vet).\nVil du lagre det du skrev over den?"),
                      std::string::npos)
                << prompter.Log()[0];
        }
    }
}

TEST_F(PersonFormTest, NewRowsAreStoredOnceTheyHaveANameAndAClub)
{
    const std::vector<std::string> before = ToolRows(".", 1);
    // Each click adds one empty row at the top, so the five persons become seven rows with the
    // first one selected.
    Item(F::IDC_NEW).click();
    Item(F::IDC_NEW).click();
    ASSERT_EQ(Grid().GetItemCount(), 7);
    EXPECT_EQ(Grid().GetSelectedItem(), 0);
    // A name alone stores nothing: a person of club 0 is a free record.
    bvtest::TypeIntoGrid(Grid(), 0, kPersonName, "Siri Vik");
    bvtest::TypeIntoGrid(Grid(), 1, kPersonName, "Tor Vik");
    // The register still has only the five persons: the name alone was kept in the grid and not
    // stored.
    EXPECT_EQ(ToolRows(".", 1), before);
    bvtest::ChooseInGrid(Grid(), 0, kPersonClub, 103);
    bvtest::ChooseInGrid(Grid(), 1, kPersonClub, 104);
    // find gives 0 for a person who is not there, so a non-zero result means the row was stored
    // once its club was chosen.
    EXPECT_NE(std::stoi(Tool("res persons find . 1 103 'Siri Vik'")), 0);
    EXPECT_NE(std::stoi(Tool("res persons find . 1 104 'Tor Vik'")), 0);
    EXPECT_EQ(ToolRows(".", 1).size(), before.size() + 2);
    EXPECT_TRUE(prompter.Log().empty()) << testing::PrintToString(prompter.Log());
    form->LoadData();
    EXPECT_EQ(Rows(), ToolRows(".", 1));
}

TEST_F(PersonFormTest, RemoveBeepsWithoutARowAndFreesTheChosenPerson)
{
    // With no row selected, Remove only beeps and the register keeps its five persons.
    Grid().SelectItem(-1);
    Item(F::IDC_REMOVE).click();
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Beep 1"});
    EXPECT_EQ(ToolRows(".", 1).size(), 5u);

    const int anne = std::stoi(Tool("res persons find . 1 102 'Anne Berg'"));
    Grid().SelectItem(RowOf(anne));
    Item(F::IDC_REMOVE).click();
    // Anne's record is freed in the file and her row leaves the grid, and the remaining rows still
    // match the tool's list.
    EXPECT_EQ(std::stoi(Tool("res persons find . 1 102 'Anne Berg'")), 0);
    EXPECT_EQ(RowOf(anne), -1);
    EXPECT_EQ(Rows(), ToolRows(".", 1));
    // The freed record is the next new person's.
    EXPECT_EQ(Tool("res persons put . 1 104 'Ny Person'"), std::to_string(anne) + "\n");
}

TEST_F(PersonFormTest, CleaningGivesWhatBvtoolsCleaningGivesOnACopy)
{
    struct Case {
        bool merge;
        bool old;
        std::string year;
        std::string toolOptions;
    };
    const Case cases[] = {
        {false, false, "2000", ""},
        {true, false, "2000", " --merge"},
        {false, true, "2011", " --older-than 2011"},
        {true, true, "2024", " --merge --older-than 2024"},
    };
    // The form's register is cleaned again in every case, while the copy is remade each time from
    // the current Common folder, so both start from the same state.
    const std::vector<std::string> start = ToolRows(".", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolOptions);
        std::filesystem::remove_all("copy");
        std::filesystem::create_directory("copy");
        std::filesystem::copy("Common", "copy/Common", std::filesystem::copy_options::recursive);
        // The tool cleans the copy with the options of this case, and the form's boxes are then
        // set to match before Clean is clicked on the live register.
        Tool("res persons clean copy 1" + c.toolOptions);
        Item(F::IDC_MERGE).setCheck(c.merge ? 1 : 0);
        Item(F::IDC_OLD).setCheck(c.old ? 1 : 0);
        bvtest::Retype(Item(F::IDC_YEAR).widget(), c.year);
        Item(F::IDC_CLEAN).click();
        EXPECT_EQ(ToolRows(".", 1), ToolRows("copy", 1));
        EXPECT_EQ(Rows(), ToolRows(".", 1));
        // Cleaning with neither box ticked changes no row; each case with an option must remove at
        // least one.
        if (!c.merge && !c.old)
            EXPECT_EQ(Rows(), start);
        else
            EXPECT_LT(Rows().size(), start.size());
        // After every clean the year box is back at 2000, whatever was typed for the case.
        EXPECT_EQ(Item(F::IDC_YEAR).text(), "2000");
    }
    EXPECT_TRUE(prompter.Log().empty()) << testing::PrintToString(prompter.Log());
}

TEST_F(PersonFormTest, TheFormOnTheScreen)
{
    // Checks that the whole form fits its layout at this size, then saves a picture of it.
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-persons.png"))));
}

}  // namespace
}  // namespace personformtest
