// The organisation form alone, on a competition of organisation type 1 and a
// register made with bvtool: its views and list names, the elements edited
// through the edit-fields dialog under an ordinary organiser and under
// "Kontrollveien", and Org.txt written out (the form saying where, or that
// it could not) and read back. The register is
// read back with bvtool as another program would see it.
#include "LayoutCheck.h"
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/ImportSource.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/registers/OrgElements.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/registers/FormAdmOrg.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace formadmorgtest {
namespace {

using namespace results;
using namespace std::string_literals;
using D = CDlgEditFields;
using F = CFormAdmOrg;
using Lines = std::vector<std::string>;

// Competition 1 of organisation type 1; three built-in organisations, one of
// an organiser's own, and organisation 1's lists with a name each and two
// entries in the first, one of them without a text.
const char* const kRegister = R"(res comp . 1 --name Vinterstevne --org 1
res org . 1 1 0 DFS
res org . 2 1 0 NSF
res org . 3 1 0 NJFF
res org . 150 1 0 Klubbens
res org . 1 2 0 Landsdel
res org . 1 3 0 Krets
res org . 1 4 0 Samlag
res org . 1 5 1 Nord
res org . 1 5 2 ''
res org . 1 5 3 'Sør'
res org . 3 2 0 Fylke
)";

std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// bvtool's lines of the register for organisation `org`.
Lines Orgs(int org)
{
    Lines lines;
    std::string out = Tool("res orgs . " + std::to_string(org));
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    return lines;
}

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Refusal(const std::string& text) { return "Message Exclamation Ok default 0 [] " + text + " -> 1"; }

class FormAdmOrgTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        // The register and the organiser, made once and copied for each test.
        bvtest::CopyMadeOnce("the organisation form's register and organiser", [] {
            bvtest::TempFolder::Write("register.txt", kRegister);
            Tool("batch register.txt");
            SetOrganiser("Skytterlaget");
        });
        host.comp.SetProfile(&profile);
        ASSERT_EQ(host.comp.Open(), 0);
        form.resize(520, 420);
        form.SendInitialUpdate();
        form.SetFormId(FORMID_ADMORG);
        form.SendInitialUpdate();
        bvtest::Activate(&form);
    }
    void TearDown() override
    {
        platform::SetPrompter(nullptr);
        EXPECT_TRUE(driver.Done()) << "a dialog the test expected never opened";
        EXPECT_TRUE(host.refreshes.empty()) << "the form asked the frame for a refresh";
    }

    // The organiser's name as the organiser form stores it.
    static void SetOrganiser(const std::string& name) { Tool("cfg set Common/User.bvc 1 1 500 '" + name + "'"); }

    platform::Control Item(int id) const { return form.item(id); }
    QTreeWidget* List() const { return static_cast<QTreeWidget*>(Item(F::IDC_ELEMENTS).widget()); }
    // "ID name" of each row, and whether the number is the row's item data.
    Lines Rows() const
    {
        Lines rows;
        platform::Control list = Item(F::IDC_ELEMENTS);
        for (int i = 0; i < list.count(); ++i) {
            EXPECT_EQ(list.itemText(i, 0), std::to_string(list.itemData(i)));
            rows.push_back(list.itemText(i, 0) + " " + list.itemText(i, 1));
        }
        return rows;
    }
    int RowOf(int number) const { return Item(F::IDC_ELEMENTS).findItemData(number); }
    void Click(int row)
    {
        const QPoint at = List()->visualItemRect(List()->topLevelItem(row)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    // A double click on a row, or with row -1 below the rows.
    void DoubleClick(int row)
    {
        QPoint at(20, List()->viewport()->height() - 8);
        if (row >= 0)
            at = List()->visualItemRect(List()->topLevelItem(row)).center();
        ASSERT_TRUE(row >= 0 || List()->itemAt(at) == nullptr);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    // Types into an edit and tabs out of it, the form being the window in
    // front again after a dialog.
    void TypeAndLeave(int id, const std::string& text)
    {
        bvtest::Activate(&form);
        bvtest::Retype(Item(id).widget(), text);
        QTest::keyClick(Item(id).widget(), Qt::Key_Tab);
    }
    // The next edit-fields dialog gets ID and name typed and OK; what it
    // showed goes into `shown` when given.
    void Answer(const std::string& id, const std::string& name, Lines* shown = nullptr)
    {
        driver.Next(D::IDD, [id, name, shown](platform::Dialog& d) {
            if (shown)
                shown->push_back(d.Caption() + ": " + d.item(D::IDC_LABEL1).text() + " " +
                                 d.item(D::IDC_VALUE1).text() + " / " + d.item(D::IDC_LABEL2).text() + " " +
                                 d.item(D::IDC_VALUE2).text() + " / " +
                                 std::to_string(d.item(D::IDC_VALUE3).visible()));
            bvtest::Retype(d.item(D::IDC_VALUE1).widget(), id);
            bvtest::Retype(d.item(D::IDC_VALUE2).widget(), name);
            d.item(platform::IDOK).click();
        });
    }
    void NewElement(const std::string& id, const std::string& name)
    {
        Answer(id, name);
        Item(F::IDC_NEW).click();
    }

    QApplication& app = bvtest::QtApp();
    platform::ScriptedPrompter prompter;
    bvtest::ModalDriver driver;
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    F form{host};
};

TEST_F(FormAdmOrgTest, TheViewsListTheOrganisationsAndTheChosenOnesListEntries)
{
    EXPECT_EQ(Item(F::IDC_VIEW_ORGS).selection(), 0);
    EXPECT_EQ(Rows(), (Lines{"1 DFS", "2 NSF", "3 NJFF", "150 Klubbens"}));
    EXPECT_EQ(Item(F::IDC_ELEMENTS).selection(), RowOf(1));
    EXPECT_EQ(Item(F::IDC_ORG_NAME).text(), "DFS");
    EXPECT_EQ(Item(F::IDC_LIST1_NAME).text(), "Landsdel");
    EXPECT_EQ(Item(F::IDC_LIST2_NAME).text(), "Krets");
    EXPECT_EQ(Item(F::IDC_LIST3_NAME).text(), "Samlag");
    ASSERT_EQ(Item(F::IDC_ELEMENTS).columnCount(), 2);
    EXPECT_EQ(List()->headerItem()->text(0), "ID");
    EXPECT_EQ(List()->headerItem()->text(1), "Navn");

    // Entry 2 has no text: not listed.
    Item(F::IDC_VIEW_LIST1).click();
    EXPECT_EQ(form.CurrentKind(), kRegionA);
    EXPECT_EQ(Rows(), (Lines{"1 Nord", platform::Ansi("3 Sør")}));
    Item(F::IDC_VIEW_LIST3).click();
    EXPECT_TRUE(Rows().empty());
    // A click in a list view chooses nothing.
    Item(F::IDC_VIEW_LIST1).click();
    Click(0);
    EXPECT_EQ(form.CurrentOrganisation(), 1);

    // A click on an organisation chooses it: its list names and lists.
    Item(F::IDC_VIEW_ORGS).click();
    Click(RowOf(3));
    EXPECT_EQ(form.CurrentOrganisation(), 3);
    EXPECT_EQ(Item(F::IDC_ORG_NAME).text(), "NJFF");
    EXPECT_EQ(Item(F::IDC_LIST1_NAME).text(), "Fylke");
    EXPECT_EQ(Item(F::IDC_LIST2_NAME).text(), "");
    EXPECT_EQ(Item(F::IDC_ELEMENTS).selection(), RowOf(3));
    Item(F::IDC_VIEW_LIST1).click();
    EXPECT_TRUE(Rows().empty());
}

// The four view radios stand each beside its field and button, yet are one
// group: the one clicked is the only one ticked, and the view follows it.
TEST_F(FormAdmOrgTest, TheFourViewsAreOneRadioGroup)
{
    const int views[] = {F::IDC_VIEW_ORGS, F::IDC_VIEW_LIST1, F::IDC_VIEW_LIST2, F::IDC_VIEW_LIST3};
    for (int clicked : {1, 3, 0, 2, 1}) {
        SCOPED_TRACE(clicked);
        Item(views[clicked]).click();
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(Item(views[v]).check(), v == clicked ? 1 : 0) << v;
        EXPECT_EQ(Item(F::IDC_VIEW_ORGS).selection(), clicked);
        EXPECT_EQ(form.CurrentKind(), kOrgViewKinds[static_cast<size_t>(clicked)]);
    }
    EXPECT_EQ(Rows(), (Lines{"1 Nord", platform::Ansi("3 Sør")}));
}

TEST_F(FormAdmOrgTest, AnOrdinaryOrganisersOrganisationsStartAtOneHundred)
{
    Lines shown;
    Answer("5", "Eget forbund", &shown);
    Item(F::IDC_NEW).click();
    EXPECT_EQ(shown, Lines{"Registrer element: ID nummer  / Navn  / 0"});
    const Lines made = Orgs(1);
    EXPECT_TRUE(Has(made, "org\t105\tEget forbund"));
    EXPECT_FALSE(Has(made, "org\t5\tEget forbund"));
    EXPECT_EQ(RowOf(105), 3);

    // A built-in organisation does not open; the organiser's own does.
    prompter.AnswerMessage(platform::IDOK);
    DoubleClick(RowOf(2));
    EXPECT_EQ(prompter.Log(), Lines{Refusal("Elementet kan ikke redigeres")});
    shown.clear();
    Answer("150", "Klubbens forbund", &shown);
    DoubleClick(RowOf(150));
    EXPECT_EQ(shown, Lines{"Registrer element: ID nummer 150 / Navn Klubbens / 0"});
    EXPECT_TRUE(Has(Orgs(1), "org\t150\tKlubbens forbund"));
}

TEST_F(FormAdmOrgTest, UnderKontrollveienTheBuiltInOrganisationsAreOpen)
{
    SetOrganiser("Kontrollveien");
    NewElement("5", "Femte");
    const Lines made = Orgs(1);
    EXPECT_TRUE(Has(made, "org\t5\tFemte"));
    EXPECT_FALSE(Has(made, "org\t105\tFemte"));

    // A new ID stores a new element; the old one stays.
    Lines shown;
    Answer("4", "NSF", &shown);
    DoubleClick(RowOf(2));
    EXPECT_EQ(shown, Lines{"Registrer element: ID nummer 2 / Navn NSF / 0"});
    EXPECT_EQ(Rows(), (Lines{"1 DFS", "2 NSF", "3 NJFF", "4 NSF", "5 Femte", "150 Klubbens"}));
    EXPECT_TRUE(prompter.Log().empty());

    // Only the name exactly as written opens them.
    SetOrganiser("kontrollveien");
    prompter.AnswerMessage(platform::IDOK);
    DoubleClick(RowOf(5));
    EXPECT_EQ(prompter.Log(), Lines{Refusal("Elementet kan ikke redigeres")});
}

TEST_F(FormAdmOrgTest, ListEntriesAndListNamesAreNeverLocked)
{
    // Organisation 1 is built in; its lists are not.
    Item(F::IDC_VIEW_LIST2).click();
    NewElement("5", "Krets fem");
    Lines shown;
    Answer("5", "Krets 5", &shown);
    DoubleClick(RowOf(5));
    EXPECT_EQ(shown, Lines{"Registrer element: ID nummer 5 / Navn Krets fem / 0"});
    TypeAndLeave(F::IDC_LIST2_NAME, "Distrikt");
    TypeAndLeave(F::IDC_LIST3_NAME, "");
    const Lines orgs = Orgs(1);
    EXPECT_TRUE(Has(orgs, "region\tB\t5\tKrets 5")) << orgs.size();
    EXPECT_TRUE(Has(orgs, "caption\tB\tDistrikt"));
    EXPECT_TRUE(Has(orgs, "caption\tC\t"));
    EXPECT_TRUE(Has(orgs, "caption\tA\tLandsdel"));
    EXPECT_TRUE(prompter.Log().empty());
    // The names stay the current organisation's when the view changes.
    Item(F::IDC_VIEW_LIST1).click();
    EXPECT_EQ(Item(F::IDC_LIST2_NAME).text(), "Distrikt");
}

TEST_F(FormAdmOrgTest, NumbersThatWouldWrapAreRefusedAndNothingChanges)
{
    SetOrganiser("Kontrollveien");
    const std::string before = FileBytes("Common/Org.BVD");
    struct Case {
        int view;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {F::IDC_VIEW_ORGS, "300", "ID nummer for en organisasjon må være fra 1 til 255"},
        {F::IDC_VIEW_ORGS, "0", "ID nummer for en organisasjon må være fra 1 til 255"},
        {F::IDC_VIEW_LIST1, "65536", "ID nummer for et element må være fra 1 til 65535"},
        {F::IDC_VIEW_LIST1, "-1", "ID nummer for et element må være fra 1 til 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.Clear();
        prompter.AnswerMessage(platform::IDOK);
        Item(c.view).click();
        NewElement(c.typed, "Omslag");
        EXPECT_EQ(prompter.Log(), Lines{Refusal(platform::Ansi(c.message))});
        EXPECT_EQ(FileBytes("Common/Org.BVD"), before);
    }
    // 300 would have been organisation 44.
    EXPECT_FALSE(Has(Orgs(1), "org\t44\tOmslag"));

    // Cancelled, or without an ID: nothing, and nothing said.
    prompter.Clear();
    driver.Cancel(D::IDD);
    DoubleClick(-1);
    NewElement("", "Uten nummer");
    EXPECT_EQ(FileBytes("Common/Org.BVD"), before);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FormAdmOrgTest, ExportSaysWhereTheFileWentAndImportLeavesTheRegisterAsItWas)
{
    std::vector<Lines> before;
    for (int org : {1, 3})
        before.push_back(Orgs(org));
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_EXPORT).click();
    const std::string text = FileBytes("Org.txt");
    EXPECT_EQ(text.substr(0, 25), "1\t1\t0\tDFS\r\n2\t1\t0\tNSF\r\n3\t1");
    const auto lines = std::count(text.begin(), text.end(), '\n');
    const std::string where = (std::filesystem::current_path() / "Org.txt").string();
    EXPECT_EQ(prompter.Log(), Lines{"Message Information Ok default 0 [] Organisasjonsregisteret er eksportert til "
                                    "filen \"" + where + "\" (" + std::to_string(lines) + " linjer). -> 1"});
    prompter.Clear();
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_IMPORT).click();
    EXPECT_EQ(Orgs(1), before[0]);
    EXPECT_EQ(Orgs(3), before[1]);
    EXPECT_EQ(prompter.Log(), Lines{"Message Information Ok default 0 [] Filen \"" + where + "\" er importert: " +
                                    std::to_string(lines) + " elementer er lagret i organisasjonsregisteret. -> 1"});
    EXPECT_EQ(Rows(), (Lines{"1 DFS", "2 NSF", "3 NJFF", "150 Klubbens"}));
}

// An Org.txt that cannot be written over (here a folder of that name) is
// told with the path and why, in one box, and nothing is said to have gone
// out.
TEST_F(FormAdmOrgTest, AnExportThatCannotWriteItsFileSaysSo)
{
    std::filesystem::create_directory("Org.txt");
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_EXPORT).click();
    const std::string where = (std::filesystem::current_path() / "Org.txt").string();
    EXPECT_EQ(prompter.Log(), (Lines{"Beep 1", "Message Stop Ok default 0 [] " +
                                                   WriteRefusalLines({{".\\Org.txt", EISDIR}}) +
                                                   platform::Ansi("Klarte ikke å skrive filen \"") + where +
                                                   "\". Ingenting er eksportert. -> 1"}));
    EXPECT_TRUE(std::filesystem::is_directory("Org.txt"));
}

