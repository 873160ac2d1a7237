// The software loader's dialog driven by id on the offscreen platform, on a
// line of its own to bvsim loader units on a pseudo-terminal: packages
// listed and sent with the technician's answers, Stop and closing while a
// load runs, the service commands as bvsim hears them, the port list with
// the USB adapters, and the settings in Admin.ini. The dialog's timer is
// driven by hand, a little faster than its 100 ms.
#include "BusWatch.h"
#include "ModalGuard.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "SoftwarePackage.h"
#include "TempFolder.h"

#include "line/UnitModels.h"
#include "line/ui/BVSWLoad.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Clock.h"
#include "platform/ui/ScriptedPrompter.h"
#include "tools/bvsim/lib/Bus.h"
#include "tools/bvsim/lib/Control.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using bvtest::TempFolder;
using C = CBVSWLoad;

// The COM number the pseudo-terminal is registered under; the port list shows it as "COM4" at
// index 4.
constexpr int kCom = 4;
// Each Tick sleeps this long after the timer call, so TickUntil's default of 3000 ticks allows at
// least 90 seconds of sleep.
constexpr unsigned kTickMs = 30;
const std::string kStandIn = std::string(BV_BINARY_DIR) + "/standin/libftd2xx.so";

void Adapters(const std::string& line)
{
    static auto command = [] {
        void* h = dlopen(kStandIn.c_str(), RTLD_NOW);
        return h ? reinterpret_cast<void (*)(const char*)>(dlsym(h, "BvFtd2xxCommand")) : nullptr;
    }();
    ASSERT_NE(command, nullptr);
    command(line.c_str());
}

class LoaderDialogTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        bvtest::QtApp();
        platform::SetPrompter(&prompter);
        setenv("BV_FTD2XX", kStandIn.c_str(), 1);
        Adapters("reset");
        std::filesystem::copy_file(BV_BINARY_DIR "/lang/BVRange.bvt", "BVRange.bvt");
        ASSERT_EQ(texts.Load("BVRange.bvt", "NO"), 0);
        ASSERT_GT(texts.GetCount(), 0);
    }
    // The dialog goes first, so it closes its line while the bus is still running. Clearing COM4
    // keeps the next test from reaching this pseudo-terminal.
    void TearDown() override
    {
        dialog.reset();
        if (bus)
            bus->Stop();
        platform::SetComDevice(kCom, "");
        platform::SetPrompter(nullptr);
        unsetenv("BV_FTD2XX");
    }

    // Loader units on lanes of a bus in the addressing mode of their kind.
    void StartBus(int addressing, std::initializer_list<int> lanes)
    {
        // The bus owns the master end through the SerialPort, and the slave path is registered as
        // COM4 further down. Choosing COM4 in the dialog therefore talks to these simulated units.
        ASSERT_EQ(pty.Open(), 0);
        auto master = std::make_unique<platform::SerialPort>();
        ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
        bvsim::BusOptions options;
        options.addressingMode = addressing;
        bus = std::make_unique<bvsim::Bus>(std::move(master), options);
        // busLog is shared between this listener and Heard, and both touch it only while holding
        // lock.
        bus->SetListener([this](const bvsim::BusEvent& e) {
            std::lock_guard<std::mutex> hold(lock);
            busLog.push_back(bvsim::FormatEvent(e));
        });
        // Each lane gets a unit that is set up as a loader; any failure stops the set-up at once.
        for (int lane : lanes) {
            ASSERT_TRUE(bus->AddUnit(lane));
            ASSERT_TRUE(bus->SetLoader(lane, true));
            ASSERT_TRUE(bus->SetTwin(lane, lane));
        }
        // The bus must run before COM4 points at it, so the dialog never opens a line that nobody
        // serves.
        ASSERT_EQ(bus->Start(), 0);
        platform::SetComDevice(kCom, pty.SlavePath());
    }
    void Open()
    {
        dialog = std::make_unique<CBVSWLoad>();
        ASSERT_TRUE(dialog->Create());
        dialog->ShowWindow(true);
    }
    // Lanes, port and kind chosen as the technician does.
    void Choose(int first, int last, int port, int kindButton)
    {
        // The kind button goes last, because clicking a kind is what checks the port and opens the
        // line (see the refusals in the ports test).
        Item(C::IDC_FROM).setText(std::to_string(first));
        Item(C::IDC_TO).setText(std::to_string(last));
        Item(C::IDC_PORT).choose(port);
        Item(kindButton).click();
    }
    platform::Control Item(int id) { return dialog->item(id); }
    SoftwareLoader& Loader() { return dialog->Loader(); }
    std::string Text(const char* key) { return texts.GetText(key); }
    std::string Cell(int row, int column) { return Item(C::IDC_LIST).itemText(row, column); }

    // OnTimer is called directly rather than through Qt's timer. The highest progress position is
    // kept because the bar drops back to 0 when a load ends.
    void Tick()
    {
        dialog->OnTimer(C::kTimer);
        highestProgress = std::max(highestProgress, Item(C::IDC_PROGRESS).pos());
        platform::SleepMs(kTickMs);
    }
    // Ticks until done, or at once false when the line and the units cannot
    // talk (see BusWatch.h).
    bool TickUntil(const std::function<bool()>& done, int most = 3000)
    {
        // Checks for a bus fault before every tick, so a broken line fails at once instead of
        // using up all the ticks.
        for (int k = 0; k < most && !done(); ++k) {
            if (const std::string fault = bvtest::BusFault(*bus); !fault.empty()) {
                ADD_FAILURE() << fault;
                return false;
            }
            Tick();
        }
        // Checks done() again after the loop, so running out of ticks returns false.
        return done();
    }
    // True once every lane from first to last, both included, takes part in the loader.
    bool AllTakePart(int first, int last)
    {
        return TickUntil([&] {
            for (int lane = first; lane <= last; ++lane)
                if (!Loader().TakesPart(lane))
                    return false;
            return true;
        });
    }
    // busLog keeps every event since the bus started, so a line heard earlier in the test also
    // counts here.
    bool Heard(const std::string& line)
    {
        return bvtest::WaitOnBus(
            *bus,
            [&] {
                std::lock_guard<std::mutex> hold(lock);
                return std::find(busLog.begin(), busLog.end(), line) != busLog.end();
            },
            10000);
    }
    // Collects the text of every entry of a list control, in display order.
    std::vector<std::string> Entries(int id)
    {
        std::vector<std::string> all;
        for (int k = 0; k < Item(id).count(); ++k)
            all.push_back(Item(id).itemText(k));
        return all;
    }
    // What a unit holds compared with the image by srec_cmp.
    void ExpectUnitHolds(int lane, const std::string& image)
    {
        std::string records;
        bus->InspectLoader(lane, [&](const bvsim::LoaderUnit& u) { records = u.ImageRecords(); });
        TempFolder::Write("source.s28", image);
        TempFolder::Write("unit.s28", records);
        int same = -1;
        std::string said = bvtest::RunCommand("srec_cmp source.s28 -motorola unit.s28 -motorola 2>&1", &same);
        EXPECT_EQ(same, 0) << "lane " << lane << ": " << said;
    }
    // Gives an empty string when no question has been asked yet.
    std::string LastQuestion() { return prompter.Questions().empty() ? "" : prompter.Questions().back().text; }

    platform::ScriptedPrompter prompter;
    CLanguageTable texts;
    platform::PseudoTerminal pty;
    std::unique_ptr<bvsim::Bus> bus;
    std::unique_ptr<CBVSWLoad> dialog;
    std::mutex lock;
    std::vector<std::string> busLog;
    int highestProgress = 0;
};

