// Damaged data files under BVRes's screens: each file the office's screens
// and the worker open, damaged each way an outside run found. BVRes opened
// on it through its frame, the worker taking part in the exchange, names the
// file once in a message box asked on the user-interface thread, however
// many refreshes and worker passes meet the file again; the file keeps its
// bytes and its time. The program itself, stopped by the system while that
// box is open, ends.
#include "AsNobody.h"
#include "ChildProgram.h"
#include "EventLoop.h"
#include "FileDamage.h"
#include "Eventually.h"
#include "FrameFixture.h"
#include "GridDriver.h"
#include "RunCommand.h"
#include "StartListTyping.h"
#include "TextLines.h"

#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/exchange/BVResThread.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/forms/FormStart.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include <unistd.h>

namespace bvtest {
namespace damagedfilesframe {

using namespace results;
namespace fs = std::filesystem;

// FourGiB: whole records up to 4 GiB, longer than any kind holds; the file
// is made sparse, so its bytes are those it had.
enum class Damage { ThreeBytes, MidRecord, Random, Version99, RecordSizeZero, FourGiB };

const char* const kDamageNames[] = {"ThreeBytes", "MidRecord", "Random", "Version99", "RecordSizeZero", "FourGiB"};

constexpr uint64_t kFourGiB = uint64_t{4} << 30;

struct FileKind {
    const char* file;  // in BVRes's working folder
    const char* path;  // as the program names it
    int tab = TAB_ENTRIES;  // the tab the office is on
    bool records = true;    // false: a file of its header alone
};

// The files the screens and the worker open at the start: the organiser's,
// the competition's, those of its one event, and the start numbers'
// sequence; the exchange log, as the worker's first run writes into it; the
// range's shots of the corrected card, as the results tab shows the card.
constexpr FileKind kKinds[] = {
    {"Comp1/Comp.bvc", ".\\Comp1\\Comp.bvc"},
    {"Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc"},
    {"Comp1/Reg1.bvd", ".\\Comp1\\Reg1.bvd"},
    {"Comp1/Shooter.bvd", ".\\Comp1\\Shooter.bvd"},
    {"Comp1/Rank1.bvd", ".\\Comp1\\Rank1.bvd"},
    {"Comp1/Res1.bvd", ".\\Comp1\\Res1.bvd"},
    {"Common/User.bvc", ".\\Common\\User.bvc"},
    {"Comp1/StartNr.bvd", ".\\Comp1\\StartNr.bvd", TAB_ENTRIES, false},
    {"Comp1/Exch.bvd", ".\\Comp1\\Exch.bvd"},
    {"Comp1/Range1.bvd", ".\\Comp1\\Range1.bvd", TAB_RESULTS},
};

struct Case {
    FileKind kind;
    Damage damage;
};

int16_t HeaderField(const std::string& bytes, size_t at)
{
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::string DamageOf(std::string bytes, Damage damage)
{
    const auto setField = [&bytes](size_t at, int16_t value) { std::memcpy(&bytes[at], &value, sizeof value); };
    switch (damage) {
    case Damage::ThreeBytes: return bytes.substr(0, 3);
    case Damage::MidRecord: return bytes.substr(0, bytes.size() - static_cast<size_t>(HeaderField(bytes, 4)) / 2);
    case Damage::Random: {
        std::mt19937 random(52);
        for (char& c : bytes)
            c = static_cast<char>(random());
        return bytes;
    }
    case Damage::Version99: setField(6, 99); return bytes;
    case Damage::RecordSizeZero: setField(4, 0); return bytes;
    case Damage::FourGiB: return bytes;
    }
    return bytes;
}

// What the office reads: the file named, what BVRes does with it (and for
// the range's shots of the corrected cards, what is lost), what to do about it.
std::string MessageFor(const std::string& path, bool newer)
{
    const std::string name = path.substr(path.rfind('\\') + 1);
    const std::string lost = name.starts_with("Range") ? TextRangeShotsLost(name) + "\n" : "";
    return ResString(newer ? IDS_NEWER_FILE : IDS_DAMAGED_FILE) + " " + path + "\n\n" +
           ResString(IDS_FILE_LEFT_ALONE) + "\n" + lost + ResString(newer ? IDS_NEWER_VERSION : IDS_RESTORE_ADVICE);
}

// A prompter that notes on which thread each box was asked, and how many
// boxes were open at once.
class NotingPrompter : public platform::ScriptedPrompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        threads.push_back(std::this_thread::get_id());
        ++open;
        mostOpen = std::max(mostOpen, open);
        if (reading)
            reading(request);
        const int answer = ScriptedPrompter::Message(request);
        --open;
        return answer;
    }
    std::vector<std::thread::id> threads;
    int open = 0;
    int mostOpen = 0;
    // What the user does while the box is open.
    std::function<void(const platform::MessageRequest&)> reading;
};

class DamagedFilesFrameTest : public FrameFixture {
protected:
    // The competition every case damages: one exchange event with an entry,
    // a shooter of a club, a result card and a shoot-off place. Its
    // exchange runs at every job pass of the reader.
    static void SetUpTestSuite()
    {
        s_fixture = std::make_unique<TempFolder>();
        fs::create_directory("res");
        RunSteps({
            {"res comp res 1 --name Testen --exch-on 1 --org 1 --interval 1"},
            {"res club res 1 7 'Nordre'"},
            {"res event res 1 --series 10:3 --relays 1 --exch 1 --prefix H1 --targets 1-4"},
            {"res shooter res 101 'Kari Ås' --club 7"},
            {"res entry res 1 1 1 101"},
            {"res shootoff res 1 10 1 1 101 1"},
            {"res series res 1 1 1 1 100 90", 0, "result\t0\n"},
            // A shot corrected by hand: the range's shots of the card are
            // kept apart, in Range1.bvd.
            {"res shot res 1 1 1 1 2 8", 0, "result\t0\n"},
            // The names sent once: the exchange log has its entry.
            {"res exchange res --read-now", 0, "run\t1\t1\t0\t1\n"},
        });
        s_folder = fs::current_path() / "res";
    }
    static void TearDownTestSuite() { s_fixture.reset(); }

