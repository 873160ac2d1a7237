// The web form's two buttons on competition 1 of the lists fixture: the
// pages they and the worker's next pass leave, held byte for byte against
// bvtool's of the same switches in a copy of the fixture; the card question;
// the prize pages that switch the speaker web off, and the same pages (of
// competition 2, in the fixed columns) whatever the report form left in the
// program's request; and the speaker
// web sent to a real FTP server with the account the organiser form keeps.
#include "WebFormFixture.h"

#include "FtpServer.h"
#include "ScreenInput.h"

#include "results/data/ResStrings.h"
#include "results/lists/WorkerWebPages.h"
#include "results/ui/web/FormAdmUser.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <map>

namespace bvtest {
namespace webformtest {
namespace {

namespace fs = std::filesystem;

// Every file under a folder with its bytes, by its path inside it.
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = TempFolder::Read(entry.path().string());
    return files;
}

// Names only, for a readable failure.
std::vector<std::string> Names(const std::map<std::string, std::string>& tree)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : tree)
        names.push_back(name);
    return names;
}

class WebFormPagesTest : public WebFormTest {
protected:
    // The same fixture in a folder of its own, and bvtool's pages made there.
    std::string ToolPages(const std::string& options)
    {
        const std::string other = folder.File("tool");
        std::string log;
        EXPECT_EQ(liststest::MakeFixture(other, &log), 0) << log;
        for (const std::string& setting : settings)
            EXPECT_EQ(RunTool("cfg set " + liststest::Quote(other + "/" + setting.substr(0, setting.find(' '))) +
                              setting.substr(setting.find(' ')))
                          .status,
                      0);
        const ToolRun run = RunTool("res web " + liststest::Quote(other) + " " + options + " " + liststest::kNow);
        EXPECT_EQ(run.status, 0) << run.err;
        return other;
    }
    void Settle()
    {
        for (const std::string& setting : settings)
            ASSERT_EQ(RunTool("cfg set " + setting).status, 0);
    }
    static std::string Question()
    {
        return "Message Question YesNo default 0 [] " + ResString(IDS_WEB_CARDS_ASK) + " -> 7";
    }

    // Lists of the slide show chosen before: the relay list of event 1 and
    // the combined list, shown with its first ten.
    std::vector<std::string> settings = {"Comp1/Prize1.bvc 17 1 1 1", "Comp1/Prize1.bvc 20 1 1 1",
                                         "Comp1/Prize1.bvc 22 1 1 10"};
};

TEST_F(WebFormPagesTest, UpdatedPagesAndTheWorkersNextPassAreWhatBvtoolMakes)
{
    const std::string other = ToolPages("--comp 1 --aweb 1 --pweb 1 --pages 2");
    Settle();
    Open(1, LEVEL_COMP, 0);
    InstallWebStep(*worker);
    Item(F::IDC_AWEB).click();
    Item(F::IDC_PWEB).click();
    Item(F::IDC_THIS_PC).click();
    Item(F::IDC_UPDATE_PAGES).click();
    EXPECT_TRUE(TakePrompts().empty());
    EXPECT_EQ(Web("2 1 4"), "2");
    ASSERT_FALSE(Tree("AWeb").empty());

    // The worker, on this computer too, takes over the pages and makes the marked ones.
    int passes = 0;
    while (worker->webPass.events.empty() && passes++ < 80)
        worker->Job();
    ASSERT_FALSE(worker->webPass.events.empty()) << "the worker made no pages";
    for (const char* tree : {"AWeb", "PWeb"}) {
        SCOPED_TRACE(tree);
        const auto made = Tree(tree), expected = Tree(fs::path(other) / tree);
        ASSERT_EQ(Names(made), Names(expected));
        for (const auto& [name, bytes] : expected)
            EXPECT_EQ(made.at(name), bytes) << name;
    }
}

// Relay pages the speaker web holds.
int RelayPages()
{
    int pages = 0;
    if (fs::exists("PWeb/data"))
        for (const auto& entry : fs::directory_iterator("PWeb/data"))
            pages += entry.path().filename().string().find("-Relay-") != std::string::npos ? 1 : 0;
    return pages;
}

