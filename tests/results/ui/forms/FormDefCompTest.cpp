// The competition form alone, on a competition made with bvtool: what it
// shows, the edits stored when left (and those that are not), the
// organisation type with its radios and fields, the three code tables through
// the edit-fields dialog, and the new team shooting definition. Writes are
// read back with bvtool as another program would see them.
#include "ModalDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/setup/EventPrograms.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/setup/DlgDefEvent.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace formdefcomptest {
namespace {

using namespace results;
using D = CDlgEditFields;
using F = CFormDefComp;

// Competition 1 of organisation type 1 with two classes, two categories and
// the default remark codes; the register knows three organisations.
const char* const kCompetition = R"(res comp . 1 --name 'Vårstevne' --org 1 --classes Senior,Junior --categories A,B
cfg set Comp1/Comp.bvc 2 1 510 '24. oktober'
cfg set Comp1/Comp.bvc 2 1 5 2
cfg set Comp1/Comp.bvc 39 1 501 DNF
cfg set Comp1/Comp.bvc 39 1 500 'Fullførte ikke'
cfg set Comp1/Comp.bvc 39 2 501 WR
cfg set Comp1/Comp.bvc 39 2 500 Verdensrekord
res org . 1 1 0 Skytterlag
res org . 2 1 0 Pistolforbund
res org . 6 1 0 Internasjonalt
)";

std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    std::string out = run.out;
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}
using bvtest::ToolValues;
using Values = std::vector<std::string>;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FormDefCompTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        bvtest::TempFolder::Write("competition.txt", kCompetition);
        Tool("batch competition.txt");
        host.comp.SetProfile(&profile);
        ASSERT_EQ(host.comp.Open(), 0);
        form.resize(900, 480);
        form.SendInitialUpdate();
        form.SetFormId(FORMID_DEFCOMP);
        form.SendInitialUpdate();
        bvtest::Activate(&form);
    }
    void TearDown() override
    {
        platform::SetPrompter(nullptr);
        EXPECT_TRUE(driver.Done()) << "a dialog the test expected never opened";
    }

    platform::Control Item(int id) const { return form.item(id); }
    static std::string Comp(const std::string& address) { return Tool("cfg get Comp1/Comp.bvc " + address); }

    // "number code description" of each row.
    std::vector<std::string> Rows(int listId) const
    {
        std::vector<std::string> rows;
        platform::Control list = Item(listId);
        for (int i = 0; i < list.count(); ++i)
            rows.push_back(std::to_string(list.itemData(i)) + " " + list.itemText(i, 0) + " " + list.itemText(i, 1));
        return rows;
    }
    // A double click on a row, or with row -1 on the empty area below the rows.
    void DoubleClick(int listId, int row)
    {
        auto* view = static_cast<QTreeWidget*>(Item(listId).widget());
        QPoint at(20, view->viewport()->height() - 8);
        if (row >= 0)
            at = view->visualItemRect(view->topLevelItem(row)).center();
        ASSERT_TRUE(row >= 0 || view->itemAt(at) == nullptr);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // Types into an edit and tabs out of it.
    void TypeAndLeave(int id, const std::string& text)
    {
        bvtest::Retype(Item(id).widget(), text);
        QTest::keyClick(Item(id).widget(), Qt::Key_Tab);
    }
    // What an edit-fields dialog shows: "caption: label value / label value".
    static std::string Fields(platform::Dialog& d)
    {
        return d.Caption() + ": " + d.item(D::IDC_LABEL1).text() + " " + d.item(D::IDC_VALUE1).text() + " / " +
               d.item(D::IDC_LABEL2).text() + " " + d.item(D::IDC_VALUE2).text();
    }
    // The next edit-fields dialog, noted in `shown` when given, gets the
    // code and description typed and OK.
    void AnswerFields(const std::string& code, const std::string& text, std::vector<std::string>* shown = nullptr)
    {
        driver.Next(D::IDD, [code, text, shown](platform::Dialog& d) {
            if (shown)
                shown->push_back(Fields(d));
            bvtest::Retype(d.item(D::IDC_VALUE1).widget(), code);
            bvtest::Retype(d.item(D::IDC_VALUE2).widget(), text);
            d.item(platform::IDOK).click();
        });
    }
    // The next edit-fields dialog is noted and cancelled.
    void NoteAndCancel(std::vector<std::string>& shown)
    {
        driver.Next(D::IDD, [&shown](platform::Dialog& d) {
            shown.push_back(Fields(d));
            d.OnCancel();
        });
    }
    static std::string Refusal(const std::string& text)
    {
        return "Message Exclamation Ok default 0 [] " + platform::Ansi(text) + " -> 1";
    }
    using Refreshes = std::vector<std::pair<int, int>>;

    QApplication& app = bvtest::QtApp();
    platform::ScriptedPrompter prompter;
    bvtest::ModalDriver driver;
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    F form{host};
};

