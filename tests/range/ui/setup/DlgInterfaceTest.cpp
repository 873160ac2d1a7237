// The interface dialog on a range folder: what OK writes of the range
// configuration (read back with bvtool), the channel set-ups it refuses,
// the exchange folder, the USB adapter list against our stand-in of the
// driver library, the outside system's range type, help and the picture of
// the screen.
#include "ModalGuard.h"
#include "ScopedEnv.h"
#include "tests/range/setup/SetupFixture.h"

#include "foundation/settings/RangeSettings.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Codepage.h"
#include "range/ui/setup/DlgInterface.h"

#include <QTest>

#include <cstdlib>
#include <fstream>
#include <dlfcn.h>

namespace interface_dialog_test {

using platform::IDCANCEL;
using platform::IDOK;
using D = CDlgInterface;

// The library whose path BV_FTD2XX carries for every test; StandIn sends it commands, and its
// adapters are what the dialog's refresh lists.
const std::string kStandIn = std::string(BV_BINARY_DIR) + "/standin/libftd2xx.so";

// Sends one text command, such as "reset" or "adapter BV100777", to the library at kStandIn
// through its BvFtd2xxCommand entry.
void StandIn(const std::string& line)
{
    // Loaded once per process and never closed; if the first dlopen or dlsym fails, command stays
    // null and every later call fails the assertion below.
    static auto command = [] {
        void* h = dlopen(kStandIn.c_str(), RTLD_NOW);
        return h ? reinterpret_cast<void (*)(const char*)>(dlsym(h, "BvFtd2xxCommand")) : nullptr;
    }();
    // ASSERT returns from this void function only, so the calling test goes on; dlerror() gives
    // the loader's reason for the failure.
    ASSERT_NE(command, nullptr) << dlerror();
    command(line.c_str());
}

class DlgInterfaceTest : public bvtest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // The dialog takes the driver library's path from BV_FTD2XX; TheUsbAdapterList repoints it
        // at a path with no library to reach the dialog's no-driver message.
        setenv("BV_FTD2XX", kStandIn.c_str(), 1);
        // Adapters announced with "adapter ..." in one test must not show in the next test's
        // refresh.
        StandIn("reset");
    }
    void TearDown() override
    {
        // The dialog is destroyed before the ports and the environment are cleared, so none of it
        // outlives the fixture.
        dlg.reset();
        // OK hands the COM map to the ports; the next test starts without it.
        for (int n = 1; n <= ComPortMap::kPorts; ++n)
            platform::SetProfileComDevice(n, "");
        // Clears again on the way out, so a test that runs outside this fixture sees no adapters
        // left behind.
        StandIn("reset");
        unsetenv("BV_FTD2XX");
        SetupTest::TearDown();
    }

    // The dialog as the frame runs it, with the officer's doings.
    int Run(const std::function<void(D&)>& officer)
    {
        // A fresh dialog each run, with empty frame hooks, so a second Run in one test reads only
        // what the first run wrote to the files and the profile.
        dlg = std::make_unique<D>(nullptr, *objects, D::FrameHooks{});
        // Only a test that set deviceFolder swaps the dialog's device folder; the others keep its
        // own.
        if (!deviceFolder.empty())
            dlg->deviceFolder = deviceFolder;
        // Runs the dialog modally, plays the officer's steps inside it and returns how it closed,
        // IDOK or IDCANCEL.
        return bvtest::RunScripted(*dlg, [this, officer] { officer(*dlg); });
    }
    // k is the 0-based channel row, device the index in that row's device list; first and last are
    // typed as text, the way an officer enters them.
    static void Channel(D& d, int k, int device, int first, int last)
    {
        d.item(D::kDevice[k]).choose(device);
        d.item(D::kFirst[k]).setText(std::to_string(first));
        d.item(D::kLast[k]).setText(std::to_string(last));
    }
    // The texts of a list control in list order, for comparing a whole list at once.
    static std::vector<std::string> Entries(D& d, int id)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.item(id).count(); ++i)
            out.push_back(d.item(id).itemText(i));
        return out;
    }

    std::unique_ptr<D> dlg;
    std::string deviceFolder;  // the machine's /dev when empty
};

