// A start-list row saved while another program wrote the same place: what
// counts as another save, the question it brings, and what each answer
// writes. The other program is bvtool, run between the row's load and its
// save as another computer would write.
#include "tests/results/screens/entries/FindFixture.h"

#include "RefusedFlushes.h"

#include "foundation/files/BVLog.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/entries/EntryStore.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

namespace entrystoretest {

using namespace results;

class EntryStoreTest : public bvtest::InTempFolder {
protected:
    // Each case on a competition of its own, in a folder of its own: the
    // store of the competition opened as BVRes opens it at relay 1 of event
    // 1, the target's row loaded; `save` is given both. Back home after.
    template <typename Save>
    void OnOwnCompetition(const std::string& folder, int target, Save save)
    {
        const std::filesystem::path home = std::filesystem::current_path();
        std::filesystem::create_directories(home / folder);
        std::filesystem::current_path(home / folder);
        findtest::MakeFindFolder();
        {
            platform::MemoryProfileStore profile;
            CCompetition comp;
            CDataPerson persons;
            CBVLog log;
            findtest::OpenAt(comp, profile, TAB_ENTRIES, 1, target);
            CEntryStore store(comp, persons, log);
            const EntryPlace at{1, 1, target};
            save(store, at, store.LoadRow(at, 0));
        }
    }
    // Back in the test's folder.
    void Home(const std::filesystem::path& home) { std::filesystem::current_path(home); }

