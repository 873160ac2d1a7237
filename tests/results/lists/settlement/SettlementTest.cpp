// The settlement of the competition report on prize rows set by hand: the
// sheet's pages, shooter blocks and summaries, the payment rows and
// email.txt, the payment list, and the accounts with their separators and
// totals.
#include "tests/results/lists/ListsFixture.h"
#include "QtApp.h"

#include "results/data/DataRank.h"
#include "platform/files/FileSystem.h"
#include "platform/ui/draw/DrawRecorder.h"
#include "results/data/EventItems.h"
#include "results/lists/settlement/Accounts.h"
#include "results/lists/report/CompetitionReport.h"
#include "results/lists/settlement/PaymentList.h"
#include "results/lists/settlement/SettlementSheet.h"

#include <algorithm>
#include <functional>

namespace {

using namespace results;
using namespace liststest;

using Rows = std::vector<std::string>;

// Builds SettlementBooks by hand in books and runs the settlement parts on them. Script must come
// before PrizeList and Won, because PrizeList sizes each new prize row from the shooters that
// Script put in prize row 0.
class SettlementTest : public ListTest {
protected:
    // One scripted shooter. Its index in the vector becomes its slot in every prize row's amounts
    // and its index in clubRows.
    struct ScriptedShooter {
        int32_t nr;
        const char* name;
        const char* className;
        int club;
        const char* clubName;  // as the result list found it: empty when not registered
    };

    // A club of the register with its address, account and e-mail address.
    void RegisteredClub(int number, const std::string& name, const std::string& address1,
                        const std::string& address3, const std::string& account, const std::string& email)
    {
        // A separate register object is loaded for the competition's organisation type, and the
        // record is put under the given number. Script later loads the list's own register.
        CDataClub clubs;
        clubs.LoadClubs(comp.orgType);
        ClubRecord c{};
        // The name and address lines go through platform::Ansi. The account and e-mail address are
        // written as given. Each field is passed with its own size.
        SetFieldText(c.name, sizeof c.name, platform::Ansi(name));
        SetFieldText(c.address1, sizeof c.address1, platform::Ansi(address1));
        SetFieldText(c.address3, sizeof c.address3, platform::Ansi(address3));
        SetFieldText(c.account, sizeof c.account, account);
        SetFieldText(c.email, sizeof c.email, email);
        // A nonzero return from Put fails the test. An ASSERT inside a void gtest helper returns
        // only from the helper, so the test body goes on.
        ASSERT_EQ(clubs.Put(&c, number, CDataClub::kClubs), 0);
    }

    // The shooter list as the report's result lists leave it: every
    // shooter took part unless its state is given.
    void Script(const std::vector<ScriptedShooter>& shooters, const std::vector<int32_t>& states = {})
    {
        List().Clubs().LoadClubs(comp.orgType);
        // Resets the books to the two participant rows and drops the prize lists of any earlier
        // Script, so a test can script again. Row 0 holds the start numbers and row 1 the
        // participation states.
        books.prizeRows.assign(2, PrizeRow());
        books.clubRows.clear();
        for (size_t i = 0; i < shooters.size(); ++i) {
            const ScriptedShooter& s = shooters[i];
            books.prizeRows[0].amounts.push_back(s.nr);
            // A shorter states vector leaves the remaining shooters at state 1. For example, {1,
            // 1, 1, 1, 1, 0} marks only the sixth shooter as not having taken part; the sheet
            // gives that shooter no block.
            books.prizeRows[1].amounts.push_back(i < states.size() ? states[i] : 1);
            ClubRow club;
            club.shooterName = platform::Ansi(s.name);
            club.className = s.className;
            club.club = static_cast<int16_t>(s.club);
            club.clubName = platform::Ansi(s.clubName);
            books.clubRows.push_back(club);
        }
        // Row 0 counts every scripted shooter as listed, whatever their state.
        books.prizeRows[0].listed = static_cast<int32_t>(shooters.size());
    }