TEST_F(DlgInterfaceTest, OKWritesTheRangeConfiguration)
{
    // Gives the dialog a range type list to load; channel 3's device 10 is set below, and the
    // reopened dialog shows the range type list.
    bvtest::TempFolder::Write("DADErevo.ini", "[RangeTypes]\r\n4=Rifle 300 m\r\n");
    const std::string folder = "C:\\Results\\" + std::string(240, 'f');  // 251 characters
    ASSERT_EQ(Run([&](D& d) {
                  EXPECT_EQ(d.Caption(), "Interface");
                  EXPECT_TRUE(d.item(D::IDC_SEARCH).visible());
                  d.item(D::IDC_USB_NAME).setText("BV100042");
                  d.item(D::IDC_USB_ADD).click();
                  Channel(d, 0, 3, 1, 10);
                  // Device index 11 is the first entry after the fixed ones, so the adapter added
                  // just above lands there as "USB: BV100042".
                  Channel(d, 1, 11, 11, 20);  // the adapter just added
                  Channel(d, 2, 10, 21, 100);
                  d.item(D::IDC_USER).setText("Brevandi skytterlag");
                  d.item(D::IDC_SPONSOR).setText("Sponsored by the local bakery and the sports shop ");
                  d.item(D::IDC_RANGE).setText(platform::Ansi("Ørneredet"));
                  d.item(D::IDC_PROGRAM).choose(0);
                  d.item(D::IDC_FOLDER).setText(folder);
                  d.item(D::IDC_EXTERNAL0 + 2).click();
                  d.item(D::IDC_MOTOR).setCheck(0);
                  d.item(D::IDC_SIMULATE).click();
                  // OK must close the dialog with IDOK without asking anything; the check after
                  // the run holds the prompter to no questions at all.
                  d.item(D::IDC_OK).click();
              }),
              IDOK);
    EXPECT_TRUE(prompter.Questions().empty()) << testing::PrintToString(prompter.Log());
    const std::string f = "BVLeder.bvc";
    // Each channel row is stored as "device first last"; items 530 to 533 hold channels 1 to 4,
    // and 533 is empty since channel 4 was left unset.
    EXPECT_EQ(CfgBytes(f, 1, 1, 530), "3 1 10");
    EXPECT_EQ(CfgBytes(f, 1, 1, 531), "11 11 20");
    EXPECT_EQ(CfgBytes(f, 1, 1, 532), "10 21 100");
    EXPECT_EQ(CfgBytes(f, 1, 1, 533), "");
    // Program 0 appends "\BV\" to the folder typed: 251 characters plus 4 gives 255.
    const std::string stored = folder + "\\BV\\";
    std::vector<Item> items;
    std::vector<std::string> expected;
    // The folder is stored in 30-character pieces in items 570 to 578; for 255 characters the
    // pieces at 0 to 210 are full and the ninth, from 240, holds the last 15.
    for (int i = 0; i < 9; ++i) {
        size_t from = static_cast<size_t>(i) * 30;
        items.push_back({1, 1, 570 + i});
        expected.push_back(from < stored.size() ? stored.substr(from, 30) : "");
    }
    // The sponsor text is split the same way: its first 30 characters, ending in the blank after
    // "bakery", go to 621 and the last 20 to 622. Among 530 to 533 of section 2, only the channel
    // on the adapter is non-zero. Item 539 lists the adapters and ends with an empty entry.
    const std::pair<Item, const char*> rest[] = {
        {{1, 1, 621}, "Sponsored by the local bakery "}, {{1, 1, 622}, "and the sports shop "},
        {{1, 1, 500}, "Brevandi skytterlag"}, {{1, 1, 501}, "Ørneredet"},
        {{1, 1, 15}, "0"}, {{1, 1, 1}, "2"}, {{1, 1, 2}, "0"}, {{1, 1, 3}, "1"},
        {{1, 2, 530}, "0"}, {{1, 2, 531}, "42"}, {{1, 2, 532}, "0"}, {{1, 2, 533}, "0"},
        {{1, 1, 539}, "BV100042"}, {{1, 2, 539}, ""},
    };
    for (const auto& [item, value] : rest) {
        items.push_back(item);
        expected.push_back(value);
    }
    EXPECT_EQ(CfgItems(f, items), expected);

    // Opened again, the dialog shows what it wrote.
    Run([&](D& d) {
        // Reopened, channel 2 still selects index 11, and the adapter written to the list names
        // that entry.
        EXPECT_EQ(d.item(D::kDevice[1]).selection(), 11);
        EXPECT_EQ(d.item(D::kDevice[1]).itemText(11), "USB: BV100042");
        EXPECT_EQ(d.item(D::kFirst[2]).text(), "21");
        EXPECT_EQ(d.item(D::kLast[2]).text(), "100");
        EXPECT_EQ(d.item(D::IDC_FOLDER).text(), stored);
        EXPECT_EQ(d.item(D::IDC_EXTERNAL0).selection(), 2);
        EXPECT_TRUE(d.item(D::IDC_RANGETYPE).visible());
        d.item(D::IDC_CANCEL).click();
    });
}

