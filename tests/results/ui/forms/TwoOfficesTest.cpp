// Two office computers on one competition folder: this test's BVRes types a
// row of the start list while a second BVRes, another process started from
// this program, saves an entry of the same relay. The row being typed stays
// and its later Tabs store it; when both saved the same target, the second
// to save is asked whether to write over the first.
#include "tests/results/ui/forms/StartTypingFixture.h"

#include "Eventually.h"
#include "ScreenPictures.h"

#include "foundation/ui/grid/GridCombo.h"

#include <QPainter>


#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace twooffices {

using namespace results;
using starttyping::NumberAt;
using starttyping::ShooterOf;

// The second computer's job: the shared folder, the target, the name and
// the first letters of the club it types.
constexpr const char* kJob = "BV_SECOND_OFFICE";

class TwoOfficesTest : public starttyping::StartTypingFixture {
protected:
    // The second computer saves an entry: this program run again as a
    // process of its own, its one test being the second computer's. This
    // BVRes's events run meanwhile, as its timer would run them.
    void SecondComputerSaves(int target, const std::string& name, const std::string& club)
    {
        const std::string job = kJob + ("=" + folder.Path() + "\t" + std::to_string(target) + "\t" + name + "\t" + club);
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string(*e).rfind(std::string(kJob) + "=", 0) != 0 &&
                std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
                env.emplace_back(*e);
        env.push_back(job);
        // The other computer's screen is not this one's: its window takes
        // nothing from the window typed into here.
        env.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string exe = std::filesystem::read_symlink("/proc/self/exe");
        std::string filter = "--gtest_filter=TwoOfficesTest.DISABLED_SecondComputerSavesAnEntry";
        std::string disabled = "--gtest_also_run_disabled_tests";
        std::vector<char*> argv = {const_cast<char*>(exe.c_str()), filter.data(), disabled.data(), nullptr};
        const std::string log = folder.File("second-computer.log");
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        ASSERT_EQ(rc, 0);
        int status = -1;
        const bool ended = bvtest::RunEventsUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                                  bvtest::kPatienceMs);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the second computer:\n" << bvtest::TempFolder::Read(log);
    }

    // Target row `row`: the name typed, Tab to Forening, its list opened.
    void TypeNameThenClubList(int row, const char* name)
    {
        Click(row, kColName);
        Press(Qt::Key_Return);
        Type(name);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Down);
        ASSERT_EQ(EditorAt(), std::make_pair(row, int(kColClub)));
    }
};

TEST_F(TwoOfficesTest, ARowBeingTypedSurvivesAnotherComputersSaveAndItsTabsStoreIt)
{
    StartOnEntries(2);
    TypeNameThenClubList(1, "Nils Berg");
    SecondComputerSaves(4, "Eva Lie", "L");
    NextRefresh();

    // The row and its open list stay; the other computer's row shows.
    EXPECT_EQ(EditorAt(), std::make_pair(1, int(kColClub)));
    ASSERT_TRUE(Combo() && Combo()->Dropped());
    EXPECT_EQ(Form().CellText(1, kColName), "Nils Berg");
    EXPECT_EQ(Form().CellText(3, kColName), "Eva Lie");
    QImage shot = Frame().grab().toImage();
    auto* combo = dynamic_cast<CGridCombo*>(Grid().EditorWindow());
    ASSERT_TRUE(combo && combo->List()->isVisible());
    // The list is a window of its own; put it where it shows on the screen.
    QPainter painter(&shot);
    painter.drawPixmap(Frame().mapFromGlobal(combo->List()->pos()), combo->List()->grab());
    painter.end();
    EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture("bvres-entries-typing.png"))));

    // Vang, Senior, then Tab through the row's cells to the next row.
    Type("V");
    Press(Qt::Key_Tab);
    Type("S");
    for (int cell = kColClass; cell <= kLastEntryColumn; ++cell)
        Press(Qt::Key_Tab);
    EXPECT_EQ(EditorAt(), std::make_pair(2, int(kColStartNr)));
    Press(Qt::Key_Escape);
    const std::vector<starttyping::Stored> stored = starttyping::StoredAt({2, 4});
    EXPECT_EQ(stored.at(0).shooter, "Nils Berg\t1\t1");
    EXPECT_EQ(stored.at(1).shooter, "Eva Lie\t2\t0");
    EXPECT_TRUE(prompter.Log().empty()) << testing::PrintToString(prompter.Log());
}

TEST_F(TwoOfficesTest, TheSameTargetSavedByBothAsksTheSecondWhetherToWriteOver)
{
    struct Case {
        const char* what;
        int target;
        const char* mine;
        const char* theirs;
        int answer;
        std::string stored;
    };
    const Case cases[] = {
        {"kept", 2, "Nils Berg", "Eva Lie", platform::IDNO, "Eva Lie\t2\t0"},
        {"written over", 4, "Kari Lund", "Per Moen", platform::IDYES, "Kari Lund\t1\t0"},
    };
    StartOnEntries(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = c.target - 1;
        TypeNameThenClubList(row, c.mine);
        SecondComputerSaves(c.target, c.theirs, "L");
        NextRefresh();
        ASSERT_EQ(EditorAt(), std::make_pair(row, int(kColClub)));

        prompter.Clear();
        prompter.AnswerMessage(c.answer);
        Type("V");
        Press(Qt::Key_Return, Qt::ShiftModifier);
        ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
        const platform::Question& q = prompter.Questions().front();
        EXPECT_EQ(q.text, TextSavedElsewhere(c.target, c.theirs));
        EXPECT_EQ(q.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(q.defaultButton, 1);
        EXPECT_EQ(ShooterOf(NumberAt(c.target)), c.stored);
        const std::string shownName = c.stored.substr(0, c.stored.find('\t'));
        EXPECT_EQ(Form().CellText(row, kColName), shownName);
    }
}

// The second computer: BVRes of its own, with a profile of its own, on the
// folder of the test that started it. It types one row of relay 1 and saves
// it with Shift+Enter. Run only by the tests above, in a process of its own.
TEST_F(TwoOfficesTest, DISABLED_SecondComputerSavesAnEntry)
{
    const char* job = std::getenv(kJob);
    ASSERT_NE(job, nullptr);
    std::istringstream fields(job);
    std::string shared, target, name, club;
    std::getline(fields, shared, '\t');
    std::getline(fields, target, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, club, '\t');
    const int row = std::stoi(target) - 1;

    struct Back {
        std::string cwd = std::filesystem::current_path();
        ~Back() { std::filesystem::current_path(cwd); }
    } back;
    std::filesystem::current_path(shared);
    bvtest::ScopedEnv config{"XDG_CONFIG_HOME", shared + "/second-computer"};
    {
        platform::IniProfileStore store(shared + "/second-computer/Brevandi/BVRes.ini");
        for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
                 {"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}})
            store.WriteInt("Context", key, value);
    }
    Exit();
    app = std::make_unique<CBVResApp>();
    Start();
    Activate();
    Click(row, kColName);
    Press(Qt::Key_Return);
    Type(name.c_str());
    Press(Qt::Key_Tab);
    Type(club.c_str());
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
    EXPECT_EQ(Form().CellText(row, kColName), name);
    EXPECT_NE(NumberAt(row + 1), 0);
    // The program ends in the shared folder, as it ran there.
    Exit();
}

}  // namespace twooffices