    // A prize list of event 1 as the report made it; its index.
    size_t PrizeList(int kind, const std::string& title, int list, bool combined = false, int classNr = 1)
    {
        // The returned index is the handle that Won takes.
        PrizeRow row;
        row.prizeKind = static_cast<int16_t>(kind);
        row.title = row.name = title;
        row.list = list;
        row.combined = combined ? 1 : 0;
        // A combined list belongs to no class, so its class number is 0.
        row.classNr = combined ? 0 : classNr;
        row.event = 1;
        // Gives the new row one slot per scripted shooter. If Script has not run, n is 0 and the
        // vectors stay empty.
        const size_t n = books.prizeRows[0].amounts.size();
        row.amounts.assign(n, 0);
        row.placeTexts.assign(n, "");
        row.resultTexts.assign(n, "");
        books.prizeRows.push_back(row);
        return books.prizeRows.size() - 1;
    }

    // Amounts are in hundredths: 5050 prints as "Kr 50" on the sheet.
    void Won(size_t row, size_t shooter, int32_t amount, const std::string& place, const std::string& result)
    {
        PrizeRow& r = books.prizeRows[row];
        r.amounts[shooter] = amount;
        r.placeTexts[shooter] = place;
        r.resultTexts[shooter] = result;
        // Each call counts one more listed shooter, even for a shooter already set.
        ++r.listed;
    }

    // The gift choice of the prize screens: the list allows gifts (unless
    // told otherwise) and the shooter's money prize is one.
    void Gift(int listKind, int list, int classNr, int32_t nr, bool allowed = true)
    {
        // Event 1 must exist, since its prize settings and rank records are written.
        CDataEvent* e = comp.GetEvent(1);
        ::WriteItem(e->Prizes(), listKind == CDataRank::kGroupList ? PrizeItems::GroupGifts(list)
                                                                    : PrizeItems::ClassGifts(list),
                    allowed ? 1 : 0);
        // The record starts zeroed, and Find's return value is not checked. Only the gift mark is
        // set before the record is put back.
        RankRecord record{};
        e->Ranks().Find(listKind, list, classNr, nr, record);
        record.gift = 1;
        ASSERT_EQ(e->Ranks().Put(listKind, list, classNr, nr, record), 0);
    }

    // Makes the settlement sheet; the rows of every page in order.
    std::vector<Rows> Sheet(bool email)
    {
        // Reset drops the pages of an earlier call. request.email decides whether email.txt is
        // written, as the organisation-type test shows.
        CDataList& l = List();
        l.report.Reset();
        request.email = email ? 1 : 0;
        SettlementSheet(l, request, books).Make();
        std::vector<Rows> pages;
        // Each definition is one page of the sheet. The expected strings below join a row's cells
        // with '|'.
        for (const ListDef& def : l.report.aListDef)
            pages.push_back(RowTexts(def));
        return pages;
    }

    // The sixth cell of the first header row holds the second title. It is converted from Cp1252
    // so it can be compared with UTF-8 literals. at() throws when the cell is missing.
    std::string Title2(int d) { return platform::Cp1252ToUtf8(List().Def(d).headerRows.at(0).cells.at(5).text); }

