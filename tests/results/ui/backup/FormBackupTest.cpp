// The backup form on the lists fixture, beside a stand-in frame: its boxes,
// the archives its export writes (read back by Python's zipfile and
// unzip -t), and its restore: the questions in their order, the folder the
// files go to, the open competition let go of and opened again, and every
// way a restore stops short, each with the frame's busy gate held while it
// works.
#include "QtApp.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/files/ConfigItem.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/screens/backup/BackupArchive.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/backup/FormBackup.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bvtest {
namespace formbackuptest {

using namespace results;
using F = CFormBackup;
namespace fs = std::filesystem;

// A scripted prompter that notes, at every question, whether the frame's
// gate was held.
class WatchingPrompter : public platform::ScriptedPrompter {
public:
    explicit WatchingPrompter(CBusyGate& gate) : m_gate(gate) {}
    int Message(const platform::MessageRequest& request) override
    {
        busy.push_back(m_gate.IsBusy());
        return ScriptedPrompter::Message(request);
    }
    bool ChooseFile(const platform::FileRequest& request, std::string& path) override
    {
        busy.push_back(m_gate.IsBusy());
        return ScriptedPrompter::ChooseFile(request, path);
    }
    std::vector<bool> busy;

private:
    CBusyGate& m_gate;
};

std::string Question(const std::string& text, int answer)
{
    return "Message Question YesNo default 0 [] " + text + " -> " + std::to_string(answer);
}
std::string Warning(const std::string& text) { return "Message Exclamation Ok default 0 [] " + text + " -> 1"; }
std::string Chosen(const std::string& path) { return "File [] -> " + path; }

const std::string kNewFolder = TextAskRestoreNewFolder();
const std::string kActivate = TextAskActivateRestored();

class FormBackupTest : public InTempFolder {
protected:
    void SetUp() override
    {
        work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        platform::SetPrompter(&prompter);
        clock.now = {2026, 5, 17, 9, 5, 0, 0, 0};
        platform::SetClock(&clock);
        TempFolder::Write("registers.txt", "res org . 1 1 0 DFS\nres persons put . 1 11 'Ola Nordmann'\n");
        const ToolRun run = RunTool("batch registers.txt");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    void TearDown() override
    {
        form.reset();
        platform::SetClock(nullptr);
        platform::SetPrompter(nullptr);
    }
    // Competition c opened as the program opens it, the form placed.
    void Open(int competition)
    {
        const ToolRun run = RunTool("cfg set Common/User.bvc 1 1 530 " + std::to_string(competition));
        ASSERT_EQ(run.status, 0) << run.err;
        host.comp.SetProfile(&profile);
        ASSERT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
        host.clubs.LoadClubs(host.comp.orgType);
        form = std::make_unique<CFormBackup>(host);
        form->SetFormId(FORMID_NONE);
        form->SendInitialUpdate();
        form->SetFormId(FORMID_BACKUP);
        form->SendInitialUpdate();
    }
    platform::Control Item(int id) { return form->item(id); }
    void Click(int id) { Item(id).click(); }
    // The export with these boxes ticked, from none.
    void Export(const std::vector<int>& boxes)
    {
        form->SendInitialUpdate();
        for (int id : boxes)
            Click(id);
        Click(F::IDC_EXPORT);
    }
    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> log = prompter.Log();
        prompter.Clear();
        prompter.busy.clear();
        return log;
    }
    // The archive's members as "name method same-bytes-as-the-file", each
    // compared with the file of that name in the first folder that has it.
    static std::string Members(const std::string& archive, const std::string& folders)
    {
        return RunPython(R"PY(
import os, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for info in z.infolist():
    source = next(os.path.join(f, n) for f in sys.argv[2:] if os.path.isdir(f)
                  for n in os.listdir(f) if n.lower() == info.filename.lower())
    print(info.filename, info.compress_type, z.read(info) == open(source, 'rb').read())
)PY",
                         archive + " " + folders);
    }
    static std::string Listing(const std::string& folder)
    {
        std::string names;
        for (const std::string& name : platform::FindFiles(folder, "*"))
            names += name + " ";
        return names;
    }
    // Whether two competition folders hold the same files, byte for byte.
    static bool SameCompetitionFiles(const std::string& a, const std::string& b)
    {
        const std::vector<std::string> names = CompetitionFiles(a);
        if (names.empty() || CompetitionFiles(b) != names)
            return false;
        for (const std::string& name : names)
            if (TempFolder::Read(a + "/" + name) != TempFolder::Read(b + "/" + name))
                return false;
        return true;
    }

