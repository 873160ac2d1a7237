// The competition choice on a range folder with competitions of every kind:
// the rows and their order, New and its number, Delete, Practice, Edit,
// Enter, help, and the picture of the screen.
#include "ModalGuard.h"
#include "tests/range/setup/SetupFixture.h"

#include "LayoutCheck.h"
#include "ModalDriver.h"

#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/system/Clock.h"
#include "range/ui/MainFrm.h"
#include "range/ui/setup/DlgComp.h"
#include "range/ui/setup/DlgDefComp.h"

#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Today's date in the form the tests expect for a new competition: day.month.year with zero
// padding, so the fifth of March 2024 gives "05.03.2024". The 16-character buffer holds those ten
// characters and the terminating zero.
std::string Today()
{
    platform::LocalTime t = platform::Now();
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", t.day, t.month, t.year);
    return date;
}

// Fixture with a range folder in which competition 1 is open. It adds a mix of competition folders
// that the list must show or skip, and a main frame whose competitions object makes new ones.
class DlgCompTest : public bvtest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // Makes competition 1, whose folder Comp1 the list shows as ">Comp01" with the name "Test
        // 1".
        bvtest::MakeRangeFolder({});
        {
            // The open competition's settings, which a new one copies.
            CBVConfig comp;
            // Settings that a new competition copies from the open one; the New test reads K3, 5,
            // 50 and DONE back from Comp10.
            comp.Open(CompSettings::FileOf(".\\", 1), 1);
            WriteItem(comp, CompSettings::kPrefix, "K3");
            WriteItem(comp, CompSettings::kZoomLevel, 5);
            WriteItem(comp, CompSettings::kDistance, 50);
            WriteItem(comp, CompSettings::kLaneText, "DONE");
        }
        // Of these, only Comp8, Comp9 and Comp11 are listed, as Comp08, Comp09 and Comp11. Comp0,
        // Comp100, the folder Comp01 and the fifteen-character folder are left out, though each
        // has a name that would show if it were listed.
        for (int n : {0, 8, 9, 11, 100})
            MakeCompetition("Comp" + std::to_string(n), n);
        MakeCompetition("Comp01", 101);
        MakeCompetition("Comp12345678901", 102);  // fifteen characters
        // With the last competition at 7, New tries 8 and 9, finds them taken and makes 10.
        objects->settings.profile.lastComp = 7;
        // Open gives 0 on success. The open competition is the one marked with ">" and listed
        // first.
        ASSERT_EQ(objects->comp.Open(1, 1), 0);
        // Built after the competition is open; the dialog's creation callback goes through this
        // frame.
        frame = std::make_unique<CMainFrame>(*objects);
    }
    void TearDown() override
    {
        // The frame, built on *objects, goes first, before the base TearDown.
        frame.reset();
        SetupTest::TearDown();
    }

    // Creates a competition folder whose Comp.BVC holds only a name, "Number n".
    static void MakeCompetition(const std::string& folder, int n)
    {
        std::filesystem::create_directory(folder);
        CBVConfig comp;
        comp.Open(".\\" + folder + "\\Comp.BVC", 1);
        WriteItem(comp, CompSettings::kName, "Number " + std::to_string(n));
    }

    std::unique_ptr<CDlgComp> Dialog()
    {
        // The dialog has no parent. New's folder and settings are made by the frame's
        // CreateCompetition, using the number the dialog chose.
        return std::make_unique<CDlgComp>(nullptr, *objects, [this](int n) { return frame->Competitions().CreateCompetition(n); });
    }
    // Runs the dialog with the officer's doings and gives its result.
    static int Run(CDlgComp& dlg, const std::function<void()>& officer)
    {
        return bvtest::RunScripted(dlg, officer);
    }
    // Finds the row whose first column shows folder exactly as the list shows it, e.g. "Comp08" or
    // ">Comp01".
    static int RowOf(CDlgComp& dlg, const std::string& folder)
    {
        return dlg.item(CDlgComp::IDC_LIST).findText(folder);
    }
    static std::vector<std::string> Folders(CDlgComp& dlg)
    {
        std::vector<std::string> out;
        platform::Control list = dlg.item(CDlgComp::IDC_LIST);
        // Collects the first column of every row, in list order.
        for (int row = 0; row < list.count(); ++row)
            out.push_back(list.itemText(row));
        return out;
    }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DlgCompTest, ListsTheRangesCompetitionsTheOpenOneFirst)
{
    auto dlg = Dialog();
    EXPECT_EQ(Run(*dlg, [&] {
                  EXPECT_EQ(dlg->Caption(), "Choose competition");
                  platform::Control list = dlg->item(CDlgComp::IDC_LIST);
                  // The open competition comes first with ">", then the others in number order
                  // with two-digit numbers.
                  EXPECT_EQ(Folders(*dlg), (std::vector<std::string>{">Comp01", "Comp08", "Comp09", "Comp11"}));
                  // Column 1 holds the name, column 3 the program's name and column 4 the prefix;
                  // a row's item data is its competition number.
                  EXPECT_EQ(list.itemText(0, 1), "Test 1");
                  EXPECT_EQ(list.itemText(0, 3), "Test");  // the program's name
                  EXPECT_EQ(list.itemText(0, 4), "K3");
                  EXPECT_EQ(list.itemText(3, 1), "Number 11");
                  EXPECT_EQ(list.itemData(3), 11);
                  dlg->item(CDlgComp::IDC_CANCEL).click();
              }),
              IDCANCEL);
    // Cancel leaves no competition chosen, which reads as -1.
    EXPECT_EQ(dlg->ChosenCompetition(), -1);
}

