// BVRes on a disk that refuses to flush what it writes (a full disk, a
// failing one): the worker's import, its election as the reader, its web
// step, a row typed into the start list and a shot typed into a card. The office is told once, in one
// box asked on the user-interface thread, which files could not be written,
// why, and what becomes of the work, however many passes meet the disk
// again; the exchange pane does not say "Aktiv" while the range's shots are
// not stored, and says it again once they are.
#include "EventLoop.h"
#include "Eventually.h"
#include "FrameFixture.h"
#include "GridDriver.h"
#include "RefusedFlushes.h"
#include "RunCommand.h"
#include "StartListTyping.h"
#include "TextLines.h"

#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/exchange/BVResThread.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace bvtest {
namespace refusedwritesframe {

using namespace results;
namespace fs = std::filesystem;

class RefusedWritesFrameTest;

struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> profile;  // the office's Context values
    std::vector<std::string> refused;                  // paths whose flushes the disk refuses
    int error = EIO;
    // The files told, or none where the box is only looked at line by line
    // (the web step's pages: each one its line, each once).
    std::vector<platform::WriteRefusal> told;
    std::string (*then)();
    // What the office does once the frame stands; its work ends in the box.
    std::function<void(RefusedWritesFrameTest&)> act;
    // The exchange pane: the file it names while the disk refuses, and
    // whether it reads "Aktiv" again once the disk takes flushes.
    const char* paneNames = nullptr;
    bool activeAgain = false;
    // Files that keep their bytes: what was refused took all of the work with it.
    std::vector<const char*> unchanged = {};
    // The range's card waits for the worker (none where only the office's own write is the case's).
    bool card = true;
};

// The row typed, its marks refused: nothing of it is stored.
std::string NothingOfTheRowStored() { return TextEntryRefused({}, false); }

class RefusedWritesFrameTest : public FrameFixture, public testing::WithParamInterface<Case> {
public:
    // One exchange event with a shooter on target 1, its card sent by the
    // range, and a framed web site the worker keeps.
    static void SetUpTestSuite()
    {
        s_fixture = std::make_unique<TempFolder>();
        fs::create_directory("res");
        RunStepsInOneBatch({
            {"res comp res 1 --name Testen --exch-on 1 --org 1 --interval 1"},
            {"res club res 1 7 'Nordre'"},
            {"res event res 1 --series 10:3 --relays 1 --exch 1 --prefix H1 --targets 1-4"},
            {"res shooter res 101 'Kari Ås' --club 7"},
            {"res entry res 1 1 1 101"},
            {"cfg set res/Comp1/WEB.bvc 24 1 1 1"},
            {"cfg set res/Comp1/Comp.bvc 17 1 680 1"},
        });
        s_folder = fs::current_path() / "res";
    }
    static void TearDownTestSuite() { s_fixture.reset(); }

    CMainFrame& StartWithQuickWorker()
    {
        return Start([this](CBVResApp& a) {
            auto frame = std::make_unique<CMainFrame>(a);
            frame->configureWorker = [this](CBVResThread& worker) {
                worker.passMs = 2;
                worker.onJobPass = [this](const JobReport& report) {
                    reader = report.role == ExchangeRole::Reader;
                    ++jobs;
                };
            };
            return frame;
        });
    }
    void WorkerPassesTwice()
    {
        const int seen = jobs;
        EXPECT_TRUE(RunEventsUntil([&] { return jobs >= seen + 2; }, kPatienceMs));
    }
    std::string Pane() { return Frame().PaneText(CMainFrame::kExchangePane); }

    // A new shooter typed onto target 2 of the start list.
    void TypeANewShooter()
    {
        auto* form = dynamic_cast<CFormStart*>(Frame().Panes().PlacedForm(FORMID_START));
        ASSERT_NE(form, nullptr);
        prompter.AnswerMessage(platform::IDOK);
        Activate();
        bvtest::TypeNewShooterOnSecondTarget(*form);
    }

    // A shot typed into the first series of target 1's card.
    void TypeAShot()
    {
        auto* form = dynamic_cast<CFormRes*>(Frame().Panes().PlacedForm(FORMID_RES));
        ASSERT_NE(form, nullptr);
        prompter.AnswerMessage(platform::IDOK);
        Activate();
        QWidget* editor = OpenGridEditor(form->Grid(), 0, 1);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Backspace);
        if (QWidget* open = form->Grid().EditorWindow())
            QTest::keyClick(open, '9');
        if (QWidget* open = form->Grid().EditorWindow())
            QTest::keyClick(open, Qt::Key_Return);
        if (QWidget* open = form->Grid().EditorWindow())
            QTest::keyClick(open, Qt::Key_Escape);
        QApplication::processEvents();
    }

    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const platform::Question& q : prompter.Questions())
            if (q.kind == platform::QuestionKind::Message)
                texts.push_back(q.text);
        return texts;
    }

    LookingPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    std::atomic<int> jobs{0};
    std::atomic<bool> reader{false};
    static inline fs::path s_folder;

private:
    static inline std::unique_ptr<TempFolder> s_fixture;
};