TEST_F(FormAdmOrgTest, AnImportedLineMakesAListEntryOfItsOrganisation)
{
    bvtest::TempFolder::Write("Org.txt", "3\t5\t2\tNord\r\n");
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_IMPORT).click();
    const std::string where = (std::filesystem::current_path() / "Org.txt").string();
    EXPECT_EQ(prompter.Log(), Lines{"Message Information Ok default 0 [] Filen \"" + where +
                                    "\" er importert: 1 element er lagret i organisasjonsregisteret. -> 1"});
    prompter.Clear();
    EXPECT_TRUE(Has(Orgs(3), "region\tA\t2\tNord"));
    EXPECT_FALSE(Has(Orgs(1), "region\tA\t2\tNord"));
    // The form shows it once organisation 3 is chosen.
    Click(RowOf(3));
    Item(F::IDC_VIEW_LIST1).click();
    EXPECT_EQ(Rows(), Lines{"2 Nord"});
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FormAdmOrgTest, AnImportSaysWhichLineStoppedItOrThatThereIsNoFile)
{
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_IMPORT).click();
    EXPECT_EQ(prompter.Log(), Lines{Refusal("Finner ikke filen \"ORG.TXT\"")});

    // Line 2 holds 80 bytes: line 1 stands, line 3 is never read.
    prompter.Clear();
    prompter.AnswerMessage(platform::IDOK);
    const std::string eighty = "1\t6\t7\t" + std::string(72, 'x') + "\r\n";
    ASSERT_EQ(eighty.size(), 80u);
    bvtest::TempFolder::Write("Org.txt", "1\t6\t9\tVest\r\n" + eighty + "1\t6\t8\tAust\r\n");
    Item(F::IDC_IMPORT).click();
    EXPECT_EQ(prompter.Log(), Lines{Refusal(platform::Ansi(
                                  "Importen stoppet ved linje 2 i ORG.TXT: linjen er for lang (høyst 77 tegn med "
                                  "linjeskiftet). 1 element fra linjene foran er lagret."))});
    const Lines orgs = Orgs(1);
    EXPECT_TRUE(Has(orgs, "region\tB\t9\tVest"));
    EXPECT_EQ(std::count_if(orgs.begin(), orgs.end(), [](const std::string& l) { return l.starts_with("region\tB"); }),
              1);
}