TEST_F(WebFormPagesTest, TheWorkerRemakesEveryPageFromWhenWebMakingIsSwitchedOnHereUntilAButtonEndsIt)
{
    Open(1, LEVEL_COMP, 0);
    InstallWebStep(*worker);
    // Passes until event 1's pages are made (a marked event waits ten passes
    // as writer; team pages come at once).
    auto pass = [this] {
        // The pages go, their folder stays, as the site's set-up made it: in
        // a folder gone no page could be written, and the pass would say so.
        if (fs::exists("PWeb/data"))
            for (const auto& page : fs::directory_iterator("PWeb/data"))
                fs::remove_all(page.path());
        for (int passes = 0; passes < 80; ++passes) {
            worker->Job();
            const auto& made = worker->webPass.events;
            if (std::find(made.begin(), made.end(), 1) != made.end())
                return true;
        }
        return false;
    };
    Item(F::IDC_PWEB).click();
    Item(F::IDC_THIS_PC).click();
    ASSERT_TRUE(pass()) << "the worker made no pages";
    EXPECT_GT(RelayPages(), 0);  // no relay flagged, all made

    Item(F::IDC_UPDATE_PAGES).click();
    ASSERT_EQ(RunTool("cfg set Comp1/WEB.bvc 2 1 1 1").status, 0);
    ASSERT_TRUE(pass());
    EXPECT_EQ(RelayPages(), 0);  // only flagged relays again
}

TEST_F(WebFormPagesTest, ThePrizePagesLeaveTheSpeakerWebOff)
{
    const std::string other = ToolPages("--comp 1 --pweb 1 --prize");
    Settle();
    Open(1, LEVEL_COMP, 0);
    Item(F::IDC_PWEB).click();
    Item(F::IDC_THIS_PC).click();
    Item(F::IDC_PRIZE_WEB).click();
    EXPECT_EQ(Web("24 1 1"), "0");
    EXPECT_EQ(host.comp.pwebOn, 0);
    EXPECT_EQ(Item(F::IDC_PWEB).check(), 0);
    EXPECT_EQ(worker->webRebuildAll.load(), 0);
    const auto made = Tree("PWeb"), expected = Tree(fs::path(other) / "PWeb");
    ASSERT_EQ(Names(made), Names(expected));
    for (const auto& [name, bytes] : expected)
        EXPECT_EQ(made.at(name), bytes) << name;
    // Shown again, the form says so too.
    form->LoadData();
    EXPECT_EQ(Item(F::IDC_PWEB).check(), 0);
}

TEST_F(WebFormPagesTest, ThePagesAreTheWebsWhateverTheReportFormLeftInTheProgramsRequest)
{
    // Competition 2's result lists are laid out in the fixed columns, with
    // the rows a time and protest option and a complete final list add.
    const std::string other = ToolPages("--comp 2 --pweb 1 --prize");
    Settle();
    Open(2, LEVEL_COMP, 0);
    // The report form's last list: Veteran and letter B only, the top ten,
    // its options ticked, a text file of its own, the largest font.
    ListRequest& left = host.ListsRequest();
    left.kind = kListResultsByClass;
    left.event = 1;
    left.fontSize = 16;
    left.filtersActive = 1;
    left.classFilter = {3};
    left.letterFilter = "B";
    left.seriesFilter = {2};
    left.variant = 1;
    left.firstRelay = left.lastRelay = 2;
    left.firstTarget = left.lastTarget = 4;
    left.timeProtest = left.completeFinal = left.resultFields = left.splitList = left.email = 1;
    left.commonList = 1;
    left.file = {.compact = 1, .html = 0, .footer = 1, .header = 0, .textFile = 1};
    Item(F::IDC_PWEB).click();
    Item(F::IDC_THIS_PC).click();
    Item(F::IDC_PRIZE_WEB).click();
    const auto made = Tree("PWeb"), expected = Tree(fs::path(other) / "PWeb");
    ASSERT_EQ(Names(made), Names(expected));
    for (const auto& [name, bytes] : expected)
        EXPECT_EQ(made.at(name), bytes) << name;
    // The report form's request stays as it left it.
    EXPECT_EQ(left.classFilter, std::vector<uint8_t>{3});
    EXPECT_EQ(left.fontSize, 16);
    EXPECT_EQ(left.file.textFile, 1);
}

