// The club register form and its club dialog on a register made with
// bvtool from the federations' small lists: the list against bvtool's in
// both orders, the number rules of the dialog, a club kept in its own record
// when edited or renumbered, deletion through the query box, the three
// imports and the region boxes. Writes are read back as bvtool sees them.
#include "LayoutCheck.h"
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/text/FieldText.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/registers/ClubEdit.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/registers/DlgClub.h"
#include "results/ui/registers/FormAdmClub.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace clubformtest {
namespace {

using namespace std::string_literals;

using namespace results;
using D = CDlgClub;
using F = CFormAdmClub;

const std::string kFixture = std::string(BV_SOURCE_DIR) + "/tests/results/registers/clubs/";

// Four organisations; organisation 1 with region captions, two items in
// its first region list and one in its second.
const char* const kRegister = R"(res org . 1 1 0 Skytterlag
res org . 2 1 0 Pistolforbund
res org . 3 1 0 Jegerforbund
res org . 6 1 0 Internasjonalt
res org . 1 2 0 Landsdel
res org . 1 3 0 Krets
res org . 1 4 0 Lag
res org . 1 5 1 'Østlandet'
res org . 1 5 2 Vestlandet
res org . 1 6 7 Hedmark
)";

std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

// bvtool's list as the form's rows: name, number, region A, the address
// lines, account, e-mail and web, in the form's Windows-1252.
std::vector<std::string> ToolRows(const std::string& args)
{
    std::vector<std::string> rows;
    std::istringstream in(Tool(args));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            f.push_back(cell);
        f.resize(13);
        char number[16];
        std::snprintf(number, sizeof number, "%04d", std::stoi(f[0]));
        rows.push_back(platform::Ansi(f[1] + "|" + number + "|" + f[5] + "|" + f[2] + "|" + f[3] + "|" + f[4] + "|" +
                                      f[10] + "|" + f[11] + "|" + f[12]));
    }
    return rows;
}

class ClubFormTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        bvtest::CopyMadeOnce("the club register", [] {
            for (const char* file : {"Skytterlag.txt", "Klubbliste.txt", "MapID.txt", "NJFF.txt"})
                std::filesystem::copy_file(kFixture + file, file);
            bvtest::TempFolder::Write("register.txt", kRegister);
            Tool("batch register.txt");
            Tool("res clubs import . 1 Skytterlag.txt");
        });
        host.comp.orgType = 1;
    }
    void TearDown() override
    {
        platform::SetPrompter(nullptr);
        EXPECT_TRUE(driver.Done()) << "a dialog the test expected never opened";
    }
    void Open()
    {
        form = std::make_unique<F>(host);
        form->resize(900, 400);
        form->SendInitialUpdate();
        form->SetFormId(FORMID_ADMCLUB);
        form->SendInitialUpdate();
        bvtest::Activate(form.get());
    }

    platform::Control Item(int id) const { return form->item(id); }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        platform::Control list = Item(F::IDC_LIST);
        for (int i = 0; i < list.count(); ++i) {
            std::string row;
            for (int c = 0; c < kClubColumnCount; ++c)
                row += (c ? "|" : "") + list.itemText(i, c);
            rows.push_back(row);
        }
        return rows;
    }
    int RowOf(int number) const { return Item(F::IDC_LIST).findItemData(number); }
    void ChooseOrg(int org)
    {
        platform::Control orgs = Item(F::IDC_ORG);
        orgs.choose(orgs.findItemData(org));
    }
    // A double click on a row, or with row -1 on the empty area below the rows.
    void DoubleClick(int row)
    {
        auto* view = static_cast<QTreeWidget*>(Item(F::IDC_LIST).widget());
        QPoint at(20, view->viewport()->height() - 8);
        if (row >= 0)
            at = view->visualItemRect(view->topLevelItem(row)).center();
        ASSERT_TRUE(row >= 0 || view->itemAt(at) == nullptr);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // The next club dialog: what it showed noted, the number and name typed
    // (an empty name leaves the field as it is) and OK.
    void Answer(const std::string& number, const std::string& name, std::vector<std::string>* shown = nullptr)
    {
        driver.Next(D::IDD, [number, name, shown](platform::Dialog& d) {
            if (shown)
                shown->push_back(d.Caption() + ": " + d.item(D::IDC_NUMBER).text() + " " + d.item(D::IDC_NAME).text());
            bvtest::Retype(d.item(D::IDC_NUMBER).widget(), number);
            if (!name.empty())
                bvtest::Retype(d.item(D::IDC_NAME).widget(), name);
            d.item(platform::IDOK).click();
        });
    }
    void NoteAndCancel(std::vector<std::string>& shown)
    {
        driver.Next(D::IDD, [&shown](platform::Dialog& d) {
            shown.push_back(d.Caption() + ": " + d.item(D::IDC_NUMBER).text() + " " + d.item(D::IDC_NAME).text());
            d.OnCancel();
        });
    }
    static std::string Stop(const std::string& text) { return "Message Stop Ok default 0 [] " + text + " -> 1"; }
    static std::string Plain(const std::string& text) { return "Message None Ok default 0 [] " + text + " -> 1"; }

    QApplication& app = bvtest::QtApp();
    bvtest::StandaloneHost host;
    platform::ScriptedPrompter prompter;
    bvtest::ModalDriver driver;
    std::unique_ptr<F> form;
};