    // bvtool's entry of relay 1's target, from the start number on.
    static std::string EntryOf(int target)
    {
        const std::string place = "1\t" + std::to_string(target) + "\t";
        for (const std::string& line : findtest::Entries())
            if (line.rfind(place, 0) == 0)
                return line.substr(place.size());
        return {};
    }
    // bvtool's line of a shooter.
    static std::string ShooterLine(int32_t startNr)
    {
        for (const std::string& line : findtest::Lines(findtest::Tool("res shooters .")))
            if (line.rfind(std::to_string(startNr) + "\t", 0) == 0)
                return line;
        return {};
    }
};

// Relay 1 of event 1: target 2 holds Per Hansen (1002), target 4 is empty.
// The row is loaded, another program writes, then the row is saved.
TEST_F(EntryStoreTest, APlaceSavedElsewhereSinceTheLoadIsWrittenOverOnlyWhenTheUserSaysSo)
{
    struct Case {
        const char* what;
        int target;
        const char* elsewhere;          // bvtool's write between load and save
        std::string typedName;          // the row as saved: this name, club 1, class 1
        std::optional<bool> answer;     // the question's answer; none: no question
        std::string askedAbout;         // the name the question gives
        std::string entry;              // bvtool's entry of the place afterwards, from the start number on
    };
    const Case cases[] = {
        // A new shooter's number comes after those of the fixture's shooters.
        {"nobody else wrote", 4, nullptr, "Eva Lie", std::nullopt, "", "1006\t1\t\t0\t0\t1\t0x0\t"},
        {"kept: another shooter saved there", 4, "res entry . 1 1 4 1003 --class 1", "Eva Lie", false,
         "Kari Olsen", "1003\t1\t\t0\t0\t0\t0x0\t"},
        {"written over: another shooter saved there", 4, "res entry . 1 1 4 1003 --class 1", "Eva Lie", true,
         "Kari Olsen", "1006\t1\t\t0\t0\t1\t0x0\t"},
        // The name was not typed here: the other computer's stays, and the
        // class typed here is stored beside it without a question.
        {"the shooter renamed there", 2, "res shooter . 1002 'Per Hansen-Berg' --club 1 --class 2", "Per Hansen",
         std::nullopt, "", "1002\t1\t\t15000\t0\t1\t0x0\t"},
        {"kept: the entry emptied", 2, "res entry . 1 1 2 0", "Per Hansen", false, "", "0\t0\t\t0\t0\t0\t0x0\t"},
        {"the import's remark alone is no other save", 2, "res entry . 1 1 2 1002 --class 2 --paid 15000 --state 4",
         "Per Hansen", std::nullopt, "", "1002\t1\t\t15000\t0\t1\t0x4\t"},
        {"a row left empty writes nothing", 4, "res entry . 1 1 4 1003 --class 1", "", std::nullopt, "",
         "1003\t1\t\t0\t0\t0\t0x0\t"},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnOwnCompetition("case" + std::to_string(++n), c.target,
                         [&](CEntryStore& store, const EntryPlace& at, TypedRow row) {
                             if (c.elsewhere)
                                 findtest::Tool(c.elsewhere);
                             row.edited.name = c.typedName;
                             row.edited.club = c.typedName.empty() ? 0 : 1;
                             row.edited.classNr = c.typedName.empty() ? row.loaded.classNr : 1;
                             std::vector<std::string> asked;
                             const EntrySaveResult result =
                                 store.Save(at, row, {}, [&](const SavedElsewhere& saved) {
                                     EXPECT_TRUE(saved.columns.empty());
                                     asked.push_back(saved.now.name);
                                     return c.answer.value_or(false);
                                 });
                             EXPECT_EQ(asked, c.answer ? std::vector<std::string>{c.askedAbout}
                                                       : std::vector<std::string>{});
                             EXPECT_EQ(result.keptOthers, c.answer == false);
                         });
        EXPECT_EQ(EntryOf(c.target), c.entry);
        Home(home);
    }
}

// A new shooter's row whose page marks the disk refuses stores nothing, and
// spends no start number: typed again on a disk that takes it, the row gets
// the number the refused one had, unless another office or program took it
// meanwhile.
TEST_F(EntryStoreTest, ARefusedNewRowSpendsNoStartNumber)
{
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        int32_t number;             // the number of the row typed again
        std::string other = "";     // bvtool's line of shooter 1006 afterwards, when another's
    };
    const Case cases[] = {
        {"nobody drew since", [] {}, 1006},
        // The sequence went on past it: the number given back is not drawn.
        {"another office drew since",
         [] {
             platform::MemoryProfileStore profile;
             CCompetition other;
             other.SetProfile(&profile);
             ASSERT_EQ(other.Open(), 0);
             EXPECT_EQ(other.NextStartNumber(), 1007);
         },
         1008},
        // Neither the number nor the name the refused row had for a moment
        // goes to the row again: that shooter stays as stored.
        {"a shooter stored under it", [] { findtest::Tool("res shooter . 1006 'Ola Lie' --club 1 --class 1"); },
         1007, "1006\tOla Lie\t1\t1\t\t"},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnOwnCompetition("refused" + std::to_string(++n), 4,
                         [&](CEntryStore& store, const EntryPlace& at, TypedRow row) {
                             row.edited.name = "Eva Lie";
                             row.edited.club = 1;
                             row.edited.classNr = 1;
                             {
                                 bvtest::RefusedFlushes disk({"/Comp1/WEB.bvc"}, ENOSPC);
                                 const EntrySaveResult refused = store.Save(at, row, {});
                                 EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
                                 EXPECT_TRUE(refused.writeFailed);
                                 EXPECT_FALSE(refused.written);
                             }
                             c.meanwhile();
                             const EntrySaveResult saved = store.Save(at, row, {});
                             EXPECT_TRUE(saved.written);
                             EXPECT_EQ(saved.startNr, c.number);
                         });
        EXPECT_EQ(EntryOf(4), std::to_string(c.number) + "\t1\t\t0\t0\t1\t0x0\t");
        if (!c.other.empty())
            EXPECT_EQ(ShooterLine(1006), c.other);
        Home(home);
    }
}

}  // namespace entrystoretest