TEST_F(WebFormPagesTest, WithCardsOnNoToTheQuestionMakesNothing)
{
    Open(1, LEVEL_COMP, 0);
    Item(F::IDC_AWEB).click();
    Item(F::IDC_PWEB).click();
    Item(F::IDC_CARDS).click();
    ASSERT_TRUE(TakePrompts().empty());
    const auto aweb = Tree("AWeb"), pweb = Tree("PWeb");
    for (int button : {F::IDC_UPDATE_PAGES, F::IDC_PRIZE_WEB}) {
        SCOPED_TRACE(button);
        prompter.AnswerMessage(platform::IDNO);
        Item(button).click();
        EXPECT_EQ(TakePrompts(), std::vector<std::string>{Question()});
        EXPECT_EQ(Tree("AWeb"), aweb);
        EXPECT_EQ(Tree("PWeb"), pweb);
        EXPECT_EQ(Cfg("Comp1/Comp.bvc", "17 1 680"), "-");  // web making here left as it was
        EXPECT_EQ(worker->webRebuildAll.load(), 0);
        EXPECT_EQ(Web("24 1 1"), "1");
    }
    // Yes makes them (the speaker web's: no list is in the slide show).
    prompter.AnswerMessage(platform::IDYES);
    Item(F::IDC_UPDATE_PAGES).click();
    EXPECT_EQ(TakePrompts(), std::vector<std::string>{Question().substr(0, Question().size() - 1) + "6"});
    EXPECT_NE(Tree("PWeb"), pweb);
}

TEST_F(WebFormPagesTest, TheSpeakerWebGoesToTheOrganisersFtpServerAndThePasswordNowhereElse)
{
    const std::string password = "Hemmelig-42xq";
    FtpServer server;
    ASSERT_TRUE(server.Start(folder.File("served"), {{"arr", password, "", kFtpAllRights}})) << server.Error();
    fs::create_directories(folder.File("served/stevne"));
    Open(1, LEVEL_COMP, 0);

    // The account, typed on the organiser form.
    CFormAdmUser admin(host);
    admin.SendInitialUpdate();
    admin.SetFormId(FORMID_ADMUSER);
    admin.SendInitialUpdate();
    Activate(&admin);
    const std::pair<int, std::string> typed[] = {{CFormAdmUser::IDC_FTP_SERVER, server.Address()},
                                                 {CFormAdmUser::IDC_FTP_USER, "arr"},
                                                 {CFormAdmUser::IDC_FTP_PASSWORD, password},
                                                 {CFormAdmUser::IDC_FTP_FOLDER, "stevne"}};
    for (const auto& [id, text] : typed) {
        Retype(admin.item(id).widget(), text);
        QTest::keyClick(admin.item(id).widget(), Qt::Key_Tab);
    }
    EXPECT_EQ(static_cast<QLineEdit*>(admin.item(CFormAdmUser::IDC_FTP_PASSWORD).widget())->echoMode(),
              QLineEdit::Password);
    admin.hide();

    Activate(form.get());
    Item(F::IDC_PWEB).click();
    Item(F::IDC_FTP).click();
    Item(F::IDC_THIS_PC).click();
    Item(F::IDC_UPDATE_PAGES).click();

    ASSERT_FALSE(Tree("PWeb").empty());
    EXPECT_EQ(Names(Tree(folder.File("served/stevne"))), Names(Tree("PWeb")));
    EXPECT_EQ(Tree(folder.File("served/stevne")), Tree("PWeb"));
    EXPECT_FALSE(server.Commands("STOR").empty());
    // Only User.bvc holds it, and its journal: no log, message or status text.
    EXPECT_EQ(server.Log().find(password), std::string::npos);
    for (const std::string& line : TakePrompts())
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    for (const std::string& text : host.statusTexts)
        EXPECT_EQ(text.find(password), std::string::npos) << text;
    for (const auto& entry : fs::recursive_directory_iterator(work))
        if (entry.is_regular_file() && entry.path().filename() != "User.bvc" &&
            entry.path().filename() != "User.bvc.undo")
            EXPECT_EQ(TempFolder::Read(entry.path().string()).find(password), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace webformtest
}  // namespace bvtest