// What the register cannot hold is not cut to fit: the line is named with
// what is wrong, and the lines before it stand. A file larger than any
// register's text is refused unread, with its size; one whose names neither
// reading gives right, naming its encoding.
TEST_F(FormAdmOrgTest, AnImportRefusesWhatTheRegisterCannotHoldAndAFileTooLarge)
{
    // UTF-16 with its byte order mark.
    const auto Utf16 = [](const std::string& text) {
        std::string bytes = "\xFF\xFE";
        for (const char c : text)
            bytes += std::string{c, '\0'};
        return bytes;
    };
    const std::string where = (std::filesystem::current_path() / "Org.txt").string();
    struct Case {
        const char* what;
        std::string bytes;
        std::string told;     // the question's line
        int64_t size = 0;     // a file of this size instead (sparse)
    };
    const std::string thirty(30, 'n');
    const auto tooLarge = [&](const std::string& size, const std::string& limit) {
        return "Message Stop Ok default 0 [] Filen \"" + where + platform::Ansi("\" er på ") + size +
               platform::Ansi(". Organisasjonsregisteret som tekst kan være på høyst ") + limit +
               platform::Ansi(", så ingenting er importert. -> 1");
    };
    const Case cases[] = {
        {"a text of 31 characters", "1\t6\t9\tVest\r\n1\t6\t8\t" + thirty + "X\r\n",
         Refusal("Importen stoppet ved linje 2 i ORG.TXT: teksten \"" + thirty +
                 "X\" har 31 tegn, mer enn 30. 1 element fra linjene foran er lagret.")},
        {"a NUL", "1\t6\t9\tVest\r\n1\t6\t8\tA\0st\r\n"s,
         Refusal("Importen stoppet ved linje 2 i ORG.TXT: linjen har et NUL-tegn. 1 element fra linjene foran er "
                 "lagret.")},
        {"larger than 4 MB", std::string(), tooLarge("5,0 MB", "4,0 MB"), 5 << 20},
        // In megabytes the two would read the same.
        {"174 bytes over 4 MB", std::string(), tooLarge("4 194 478 byte", "4 194 304 byte"), kOrgListLimit + 174},
        // Names neither reading gives right: refused whole, the encoding named.
        {"UTF-8 and Windows-1252 mixed", "1\t6\t8\t\xC3\x85sen\r\n1\t6\t8\tB\xE6rum\r\n",
         "Message Stop Ok default 0 [] " + TextListMixed(TextOrgFileNamed(where)) + " -> 1"},
        {"UTF-16", Utf16("1\t6\t8\tAust\r\n"),
         "Message Stop Ok default 0 [] " + TextListUtf16(TextOrgFileNamed(where)) + " -> 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.Clear();
        prompter.AnswerMessage(platform::IDOK);
        bvtest::TempFolder::Write("Org.txt", c.bytes);
        if (c.size > 0)
            std::filesystem::resize_file("Org.txt", static_cast<uintmax_t>(c.size));  // sparse
        Item(F::IDC_IMPORT).click();
        EXPECT_EQ(prompter.Log(), Lines{c.told});
        const Lines orgs = Orgs(1);
        if (!c.bytes.empty())
            EXPECT_TRUE(Has(orgs, "region\tB\t9\tVest"));
        EXPECT_FALSE(Has(orgs, "region\tB\t8\t"));
    }
}

TEST_F(FormAdmOrgTest, OnTheScreen)
{
    Item(F::IDC_VIEW_ORGS).click();
    EXPECT_TRUE(bvtest::LaysOutWhole(&form));
    EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-orgs.png"))));
}

}  // namespace
}  // namespace formadmorgtest