    QApplication& app = QtApp();
    std::string work;
    StandaloneHost host;
    WatchingPrompter prompter{host.busy};
    platform::ManualClock clock;
    platform::MemoryProfileStore profile;
    std::unique_ptr<CFormBackup> form;
};

TEST_F(FormBackupTest, StevneTicksEveryRegisterAndHoldsPersonsAndClubs)
{
    Open(1);
    struct Step {
        int click;  // 0: a new initial update
        int checks[4];  // Stevne, Person database, Forenings database, Bruker data
        bool enabled[3];  // Person database, Forenings database, Bruker data
    } steps[] = {
        {0, {0, 0, 0, 0}, {true, true, true}},
        {F::IDC_CLUBS, {0, 0, 1, 0}, {true, true, true}},
        {F::IDC_COMPETITION, {1, 1, 1, 1}, {false, false, true}},
        {F::IDC_ORGANISER, {1, 1, 1, 0}, {false, false, true}},
        {F::IDC_COMPETITION, {0, 0, 0, 0}, {true, true, true}},
        {F::IDC_COMPETITION, {1, 1, 1, 1}, {false, false, true}},
        {0, {0, 0, 0, 0}, {true, true, true}},
    };
    const int boxes[] = {F::IDC_COMPETITION, F::IDC_PERSONS, F::IDC_CLUBS, F::IDC_ORGANISER};
    int n = 0;
    for (const Step& s : steps) {
        if (s.click)
            Click(s.click);
        else
            form->SendInitialUpdate();
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(Item(boxes[b]).check(), s.checks[b]) << "step " << n << " box " << boxes[b];
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(Item(boxes[b + 1]).enabled(), s.enabled[b]) << "step " << n << " box " << boxes[b + 1];
        ++n;
    }
    EXPECT_EQ(Item(F::IDC_EXPORT).text(), "Eksporter data");
    EXPECT_EQ(Item(F::IDC_IMPORT).text(), "Importer data");
}