TEST_F(LoaderDialogTest, AZippedAndASelfExtractingPackageGoToEveryUnit)
{
    // Addressing mode 1, with display units on lanes 1 to 3.
    StartBus(1, {1, 2, 3});
    std::string newer = bvtest::VersionedImage(2, 8, 30, 4);
    std::string older = bvtest::VersionedImage(1, 5, 12, 2);
    // Only the two DU-NO packages will be offered. DU-SE is in another language and CU belongs to
    // another kind of units.
    ASSERT_TRUE(bvtest::MakeSoftwarePackage("DU-NO0208.ZIP", "Display.s28", newer, false));
    ASSERT_TRUE(bvtest::MakeSoftwarePackage("DU-NO0105.EXE", "Display.s28", older, true));
    ASSERT_TRUE(bvtest::MakeSoftwarePackage("DU-SE0208.ZIP", "Display.s28", newer, false));
    ASSERT_TRUE(bvtest::MakeSoftwarePackage("CU-NO0301.ZIP", "Lydskive.s28", newer, false));
    Open();
    EXPECT_EQ(dialog->Caption(), Text("C_BVSWLOAD_STRING_CAPTION"));
    EXPECT_EQ(Item(C::IDC_SEND).text(), Text("C_BVSWLOAD_STRING_BUTTON_SEND"));
    EXPECT_EQ(Item(C::IDC_GREEN).text(), "Gr\xF8nn (F7)");
    // Send stays disabled until a kind of units is chosen.
    EXPECT_FALSE(Item(C::IDC_SEND).enabled());

    Choose(1, 3, kCom, C::IDC_KIND_DISPLAY);
    ASSERT_EQ(Loader().Kind(), SoftwareLoader::kDisplayUnits);
    ASSERT_EQ(Item(C::IDC_LIST).count(), 3);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, SoftwareLoader::kColComment), Text("C_BVSWLOAD_STRING_SEND_VERSION"));
    // One more tick after every lane takes part lets the version answers fill the comment column.
    ASSERT_TRUE(AllTakePart(1, 3));
    Tick();
    EXPECT_EQ(Cell(2, SoftwareLoader::kColComment), "2.07 14.03.2011");
    // The display packages in the loader's language, the last one chosen.
    EXPECT_EQ(Item(C::IDC_LANGUAGE).itemText(Item(C::IDC_LANGUAGE).selection()), "NO");
    EXPECT_EQ(Entries(C::IDC_PACKAGE), (std::vector<std::string>{"DU-NO0105", "DU-NO0208"}));
    // Selection 1 is the last package in name order, DU-NO0208.
    EXPECT_EQ(Item(C::IDC_PACKAGE).selection(), 1);

    // The newer package: one question, with its version, answered Yes.
    prompter.AnswerMessage(platform::IDYES);
    Item(C::IDC_SEND).click();
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(LastQuestion(), Text("C_BVSWLOAD_STRING_ASKSW") + "DU-NO0208 2.08 14/3-2011 ?\r\n");
    EXPECT_EQ(prompter.Questions()[0].icon, platform::MessageIcon::Question);
    ASSERT_TRUE(Loader().Loading());
    // The info field shows first pass + rest = total. For example, 40 first-pass blocks out of 50
    // would read "40+10=50".
    int blocks = Loader().Image()->TotalBlocks();
    int firstPass = Loader().Image()->FirstPassBlocks();
    EXPECT_EQ(Item(C::IDC_INFO).text(),
              std::to_string(firstPass) + "+" + std::to_string(blocks - firstPass) + "=" + std::to_string(blocks));
    EXPECT_FALSE(Item(C::IDC_PORT).enabled());
    EXPECT_FALSE(Item(C::IDC_SEND).enabled());
    EXPECT_TRUE(Item(C::IDC_STOP).enabled());

    // Closing is refused while it runs.
    Item(C::IDC_EXIT).click();
    EXPECT_EQ(LastQuestion(), Text("C_BVSWLOAD_STRING_MSG_ACTIVE"));
    EXPECT_TRUE(dialog->isVisible());

    bool screenshot = false;
    ASSERT_TRUE(TickUntil([&] {
        // At most one picture is taken, in the middle of the load: while the state is 0x42 and the
        // progress is past 12.
        if (!screenshot && Loader().State() == 0x42 && Item(C::IDC_PROGRESS).pos() > 12) {
            EXPECT_TRUE(dialog->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("software-loader.png"))));
            screenshot = true;
        }
        // The loop waits for state 1, the state the loader is in after a load, a Stop or a refused
        // send.
        return Loader().State() == 1;
    }));
    EXPECT_TRUE(screenshot);
    // The bar reached the full block count before it was reset to 0.
    EXPECT_EQ(highestProgress, blocks);
    EXPECT_EQ(Item(C::IDC_PROGRESS).pos(), 0);
    EXPECT_EQ(Item(C::IDC_INFO).text(), "");
    for (int row = 0; row < 3; ++row) {
        std::string sent = Cell(row, SoftwareLoader::kColSent);
        // Finished, or cleared by the answer to a commit sent again.
        EXPECT_TRUE(sent == Text("C_BVSWLOAD_STRING_MSG_FINISH") || sent.empty()) << row << " " << sent;
    }
    EXPECT_TRUE(Item(C::IDC_SEND).enabled());
    for (int lane = 1; lane <= 3; ++lane)
        ExpectUnitHolds(lane, newer);

    // The older, self-extracting package asks whether it is to go at all.
    Item(C::IDC_PACKAGE).choose(0);
    prompter.Clear();
    // Two Yes answers are queued: one for the version question and one for ASKOLD, which is asked
    // because the units now hold the newer image.
    prompter.AnswerMessage(platform::IDYES).AnswerMessage(platform::IDYES);
    Item(C::IDC_SEND).click();
    ASSERT_EQ(prompter.Questions().size(), 2u);
    EXPECT_EQ(prompter.Questions()[0].text, Text("C_BVSWLOAD_STRING_ASKSW") + "DU-NO0105 1.05 14/3-2011 ?\r\n");
    EXPECT_EQ(LastQuestion(), Text("C_BVSWLOAD_STRING_ASKOLD"));
    ASSERT_TRUE(TickUntil([&] { return Loader().State() == 1; }));
    for (int lane = 1; lane <= 3; ++lane)
        ExpectUnitHolds(lane, older);
    // Both queued answers were used up.
    EXPECT_EQ(prompter.Unanswered(), 0);

    // Back to the newer one, which no unit has: a No ends it untouched.
    Item(C::IDC_PACKAGE).choose(1);
    prompter.Clear();
    prompter.AnswerMessage(platform::IDNO);
    Item(C::IDC_SEND).click();
    EXPECT_EQ(Loader().State(), 1);
    EXPECT_EQ(Loader().Image(), nullptr);
}