TEST_F(FormDefCompTest, ShowsTheCompetitionAsItsFilesHoldIt)
{
    EXPECT_EQ(Item(F::IDC_NAME).text(), platform::Ansi("Vårstevne"));
    EXPECT_EQ(Item(F::IDC_TITLE2).text(), "24. oktober");
    EXPECT_EQ(Rows(F::IDC_CLASSES), (std::vector<std::string>{"1 Senior ", "2 Junior "}));
    EXPECT_EQ(Rows(F::IDC_CATEGORIES), (std::vector<std::string>{"1 A ", "2 B "}));
    EXPECT_EQ(Rows(F::IDC_REMARKS),
              (std::vector<std::string>{platform::Ansi("1 DNF Fullførte ikke"), "2 WR Verdensrekord"}));
    platform::Control list = Item(F::IDC_REMARKS);
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(static_cast<QTreeWidget*>(list.widget())->headerItem()->text(0), "Mrk.");
    // The three lists show grid lines and select whole rows.
    for (int id : {F::IDC_CLASSES, F::IDC_CATEGORIES, F::IDC_REMARKS}) {
        auto* view = static_cast<platform::ListViewCtrl*>(Item(id).widget());
        EXPECT_TRUE(view->gridLines) << id;
        EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows) << id;
    }
    platform::Control orgs = Item(F::IDC_ORGANISATION);
    ASSERT_EQ(orgs.count(), 3);
    EXPECT_EQ(orgs.itemText(orgs.selection()), "Skytterlag");
    EXPECT_EQ(orgs.itemData(2), 6);
    // Organisation type 1: no representation, none of type 2's fields.
    for (int id : {F::IDC_NATION, F::IDC_CLUB, F::IDC_NUMBER_TEXT, F::IDC_JUDGES, F::IDC_PROGRAM_LABEL})
        EXPECT_FALSE(Item(id).enabled()) << id;
    EXPECT_TRUE(host.refreshes.empty());

    list.choose(0);
    EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-comp-form.png"))));
}

