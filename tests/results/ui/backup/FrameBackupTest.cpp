// The backup form in BVRes's frame, on competition 7 of the lists fixture:
// while it backs up or restores, the frame's gate keeps the refresh and the
// worker away from the files, and a restore into the open competition
// leaves the frame on the competition as restored, its tree included, and
// one into a new folder opens it when asked to; a restore after another
// program changed the registers brings them back.
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/FrameFixture.h"

#include "EventLoop.h"
#include "RunCommand.h"

#include "platform/files/FileSystem.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/exchange/ExchLog.h"
#include "results/registers/DataClub.h"
#include "results/ui/backup/FormBackup.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"
#include "results/ui/web/FormAdmUser.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

namespace bvtest {
namespace framebackuptest {

using namespace results;
using F = CFormBackup;

// Runs the test's look at the frame whenever the form asks something.
class WatchingPrompter : public platform::ScriptedPrompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        if (onMessage)
            onMessage(request.text);
        return ScriptedPrompter::Message(request);
    }
    std::function<void(const std::string&)> onMessage;
};

class FrameBackupTest : public FrameFixture {
protected:
    void SetUp() override
    {
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(folder.File("work"), &log), 0) << log;
        ASSERT_EQ(RunCommand("cp -a work/. . && rm -rf work && echo ok"), "ok\n");
        const ToolRun run = RunTool("cfg set Common/User.bvc 1 1 530 7");
        ASSERT_EQ(run.status, 0) << run.err;
        StoreProfile({{"Tab", TAB_ADMIN}, {"TabAdm", 5}});
        platform::SetPrompter(&prompter);
        Start([passes = passes, skipped = skipped](CBVResApp& a) {
            auto frame = std::make_unique<CMainFrame>(a);
            frame->configureWorker = [passes, skipped](CBVResThread& worker) {
                worker.passMs = 2;
                worker.onJobPass = [passes, skipped](const JobReport& report) {
                    ++*(report.skipped ? skipped : passes);
                };
            };
            return frame;
        });
        form = dynamic_cast<CFormBackup*>(Frame().Panes().PlacedForm(FORMID_BACKUP));
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override { platform::SetPrompter(nullptr); }

    bool InTree(std::initializer_list<int32_t> keys) const
    {
        const std::vector<int32_t> path(keys);
        return app->Frame()->Panes().Tree()->FindNode(path) != 0;
    }
    // Whether the worker makes `more` job passes more.
    bool PassesGoOn(int more)
    {
        const int from = passes->load();
        return RunEventsUntil([&] { return passes->load() >= from + more; }, kPatienceMs);
    }

    WatchingPrompter prompter;
    std::shared_ptr<std::atomic<int>> passes = std::make_shared<std::atomic<int>>(0);
    // The worker's job passes done, and those the gate made it skip.
    std::shared_ptr<std::atomic<int>> skipped = std::make_shared<std::atomic<int>>(0);
    CFormBackup* form = nullptr;
};

TEST_F(FrameBackupTest, NoWorkerPassWhileTheExportHoldsTheGate)
{
    ASSERT_TRUE(PassesGoOn(2));
    // A member too large for an archive (sparse: it takes no disk): the
    // form says so while it still holds the gate.
    TempFolder::Write("Comp7/Res9.bvd", "");
    std::filesystem::resize_file("Comp7/Res9.bvd", 3ull << 30);
    int done = -1;
    bool refused = false;
    bool busy = false;
    prompter.onMessage = [&](const std::string&) {
        busy = Frame().Busy().IsBusy();
        // Once the gate has turned a pass away, none that began before is
        // still under way: between that and two more turned away, no pass.
        int skippedBefore = skipped->load();
        refused = Eventually([&] { return skipped->load() > skippedBefore; });
        const int before = passes->load();
        skippedBefore = skipped->load();
        refused = refused && Eventually([&] { return skipped->load() >= skippedBefore + 2; });
        done = passes->load() - before;
    };
    prompter.AnswerMessage(platform::IDOK);
    form->item(F::IDC_COMPETITION).click();
    form->item(F::IDC_EXPORT).click();
    EXPECT_TRUE(busy);
    EXPECT_TRUE(refused);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(PassesGoOn(2));
}