TEST_F(LoaderDialogTest, StopAsksWhileLoadingAndClosingWaitsForIt)
{
    // Only lane 1 has a unit, while the dialog asks for lanes 11 and 12, so no version answer ever
    // comes.
    StartBus(1, {1});
    ASSERT_TRUE(bvtest::MakeSoftwarePackage("DU-EN0208.ZIP", "Display.s28", bvtest::VersionedImage(2, 8, 4, 1), false));
    // The damaged file is still listed, since the listing goes by name.
    TempFolder::Write("DU-EN0209.ZIP", "damaged");
    Open();
    // Lanes without units: nobody answers the version request.
    Choose(11, 12, kCom, C::IDC_KIND_DISPLAY);
    // Index 4 of the language list is EN, as the package list below confirms.
    Item(C::IDC_LANGUAGE).choose(4);  // EN
    EXPECT_EQ(Entries(C::IDC_PACKAGE), (std::vector<std::string>{"DU-EN0208", "DU-EN0209"}));
    // The last package, the damaged DU-EN0209, is selected, and sending it raises the RetVal
    // message.
    Item(C::IDC_SEND).click();
    EXPECT_EQ(LastQuestion(), Text("RetVal"));
    Item(C::IDC_PACKAGE).choose(0);
    prompter.AnswerMessage(platform::IDYES).AnswerMessage(platform::IDYES);
    Item(C::IDC_SEND).click();
    EXPECT_EQ(LastQuestion(), Text("C_BVSWLOAD_STRING_NOUNIT"));
    // The load does not end: the state is still 0x41 rather than 1, and lane 12 still takes part.
    ASSERT_EQ(Loader().State(), 0x41);
    EXPECT_TRUE(Loader().TakesPart(12));
    EXPECT_EQ(Cell(1, SoftwareLoader::kColSent), Text("C_BVSWLOAD_STRING_PREPARE1"));

    prompter.Clear();
    // A No to ASKSTOP leaves the load running; the Yes that follows ends it with state 1 and
    // resets the bar.
    prompter.AnswerMessage(platform::IDNO);
    Item(C::IDC_STOP).click();
    EXPECT_EQ(LastQuestion(), Text("C_BVSWLOAD_STRING_ASKSTOP"));
    EXPECT_EQ(Loader().State(), 0x41);
    prompter.AnswerMessage(platform::IDYES);
    Item(C::IDC_STOP).click();
    EXPECT_EQ(Loader().State(), 1);
    EXPECT_EQ(Cell(0, SoftwareLoader::kColComment), Text("C_BVSWLOAD_STRING_SEND_STOP"));
    EXPECT_EQ(Item(C::IDC_PROGRESS).pos(), 0);

    // Idle again: Escape closes it, and the line with it.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Loader().LineOpen());
    EXPECT_EQ(prompter.Unanswered(), 0);
}