// Each case sets channel rows, clicks OK and expects the single refusal message, after which the
// dialog is still open and only Cancel closes it.
TEST_F(DlgInterfaceTest, ChannelSetUpsThatCannotRunAreRefused)
{
    struct Row {
        int device, first, last;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* message;
    };
    const Case cases[] = {
        {"same COM", {{3, 1, 10}, {3, 11, 20}}, "The same port is used twice, channel 2"},
        {"first above last on channel 4", {{1, 1, 10}, {0, 1, 10}, {0, 1, 10}, {4, 40, 31}},
         "The first lane is above the last, channel 4"},
        {"overlap", {{1, 1, 10}, {2, 5, 20}}, "The lanes overlap another channel's, channel 2"},
        {"containment", {{1, 1, 20}, {2, 5, 8}}, "The lanes overlap another channel's, channel 2"},
        {"same adapter", {{11, 1, 10}, {11, 11, 20}}, "The same USB adapter is used twice, channel 2"},
        {"lane 101", {{1, 1, 101}}, "Enter a whole number from 1 to 100."},
    };
    // Stored before every case, so a refused OK can be seen to leave channel 1 as written here;
    // device 11 in "same adapter" is the one stored adapter.
    CRangeSettings::WriteChannel(Range(), 0, {5, 1, 4});
    UsbAdapterList::Write(Range(), {"BV100042"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        // One OK answer is queued per case for its one message; a second message would find none
        // and show in the count below.
        prompter.AnswerMessage(IDOK);
        EXPECT_EQ(Run([&c](D& d) {
                      for (size_t k = 0; k < c.rows.size(); ++k)
                          Channel(d, static_cast<int>(k), c.rows[k].device, c.rows[k].first, c.rows[k].last);
                      d.item(D::IDC_OK).click();
                      // After a refusal the dialog stays open, so the run ends through Cancel with
                      // IDCANCEL.
                      EXPECT_TRUE(d.isVisible());
                      d.item(D::IDC_CANCEL).click();
                  }),
                  IDCANCEL);
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].text, c.message);
        // Opening the file by path reads what is on disk, apart from Range(); the raw channel item
        // must still be what WriteChannel stored above.
        CBVConfig range;
        range.Open(".\\BVLeder.bvc", 0);
        EXPECT_EQ(ReadItem(range, RangeItems::Channel(0)), "\x05\x01\x04");
    }
    // After all six refusals the file still holds the channel from before the loop.
    EXPECT_EQ(CfgBytes("BVLeder.bvc", 1, 1, 530), "5 1 4");
}

