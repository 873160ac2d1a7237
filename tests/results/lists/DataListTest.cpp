// The list object: the shooter rows FindShooterRow finds under the request's
// filters, its own result cards, MakeList's dispatch and outputs, the list
// file's name and what happens when the file cannot be written.
#include "ListsFixture.h"

#include "platform/files/FileSystem.h"
#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/lists/base/ListBuild.h"
#include "results/lists/base/ListPaths.h"
#include "results/lists/ranking/ListRanking.h"

#include <cerrno>
#include <filesystem>

namespace {

using namespace results;
using namespace liststest;

// Each test builds its competition through the ListTest helpers, then works on the object List()
// returns and on the shared request, which the tests set field by field before each call.
class DataListTest : public ListTest {
protected:
    // Event 1 of two relays: Ola (club 11, Senior, AB), Kari (unregistered
    // club 15, Junior, B), Per (no class), a target with start number 0, and
    // Tor whose bib is too long to be one.
    void Entries()
    {
        AddEvent(1, "Felt", 2);
        Club(11, "Fjellby");
        // Ola's category "AB" and Kari's "B" are what ClassAndLetterFilters tests the letter
        // filter against.
        Shooter(1, "Ola Nordmann", 11, 1, "AB", "N-1");
        Shooter(2, "Kari Nordmann", 15, 2, "B");
        Shooter(3, "Per Hansen", 11, 0, "");
        // A bib of 40 characters: ShooterRowsOfTheEntries expects it to come back empty.
        Shooter(4, "Tor Bakke", 11, 1, "A", std::string(40, '7'));
        // Ola's entry carries 15000, which the first test reads back as his paid amount.
        Entry(1, 1, 1, 1, -1, nullptr, 15000);
        Entry(1, 1, 2, 2);
        Entry(1, 1, 3, 3);
        // Target 4 of relay 1 holds start number 0, so FindShooterRow gives no row for it in any
        // test here.
        Entry(1, 1, 4, 0);
        // Tor is the only entry on relay 2; the first test finds him at row 3.
        Entry(1, 2, 1, 4);
    }
};

TEST_F(DataListTest, ShooterRowsOfTheEntries)
{
    Entries();
    CDataList& l = List();
    request.event = 1;
    // The club names come from the register loaded here, so Kari's club 15, absent from it, yields
    // an empty clubName.
    l.Clubs().LoadClubs(comp.orgType);

    // FindShooterRow returns the index of the row it appended to shooterRows: 0 for the first hit,
    // then 1, 2 and 3, and the tests read each row by that index.
    ASSERT_EQ(l.FindShooterRow(request, 1, 1), 0);
    const ShooterRow& ola = l.shooterRows[0];
    EXPECT_EQ(ola.relay, 1);
    EXPECT_EQ(ola.target, 1);
    EXPECT_EQ(ola.startNr, 1);
    EXPECT_EQ(ola.name, "Ola Nordmann");
    EXPECT_EQ(ola.club, 11);
    EXPECT_EQ(ola.clubName, "Fjellby");
    EXPECT_EQ(ola.classNr, 1);
    EXPECT_EQ(ola.className, "Senior");
    EXPECT_EQ(ola.category, "AB");
    EXPECT_EQ(ola.paid, 15000);
    EXPECT_EQ(ola.bib, "N-1");

    ASSERT_EQ(l.FindShooterRow(request, 1, 2), 1);
    EXPECT_EQ(l.shooterRows[1].clubName, "");  // not in the register
    EXPECT_EQ(l.shooterRows[1].className, "Junior");
    ASSERT_EQ(l.FindShooterRow(request, 1, 3), 2);
    EXPECT_EQ(l.shooterRows[2].className, "");  // class 0
    ASSERT_EQ(l.FindShooterRow(request, 2, 1), 3);
    EXPECT_EQ(l.shooterRows[3].bib, "");  // longer than a bib may be

    // No row: a relay or target below 1, a free target, start number 0, an
    // event without object.
    for (auto [relay, target] : {std::pair{0, 1}, {1, 0}, {1, 5}, {1, 4}, {3, 1}})
        EXPECT_EQ(l.FindShooterRow(request, relay, target), -1) << relay << ":" << target;
    // An event number with no event object gives no row either.
    request.event = 9;
    EXPECT_EQ(l.FindShooterRow(request, 1, 1), -1);
    // Only the four successful lookups added rows; every -1 left shooterRows as it was.
    EXPECT_EQ(l.shooterRows.size(), 4u);

    l.ClearRows();
    EXPECT_TRUE(l.shooterRows.empty());
}

TEST_F(DataListTest, ClassAndLetterFilters)
{
    Entries();
    struct Case {
        const char* what;
        std::vector<uint8_t> classes;
        const char* letters;
        std::vector<int> found;  // targets of relay 1 with a row
    };
    // Worked example: with classes {1, 2} and letters "AB", Ola (class 1, "AB") passes, but Kari
    // (class 2, "B") lacks the A and drops out. Class 0 must be named to admit Per.
    const Case cases[] = {
        {"an active filter without classes admits nobody", {}, "", {}},
        {"class 1", {1}, "", {1}},
        {"classes 1 and 2", {1, 2}, "", {1, 2}},
        {"the letter B", {1, 2}, "B", {1, 2}},
        {"every letter must occur", {1, 2}, "AB", {1}},
        {"a letter nobody has", {1, 2}, "C", {}},
        {"class 0 when asked for", {0}, "", {3}},
    };
    for (const Case& c : cases) {
        CDataList& l = List();
        // ResetSelection clears the previous case's filters before this case sets its own.
        request.ResetSelection();
        request.event = 1;
        // With filters active, an empty class list admits nobody, as the first case shows.
        request.filtersActive = 1;
        request.classFilter = c.classes;
        request.letterFilter = c.letters;
        std::vector<int> found;
        // Targets 1 to 4 of relay 1; target 4 has start number 0 and is never found, whatever the
        // filter.
        for (int t = 1; t <= 4; ++t)
            if (l.FindShooterRow(request, 1, t) >= 0)
                found.push_back(t);
        EXPECT_EQ(found, c.found) << c.what;
        // The same request with filters off must find Kari at target 2 again, whatever classes and
        // letters it still holds.
        request.filtersActive = 0;
        EXPECT_GE(l.FindShooterRow(request, 1, 2), 0) << "inactive filters admit all: " << c.what;
    }
}

TEST_F(DataListTest, ResetSelectionEmptiesTheRequest)
{
    ListRequest& q = request;
    q.event = 3;
    q.variant = 2;
    q.firstTarget = q.lastTarget = q.firstRelay = q.lastRelay = 4;
    q.filtersActive = 1;
    q.classFilter = {1};
    q.letterFilter = "A";
    q.seriesFilter = {0x101};
    q.selection = 1;
    q.fontSize = 9;
    // Every field set above is cleared except fontSize, which the last check shows survives.
    q.ResetSelection();
    EXPECT_EQ(q.event, 0);
    EXPECT_EQ(q.variant, 0);
    EXPECT_EQ(q.firstTarget + q.lastTarget + q.firstRelay + q.lastRelay, 0);
    EXPECT_EQ(q.filtersActive, 0);
    EXPECT_TRUE(q.classFilter.empty() && q.letterFilter.empty() && q.seriesFilter.empty());
    EXPECT_EQ(q.selection, 0);
    EXPECT_EQ(q.fontSize, 9);  // not a part of the selection
}

TEST_F(DataListTest, ResultCardsOfTheListsOwn)
{
    Entries();
    ::WriteItem(comp.GetEvent(1)->Settings(), EventItems::SeriesType(1), 7);
    // Two shots on relay 1, target 1 of event 1, which the list's own card must find.
    Shots(1, 1, 1, 1, {100, 90});
    CDataList& l = List();
    // Of the numbers tried, only 0 gives no card.
    EXPECT_EQ(l.GetResultCard(0), nullptr);
    CDataRes* card = l.GetResultCard(1);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card, &comp.GetEvent(1)->Card());  // not the program's
    // A second call for event 1 returns the same card rather than a new one.
    EXPECT_EQ(l.GetResultCard(1), card);
    EXPECT_EQ(card->Event(), 1);
    card->LoadEvent(1);
    EXPECT_EQ(card->LoadCard(1, 1), 0);
    EXPECT_EQ(card->CountAllShots(), 2);
    // Event 3 was never added, yet GetResultCard(3) still returns a card.
    EXPECT_NE(l.GetResultCard(3), nullptr);