TEST_F(ClubFormTest, TheListIsBvtoolsInNameOrderAndInNumberOrderAfterSorting)
{
    Open();
    const std::vector<std::string> byName = ToolRows("res clubs list . 1");
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(Rows(), byName);
    // Region A's text is the organisation's item of the club's first code.
    EXPECT_EQ(Item(F::IDC_LIST).itemText(RowOf(104), 2), platform::Ansi("Østlandet"));
    EXPECT_EQ(Item(F::IDC_LIST).itemText(RowOf(103), 2), "Vestlandet");

    // The button names the order the next click gives.
    EXPECT_EQ(Item(F::IDC_SORT).text(), "Sorter nr.");
    Item(F::IDC_SORT).click();
    EXPECT_EQ(Item(F::IDC_SORT).text(), "Sorter navn");
    EXPECT_EQ(Rows(), ToolRows("res clubs list . 1 --by number"));
    EXPECT_NE(Rows(), byName);
    Item(F::IDC_SORT).click();
    EXPECT_EQ(Item(F::IDC_SORT).text(), "Sorter nr.");
    EXPECT_EQ(Rows(), byName);

    // Another organisation lists its own clubs: none yet.
    ChooseOrg(2);
    EXPECT_EQ(Item(F::IDC_LIST).count(), 0);
}

// The program's register, loaded for the competition's federation when the
// competition opened, lists the form's clubs without a second load and
// sees the clubs the form writes; loaded for another federation, it is
// left on that one and the form lists from its own.
TEST_F(ClubFormTest, TheProgramsRegisterListsItsFederationsClubsAndIsNeverTurnedToAnother)
{
    for (const int programOrg : {1, 2}) {
        SCOPED_TRACE(programOrg);
        host.clubs.LoadClubs(programOrg);
        Open();
        EXPECT_EQ(form->Register().ClubsReadable(), programOrg != 1);
        EXPECT_EQ(Rows(), ToolRows("res clubs list . 1"));

        const std::string number = std::to_string(9000 + programOrg);
        Answer(number, "Stange skytterlag " + number);
        Item(F::IDC_NEW).click();
        EXPECT_NE(RowOf(9000 + programOrg), -1);
        EXPECT_EQ(Rows(), ToolRows("res clubs list . 1"));
        Item(F::IDC_SORT).click();
        EXPECT_EQ(Rows(), ToolRows("res clubs list . 1 --by number"));
        EXPECT_EQ(host.clubs.ClubOrg(), programOrg);
        EXPECT_EQ(host.clubs.OrgOrg(), programOrg);
    }
}

