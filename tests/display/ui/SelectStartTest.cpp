// The display's start through its select dialog: the remembered profile and
// the countdown over the start button, a start by hand, the settings when no
// profile has a name, profiles changed by another program, the exit, help,
// and the way back after an error.
#include <QAbstractItemView>
#include <QTest>
#include <QToolBar>

#include "FrameFixture.h"
#include "ModalDriver.h"
#include "RunCommand.h"
#include "foundation/ui/windows/HtmlHelp.h"

namespace bvtest {
namespace {

// Each test starts from event 1 on range R1 with a picture made by Faces(1, "Skiver", 4). The
// driver answers the modal select dialogs in the order its Next calls were queued. Each handler
// runs while that dialog is open, so its checks see the live dialog.
class SelectStartTest : public VisFrameTest {
protected:
    void SetUp() override
    {
        VisFrameTest::SetUp();
        DisplayFiles::Event(1, "Bane 1", "R1");
        Faces(1, "Skiver", 4);
    }
    // The driver passes a plain platform::Dialog. Only dialogs queued under CDlgSelect::IDD are
    // handed here, which is what makes this cast hold.
    static CDlgSelect& Select(platform::Dialog& d) { return static_cast<CDlgSelect&>(d); }
    // Each row is given as "text=data", so one comparison checks both the order of the names and
    // the profile number behind each one. For example, "Finale=3" is the third profile even when
    // it is the second row.
    static std::vector<std::string> Listed(CDlgSelect& d)
    {
        std::vector<std::string> names;
        platform::Control list = d.item(CDlgSelect::IDC_LIST);
        for (int i = 0; i < list.count(); ++i)
            names.push_back(list.itemText(i) + "=" + std::to_string(list.itemData(i)));
        return names;
    }
    // Clicks the centre of the row's visual rectangle on the viewport, so the dialog gets a real
    // mouse press and not a selection set from code.
    static void ClickRow(CDlgSelect& d, int row)
    {
        auto* list = qobject_cast<QAbstractItemView*>(d.item(CDlgSelect::IDC_LIST).widget());
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    ModalDriver driver;
};

TEST_F(SelectStartTest, RememberedProfileCountsDownAndStartsFullScreen)
{
    // LastStart is 1-based and the list selection is 0-based, so remembered profile 3 ("Finale")
    // shows up as selection 2.
    Profiles({"Morgen", "Kveld", "Finale", "Premie"}, {{1, 10}});
    profile.WriteInt("LastStart", "Profile", 3);
    std::vector<std::string> shown;
    int countWhenDone = 0;
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        CDlgSelect& d = Select(dialog);
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"Morgen=1", "Kveld=2", "Finale=3", "Premie=4"}));
        EXPECT_EQ(d.item(CDlgSelect::IDC_LIST).selection(), 2);
        EXPECT_TRUE(d.CountdownRunning());
        // Keeps each countdown text that differs from the last one kept. countWhenDone holds the
        // last count seen before the dialog hides.
        EXPECT_TRUE(RunUntil([&] {
            const std::string text = d.CountdownText();
            if (!text.empty() && (shown.empty() || shown.back() != text))
                shown.push_back(text);
            countWhenDone = d.CountdownCount();
            return !d.isVisible();
        })) << "the countdown never started the profile";
        // The button's own text stays under the number.
        EXPECT_EQ(d.item(CDlgSelect::IDC_START).text(), "Start");
    });
    // The argument sets how long a countdown second lasts. A minute-long second is made with
    // 60000, so 40 lets the eleven seconds pass quickly.
    Start(40);
    ASSERT_TRUE(Showing());
    // A busy machine may let two seconds pass between two looks, so the test
    // sees the numbers fall from 10 to 0 without asking for every one.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "10");
    EXPECT_EQ(shown.back(), "0");
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(std::stoi(shown[i]), std::stoi(shown[i - 1])) << "the countdown goes down";
    // The texts 10 down to 0 are eleven seconds, and the start comes when the count reaches 11.
    EXPECT_EQ(countWhenDone, 11) << "the start comes in the eleventh second";
    EXPECT_EQ(frame->Data().profile, 3);
    // A countdown start writes the started profile back as LastStart.
    EXPECT_EQ(profile.GetInt("LastStart", "Profile", 0), 3);
    ASSERT_TRUE(RunUntil([&] { return window->isFullScreen(); }));
    EXPECT_TRUE(frame->Data().fullScreen);
    // A countdown start means full screen: the toolbar is hidden and the loop has nothing pending.
    EXPECT_FALSE(frame->Loop().pending);
    EXPECT_TRUE(window->ToolBar()->isHidden());
    EXPECT_EQ(Title(), "BVVis - Finale : Skiver (10)");
}