TEST_F(DlgCompTest, NewMakesTheNextFreeCompetitionAsACopyOfTheOpenOne)
{
    auto dlg = Dialog();
    // New closes the dialog with IDOK and the new competition chosen.
    EXPECT_EQ(Run(*dlg, [&] { dlg->item(CDlgComp::IDC_NEW).click(); }), IDOK);
    EXPECT_EQ(dlg->ChosenCompetition(), 10);
    EXPECT_TRUE(dlg->Created());
    // The new number is stored both in the settings object and in the profile under
    // Context/LastComp.
    EXPECT_EQ(objects->settings.profile.lastComp, 10);
    EXPECT_EQ(profile.GetInt("Context", "LastComp", 0), 10);
    // Its name and date, and what it took over from the open competition.
    EXPECT_EQ(CfgItems("Comp10/Comp.BVC",
                       {{2, 1, 500}, {2, 1, 510}, {630, 1, 620}, {2, 1, 10}, {2, 1, 5}, {2, 1, 15}, {2, 1, 20},
                        {1, 4, 530}, {1, 5, 530}}),
              (std::vector<std::string>{"Competition 10", Today(), "K3", "5", "50", "1", "DONE", "1", kNoItem}));
    // No question is asked; on failure the prompter's whole log is printed.
    EXPECT_TRUE(prompter.Questions().empty()) << testing::PrintToString(prompter.Log());
}

TEST_F(DlgCompTest, NewAfter99StartsAtOneAndAFullRangeIsRefused)
{
    // From 99 the search wraps to 1. Competition 1 exists, so New makes 2.
    objects->settings.profile.lastComp = 99;
    auto dlg = Dialog();
    EXPECT_EQ(Run(*dlg, [&] { dlg->item(CDlgComp::IDC_NEW).click(); }), IDOK);
    EXPECT_EQ(dlg->ChosenCompetition(), 2);
    EXPECT_TRUE(std::filesystem::exists("Comp2/Comp.BVC"));

    // Fills every number from 1 to 99, existing ones included, so New has nothing left to take.
    for (int n = 1; n <= 99; ++n)
        std::filesystem::create_directory("Comp" + std::to_string(n));
    // Answers the one message that the full range brings up.
    prompter.AnswerMessage(IDOK);
    auto full = Dialog();
    EXPECT_EQ(Run(*full, [&] {
                  full->item(CDlgComp::IDC_NEW).click();
                  // The refusal leaves the dialog open, so the test cancels it itself.
                  EXPECT_TRUE(full->isVisible());
                  full->item(CDlgComp::IDC_CANCEL).click();
              }),
              IDCANCEL);
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{
                                  "Message Stop Ok default 0 [] All competition numbers 1 to 99 are in use -> 1"}));
    // lastComp stays at 2 from the first run, because the refused New chose nothing.
    EXPECT_EQ(objects->settings.profile.lastComp, 2);
}

