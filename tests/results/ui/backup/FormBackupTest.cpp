// The backup form on the lists fixture, beside a stand-in frame: its boxes,
// the archives its export writes (read back by Python's zipfile and
// unzip -t), and its restore: the questions in their order, the folder the
// files go to, the open competition let go of and opened again, every way a
// restore stops short, each with the frame's busy gate held while it works,
// every hostile or damaged archive refused whole before anything is touched,
// and registers that another program changed since the program loaded them.
#include "LayoutCheck.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/files/ConfigItem.h"
#include "foundation/files/Unzip.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/backup/BackupArchive.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/backup/FormBackup.h"

#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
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

// defaultButton 1: Enter answers No.
std::string Question(const std::string& text, int answer, int defaultButton = 0)
{
    return "Message Question YesNo default " + std::to_string(defaultButton) + " [] " + text + " -> " +
           std::to_string(answer);
}
std::string Warning(const std::string& text) { return "Message Exclamation Ok default 0 [] " + text + " -> 1"; }
std::string Chosen(const std::string& path) { return "File [] -> " + path; }

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const std::string kNewFolder = TextAskRestoreNewFolder();
const std::string kActivate = TextAskActivateRestored();

class FormBackupTest : public InTempFolder {
protected:
    // The lists' office with an organisation and a person in the registers,
    // made once for the suite: every test works in a copy of its own.
    static void SetUpTestSuite()
    {
        s_office = std::make_unique<TempFolder>();
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(s_office->File("work"), &log), 0) << log;
        std::filesystem::current_path(s_office->File("work"));
        TempFolder::Write("registers.txt", "res org . 1 1 0 DFS\nres persons put . 1 11 'Ola Nordmann'\n");
        const ToolRun run = RunTool("batch registers.txt");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    static void TearDownTestSuite() { s_office.reset(); }
    void SetUp() override
    {
        work = folder.File("work");
        ASSERT_TRUE(s_office);
        int status = -1;
        const std::string copied =
            RunCommand("cp -a '" + s_office->File("work") + "' '" + work + "' 2>&1", &status);
        ASSERT_EQ(status, 0) << copied;
        std::filesystem::current_path(work);
        platform::SetPrompter(&prompter);
        clock.now = {2026, 5, 17, 9, 5, 0, 0, 0};
        platform::SetClock(&clock);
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
    // A file's bytes, then "@" and its time: the snapshots below hold every
    // file of the lists' office, many times over.
    static std::string BytesAndTime(const fs::path& path, long long time)
    {
        return TempFolder::Read(path.string()) + "@" + std::to_string(time);
    }
    // Every file below the competitions and the registers, with its bytes
    // and modification time, and what the program folder holds.
    static std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> files;
        for (const auto& top : fs::directory_iterator(".")) {
            const std::string name = top.path().filename().string();
            if (name == "BVLog.txt")
                continue;
            files["./" + name] = top.is_directory() ? "folder" : "file";
            if (!top.is_directory() || (name.rfind("Comp", 0) != 0 && name != "Common"))
                continue;
            for (const auto& e : fs::recursive_directory_iterator(top.path())) {
                if (!e.is_regular_file())
                    continue;
                const auto time = fs::last_write_time(e.path()).time_since_epoch().count();
                files[e.path().string()] = BytesAndTime(e.path(), time);
            }
        }
        return files;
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
    static inline std::unique_ptr<TempFolder> s_office;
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

// Yes to "Vil du aktivere importert stevne?" opens the competition restored:
// the one of the folder it went into, with no choice to make.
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
    // Nothing of the unpacking is left.
    EXPECT_FALSE(fs::exists("backup/temp"));
    EXPECT_TRUE(platform::FindFiles(".", "~*", true).empty());
    EXPECT_TRUE(host.refreshes.empty());
    EXPECT_EQ(host.comp.competition, 1);
    EXPECT_EQ(host.competitionChoices, 0);

    prompter.AnswerFile(".\\backup\\Comp1.zip").AnswerMessage(platform::IDYES).AnswerMessage(platform::IDYES);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(prompter.busy, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(SameCompetitionFiles("Comp1", "Comp12"));
    EXPECT_EQ(host.competitionChoices, 0);
    EXPECT_EQ(host.competitionsOpened, std::vector<int>{12});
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

    prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDYES);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\backup\\Comp7.zip"), Question(kNewFolder, 7),
                                                       Question(kActivate, 6)}));
    // Yes: the competition restored is the one open, opened again (the
    // frame does nothing more for the number of the open one).
    EXPECT_EQ(host.competitionsOpened, std::vector<int>{7});
    EXPECT_EQ(host.competitionChoices, 0);
    EXPECT_EQ(ReadItem(host.comp.Comp(), CompItems::EventInUse(1)), 1);
    EXPECT_NE(host.comp.GetEvent(1), nullptr);
    EXPECT_EQ(host.comp.competition, 7);
    EXPECT_FALSE(fs::exists("Comp11"));
    // The frame builds its tree anew once the form's handler returned.
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_BACKUP, REFRESH_INIT}}));
}