TEST_F(FrameBackupTest, ARestoreIntoTheOpenCompetitionClosesItAndTheTreeShowsTheRestoredEvents)
{
    form->item(F::IDC_COMPETITION).click();
    form->item(F::IDC_EXPORT).click();
    ASSERT_TRUE(platform::FileExists(".\\backup\\Comp7.zip"));
    ASSERT_TRUE(InTree({7, 1}));
    // After the backup the office took event 1 away.
    ASSERT_EQ(RunTool("cfg set Comp7/Comp.bvc 3 1 680 0").status, 0);
    Frame().Refresh(REFRESH_ALL);
    ASSERT_FALSE(InTree({7, 1}));

    const std::string title = Frame().windowTitle().toStdString();
    bool busy = false;
    bool workerGone = false;
    std::string titleWhileBusy;
    prompter.onMessage = [&](const std::string& text) {
        if (text != TextAskRestoreNewFolder())
            return;
        busy = Frame().Busy().IsBusy();
        workerGone = Frame().Workers().Worker() == nullptr;
        // A refresh now would show the new name in the title: it does nothing.
        RunTool("cfg set Comp7/Comp.bvc 2 1 500 Endret");
        Frame().Refresh(REFRESH_ALL);
        titleWhileBusy = Frame().windowTitle().toStdString();
    };
    prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
    form->item(F::IDC_IMPORT).click();
    EXPECT_TRUE(busy);
    EXPECT_TRUE(workerGone);
    EXPECT_EQ(titleWhileBusy, title);
    EXPECT_EQ(prompter.Unanswered(), 0);

    QApplication::processEvents();
    EXPECT_TRUE(InTree({7, 1}));
    EXPECT_EQ(app->comp.competition, 7);
    EXPECT_NE(app->comp.GetEvent(1), nullptr);
    // The competition as restored, its name too; its worker runs again,
    // and the last question says nothing of the exchange.
    EXPECT_EQ(Frame().windowTitle().toStdString(), title);
    EXPECT_NE(Frame().Workers().Worker(), nullptr);
    EXPECT_TRUE(PassesGoOn(2));
    ASSERT_FALSE(prompter.Questions().empty());
    EXPECT_EQ(prompter.Questions().back().text, TextAskActivateRestored());
}

// A restore over the open competition leaves "Aktiver utveksling i dette
// stevnet" as the office had it before, whatever the backup holds, and
// whether the restored competition is activated or not: the range's shots
// go on coming in. It used to be turned off without a word.
TEST_F(FrameBackupTest, ARestoreOverTheOpenCompetitionKeepsItsExchangeSwitch)
{
    const struct {
        const char* name;
        int backedUp, now;  // ExchOn in the backup, and when it is restored
        int activate;       // the answer to "Vil du aktivere importert stevne?"
    } cases[] = {
        {"on in the backup and on", 1, 1, platform::IDNO},
        {"off in the backup, on", 0, 1, platform::IDNO},
        {"off in the backup, on, activated", 0, 1, platform::IDYES},
        {"on in the backup, off", 1, 0, platform::IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::WriteItem(app->comp.Exch(), ExchItems::kOn, c.backedUp), 0);
        if (!form->item(F::IDC_COMPETITION).check())
            form->item(F::IDC_COMPETITION).click();
        form->item(F::IDC_EXPORT).click();
        ASSERT_TRUE(platform::FileExists(".\\backup\\Comp7.zip"));
        ASSERT_EQ(::WriteItem(app->comp.Exch(), ExchItems::kOn, c.now), 0);
        prompter.Clear();
        prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDNO).AnswerMessage(c.activate);
        form->item(F::IDC_IMPORT).click();
        QApplication::processEvents();
        EXPECT_EQ(prompter.Unanswered(), 0);
        EXPECT_EQ(app->comp.competition, 7);
        app->comp.Exch().Refresh();
        EXPECT_EQ(::ReadItem(app->comp.Exch(), ExchItems::kOn), c.now);
        EXPECT_EQ(RunTool("cfg get Comp7/Exch.bvc 2 1 680").out, std::to_string(c.now) + "\n");
    }
}