    // Shared by the helpers and the settlement parts, which write participation states, club
    // figures and payment rows back into it.
    SettlementBooks books;
};

// Six shooters in clubs 11, 12 and 16 and the unregistered club 15. The sixth has state 0, so the
// first page counts "2 deltagere". Pages come in the order 11, 12, 16, 15.
TEST_F(SettlementTest, PagesPerClubWithEachShooterOnceAndTheMoneyInWholeUnits)
{
    AddEvent(1, "Felt");
    RegisteredClub(11, "Fjellby", "Postboks 12", "3900 Fjellby", "1234.56.78901", "post@fjellby.no");
    RegisteredClub(12, "Nordvik", "Skolevegen 4", "8000 Nordvik", "2345.67.89012", "leder@nordvik.no");
    // Same name as club 12 but another number, so it gets its own page.
    RegisteredClub(16, "Nordvik", "Fjordvegen 9", "6900 Nordvik", "4567.89.01234", "");
    // These marks turn shooter 3's Sum prize and shooter 4's combined-list prize into "Gave"
    // lines.
    Gift(CDataRank::kClassList, 1, 1, 3);
    Gift(CDataRank::kGroupList, 1, 0, 4);
    Script({{1, "Ola Nordmann", "Senior", 11, "Fjellby"},
            {2, "Kari Nordmann", "Junior", 11, "Fjellby"},
            {3, "Per Hansen", "Senior", 12, "Nordvik"},
            {4, "Nils Nordvik", "Senior", 16, "Nordvik"},
            {5, "Ole Utenfor", "Senior", 15, ""},
            {6, "Siri Holm", "Senior", 11, "Fjellby"}},
           {1, 1, 1, 1, 1, 0});
    // An empty sub-event total leaves blank space between 95 and 48 in the shooter's heading row.
    books.clubRows[0].subEventTotals = {"95", "", "48"};
    // Kind 2 lists print their money as "Kr". The kind 1 list's prizes print as "Gjenstand" and
    // are counted as objects.
    const size_t sum = PrizeList(2, "Sum", 1);
    const size_t series = PrizeList(1, "Serie 1", 2);
    const size_t team = PrizeList(2, "Lag A", 1, true);
    // Two prizes of 50.50: the club gets 100, not 101.
    Won(sum, 0, 5050, "1", "95");
    Won(sum, 1, 5050, "2", "95");
    // The place text is printed as given, shoot-off suffix included.
    Won(sum, 2, 3000, "3eo", "93");
    Won(sum, 3, 2000, "4", "90");
    Won(series, 0, 100, "2", "48");
    Won(series, 1, 100, "3", "47");
    Won(series, 4, 0, "9", "30");  // listed, but an object list's amount of 0 is no prize
    Won(team, 3, 1500, "1", "180");

    // email.txt gets the address of each paid club, each followed by ';'. Club 16 has an empty
    // address and club 15 is not in the register.
    const std::vector<Rows> pages = Sheet(true);
    // Every page starts with two blank rows of four cells.
    const Rows blank2 = {"|||", "|||"};
    auto page = [&](std::initializer_list<std::string> head, std::initializer_list<std::string> body) {
        Rows rows = blank2;
        rows.insert(rows.end(), head);
        rows.insert(rows.end(), body);
        return rows;
    };
    // The shooter with state 0 adds neither a block nor a page.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], page({"     Fjellby sk.l.|||", "     Postboks 12|||", "     |||", "     3900 Fjellby|||",
                              "|||", "|||"},
                             {"Ola Nordmann (Senior)|95    48||",
                              "     Nr 1 Sum|95|Kr 50|",
                              "     Nr 2 Serie 1|48|Gjenstand|Kr 50   Gjenstand*1  ",
                              "Kari Nordmann (Junior)|    ||",
                              "     Nr 2 Sum|95|Kr 50|",
                              "     Nr 3 Serie 1|47|Gjenstand|Kr 50   Gjenstand*1 ",
                              "2 deltagere||Totalt|Kr 100,-"}));
    // The only prize on this page is a gift, so the total is Kr 0,-.
    EXPECT_EQ(pages[1], page({"     Nordvik sk.l.|||", "     Skolevegen 4|||", "     |||", "     8000 Nordvik|||",
                              "|||", "|||"},
                             {"Per Hansen (Senior)|    ||", "     Nr 3eo Sum|93|Gave|  Gave*1",
                              "1 deltagere||Totalt|Kr 0,-"}));
    // The second club of the same name has its own page, money and giro.
    EXPECT_EQ(pages[2], page({"     Nordvik sk.l.|||", "     Fjordvegen 9|||", "     |||", "     6900 Nordvik|||",
                              "|||", "|||"},
                             {"Nils Nordvik (Senior)|    ||", "     Nr 4 Sum|90|Kr 20|",
                              "     Nr 1 Lag A|180|Gave|Kr 20    Gave*1", "1 deltagere||Totalt|Kr 20,-"}));
    // A club the register does not have: no address, and a shooter without prizes.
    EXPECT_EQ(pages[3], page({"      sk.l.|||", "|||", "|||", "|||"},
                             {"Ole Utenfor (Senior)|    ||  ", "1 deltagere||Totalt|Kr 0,-"}));
    // Definition 3 is the second page of that name.
    EXPECT_EQ(Title2(1), "Fjellby sk.l.");
    EXPECT_EQ(Title2(3), "Nordvik sk.l.");
    EXPECT_EQ(List().Def(1).headerRows.at(0).cells.at(4).text, platform::Ansi("Oppgjørsark"));

    // One payment row per page, in page order, in whole units. The unregistered club keeps its
    // number 15 and an empty name.
    const std::vector<PaymentRow>& paid = books.paymentRows;
    ASSERT_EQ(paid.size(), 4u);
    const std::pair<int, int> expected[] = {{100, 11}, {0, 12}, {20, 16}, {0, 15}};
    for (size_t i = 0; i < paid.size(); ++i) {
        EXPECT_EQ(paid[i].amount, expected[i].first) << i;
        EXPECT_EQ(paid[i].club, expected[i].second) << i;
    }
    EXPECT_EQ(paid[3].clubName, "");
    // The shooter not listed stays so; the others were written.
    EXPECT_EQ(books.prizeRows[1].amounts, (std::vector<int32_t>{2, 2, 2, 2, 2, 0}));
    // The series prize counts as one object for the first shooter. The combined-list gift counts
    // for the fourth shooter.
    EXPECT_EQ(books.clubRows[0].objects, 1);
    EXPECT_EQ(books.clubRows[3].gifts, 1);
    EXPECT_EQ(bvtest::TempFolder::Read(folder.File("email.txt")), "post@fjellby.no;leder@nordvik.no;");
    // After Make the report points at definition 1 of the four pages.
    EXPECT_EQ(List().report.m_currentDef, 1);
    EXPECT_EQ(List().report.m_defCount, 4);
}