// The archive of competition 2 under competition 1's name: "Nei" (into the
// same competition) puts it over the open competition 1 only when the
// office, asked with both competitions named, says so.
TEST_F(FormBackupTest, AnArchiveOfAnotherCompetitionReplacesTheOpenOneOnlyWhenAskedWithBothNamed)
{
    ASSERT_EQ(RunTool("cfg set Common/User.bvc 1 1 530 2").status, 0);
    ASSERT_EQ(RunTool("cfg set Comp2/Comp.bvc 2 1 500 Hostcup").status, 0);
    ASSERT_EQ(WriteBackup(PlanBackup({.competition = true, .persons = true, .clubs = true, .organiser = true}, 2))
                  .result,
              BackupResult::Written);
    const std::string backups = platform::NativePath(".\\backup");
    fs::rename(backups + "/Comp2.zip", backups + "/Comp1.zip");
    Open(1);
    const std::string name = ReadItem(host.comp.Comp(), CompItems::kName);
    fs::copy("Comp1", "before", fs::copy_options::recursive);
    // Yes loses what the open competition holds: the question's default,
    // what Enter answers, is No.
    const auto asked = [&](int answer) {
        return Question(TextAskReplaceOtherCompetition("Comp1.zip", 2, "Hostcup", 1, name, true), answer, 1);
    };

    // The question left to its default, as Enter leaves it.
    prompter.AnswerFile(".\\backup\\Comp1.zip").AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\backup\\Comp1.zip"), Question(kNewFolder, 7),
                                                       asked(7) + " (unanswered)"}));
    EXPECT_TRUE(SameCompetitionFiles("Comp1", "before"));
    EXPECT_EQ(ReadItem(host.comp.Comp(), CompItems::kName), name);
    EXPECT_TRUE(host.competitionsOpened.empty());

    prompter.AnswerFile(".\\backup\\Comp1.zip")
        .AnswerMessage(platform::IDNO)
        .AnswerMessage(platform::IDYES)
        .AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\backup\\Comp1.zip"), Question(kNewFolder, 7),
                                                       asked(6), Question(kActivate, 7)}));
    // Competition 2's files, opened again since as competition 1.
    EXPECT_EQ(CompetitionFiles("Comp1"), CompetitionFiles("Comp2"));
    EXPECT_EQ(ReadItem(host.comp.Comp(), CompItems::kName), "Hostcup");
    EXPECT_EQ(TextAskReplaceOtherCompetition("Comp1.zip", 2, "Hostcup", 1, "Vaarcup", true),
              platform::Ansi("Sikkerhetskopien Comp1.zip er av stevne 2 «Hostcup», ikke av stevne 1 «Vaarcup», som er "
                             "åpent nå. Vil du likevel erstatte stevne 1 med den? Det som står i stevne 1 nå, går "
                             "tapt."));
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

    prompter.AnswerFile(".\\backup\\Felles.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDYES);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts().size(), 3u);
    // Registers alone restore no competition: Yes leaves the choice to the user.
    EXPECT_TRUE(host.competitionsOpened.empty());
    EXPECT_EQ(host.competitionChoices, 1);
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

// Each archive is made from the competition's own backup; none may change
// a byte of any competition or register, or make a folder, whether the user
// would have put it into a new folder or back into its own.
TEST_F(FormBackupTest, AHostileOrDamagedArchiveIsRefusedWholeBeforeAnythingIsTouched)
{
    Open(7);
    Export({F::IDC_COMPETITION});
    // What an earlier restore left in the old unpacking folder: no register
    // may come from there.
    fs::create_directories(platform::NativePath(".\\backup") + "/temp");
    TempFolder::Write(platform::NativePath(".\\backup") + "/temp/Club.bvd", "left by an old restore");
    // Each archive named like the backup, in a folder of its own, so that
    // "the same folder" is the open competition.
    RunPython(R"PY(
import os, struct, sys, zipfile
good = zipfile.ZipFile(sys.argv[1])
entries = [(i, good.read(i)) for i in good.infolist()]
def make(case, items):
    os.makedirs(case, exist_ok=True)
    z = zipfile.ZipFile(case + '/Comp7.zip', 'w', zipfile.ZIP_DEFLATED)
    for name, data in items:
        if isinstance(name, zipfile.ZipInfo):
            z.writestr(name, data)
        else:
            z.writestr(name, data)
    z.close()
def same(extra, at=1):
    items = [(i.filename, d) for i, d in entries]
    items.insert(at, extra)
    return items
def central(path, k):
    b = bytearray(open(path, 'rb').read())
    at = -1
    for _ in range(k + 1):
        at = b.index(b'PK\x01\x02', at + 1)
    return b, at
import warnings
warnings.simplefilter('ignore')
make('unsafe', same(('../Comp.bvc', b'outside')))
make('absolute', same(('/tmp/Comp.bvc', b'outside')))
make('twice', same((entries[0][0].filename, entries[0][1])))
make('case', same((entries[0][0].filename.upper(), entries[0][1])))
make('notrecord', [(i.filename, b'this is no record file at all' * 50 if i.filename == 'Comp.bvc' else d) for i, d in entries])
link = zipfile.ZipInfo('Comp.bvc')
link.create_system = 3
link.external_attr = 0o120777 << 16
make('symlink', [(link, b'/etc/passwd')] + [(i.filename, d) for i, d in entries if i.filename != 'Comp.bvc'])
# The competition's files without its settings.
make('nosettings', [(i.filename, d) for i, d in entries if i.filename.lower() != 'comp.bvc'])
# The second entry's data damaged after the archive was made.
make('checksum', [(i.filename, d) for i, d in entries])
z = zipfile.ZipFile('checksum/Comp7.zip'); second = z.infolist()[1]; z.close()
b = bytearray(open('checksum/Comp7.zip', 'rb').read())
o = second.header_offset
data = o + 30 + b[o + 26] + 256 * b[o + 27] + b[o + 28] + 256 * b[o + 29]
b[data + min(second.compress_size - 1, 3)] ^= 0x55
open('checksum/Comp7.zip', 'wb').write(b)
# An entry that says it unpacks to almost 4 GiB (a few bytes in the archive).
make('declared', [(i.filename, d) for i, d in entries])
b, at = central('declared/Comp7.zip', 1)
b[at + 24:at + 28] = struct.pack('<I', 0xFFFFFF00)
open('declared/Comp7.zip', 'wb').write(b)
# An entry whose data is more than it declares.
make('real', [(i.filename, d) for i, d in entries])
b, at = central('real/Comp7.zip', 1)
b[at + 24:at + 28] = struct.pack('<I', 10)
open('real/Comp7.zip', 'wb').write(b)
)PY",
              platform::NativePath(".\\backup\\Comp7.zip"));
    std::string first, second;
    {
        CUnzip zip(".\\backup\\Comp7.zip");
        ZipEntryInfo info;
        ASSERT_TRUE(zip.GotoFile() && zip.GetCurrentInfo(info));
        first = info.name;
        ASSERT_TRUE(zip.FindNext() && zip.GetCurrentInfo(info));
        second = info.name;
    }
    struct Case {
        const char* folder;
        std::string why;
    } cases[] = {
        {"unsafe", TextRestoreWhyUnsafe("..\\Comp.bvc")},
        {"absolute", TextRestoreWhyUnsafe("\\tmp\\Comp.bvc")},
        {"twice", TextRestoreWhySameFile(first, first)},
        {"case", TextRestoreWhySameFile(first, Upper(first))},
        {"checksum", TextRestoreWhyDamaged(second)},
        {"notrecord", TextRestoreWhyNotDataFile("Comp.bvc")},
        {"symlink", TextRestoreWhySpecial("Comp.bvc")},
        {"nosettings", TextRestoreWhyNoCompetitionFile()},
        {"declared", TextRestoreWhyTooLarge(second)},
        {"real", TextRestoreWhyDamaged(second)},
    };
    const std::map<std::string, std::string> before = Snapshot();
    ASSERT_NE(host.comp.GetEvent(1), nullptr);
    for (const Case& c : cases) {
        for (int answer : {platform::IDYES, platform::IDNO}) {
            SCOPED_TRACE(std::string(c.folder) + (answer == platform::IDYES ? " into a new folder" : " into its own"));
            const std::string archive = std::string(".\\") + c.folder + "\\Comp7.zip";
            prompter.AnswerFile(archive).AnswerMessage(platform::IDOK).AnswerMessage(answer);
            Click(F::IDC_IMPORT);
            EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(archive), Warning(TextRestoreRefused(c.why))}));
            prompter.Clear();
            // The log names the archive and why it was refused.
            const std::string log = TempFolder::Read("BVLog.txt");
            EXPECT_NE(log.find("Restore of " + archive + " refused: " + TextRestoreRefused(c.why)), std::string::npos)
                << log;
            EXPECT_EQ(Snapshot(), before);
            EXPECT_NE(host.comp.GetEvent(1), nullptr);
            EXPECT_TRUE(host.refreshes.empty());
            EXPECT_EQ(host.competitionChoices, 0);
            EXPECT_FALSE(host.busy.IsBusy());
        }
    }
    EXPECT_EQ(TempFolder::Read(platform::NativePath(".\\backup") + "/temp/Club.bvd"), "left by an old restore");
}