    // The competition in the working folder, the file damaged with its time
    // an hour back; the office was on the start list of the event's relay,
    // its worker taking part in the exchange.
    void LayDamaged(const FileKind& kind, Damage damage)
    {
        fs::copy(s_folder, ".", fs::copy_options::recursive);
        const std::string whole = TempFolder::Read(kind.file);
        ASSERT_GE(whole.size(), 8u) << "a file with its header";
        if (kind.records)
            ASSERT_GE(whole.size(), 8u + static_cast<size_t>(HeaderField(whole, 4))) << "a file with a record to damage";
        damaged = DamageOf(whole, damage);
        TempFolder::Write(kind.file, damaged);
        if (damage == Damage::FourGiB) {
            const uint64_t recordSize = static_cast<uint64_t>(HeaderField(whole, 4));
            fs::resize_file(kind.file, 8 + (kFourGiB - 8) / recordSize * recordSize);
        }
        fs::last_write_time(kind.file, fs::last_write_time(kind.file) - std::chrono::hours(1));
        time = fs::last_write_time(kind.file);
        StoreProfile({{"ExchangeOff", 1}, {"Tab", kind.tab}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1},
                      {"Relay", 1}});
    }

    // The frame, its worker's passes quick and counted; `made` learns of the
    // frame before it opens the competition.
    CountingFrame& StartWithQuickWorker(const std::function<void(CountingFrame&)>& made = {})
    {
        return static_cast<CountingFrame&>(Start([this, made](CBVResApp& a) {
            auto frame = std::make_unique<CountingFrame>(a);
            frame->configureWorker = [this](CBVResThread& worker) {
                worker.passMs = 2;
                worker.onJobPass = [this](const JobReport& report) {
                    reader = report.role == ExchangeRole::Reader;
                    ++jobs;
                };
            };
            if (made)
                made(*frame);
            return frame;
        }));
    }
    // The worker is elected the reader (after 8 quiet passes and 2 of its
    // claim) unless a settings file it needs is damaged; from then on its
    // every pass runs the exchange and opens the event's files.
    void WorkerTakesPart()
    {
        EXPECT_TRUE(RunEventsUntil([&] { return reader || jobs >= 12; }, kPatienceMs));
    }
    // The frame with its worker taking part; the worker meets the files
    // again twice, and the frame refreshes, two times over.
    CMainFrame& StartAndMeetTheFilesAgain()
    {
        CMainFrame& frame = StartWithQuickWorker();
        WorkerTakesPart();
        for (int cycle = 0; cycle < 2; ++cycle) {
            WorkerPassesTwice();
            frame.RefreshBetweenTimers(REFRESH_TIMER);
            QApplication::processEvents();
        }
        return frame;
    }
    // The worker meets the files again, twice, while the frame's events run.
    void WorkerPassesTwice()
    {
        const int seen = jobs;
        EXPECT_TRUE(RunEventsUntil([&] { return jobs >= seen + 2; }, kPatienceMs));
    }

    NotingPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    std::atomic<int> jobs{0};
    std::atomic<bool> reader{false};
    std::string damaged;
    fs::file_time_type time;
    // The competition, made once for the suite.
    static inline fs::path s_folder;

private:
    static inline std::unique_ptr<TempFolder> s_fixture;
};

class EveryFileEveryDamage : public DamagedFilesFrameTest, public testing::WithParamInterface<Case> {};

TEST_P(EveryFileEveryDamage, TheFileIsNamedOnceOnScreenAndLeftAsItIs)
{
    const FileKind& kind = GetParam().kind;
    const bool newer = GetParam().damage == Damage::Version99;
    LayDamaged(kind, GetParam().damage);
    const std::thread::id screens = std::this_thread::get_id();
    StartAndMeetTheFilesAgain();
    Exit();

    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text, MessageFor(kind.path, newer));
    EXPECT_EQ(prompter.Questions()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(prompter.threads, std::vector<std::thread::id>{screens});
    EXPECT_EQ(TempFolder::Read(kind.file), damaged);
    EXPECT_EQ(fs::last_write_time(kind.file), time);
    const std::string log = TempFolder::Read("BVLog.txt");
    EXPECT_EQ(Occurrences(log, (newer ? "File version is newer than program in " : "Can't read ") + std::string(kind.path)),
              1u)
        << log;
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const FileKind& kind : kKinds)
        for (Damage damage : {Damage::ThreeBytes, Damage::MidRecord, Damage::Random, Damage::Version99,
                              Damage::RecordSizeZero})
            cases.push_back({kind, damage});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = fs::path(info.param.kind.file).filename().string();
    name = name.substr(0, name.find('.'));
    return name + "_" + kDamageNames[static_cast<int>(info.param.damage)];
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, EveryFileEveryDamage, testing::ValuesIn(AllCases()), CaseName);

// A folder or a FIFO in a data file's place (a copy gone wrong, a share
// mounted over it): named once for what it is, with what to take away
// rather than a backup to restore; nobody waits on the FIFO, and what stands
// there is left as it is.
struct WrongKindCase {
    FileKind kind;
    bvtest::WrongKind wrong;
};

class WrongKindInAFilesPlace : public DamagedFilesFrameTest, public testing::WithParamInterface<WrongKindCase> {};