// A competition that cannot be made is no choice: the officer stays, and the
// last competition made is still the one before.
TEST_F(DlgCompTest, NewThatCannotMakeItsFolderStays)
{
    // A plain file named Comp10 sits where New's folder would go, so making competition 10 fails.
    bvtest::TempFolder::Write("Comp10", "a file in the way");
    prompter.AnswerMessage(IDOK);
    auto dlg = Dialog();
    EXPECT_EQ(Run(*dlg, [&] {
                  dlg->item(CDlgComp::IDC_NEW).click();
                  EXPECT_TRUE(dlg->isVisible());
                  dlg->item(CDlgComp::IDC_CANCEL).click();
              }),
              IDCANCEL);
    EXPECT_EQ(dlg->ChosenCompetition(), -1);
    // Nothing was made, so Created is false and no competition is chosen.
    EXPECT_FALSE(dlg->Created());
    EXPECT_EQ(objects->settings.profile.lastComp, 7);
    // The profile was never written, so GetInt falls back to its default of 0.
    EXPECT_EQ(profile.GetInt("Context", "LastComp", 0), 0);
    EXPECT_EQ(prompter.Log(),
              (std::vector<std::string>{"Message None Ok default 0 [] Cannot create the competition -> 1"}));
}

TEST_F(DlgCompTest, DeleteRefusesTheOpenCompetitionAndRemovesAnotherAfterYes)
{
    // Comp8 gets files, one of them a side file, so the test can check that Yes removes the whole
    // folder and not only the card file.
    bvtest::TempFolder::Write("Comp8/Card.BVD", "cards");
    bvtest::TempFolder::Write("Comp8/Card.BVD.undo", "side file");
    // The answers are queued in the order the four Delete clicks ask: OK for no selection, OK for
    // the open competition, No, then Yes. The log shows them as the numbers after each arrow.
    prompter.AnswerMessage(IDOK).AnswerMessage(IDOK).AnswerMessage(IDNO).AnswerMessage(IDYES);
    auto dlg = Dialog();
    Run(*dlg, [&] {
        platform::Control list = dlg->item(CDlgComp::IDC_LIST);
        // -1 clears the selection, so the first Delete has nothing to act on.
        list.setSelection(-1);
        dlg->item(CDlgComp::IDC_DELETE).click();  // nothing selected
        list.choose(RowOf(*dlg, ">Comp01"));
        dlg->item(CDlgComp::IDC_DELETE).click();  // the open one
        list.choose(RowOf(*dlg, "Comp08"));
        dlg->item(CDlgComp::IDC_DELETE).click();  // No
        // After No, the folder is still there.
        EXPECT_TRUE(std::filesystem::exists("Comp8"));
        dlg->item(CDlgComp::IDC_DELETE).click();  // Yes
        // After Yes, the row is gone and the open competition's row stays first.
        EXPECT_EQ(Folders(*dlg), (std::vector<std::string>{">Comp01", "Comp09", "Comp11"}));
        dlg->item(CDlgComp::IDC_CANCEL).click();
    });
    EXPECT_FALSE(std::filesystem::exists("Comp8"));
    // The refused Delete of the open competition left Comp1 in place.
    EXPECT_TRUE(std::filesystem::exists("Comp1/Comp.BVC"));
    EXPECT_EQ(prompter.Log(),
              (std::vector<std::string>{
                  "Message Stop Ok default 0 [] Select a competition in the list first -> 1",
                  "Message None Ok default 0 [] The competition is in use and cannot be deleted. Choose another "
                  "competition first. -> 1",
                  "Message None YesNo default 0 [] Delete the competition with all its cards and shots? -> 7",
                  "Message None YesNo default 0 [] Delete the competition with all its cards and shots? -> 6",
              }));
}