TEST_F(ClubFormTest, ANumberInUseZeroOrPastSixteenBitsIsRefusedAndTheDialogReopensWithTheEntries)
{
    Open();
    const std::vector<std::string> before = ToolRows("res clubs list . 1");
    std::vector<std::string> shown;
    Answer("102", "Brumunddal skytterlag", &shown);
    Answer("", "", &shown);
    Answer("70000", "", &shown);
    NoteAndCancel(shown);
    for (int i = 0; i < 3; ++i)
        prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_NEW).click();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Ny forening:  ",
                         "Ny forening: 102 Brumunddal skytterlag",
                         "Ny forening:  Brumunddal skytterlag",
                         "Ny forening: 70000 Brumunddal skytterlag",
                     }));
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{
                                  Stop(platform::Ansi("Finnes fra før!")),
                                  Stop(platform::Ansi("Foreningsnummer kan ikke være 0")),
                                  Stop(TextClubNumberOutOfRange()),
                              }));
    // 70000 would have been stored as 4464 in the key's 16 bits.
    EXPECT_EQ(ToolRows("res clubs list . 1"), before);
}

TEST_F(ClubFormTest, ANewClubStartsEmptyAndTakesTheNumberTypedAndItsRegions)
{
    Open();
    std::vector<std::string> shown;
    // Below the rows a double click opens a new club, every field empty.
    driver.Next(D::IDD, [&shown](platform::Dialog& d) {
        shown.push_back(d.Caption() + ": " + d.item(D::IDC_NUMBER).text());
        bvtest::Retype(d.item(D::IDC_NUMBER).widget(), "9000");
        bvtest::Retype(d.item(D::IDC_NAME).widget(), "Stange skytterlag");
        bvtest::Retype(d.item(D::IDC_WEB).widget(), std::string(60, 'w'));
        d.item(D::IDC_REGION_A).choose(1);
        d.item(D::IDC_REGION_B).choose(0);
        d.item(platform::IDOK).click();
    });
    DoubleClick(-1);
    driver.Next(D::IDD, [&shown](platform::Dialog& d) {
        shown.push_back(d.Caption() + ": " + d.item(D::IDC_NUMBER).text());
        d.OnCancel();
    });
    Item(F::IDC_NEW).click();
    EXPECT_EQ(shown, (std::vector<std::string>{"Ny forening: ", "Ny forening: "}));
    const std::string stored = Tool("res clubs list . 1 --by number");
    const std::string web(50, 'w');  // 60 typed
    EXPECT_NE(stored.find("9000\tStange skytterlag\t\t\t\tVestlandet\tHedmark\t\t\t\t\t\t" + web + "\n"),
              std::string::npos)
        << stored;
    EXPECT_EQ(Rows(), ToolRows("res clubs list . 1"));
}

TEST_F(ClubFormTest, AnEditedClubStaysInItsRecordWithItsNumberOrANewOne)
{
    Open();
    CDataClub& reg = form->Register();
    const int record = FindClubRecord(reg, 102);
    ASSERT_GT(record, 0);

    // Keeping its own number is no clash.
    std::vector<std::string> shown;
    Answer("102", platform::Ansi("Løten og Hamar"), &shown);
    DoubleClick(RowOf(102));
    ASSERT_EQ(shown, (std::vector<std::string>{platform::Ansi("Rediger forening:  102 Løten")}));
    EXPECT_EQ(FindClubRecord(reg, 102), record);

    // A free number rewrites the same record under its new key.
    Answer("150", "");
    DoubleClick(RowOf(102));
    EXPECT_EQ(FindClubRecord(reg, 150), record);
    EXPECT_EQ(FindClubRecord(reg, 102), 0);
    EXPECT_EQ(RowOf(102), -1);
    const std::string listed = Tool("res clubs list . 1");
    EXPECT_NE(listed.find("150\tLøten og Hamar\tBoks 5\t\t2340 Løten\tØstlandet"), std::string::npos) << listed;
    EXPECT_EQ(Rows(), ToolRows("res clubs list . 1"));
    EXPECT_TRUE(prompter.Log().empty()) << testing::PrintToString(prompter.Log());
}