    // The event's object made anew (the program's refresh did it): the card
    // follows it.
    l.Competition().DropEvent(1);
    // After the event's object is dropped and remade, GetResultCard(1) must still reach the stored
    // shots.
    l.Competition().RefreshEvents();
    card = l.GetResultCard(1);
    card->LoadEvent(1);
    EXPECT_EQ(card->LoadCard(1, 1), 0);
    EXPECT_EQ(card->CountAllShots(), 2);

    // Event 1 had its series type of series 1 set to 7 above; event 2 had nothing set.
    EXPECT_TRUE(HasHitSeries(l.Competition(), 1));
    EXPECT_FALSE(HasHitSeries(l.Competition(), 2));
}

TEST_F(DataListTest, KindsWithoutAListMakeNothing)
{
    AddEvent(1, "Felt");
    // For each of these kinds MakeList returns 0, leaves the model empty and writes no file; after
    // the loop, no message must have been raised.
    for (int kind : {-1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 99}) {
        CDataList& l = List();
        request.kind = static_cast<int16_t>(kind);
        request.fileName = folder.File("list.rtf");
        EXPECT_EQ(l.MakeList(request, kOutputFile), 0) << kind;
        EXPECT_TRUE(l.report.aListDef.empty()) << kind;
        EXPECT_FALSE(platform::FileExists(folder.File("list.rtf"))) << kind;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DataListTest, NoDataNoList)
{
    // No event: nothing for the statistics and the entry list.
    for (int kind : {0, 1}) {
        request.kind = static_cast<int16_t>(kind);
        request.fileName = folder.File("none.rtf");
        EXPECT_EQ(List().MakeList(request, kOutputFile), 0) << kind;
        EXPECT_FALSE(platform::FileExists(folder.File("none.rtf")));
    }
    // Events, but nobody entered: still no entry list.
    AddEvent(1, "Felt");
    FreshList();
    // With an event but no entries, MakeModel returns 0 and builds no list definition.
    EXPECT_EQ(MakeModel(kListParticipants), 0);
    EXPECT_TRUE(List().report.aListDef.empty());
}

// BVRes.ini's margins are looked up once a list: an ini file made, changed
// or taken away between two lists of one list object counts for the next.
TEST_F(DataListTest, EachListHasTheMarginsOfBVResIniAsItStartsThen)
{
    Entries();
    struct Case {
        const char* ini;  // null: no file
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0, 0},
        {"[Margin]\r\nLeft=10\r\nTop=15\r\nRight=20\r\nBottom=25\r\n", 10, 15, 20, 25},
        {"[Margin]\r\nLeft=7\r\n", 7, 0, 0, 0},
        {nullptr, 0, 0, 0, 0},
    };
    // One list object serves all cases, so each MakeModel must read BVRes.ini afresh: the last
    // case removes the file and expects all four margins back at 0.
    CDataList& l = List();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        // The ini is written or removed before each list; the third case sets only Left, so Top,
        // Right and Bottom read as 0.
        if (c.ini)
            bvtest::TempFolder::Write(folder.File("BVRes.ini"), c.ini);
        else
            std::filesystem::remove(folder.File("BVRes.ini"));
        ASSERT_EQ(MakeModel(kListParticipants), 1);
        EXPECT_EQ(l.report.m_marginLeft, c.left);
        EXPECT_EQ(l.report.m_marginTop, c.top);
        EXPECT_EQ(l.report.m_marginRight, c.right);
        EXPECT_EQ(l.report.m_marginBottom, c.bottom);
    }
}

