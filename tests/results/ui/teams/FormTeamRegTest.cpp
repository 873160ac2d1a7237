// The team entries form on the lists fixture, driven by row and column:
// what a team may represent under each rule, which shooters a slot offers,
// what a chosen member writes into Team.bvd, the team's name and
// representation, and teams added and removed as the tree then shows them.
#include "tests/results/ui/teams/TeamFormFixture.h"
#include "LayoutCheck.h"
#include "ScreenPictures.h"

#include "foundation/text/FieldText.h"
#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/teams/TeamColumns.h"
#include "results/screens/teams/TeamEntries.h"
#include "results/ui/teams/FormTeamReg.h"

namespace teamformtest {
namespace regtest {

using F = CFormTeamReg;
using Texts = std::vector<std::string>;

class FormTeamRegTest : public TeamFormTest {
protected:
    F& Open(int t, int g = 0) { return Place<F>(t, g, TAB_ENTRIES); }
    F& Form() { return static_cast<F&>(*form); }
    Texts Row(int row)
    {
        Texts cells;
        for (int c = 0; c < kTeamMemberColumnCount; ++c)
            cells.push_back(Form().Grid().GetItemText(row, c));
        return cells;
    }
    // The representation box's items as "code text".
    Texts Represents()
    {
        Texts items;
        platform::Control box = Item(F::IDC_REPRESENTS);
        for (int i = 0; i < box.count(); ++i)
            items.push_back(std::to_string(box.itemData(i)) + " " + box.itemText(i));
        return items;
    }
    // The shooters slot s offers, as "start name club", the editor closed again.
    Texts Offered(int slot)
    {
        CGridList& g = Form().Grid();
        QWidget* editor = bvtest::OpenGridEditor(g, slot - 1, kMemberName);
        EXPECT_NE(editor, nullptr);
        Texts offered;
        const CGridColumn& def = *g.Column(kMemberName);
        if (def.Kind() == GRID_CHOICE)
            for (int i = 0; i < def.m_choiceCount; ++i)
                offered.push_back(std::to_string(Form().MemberStarts()[static_cast<size_t>(i)]) + " " +
                                  std::string(def.ChoiceText(i)) + " " + std::string(def.m_texts2[i].view()));
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        return offered;
    }
    void ChooseRepresented(const std::string& text)
    {
        platform::Control box = Item(F::IDC_REPRESENTS);
        const int index = box.findText(text);
        ASSERT_GE(index, 0) << text;
        box.choose(index);
        form->SendNotify(F::IDC_REPRESENTS, platform::Notify::KillFocus);
    }
    // Puts clubs into item 1 of the organisation's first grouping.
    static void Group(std::initializer_list<int> clubs)
    {
        CDataClub register_(".\\Common");
        register_.LoadClubs(1);
        for (int number : clubs) {
            ClubRecord club{};
            ASSERT_EQ(register_.Get(&club, number, CDataClub::kClubByKey), 0) << number;
            club.regionA = 1;
            ASSERT_EQ(register_.Put(&club, number, CDataClub::kClubs), 0) << number;
        }
    }
};

TEST_F(FormTeamRegTest, ATeamWithItsMembers)
{
    Tool("res team . 1 RowOption1=3 RowCodes1=1,2");
    F& f = Open(1, 1);
    const Texts headers{"Nr", "Hold", "Skytter", "Forening", "Klasse", "Kat", "Sum"};
    for (int c = 0; c < kTeamMemberColumnCount; ++c)
        EXPECT_EQ(std::string(f.Grid().GetColumnHeader(c)), headers[static_cast<size_t>(c)]);
    EXPECT_EQ(Item(F::IDC_NAME).text(), "Fjellby 1");
    EXPECT_EQ(Item(F::IDC_REPRESENTS).itemText(Item(F::IDC_REPRESENTS).selection()), "Fjellby");
    EXPECT_EQ(Item(F::IDC_COUNT).text(), "2");
    EXPECT_EQ(Item(F::IDC_SUM).text(), "");
    EXPECT_EQ(f.Grid().GetItemCount(), 3);
    EXPECT_EQ(Row(0), (Texts{"1", "Felt 10 skudd", "Ola Nordmann", "Fjellby", "Senior", "A", ""}));
    EXPECT_EQ(Row(1), (Texts{"2", "Felt 10 skudd", "", "", "", "", ""}));
    EXPECT_EQ(Row(2), (Texts{"3", "Felt 10 skudd", platform::Ansi("Jon Sørli"), "Nordvik", "Veteran", "A", ""}));
}

TEST_F(FormTeamRegTest, WhatATeamMayRepresentUnderEachRule)
{
    const bvtest::ToolRun orgs = bvtest::RunToolBatch({"res org . 1 1 0 Skytterforbundet", "res org . 1 5 2 Nord",
                                                       "res org . 1 5 1 Syd", "res org . 1 6 1 Vest",
                                                       "res org . 1 7 3 Fjord"});
    ASSERT_EQ(orgs.status, 0) << orgs.err;
    Texts clubs;
    for (const std::string& line : bvtest::Lines(Tool("res clubs list . 1"))) {
        const Texts fields = bvtest::Fields(line);
        clubs.push_back(fields[0] + " " + platform::Ansi(fields[1]));
    }
    ASSERT_FALSE(clubs.empty());
    const std::pair<int, Texts> cases[] = {
        {0, clubs},
        {1, {"1 Skytterforbundet"}},
        {2, {"1 Syd", "2 Nord"}},
        {3, {"1 Vest"}},
        {4, {"3 Fjord"}},
    };
    Open(1, 1);
    for (const auto& [rule, items] : cases) {
        Tool("res team . 1 Represent=" + std::to_string(rule));
        form->LoadData();
        EXPECT_EQ(Represents(), items) << "rule " << rule;
    }
    // What is chosen is the team's at once.
    Item(F::IDC_REPRESENTS).choose(0);
    EXPECT_EQ(TeamItem(502, 1, 1), "3");
}

TEST_F(FormTeamRegTest, ASlotOffersTheShootersOfTheTeamsSideInTheRowsClasses)
{
    // Every slot of the fixture's teams emptied: a shooter in a slot is
    // offered by no other (AShooterPickedIsOfferedByNoOtherSlot).
    Tool("res team . 1 RowOption1=3 member=1:1:0:0 member=1:3:0:0 member=2:1:0:0 member=2:2:0:0 member=2:3:0:0 "
         "member=3:1:0:0 member=3:2:0:0 member=3:3:0:0 member=4:1:0:0 member=4:2:0:0");
    Open(1, 1);
    Group({11, 13});
    struct Case {
        std::string items;  // for bvtool res team
        Texts offered;
    };
    const std::string fjellby = " Fjellby";
    const Case cases[] = {
        // Club 11: Ola and Mari are Seniors, Kari a Junior.
        {"Represent=0 RowCodes1=1", {"1 Ola Nordmann" + fjellby, "9 Mari Dal" + fjellby}},
        {"Represent=0 RowCodes1=1,2", {"1 Ola Nordmann" + fjellby, "2 Kari Nordmann" + fjellby, "9 Mari Dal" + fjellby}},
        // The first grouping's item 1 holds clubs 11 and 13.
        {"Represent=2 EntryClub1=1 RowCodes1=1",
         {"1 Ola Nordmann" + fjellby, "5 Berg; Anders " + platform::Ansi("Ærø <&{\\}> Åsen Øst"), "9 Mari Dal" + fjellby}},
        // The organisation: every Senior of the event, of a club the register lacks too.
        {"Represent=1 RowCodes1=1",
         {"1 Ola Nordmann" + fjellby, "3 Per Hansen Nordvik", "5 Berg; Anders " + platform::Ansi("Ærø <&{\\}> Åsen Øst"),
          "7 Ole Utenfor ", "9 Mari Dal" + fjellby, "11 Siri Holm " + platform::Ansi("Sørbygda")}},
        {"Represent=-1 RowCodes1=1", {}},
    };
    for (const Case& c : cases) {
        Tool("res team . 1 " + c.items);
        form->LoadData();
        EXPECT_EQ(Offered(2), c.offered) << c.items;
    }
    // A slot whose row has no event cannot be filled: its cell takes text.
    Tool("res team . 1 Represent=0 EntryClub1=11 RowEvent1=0");
    form->LoadData();
    EXPECT_EQ(Offered(2), Texts{});
    EXPECT_EQ(Form().Grid().Column(kMemberName)->Kind(), GRID_TEXT);
}

TEST_F(FormTeamRegTest, AChosenShooterIsWrittenIntoTheSlot)
{
    // Mari Dal leaves team 2's slot 1 first: a shooter fills one slot.
    Tool("res team . 1 RowOption1=2 RowCodes1=1,2 member=2:1:0:0");
    F& f = Open(1, 1);
    ChooseTextInGrid(f.Grid(), 1, kMemberName, "Mari Dal");
    EXPECT_EQ(Member(1, 2, 1), (std::pair<int, int>{9, 1}));
    EXPECT_EQ(Row(1), (Texts{"2", "Felt 10 skudd", "Mari Dal", "Fjellby", "Senior", "A", ""}));
    EXPECT_EQ(Item(F::IDC_COUNT).text(), "3");
    // Slot 3 has no row, so no shooter fits it: a name typed over its
    // member is refused with a word and the member stays; the name taken
    // out empties the slot.
    prompter.AnswerMessage(platform::IDOK);
    bvtest::TypeIntoGrid(f.Grid(), 2, kMemberName, "Jon");
    ASSERT_EQ(TakePrompts().size(), 1u);
    EXPECT_EQ(Member(1, 3, 1), (std::pair<int, int>{8, 1}));
    EXPECT_EQ(Row(2), (Texts{"3", "", platform::Ansi("Jon Sørli"), "Nordvik", "Veteran", "A", ""}));
    bvtest::TypeIntoGrid(f.Grid(), 2, kMemberName, "");
    EXPECT_EQ(Member(1, 3, 1), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(Row(2), (Texts{"3", "", "", "", "", "", ""}));
    EXPECT_EQ(Item(F::IDC_COUNT).text(), "2");
    EXPECT_TRUE(TakePrompts().empty());
    EXPECT_TRUE(host.refreshes.empty());
    // Another team's slot is its own.
    EXPECT_EQ(Member(1, 2, 2), (std::pair<int, int>{6, 1}));
}

// A shooter stands once among a team shooting's teams: once picked, no
// other slot of the team, nor of another team, offers him; his own slot does.
TEST_F(FormTeamRegTest, AShooterPickedIsOfferedByNoOtherSlot)
{
    Tool("res team . 1 RowOption1=3 RowCodes1=1,2 member=2:1:0:0");
    F& f = Open(1, 1);
    const std::string mari = "9 Mari Dal Fjellby";
    auto offers = [&](int slot) {
        const Texts offered = Offered(slot);
        return std::find(offered.begin(), offered.end(), mari) != offered.end();
    };
    ASSERT_TRUE(offers(2));
    ChooseTextInGrid(f.Grid(), 1, kMemberName, "Mari Dal");
    ASSERT_EQ(Member(1, 2, 1), (std::pair<int, int>{9, 1}));
    EXPECT_TRUE(offers(2));
    EXPECT_FALSE(offers(3));
    // Typed into another slot of her own team, by number or by name: the
    // word says she is on this team already, and in which slot.
    const std::pair<int, int> third = Member(1, 3, 1);
    for (const char* typed : {"9", "Mari Dal"}) {
        SCOPED_TRACE(typed);
        prompter.AnswerMessage(platform::IDOK);
        bvtest::TypeIntoGrid(f.Grid(), 2, kMemberName, typed);
        const std::vector<std::string> told = TakePrompts();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(TextMemberInThisTeam("Mari Dal", 2)), std::string::npos) << told[0];
        EXPECT_EQ(Member(1, 3, 1), third);
    }
    // Another team of the same side: team 4 of club 11 too.
    Tool("res team . 1 EntryClub2=11");
    Open(1, 2);
    EXPECT_FALSE(offers(2));
    // Taken out of her slot, she is offered again.
    Tool("res team . 1 member=1:2:0:0");
    Open(1, 2);
    EXPECT_TRUE(offers(2));
}

// Another office or program puts a shooter into a team while this form
// offers him for a slot of another team of the same team shooting: the
// pick is checked against Team.bvd as it stands when stored, refused with
// the team that has him, and the slot stays as the file holds it.
TEST_F(FormTeamRegTest, APickRacingAnotherWriterIsRefused)
{
    Tool("res team . 1 RowOption1=2 RowCodes1=1,2 member=2:1:0:0");
    F& f = Open(1, 1);
    prompter.AnswerMessage(platform::IDOK);
    ChooseTextInGrid(f.Grid(), 1, kMemberName, "Mari Dal", [] { Tool("res team . 1 member=2:1:9:1"); });
    EXPECT_EQ(Members(1, {{2, 1}, {1, 2}}), (std::vector<std::pair<int, int>>{{0, 0}, {9, 1}}));
    const std::vector<std::string> told = TakePrompts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Message Stop"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("Mari Dal er allerede med p\xE5 laget \"" + TeamName(host.comp.Team(), 1, 2) + "\""),
              std::string::npos)
        << told[0];
    EXPECT_EQ(Row(1), (Texts{"2", "Felt 10 skudd", "", "", "", "", ""}));
    EXPECT_EQ(Item(F::IDC_COUNT).text(), "2");
    // The list no longer offers her.
    const Texts offered = Offered(2);
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "9 Mari Dal Fjellby"), offered.end());
}