TEST_F(FormBackupTest, TheExportWritesTheArchiveOfTheBoxesAndLeavesAStaleFileAlone)
{
    Open(1);
    // The folder as the program made it when the competition opened.
    const std::string backup = platform::NativePath(".\\backup");
    TempFolder::Write(backup + "/Person.bvd", "left here by hand");

    Export({F::IDC_COMPETITION});
    std::string expected;
    for (const std::string& name : CompetitionFiles(".\\Comp1"))
        expected += name + " 8 True\n";
    expected += "Person.bvd 8 True\nOrg.bvd 8 True\nClub.bvd 8 True\nUser.bvc 8 True\n";
    EXPECT_EQ(Members(backup + "/Comp1.zip", "Comp1 Common"), expected);
    int status = -1;
    const std::string out = RunCommand("unzip -t " + backup + "/Comp1.zip", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(TempFolder::Read(backup + "/Person.bvd"), "left here by hand");

    struct Case {
        std::vector<int> boxes;
        const char* members;  // of Felles.zip; null: none written
    } cases[] = {
        {{F::IDC_PERSONS, F::IDC_CLUBS, F::IDC_ORGANISER},
         "Person.bvd 8 True\nClub.bvd 8 True\nUser.bvc 8 True\n"},
        {{F::IDC_CLUBS}, "Club.bvd 8 True\n"},
        {{F::IDC_ORGANISER, F::IDC_PERSONS}, "Person.bvd 8 True\nUser.bvc 8 True\n"},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        fs::remove(backup + "/Felles.zip");
        Export(c.boxes);
        if (c.members)
            EXPECT_EQ(Members(backup + "/Felles.zip", "Common"), c.members);
        else
            EXPECT_FALSE(fs::exists(backup + "/Felles.zip"));
    }
    EXPECT_EQ(Listing(".\\backup"), "Comp1.zip Person.bvd ");
    EXPECT_TRUE(TakePrompts().empty());
    EXPECT_FALSE(host.busy.IsBusy());
}

TEST_F(FormBackupTest, AMemberThatCannotBeReadIsReportedAndNoArchiveIsLeft)
{
    Open(1);
    // A file too large for an archive member (sparse: it takes no disk).
    TempFolder::Write("Comp1/Res9.bvd", "");
    fs::resize_file("Comp1/Res9.bvd", 3ull << 30);
    prompter.AnswerMessage(platform::IDOK);
    Export({F::IDC_COMPETITION});
    EXPECT_EQ(prompter.busy, std::vector<bool>{true});
    EXPECT_EQ(TakePrompts(), std::vector<std::string>{Warning(TextBackupMemberFailed() + " .\\Comp1\\Res9.bvd")});
    EXPECT_EQ(Listing(".\\backup"), "");
}

TEST_F(FormBackupTest, RestoreWithYesGoesIntoTheFirstFreeFolderUnderTheGate)
{
    Open(1);
    Export({F::IDC_COMPETITION});
    prompter.AnswerFile(".\\backup\\Comp1.zip").AnswerMessage(platform::IDYES).AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\backup\\Comp1.zip"), Question(kNewFolder, 6),
                                                       Question(kActivate, 7)}));
    EXPECT_EQ(host.workerStops, 1);
    // Competitions 1 to 10 are there: 11 is the first free folder.
    EXPECT_TRUE(SameCompetitionFiles("Comp1", "Comp11"));
    EXPECT_EQ(Listing(".\\backup\\temp"), "Club.bvd Org.bvd Person.bvd User.bvc ");
    EXPECT_TRUE(host.refreshes.empty());
    EXPECT_EQ(host.comp.competition, 1);
    EXPECT_EQ(host.competitionChoices, 0);

    prompter.AnswerFile(".\\backup\\Comp1.zip").AnswerMessage(platform::IDYES).AnswerMessage(platform::IDYES);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(prompter.busy, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(SameCompetitionFiles("Comp1", "Comp12"));
    EXPECT_EQ(host.competitionChoices, 1);
    // The chooser opens in the program's backup folder, named in full.
    std::string full = platform::Utf8ToCp1252(fs::current_path().string()) + "/backup/*.zip";
    std::replace(full.begin(), full.end(), '/', '\\');
    EXPECT_EQ(prompter.Questions().front().file.initialPath, full);
}

TEST_F(FormBackupTest, RestoreWithNoGoesBackIntoTheOpenCompetitionWhichIsClosedAndOpenedAgain)
{
    Open(7);
    ASSERT_NE(host.comp.GetEvent(1), nullptr);
    Export({F::IDC_COMPETITION});
    // After the backup the office took event 1 away.
    const ToolRun run = RunTool("cfg set Comp7/Comp.bvc 3 1 680 0");
    ASSERT_EQ(run.status, 0) << run.err;
    host.comp.RefreshEvents();
    ASSERT_EQ(host.comp.GetEvent(1), nullptr);

    prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\backup\\Comp7.zip"), Question(kNewFolder, 7),
                                                       Question(kActivate, 7)}));
    EXPECT_EQ(ReadItem(host.comp.Comp(), CompItems::EventInUse(1)), 1);
    EXPECT_NE(host.comp.GetEvent(1), nullptr);
    EXPECT_EQ(host.comp.competition, 7);
    EXPECT_FALSE(fs::exists("Comp11"));
    // The frame builds its tree anew once the form's handler returned.
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_BACKUP, REFRESH_INIT}}));
}