TEST_F(DlgCompTest, PracticeNamesThePracticeCompetitionAndOpensIt)
{
    // Comp0 is removed first, so Practice has to make the folder itself.
    std::filesystem::remove_all("Comp0");
    // The log settings file is written before the dialog runs; the end of the test looks for the
    // missing-folder line in BVLog.txt.
    bvtest::TempFolder::Write("BVLog.ini", "[BVLog]\r\nLevel=70\r\n");
    prompter.AnswerMessage(IDYES);
    auto dlg = Dialog();
    EXPECT_EQ(Run(*dlg, [&] { dlg->item(CDlgComp::IDC_PRACTICE).click(); }), IDOK);
    // Practice is competition 0. It is not counted as made by New, so Created is false.
    EXPECT_EQ(dlg->ChosenCompetition(), 0);
    EXPECT_FALSE(dlg->Created());
    // The practice competition gets the name "Practice" and today's date.
    EXPECT_EQ(CfgItems("Comp0/Comp.BVC", {{2, 1, 500}, {2, 1, 510}}), (std::vector<std::string>{"Practice", Today()}));
    EXPECT_EQ(Cfg("BVLeder.bvc", 1, 1, 680), "0");
    // Practice also opens competition 0.
    EXPECT_EQ(objects->CompetitionNumber(), 0);
    EXPECT_NE(bvtest::TempFolder::Read("BVLog.txt").find("Can't find directory .\\Comp0 tries to create!"),
              std::string::npos);
}