// A restore into the competition's own folder replaces the competition
// whole: files the backup does not have go, the printed lists stay.
TEST_F(FormBackupTest, TheOwnFolderGetsTheBackupsCompetitionWholeAndKeepsItsPrintedLists)
{
    Open(7);
    Export({F::IDC_COMPETITION});
    fs::copy("Comp7", "at-backup", fs::copy_options::recursive);
    const std::string name = ReadItem(host.comp.Comp(), CompItems::kName);
    // After the backup: results of an event the backup does not know, a
    // printed list, a journal a writer left, and another name.
    fs::copy_file("Comp7/Shooter.bvd", "Comp7/Res9.bvd");
    fs::create_directories("Comp7/Print");
    TempFolder::Write("Comp7/Print/Resultater.pdf", "%PDF printed after the backup");
    TempFolder::Write("Comp7/Comp.bvc.undo", std::string(64, 'u'));
    ASSERT_EQ(RunTool("cfg set Comp7/Comp.bvc 2 1 500 Endret").status, 0);

    prompter.AnswerFile(".\\backup\\Comp7.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts().size(), 3u);
    // The files as backed up (the competition opened again since may have
    // written into them).
    EXPECT_EQ(CompetitionFiles("Comp7"), CompetitionFiles("at-backup"));
    EXPECT_FALSE(fs::exists("Comp7/Res9.bvd"));
    EXPECT_FALSE(fs::exists("Comp7/Comp.bvc.undo"));
    EXPECT_EQ(TempFolder::Read("Comp7/Print/Resultater.pdf"), "%PDF printed after the backup");
    EXPECT_EQ(ReadItem(host.comp.Comp(), CompItems::kName), name);
    EXPECT_TRUE(platform::FindFiles(".", "~*", true).empty());
}

// A backup's competition goes only into a competition's folder: an archive
// named like another folder of the program is not unpacked over it.
TEST_F(FormBackupTest, AnArchiveNamedLikeTheRegistersFolderDoesNotReplaceIt)
{
    Open(1);
    Export({F::IDC_COMPETITION});
    fs::copy_file(platform::NativePath(".\\backup\\Comp1.zip"), "Common.zip");
    const std::map<std::string, std::string> before = Snapshot();
    prompter.AnswerFile(".\\Common.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDOK);
    Click(F::IDC_IMPORT);
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Chosen(".\\Common.zip"), Question(kNewFolder, 7),
                                                       Warning(TextRestoreNotCompetitionFolder("Common"))}));
    EXPECT_EQ(Snapshot(), before);
}

