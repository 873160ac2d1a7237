// The competition choice dialog: its rows, its refusals, and what choosing,
// deleting and copying a competition leave in the working folder.
#include "tests/results/ui/dialogs/CompChoiceFixture.h"

#include "platform/files/FileSystem.h"
#include "results/data/CompetitionItems.h"
#include "results/screens/setup/CompetitionFolders.h"
#include "results/ui/dialogs/DlgCompChoice.h"

#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dlgcompchoicetest {

namespace fs = std::filesystem;
using results::CDlgCompChoice;
using D = CDlgCompChoice;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// A log entry as the prompter records it, ending in the answer after "->"; the two texts below
// leave the answer to each case, "6" where IDYES is answered and "7" where IDNO is.
const std::string kNotChosen = "Message Stop Ok default 0 [] Stevne er ikke valgt! -> 1";
const std::string kCloneNotice =
    "Message Question YesNo default 0 [] NB!\nDersom stevneoppsett kopieres fra tidligere versjoner (5.x eller "
    "tidligere) \nm\xE5 oppsett av premiering, presseliste etc gjennomg\xE5s grunnet ny funksjonalitet i "
    "programmet -> ";
const std::string kAskDelete = "Message Question YesNo default 0 [] Er du sikker p\xE5 at du vil slette dette "
                               "stevnet?\n\nData fra dette stevnet blir fjernet permanent! -> ";

class CompChoiceDialogTest : public bvtest::CompChoiceTest {
protected:
    void SetUp() override
    {
        CompChoiceTest::SetUp();
        bvtest::CopyMadeOnce("three competitions", [] {
            // The row for this competition expects the single-byte text "V\xE5rstevnet", while Get
            // on the copy reads back the UTF-8 form.
            MakeCompetition(1, "Vårstevnet", "01.05.2026", 1);  // as typed: UTF-8
            MakeCompetition(2, "Kretsmesterskap", "12.06.2026", 2);
            // An empty date makes MakeCompetition skip the date setting, so that column of the row
            // is empty.
            MakeCompetition(4, "Uten dato", "", 3);
        });
        // No Comp3 is made, so 3 is the lowest free number when a copy is made.
        OpenCompetition(2);
    }
    // The row of a competition number, -1 when it is not listed.
    static int RowOf(platform::Dialog& d, int n) { return d.item(D::IDC_LIST).findItemData(n); }

    // Runs the dialog with the action in it; its end, or -1 when still open
    // after the action (then it is cancelled).
    int Run(CDlgCompChoice& dialog, std::function<void(platform::Dialog&)> action)
    {
        // If the action did not end the dialog, it is cancelled so that DoModal returns, and Run
        // then reports -1.
        bool open = true;
        driver.Next(D::IDD, [&](platform::Dialog& d) {
            action(d);
            open = d.isVisible();
            if (open)
                d.OnCancel();
        });
        const int end = dialog.DoModal();
        return open ? -1 : end;
    }
};