TEST_F(LoaderDialogTest, ServiceCommandsReachTheControllersAsBytes)
{
    // Addressing mode 3, with controllers on lanes 7 and 8.
    StartBus(3, {7, 8});
    Open();
    Choose(7, 8, kCom, C::IDC_KIND_CONTROLLER);
    ASSERT_TRUE(AllTakePart(7, 8));
    // The unit-id field starts at the first chosen lane.
    EXPECT_EQ(Item(C::IDC_UNITID).text(), "7");

    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> heard;
    };
    // Each case runs its action and then must hear all its lines. Because busLog keeps everything,
    // the order between lines and between cases is not checked.
    const Case cases[] = {
        {"set id 7", [&] { Item(C::IDC_SETID).click(); }, {"bcast 40 32 07 80 22 02"}},
        {"set id 8",
         [&] {
             Item(C::IDC_UNITID).setText("8");
             // F4 triggers the same set-id as the button, here with id 8.
             QTest::keyClick(dialog.get(), Qt::Key_F4);
         },
         {"bcast 40 32 08 80 2C 02", "cmd 8 40 60 08 42 03 00"}},
        {"green", [&] { Item(C::IDC_GREEN).click(); },
         {"bcast 40 4D 07 02 82 00 00 00 15 01 64 FF", "bcast 40 4D 08 02 84 00 00 00 15 01 64 FF"}},
        {"red by its key", [&] { QTest::keyClick(dialog.get(), Qt::Key_F8); },
         {"bcast 40 4D 07 02 82 00 00 00 15 02 FF 64"}},
        {"sensor set-up, small-bore type 9",
         [&] {
             // Entry 10 of the unit types has code 9, as the check further down confirms.
             Item(C::IDC_UNITTYPE).choose(10);
             Item(C::IDC_SENSOR).click();
         },
         {"cmd 7 40 3C 07 85 01 00 05 05 00 00",
          "cmd 8 40 33 08 09 25 80 25 80 00 64 12 C0 12 C0 0D 00 00 02", "cmd 8 40 34 08"}},
        {"fall figures 1 and 3",
         [&] {
             Item(C::IDC_FIGURE1).click();
             // The figure buttons have consecutive ids, so IDC_FIGURE1 + 2 is figure 3.
             Item(C::IDC_FIGURE1 + 2).click();
             Item(C::IDC_SETFALL).click();
         },
         {"bcast 40 47 00 80 E5 FF"}},
        {"band advance", [&] { Item(C::IDC_ADVANCE).click(); }, {"bcast 40 5D 00 01"}},
    };
    for (const Case& c : cases) {
        c.act();
        for (const std::string& line : c.heard)
            EXPECT_TRUE(Heard(line)) << c.name << ": " << line;
    }
    ASSERT_EQ(kUnitTypes[10].code, 9);
    // After the sensor set-up for type 9 the small-bore box is ticked and the frequency reads 5.
    EXPECT_EQ(Item(C::IDC_SMALLBORE).check(), 1);
    EXPECT_EQ(Item(C::IDC_FREQUENCY).text(), "5");
    EXPECT_EQ(Cell(0, SoftwareLoader::kColSent), "Fremtrekk");

    // Configuration and counters come back into the comments.
    Item(C::IDC_GETCOUNTERS).click();
    // The counters arrive in a fixed-width text form.
    ASSERT_TRUE(TickUntil([&] { return Cell(1, SoftwareLoader::kColComment) == "S= 12345 E=   678"; }));
    Item(C::IDC_GETCONFIG).click();
    // rfind(..., 0) == 0 is a starts-with test on the model name.
    ASSERT_TRUE(TickUntil([&] { return Cell(0, SoftwareLoader::kColComment).rfind(HardwareModelName(8), 0) == 0; }));
    EXPECT_TRUE(prompter.Questions().empty());

    // Display units are no target controllers: nothing goes out.
    Item(C::IDC_KIND_DISPLAY).click();
    // Counts the broadcasts whose second byte is 0x4D, as in the green and red lines above.
    auto lampMessages = [&] {
        std::vector<bvsim::Bytes> all = bus->BroadcastsHeard();
        return std::count_if(all.begin(), all.end(), [](const bvsim::Bytes& b) { return b.size() > 1 && b[1] == 0x4D; });
    };
    auto before = lampMessages();
    Item(C::IDC_GREEN).click();
    // With display units chosen, green is refused with an exclamation message.
    EXPECT_EQ(LastQuestion(), "Ikke gravkontroller");
    EXPECT_EQ(prompter.Questions().back().icon, platform::MessageIcon::Exclamation);
    // Five ticks give anything queued a chance to go out before the count is compared.
    for (int k = 0; k < 5; ++k)
        Tick();
    EXPECT_EQ(lampMessages(), before);
}