// Another office rewrites club 102 while its dialog is open here (bvtool
// writes a club whole): what it wrote stays where nothing was typed here;
// a field both changed is asked about, and Ja and Nei each do what they say.
TEST_F(ClubFormTest, AnotherOfficesCorrectionOfTheClubStays)
{
    struct Case {
        const char* what;
        int field;               // the dialog's field typed into
        const char* typed;
        const char* elsewhere;   // the other office's club 102, whole
        int answer;              // 0: no question may come
        std::string stored;      // address 1, account and e-mail afterwards
    };
    const Case cases[] = {
        {"the account typed; the address and e-mail corrected there", D::IDC_ACCOUNT, "1234.56.78901",
         "--address1 'Storgata 1' --email post@loten.no", 0, "Storgata 1|1234.56.78901|post@loten.no"},
        {"the e-mail typed by both: Ja", D::IDC_EMAIL, "kasserer@loten.no", "--address1 'Boks 5' --email post@loten.no",
         platform::IDYES, "Boks 5||kasserer@loten.no"},
        {"the e-mail typed by both: Nei", D::IDC_EMAIL, "kasserer@loten.no", "--address1 'Boks 5' --email post@loten.no",
         platform::IDNO, "Boks 5||post@loten.no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tool("res club . 1 102 'Løten' --address1 'Boks 5'");
        Open();
        prompter.Clear();
        if (c.answer != 0)
            prompter.AnswerMessage(c.answer);
        driver.Next(D::IDD, [&](platform::Dialog& d) {
            Tool(std::string("res club . 1 102 'Løten' ") + c.elsewhere);
            bvtest::Retype(d.item(c.field).widget(), c.typed);
            d.item(platform::IDOK).click();
        });
        DoubleClick(RowOf(102));
        std::string stored;
        for (const std::string& line : bvtest::Lines(Tool("res clubs list . 1"))) {
            std::vector<std::string> f = bvtest::Fields(line);
            f.resize(13);
            if (f[0] == "102")
                stored = f[2] + "|" + f[10] + "|" + f[11];
        }
        EXPECT_EQ(stored, c.stored);
        if (c.answer == 0) {
            EXPECT_TRUE(prompter.Log().empty()) << testing::PrintToString(prompter.Log());
        } else {
            ASSERT_EQ(prompter.Log().size(), 1u);
            EXPECT_NE(prompter.Log()[0].find(platform::Ansi("Foreningen Løten er lagret fra en annen maskin mens du "
                                                            "skrev (nå: Epost adresse post@loten.no).")),
                      std::string::npos)
                << prompter.Log()[0];
        }
    }
}

TEST_F(ClubFormTest, DeletionAsksTheQueryBoxAndLeavesTheRecordWithAZeroKey)
{
    Open();
    CDataClub& reg = form->Register();
    const int record = FindClubRecord(reg, 104);
    // Without a chosen row only a beep.
    Item(F::IDC_DELETE).click();
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{"Beep 1"});

    std::vector<std::string> asked;
    auto answer = [&asked](int button) {
        return [&asked, button](platform::Dialog& d) {
            asked.push_back(d.Caption() + ": " + d.item(CDlgChoice::IDC_LINE1).text() + " [" +
                            d.item(CDlgChoice::IDC_BUTTON1).text() + "|" +
                            d.item(CDlgChoice::IDC_BUTTON2).text() + "]");
            d.item(button).click();
        };
    };
    driver.Next(CDlgChoice::IDD, answer(CDlgChoice::IDC_BUTTON2));
    Item(F::IDC_LIST).setSelection(RowOf(104));
    Item(F::IDC_DELETE).click();
    EXPECT_NE(RowOf(104), -1);

    driver.Next(CDlgChoice::IDD, answer(CDlgChoice::IDC_BUTTON1));
    Item(F::IDC_LIST).setSelection(RowOf(104));
    Item(F::IDC_DELETE).click();
    EXPECT_EQ(asked, std::vector<std::string>(2, "Hamar: Vil du fjerne foreningen? [&Fjern|&Avbryt]"));
    EXPECT_EQ(RowOf(104), -1);
    EXPECT_EQ(Rows(), ToolRows("res clubs list . 1"));
    ClubRecord c;
    ASSERT_EQ(reg.Get(&c, record, 1 * 16 + CDataClub::kClubs), 0);
    EXPECT_EQ(c.org + c.zero + c.number, 0);
    EXPECT_EQ(FieldText(c.name, sizeof c.name), "Hamar");
    EXPECT_EQ(FieldText(c.email, sizeof c.email), "post@hamar.no");
}