TEST_F(FormBackupTest, TheCommonRegistersRestoredWithNoLeaveAnEmptyFolderOfTheArchivesName)
{
    Open(1);
    TempFolder::Write("more.txt", "res persons put . 1 12 'Per Hansen'\n");
    ASSERT_EQ(RunTool("batch more.txt").status, 0);
    Export({F::IDC_PERSONS});
    // The register lost a person the backup knows.
    fs::remove("Common/Person.BVD");
    ASSERT_EQ(RunTool("batch registers.txt").status, 0);

    prompter.AnswerFile(".\\backup\\Felles.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts().size(), 3u);
    EXPECT_TRUE(fs::is_directory("Felles"));
    EXPECT_EQ(Listing(".\\Felles"), "");
    const ToolRun persons = RunTool("res persons list . 1");
    EXPECT_NE(persons.out.find("\tPer Hansen\t12\t"), std::string::npos) << persons.out;
    EXPECT_EQ(persons.out.find("\tOla Nordmann\t11\t"), persons.out.rfind("\tOla Nordmann\t11\t")) << persons.out;
    EXPECT_TRUE(host.refreshes.empty());
}

TEST_F(FormBackupTest, ARestoreThatCannotGoOnSaysWhyAndRestoresNothing)
{
    Open(1);
    Export({F::IDC_COMPETITION});
    TempFolder::Write(platform::NativePath(".\\backup") + "/bad.zip", "this is no zip");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> prompts;
        int workerStops;
    } cases[] = {
        {"not a zip", [&] { prompter.AnswerFile(".\\backup\\bad.zip").AnswerMessage(platform::IDOK); },
         {Chosen(".\\backup\\bad.zip"), Warning(TextNotValidZip())}, 1},
        {"chooser cancelled", [&] { prompter.AnswerFile("").AnswerMessage(platform::IDNO); },
         {"File [] -> cancelled", Question(kActivate, 7)}, 1},
        {"worker still running",
         [&] {
             host.workerStopped = false;
             prompter.AnswerMessage(platform::IDOK);
         },
         {Warning(TextRestoreWorkerRunning())}, 1},
        {"every competition folder taken",
         [&] {
             for (int n = 1; n <= 99; ++n)
                 fs::create_directories("Comp" + std::to_string(n));
             prompter.AnswerFile(".\\backup\\Comp1.zip").AnswerMessage(platform::IDYES).AnswerMessage(platform::IDOK);
         },
         {Chosen(".\\backup\\Comp1.zip"), Question(kNewFolder, 6), Warning(TextNoFreeCompetitionFolder())}, 1},
    };
    for (Case& c : cases) {
        host.workerStops = 0;
        host.workerStopped = true;
        c.arrange();
        Click(F::IDC_IMPORT);
        EXPECT_EQ(TakePrompts(), c.prompts) << c.name;
        EXPECT_EQ(host.workerStops, c.workerStops) << c.name;
        EXPECT_FALSE(host.busy.IsBusy()) << c.name;
        EXPECT_EQ(Listing(".\\Comp11"), "") << c.name;
        EXPECT_TRUE(host.refreshes.empty()) << c.name;
        EXPECT_EQ(host.competitionChoices, 0) << c.name;
    }
}

TEST_F(FormBackupTest, AnArchiveThatDoesNotUnpackWholeIsSaidAndNoOldRegisterIsMerged)
{
    Open(1);
    // What an earlier restore left: a club the register must not get now.
    fs::create_directories("old");
    TempFolder::Write("old.txt", "res club old 1 99 Gammel\n");
    ASSERT_EQ(RunTool("batch old.txt").status, 0);
    fs::create_directories(platform::NativePath(".\\backup") + "/temp");
    fs::copy_file("old/Common/Club.BVD", platform::NativePath(".\\backup\\temp") + "/Club.bvd");
    // An archive whose member would land outside the folder: refused whole.
    RunPython("import zipfile\nz = zipfile.ZipFile('odd.zip', 'w')\nz.writestr('../Comp.bvc', 'x')\n"
              "z.writestr('Event1.bvc', 'y')\nz.close()\n");
    prompter.AnswerFile(".\\odd.zip")
        .AnswerMessage(platform::IDOK)
        .AnswerMessage(platform::IDNO)
        .AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\odd.zip"), Warning(TextUnableToUnzip()),
                                                       Question(kNewFolder, 7), Question(kActivate, 7)}));
    EXPECT_EQ(Listing(".\\backup\\temp"), "");
    EXPECT_EQ(Listing(".\\odd"), "");
    const ToolRun clubs = RunTool("res clubs list . 1");
    EXPECT_EQ(clubs.out.find("Gammel"), std::string::npos) << clubs.out;
}

TEST_F(FormBackupTest, TheFormOnTheScreen)
{
    Open(1);
    Click(F::IDC_COMPETITION);
    form->resize(640, 300);
    form->show();
    std::filesystem::create_directories(BV_BINARY_DIR "/screens");
    EXPECT_TRUE(form->grab().toImage().save(BV_BINARY_DIR "/screens/bvres-backup.png"));
}

}  // namespace formbackuptest
}  // namespace bvtest