TEST_F(LoaderDialogTest, PortsListTheAdaptersAndRefuseAShortUsbNr)
{
    // Only adapters named with BV show in the port list, in the order they were added, so XY100001
    // is left out.
    Adapters("adapter BV100042");
    Adapters("adapter BV100007");
    Adapters("adapter XY100001");
    Open();
    std::vector<std::string> ports = Entries(C::IDC_PORT);
    ASSERT_EQ(ports.size(), 13u);
    EXPECT_EQ(ports[0], "");
    EXPECT_EQ(ports[4], "COM4");
    EXPECT_EQ(ports[10], "USB");
    EXPECT_EQ(ports[11], "BV100042");
    EXPECT_EQ(ports[12], "BV100007");
    // The item data of the BV100042 entry is kAdapterData plus 42.
    EXPECT_EQ(Item(C::IDC_PORT).itemData(11), C::kAdapterData + 42);

    struct Case {
        const char* name;
        int port;
        const char* usbNr;
        const char* key;
    };
    // Each refusal resets the kind to none and leaves the line closed. Port 0 gives NOPORT. The
    // USB entry gives NOUSBNR when the USB number has seven characters or the number 0.
    const Case refusals[] = {
        {"no port", 0, "", "C_BVSWLOAD_STRING_NOPORT"},
        {"seven characters", 10, "BV10004", "C_BVSWLOAD_STRING_NOUSBNR"},
        {"number 0", 10, "BV100000", "C_BVSWLOAD_STRING_NOUSBNR"},
    };
    for (const Case& c : refusals) {
        Item(C::IDC_PORT).choose(c.port);
        Item(C::IDC_USBNR).setText(c.usbNr);
        Item(C::IDC_KIND_CONTROLLER).click();
        EXPECT_EQ(LastQuestion(), Text(c.key)) << c.name;
        EXPECT_EQ(Loader().Kind(), SoftwareLoader::kNone) << c.name;
        EXPECT_EQ(Item(C::IDC_KIND_NONE).selection(), 0) << c.name;
        EXPECT_FALSE(Loader().LineOpen()) << c.name;
    }
    // An adapter of the list stands for the USB port with its name.
    Item(C::IDC_PORT).choose(12);
    EXPECT_EQ(Item(C::IDC_USBNR).text(), "BV100007");
    EXPECT_EQ(dialog->PortChoice(), C::kUsbEntry);
    EXPECT_EQ(dialog->m_usbNr, "BV100007");

    // Without the USB driver the serial ports still work.
    dialog.reset();
    setenv("BV_FTD2XX", folder.File("none.so").c_str(), 1);
    prompter.Clear();
    Open();
    // The missing driver raises one "Obs!" message. The list then holds 11 entries: the adapters
    // are gone, but the USB entry at index 10 stays.
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].caption, "Obs!");
    EXPECT_EQ(Entries(C::IDC_PORT).size(), 11u);
    EXPECT_EQ(Item(C::IDC_LIST).columnCount(), 5);
    EXPECT_EQ(Item(C::IDC_UNITTYPE).count(), 15);
}