namespace entrystoretest {

// Another computer saved Per Hansen's target (1002, club 1, class 2, paid
// 150.00) after this row was loaded: each case changes one field there,
// while this secretary changed only the name (the question of a changed
// shooter answered "Endre"). Every field the secretary did not touch keeps
// what the other computer stored, in the entry and in the shooter's record
// alike, and nobody is asked: no field was changed by both.
TEST_F(EntryStoreTest, OnlyWhatThisUserTypedGoesOverAnotherComputersSave)
{
    struct Case {
        const char* what;
        const char* elsewhere;  // bvtool's writes between load and save
        std::string entry;      // bvtool's entry of target 2 afterwards, from the start number on
        std::string shooter;    // bvtool's line of shooter 1002 afterwards
    };
    const Case cases[] = {
        {"club 2 and paid 100", "res shooter . 1002 'Per Hansen' --club 2 --class 2\nres entry . 1 1 2 1002 --class 2 --paid 10000",
         "1002\t2\t\t10000\t0\t1\t0x0\t", "1002\tPer Hansen-Berg\t2\t2\t\t"},
        {"class", "res entry . 1 1 2 1002 --class 1 --paid 15000", "1002\t1\t\t15000\t0\t1\t0x0\t",
         "1002\tPer Hansen-Berg\t1\t2\t\t"},
        {"category", "res entry . 1 1 2 1002 --class 2 --paid 15000 --cat B", "1002\t2\tB\t15000\t0\t1\t0x0\t",
         "1002\tPer Hansen-Berg\t1\t2\t\t"},
        {"start score", "res entry . 1 1 2 1002 --class 2 --paid 15000 --score 955", "1002\t2\t\t15000\t955\t1\t0x0\t",
         "1002\tPer Hansen-Berg\t1\t2\t\t"},
        {"bib", "res shooter . 1002 'Per Hansen' --club 1 --class 2 --bib B7", "1002\t2\t\t15000\t0\t1\t0x0\t",
         "1002\tPer Hansen-Berg\t1\t2\t\tB7"},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnOwnCompetition("merge" + std::to_string(++n), 2,
                         [&](CEntryStore& store, const EntryPlace& at, TypedRow row) {
                             ASSERT_EQ(row.loaded.startNr, 1002);
                             bvtest::TempFolder::Write("elsewhere.txt", std::string(c.elsewhere) + "\n");
                             findtest::Tool("batch elsewhere.txt");
                             row.edited.name = "Per Hansen-Berg";
                             int asked = 0;
                             const EntrySaveResult result = store.Save(
                                 at, row, [] { return IDS_BUTTON_CHANGE; },
                                 [&](const SavedElsewhere&) {
                                     ++asked;
                                     return true;
                                 });
                             EXPECT_EQ(asked, 0);
                             EXPECT_TRUE(result.written);
                         });
        EXPECT_EQ(EntryOf(2), c.entry);
        EXPECT_EQ(ShooterLine(1002), c.shooter);
        Home(home);
    }
}

}  // namespace entrystoretest

