// The competition object: opening a working folder (and sweeping what killed
// writers left there), the event array and its refresh, the look-ups and
// the long texts of its settings.
#include "ResultsFixture.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace results;
namespace fs = std::filesystem;

// The fixture gives each test comp, already opened on competition 1 in a working folder of its
// own, along with profile and the Event helper; the first test checks the folders and files that
// this opening leaves behind.
class CompetitionOpenTest : public restest::CompetitionTest {};

TEST_F(CompetitionOpenTest, AnEmptyFolderOpensWithEveryDefault)
{
    // Opening an empty working folder makes every folder listed here, including the data
    // subfolders of both web folders, and writes the default configuration and data files of
    // Common and competition 1.
    for (const char* folder : {"Common", "BV", "Comp1", "AWeb", "Backup", "PWeb", "AWeb/data", "PWeb/data"})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    for (const char* file : {"Common/User.bvc", "Comp1/Comp.bvc", "Comp1/Exch.bvc", "Comp1/WEB.bvc", "Comp1/Team.bvc",
                             "Comp1/Team.bvd", "Comp1/Shooter.bvd", "Comp1/StartNr.bvd"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // Defaults after a first opening: competition 1, organisation type 0, and FTP, the two web
    // outputs and cards all off.
    EXPECT_EQ(comp.competition, 1);
    EXPECT_EQ(comp.orgType, 0);
    EXPECT_EQ(comp.ftpOn, 0);
    EXPECT_EQ(comp.pwebOn + comp.awebOn + comp.cardsOn, 0);
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::kEventCount), 0);
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::kClassCount), 0);
    // Event settings read their defaults even for event 7, which an event count of 0 does not
    // cover: targets 1 to 10.
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::EventFirstTarget(7)), 1);
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::EventLastTarget(7)), 10);
    EXPECT_EQ(::ReadItem(comp.Exch(), ExchItems::kInterval), 15);
    // Each context slot starts at its table default, and the slot's name in the failure message
    // tells which one differs.
    for (int i = 0; i < kContextCount; ++i)
        EXPECT_EQ(comp.context[static_cast<size_t>(i)], kContextTable[i].defaultValue) << kContextTable[i].name;
    // With the event count at 0, a refresh makes no event, so the array has no slots at all.
    comp.RefreshEvents();
    EXPECT_EQ(comp.EventSlots(), 0);
}

// BVRes's start: what writers killed half-way left in the folders the
// program writes goes, while the file of a writer still at work (another
// program, another computer) and every other file stay.
TEST_F(CompetitionOpenTest, OpeningSweepsWhatKilledWritersLeftInEveryFolderItWrites)
{
    // The fixture has already opened competition 1, so the Open below is a second opening, made
    // after the leftovers are planted.
    ASSERT_EQ(comp.competition, 1);
    const std::vector<std::string> folders = {"Comp1", "Comp1/Print", "Common", "BV",       "AWeb",
                                              "AWeb/data", "Backup",   "PWeb", "PWeb/data"};
    // The leftover and Kept.htm are backdated alike, so age alone cannot tell them apart; the
    // sweep has to take the temp-named file and keep the page.
    const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(60);
    for (const std::string& folder : folders) {
        fs::create_directories(folder);
        bvtest::TempFolder::Write(folder + "/~bvw0A0A.TMP", std::string(1000, 'x'));
        fs::last_write_time(folder + "/~bvw0A0A.TMP", old);
        bvtest::TempFolder::Write(folder + "/Kept.htm", "a page");
        fs::last_write_time(folder + "/Kept.htm", old);
    }
    // A temp file that this process holds open stands for a writer still at work. It is backdated
    // like the leftovers, so the sweep must spare it for some reason other than its age.
    platform::TempFile living(".\\PWeb\\data");
    ASSERT_TRUE(living.IsOpen());
    fs::last_write_time(platform::NativePath(living.Path()), old);

    // Open returns 0 on success; the sweep runs as part of it, over every folder in the list,
    // including Comp1/Print.
    ASSERT_EQ(comp.Open(), 0);
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(fs::exists(folder + "/~bvw0A0A.TMP"));
        EXPECT_EQ(bvtest::TempFolder::Read(folder + "/Kept.htm"), "a page");
    }
    // FileExists takes the program's own path form, so it is given Path() without conversion.
    EXPECT_TRUE(platform::FileExists(living.Path()));
}