TEST_F(CompChoiceDialogTest, ListsTheCompetitionFoldersAndSelectsTheOpenOne)
{
    // Neither folder name is listed and the file Comp5 is not a folder, so only Comp00, 01, 02 and
    // 04 appear.
    fs::create_directory("CompTest");
    fs::create_directory("Comp1234567890a");  // 15 characters
    bvtest::TempFolder::Write("Comp5", "");

    CDlgCompChoice dialog(open, clubs);
    driver.Next(D::IDD, [&](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Stevner");
        const std::pair<int, const char*> buttons[] = {
            {D::IDC_SELECT, "Velg stevne"}, {D::IDC_NEW, "Nytt stevne"},    {D::IDC_CANCEL, "&Avbryt"},
            {D::IDC_DELETE, "Fjern stevne"}, {D::IDC_CLONE, "Kopier stevneoppsett"},
        };
        for (auto [id, text] : buttons)
            EXPECT_EQ(d.item(id).text(), text) << id;
        platform::Control list = d.item(D::IDC_LIST);
        // Columns are folder, name, date and organisation; the organisation number is looked up in
        // the register, for example 3 for Comp4 shows NJFF.
        ASSERT_EQ(list.columnCount(), 4);
        const std::vector<std::vector<std::string>> rows = {
            {"Comp00", "", "", ""},
            {"Comp01", "V\xE5rstevnet", "01.05.2026", "DFS"},
            {"Comp02", "Kretsmesterskap", "12.06.2026", "NSF"},
            {"Comp04", "Uten dato", "", "NJFF"},
        };
        ASSERT_EQ(list.count(), static_cast<int>(rows.size()));
        for (int r = 0; r < list.count(); ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(list.itemText(r, c), rows[static_cast<size_t>(r)][static_cast<size_t>(c)]) << r << "," << c;
        // The first row, Comp00, carries item data 0.
        EXPECT_EQ(list.itemData(0), 0);
        EXPECT_EQ(list.selection(), RowOf(d, 2));
        d.resize(640, 400);
        SaveScreen(d, "bvres-comp-choice.png");
        d.OnCancel();
    });
    // Cancel leaves m_chosen at the open competition, 2.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_chosen, 2);
    EXPECT_FALSE(fs::exists("Comp0")) << "the list is only read";
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(CompChoiceDialogTest, RefusesWithoutASelectionAndForTheOpenCompetition)
{
    struct Case {
        const char* name;
        // -1 clears the selection with setSelection(-1) instead of choosing a row.
        int selectRow;  // the competition whose row is selected, -1 none
        int button;
        std::vector<int> answers;
        std::vector<std::string> log;
    };
    // Every case leaves the dialog open. Copying shows the notice before it checks the selection,
    // so "copy nothing" logs two messages, while "copy answered no" stops after the notice.
    const Case cases[] = {
        {"choose nothing", -1, D::IDC_SELECT, {IDOK}, {kNotChosen}},
        {"choose the open one", 2, D::IDC_SELECT, {IDOK}, {"Message None Ok default 0 [] Dette stevnet er aktivt -> 1"}},
        {"delete nothing", -1, D::IDC_DELETE, {IDOK}, {kNotChosen}},
        {"delete the open one", 2, D::IDC_DELETE, {IDOK},
         {"Message None Ok default 0 [] Dette stevnet er aktivt og kan ikke slettes!\nAktiver et annet stevne "
          "f\xF8rst. -> 1"}},
        {"copy nothing", -1, D::IDC_CLONE, {IDYES, IDOK}, {kCloneNotice + "6", kNotChosen}},
        {"copy answered no", 1, D::IDC_CLONE, {IDNO}, {kCloneNotice + "7"}},
        {"switch answered no", 1, D::IDC_SELECT, {IDNO}, {"Message Question YesNo default 0 [] Vil du bytte stevne? -> 7"}},
        {"delete answered no", 1, D::IDC_DELETE, {IDNO}, {kAskDelete + "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate prompter for each case, so each log holds only that case's messages; the
        // fixture's prompter is put back after the loop.
        platform::ScriptedPrompter script;
        platform::SetPrompter(&script);
        for (int a : c.answers)
            script.AnswerMessage(a);
        CDlgCompChoice dialog(open, clubs);
        const int end = Run(dialog, [&](platform::Dialog& d) {
            platform::Control list = d.item(D::IDC_LIST);
            if (c.selectRow < 0)
                list.setSelection(-1);
            else
                list.choose(RowOf(d, c.selectRow));
            d.item(c.button).click();
        });
        EXPECT_EQ(end, -1) << "the dialog stays open";
        EXPECT_EQ(dialog.m_chosen, 2);
        EXPECT_EQ(script.Log(), c.log);
        // Nothing was deleted or copied: Comp1 keeps its file and no Comp3 was made.
        EXPECT_TRUE(fs::exists("Comp1/Comp.bvc"));
        EXPECT_FALSE(fs::exists("Comp3"));
    }
    platform::SetPrompter(&prompter);
}

TEST_F(CompChoiceDialogTest, ChoosingAnotherCompetitionClearsTheExchangeAndTheWebFolders)
{
    ::WriteItem(open.Exch(), results::ExchItems::kOn, 1);
    for (const char* f : {"BV/H1R1.txt", "AWeb/index.htm", "PWeb/main.htm"})
        bvtest::TempFolder::Write(f, "left from competition 2");
    // Answers the switch question with yes.
    prompter.AnswerMessage(IDYES);
    CDlgCompChoice dialog(open, clubs);
    const int end = Run(dialog, [&](platform::Dialog& d) {
        d.item(D::IDC_LIST).choose(RowOf(d, 4));
        d.item(D::IDC_SELECT).click();
    });
    EXPECT_EQ(end, IDOK);
    EXPECT_EQ(dialog.m_chosen, 4);
    // The exchange setting of competition 2, the one left, is written back as 0.
    EXPECT_EQ(Get("Comp2/Exch.bvc", "2 1 680"), "0");
    for (const char* f : {"BV/H1R1.txt", "AWeb/index.htm", "PWeb/main.htm"})
        EXPECT_FALSE(fs::exists(f)) << f;
    // The files go, but the AWeb/data folder stays.
    EXPECT_TRUE(fs::exists("AWeb/data"));
}

// A row other than the open one is selected, yet Enter ends with IDOK and m_chosen stays 2.
TEST_F(CompChoiceDialogTest, EnterInTheListEndsWithTheOpenCompetition)
{
    CDlgCompChoice dialog(open, clubs);
    const int end = Run(dialog, [&](platform::Dialog& d) {
        d.item(D::IDC_LIST).setSelection(RowOf(d, 1));
        d.item(D::IDC_LIST).focus();
        QTest::keyClick(d.item(D::IDC_LIST).widget(), Qt::Key_Return);
    });
    EXPECT_EQ(end, IDOK);
    EXPECT_EQ(dialog.m_chosen, 2);
}

TEST_F(CompChoiceDialogTest, DeleteRemovesTheFilesAndKeepsAFolderWithASubfolder)
{
    // Comp3 is made only for this test, beside the three made in SetUp.
    MakeCompetition(3, "Med underkatalog", "", 1);
    // The lists' folder goes with the files; a folder of the user's own stays.
    fs::create_directories("Comp3/Print");
    bvtest::TempFolder::Write("Comp3/Print/list.txt", "a list");
    fs::create_directories("Comp3/Egne");
    bvtest::TempFolder::Write("Comp3/Egne/notat.txt", "kept");
    bvtest::TempFolder::Write("Comp4/Shooter.bvd", "records");
    // One yes for each of the two delete questions.
    prompter.AnswerMessage(IDYES).AnswerMessage(IDYES);
    CDlgCompChoice dialog(open, clubs);
    int rowsAfter = 0;
    std::string comp3Name = "x";
    // Both deletes happen in one run; the dialog stays open after each one, so Run cancels it at
    // the end.
    Run(dialog, [&](platform::Dialog& d) {
        d.item(D::IDC_LIST).choose(RowOf(d, 4));
        d.item(D::IDC_DELETE).click();
        d.item(D::IDC_LIST).choose(RowOf(d, 3));
        d.item(D::IDC_DELETE).click();
        rowsAfter = d.item(D::IDC_LIST).count();
        // After the delete, the Comp3 folder is still listed, but its name column reads empty
        // because Comp.bvc is gone.
        comp3Name = d.item(D::IDC_LIST).itemText(RowOf(d, 3), 1);
    });
    EXPECT_FALSE(fs::exists("Comp4"));
    EXPECT_TRUE(fs::exists("Comp3/Egne/notat.txt"));
    EXPECT_FALSE(fs::exists("Comp3/Print"));
    EXPECT_FALSE(fs::exists("Comp3/Comp.bvc"));
    EXPECT_EQ(rowsAfter, 3) << "Comp01, Comp02 and the folder Comp3 that is left";
    EXPECT_EQ(comp3Name, "");
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{kAskDelete + "6", kAskDelete + "6"}));
}

TEST_F(CompChoiceDialogTest, CopyMakesTheLowestFreeNumberWithTheSetUpOnly)
{
    // Settings in Comp1 that the copy must keep or reset: 15 1 534 comes back 0, 500 1 1 empty,
    // 502 1 1 0, and 505 1 1 keeps "AB".
    Tool("cfg set Comp1/Comp.bvc 2 1 2 1");
    Tool("cfg set Comp1/Comp.bvc 6 1 501 J");
    Tool("cfg set Comp1/Team.bvc 2 1 530 1");
    Tool("cfg set Comp1/Team.bvc 15 1 534 1");
    Tool("cfg set Comp1/Team.bvc 500 1 1 Laget");
    Tool("cfg set Comp1/Team.bvc 502 1 1 17");
    Tool("cfg set Comp1/Team.bvc 505 1 1 AB");
    // Shooter records must not be copied, and the file in BV must be removed, as when switching.
    bvtest::TempFolder::Write("Comp1/Shooter.bvd", "records");
    bvtest::TempFolder::Write("BV/H1R1.txt", "x");
    // One yes, for the copy notice.
    prompter.AnswerMessage(IDYES);
    CDlgCompChoice dialog(open, clubs);
    const int end = Run(dialog, [&](platform::Dialog& d) {
        d.item(D::IDC_LIST).choose(RowOf(d, 1));
        d.item(D::IDC_CLONE).click();
    });
    EXPECT_EQ(end, IDOK);
    // Numbers 1, 2 and 4 are taken, so the copy gets 3 and becomes the chosen competition.
    EXPECT_EQ(dialog.m_chosen, 3);
    // The copy's name gets a leading "*", and its date is set to today.
    EXPECT_EQ(Get("Comp3/Comp.bvc", "2 1 500"), "*Vårstevnet");
    EXPECT_EQ(Get("Comp3/Comp.bvc", "2 1 510"), results::TodayText());
    EXPECT_EQ(Get("Comp3/Comp.bvc", "6 1 501"), "J");
    EXPECT_EQ(Get("Comp3/Team.bvc", "15 1 534"), "0");
    EXPECT_EQ(Get("Comp3/Team.bvc", "500 1 1"), "");
    EXPECT_EQ(Get("Comp3/Team.bvc", "502 1 1"), "0");
    EXPECT_EQ(Get("Comp3/Team.bvc", "505 1 1"), "AB");
    EXPECT_FALSE(fs::exists("Comp3/Shooter.bvd"));
    EXPECT_FALSE(fs::exists("BV/H1R1.txt"));
}

}  // namespace dlgcompchoicetest