const Case kCases[] = {
    {"TheWorkersImport",
     {{"ExchangeOff", 1}},
     {"/Comp1/Res1.bvd"},
     EIO,
     {{".\\Comp1\\Res1.bvd", EIO}},
     &TextExchangeTriedAgain,
     {},
     "Res1.bvd",
     true},
    {"TheWorkersElection",
     {{"ExchangeOff", 1}},
     {"/Comp1/Exch.bvc"},
     ENOSPC,
     {{".\\Comp1\\Exch.bvc", ENOSPC}},
     &TextExchangeTriedAgain,
     {},
     "Exch.bvc",
     true},
    {"TheWebStep", {{"WebExchange", 1}}, {"/PWeb/"}, ENOSPC, {}, &TextPagesMadeAgain},
    {"ARowTypedOnAFullDisk",
     {{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1}, {"Target", 2}},
     {"/Comp1/"},
     ENOSPC,
     {},
     nullptr,
     [](RefusedWritesFrameTest& t) { t.TypeANewShooter(); }},
    // The row's entry goes to the disk with the marks that have its pages
    // made, or not at all.
    {"ARowWhosePageMarksTheDiskRefuses",
     {{"ExchangeOff", 1},
      {"Tab", TAB_ENTRIES},
      {"TreeLevel", LEVEL_RELAY},
      {"Event", 1},
      {"Day", 1},
      {"Relay", 1},
      {"Target", 2}},
     {"/Comp1/WEB.bvc"},
     ENOSPC,
     {{".\\Comp1\\WEB.bvc", ENOSPC}},
     &NothingOfTheRowStored,
     [](RefusedWritesFrameTest& t) { t.TypeANewShooter(); },
     nullptr,
     false,
     {"Comp1/Reg1.bvd", "Comp1/Shooter.bvd"},
     false},
    // A shot typed into a card goes with the mark that has its pages made.
    {"AShotWhosePageMarkTheDiskRefuses",
     {{"ExchangeOff", 1},
      {"Tab", TAB_RESULTS},
      {"TreeLevel", LEVEL_RELAY},
      {"Event", 1},
      {"Day", 1},
      {"Relay", 1},
      {"Target", 1}},
     {"/Comp1/WEB.bvc"},
     ENOSPC,
     {{".\\Comp1\\WEB.bvc", ENOSPC}},
     &TextEditNotStored,
     [](RefusedWritesFrameTest& t) { t.TypeAShot(); },
     nullptr,
     false,
     {"Comp1/Res1.bvd"},
     false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

TEST_P(RefusedWritesFrameTest, TheOfficeIsToldOnceWhatWasNotWrittenAndWhy)
{
    const Case& c = GetParam();
    fs::copy(s_folder, ".", fs::copy_options::recursive);
    if (c.card)
        TempFolder::Write("BV/H1R00101.TXT", "[Res]\r\nSer1=100 90 70\r\n");
    {
        platform::IniProfileStore store(ProfileFile());
        for (const auto& [key, value] : c.profile)
            store.WriteInt("Context", key, value);
    }
    {
        RefusedFlushes disk(c.refused, c.error);
        StartWithQuickWorker();
        if (std::string(c.name) == "TheWorkersImport")
            prompter.reading = [this](const platform::MessageRequest& request) {
                SaveFrameWithBox(Frame(), request, QMessageBox::Critical, "bvres-refused-write.png");
            };
        if (c.act)
            c.act(*this);
        EXPECT_TRUE(RunEventsUntil([&] { return !Boxes().empty(); }, kPatienceMs))
            << "no box; log:\n" << TempFolder::Read("BVLog.txt");
        // The worker and the frame meet the disk again.
        for (int cycle = 0; cycle < 2; ++cycle) {
            WorkerPassesTwice();
            Frame().RefreshBetweenTimers(REFRESH_TIMER);
            QApplication::processEvents();
        }
        if (c.paneNames) {
            const std::string pane = Pane();
            EXPECT_EQ(pane.rfind(ResString(IDS_EXCH_ACTIVE), 0), std::string::npos) << pane;
            EXPECT_NE(pane.find(c.paneNames), std::string::npos) << pane;
        }
    }
    if (c.activeAgain) {
        // The disk takes flushes again: the card is stored, and the pane says so.
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                Frame().RefreshBetweenTimers(REFRESH_TIMER);
                return Pane().rfind(ResString(IDS_EXCH_ACTIVE), 0) == 0;
            },
            kPatienceMs))
            << Pane();
    }
    Exit();

    // One box (a beep beside it is no word).
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(prompter.Log());
    const std::string& text = boxes[0];
    if (!c.told.empty())
        EXPECT_EQ(text, WriteRefusalMessage(c.told, c.then()));
    if (!c.then) {
        EXPECT_EQ(text, TextNoStartNumber({{".\\Comp1\\StartNr.bvd", c.error}}));
        EXPECT_EQ(TempFolder::Read("Comp1/Shooter.bvd"), TempFolder::Read((s_folder / "Comp1/Shooter.bvd").string()));
    } else if (c.told.empty()) {
        // Each page its line, once, with why; then what becomes of them.
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GE(lines.size(), 2u) << text;
        EXPECT_EQ(lines.back(), c.then());
        const std::string why = ": " + WriteRefusalReason(c.error) + ".";
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(platform::Ansi("Kunne ikke skrive til .\\PWeb\\"), 0), 0u) << lines[i];
            EXPECT_EQ(lines[i].substr(lines[i].size() - why.size()), why) << lines[i];
            EXPECT_EQ(Occurrences(text, lines[i]), 1u) << text;
        }
    }
    if (c.activeAgain)
        EXPECT_NE(TempFolder::Read("BVLog.txt").find("not written"), std::string::npos);
    for (const char* file : c.unchanged)
        EXPECT_EQ(TempFolder::Read(file), TempFolder::Read((s_folder / file).string())) << file;
}

INSTANTIATE_TEST_SUITE_P(RefusedWrites, RefusedWritesFrameTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace refusedwritesframe
}  // namespace bvtest