// The dialog opens on the competition the range works on, selected and with
// the keyboard's focus: Enter takes it, Down the next. With none open (the
// first start) no row is chosen and Enter is refused until one is clicked.
TEST_F(DlgCompTest, OpensOnTheCurrentCompetitionAndEnterTakesTheChosenRow)
{
    struct Case {
        bool open;                 // competition 1 open
        const char* selected;      // the row selected when the dialog shows
        std::vector<Qt::Key> keys;  // then typed where the focus is
        const char* clicked;       // then this row clicked, and Enter
        int chosen;
        std::vector<std::string> messages;
    };
    // The message for Enter with no row chosen; it is expected once, in the case without an open
    // competition.
    const std::string refused = "Message Stop Ok default 0 [] Select a competition in the list first -> 1";
    const Case cases[] = {
        {true, ">Comp01", {Qt::Key_Return}, nullptr, 1, {}},
        {true, ">Comp01", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, nullptr, 9, {}},
        {false, "", {Qt::Key_Return}, "Comp09", 9, {refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        prompter.Clear();
        // Each case opens or closes competition 1 on the shared objects before its dialog is
        // built, because the selection at show depends on it.
        if (c.open)
            ASSERT_EQ(objects->comp.Open(1, 1), 0);
        else
            objects->comp.Close();
        // An answer is queued only where a message is expected.
        if (!c.messages.empty())
            prompter.AnswerMessage(IDOK);
        auto dlg = Dialog();
        EXPECT_EQ(Run(*dlg, [&] {
                      platform::Control list = dlg->item(CDlgComp::IDC_LIST);
                      const int selected = list.selection();
                      // With nothing selected the expected text is empty, so the third case checks
                      // that no row is chosen.
                      EXPECT_EQ(selected < 0 ? std::string() : list.itemText(selected), c.selected);
                      // Only with an open competition does the list get the focus.
                      if (c.open)
                          EXPECT_EQ(dlg->focusWidget(), list.widget());
                      for (Qt::Key key : c.keys)
                          QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg.get(), key);
                      if (c.clicked) {
                          EXPECT_TRUE(dlg->isVisible());
                          list.choose(RowOf(*dlg, c.clicked));
                          QTest::keyClick(list.widget(), Qt::Key_Return);
                      }
                      // A dialog still open here is cancelled, so a refused Enter ends the run
                      // with IDCANCEL rather than waiting.
                      if (dlg->isVisible())
                          dlg->item(CDlgComp::IDC_CANCEL).click();
                  }),
                  IDOK);
        EXPECT_EQ(dlg->ChosenCompetition(), c.chosen);
        // Taking an existing competition makes nothing.
        EXPECT_FALSE(dlg->Created());
        EXPECT_EQ(prompter.Log(), c.messages);
    }
}

TEST_F(DlgCompTest, EditChangesAnyListedCompetition)
{
    // Scripts the settings dialog that Edit opens: it types a new name and presses OK.
    bvtest::ModalDriver dialogs;
    dialogs.Next(CDlgDefComp::IDD, [](platform::Dialog& settings) {
        settings.item(CDlgDefComp::IDC_NAME).setText("Renamed");
        settings.item(CDlgDefComp::IDC_OK).click();
    });
    auto dlg = Dialog();
    Run(*dlg, [&] {
        dlg->item(CDlgComp::IDC_LIST).choose(RowOf(*dlg, "Comp11"));
        dlg->item(CDlgComp::IDC_EDIT).click();
        // The row shows the new name at once, without reopening the dialog.
        EXPECT_EQ(dlg->item(CDlgComp::IDC_LIST).itemText(RowOf(*dlg, "Comp11"), 1), "Renamed");
        dlg->item(CDlgComp::IDC_CANCEL).click();
    });
    // Done confirms that the scripted dialog really ran.
    EXPECT_TRUE(dialogs.Done());
    // The new name also reached the competition's file.
    EXPECT_EQ(Cfg("Comp11/Comp.BVC", 2, 1, 500), "Renamed");
}

TEST_F(DlgCompTest, F1AsksForTheDialogsTopic)
{
    bvtest::HelpInUse help;
    auto dlg = Dialog();
    Run(*dlg, [&] {
        QTest::keyClick(dlg.get(), Qt::Key_F1);
        dlg->item(CDlgComp::IDC_CANCEL).click();
    });
    // F1 sends exactly one help request, for the dialog's own topic.
    EXPECT_EQ(help.requests, (std::vector<std::pair<uint32_t, int>>{{132, 2}}));
}

// The dialog as its picture shows it when it opens: each competition's row,
// the one the range works on selected, every control whole.
TEST_F(DlgCompTest, TheDialogShowsEachCompetitionsRowWhole)
{
    // Each row gives a number, name, date and description, written into that competition's file
    // below.
    const char* const rows[][4] = {
        {"8", "Club championship", "14.09.2024", "Autumn, 15 m indoor"},
        {"9", "Veterans' cup", "02.11.2024", "Two relays"},
        {"11", "Christmas shoot", "14.12.2024", "Open for all members and guests"},
    };
    for (const auto& r : rows) {
        CBVConfig comp;
        comp.Open(CompSettings::FileOf(".\\", std::atoi(r[0])), 1);
        WriteItem(comp, CompSettings::kName, r[1]);
        WriteItem(comp, CompSettings::kDate, r[2]);
        CompSettings::WriteDescription(comp, r[3]);
        WriteItem(comp, CompSettings::kProgram, 1);
    }
    auto dlg = Dialog();
    Run(*dlg, [&] {
        platform::Control list = dlg->item(CDlgComp::IDC_LIST);
        for (const auto& r : rows) {
            // Numbers below 10 get a leading zero, so "8" is found as "Comp08" and "11" as
            // "Comp11".
            const int row = RowOf(*dlg, "Comp" + std::string(std::strlen(r[0]) < 2 ? "0" : "") + r[0]);
            SCOPED_TRACE(row);
            ASSERT_GE(row, 0);
            EXPECT_EQ(list.itemText(row, 1), r[1]);
            EXPECT_EQ(list.itemText(row, 2), r[2]);
            // The description shows in column 5.
            EXPECT_EQ(list.itemText(row, 5), r[3]);
        }
        // The open competition's row is the one selected.
        EXPECT_EQ(list.selection(), RowOf(*dlg, ">Comp01"));
        // LaysOutWhole checks that every control fits whole before the picture is saved.
        EXPECT_TRUE(bvtest::LaysOutWhole(dlg.get()));
        SaveScreen(*dlg, "comp-choice.png");
        dlg->item(CDlgComp::IDC_CANCEL).click();
    });
}

}  // namespace