TEST_F(DataListTest, TheModelIsEmptiedBeforeEveryList)
{
    AddEvent(1, "Felt");
    CDataList& l = List();
    // What a cancelled printout leaves behind.
    l.report.aListDef.resize(3);
    // Leftovers from an earlier run; MakeModel must drop them even for kind 16, which builds no
    // list and returns 0.
    l.report.AddRow(Cells(1, {"old"}), 2);
    l.shooterRows.resize(5);
    EXPECT_EQ(MakeModel(16), 0);
    EXPECT_TRUE(l.report.aListDef.empty());
    EXPECT_TRUE(l.shooterRows.empty());

    l.report.aListDef.resize(3);
    l.report.AddRow(Cells(1, {"old"}), 3);
    // Statistics builds exactly one definition, and none of its rows may still hold the leftover
    // "old".
    ASSERT_EQ(MakeModel(kListStatistics), 1);
    ASSERT_EQ(l.report.aListDef.size(), 1u);
    for (const std::string& row : RowTexts(l.Def(1)))
        EXPECT_EQ(row.find("old"), std::string::npos);
}

TEST_F(DataListTest, FileOutputWritesWholeAndEmptiesTheModel)
{
    AddEvent(1, "Felt");
    CDataList& l = List();
    request.kind = kListRunningOrder;
    request.file.textFile = 1;
    request.fileName = folder.File("Tidsplan.txt");
    // With kOutputFile, MakeList writes the file, returns 1 and empties the model afterwards.
    EXPECT_EQ(l.MakeList(request, kOutputFile), 1);
    EXPECT_TRUE(l.report.aListDef.empty());
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(folder.File("Tidsplan.txt"), bytes));
    // rfind from position 0 checks that the text file starts with the title and event lines.
    EXPECT_EQ(bytes.rfind("Tidsplan \r\nFelt\r\n", 0), 0u) << bytes;
    EXPECT_TRUE(messages.empty());

    // Output 0 leaves the model to the caller.
    EXPECT_EQ(MakeModel(kListRunningOrder), 1);
    EXPECT_EQ(l.report.aListDef.size(), 1u);
}