TEST_F(FormDefCompTest, AnEditIsStoredWhenLeftChangedAndOnlyTheHeaderTextsAskForARefresh)
{
    // Tabbing through the fields stores nothing and asks for nothing.
    const std::string before = FileBytes("Comp1/Comp.bvc");
    for (int id : {F::IDC_NAME, F::IDC_TITLE2, F::IDC_SPONSOR1, F::IDC_SPONSOR2}) {
        Item(id).focus();
        QTest::keyClick(Item(id).widget(), Qt::Key_Tab);
    }
    EXPECT_EQ(FileBytes("Comp1/Comp.bvc"), before);
    EXPECT_TRUE(host.refreshes.empty());

    TypeAndLeave(F::IDC_NAME, "Vinterstevne");
    EXPECT_EQ(Comp("2 1 500"), "Vinterstevne");
    EXPECT_EQ(host.refreshes, (Refreshes{{FORMID_DEFCOMP, REFRESH_COMP}}));
    TypeAndLeave(F::IDC_TITLE2, "1. mars");
    EXPECT_EQ(Comp("2 1 510"), "1. mars");
    EXPECT_EQ(host.refreshes.size(), 1u);

    // A sponsor text: blanks cut, at most 60 characters, 30 to each key.
    const std::string sixty = std::string(30, 'a') + std::string(30, 'b');
    struct Case {
        const char* what;
        std::string typed;
        std::string key620;
        std::string key621;
    };
    const Case cases[] = {
        {"30", std::string(30, 'k'), std::string(30, 'k'), ""},
        {"31", std::string(30, 'k') + "Z", std::string(30, 'k'), "Z"},
        {"60", sixty, sixty.substr(0, 30), sixty.substr(30)},
        {"blanks around", "  Banken  ", "Banken", ""},
        {"65 typed, the edit takes 60", sixty + "ccccc", sixty.substr(0, 30), sixty.substr(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.refreshes.clear();
        TypeAndLeave(F::IDC_SPONSOR1, c.typed);
        EXPECT_EQ(ToolValues({"Comp1/Comp.bvc 2 1 620", "Comp1/Comp.bvc 2 1 621"}), (Values{c.key620, c.key621}));
        EXPECT_EQ(Item(F::IDC_SPONSOR1).text(), c.key620 + c.key621);
        EXPECT_EQ(host.refreshes, (Refreshes{{FORMID_DEFCOMP, REFRESH_COMP}}));
    }
    host.refreshes.clear();
    TypeAndLeave(F::IDC_SPONSOR2, "Sparebanken");
    EXPECT_EQ(Comp("2 1 622"), "Sparebanken");
    EXPECT_EQ(host.refreshes, (Refreshes{{FORMID_DEFCOMP, REFRESH_COMP}}));
}

// A stored text longer than its field shows from its start, whether the
// form loads it or the user has just left the field after typing it.
TEST_F(FormDefCompTest, ALongStoredTextShowsFromItsStart)
{
    Tool("cfg set Comp1/Comp.bvc 2 1 620 'Brevandi og Omegn Sportsklub'");
    Tool("cfg set Comp1/Comp.bvc 2 1 621 'b for Skyttere og Venner AS'");
    // As narrow as the window's first size makes it.
    form.resize(560, 480);
    form.LoadData();
    auto* sponsor = static_cast<QLineEdit*>(Item(F::IDC_SPONSOR1).widget());
    ASSERT_GT(sponsor->fontMetrics().horizontalAdvance(sponsor->text()), sponsor->width());
    auto startShown = [](QLineEdit* edit) {
        // The caret at the first letter, at the field's left side.
        return edit->cursorPosition() == 0 && edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < edit->width() / 4;
    };
    EXPECT_TRUE(startShown(sponsor));

    TypeAndLeave(F::IDC_SPONSOR2, "Sparebanken Brevandi og Omegn, avdeling Skytterhuset");
    auto* second = static_cast<QLineEdit*>(Item(F::IDC_SPONSOR2).widget());
    ASSERT_FALSE(second->hasFocus());
    EXPECT_TRUE(startShown(second));
}

TEST_F(FormDefCompTest, TheOrganisationTypeSetsTheRepresentationAndTypeTwosFields)
{
    struct Case {
        int org;
        int radio;        // the ticked radio: 0 nation, 1 club
        bool radios;      // both enabled
        bool typeTwo;     // number, judges, programme and their labels enabled
    };
    const Case cases[] = {
        {2, 1, true, true},
        {6, 0, true, false},
        {1, 0, false, false},  // the representation stays as it was
    };
    platform::Control orgs = Item(F::IDC_ORGANISATION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.org);
        orgs.choose(orgs.findItemData(c.org));
        EXPECT_EQ(Comp("2 1 530"), std::to_string(c.org));
        EXPECT_EQ(host.comp.orgType, c.org);
        EXPECT_EQ(Comp("2 1 6"), std::to_string(c.radio));
        EXPECT_EQ(Item(F::IDC_NATION).selection(), c.radio);
        EXPECT_EQ(Item(F::IDC_NATION).enabled(), c.radios);
        EXPECT_EQ(Item(F::IDC_CLUB).enabled(), c.radios);
        for (int id : {F::IDC_NUMBER_LABEL, F::IDC_NUMBER_TEXT, F::IDC_JUDGES_LABEL, F::IDC_JUDGES,
                       F::IDC_PROGRAM_LABEL, F::IDC_PROGRAM_TEXT})
            EXPECT_EQ(Item(id).enabled(), c.typeTwo) << id;
    }

    // Type 2: the radios store at once, the three texts when left.
    orgs.choose(orgs.findItemData(2));
    Item(F::IDC_NATION).click();
    EXPECT_EQ(Comp("2 1 6"), "0");
    host.refreshes.clear();
    TypeAndLeave(F::IDC_NUMBER_TEXT, "17");
    TypeAndLeave(F::IDC_JUDGES, "  " + std::string(30, 'd') + "Hansen");
    TypeAndLeave(F::IDC_PROGRAM_TEXT, "Program A");
    EXPECT_EQ(ToolValues({"Comp1/Comp.bvc 2 1 624", "Comp1/Comp.bvc 2 1 625", "Comp1/Comp.bvc 2 1 626",
                     "Comp1/Comp.bvc 2 1 627"}),
              (Values{"17", std::string(30, 'd'), "Hansen", "Program A"}));
    EXPECT_TRUE(host.refreshes.empty());
}

TEST_F(FormDefCompTest, AClassIsAddedChangedAndRemovedButItsNumberNeverComesBack)
{
    std::vector<std::string> shown;
    prompter.AnswerMessage(platform::IDOK).AnswerMessage(platform::IDOK);
    // The first class's name cleared: it goes from the list.
    AnswerFields("", "", &shown);
    DoubleClick(F::IDC_CLASSES, 0);
    // A new class of a name that exists, in other letters: refused, then
    // asked again as typed.
    AnswerFields("junior", "Ungdom");
    AnswerFields("Veteran", "Over 55", &shown);
    DoubleClick(F::IDC_CLASSES, -1);
    // A class renamed to another's name: refused, and asked again as stored.
    AnswerFields("JUNIOR", "x");
    NoteAndCancel(shown);
    DoubleClick(F::IDC_CLASSES, 1);

    EXPECT_EQ(shown, (std::vector<std::string>{"Klasseinformasjon: Klasse Senior / Beskrivelse ",
                                               "Klasseinformasjon: Klasse junior / Beskrivelse Ungdom",
                                               "Klasseinformasjon: Klasse Veteran / Beskrivelse Over 55"}));
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Refusal("Finnes fra før!"), Refusal("Finnes fra før!")}));
    EXPECT_EQ(Rows(F::IDC_CLASSES), (std::vector<std::string>{"2 Junior ", "3 Veteran Over 55"}));
    EXPECT_EQ(Comp("2 1 2"), "3");
    EXPECT_EQ(Comp("6 1 501"), "");
    // The code tables ask for no refresh.
    EXPECT_TRUE(host.refreshes.empty());
}