TEST_P(WrongKindInAFilesPlace, ItIsNamedOnceForWhatItIs)
{
    const FileKind& kind = GetParam().kind;
    LayDamaged(kind, Damage::MidRecord);
    bvtest::PutWrongKind(kind.file, GetParam().wrong, 0);
    StartAndMeetTheFilesAgain();
    Exit();

    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text, ResString(IDS_NOT_A_FILE) + " " + kind.path + "\n\n" +
                                                ResString(IDS_FILE_LEFT_ALONE) + "\n" +
                                                ResString(IDS_NOT_A_FILE_ADVICE));
    if (GetParam().wrong == bvtest::WrongKind::Fifo) {
        EXPECT_TRUE(fs::is_fifo(kind.file));
    } else {
        EXPECT_TRUE(fs::is_directory(kind.file));
        EXPECT_EQ(TempFolder::Read(std::string(kind.file) + "/x"), "x");
        EXPECT_EQ(std::distance(fs::directory_iterator(kind.file), fs::directory_iterator()), 1);
    }
    const std::string log = TempFolder::Read("BVLog.txt");
    EXPECT_EQ(Occurrences(log, "Can't read " + std::string(kind.path) + ": not a file"), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, WrongKindInAFilesPlace,
    testing::ValuesIn([] {
        std::vector<WrongKindCase> cases;
        for (const FileKind& kind : {FileKind{"Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc"},
                                     FileKind{"Comp1/Shooter.bvd", ".\\Comp1\\Shooter.bvd"},
                                     FileKind{"Comp1/Exch.bvd", ".\\Comp1\\Exch.bvd"}})
            for (bvtest::WrongKind wrong : {bvtest::WrongKind::Folder, bvtest::WrongKind::Fifo})
                cases.push_back({kind, wrong});
        return cases;
    }()),
    [](const testing::TestParamInfo<WrongKindCase>& info) {
        const std::string name = fs::path(info.param.kind.file).filename().string();
        return name.substr(0, name.find('.')) + (info.param.wrong == bvtest::WrongKind::Folder ? "_Folder" : "_Fifo");
    });

// A file of 4 GiB in whole records (sparse: nothing written), longer than
// its kind holds: named once as damaged and left as it is, and the log
// names it once, however often the refresh and the worker look at it.
class OversizedFile : public DamagedFilesFrameTest, public testing::WithParamInterface<FileKind> {};

TEST_P(OversizedFile, ItIsNamedOnceAndLoggedOnce)
{
    const FileKind& kind = GetParam();
    LayDamaged(kind, Damage::FourGiB);
    const uint64_t length = fs::file_size(kind.file);
    ASSERT_GT(length, kFourGiB - 2008);
    StartAndMeetTheFilesAgain();
    Exit();

    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text, MessageFor(kind.path, false));
    EXPECT_EQ(fs::file_size(kind.file), length);
    EXPECT_EQ(fs::last_write_time(kind.file), time);
    std::string head(damaged.size(), '\0');
    std::ifstream(kind.file, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, damaged);
    const std::string log = TempFolder::Read("BVLog.txt");
    EXPECT_EQ(Occurrences(log, "Can't read " + std::string(kind.path) + ": damaged (larger than "), 1u) << log;
    EXPECT_EQ(Occurrences(log, "larger than"), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, OversizedFile, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<FileKind>& info) {
                             const std::string name = fs::path(info.param.file).filename().string();
                             return name.substr(0, name.find('.'));
                         });

// The range's shots of the corrected cards, damaged: the worker meets the
// file when the range sends the corrected card again. It is named once, with
// what the office loses by going on without it, and left as it is.
class RangeShotsDamaged : public DamagedFilesFrameTest, public testing::WithParamInterface<Damage> {};

TEST_P(RangeShotsDamaged, TheFileIsNamedOnceWithWhatIsLost)
{
    const bool newer = GetParam() == Damage::Version99;
    LayDamaged({"Comp1/Range1.bvd", ".\\Comp1\\Range1.bvd"}, GetParam());
    TempFolder::Write("BV/H1R00101.TXT", "[Res]\r\nSer1=100 90 70\r\n");
    StartWithQuickWorker();
    WorkerTakesPart();
    EXPECT_TRUE(RunEventsUntil([&] { return !prompter.Questions().empty(); }, kPatienceMs));
    WorkerPassesTwice();
    Exit();

    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text,
              ResString(newer ? IDS_NEWER_FILE : IDS_DAMAGED_FILE) + " .\\Comp1\\Range1.bvd\n\n" +
                  ResString(IDS_FILE_LEFT_ALONE) + "\n" + TextRangeShotsLost("Range1.bvd") + "\n" +
                  ResString(newer ? IDS_NEWER_VERSION : IDS_RESTORE_ADVICE));
    EXPECT_EQ(TempFolder::Read("Comp1/Range1.bvd"), damaged);
    EXPECT_EQ(fs::last_write_time("Comp1/Range1.bvd"), time);
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, RangeShotsDamaged,
                         testing::Values(Damage::MidRecord, Damage::Random, Damage::Version99),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(kDamageNames[static_cast<int>(info.param)]);
                         });