TEST_F(DataListTest, ALongFileNameIsCutTo499Characters)
{
    AddEvent(1, "Felt");
    // Folders of 200 characters, so that the first 499 characters of the
    // name still name a file in them.
    std::string path = folder.Path();
    // Each step adds a folder of up to 200 characters, capped so the path stops at 420: the
    // folders end before character 499, and the cut name still lies inside them.
    while (path.size() < 400) {
        path += "/" + std::string(std::min<size_t>(200, 420 - path.size()), 'f');
        std::filesystem::create_directory(path);
    }
    // "/" plus the name plus ".rtf" adds 5 characters to the padding, bringing the whole path to
    // exactly 600.
    path += "/" + std::string(600 - path.size() - 5, 'n') + ".rtf";
    ASSERT_EQ(path.size(), 600u);
    CDataList& l = List();
    request.kind = kListRunningOrder;
    request.fileName = path;
    EXPECT_EQ(l.MakeList(request, kOutputFile), 1);
    // MakeList cuts request.fileName to its first 499 characters and writes there, dropping the
    // ".rtf" ending with the rest.
    EXPECT_EQ(request.fileName, path.substr(0, 499));
    EXPECT_TRUE(std::filesystem::is_regular_file(path.substr(0, 499)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DataListTest, AFileThatCannotBeWrittenIsReported)
{
    AddEvent(1, "Felt");
    CDataList& l = List();
    request.kind = kListRunningOrder;
    // The folder "missing" does not exist, so the write fails with ENOENT.
    const std::string path = folder.File("missing/Tidsplan.rtf");
    request.fileName = path;
    l.MakeList(request, kOutputFile);
    ASSERT_EQ(messages.size(), 1u);
    // The expected text is the refusal message for this path and ENOENT, turned from Cp1252 into
    // UTF-8 and prefixed with "error: ".
    EXPECT_EQ(messages[0], "error: " + platform::Cp1252ToUtf8(WriteRefusalMessage({{path, ENOENT}}, TextFileNotWritten())));
    EXPECT_EQ(l.report.aListDef.size(), 1u);  // the model stays
    EXPECT_FALSE(platform::FileExists(path));
    // The next list starts empty all the same.
    EXPECT_EQ(MakeModel(kListRunningOrder), 1);
    EXPECT_EQ(l.report.aListDef.size(), 1u);
}

TEST_F(DataListTest, ListFileNamesInThePrintFolder)
{
    struct Case {
        const char* typed;
        uint8_t html, text;
        const char* path;  // empty: refused
    };
    // A typed name goes into .\Comp1\Print with .rtf, .htm or .txt by the html and text flags; an
    // empty name, a slash, a backslash, a drive colon or any ".." is refused.
    const Case cases[] = {
        {"Deltagere", 0, 0, ".\\Comp1\\Print\\Deltagere.rtf"},
        {"Deltagere", 1, 0, ".\\Comp1\\Print\\Deltagere.htm"},
        {"Deltagere", 0, 1, ".\\Comp1\\Print\\Deltagere.txt"},
        {"Liste 2 (mai)", 0, 0, ".\\Comp1\\Print\\Liste 2 (mai).rtf"},
        {"", 0, 0, ""},
        {"a\\b", 0, 0, ""},
        {"a/b", 0, 0, ""},
        {"C:liste", 0, 0, ""},
        {"..", 0, 0, ""},
        {"..\\..\\etc", 0, 0, ""},
        {"x..y", 0, 0, ""},
    };
    for (const Case& c : cases) {
        messages.clear();
        CDataList& l = List();
        // "before" shows that a refused name leaves request.fileName untouched.
        request.fileName = "before";
        request.file.html = c.html;
        request.file.textFile = c.text;
        bool taken = l.NameListFile(request, c.typed);
        EXPECT_EQ(taken, *c.path != '\0') << c.typed;
        EXPECT_EQ(request.fileName, *c.path ? c.path : "before") << c.typed;
        EXPECT_EQ(messages.size(), taken ? 0u : 1u) << c.typed;
        if (!taken)
            EXPECT_EQ(messages[0], "error: Error writing to file. Check filename, '/' not allowed");
    }
    // Naming a file leaves the print folder in place.
    EXPECT_TRUE(platform::FolderExists(".\\Comp1\\Print"));
    EXPECT_EQ(PrintFolder(12), ".\\Comp12\\Print");
}

TEST_F(DataListTest, FollowsTheProgramToAnotherCompetition)
{
    AddEvent(1, "Felt");
    EXPECT_EQ(MakeModel(kListRunningOrder), 1);
    EXPECT_EQ(RowTexts(List().Def(1))[0], "|Felt");

    // The program opens competition 2; the list object follows it.
    {
        // A second competition object on the same profile switches to competition 2 and writes its
        // single event "Bane"; the block ends before the next list is made.
        CCompetition other;
        other.SetProfile(&profile);
        ASSERT_EQ(other.Open(), 0);
        ASSERT_EQ(other.ChangeCompetition(2), 0);
        ::WriteItem(other.Comp(), CompItems::kEventCount, 1);
        ::WriteItem(other.Comp(), CompItems::EventInUse(1), 1);
        ::WriteItem(other.Comp(), CompItems::EventName(1), std::string("Bane"));
    }
    EXPECT_EQ(MakeModel(kListRunningOrder), 1);
    // The list object has moved to competition 2 without being told.
    EXPECT_EQ(List().Competition().competition, 2);
    EXPECT_EQ(RowTexts(List().Def(1))[0], "|Bane");

    // One opened by number stays.
    ASSERT_EQ(List().OpenCompetition(1), 0);
    // After OpenCompetition(1), the list shows "Felt" again, though the last change the program
    // made was to competition 2.
    EXPECT_EQ(MakeModel(kListRunningOrder), 1);
    EXPECT_EQ(RowTexts(List().Def(1))[0], "|Felt");
}

}  // namespace