TEST_F(FormDefCompTest, ACategoryIsOneLetterThatNoOtherHas)
{
    prompter.AnswerMessage(platform::IDOK).AnswerMessage(platform::IDOK);
    AnswerFields("AB", "To bokstaver");
    AnswerFields("a", "Liten a");
    AnswerFields("C", "Veteraner");
    DoubleClick(F::IDC_CATEGORIES, -1);
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Refusal("Kategorinavn består av en bokstav!"),
                                                        Refusal("Finnes fra før!")}));
    EXPECT_EQ(Rows(F::IDC_CATEGORIES), (std::vector<std::string>{"1 A ", "2 B ", "3 C Veteraner"}));
    EXPECT_EQ(Comp("2 1 3"), "3");
}

TEST_F(FormDefCompTest, ADefaultRemarkCodeKeepsItsCodeWhenItsDescriptionChanges)
{
    std::vector<std::string> shown;
    AnswerFields("DNF", platform::Ansi("Brøt"), &shown);
    DoubleClick(F::IDC_REMARKS, 0);
    // A new code may be longer than a letter, but not another's.
    prompter.AnswerMessage(platform::IDOK);
    AnswerFields("wr", "Ny rekord");
    AnswerFields("DSQ", "Disket");
    DoubleClick(F::IDC_REMARKS, -1);

    EXPECT_EQ(shown, (std::vector<std::string>{platform::Ansi("Merknadsinformasjon: Mrk. DNF / Beskrivelse Fullførte ikke")}));
    EXPECT_EQ(prompter.Log(), (std::vector<std::string>{Refusal("Finnes fra før!")}));
    EXPECT_EQ(Comp("39 1 501"), "DNF");
    EXPECT_EQ(Comp("39 1 500"), "Brøt");
    EXPECT_EQ(Rows(F::IDC_REMARKS), (std::vector<std::string>{platform::Ansi("1 DNF Brøt"), "2 WR Verdensrekord",
                                                              "3 DSQ Disket"}));
}