TEST_F(CompetitionOpenTest, TheCompetitionOfUserBvcAndTheContextAreTaken)
{
    ::WriteItem(comp.User(), UserItems::kCompetition, 4);
    // A tree level of -2 is not kept: after Open the context reads 1, while the event value 3 is
    // taken as written.
    profile.WriteInt("Context", "TreeLevel", -2);
    profile.WriteInt("Context", "Event", 3);
    ::WriteItem(comp.Comp(), CompItems::kOrgType, 6);  // competition 1's, not 4's
    int workers = 0, stops = 0, registers = 0;  // outlive the object, which stops its worker when it goes
    CCompetition other;
    other.SetProfile(&profile);
    // Each hook adds the competition number it ran for, so the sums show both how often it ran and
    // for which competition.
    other.startWorker = [&](CCompetition& c) { workers += c.competition; };
    other.stopWorker = [&](CCompetition& c) { stops += c.competition; };
    other.loadClubRegister = [&](CCompetition&) { ++registers; };
    // Competition 4 has no folder yet, so Open makes Comp4 with its default files; organisation
    // type then reads 0 from that new file.
    ASSERT_EQ(other.Open(), 0);
    EXPECT_EQ(other.competition, 4);
    EXPECT_TRUE(fs::is_regular_file("Comp4/Comp.bvc"));
    EXPECT_EQ(other.orgType, 0);
    EXPECT_EQ(other.context[kCtxTreeLevel], 1);
    EXPECT_EQ(other.context[kCtxEvent], 3);
    ::WriteItem(other.Comp(), CompItems::kOrgType, 2);
    ::WriteItem(other.Web(), WebItems::kFtpOn, 5);
    // Changing to the number already open still reloads the settings, which now come from
    // competition 4's files.
    other.ChangeCompetition(4);
    EXPECT_EQ(other.orgType, 2);
    // The FTP setting stored as 5 reads as 1, and the exchange stays off.
    EXPECT_EQ(other.ftpOn, 1);
    EXPECT_EQ(::ReadItem(other.Exch(), ExchItems::kOn), 0);
    // The worker follows the competition: stopped before the change, started again.
    EXPECT_EQ(workers, 8);
    EXPECT_EQ(stops, 4);
    EXPECT_EQ(registers, 2);
}

// When Common is a plain file instead of a folder, Open returns -1 and the user configuration
// stays closed.
TEST_F(CompetitionOpenTest, CommonThatIsAFileOpensNothing)
{
    // The fixture's Common folder is removed first so that a file can take its name.
    fs::remove_all("Common");
    bvtest::TempFolder::Write("Common", "x");
    CCompetition other;
    other.SetProfile(&profile);
    EXPECT_EQ(other.Open(), -1);
    EXPECT_FALSE(other.User().IsOpen());
}