TEST_F(ClubFormTest, EachFederationImportsItsOwnListAndOthersHaveNone)
{
    // What bvtool's imports make in a folder of their own.
    std::filesystem::create_directory("tool");
    for (const char* file : {"Skytterlag.txt", "Klubbliste.txt", "MapID.txt", "NJFF.txt"})
        std::filesystem::copy_file(kFixture + file, std::string("tool/") + file);
    std::filesystem::create_directory("tool/Common");
    std::filesystem::copy_file("Common/Org.BVD", "tool/Common/Org.BVD");
    Tool("res clubs import tool 1 Skytterlag.txt");
    Tool("res clubs import tool 2 Klubbliste.txt");
    Tool("res clubs import tool 3 NJFF.txt");
    Open();
    // One message per import: what it stored and left out, and where the
    // log of the lines left out is (the headings, which are no clubs).
    const std::string here = platform::ShownPath(".");
    const std::string log = platform::ShownPath("klubbimport.log");
    struct Case {
        int org;
        const char* file;
        int stored;
        const char* logged;
    };
    const Case cases[] = {
        {1, "Skytterlag.txt", 3,
         "Linje 1 er utelatt: foreningsnummer \"Nr\" er ikke et tall fra 1 til 65535"},
        {2, "Klubbliste.txt", 2,
         "Linje 1 er utelatt: foreningen \"Navn\" (ID) st\xe5r ikke i MapID.txt i mappen "},
        {3, "NJFF.txt", 2, "Linje 1 er utelatt: foreningsnummer \"Nummer\" er ikke et tall fra 1 til 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.org);
        prompter.Clear();
        prompter.AnswerMessage(platform::IDOK);
        ChooseOrg(c.org);
        Item(F::IDC_IMPORT).click();
        EXPECT_EQ(prompter.Log(),
                  std::vector<std::string>{Plain(TextClubImportSummary(c.file, here, c.stored, 1, log, true))});
        std::string logged = c.logged;
        if (c.org == 2)
            logged += here;
        // In UTF-8, as the office's editors read a text file.
        EXPECT_EQ(bvtest::TempFolder::Read("klubbimport.log"), platform::Cp1252ToUtf8(logged) + "\r\n");
        const std::string org = std::to_string(c.org);
        EXPECT_EQ(Tool("res clubs list . " + org), Tool("res clubs list tool " + org));
        EXPECT_EQ(Rows(), ToolRows("res clubs list . " + org));
        EXPECT_GE(Rows().size(), 2u);
    }
    prompter.Clear();
    prompter.AnswerMessage(platform::IDOK);
    ChooseOrg(6);
    Item(F::IDC_IMPORT).click();
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{Plain(TextImportNotForOrg())});
    EXPECT_EQ(Item(F::IDC_LIST).count(), 0);
}

// Through the form: a list larger than any federation's is refused with its
// name, folder and size and changes nothing; a list with a NUL, a wrapped
// region and a name past the register's width stores its other clubs and
// tells the lines left out; the message pane says how far the import has
// come and is emptied after it, and the register is the form's alone while
// the import runs.
TEST_F(ClubFormTest, AHugeListIsRefusedAndLinesThatAreNoClubAreToldWithTheirFolder)
{
    Open();
    const std::vector<std::string> before = Rows();
    const std::string here = platform::ShownPath(".");
    bvtest::TempFolder::Write("Skytterlag.txt", "105;Vang skytterlag;;;;;;;0;0;1;\r\n");
    ASSERT_EQ(::truncate("Skytterlag.txt", 5l << 20), 0);
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_IMPORT).click();
    EXPECT_EQ(prompter.Log(),
              std::vector<std::string>{Plain(TextClubListTooLarge("Skytterlag.txt", here, "5,0 MB", "4,0 MB"))});
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(host.statusTexts.empty());

    prompter.Clear();
    host.statusTexts.clear();
    bvtest::TempFolder::Write("Skytterlag.txt", "105;Vang skytterlag;;;;;;;0;0;1;\r\n"
                                                "106;N\0rd skytterlag;;;;;;;0;0;1;\r\n"s
                                                "107;Region skytterlag;;;;;;;0;0;65536;\r\n"
                                                "108;Hamar og omegn skytterlag;;;;;;;0;0;1;\r\n"
                                                "109;Nordre Land og Torpa Sportsskytterlag;;;;;;;0;0;1;\r\n");
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_IMPORT).click();
    EXPECT_EQ(prompter.Log(), std::vector<std::string>{Plain(TextClubImportSummary(
                                  "Skytterlag.txt", here, 2, 3, platform::ShownPath("klubbimport.log"), true))});
    EXPECT_EQ(bvtest::TempFolder::Read("klubbimport.log"),
              std::string("Linje 2 er utelatt: linjen har et NUL-tegn\r\n"
                             "Linje 3 er utelatt: regionnummer \"65536\" i kolonne 11 er ikke et tall fra 0 til 65535\r\n"
                             "Linje 5 er utelatt: navnet \"Nordre Land og Torpa Sportsskytterlag\" har 37 tegn, mer "
                             "enn 30\r\n"));
    EXPECT_NE(RowOf(105), -1);
    EXPECT_EQ(Item(F::IDC_LIST).itemText(RowOf(108), 0), "Hamar og omegn");
    for (int refused : {106, 107, 109})
        EXPECT_EQ(RowOf(refused), -1) << refused;
    EXPECT_EQ(host.statusTexts,
              (std::vector<std::string>{"Importerer foreninger: 0 %", "Importerer foreninger: 100 %", ""}));
    EXPECT_FALSE(host.busy.IsBusy());
}