// Only program 0 gets "BV\" added, unless the folder already ends in it; with it added the folder
// may hold 270 characters at most: 266 plus 4 is accepted, 267 plus 4, that is 271, is refused.
TEST_F(DlgInterfaceTest, TheExchangeFolderGetsItsBVFolderAndMayNotGrowTooLong)
{
    struct Case {
        const char* name;
        int program;
        std::string typed;
        std::string stored;  // empty: refused
    };
    const Case cases[] = {
        {"the system's own program", 0, "D:\\Res", "D:\\Res\\BV\\"},
        {"already there", 0, "D:\\Res\\BV\\", "D:\\Res\\BV\\"},
        {"another program", 3, "D:\\Res", "D:\\Res"},
        {"266 characters with BV", 0, std::string(266, 'x'), std::string(266, 'x') + "\\BV\\"},
        {"267 characters with BV", 0, std::string(267, 'x'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        // Reset each case so a refused one can be checked to keep "before".
        CRangeSettings::WriteExchangeFolder(Range(), "before");
        int result = Run([&c](D& d) {
            d.item(D::IDC_PROGRAM).choose(c.program);
            d.item(D::IDC_FOLDER).setText(c.typed);
            d.item(D::IDC_OK).click();
            // A refused OK leaves the dialog open; Cancel then ends the run.
            if (d.isVisible())
                d.item(D::IDC_CANCEL).click();
        });
        // Rereads the range file, so the folder read next is what the dialog wrote.
        Range().Refresh();
        if (c.stored.empty()) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(prompter.Questions().size(), 1u);
            EXPECT_EQ(prompter.Questions()[0].text,
                      "The exchange folder is too long (270 characters at most with BV\\)");
            EXPECT_EQ(CRangeSettings::ReadExchangeFolder(Range()), "before");
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(CRangeSettings::ReadExchangeFolder(Range()), c.stored);
        }
    }
}

TEST_F(DlgInterfaceTest, ResultsProgramByItsValueStandardAndBrowse)
{
    // The program list is matched by each entry's item data, not its position, so value 5 must
    // select the entry whose data is 5.
    WriteItem(Range(), RangeItems::kResultsProgram, 5);
    std::filesystem::create_directory("exchange");
    const std::string chosen = folder.File("exchange");
    // The folder chooser is answered with the new folder, so Browse puts its path in the folder
    // box.
    prompter.AnswerFolder(chosen);
    ASSERT_EQ(Run([&chosen](D& d) {
                  platform::Control program = d.item(D::IDC_PROGRAM);
                  EXPECT_EQ(program.itemData(program.selection()), 5);
                  d.item(D::IDC_BROWSE).click();
                  EXPECT_EQ(d.item(D::IDC_FOLDER).text(), chosen);
                  // Standard selects the first program and sets the folder to ".\BV\".
                  d.item(D::IDC_STANDARD).click();
                  EXPECT_EQ(program.selection(), 0);
                  EXPECT_EQ(d.item(D::IDC_FOLDER).text(), ".\\BV\\");
                  // Nothing chosen keeps the stored program.
                  program.setSelection(-1);
                  d.item(D::IDC_OK).click();
              }),
              IDOK);
    // With nothing selected OK writes back the value read, 5, not the 0 that Standard chose.
    EXPECT_EQ(Cfg("BVLeder.bvc", 1, 1, 15), "5");
    ASSERT_EQ(prompter.Questions().size(), 1u) << testing::PrintToString(prompter.Log());
    EXPECT_EQ(prompter.Questions()[0].text, "Choose the exchange folder");
    // Browse opens its chooser with an empty starting folder.
    EXPECT_EQ(prompter.Questions()[0].folder.initialFolder, "");

    // A value the list does not have selects nothing, and stays as it is.
    WriteItem(Range(), RangeItems::kResultsProgram, 12);
    // 12 matches no item data, so the list opens with no selection and OK keeps 12 in item 15.
    Run([](D& d) {
        EXPECT_EQ(d.item(D::IDC_PROGRAM).selection(), -1);
        d.item(D::IDC_OK).click();
    });
    EXPECT_EQ(Cfg("BVLeder.bvc", 1, 1, 15), "12");
}

TEST_F(DlgInterfaceTest, TheUsbAdapterList)
{
    UsbAdapterList::Write(Range(), {"BV100001"});
    // Channel 1 is set to device 11, the first adapter, so deleting BV100001 later is refused.
    CRangeSettings::WriteChannel(Range(), 0, {11, 1, 10});
    WriteItem(Range(), RangeItems::UsbAdapter(0), 1);
    StandIn("adapter BV100777");
    // Only names of the dialog's BV form are taken from the driver; the refresh below lists
    // BV100777 and not this one.
    StandIn("adapter FT123456");  // another maker's device
    // Three OK answers for the three messages expected in the log below: the bad name, no
    // selection and the adapter in use.
    prompter.AnswerMessage(platform::IDOK).AnswerMessage(platform::IDOK).AnswerMessage(platform::IDOK);
    Run([](D& d) {
        EXPECT_EQ(d.item(D::kDevice[0]).selection(), 11);
        d.item(D::IDC_USB_NAME).setText("BV2");
        d.item(D::IDC_USB_ADD).click();  // refused
        d.item(D::IDC_USB_NAME).setText("BV100042");
        d.item(D::IDC_USB_ADD).click();
        // A name already in the list is not added twice and gives no message.
        d.item(D::IDC_USB_ADD).click();  // already there: nothing
        d.item(D::IDC_USB_REFRESH).click();
        EXPECT_EQ(Entries(d, D::IDC_USB_LIST), (std::vector<std::string>{"BV100001", "BV100042", "BV100777"}));
        // Eleven fixed entries plus three adapters: index 11 is BV100001, 12 BV100042 and 13
        // BV100777.
        EXPECT_EQ(d.item(D::kDevice[1]).count(), 14);
        EXPECT_EQ(d.item(D::kDevice[1]).itemText(13), "USB: BV100777");
        d.item(D::IDC_USB_LIST).setSelection(-1);
        d.item(D::IDC_USB_DELETE).click();  // nothing selected
        d.item(D::IDC_USB_LIST).choose(0);
        d.item(D::IDC_USB_DELETE).click();  // channel 1 uses it
        d.item(D::IDC_USB_LIST).choose(1);
        // BV100042 is used by no channel, so it goes; BV100001 stays first, which keeps channel 1
        // on index 11.
        d.item(D::IDC_USB_DELETE).click();
        EXPECT_EQ(Entries(d, D::IDC_USB_LIST), (std::vector<std::string>{"BV100001", "BV100777"}));
        // Channel 1 kept its adapter through every change of the list.
        EXPECT_EQ(d.item(D::kDevice[0]).selection(), 11);
        d.item(D::IDC_CANCEL).click();
    });
    // The list is written as it changes, whatever OK or Cancel does.
    EXPECT_EQ(CfgItems("BVLeder.bvc", {{1, 1, 539}, {1, 2, 539}, {1, 3, 539}}),
              (std::vector<std::string>{"BV100001", "BV100777", ""}));
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{
                                  "Message Exclamation Ok default 0 [] A USB adapter name is BV1 and five digits -> 1",
                                  "Message Exclamation Ok default 0 [] Select an adapter in the list first -> 1",
                                  "Message Exclamation Ok default 0 [] The adapter is in use on a channel -> 1",
                              }));

    // Without the driver library the list stays and the officer is told.
    prompter.Clear();
    // With no library at this path, the refresh keeps the list it had and gives one Norwegian
    // message.
    setenv("BV_FTD2XX", folder.File("none/libftd2xx.so").c_str(), 1);
    Run([](D& d) {
        d.item(D::IDC_USB_REFRESH).click();
        EXPECT_EQ(Entries(d, D::IDC_USB_LIST), (std::vector<std::string>{"BV100001", "BV100777"}));
        d.item(D::IDC_CANCEL).click();
    });
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].caption, "Obs!");
    EXPECT_EQ(prompter.Questions()[0].icon, platform::MessageIcon::Exclamation);
    // The message text is in the Windows-1252 code page and is converted so it can be compared
    // here.
    EXPECT_EQ(platform::Cp1252ToUtf8(prompter.Questions()[0].text),
              "Det er ingen USB-Adaptere tilkoblet datamaskinen eller driverene er ikke installert.");
}