// Another office stores a member in the very slot a shooter is being picked
// for: the pick goes over it only when the secretary says so. The same
// shooter stored there by both is no question.
TEST_F(FormTeamRegTest, APickOverAnotherOfficesMemberOfTheSlotIsAskedAbout)
{
    struct Case {
        const char* what;
        const char* meanwhile;     // the other office's write of team 1's slot 2
        int answer;                // 0: no question may come
        std::pair<int, int> slot;  // slot 2 of team 1 afterwards: start number and event
    };
    const Case cases[] = {
        {"Ole Utenfor stored there: Ja", "res team . 1 member=1:2:7:1", platform::IDYES, {9, 1}},
        {"Ole Utenfor stored there: Nei", "res team . 1 member=1:2:7:1", platform::IDNO, {7, 1}},
        {"the same shooter stored there", "res team . 1 member=1:2:9:1", 0, {9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tool("res team . 1 RowOption1=2 RowCodes1=1,2 member=2:1:0:0 member=1:2:0:0");
        F& f = Open(1, 1);
        if (c.answer != 0)
            prompter.AnswerMessage(c.answer);
        ChooseTextInGrid(f.Grid(), 1, kMemberName, "Mari Dal", [&] { Tool(c.meanwhile); });
        EXPECT_EQ(Member(1, 2, 1), c.slot);
        const std::vector<std::string> told = TakePrompts();
        if (c.answer == 0) {
            EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("Plass 2 p\xE5 laget Fjellby 1 er lagret fra en annen maskin mens du skrev "
                                   "(n\xE5: Ole Utenfor).\nVil du lagre det du skrev over den?"),
                      std::string::npos)
                << told[0];
        }
    }
}

TEST_F(FormTeamRegTest, ATeamNamedByItsNumberTakesItsClubsName)
{
    Tool("res team . 1 EntryName2=2");
    Open(1, 2);
    EXPECT_EQ(Item(F::IDC_NAME).text(), "2");
    ChooseRepresented("Fjellby");
    EXPECT_EQ(TeamItem(502, 1, 2), "11");
    EXPECT_EQ(TeamItem(500, 1, 2), "Fjellby");
    EXPECT_EQ(Item(F::IDC_NAME).text(), "Fjellby");
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<int, int>>{{FORMID_TEAMREG, REFRESH_COMP}}));
    // Named now, it keeps its name when it changes sides.
    ChooseRepresented("Nordvik");
    EXPECT_EQ(TeamItem(502, 1, 2), "12");
    EXPECT_EQ(TeamItem(500, 1, 2), "Fjellby");
    EXPECT_EQ(host.refreshes.size(), 1u);
    // A typed name is stored when the field is left.
    bvtest::Retype(Item(F::IDC_NAME).widget(), "Nordvik 2");
    form->SendNotify(F::IDC_NAME, platform::Notify::KillFocus);
    EXPECT_EQ(TeamItem(500, 1, 2), "Nordvik 2");
    EXPECT_EQ(host.refreshes.size(), 2u);
    const Texts branch = TeamBranch();
    EXPECT_NE(std::find(branch.begin(), branch.end(), "  2 Nordvik 2"), branch.end());
}