// The worker stops for a restore. Where no competition is opened again
// after it (restored into a new folder and not activated, an archive
// refused), the range's shots are not taken in until one is, and the
// status bar says no more than "Passiv": the restore's last word says so.
TEST_F(FrameBackupTest, TheRestoresLastWordSaysTheExchangeStaysStoppedUntilACompetitionIsOpened)
{
    form->item(F::IDC_COMPETITION).click();
    form->item(F::IDC_EXPORT).click();
    ASSERT_TRUE(platform::FileExists(".\\backup\\Comp7.zip"));
    TempFolder::Write(platform::NativePath(".\\backup") + "/bad.zip", "this is no zip");
    const std::string stopped = "\n" + TextExchangeStoppedByRestore();
    const struct {
        const char* name;
        std::function<void()> answers;
        std::string last;
    } cases[] = {
        {"into a new folder, not activated",
         [&] {
             prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDYES).AnswerMessage(platform::IDNO);
         },
         TextAskActivateRestored() + stopped},
        {"an archive refused", [&] { prompter.AnswerFile(".\\backup\\bad.zip").AnswerMessage(platform::IDOK); },
         TextNotValidZip() + stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PassesGoOn(1));
        prompter.Clear();
        c.answers();
        form->item(F::IDC_IMPORT).click();
        QApplication::processEvents();
        ASSERT_FALSE(prompter.Questions().empty());
        EXPECT_EQ(prompter.Questions().back().text, c.last);
        EXPECT_EQ(Frame().Workers().Worker(), nullptr);
        Frame().RefreshBetweenTimers(REFRESH_TIMER);
        EXPECT_EQ(Frame().PaneText(CMainFrame::kExchangePane).rfind(ResString(IDS_EXCH_PASSIVE), 0), 0u);
        // Competition 7 opened again: the exchange goes on.
        app->comp.ChangeCompetition(7);
        EXPECT_NE(Frame().Workers().Worker(), nullptr);
    }
}

// Restored into the first free folder, Yes to "Vil du aktivere importert
// stevne?" opens that competition at once on the set-up tab, with no choice
// to make; its worker runs.
TEST_F(FrameBackupTest, YesAfterARestoreIntoANewFolderOpensTheRestoredCompetition)
{
    form->item(F::IDC_COMPETITION).click();
    form->item(F::IDC_EXPORT).click();
    ASSERT_TRUE(platform::FileExists(".\\backup\\Comp7.zip"));
    prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDYES).AnswerMessage(platform::IDYES);
    form->item(F::IDC_IMPORT).click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Unanswered(), 0);
    // Competitions 1 to 10 are there: 11 is the first free folder.
    EXPECT_EQ(app->comp.competition, 11);
    EXPECT_TRUE(InTree({11, 1}));
    EXPECT_EQ(Ctx(kCtxTab), TAB_SETUP);
    EXPECT_EQ(RunTool("cfg get Common/User.bvc 1 1 530").out, "11\n");
    EXPECT_NE(Frame().Workers().Worker(), nullptr);
}

// The archive holds the competition's exchange log as it was that day, an
// overwritten card the office was told of then among its entries. Brought
// back by a restore, that entry is old news: it is not told again, while the
// restore asks its questions or after it; what a worker logs afterwards is.
TEST_F(FrameBackupTest, ARestoredExchangeLogIsNotToldAgain)
{
    const std::string news = "Skiva har sendt nye skudd";
    auto told = [&] {
        return std::count_if(prompter.Questions().begin(), prompter.Questions().end(),
                             [&](const platform::Question& q) { return q.text.find(news) != std::string::npos; });
    };
    auto cardOverwritten = [](int target) {
        CExchLog log;
        ASSERT_LE(log.Open(".\\Comp7\\Exch.bvd"), 0);
        uint8_t kind = 0;
        const std::string text = ExchLogText(kLogTypedOverwritten, 1, target, kind);
        ASSERT_EQ(log.Append(kind, 1, text), 0);
    };
    prompter.AnswerMessage(platform::IDOK);
    cardOverwritten(4);
    Frame().Refresh(REFRESH_ALL);
    ASSERT_EQ(told(), 1) << testing::PrintToString(prompter.Log());

    form->item(F::IDC_COMPETITION).click();
    form->item(F::IDC_EXPORT).click();
    ASSERT_TRUE(platform::FileExists(".\\backup\\Comp7.zip"));
    // "Slett logg" on the exchange tab.
    {
        CExchLog log;
        ASSERT_LE(log.Open(".\\Comp7\\Exch.bvd"), 0);
        ASSERT_EQ(log.Clear(), 0);
    }
    Frame().Refresh(REFRESH_ALL);

    // Every question of the restore comes with the frame's refresh behind it.
    prompter.onMessage = [&](const std::string&) { Frame().Refresh(REFRESH_ALL); };
    prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
    form->item(F::IDC_IMPORT).click();
    QApplication::processEvents();
    Frame().Refresh(REFRESH_ALL);
    EXPECT_EQ(told(), 1) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Unanswered(), 0) << testing::PrintToString(prompter.Log());

    prompter.onMessage = nullptr;
    prompter.AnswerMessage(platform::IDOK);
    cardOverwritten(5);
    Frame().Refresh(REFRESH_ALL);
    EXPECT_EQ(told(), 2) << testing::PrintToString(prompter.Log());
    EXPECT_NE(prompter.Questions().back().text.find("skive 5"), std::string::npos) << prompter.Questions().back().text;
}