// An office that reads the box slowly: the refresh timer and the worker run
// on under it, and no second box comes over it or after it. Two files
// damaged at once are named in the one box.
TEST_F(DamagedFilesFrameTest, RefreshesUnderTheOpenBoxAddNoBox)
{
    LayDamaged({"Comp1/Reg1.bvd", ".\\Comp1\\Reg1.bvd"}, Damage::MidRecord);
    TempFolder::Write("Comp1/Shooter.bvd", "\x01\x02\x03");
    CountingFrame* frame = nullptr;
    prompter.reading = [&](const platform::MessageRequest& request) {
        ASSERT_NE(frame, nullptr);
        SaveFrameWithBox(*frame, request, QMessageBox::Warning, "bvres-damaged-files.png");
        const int refreshes = frame->timerRefreshes;
        EXPECT_TRUE(RunEventsUntil([&] { return frame->timerRefreshes >= refreshes + 2; }, kPatienceMs));
        WorkerTakesPart();
        WorkerPassesTwice();
    };
    StartWithQuickWorker([&frame](CountingFrame& made) { frame = &made; });
    ASSERT_TRUE(RunEventsUntil([&] { return !prompter.Questions().empty(); }, kPatienceMs));
    const int refreshes = frame->timerRefreshes;
    EXPECT_TRUE(RunEventsUntil([&] { return frame->timerRefreshes >= refreshes + 2; }, kPatienceMs));
    Exit();

    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.mostOpen, 1);
    const std::string& text = prompter.Questions()[0].text;
    EXPECT_EQ(text, ResString(IDS_DAMAGED_FILE) + " .\\Comp1\\Shooter.bvd\n" + MessageFor(".\\Comp1\\Reg1.bvd", false))
        << text;
}

// BVRes itself on a damaged file, stopped by the system while its box is
// open: the box ends, the program closes as its window does (its place and
// tab stored) and exits 0; the file is as it was.
TEST_F(DamagedFilesFrameTest, TheProgramStoppedUnderTheBoxEnds)
{
    LayDamaged({"Comp1/Reg1.bvd", ".\\Comp1\\Reg1.bvd"}, Damage::MidRecord);
    ChildProgram bvres({BV_BINARY_DIR "/results/BVRes"},
                       {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + folder.Path() + "/cfg",
                        // Nobody answers: only the stop ends the box.
                        "BV_UNSEEN_ANSWER_MS=600000"},
                       folder.File("bvres.txt"));
    ASSERT_TRUE(bvres.Started());
    const std::string shown = platform::Cp1252ToUtf8(ResString(IDS_DAMAGED_FILE) + " .\\Comp1\\Reg1.bvd");
    ASSERT_TRUE(bvres.WaitForText(shown)) << bvres.Output();
    fs::remove(ProfileFile());
    bvres.Signal(SIGTERM);
    EXPECT_EQ(bvres.WaitForEnd(), 0) << bvres.Output() << " signal " << bvres.EndingSignal();
    EXPECT_NE(TempFolder::Read(ProfileFile()).find("Tab=1"), std::string::npos);
    EXPECT_EQ(TempFolder::Read("Comp1/Reg1.bvd"), damaged);
    EXPECT_EQ(fs::last_write_time("Comp1/Reg1.bvd"), time);
}