TEST_F(DlgInterfaceTest, TheOutsideSystemsRangeType)
{
    // Key 2 has an empty name and is left out, so the list holds three names, keeping their keys
    // 0, 4 and 7.
    bvtest::TempFolder::Write("DADErevo.ini",
                              "[RangeTypes]\r\n0=Rifle 10 m\r\n2=\r\n4=Rifle 300 m\r\n7=Pistol 25 m\r\n");
    // The outside system's current range type; key 7 selects "Pistol 25 m" when the list first
    // shows.
    bvtest::TempFolder::Write("RCI.INI", "[BVLeder]\r\nRangeType=7\r\n");
    Run([](D& d) {
        EXPECT_FALSE(d.item(D::IDC_RANGETYPE).visible());
        // The range type list shows only while a channel is set to the outside device; set back to
        // 0, it hides and empties.
        d.item(D::kDevice[2]).choose(InterfaceForm::kOutsideDevice);
        platform::Control types = d.item(D::IDC_RANGETYPE);
        EXPECT_TRUE(types.visible());
        EXPECT_TRUE(d.item(D::IDC_RANGETYPE_LABEL).visible());
        EXPECT_EQ(Entries(d, D::IDC_RANGETYPE),
                  (std::vector<std::string>{"Rifle 10 m", "Rifle 300 m", "Pistol 25 m"}));
        EXPECT_EQ(types.itemText(types.selection()), "Pistol 25 m");
        // Index 1 is "Rifle 300 m", whose key is 4; the key, not the index, is written to RCI.INI
        // at once.
        types.choose(1);
        d.item(D::kDevice[2]).choose(0);
        EXPECT_FALSE(types.visible());
        EXPECT_EQ(types.count(), 0);
        // Written at once: Cancel keeps it.
        d.item(D::IDC_CANCEL).click();
    });
    EXPECT_EQ(bvtest::RunTool("ini get RCI.INI BVLeder RangeType").out, "4\n");
}