// Organisation type 2 drops "sk.l." from the club name. A sheet made without the e-mail option
// writes no email.txt.
TEST_F(SettlementTest, OrganisationTypesWithoutTheRifleClubWordAndNoMailWithoutTheOption)
{
    ::WriteItem(comp.Comp(), CompItems::kOrgType, 2);
    // Both the stored item and the object's field are set, so every reader sees type 2.
    comp.orgType = 2;
    AddEvent(1, "Felt");
    RegisteredClub(11, "Fjellby", "Postboks 12", "3900 Fjellby", "", "post@fjellby.no");
    Script({{1, "Ola Nordmann", "Senior", 11, "Fjellby"}});
    const std::vector<Rows> pages = Sheet(false);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at(2), "     Fjellby|||");
    EXPECT_EQ(Title2(1), "Fjellby");
    EXPECT_FALSE(platform::FileExists(".\\email.txt"));

    // Nobody took part: no page and nothing owed.
    Script({{1, "Ola Nordmann", "Senior", 11, "Fjellby"}}, {0});
    // With no participant there is no page and no payment row, and email.txt is left empty.
    EXPECT_TRUE(Sheet(true).empty());
    EXPECT_TRUE(books.paymentRows.empty());
    EXPECT_EQ(bvtest::TempFolder::Read(folder.File("email.txt")), "");
}

// The mark alone makes the gift, as the result lists that count the prize
// into the accounts print it: the club is not paid for a prize called a gift.
TEST_F(SettlementTest, AGiftMarkIsAGiftWhateverTheListsGiftSetting)
{
    // The class list's gift setting is written as off, yet the mark alone still makes the first
    // shooter's 5000 a gift.
    AddEvent(1, "Felt");
    RegisteredClub(11, "Fjellby", "Postboks 12", "3900 Fjellby", "1234.56.78901", "");
    Gift(CDataRank::kClassList, 1, 1, 1, false);
    Script({{1, "Ola Nordmann", "Senior", 11, "Fjellby"}, {2, "Kari Nordmann", "Senior", 11, "Fjellby"}});
    const size_t sum = PrizeList(2, "Sum", 1);
    Won(sum, 0, 5000, "1", "95");
    Won(sum, 1, 3000, "2", "90");
    const std::vector<Rows> pages = Sheet(false);
    ASSERT_EQ(pages.size(), 1u);
    const Rows& rows = pages[0];
    // Skips the two blank rows and the six rows of the club's heading.
    EXPECT_EQ(Rows(rows.begin() + 8, rows.end()),
              (Rows{"Ola Nordmann (Senior)|    ||", "     Nr 1 Sum|95|Gave|  Gave*1", "Kari Nordmann (Senior)|    ||",
                    "     Nr 2 Sum|90|Kr 30|Kr 30    ", "2 deltagere||Totalt|Kr 30,-"}));
    // Only the second shooter's 3000 is paid: Kr 30.
    ASSERT_EQ(books.paymentRows.size(), 1u);
    EXPECT_EQ(books.paymentRows[0].amount, 30);
}