// The files the user may not write are left as they were.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// An office folder copied with another owner, or files a copy left
// read-only: the user may read Reg1.bvd and Shooter.bvd but not write them.
// The entries and names are shown as the files hold them, both files are
// named once in one box with what to do, and a typed row is refused with
// the file named; the files keep their bytes.
TEST_F(DamagedFilesFrameTest, FilesTheUserMayNotWriteAreShownAndNamedOnce)
{
    if (bvtest::RanAgainAsNobody())
        return;
    fs::copy(s_folder, ".", fs::copy_options::recursive);
    const char* const files[] = {"Comp1/Reg1.bvd", "Comp1/Shooter.bvd"};
    std::vector<std::string> before;
    for (const char* file : files) {
        fs::permissions(file, kReadOnly);
        before.push_back(TempFolder::Read(file));
    }
    StoreProfile({{"ExchangeOff", 1}, {"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1},
                  {"Relay", 1}, {"Target", 2}});
    CMainFrame& frame = StartAndMeetTheFilesAgain();
    const std::vector<std::string> opened = prompter.Log();
    const std::string named = prompter.Questions().empty() ? "" : prompter.Questions()[0].text;
    // Target 1's entry with its shooter's name and club.
    auto* form = dynamic_cast<CFormStart*>(frame.Panes().PlacedForm(FORMID_START));
    std::vector<std::string> shown;
    std::vector<std::string> refused;
    if (form) {
        for (int column : {kColStartNr, kColName, kColClub})
            shown.push_back(form->CellText(0, column));
        // A new shooter typed onto target 2: refused, the file named.
        prompter.Clear();
        prompter.AnswerMessage(platform::IDOK);
        Activate();
        TypeNewShooterOnSecondTarget(*form);
        for (const auto& question : prompter.Questions())
            refused.push_back(question.text);
    }
    Exit();

    ASSERT_EQ(opened.size(), 1u) << testing::PrintToString(opened);
    EXPECT_EQ(named, ResString(IDS_READ_ONLY_FILE) + " .\\Comp1\\Shooter.bvd\n" + ResString(IDS_READ_ONLY_FILE) +
                         " .\\Comp1\\Reg1.bvd\n\n" + ResString(IDS_READ_ONLY_ADVICE));
    EXPECT_EQ(shown, (std::vector<std::string>{"101", platform::Ansi("Kari Ås"), "Nordre"}));
    ASSERT_EQ(refused.size(), 1u) << testing::PrintToString(refused);
    // The row's files are looked at before anything is written, the event's
    // entries first: the first that may not be written is named.
    EXPECT_NE(refused[0].find("Reg1.bvd"), std::string::npos) << refused[0];
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(TempFolder::Read(files[i]), before[i]) << files[i];
    const std::string log = TempFolder::Read("BVLog.txt");
    EXPECT_EQ(Occurrences(log, "Attempt > 5"), 0u) << log;
}

// The competition's or the event's settings file, read-only the same way:
// the start list shows as the files hold it, the file is named once in one
// box with what to do, and it keeps its bytes.
class ReadOnlySettings : public DamagedFilesFrameTest, public testing::WithParamInterface<FileKind> {};

TEST_P(ReadOnlySettings, TheFileIsShownAndNamedOnce)
{
    if (bvtest::RanAgainAsNobody())
        return;
    const FileKind& kind = GetParam();
    fs::copy(s_folder, ".", fs::copy_options::recursive);
    fs::permissions(kind.file, kReadOnly);
    const std::string before = TempFolder::Read(kind.file);
    StoreProfile({{"ExchangeOff", 1}, {"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1},
                  {"Relay", 1}});
    CMainFrame& frame = StartAndMeetTheFilesAgain();
    std::vector<std::string> shown;
    if (auto* form = dynamic_cast<CFormStart*>(frame.Panes().PlacedForm(FORMID_START)))
        for (int column : {kColStartNr, kColName, kColClub})
            shown.push_back(form->CellText(0, column));
    Exit();

    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text,
              ResString(IDS_READ_ONLY_FILE) + " " + kind.path + "\n\n" + ResString(IDS_READ_ONLY_ADVICE));
    EXPECT_EQ(shown, (std::vector<std::string>{"101", platform::Ansi("Kari Ås"), "Nordre"}));
    EXPECT_EQ(TempFolder::Read(kind.file), before);
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, ReadOnlySettings,
                         testing::Values(FileKind{"Comp1/Comp.bvc", ".\\Comp1\\Comp.bvc"},
                                         FileKind{"Comp1/Event1.bvc", ".\\Comp1\\Event1.bvc"}),
                         [](const testing::TestParamInfo<FileKind>& info) {
                             const std::string name = fs::path(info.param.file).filename().string();
                             return name.substr(0, name.find('.'));
                         });

}  // namespace damagedfilesframe
}  // namespace bvtest