TEST_F(FormDefCompTest, ACancelledDialogStoresNothing)
{
    const std::string before = FileBytes("Comp1/Comp.bvc");
    driver.Cancel(D::IDD);
    DoubleClick(F::IDC_CLASSES, -1);
    driver.Cancel(D::IDD);
    DoubleClick(F::IDC_REMARKS, 1);
    EXPECT_EQ(FileBytes("Comp1/Comp.bvc"), before);
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST_F(FormDefCompTest, ANewEventIsMadeFromThePageWithItsStationsAsSeries)
{
    platform::Control orgs = Item(F::IDC_ORGANISATION);
    orgs.choose(orgs.findItemData(2));
    Tool("cfg set Comp1/WEB.bvc 1 1 1 0");
    host.refreshes.clear();
    // Cancelled: nothing made, nothing asked of the frame.
    const std::string before = FileBytes("Comp1/Comp.bvc");
    driver.Next(CDlgDefEvent::IDD, [](platform::Dialog& d) { d.item(CDlgDefEvent::IDC_CANCEL).click(); });
    Item(F::IDC_NEW_EVENT).click();
    EXPECT_EQ(FileBytes("Comp1/Comp.bvc"), before);
    EXPECT_FALSE(std::filesystem::exists("Comp1/Event1.bvc"));
    EXPECT_EQ(Tool("cfg get Comp1/WEB.bvc 1 1 1"), "0");
    EXPECT_TRUE(host.refreshes.empty());

    // Field pistol on six stations, no electronic system.
    driver.Next(CDlgDefEvent::IDD, [](platform::Dialog& d) {
        auto& page = static_cast<CDlgDefEvent&>(d);
        EXPECT_EQ(page.m_orgType, 2);
        EXPECT_EQ(page.m_stands, 0);
        d.item(CDlgDefEvent::IDC_PROGRAM).choose(kProgramFieldPistol);
        bvtest::Retype(d.item(CDlgDefEvent::IDC_STATIONS).widget(), "6");
        d.item(CDlgDefEvent::IDC_FINISH).click();
    });
    Item(F::IDC_NEW_EVENT).click();
    // No electronic system chosen is none, with no exchange prefix drawn.
    EXPECT_EQ(ToolValues({"Comp1/Comp.bvc 2 1 1", "Comp1/Comp.bvc 3 1 500", "Comp1/Comp.bvc 3 1 13",
                     "Comp1/Exch.bvc 12 1 640", "Comp1/Exch.bvc 12 1 630", "Comp1/WEB.bvc 1 1 1"}),
              (Values{"1", "Feltpistol", "6", "0", "", "1"}));
    EXPECT_EQ(host.refreshes, (Refreshes{{FORMID_DEFCOMP, REFRESH_COMP}}));
}

TEST_F(FormDefCompTest, ANewTeamShootingIsNamedByItsNumberAndMarksTheWebIndex)
{
    Tool("cfg set Comp1/WEB.bvc 1 1 1 0");
    Item(F::IDC_NEW_TEAM).click();
    Item(F::IDC_NEW_TEAM).click();
    EXPECT_EQ(Tool("cfg get Comp1/Team.bvc 2 1 530"), "2");
    for (const char* t : {"1", "2"}) {
        SCOPED_TRACE(t);
        const std::string team = std::string("Comp1/Team.bvc 15 ") + t + " ";
        EXPECT_EQ(ToolValues({team + "500", team + "530", team + "5", team + "3"}), (Values{t, "3", "3", "0"}));
    }
    EXPECT_EQ(Tool("cfg get Comp1/WEB.bvc 1 1 1"), "1");
    EXPECT_EQ(host.refreshes, (Refreshes{{FORMID_DEFCOMP, REFRESH_COMP}, {FORMID_DEFCOMP, REFRESH_COMP}}));
}

}  // namespace
}  // namespace formdefcomptest