TEST_F(SelectStartTest, AClickInTheListStopsTheCountdownAndAStartByHandStaysWindowed)
{
    // The empty second name drops out of the list, but the numbers are kept: "Finale" is still
    // profile 3.
    Profiles({"Morgen", "", "Finale"}, {{1, 10}});
    profile.WriteInt("LastStart", "Profile", 3);
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        CDlgSelect& d = Select(dialog);
        // A profile without a name is no choice.
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"Morgen=1", "Finale=3"}));
        // Waiting for three counted seconds makes the click land on a countdown that is already
        // running.
        EXPECT_TRUE(RunUntil([&] { return d.CountdownCount() >= 3; }));
        ClickRow(d, 0);
        EXPECT_FALSE(d.CountdownRunning());
        EXPECT_EQ(d.CountdownText(), "");
        // Row 0 is "Morgen", so the dialog's profile becomes 1 once the click has been handled.
        EXPECT_TRUE(RunUntil([&] { return d.profile == 1; }, kPatienceMs));
        // Many of its seconds later it still waits.
        EXPECT_TRUE(TimerTicks(&d).RunRounds(20));
        EXPECT_TRUE(d.isVisible());
        d.item(CDlgSelect::IDC_START).click();
    });
    Start(40);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(frame->Data().profile, 1);
    // A few ticks give any switch to full screen time to happen before the window is checked.
    ASSERT_TRUE(RunTicks(3));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(frame->Data().fullScreen);
    EXPECT_TRUE(window->ToolBar()->isVisible());
}

TEST_F(SelectStartTest, WithoutANamedProfileTheSettingsOpenAtOnceAndExitEndsTheProgram)
{
    // With no named profile there is nothing to choose, so the settings for profile 1, page 0,
    // open before the dialog can be used.
    Profiles({"", ""}, {{1, 10}});
    std::vector<std::pair<int, int>> settings;
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        CDlgSelect& d = Select(dialog);
        // The hook is set after Start, yet this handler expects its first call to have happened.
        // So the settings and the dialog only come once RunUntil runs the loop.
        EXPECT_EQ(settings, (std::vector<std::pair<int, int>>{{1, 0}}));
        // What the settings made is listed afterwards; nothing counts down.
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"Kveld=2"}));
        EXPECT_FALSE(d.CountdownRunning());
        // The language button opens profile 1's settings again, this time on the user page.
        d.item(CDlgSelect::IDC_LANGUAGE).click();
        EXPECT_EQ(settings.back(), (std::pair<int, int>{1, CDlgSelect::kUserPage}));
        d.item(CDlgSelect::IDC_EXIT).click();
    });
    Start();
    frame->settingsDialog = [&](QWidget*, int profileNumber, int page) {
        settings.emplace_back(profileNumber, page);
        CBVConfig p;
        p.Open(".\\Profil.bvc", 1);
        // Writes "Kveld" under profile number 2 in record 31, which is why the list shows
        // "Kveld=2".
        p.WriteString(31, 2, 500, "Kveld");
    };
    ASSERT_TRUE(RunUntil([&] { return frame->Closed(); }));
    EXPECT_TRUE(driver.Done());
    // Two settings calls: the one at once and the one from the language button.
    EXPECT_EQ(settings.size(), 2u);
}