// The payment list prints the register's account for club 11 only. The totals row adds 100 + 0 +
// 1250 = 1350.
TEST_F(SettlementTest, PaymentListWithAccountsAndTotal)
{
    RegisteredClub(11, "Fjellby", "", "", "1234.56.78901", "");
    CDataList& l = List();
    l.Clubs().LoadClubs(comp.orgType);
    auto payment = [](int32_t amount, const char* name, int16_t club) {
        PaymentRow row;
        row.amount = amount;
        row.clubName = name;
        row.club = club;
        return row;
    };
    // Printed for giro forms, the payment rows stay for them. Otherwise the list empties them.
    for (const bool giro : {false, true}) {
        l.report.Reset();
        // The rows are set again on each pass, since the first pass empties them.
        books.paymentRows = {payment(100, "Fjellby", 11), payment(0, "Utenfor", 15), payment(1250, "", 0)};
        PaymentList(l, request, books).Make(giro);
        ASSERT_EQ(l.report.aListDef.size(), 1u);
        EXPECT_EQ(RowTexts(l.Def(1)),
                  (Rows{"Fjellby|1234.56.78901|100,-", "Utenfor||0,-", "||1250,-", "||", "Prem ut|Totalt|Kr 1350,-"}));
        EXPECT_EQ(l.Def(1).headerRows.at(0).cells.at(4).text, "Betalingsliste");
        EXPECT_EQ(l.Def(1).headerRows.at(0).cells.at(5).text, "Premiesum");
        // The giro forms print from the rows after the list.
        EXPECT_EQ(books.paymentRows.size(), giro ? 3u : 0u);
        EXPECT_EQ(l.report.m_currentDef, 1);
    }
}

// The report of a small competition through MakeList: a class prize list
// of series 1 paying one of three shooters.
class ReportTest : public SettlementTest {
protected:
    // Three shooters in class 1 with one series. Per the share 1/3, only the first is paid. A
    // stake of 3000 hundredths for each of three entries gives 9000, printed as 90,-.
    void SetUp() override
    {
        SettlementTest::SetUp();
        // Called after the base SetUp, before any list is made.
        bvtest::QtApp();  // the result lists measure their columns with the kit's fonts
        CDataEvent& e = AddEvent(1, "Felt");
        CBVConfig& prizes = e.Prizes();
        ::WriteItem(prizes, PrizeItems::kClassCount, 1);
        ::WriteItem(prizes, PrizeItems::ClassSource(1), 1);
        ::WriteItem(prizes, PrizeItems::ClassClasses(1), std::string("\x01"));
        ::WriteItem(prizes, PrizeItems::ClassOrder(1), 2);
        ::WriteItem(prizes, PrizeItems::ClassShare(1), std::string("1/3"));
        ::WriteItem(prizes, PrizeItems::ClassStake(1), 3000);
        ::WriteItem(prizes, PrizeItems::ClassKind(1), 2);
        Club(11, "Fjellby", "Postboks 12", "3900 Fjellby");
        for (int nr = 1; nr <= 3; ++nr) {
            Shooter(nr, "Skytter " + std::to_string(nr), 11);
            Entry(1, 1, nr, nr);
            // Ten shots each: shooter 1 scores 90 a shot, shooter 2 scores 80 and shooter 3 scores
            // 70, so shooter 1 ranks first.
            Shots(1, 1, nr, 1, std::vector<int>(10, 100 - 10 * nr));
        }
    }
};

TEST_F(ReportTest, ProgrammePageInOrganisationTypeTwoOnly)
{
    for (const int org : {1, 2}) {
        ::WriteItem(comp.Comp(), CompItems::kOrgType, org);
        ::WriteItem(comp.Comp(), CompItems::kProgramText, std::string("Felt"));
        FreshList();
        ASSERT_EQ(MakeModel(kListSettlement), 1);
        const ListDef& first = List().Def(1);
        // The programme page is told apart by having no header rows.
        const bool programme = first.headerRows.empty();
        EXPECT_EQ(programme, org == 2) << org;
        if (!programme)
            continue;
        ASSERT_EQ(first.bodyRows.size(), 1u);
        EXPECT_EQ(first.bodyRows[0].cells.at(3).text, "Felt");
        // Two lines of one column, then five of a caption and its text.
        ASSERT_EQ(first.bodyLines.size(), 7u);
        const int firstColumns[7] = {1, 2, 3, 5, 7, 9, 11};
        for (size_t l = 0; l < 7; ++l) {
            EXPECT_EQ(first.bodyLines[l].firstColumn, firstColumns[l]) << l;
            EXPECT_EQ(first.bodyLines[l].columnCount, l < 2 ? 1 : 2) << l;
        }
        ASSERT_EQ(first.bodyColumns.size(), 12u);
        EXPECT_EQ(first.bodyColumns[2].line, 3);
        EXPECT_EQ(first.bodyColumns[11].line, 7);
        EXPECT_EQ(first.bodyColumns[3].widthPercent, 60);
    }
}