// GetEvent gives null both for event numbers with no event and for numbers outside the array.
TEST_F(CompetitionOpenTest, TheEventArray)
{
    EXPECT_EQ(comp.GetEvent(0), nullptr);
    EXPECT_EQ(comp.GetEvent(1), nullptr);
    // MakeEvent(5) grows the array to 5 slots and leaves slots 1 to 4 empty.
    CDataEvent* five = comp.MakeEvent(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(comp.EventSlots(), 5);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(comp.GetEvent(n), nullptr) << n;
    EXPECT_EQ(comp.GetEvent(5), five);
    EXPECT_EQ(five->Number(), 5);
    // Making an event that already exists returns the same object, not a second one.
    EXPECT_EQ(comp.MakeEvent(5), five);
    EXPECT_EQ(comp.GetEvent(6), nullptr);
    EXPECT_EQ(comp.GetEvent(-1), nullptr);
    comp.DropEvent(5);
    // Dropping number 9, past the array, is accepted and changes nothing.
    comp.DropEvent(9);
    EXPECT_EQ(comp.GetEvent(5), nullptr);
    comp.MakeEvent(2);
    // DropAllEvents removes the slots too, not just the events in them.
    comp.DropAllEvents();
    EXPECT_EQ(comp.EventSlots(), 0);
}

// A refresh walks the numbers up to the event count and makes each event flagged in use, opening
// its files; event 2, not in use, gets neither an object nor an Event2.bvc.
TEST_F(CompetitionOpenTest, RefreshMakesAndDropsEventsByTheirUse)
{
    CBVConfig& c = comp.Comp();
    ::WriteItem(c, CompItems::kEventCount, 3);
    ::WriteItem(c, CompItems::EventInUse(1), 1);
    ::WriteItem(c, CompItems::EventInUse(3), 1);
    comp.RefreshEvents();
    ASSERT_NE(comp.GetEvent(1), nullptr);
    EXPECT_EQ(comp.GetEvent(2), nullptr);
    ASSERT_NE(comp.GetEvent(3), nullptr);
    EXPECT_EQ(comp.GetEvent(3)->Number(), 3);
    for (const char* file : {"Comp1/Event3.bvc", "Comp1/Prize3.bvc", "Comp1/Reg3.bvd", "Comp1/Rank3.bvd",
                             "Comp1/Res3.bvd"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_TRUE(comp.GetEvent(3)->Entries().IsOpen());
    EXPECT_TRUE(comp.GetEvent(3)->ResultsOpen());
    EXPECT_FALSE(fs::exists("Comp1/Event2.bvc"));

    // A later refresh keeps an event that is still in use as the same object and drops one whose
    // flag was cleared.
    CDataEvent* first = comp.GetEvent(1);
    ::WriteItem(c, CompItems::EventInUse(3), 0);
    comp.RefreshEvents();
    EXPECT_EQ(comp.GetEvent(1), first);
    EXPECT_EQ(comp.GetEvent(3), nullptr);
}

// Deletion is refused while the event has a relay with a number: DeleteEvent returns 1 with a
// refusal text and leaves the in-use flag set.
TEST_F(CompetitionOpenTest, AnEventWithNumberedRelaysIsNotDeleted)
{
    CDataEvent& e = Event(2, 3);
    ::WriteItem(e.Settings(), EventItems::RelayNumber(3), 8);
    std::string refusal;
    EXPECT_EQ(comp.DeleteEvent(2, refusal), 1);
    EXPECT_EQ(refusal, "Alle lag m\xe5 slettes f\xf8rst!");
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::EventInUse(2)), 1);
    ::WriteItem(e.Settings(), EventItems::RelayNumber(3), 0);
    // Once the relay number is back to 0, deletion returns 0, empties the refusal and clears the
    // flag; the object stays in the array until the next refresh.
    EXPECT_EQ(comp.DeleteEvent(2, refusal), 0);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::EventInUse(2)), 0);
    comp.RefreshEvents();
    EXPECT_EQ(comp.GetEvent(2), nullptr);
    // The event count still reads 2 after the deletion.
    EXPECT_EQ(::ReadItem(comp.Comp(), CompItems::kEventCount), 2);
}

// Class names are read by number, and 0 or a negative number gives an empty text.
TEST_F(CompetitionOpenTest, ClassAndCategoryTexts)
{
    CBVConfig& c = comp.Comp();
    const char* names[] = {"V55", "Jr", "Sr"};
    for (int i = 1; i <= 3; ++i) {
        ::WriteItem(c, CompItems::ClassName(i), std::string(names[i - 1]));
        ::WriteItem(c, CompItems::CategoryLetter(i), std::string(1, static_cast<char>('A' + i - 1)));
    }
    ::WriteItem(c, CompItems::EventName(2), std::string("Fin\xe5le"));
    EXPECT_EQ(comp.GetClassName(3), "Sr");
    EXPECT_EQ(comp.GetClassName(0), "");
    EXPECT_EQ(comp.GetClassName(-1), "");
    EXPECT_EQ(comp.GetEventName(2), "Fin\xe5le");
    // Each byte of the string is a class number: bytes 1 and 3 give V55 and Sr, joined by a comma.
    // Category letters follow byte order, so 2 then 1 gives BA.
    EXPECT_EQ(comp.ClassListText(std::string("\x01\x03")), "V55,Sr");
    EXPECT_EQ(comp.ClassListText(""), "");
    EXPECT_EQ(comp.CategoryLetters(std::string("\x02\x01")), "BA");
}