TEST_F(DlgInterfaceTest, TheComPortsOfThisComputerAreReadAndWrittenInTheProfile)
{
    // The machine's serial devices, as a folder standing in for /dev shows them.
    std::filesystem::create_directory("dev");
    // "null" is not taken as a serial device, and the list below orders the others ttyS, ttyUSB,
    // ttyACM, not as they were made.
    for (const char* name : {"ttyUSB0", "ttyS0", "ttyACM0", "ttyS1", "null"})
        std::ofstream("dev/" + std::string(name)) << "";
    deviceFolder = folder.File("dev");
    const std::string usb0 = folder.File("dev/ttyUSB0");
    const std::string acm0 = folder.File("dev/ttyACM0");
    profile.WriteString("ComPorts", "COM3", usb0);
    CRangeSettings::WriteChannel(Range(), 0, {3, 1, 10});
    // "(none)" marks a port with no entry in the profile.
    auto stored = [this](int n) { return profile.GetString("ComPorts", "COM" + std::to_string(n), "(none)"); };

    // Cancel and Undo leave the profile as it was.
    ASSERT_EQ(Run([&](D& d) {
                  platform::Control port = d.item(D::IDC_COMMAP_PORT);
                  platform::Control device = d.item(D::IDC_COMMAP_DEVICE);
                  EXPECT_EQ(d.item(D::IDC_COMMAP_LABEL).text(), "Device");
                  EXPECT_EQ(Entries(d, D::IDC_COMMAP_DEVICE),
                            (std::vector<std::string>{folder.File("dev/ttyS0"), folder.File("dev/ttyS1"), usb0, acm0}));
                  // COM1 to COM9.
                  EXPECT_EQ(port.count(), 9);
                  // Channel 1's port first, with the device the profile gives it.
                  EXPECT_EQ(port.itemText(port.selection()), "COM3");
                  EXPECT_EQ(device.text(), usb0);
                  device.setText("/dev/ttyUSB9");
                  // Undo brings back the profile's device for the port shown.
                  d.item(D::IDC_UNDO).click();
                  EXPECT_EQ(device.text(), usb0);
                  device.setText("/dev/ttyUSB9");
                  d.item(D::IDC_CANCEL).click();
              }),
              IDCANCEL);
    EXPECT_EQ(stored(3), usb0);
    // Cancel writes nothing, not even entries for the ports left at their defaults.
    EXPECT_EQ(stored(4), "(none)");

    ASSERT_EQ(Run([&](D& d) {
                  platform::Control port = d.item(D::IDC_COMMAP_PORT);
                  platform::Control device = d.item(D::IDC_COMMAP_DEVICE);
                  // A port without an entry opens its ttyS.
                  port.choose(4);
                  EXPECT_EQ(device.text(), "/dev/ttyS4");
                  device.choose(3);  // picked from the machine's devices
                  EXPECT_EQ(device.text(), acm0);
                  // Choosing a channel's port shows that port's device.
                  d.item(D::kDevice[1]).choose(4);
                  EXPECT_EQ(port.itemText(port.selection()), "COM4");
                  EXPECT_EQ(device.text(), "/dev/ttyS3");
                  d.item(D::kFirst[1]).setText("11");
                  d.item(D::kLast[1]).setText("20");
                  // The profile stores "/dev/ttyUSB7" without the blanks.
                  device.setText("  /dev/ttyUSB7 ");  // typed, with blanks around
                  // COM3 emptied goes back to its default.
                  port.choose(2);
                  // COM3's entry is cleared, so OK writes its default "/dev/ttyS2" in place of
                  // usb0.
                  device.setText("");
                  port.choose(4);
                  EXPECT_EQ(device.text(), acm0);
                  d.item(D::IDC_OK).click();
              }),
              IDOK);
    EXPECT_TRUE(prompter.Questions().empty()) << testing::PrintToString(prompter.Log());
    // OK writes all nine ports: the default /dev/ttyS(n-1) for each, except COM4's typed device
    // and COM5's pick from the list.
    const std::vector<std::string> expected = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyUSB7", acm0,
                                               "/dev/ttyS5", "/dev/ttyS6", "/dev/ttyS7", "/dev/ttyS8"};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(stored(n), expected[static_cast<size_t>(n - 1)]) << n;
        // The lines the frame opens after OK take them at once.
        EXPECT_EQ(platform::ComDevicePath(n), expected[static_cast<size_t>(n - 1)]) << n;
    }
    // Channel 2 now runs on device 4, COM4, with lanes 11 to 20.
    EXPECT_EQ(CfgBytes("BVLeder.bvc", 1, 1, 531), "4 11 20");

    // Opened again, the dialog shows what it wrote.
    Run([&](D& d) {
        // Channel 1 is on COM3, which now shows its default.
        EXPECT_EQ(d.item(D::IDC_COMMAP_DEVICE).text(), "/dev/ttyS2");
        d.item(D::IDC_COMMAP_PORT).choose(3);
        EXPECT_EQ(d.item(D::IDC_COMMAP_DEVICE).text(), "/dev/ttyUSB7");
        d.item(D::IDC_CANCEL).click();
    });
}