// MakeModel must hand the request back with its forms choices as they were. With the split option
// only the result list is made.
TEST_F(ReportTest, TheFormsChoiceComesBackAndTheSplitFilesKeepTheRows)
{
    CDataList& l = List();
    request.event = 1;
    request.classFilter = {2};
    request.letterFilter = "B";
    request.seriesFilter = {7};
    request.treeSelection = 3;
    ASSERT_EQ(MakeModel(kListSettlement), 1);
    EXPECT_EQ(request.event, 1);
    EXPECT_EQ(request.classFilter, (std::vector<uint8_t>{2}));
    EXPECT_EQ(request.letterFilter, "B");
    EXPECT_EQ(request.seriesFilter, (std::vector<int32_t>{7}));
    EXPECT_EQ(request.treeSelection, 3);
    // Result list, one club's sheet, payment list, accounts; the rows are freed.
    ASSERT_EQ(l.report.aListDef.size(), 4u);
    // Row 8 comes after the two blank rows and the six address rows, as on the hand-made sheets.
    EXPECT_EQ(RowTexts(l.Def(2)).at(8), "Skytter 1 (Senior)|    ||");
    // The payment list shows the 9000 hundredths as 90,-.
    EXPECT_EQ(RowTexts(l.Def(3)).at(0), "Fjellby||90,-");

    // With the split-list option the settlement is left to the club files.
    request.splitList = 1;
    ASSERT_EQ(MakeModel(kListSettlement), 1);
    EXPECT_EQ(l.report.aListDef.size(), 1u);

    // The books as the report leaves them: freed after its own settlement,
    // kept for the club files when split.
    for (const bool split : {false, true}) {
        l.report.Reset();
        l.report.m_defCount = 0;
        request.splitList = split ? 1 : 0;
        // Made directly, so the books left afterwards can be read through Books().
        CompetitionReport report(l, request);
        report.Make();
        const SettlementBooks& kept = report.Books();
        EXPECT_TRUE(kept.paymentRows.empty()) << split;
        if (!split) {
            EXPECT_TRUE(kept.prizeRows.empty());
            EXPECT_TRUE(kept.clubRows.empty());
            continue;
        }
        ASSERT_EQ(kept.prizeRows.size(), 3u);
        EXPECT_EQ(kept.prizeRows[1].amounts, (std::vector<int32_t>{1, 1, 1}));
        // Prize row 2 is the class prize list: the whole 9000 goes to shooter 1.
        EXPECT_EQ(kept.prizeRows[2].amounts, (std::vector<int32_t>{9000, 0, 0}));
        EXPECT_EQ(kept.clubRows.at(0).clubName, "Fjellby");
    }
}