TEST_F(SelectStartTest, ProfilesWrittenByAnotherProgramRefillTheListAtTheNextSecond)
{
    Profiles({"Morgen", "Kveld"}, {{1, 10}});
    profile.WriteInt("LastStart", "Profile", 2);
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        CDlgSelect& d = Select(dialog);
        // The seconds are the test's: the timer's second is a minute long.
        d.OnCountdown();
        EXPECT_EQ(d.CountdownCount(), 1);
        // Changes Profil.bvc through a separate command, as another program would. The second step
        // names profile 3 "Natt".
        RunSteps({{"cfg set Profil.bvc 31 1 530 3"}, {"cfg set Profil.bvc 31 3 500 Natt"}});
        // The tick that notices the change only refills the list. It leaves the count at 1 and
        // keeps row 1 ("Kveld") selected.
        d.OnCountdown();
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"Morgen=1", "Kveld=2", "Natt=3"}));
        EXPECT_EQ(d.item(CDlgSelect::IDC_LIST).selection(), 1) << "the selection stays";
        EXPECT_EQ(d.CountdownCount(), 1) << "the countdown waits for that second";
        d.OnCountdown();
        EXPECT_EQ(d.CountdownCount(), 2);
        // The text is ten minus the count: count 2 shows "8".
        EXPECT_EQ(d.CountdownText(), "8");
        d.OnExit();
    });
    Start(60000);
    ASSERT_TRUE(RunUntil([&] { return frame->Closed(); }));
    EXPECT_TRUE(driver.Done());
}