namespace entrystoretest {

// Per Hansen's target again (1002, club 1, Junior, paid 150.00): this
// secretary and another computer change the same cell, to different
// values. The question names the cell with what the other computer stored;
// "Ja" stores what was typed here, "Nei" keeps the other's, and the rest of
// the row is stored either way.
TEST_F(EntryStoreTest, ACellBothChangedIsAskedAboutAndEachAnswerDoesWhatItSays)
{
    struct Case {
        const char* what;
        const char* elsewhere;
        std::function<void(EntryBuffer&)> typed;  // this secretary's cells, the start score 1.5 besides
        int column;                               // the cell asked about
        std::string shownNow;                     // what the question gives the other computer's value as
        bool answer;
        std::string entry;    // bvtool's entry of target 2 afterwards, from the start number on
        std::string shooter;  // bvtool's line of shooter 1002 afterwards
    };
    auto paid = [](EntryBuffer& e) { e.paid = "200"; };
    auto category = [](EntryBuffer& e) { e.category = "A"; };
    auto name = [](EntryBuffer& e) { e.name = "Per Hansen-Berg"; };
    const char* payment = "res entry . 1 1 2 1002 --class 2 --paid 10000";
    const char* categoryB = "res entry . 1 1 2 1002 --class 2 --paid 15000 --cat B";
    const char* renamed = "res shooter . 1002 'Per Hanssen' --club 1 --class 2";
    const Case cases[] = {
        {"paid: Ja", payment, paid, kColPaid, "100.00", true, "1002\t2\t\t20000\t15\t1\t0x0\t",
         "1002\tPer Hansen\t1\t2\t\t"},
        {"paid: Nei", payment, paid, kColPaid, "100.00", false, "1002\t2\t\t10000\t15\t1\t0x0\t",
         "1002\tPer Hansen\t1\t2\t\t"},
        // The shooter's record had no categories from anyone else: it takes
        // what was typed whatever the answer about the entry's.
        {"categories: Ja", categoryB, category, kColCategory, "B", true, "1002\t2\tA\t15000\t15\t1\t0x0\t",
         "1002\tPer Hansen\t1\t2\tA\t"},
        {"categories: Nei", categoryB, category, kColCategory, "B", false, "1002\t2\tB\t15000\t15\t1\t0x0\t",
         "1002\tPer Hansen\t1\t2\tA\t"},
        {"name: Ja", renamed, name, kColName, "Per Hanssen", true, "1002\t2\t\t15000\t15\t1\t0x0\t",
         "1002\tPer Hansen-Berg\t1\t2\t\t"},
        {"name: Nei", renamed, name, kColName, "Per Hanssen", false, "1002\t2\t\t15000\t15\t1\t0x0\t",
         "1002\tPer Hanssen\t1\t2\t\t"},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnOwnCompetition("both" + std::to_string(++n), 2, [&](CEntryStore& store, const EntryPlace& at, TypedRow row) {
            findtest::Tool(c.elsewhere);
            c.typed(row.edited);
            row.edited.startScore = "1.5";
            std::vector<SavedElsewhere> asked;
            const EntrySaveResult result = store.Save(
                at, row, [] { return IDS_BUTTON_CHANGE; },
                [&](const SavedElsewhere& saved) {
                    asked.push_back(saved);
                    return c.answer;
                });
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].columns, std::vector<int>{c.column});
            const EntryBuffer& now = asked[0].now;
            EXPECT_EQ(c.column == kColPaid ? now.paid : c.column == kColCategory ? now.category : now.name, c.shownNow);
            EXPECT_TRUE(result.written);
            EXPECT_FALSE(result.keptOthers);
        });
        EXPECT_EQ(EntryOf(2), c.entry);
        EXPECT_EQ(ShooterLine(1002), c.shooter);
        Home(home);
    }
}

}  // namespace entrystoretest

namespace entrystoretest {

// The name and club of a known shooter typed on an empty target: the row
// takes his number, and his record keeps what was not typed of him. A class
// not chosen is his own in the entry too; a class chosen is his from now on.
TEST_F(EntryStoreTest, AKnownShooterTypedByNameKeepsWhatWasNotTypedOfHim)
{
    struct Case {
        const char* what;
        int classNr;          // the class cell: -1 never chosen
        std::string entry;    // target 4's entry afterwards, from the start number on
        std::string shooter;  // Nils Nordby's line afterwards
    };
    // Nils Nordby (1004, club 2, Junior) is entered in event 2 only.
    const Case cases[] = {
        {"no class chosen", -1, "1004\t2\t\t0\t0\t1\t0x0\t", "1004\tNils Nordby\t2\t2\t\t"},
        {"Senior chosen", 1, "1004\t1\t\t0\t0\t1\t0x0\t", "1004\tNils Nordby\t2\t1\t\t"},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnOwnCompetition("known" + std::to_string(++n), 4, [&](CEntryStore& store, const EntryPlace& at, TypedRow row) {
            row.edited.name = "Nils Nordby";
            row.edited.club = 2;
            row.edited.classNr = c.classNr;
            const EntrySaveResult result = store.Save(at, row, {});
            EXPECT_EQ(result.plan.action, EntrySaveAction::TakeKnown);
            EXPECT_EQ(result.startNr, 1004);
        });
        EXPECT_EQ(EntryOf(4), c.entry);
        EXPECT_EQ(ShooterLine(1004), c.shooter);
        Home(home);
    }
}

}  // namespace entrystoretest