TEST_F(LoaderDialogTest, SettingsComeFromAdminIniAndGoBack)
{
    TempFolder::Write("Admin.ini", "[Admin]\r\nUsbNr=BV100001\r\nFirst=7\r\nLast=12\r\nCom=4\r\nSensor=9\r\n");
    // As the range control's administration runs it, with its own adapter.
    bool checked = false;
    // A zero delay runs this once RunLoader's modal loop has started. If no loader is active,
    // checked stays false and the check after RunLoader fails.
    QTimer::singleShot(0, [&] {
        auto* loader = dynamic_cast<CBVSWLoad*>(QApplication::activeModalWidget());
        if (!loader)
            return;
        checked = true;
        EXPECT_EQ(loader->LanguageCode(), "EN");
        EXPECT_EQ(loader->Caption(), "Software loader");
        // RunLoader's arguments win over the file: the USB entry (selection 10) and BV100033
        // replace Com=4 and the stored UsbNr. First, Last and Sensor come from Admin.ini.
        EXPECT_EQ(loader->item(C::IDC_PORT).selection(), 10);
        EXPECT_EQ(loader->item(C::IDC_USBNR).text(), "BV100033");
        EXPECT_EQ(loader->item(C::IDC_FROM).text(), "7");
        EXPECT_EQ(loader->item(C::IDC_TO).text(), "12");
        EXPECT_EQ(loader->item(C::IDC_UNITTYPE).selection(), 9);
        // An unknown key gives an empty text and writes a not-found line to BVLog.txt, checked at
        // the end.
        EXPECT_EQ(loader->GetText("0"), "");
        EXPECT_EQ(loader->GetText("C_BVSWLOAD_NO_SUCH_KEY"), "");
        // These edits and the port and USB number from the arguments are written back to Admin.ini
        // on exit.
        loader->item(C::IDC_TO).setText("9");
        loader->item(C::IDC_UNITTYPE).choose(3);
        loader->item(C::IDC_EXIT).click();
    });
    const bvtest::ExpectModal loaderRuns(C::IDD);
    // Closing by the exit button still returns IDOK.
    EXPECT_EQ(CBVSWLoad::RunLoader(nullptr, "EN", {}, C::kUsbEntry, "BV100033"), platform::IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(TempFolder::Read("Admin.ini"), "[Admin]\r\nUsbNr=BV100033\r\nFirst=7\r\nLast=9\r\nCom=10\r\nSensor=3\r\n");
    EXPECT_NE(TempFolder::Read("BVLog.txt").find("String NO.C_BVSWLOAD_NO_SUCH_KEY not found"), std::string::npos);
}

}  // namespace