// A port whose device is given before the profile (the demo's simulator on
// BV_COM1) shows the device the line runs on, and cannot be changed there;
// the profile keeps its own entry. The other ports show the profile's.
TEST_F(DlgInterfaceTest, APortGivenItsDeviceOutsideShowsTheDeviceInUse)
{
    // BV_COM1 gives COM1 its device before the profile is read.
    const std::string simulator = folder.File("demo/COM1");
    bvtest::ScopedEnv given("BV_COM1", simulator);
    profile.WriteString("ComPorts", "COM1", "/dev/ttyUSB0");
    CRangeSettings::WriteChannel(Range(), 0, {1, 1, 10});
    ASSERT_EQ(Run([&](D& d) {
                  platform::Control port = d.item(D::IDC_COMMAP_PORT);
                  platform::Control device = d.item(D::IDC_COMMAP_DEVICE);
                  EXPECT_EQ(port.itemText(port.selection()), "COM1");
                  EXPECT_EQ(device.text(), simulator);
                  // The given device cannot be edited from this dialog.
                  EXPECT_FALSE(device.enabled());
                  port.choose(1);
                  EXPECT_EQ(device.text(), "/dev/ttyS1");
                  EXPECT_TRUE(device.enabled());
                  device.setText("/dev/ttyUSB3");
                  port.choose(0);
                  EXPECT_EQ(device.text(), simulator);
                  d.item(D::IDC_OK).click();
              }),
              IDOK);
    // OK still writes COM2's typed device, but leaves the profile's COM1 as it was.
    EXPECT_EQ(profile.GetString("ComPorts", "COM1", ""), "/dev/ttyUSB0");
    EXPECT_EQ(profile.GetString("ComPorts", "COM2", ""), "/dev/ttyUSB3");
    // The line opened for COM1 keeps using the device from the environment.
    EXPECT_EQ(platform::ComDevicePath(1), simulator);
}