TEST_F(ClubFormTest, TheRegionBoxesOfferTheOrganisationsListsWithTheClubsItemsChosen)
{
    // Club 105's first code is no item of the list: an empty cell and no choice.
    bvtest::TempFolder::Write("more.txt", "Nr;Navn\r\n105;Vang skytterlag;;;;;;;7;0;9;\r\n");
    Tool("res clubs import . 1 more.txt");
    Open();
    EXPECT_EQ(Item(F::IDC_LIST).itemText(RowOf(105), 2), "");
    struct Shown {
        std::vector<std::string> labels;
        std::vector<std::vector<std::string>> items;
        std::vector<int> chosen;
    };
    std::vector<Shown> shown;
    auto note = [&shown](platform::Dialog& d) {
        Shown s;
        for (int id : {D::IDC_REGION_A_LABEL, D::IDC_REGION_B_LABEL, D::IDC_REGION_C_LABEL})
            s.labels.push_back(d.item(id).text());
        for (int id : {D::IDC_REGION_A, D::IDC_REGION_B, D::IDC_REGION_C}) {
            platform::Control combo = d.item(id);
            std::vector<std::string> items;
            for (int i = 0; i < combo.count(); ++i)
                items.push_back(std::to_string(combo.itemData(i)) + " " + combo.itemText(i));
            s.items.push_back(items);
            s.chosen.push_back(combo.selection());
        }
        shown.push_back(s);
        d.item(platform::IDOK).click();
    };
    driver.Next(D::IDD, note);
    driver.Next(D::IDD, note);
    DoubleClick(RowOf(103));
    DoubleClick(RowOf(105));
    ASSERT_EQ(shown.size(), 2u);
    const std::vector<std::vector<std::string>> items = {
        {platform::Ansi("1 Østlandet"), "2 Vestlandet"}, {"7 Hedmark"}, {}};
    EXPECT_EQ(shown[0].labels, (std::vector<std::string>{"Landsdel", "Krets", "Lag"}));
    EXPECT_EQ(shown[0].items, items);
    EXPECT_EQ(shown[0].chosen, (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(shown[1].items, items);
    EXPECT_EQ(shown[1].chosen, (std::vector<int>{-1, 0, -1}));
    // OK with a box left unchosen keeps the club's code.
    const std::string listed = Tool("res clubs list . 1 --by number");
    EXPECT_NE(listed.find("105\tVang\t\t\t\t\tHedmark\t"), std::string::npos) << listed;
}

TEST_F(ClubFormTest, TheFormAndTheDialogOnTheScreen)
{
    Open();
    form->resize(1000, 300);
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-clubs.png"))));
    driver.Next(D::IDD, [](platform::Dialog& d) {
        EXPECT_TRUE(bvtest::LaysOutWhole(&d));
        EXPECT_TRUE(d.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-club-dialog.png"))));
        d.OnCancel();
    });
    DoubleClick(RowOf(104));
}

}  // namespace
}  // namespace clubformtest