// A long text is spread over consecutive keys of 31 characters each; the 40-character sponsor puts
// 31 characters in key 620 and the last 9 in key 621.
TEST_F(CompetitionOpenTest, LongTextsSpanTheirKeys)
{
    const std::string sponsor = "Brevandi Skytterlag og Sparebanken Vest!";  // 40 characters
    ASSERT_EQ(sponsor.size(), 40u);
    ASSERT_EQ(WriteItem(comp.Comp(), CompItems::kSponsor1, sponsor), 0);
    EXPECT_EQ(::ReadItem(comp.Comp(), ConfigTextItem{2, 1, 620, ""}), sponsor.substr(0, 31));
    EXPECT_EQ(::ReadItem(comp.Comp(), ConfigTextItem{2, 1, 621, ""}), sponsor.substr(31));
    EXPECT_EQ(ReadItem(comp.Comp(), CompItems::kSponsor1), sponsor);
    // A short text written afterwards reads back alone, so the 9-character tail left by the longer
    // text does not join it.
    ASSERT_EQ(WriteItem(comp.Comp(), CompItems::kSponsor1, "Kort"), 0);
    EXPECT_EQ(ReadItem(comp.Comp(), CompItems::kSponsor1), "Kort");

    // This path has 77 characters, or 31 + 31 + 15; the third piece, from character 62 on, sits in
    // key 572.
    std::string folder = "C:\\Program Files\\KME\\Stevner\\2026\\Landsskytterstevnet\\Bane 1\\Resultater\\Del A";
    ASSERT_EQ(WriteItem(comp.Exch(), ExchItems::EventFolder(3), folder), 0);
    EXPECT_EQ(ReadItem(comp.Exch(), ExchItems::EventFolder(3)), folder);
    EXPECT_EQ(::ReadItem(comp.Exch(), ConfigTextItem{1, 3, 572, ""}), folder.substr(62, 31));

    // Team prize texts are split the same way: the second raw item holds the sponsor's last 9
    // characters.
    ASSERT_EQ(WriteItem(comp.Team(), TeamItems::PrizeText(2, 1), sponsor), 0);
    EXPECT_EQ(::ReadItem(comp.Team(), ConfigTextItem{14, 2, 1, ""}), sponsor.substr(31));
}

// The flags grow on demand past 20 x 500. A negative index, event 1000 or relay 1000001 is ignored
// by Set and Clear and reads false.
TEST(RelayWebFlags, GrowsChecksBoundsAndSharesBetweenThreads)
{
    RelayWebFlags flags;
    EXPECT_FALSE(flags.Get(20, 500));
    flags.Set(20, 500);   // past the old table of 20 x 500
    flags.Set(1, 0);
    EXPECT_TRUE(flags.Get(20, 500));
    EXPECT_TRUE(flags.Get(1, 0));
    EXPECT_FALSE(flags.Get(20, 499));
    for (auto [e, r] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{1000, 1}, std::pair{1, 1000001}}) {
        flags.Set(e, r);
        EXPECT_FALSE(flags.Get(e, r)) << e << "," << r;
        flags.Clear(e, r);
    }
    flags.Clear(20, 500);
    EXPECT_FALSE(flags.Get(20, 500));

    // The import sets while the web writer clears and reads, each on its own rows.
    std::vector<std::thread> threads;
    // Each thread sets the rows of event t+1 and clears the odd ones, while it reads event 4-t,
    // which another thread is writing at the same time.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&flags, t] {
            for (int r = 0; r < 2000; ++r) {
                flags.Set(t + 1, r);
                if (r % 2)
                    flags.Clear(t + 1, r);
                (void)flags.Get(4 - t, r);
            }
        });
    for (auto& th : threads)
        th.join();
    // After the joins, each event's even row 1998 is set and its odd row 1999 is cleared.
    for (int e = 1; e <= 4; ++e) {
        EXPECT_TRUE(flags.Get(e, 1998)) << e;
        EXPECT_FALSE(flags.Get(e, 1999)) << e;
    }
    // ClearAll resets every flag the threads left set.
    flags.ClearAll();
    EXPECT_FALSE(flags.Get(4, 1998));
}

}  // namespace