TEST_F(DlgInterfaceTest, UndoShowsTheStoredValuesAgain)
{
    // Only the user name is stored; channel 1 has none written, so Undo shows its first lane as
    // "1".
    WriteItem(Range(), RangeItems::kUserName, "Stored");
    Run([](D& d) {
        d.item(D::IDC_USER).setText("Typed");
        d.item(D::kFirst[0]).setText("7");
        d.item(D::IDC_UNDO).click();
        EXPECT_EQ(d.item(D::IDC_USER).text(), "Stored");
        EXPECT_EQ(d.item(D::kFirst[0]).text(), "1");
        d.item(D::IDC_CANCEL).click();
    });
}

TEST_F(DlgInterfaceTest, F1AsksForTheDialogsTopicAndShowsTheScreen)
{
    // Records the help requests made while the dialog runs, for the check at the end.
    bvtest::HelpInUse help;
    // Filled in first, so the saved picture shows a dialog with names, channels, a folder and
    // adapters.
    WriteItem(Range(), RangeItems::kUserName, "Brevandi skytterlag");
    WriteItem(Range(), RangeItems::kRangeName, "Hall A");
    CRangeSettings::WriteChannel(Range(), 0, {3, 1, 10});
    CRangeSettings::WriteChannel(Range(), 1, {4, 11, 20});
    CRangeSettings::WriteExchangeFolder(Range(), "C:\\BVRes\\BV\\");
    UsbAdapterList::Write(Range(), {"BV100042", "BV100043"});
    Run([](D& d) {
        QTest::keyClick(&d, Qt::Key_F1);
        SaveScreen(d, "interface.png");
        d.item(D::IDC_CANCEL).click();
    });
    // F1 makes exactly one help request, with these two values.
    EXPECT_EQ(help.requests, (std::vector<std::pair<uint32_t, int>>{{131, 2}}));
}

}  // namespace