TEST_F(SelectStartTest, EnterStartsEscapeEndsAndF1AsksForTheDialogsHelp)
{
    Profiles({"Morgen"}, {{1, 10}});
    std::vector<std::string> pages;
    // Both help pages must exist as files. The openPage hook records each path from "Help/" on.
    ASSERT_EQ(platform::CreateFolders("Help/BVVisEN"), 0);
    for (const char* page : {"141.html", "1095.html"})
        TempFolder::Write(std::string("Help/BVVisEN/") + page, "<html></html>");
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        CDlgSelect& d = Select(dialog);
        QWidget* list = d.item(CDlgSelect::IDC_LIST).widget();
        QApplication::setActiveWindow(&d);
        list->setFocus();
        // F1 asks for page 141 and Shift+F1 for page 1095. Return then starts the profile by hand,
        // so the window stays windowed.
        QTest::keyClick(list, Qt::Key_F1);
        QTest::keyClick(list, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Return);
    });
    // Escape in the main window at the end brings back a second select dialog. Escape there ends
    // the program, which makes two dialogs in all.
    driver.Next(CDlgSelect::IDD, [&](platform::Dialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Start();
    frame->Help()->openPage = [&](const std::string& page) {
        pages.push_back(page.substr(page.find("Help/")));
        return true;
    };
    ASSERT_TRUE(Showing());
    EXPECT_EQ(pages, (std::vector<std::string>{"Help/BVVisEN/141.html", "Help/BVVisEN/1095.html"}));
    EXPECT_FALSE(window->isFullScreen()) << "Enter is a start by hand";
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(RunUntil([&] { return frame->Closed(); }));
    EXPECT_EQ(selectDialogs, 2);
}

// After an error the display goes back to the select dialog; a profile
// started by hand then resumes in its window after the operator clicked the
// message away. One started by the countdown may stand before nobody: the
// error is told in the select dialog, which counts down again, and the
// display resumes full screen through a second select dialog.
TEST_F(SelectStartTest, AfterAnErrorTheDisplayResumesAsItWasStarted)
{
    // Each pass sets up the profiles, the prompter and the counters again, and it drops the frame
    // at its end, so the two modes don't share state.
    for (bool byCountdown : {false, true}) {
        SCOPED_TRACE(byCountdown ? "countdown" : "by hand");
        Profiles({"Tom"}, {});
        profile.WriteInt("LastStart", "Profile", 1);
        prompter.Clear();
        // Started by hand, the error comes as a message box, which the prompter answers with OK.
        if (!byCountdown)
            prompter.AnswerMessage(platform::IDOK);
        selectDialogs = 0;
        std::vector<std::string> notices;
        std::vector<bool> countdowns;
        // The first start finds no picture; a picture is added before the next.
        auto look = [&](platform::Dialog& d) {
            notices.push_back(Select(d).NoticeText());
            countdowns.push_back(Select(d).CountdownRunning());
        };
        driver.Next(CDlgSelect::IDD, [&](platform::Dialog& d) {
            look(d);
            if (!byCountdown)
                d.item(CDlgSelect::IDC_START).click();
        });
        driver.Next(CDlgSelect::IDD, [&](platform::Dialog& d) {
            look(d);
            // The picture is added inside the second dialog, so the start from there succeeds.
            Profiles({"Tom"}, {{1, 10}});
            if (!byCountdown)
                d.item(CDlgSelect::IDC_START).click();
        });
        // Started by the countdown, a third dialog follows the error. It is only looked at, and
        // its countdown starts the profile.
        if (byCountdown)
            driver.Next(CDlgSelect::IDD, look);
        Start(20);
        // Waits until every queued handler has run, no select dialog is left and a current picture
        // is shown.
        ASSERT_TRUE(RunUntil([&] { return driver.Done() && !frame->SelectDialog() && frame->Data().current; }));
        ASSERT_TRUE(Showing());
        ASSERT_TRUE(RunTicks(3));
        EXPECT_EQ(selectDialogs, byCountdown ? 3 : 2);
        if (byCountdown) {
            EXPECT_TRUE(prompter.Log().empty()) << "no message box waits for a click";
            // Only the dialog that comes right after the error shows the notice, and every dialog
            // counts down.
            EXPECT_EQ(notices, (std::vector<std::string>{"", "The profile has no pictures", ""}));
            EXPECT_EQ(countdowns, (std::vector<bool>{true, true, true}));
            EXPECT_NE(Log().find("IDS_ERROR_NOPICT"), std::string::npos) << Log();
        } else {
            ASSERT_EQ(prompter.Questions().size(), 1u);
            EXPECT_EQ(prompter.Log()[0], "Message Stop Ok default 0 [] The profile has no pictures -> 1");
            EXPECT_EQ(notices, (std::vector<std::string>{"", ""}));
        }
        EXPECT_EQ(Title().rfind("BVVis - Tom : Skiver (", 0), 0u) << Title();
        EXPECT_EQ(window->isFullScreen(), byCountdown);
        EXPECT_EQ(frame->Data().fullScreen, byCountdown);
        frame.reset();
    }
}

// The profile started last was deleted since: the dialog says so, counts
// down, and starts the first profile listed instead of waiting for a click.
TEST_F(SelectStartTest, ARememberedProfileThatIsGoneStartsTheFirstOneListed)
{
    struct Case {
        const char* name;
        std::vector<std::string> profiles;
        int remembered;
        int started;
        const char* title;
    };
    // Case one remembers profile 5 when only two exist. Case two remembers profile 1 after its
    // name was emptied, so the first one listed is "Kveld", which is profile 2.
    const Case cases[] = {
        {"beyond the last profile", {"Morgen", "Kveld"}, 5, 1, "BVVis - Morgen : Skiver ("},
        {"its name emptied", {"", "Kveld", "Finale"}, 1, 2, "BVVis - Kveld : Skiver ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profiles(c.profiles, {{1, 10}});
        profile.WriteInt("LastStart", "Profile", c.remembered);
        std::string notice;
        int selected = 0;
        bool counting = false;
        driver.Next(CDlgSelect::IDD, [&](platform::Dialog& d) {
            notice = Select(d).NoticeText();
            selected = d.item(CDlgSelect::IDC_LIST).selection();
            counting = Select(d).CountdownRunning();
        });
        Start(20);
        ASSERT_TRUE(Showing());
        EXPECT_EQ(notice, "The profile started last no longer exists - the first profile starts");
        // No row is selected while the notice stands, even though the countdown runs.
        EXPECT_EQ(selected, -1);
        EXPECT_TRUE(counting);
        EXPECT_EQ(frame->Data().profile, c.started);
        EXPECT_EQ(profile.GetInt("LastStart", "Profile", 0), c.started);
        ASSERT_TRUE(RunUntil([&] { return window->isFullScreen(); }));
        EXPECT_EQ(Title().rfind(c.title, 0), 0u) << Title();
        EXPECT_EQ(selectDialogs, 1);
        EXPECT_TRUE(prompter.Log().empty());
        frame.reset();
        // The counter is cleared so the next case again expects exactly one dialog.
        selectDialogs = 0;
    }
}

}  // namespace
}  // namespace bvtest