TEST_F(FormTeamRegTest, TheTeamFieldsWaitForATeam)
{
    for (int t : {0, 1}) {
        Open(t, 0);
        EXPECT_EQ(Item(F::IDC_REPRESENTS).count(), 0) << t;
        EXPECT_FALSE(Item(F::IDC_REPRESENTS).enabled()) << t;
        EXPECT_FALSE(Item(F::IDC_NAME).enabled()) << t;
        EXPECT_EQ(Form().Grid().GetItemCount(), 0) << t;
        form.reset();
    }
    // On the branch the day left from before is no team shooting: no team is added to it.
    Open(0, 0);
    host.comp.context[kCtxDay] = 1;
    Item(F::IDC_NEW_TEAM).click();
    EXPECT_EQ(TeamItem(15, 1, 534), "4");
    form.reset();
    // Under "Beste lag" the teams come from the results: none is entered.
    Open(2, 0);
    EXPECT_FALSE(Item(F::IDC_NEW_TEAM).enabled());
    form.reset();
    Open(1, 1);
    EXPECT_TRUE(Item(F::IDC_NEW_TEAM).enabled());
}

TEST_F(FormTeamRegTest, ARemovedTeamTakesItsMembersAndLeavesTheOthersTheirPlaces)
{
    const Texts before{"1 Lagkonkurranse", "  1 Fjellby 1", "  2 Nordvik", "  3 " + platform::Ansi("Åsen"),
                       "  4 " + platform::Ansi("Sørbygda")};
    Open(1, 4);
    EXPECT_EQ(TeamBranch().size(), before.size() + 1);  // and "Beste lag"
    // Asked first: Enter (No) or No keeps the team as it is.
    const std::string team = bvtest::TempFolder::Read("Comp1/Team.bvc");
    const std::string members = bvtest::TempFolder::Read("Comp1/Team.bvd");
    prompter.AnswerMessage(platform::IDNO);
    for (int press = 0; press < 2; ++press)
        Item(F::IDC_REMOVE_TEAM).click();
    EXPECT_EQ(bvtest::TempFolder::Read("Comp1/Team.bvc"), team);
    EXPECT_EQ(bvtest::TempFolder::Read("Comp1/Team.bvd"), members);
    ASSERT_EQ(prompter.Questions().size(), 2u);
    for (const platform::Question& q : prompter.Questions()) {
        EXPECT_EQ(q.text, TextAskRemoveTeam(platform::Ansi("Sørbygda")));
        EXPECT_EQ(q.answer, platform::IDNO);
    }
    prompter.AnswerMessage(platform::IDYES);
    Item(F::IDC_REMOVE_TEAM).click();
    EXPECT_EQ(TeamItem(15, 1, 534), "3");
    EXPECT_EQ(Members(1, {{1, 4}, {2, 4}}), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));

    // Team 2 of 3 goes: team 3 keeps its number, its members and its place.
    At(1, 2);
    form->LoadData();
    prompter.AnswerMessage(platform::IDYES);
    Item(F::IDC_REMOVE_TEAM).click();
    EXPECT_EQ(TeamItem(15, 1, 534), "3");
    EXPECT_EQ(TeamItem(502, 1, 2), "-1");
    EXPECT_EQ(TeamItem(500, 1, 2), "");
    EXPECT_EQ(Members(1, {{1, 2}, {CDataTeam::kTeamSlot, 2}, {1, 3}}),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {3, 1}}));
    Texts branch = TeamBranch();
    branch.pop_back();  // "Beste lag"
    EXPECT_EQ(branch, (Texts{"1 Lagkonkurranse", "  1 Fjellby 1", "  3 " + platform::Ansi("Åsen")}));

    // A new team takes the number after team 3, and none of the members
    // the removed team 4 had.
    Item(F::IDC_NEW_TEAM).click();
    EXPECT_EQ(TeamItem(15, 1, 534), "4");
    EXPECT_EQ(TeamItem(500, 1, 4), "4");
    EXPECT_EQ(TeamItem(502, 1, 4), "0");
    host.comp.TeamMembers().File().CacheVerify(1);
    EXPECT_EQ(host.comp.TeamMembers().CountMembers(1, 4), 0);
    branch = TeamBranch();
    EXPECT_NE(std::find(branch.begin(), branch.end(), "  4 4"), branch.end());
    EXPECT_EQ(host.refreshes.size(), 3u);

    // Members left under the next number by an older program go too.
    {
        CDataTeam members;
        members.Open(".\\Comp1\\Team.bvd");
        TeamMemberRecord stale{1, 1, 5, 3, 1};
        ASSERT_EQ(members.File().WriteRecKey(&stale), 0);
    }
    ASSERT_EQ(Member(1, 1, 5), (std::pair<int, int>{3, 1}));
    Item(F::IDC_NEW_TEAM).click();
    EXPECT_EQ(TeamItem(15, 1, 534), "5");
    EXPECT_EQ(Member(1, 1, 5), (std::pair<int, int>{0, 0}));
}

TEST_F(FormTeamRegTest, TheFormOnTheScreen)
{
    Tool("res team . 1 RowOption1=3 RowCodes1=1,2");
    Open(1, 1);
    form->resize(620, 260);
    form->show();
    EXPECT_TRUE(bvtest::LaysOutWhole(form.get()));
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-team-entries.png"))));

    // On a wide screen the spare width goes beside the fields, not into a
    // button; the count and the sum, which nobody types, do not look like
    // fields to type in.
    form->resize(1200, 400);
    QApplication::processEvents();
    for (int id : {F::IDC_NEW_TEAM, F::IDC_REMOVE_TEAM}) {
        QWidget* button = Item(id).widget();
        EXPECT_LE(button->width(), button->sizeHint().width() * 3 / 2) << id;
    }
    for (int id : {F::IDC_COUNT, F::IDC_SUM}) {
        QWidget* field = Item(id).widget();
        EXPECT_EQ(field->palette().color(QPalette::Base), form->palette().color(QPalette::Window)) << id;
    }
    EXPECT_NE(Item(F::IDC_NAME).widget()->palette().color(QPalette::Base), form->palette().color(QPalette::Window));
}

}  // namespace regtest
}  // namespace teamformtest