// The giro forms right after the settlement print the payments it found
// instead of making the whole report again, but only while a fresh report
// would pay the same: a file another program changed in between, or other
// choices, have the report made afresh.
TEST_F(ReportTest, GiroFormsAfterTheSettlementPayWhatAFreshReportWould)
{
    // The texts of the giro forms of a list object, page by page.
    auto giroForms = [this](CDataList& l, bool& remade) {
        // Records the drawing calls, so the form texts can be read back with their page numbers.
        platform::DrawRecorder recorder;
        l.printTarget = &recorder;
        request.kind = kListBankGiro;
        EXPECT_EQ(l.MakeList(request, kOutputPrint), 1);
        // Cleared because the recorder is local to the lambda and must not be reached after it
        // ends.
        l.printTarget = nullptr;
        // A report made again leaves definitions behind. Forms printed from the stored payments
        // leave none.
        remade = !l.report.aListDef.empty();
        std::vector<std::string> texts;
        for (const platform::DrawCall& call : recorder.Calls())
            if (call.name == "TextOut")
                texts.push_back(std::to_string(recorder.PageOf(&call)) + " " + platform::Cp1252ToUtf8(call.text));
        return texts;
    };
    struct Case {
        const char* between;
        std::function<void()> change;
        bool remade;
        const char* amount;  // on the form
    };
    // Added before the cases so that one case can move shooter 1 to this club.
    Club(12, "Nordby", "Postboks 1", "3900 Nordby");
    // The cases share one competition, so the stake of 5000 stays for the later cases. That is why
    // they all pay 150,00 = 3 × 5000 hundredths.
    const Case cases[] = {
        {"nothing", [] {}, false, "90,00"},
        {"the stake", [this] { ::WriteItem(comp.GetEvent(1)->Prizes(), PrizeItems::ClassStake(1), 5000); }, true,
         "150,00"},
        {"the winner's club", [this] { Shooter(1, "Skytter 1", 12); }, true, "150,00"},
        {"another font size", [this] { request.fontSize = 10; }, true, "150,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        FreshList();
        CDataList& l = List();
        request.kind = kListSettlement;
        // The settlement is made first so that its payments are there for the giro forms.
        ASSERT_EQ(l.MakeList(request, kOutputModel), 1);
        c.change();
        bool remade = false;
        const std::vector<std::string> after = giroForms(l, remade);
        EXPECT_EQ(remade, c.remade);
        EXPECT_NE(std::find(after.begin(), after.end(), std::string("1 ") + c.amount), after.end())
            << ::testing::PrintToString(after);

        // Kept across FreshList and set again, so the separate run uses the same choices as the
        // case.
        const int fontSize = request.fontSize;
        FreshList();
        request.fontSize = fontSize;
        // A list with no earlier settlement must make the report and print the same texts.
        EXPECT_EQ(giroForms(List(), remade), after) << "made apart";
        EXPECT_TRUE(remade);
    }
}

class AccountsTest : public SettlementTest {
protected:
    // Accounts hands its rows over to the report, so none are left in it. The texts of the last
    // definition are returned.
    Rows MakeAccounts()
    {
        CDataList& l = List();
        l.report.Reset();
        Accounts accounts(l, request, books);
        accounts.Make();
        EXPECT_TRUE(accounts.Rows().empty());
        return l.report.aListDef.empty() ? Rows() : RowTexts(l.report.aListDef.back());
    }

    // Appends one prize row that carries only the figures the accounts read.
    void PrizeFigures(int event, bool combined, const std::string& name, int listed, int stake, int paid, int objects,
                      int gifts)
    {
        PrizeRow row;
        row.event = event;
        row.combined = combined ? 1 : 0;
        row.name = name;
        row.listed = listed;
        row.stake = stake;
        row.moneyPaid = paid;
        row.objects = objects;
        row.gifts = gifts;
        books.prizeRows.push_back(row);
    }
};

// Fees and stakes are in hundredths and shown in whole units. For Senior: 15000 → 150,-, ×3 =
// 450,-. Stakes 5000 + 2500 → 75,-, ×3 = 225,-. Paid 12345 + 1000 → 133,-. Junior: 3 × 10050 =
// 30150 → 301,-.
TEST_F(AccountsTest, EveryClassListAndTeamWithItsSeparatorsAndTotals)
{
    CDataEvent& felt = AddEvent(1, "Felt");
    CDataEvent& bane = AddEvent(2, "Bane");
    ::WriteItem(bane.Settings(), EventItems::ClassUsed(2), 0);
    ::WriteItem(bane.Settings(), EventItems::ClassUsed(3), 0);
    ::WriteItem(felt.Settings(), EventItems::ClassFee(1), 15000);
    ::WriteItem(felt.Settings(), EventItems::ClassFee(2), 10050);
    CBVConfig& prizes = felt.Prizes();
    ::WriteItem(prizes, PrizeItems::kGroupCount, 3);
    // A combined list named like a class; one without fee and stake; one with a stake only.
    ::WriteItem(prizes, PrizeItems::GroupName(1), std::string("Senior"));
    ::WriteItem(prizes, PrizeItems::GroupFee(1), 2000);
    ::WriteItem(prizes, PrizeItems::GroupStake(1), 1000);
    ::WriteItem(prizes, PrizeItems::GroupName(2), std::string("Gratis"));
    ::WriteItem(prizes, PrizeItems::GroupName(3), std::string("Innsats"));
    ::WriteItem(prizes, PrizeItems::GroupStake(3), 500);
    // Only the entries with a positive club are counted, so the team count is 2 and the fees 2 ×
    // 300 = 600,-.
    CBVConfig& t = comp.Team();
    ::WriteItem(t, TeamItems::kCount, 2);
    ::WriteItem(t, TeamItems::Name(1), std::string("Lagkonk"));
    ::WriteItem(t, TeamItems::Fee(1), 30000);
    ::WriteItem(t, TeamItems::EntryCount(1), 4);
    ::WriteItem(t, TeamItems::EntryName(1, 1), std::string("Fjellby 1"));
    ::WriteItem(t, TeamItems::EntryClub(1, 1), 11);
    ::WriteItem(t, TeamItems::EntryName(1, 2), std::string("Slettet"));
    ::WriteItem(t, TeamItems::EntryClub(1, 2), -12);
    ::WriteItem(t, TeamItems::EntryName(1, 4), std::string("Nordvik"));
    ::WriteItem(t, TeamItems::EntryClub(1, 4), 12);

    // Rows 0 and 1 stand for the participant rows. The prize figures follow from index 2.
    books.prizeRows.assign(2, PrizeRow());
    PrizeFigures(1, false, "Senior", 4, 5000, 12345, 1, 0);
    PrizeFigures(1, false, "Senior", 3, 2500, 1000, 0, 0);  // the last list's count stands
    PrizeFigures(1, false, "Junior", 3, 0, 0, 0, 0);
    // Combined Senior: fee 2000 → 20,- × 6 = 120,-. Stake 1000 → 10,- × 6 = 60,-.
    PrizeFigures(1, true, "Senior", 6, 1000, 3000, 0, 1);
    // Stake only: 500 → 5,- × 2 = 10,-. The group with neither fee nor stake has no prize row and
    // no line.
    PrizeFigures(1, true, "Innsats", 2, 500, 500, 0, 0);
    PrizeFigures(2, false, "Senior", 2, 0, 0, 2, 0);

    // Totals: fees 450 + 301 + 120 + 600 = 1471, stakes 225 + 60 + 10 = 295, paid 133 + 30 + 5 =
    // 168, objects 1 + 2, and one gift.
    EXPECT_EQ(MakeAccounts(), (Rows{
                              "Felt||||||||",
                              "Klasse|Ant|Innsk|Tot.|Premie|Tot.|Prem ut|Gjenstand|Gave",
                              "Senior|3|150,-|450,-|75,-|225,-|133,-|1|0",
                              "Junior|3|100,-|301,-|0,-|0,-|0,-|0|0",
                              "Veteran|0|0,-|0,-|0,-|0,-|0,-|0|0",
                              "Sammensatt||||||||",
                              "Senior|6|20,-|120,-|10,-|60,-|30,-|0|1",
                              "Innsats|2|0,-|0,-|5,-|10,-|5,-|0|0",
                              "||||||||",
                              "Bane||||||||",
                              "Senior|2|0,-|0,-|0,-|0,-|0,-|2|0",
                              "||||||||",
                              "Lagskyting||||||||",
                              "Lagkonk|2|300,-|600,-|0,-|0,-|0,-|0|0",
                              "||||||||",
                              "Totalt|8||1471,-||295,-|168,-|3|1",
                          }));
    EXPECT_EQ(List().report.aListDef.back().headerRows.at(0).cells.at(4).text, "Regnskap");
}

// With no prize list, event or team, only the column titles, one blank separator and a zero total
// remain.
TEST_F(AccountsTest, WithoutAnyRowTheTitlesAndTheTotal)
{
    books.prizeRows.assign(2, PrizeRow());
    EXPECT_EQ(MakeAccounts(), (Rows{"Klasse|Ant|Innsk|Tot.|Premie|Tot.|Prem ut|Gjenstand|Gave", "||||||||",
                                "Totalt|0||0,-||0,-|0,-|0|0"}));
}

}  // namespace