// What the program has is read from its files as they are when it restores:
// another program may have changed them since it loaded them, and one
// copied over in place may even keep the change counter.
TEST_F(FormBackupTest, TheRestoreBringsBackRegistersChangedByAnotherProgramSinceTheyWereLoaded)
{
    TempFolder::Write("before.txt", "res club . 1 20 Tjue\ncfg set Common/User.bvc 1 1 561 'Gate 1'\n");
    ASSERT_EQ(RunTool("batch before.txt").status, 0);
    Open(1);
    Export({F::IDC_CLUBS, F::IDC_ORGANISER});
    // Rewrites a file in place, its header (and change counter) as it was.
    auto inPlace = [](const std::string& path, const std::function<void(std::string&)>& change) {
        std::string bytes = TempFolder::Read(path);
        change(bytes);
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        ASSERT_EQ(ftruncate(fileno(f), static_cast<off_t>(bytes.size())), 0);
        std::fclose(f);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"User.bvc by another program", [] { ASSERT_EQ(RunTool("cfg set Common/User.bvc 1 1 561 Annen").status, 0); }},
        {"User.bvc copied over",
         [&] {
             inPlace("Common/User.bvc", [](std::string& b) { b.replace(b.find("Gate 1"), 6, "Gate 9"); });
         }},
        {"Club.BVD copied over",
         [&] {
             // A club register without club 20: its record's key emptied.
             inPlace("Common/Club.BVD", [](std::string& b) {
                 const size_t at = 8 + (b.find("Tjue") - 8) / 338 * 338;
                 b.replace(at, 4, std::string(4, '\0'));
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The program has the registers as they are now.
        host.clubs.LoadClubs(1);
        host.comp.User().Refresh();
        ASSERT_NE(RunTool("res clubs list . 1").out.find("20\tTjue"), std::string::npos);
        c.change();
        prompter.AnswerFile(".\\backup\\Felles.zip").AnswerMessage(platform::IDNO).AnswerMessage(platform::IDNO);
        Click(F::IDC_IMPORT);
        EXPECT_EQ(TakePrompts().size(), 3u);
        EXPECT_EQ(RunTool("cfg get Common/User.bvc 1 1 561").out, "Gate 1\n");
        EXPECT_NE(RunTool("res clubs list . 1").out.find("20\tTjue"), std::string::npos);
        // The program's own objects show it too.
        EXPECT_EQ(host.comp.User().ReadString(1, 1, 561, ""), std::string("Gate 1"));
        ClubRecord club;
        EXPECT_EQ(host.clubs.Get(&club, 20, CDataClub::kClubByKey), 0);
    }
}

TEST_F(FormBackupTest, TheFormOnTheScreen)
{
    Open(1);
    Click(F::IDC_COMPETITION);
    form->resize(640, 300);
    form->show();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-backup.png"))));
}

}  // namespace formbackuptest
}  // namespace bvtest