// The running program has the registers loaded when another program
// changes them: bvtool writes the organiser's address into User.bvc, and
// Club.BVD is copied over by a register bvtool made elsewhere, without a
// club the backup holds. The restore through the form brings both back, in
// the files and in what the program shows, whether or not the program
// refreshed between the change and the restore.
TEST_F(FrameBackupTest, ARestoreAfterAnotherProgramChangedTheRegistersBringsThemBack)
{
    auto tool = [](const std::string& args) {
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << args << ": " << run.err;
    };
    auto clubs = [] { return RunTool("res clubs list . 1").out; };
    std::filesystem::create_directories("elsewhere/Common");
    std::filesystem::copy_file("Common/Club.BVD", "elsewhere/Common/Club.BVD");
    tool("res club elsewhere 1 21 Annen");
    tool("res club . 1 20 Tjue");
    tool("cfg set Common/User.bvc 1 1 561 'Gate 1'");
    Frame().Refresh(REFRESH_ALL);
    form->item(F::IDC_CLUBS).click();
    form->item(F::IDC_ORGANISER).click();
    form->item(F::IDC_EXPORT).click();
    ASSERT_TRUE(platform::FileExists(".\\backup\\Felles.zip")) << testing::PrintToString(prompter.Log());

    for (bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "after a refresh" : "right after the change");
        tool("cfg set Common/User.bvc 1 1 561 Annen");
        std::filesystem::copy_file("elsewhere/Common/Club.BVD", "Common/Club.BVD",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(clubs().find("20\tTjue"), std::string::npos);
        if (refreshed)
            Frame().Refresh(REFRESH_ALL);

        prompter.AnswerFile(".\\backup\\Felles.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
        form->item(F::IDC_IMPORT).click();
        EXPECT_EQ(prompter.Unanswered(), 0);
        EXPECT_EQ(RunTool("cfg get Common/User.bvc 1 1 561").out, "Gate 1\n");
        EXPECT_NE(clubs().find("20\tTjue"), std::string::npos) << clubs();
        EXPECT_NE(clubs().find("21\tAnnen"), std::string::npos) << clubs();
        // The program's own club register finds the club.
        ClubRecord club;
        Frame().Clubs().LoadClubs(1);
        EXPECT_EQ(Frame().Clubs().Get(&club, 20, CDataClub::kClubByKey), 0);
    }
    // The organiser form shows the address.
    auto* strip = dynamic_cast<CFormTab*>(Frame().Panes().UpperForm());
    ASSERT_NE(strip, nullptr);
    strip->item(CFormTab::IDC_TABS).choose(3);
    QApplication::processEvents();
    auto* organiser = dynamic_cast<CFormAdmUser*>(Frame().Panes().PlacedForm(FORMID_ADMUSER));
    ASSERT_NE(organiser, nullptr);
    EXPECT_EQ(organiser->item(CFormAdmUser::IDC_ADDRESS2).text(), "Gate 1");
}

}  // namespace framebackuptest
}  // namespace bvtest
