// The range control running on a competition whose file another program
// cut off part-way into a record (a copy back from a stick that failed, a
// disk that filled under it), or put a folder or a FIFO in the place of: a
// shot that makes a lane's card a shot list, the file checks and the file
// touch of the tick write nothing there, its change counter among it, and
// wait on no FIFO; the officer is told once which file it is, its true
// fault and what to do, in the officer's language, and the log names it
// once. Put back, the file takes the range's shots again without a restart.
#include "tests/range/RangeOnFolder.h"
#include "tests/range/UnitMessage.h"
#include "AsNobody.h"
#include "FileDamage.h"
#include "TextLines.h"

#include "foundation/exchange/ClockMessage.h"
#include "foundation/settings/CompSettings.h"
#include "platform/files/FileStamp.h"
#include "platform/system/Codepage.h"
#include "range/views/LaneCells.h"
#include "range/views/LaneRanking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cut_files_while_running {

// A shot of competition 1, relay 1 (or another), series 1 as the lane's unit
// sends it.
LineMessage UnitShot(int lane, int number, int value, int relay = 1)
{
    std::vector<uint8_t> payload(45, 0);
    payload[0] = 0x20;  // a shot
    payload[1] = 1;     // competition
    payload[2] = static_cast<uint8_t>(relay);
    payload[4] = 1;     // series
    payload[5] = static_cast<uint8_t>(number);
    payload[6] = static_cast<uint8_t>(number);  // shots on the unit's card
    payload[7] = 1;
    payload[12] = static_cast<uint8_t>(value);
    payload[13] = static_cast<uint8_t>(value >> 8);
    payload[21] = 0x80;
    payload[23] = 100;
    return bvtest::UnitMessage('C', 50, lane, payload);
}

// What another program leaves in a file's place while the range runs: the
// file cut off part-way into its last record, a folder or a FIFO, or the
// file grown to 4 GiB, more records than its kind holds.
enum class Spoil { Cut, Folder, Fifo, Huge };

// The file spoiled; its bytes, to put back.
std::string SpoilFile(const std::string& file, Spoil spoil, int recordSize)
{
    const std::string whole = bvtest::TempFolder::Read(file);
    if (spoil == Spoil::Cut)
        std::filesystem::resize_file(file, whole.size() - recordSize / 2);
    else
        bvtest::PutWrongKind(file,
                             spoil == Spoil::Folder ? bvtest::WrongKind::Folder
                             : spoil == Spoil::Fifo ? bvtest::WrongKind::Fifo
                                                    : bvtest::WrongKind::Huge,
                             static_cast<size_t>(recordSize));
    return whole;
}

void PutBack(const std::string& file, const std::string& whole)
{
    std::filesystem::remove_all(file);
    bvtest::TempFolder::Write(file, whole);
}

// What is in the file's place, to tell that nothing wrote into it: its
// bytes, the folder's names, or that it is a FIFO; a file of gigabytes by
// its size and the bytes of its first records.
std::string InPlace(const std::string& file)
{
    if (std::filesystem::is_fifo(file))
        return "fifo";
    if (std::filesystem::is_regular_file(file) && std::filesystem::file_size(file) > (uintmax_t{1} << 30)) {
        std::ifstream in(file, std::ios::binary);
        std::string head(1 << 16, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        return std::to_string(std::filesystem::file_size(file)) + ":" + head;
    }
    if (!std::filesystem::is_directory(file))
        return bvtest::TempFolder::Read(file);
    std::string names = "folder:";
    for (const auto& entry : std::filesystem::directory_iterator(file))
        names += " " + entry.path().filename().string();
    return names;
}

class CutFilesWhileRunningTest : public bvtest::RangeOnFolder {};

// The log's entries, each without its process, time and level, with how
// often it was written.
std::map<std::string, int> LogEntries(const std::string& log)
{
    std::map<std::string, int> entries;
    for (const std::string& line : bvtest::Lines(log)) {
        // "%4d %04d.%02d.%02d %02d.%02d.%02d.%03d %02X source(line) text"
        size_t at = line.find_first_not_of(' ');
        for (int field = 0; field < 4 && at != std::string::npos; ++field)
            at = line.find(' ', at) == std::string::npos ? std::string::npos : line.find(' ', at) + 1;
        if (at != std::string::npos)
            ++entries[line.substr(at)];
    }
    return entries;
}

// A file cut, or something else put in its place while the range runs (a
// folder, a FIFO, a file of gigabytes): the file checks, the shots and the
// file touch write nothing there (and wait on no FIFO); the officer is told
// once which file it is, with its true fault and what to do about that
// fault, and the log names it once, without a line for every look at it
// since, nor any other line again and again. The lane list shows no figure
// from a file that does not read: a lane keeps what it read whole before,
// marked, and no lane has a place while some lane's total is not current.
TEST_F(CutFilesWhileRunningTest, NothingIsWrittenIntoAFileCutOrOfTheWrongKindWhileTheRangeRuns)
{
    // The lanes' rows afterwards (shots, total, place), and the lanes marked.
    struct Rows {
        std::vector<std::string> shown;
        std::set<int> marked;
    };
    // Nothing stored meanwhile: each lane shows what it read whole before;
    // the lanes whose shots are missing are marked, and none has a place.
    const Rows kept = {{"1 9 place ", "0 0 place ", "0 0 place ", "0 0 place "}, {1, 2}};
    // So with the cards, whose file does not read at all: every lane's card
    // is as read before.
    const Rows cardsKept = {kept.shown, {1, 2, 3, 4}};
    // The lanes' shots stored on their cards meanwhile, and shown.
    const Rows stored = {{"3 17 place 2", "2 20 place 1", "0 0 place ", "0 0 place "}, {}};
    // Only into lists the cards had before, the cards' file still read as
    // before: a lane's first list would have changed its card.
    const Rows listsKept = {{"3 17 place ", "0 0 place ", "0 0 place ", "0 0 place "}, {2}};
    struct Case {
        const char* name;
        const char* file;
        int recordSize;
        Spoil spoil;
        const Rows& rows;
    };
    const Case cases[] = {
        {"cards cut", "Comp1/Card.BVD", 54, Spoil::Cut, listsKept},
        {"shots cut", "Comp1/Shot.BVD", 13254, Spoil::Cut, kept},
        {"lanes cut", "Comp1/Active.BVD", 12, Spoil::Cut, stored},
        {"cards folder", "Comp1/Card.BVD", 54, Spoil::Folder, cardsKept},
        {"shots folder", "Comp1/Shot.BVD", 13254, Spoil::Folder, kept},
        {"lanes folder", "Comp1/Active.BVD", 12, Spoil::Folder, stored},
        {"cards fifo", "Comp1/Card.BVD", 54, Spoil::Fifo, cardsKept},
        {"shots fifo", "Comp1/Shot.BVD", 13254, Spoil::Fifo, kept},
        {"lanes fifo", "Comp1/Active.BVD", 12, Spoil::Fifo, stored},
        {"cards huge", "Comp1/Card.BVD", 54, Spoil::Huge, listsKept},
        {"shots huge", "Comp1/Shot.BVD", 13254, Spoil::Huge, kept},
        {"lanes huge", "Comp1/Active.BVD", 12, Spoil::Huge, stored},
        {"competition cut", "Comp1/Comp.BVC", 36, Spoil::Cut, stored},
        {"competition folder", "Comp1/Comp.BVC", 36, Spoil::Folder, stored},
        {"competition fifo", "Comp1/Comp.BVC", 36, Spoil::Fifo, stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;  // each case on a range folder of its own
        prompter.Clear();
        Open();
        range->dispatcher.Dispatch(0, UnitShot(1, 1, 950));  // lane 1's list: the shot file has a record
        const int stored = Stored(1, 1).shots[0].value;  // packed: taken by value
        ASSERT_EQ(stored, 950);
        // The competition's texts, as the range reads them while it runs.
        CBVConfig& settings = objects->comp.CompConfig();
        ASSERT_EQ(WriteItem(settings, CompSettings::kName, "V\xE5rstevnet"), 0);
        ASSERT_EQ(WriteItem(settings, CompSettings::kLaneText, "Stans, lad ut"), 0);
        ASSERT_EQ(WriteItem(settings, CompSettings::kPrefix, "K7"), 0);
        ASSERT_EQ(WriteItem(settings, CompSettings::kOptions, CompOptions::AllOff().Text()), 0);
        const auto texts = [&] {
            ClockMessage clock;
            EXPECT_TRUE(ClockMessage::Parse(range->clock.Message(), clock));
            return std::vector<std::string>{objects->CompText(CompSettings::kName),
                                            objects->CompText(CompSettings::kLaneText), clock.prefix,
                                            objects->CompText(CompSettings::kOptions)};
        };
        const std::vector<std::string> read = texts();
        ASSERT_EQ(read[0], "V\xE5rstevnet");
        // Each lane's row as the lane list shows it: its shots, its total
        // and its place in the sums view.
        const auto rows = [&] {
            LaneRanking::RankLanes(objects->lanes);
            std::vector<std::string> shown;
            for (int lane = 1; lane <= 4; ++lane)
                shown.push_back(LaneCells::Text(*objects, lane, 92) + " " + LaneCells::Text(*objects, lane, 31) +
                                " place " + LaneCells::Text(*objects, lane, 32));
            return shown;
        };
        const std::vector<std::string> before = rows();
        ASSERT_EQ(before[0], "1 9 place 1");
        SpoilFile(c.file, c.spoil, c.recordSize);
        const std::string spoiled = InPlace(c.file);
        bool enabled[5] = {};
        for (int lane = 1; lane <= 4; ++lane)
            enabled[lane] = Lane(lane).enabled != 0;
        const std::string logBefore = Log();

        range->dispatcher.Dispatch(0, UnitShot(2, 1, 1010));
        range->dispatcher.Dispatch(0, UnitShot(1, 2, 880));
        range->files.TouchFiles();
        range->files.CheckFiles(false);
        range->files.TouchFiles();
        range->dispatcher.Dispatch(0, UnitShot(1, 3, 870));
        range->files.CheckFiles(false);
        range->files.TouchFiles();

        EXPECT_EQ(InPlace(c.file), spoiled);
        const std::string name = std::filesystem::path(c.file).filename().string();
        const std::string most = c.recordSize == 54      ? std::to_string(CDataComp::kMostCards)
                                 : c.recordSize == 13254 ? std::to_string(CDataComp::kMostShotLists)
                                                         : std::to_string(CDataComp::kMostActive);
        const std::string fault = c.spoil == Spoil::Huge ? "damaged (larger than " + most + " records)"
                                  : c.spoil != Spoil::Cut
                                      ? "not a file"
                                      : "truncated (last record " + std::to_string(c.recordSize - c.recordSize / 2) +
                                            " of " + std::to_string(c.recordSize) + " bytes)";
        const std::string log = Log();
        EXPECT_EQ(bvtest::Occurrences(log, name + ": " + fault), 1u) << log;
        // The file is named with the first look of each of its readers that
        // failed, and never again: more shots, checks, reads of the lanes'
        // shots and touches add no line.
        range->dispatcher.Dispatch(0, UnitShot(2, 2, 1020));
        for (int round = 0; round < 3; ++round) {
            range->files.CheckFiles(round == 0);
            range->files.ReloadShots(round == 1);
            range->files.TouchFiles();
            range->intake.LaneWork();
            range->dispatcher.Dispatch(0, UnitShot(2, 2, 1020));
        }
        EXPECT_EQ(bvtest::Occurrences(Log(), name), bvtest::Occurrences(log, name)) << Log();
        // The lanes stay as the competition had them: its settings that no
        // longer read are not the default ones of a competition without any.
        for (int lane = 1; lane <= 4; ++lane)
            EXPECT_EQ(Lane(lane).enabled != 0, enabled[lane]) << lane;
        // Nor are its name, its text for the monitors, the prefix of its
        // exchange files and its options.
        EXPECT_EQ(texts(), read);
        // The lanes show their shots as their cards hold them; a lane whose
        // file did not read shows what it read whole before, marked where
        // shots are missing, and no lane has a place: a lane that fired would
        // otherwise rank below those that did not.
        EXPECT_EQ(rows(), c.rows.shown);
        for (int lane = 1; lane <= 4; ++lane)
            EXPECT_EQ(LaneCells::StatusImage(*objects, lane) == LineStatus::kDiskRefused, c.rows.marked.count(lane) != 0)
                << lane;
        const std::string told = std::string("Cannot read the file\n") + c.file + ": " + fault + "\n\n";
        std::vector<std::string> boxes;
        for (const platform::Question& q : prompter.Questions())
            if (!q.text.empty())
                boxes.push_back(q.text);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(prompter.Log());
        std::string shown = boxes[0];
        std::replace(shown.begin(), shown.end(), '\\', '/');
        EXPECT_EQ(shown.rfind(told, 0), 0u) << shown;
        // What to do: a cut file is damaged, and comes back from a backup;
        // what stands in a file's place is taken away; a file of gigabytes
        // is none of the range's.
        EXPECT_EQ(shown.find("Put the file back from a backup") != std::string::npos, c.spoil == Spoil::Cut) << shown;
        EXPECT_EQ(shown.find("Remove what stands in the file's place") != std::string::npos,
                  c.spoil == Spoil::Folder || c.spoil == Spoil::Fifo)
            << shown;
        EXPECT_EQ(shown.find("larger than BVLeder ever makes it") != std::string::npos, c.spoil == Spoil::Huge)
            << shown;
        // The status bar blames the file, not a disk that works.
        const std::string alert = services->alerts.Render(objects->language);
        EXPECT_EQ(alert.find("The disk refuses"), std::string::npos) << alert;
        // No two lanes share a card, nor two cards a shot list.
        std::set<int> cards, lists;
        for (int lane = 1; lane <= 4; ++lane) {
            const int card = Lane(lane).active.cardRec, list = Lane(lane).card.shotRec;
            if (card != 0)
                EXPECT_TRUE(cards.insert(card).second) << lane;
            if (list != 0)
                EXPECT_TRUE(lists.insert(list).second) << lane;
        }
        Close();
        // Nothing in the log comes again and again: each entry at most once,
        // and once more with its count when the range ends.
        for (const auto& [entry, times] : LogEntries(Log().substr(logBefore.size())))
            EXPECT_LE(times, 2) << entry;
    }
}

// The box of a file cut while the range runs speaks the officer's language,
// the fault's words too, and asks for no restart: the file put back, the
// range stores its shots in it again by itself, and says nothing more.
TEST_F(CutFilesWhileRunningTest, TheBoxSpeaksTheOfficersLanguageAndTheRangeGoesOnOnceTheFileIsBack)
{
    struct Case {
        const char* language;
        const char* told;  // the box's first two lines
        const char* todo;  // and what to do
    };
    const Case cases[] = {
        {"NO", "Kan ikke lese filen\nComp1\\Shot.BVD: avkortet (siste post 6627 av 13254 byte)",
         "Filen er skadet. BVLeder skriver ikke i den så lenge. Legg inn filen fra en sikkerhetskopi: BVLeder tar "
         "den opp igjen av seg selv."},
        {"EN", "Cannot read the file\nComp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)",
         "The file is damaged. BVLeder does not write to it meanwhile. Put the file back from a backup: BVLeder "
         "takes it up again by itself."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        bvtest::TempFolder caseFolder;
        prompter.Clear();
        Open();
        ASSERT_GE(objects->language.Load(".\\BVRange.bvt", c.language), 0);
        range->dispatcher.Dispatch(0, UnitShot(1, 1, 950));
        const int first = Stored(1, 1).shots[0].value;  // packed: taken by value
        ASSERT_EQ(first, 950);
        const std::string whole = bvtest::TempFolder::Read("Comp1/Shot.BVD");
        std::filesystem::resize_file("Comp1/Shot.BVD", whole.size() - CDataComp::kShotSize / 2);
        range->dispatcher.Dispatch(0, UnitShot(1, 2, 880));
        range->files.TouchFiles();
        range->files.CheckFiles(false);
        range->files.TouchFiles();

        std::vector<std::string> boxes;
        for (const platform::Question& q : prompter.Questions())
            if (!q.text.empty())
                boxes.push_back(platform::Cp1252ToUtf8(q.text));
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(prompter.Log());
        EXPECT_EQ(boxes[0], std::string(c.told) + "\n\n" + c.todo);

        // Put back: the next shots are stored, and no box follows.
        bvtest::TempFolder::Write("Comp1/Shot.BVD", whole);
        range->files.TouchFiles();
        range->dispatcher.Dispatch(0, UnitShot(2, 1, 1010));
        range->files.CheckFiles(false);
        range->files.TouchFiles();
        const int after = Stored(1, 2).shots[0].value;
        EXPECT_EQ(after, 1010);
        size_t told = 0;
        for (const platform::Question& q : prompter.Questions())
            told += q.text.empty() ? 0 : 1;
        EXPECT_EQ(told, 1u) << ::testing::PrintToString(prompter.Log());
        Close();
    }
}

// While the cut file, or a folder or a FIFO in its place, takes no shot, the
// lane owes the shots its unit sent (the lane list's red "D") and counts
// none of them; put back, the shots its unit sends again are stored and
// counted, and the lane owes nothing.
TEST_F(CutFilesWhileRunningTest, TheLaneOwesTheShotsTheFileRefusedUntilTheyAreStored)
{
    const struct {
        const char* name;
        Spoil spoil;
    } cases[] = {{"cut", Spoil::Cut}, {"folder", Spoil::Folder}, {"fifo", Spoil::Fifo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        prompter.Clear();
        Open();
        range->dispatcher.Dispatch(0, UnitShot(1, 1, 950));
        const std::string whole = SpoilFile("Comp1/Shot.BVD", c.spoil, CDataComp::kShotSize);
        range->dispatcher.Dispatch(0, UnitShot(1, 2, 880));
        range->dispatcher.Dispatch(0, UnitShot(1, 3, 870));
        range->files.TouchFiles();
        EXPECT_TRUE(Lane(1).refusedShots.test(1) && Lane(1).refusedShots.test(2));
        EXPECT_EQ(LaneCells::StatusImage(*objects, 1), LineStatus::kDiskRefused);
        const int counted = Lane(1).shots.shots[1].flags;  // packed: taken by value
        EXPECT_EQ(counted, 0) << "a shot the file did not take is not counted";

        PutBack("Comp1/Shot.BVD", whole);
        range->files.TouchFiles();
        range->dispatcher.Dispatch(0, UnitShot(1, 2, 880));
        range->dispatcher.Dispatch(0, UnitShot(1, 3, 870));
        range->files.CheckFiles(false);
        range->files.ReloadShots(false);
        EXPECT_FALSE(Lane(1).refusedShots.any());
        EXPECT_NE(LaneCells::StatusImage(*objects, 1), LineStatus::kDiskRefused);
        const ShotListRecord stored = Stored(1, 1);
        const int values[] = {stored.shots[0].value, stored.shots[1].value, stored.shots[2].value};
        EXPECT_EQ(values[0] + values[1] + values[2], 950 + 880 + 870);
        const int shown[] = {Lane(1).shots.shots[1].value, Lane(1).shots.shots[2].value};
        EXPECT_EQ(shown[0] + shown[1], 880 + 870);
        Close();
    }
}

// A file of the competition the user loses the right to while the range
// runs (its mode set to 0 by another program): once the box says that
// nothing is written into it, nothing is, though the range had the file
// open for its shots a moment before.
TEST_F(CutFilesWhileRunningTest, AFileTheUserMayNoLongerReadTakesNoWriteOnceTheBoxSaysSo)
{
    // A mode of 0 binds every user but the super-user.
    if (bvtest::RanAgainAsNobody())
        return;
    for (const char* file : {"Comp1/Card.BVD", "Comp1/Shot.BVD", "Comp1/Active.BVD"}) {
        SCOPED_TRACE(file);
        bvtest::TempFolder caseFolder;
        prompter.Clear();
        Open();
        range->dispatcher.Dispatch(0, UnitShot(1, 1, 950));
        range->files.TouchFiles();
        std::filesystem::permissions(file, std::filesystem::perms::none);
        range->dispatcher.Dispatch(0, UnitShot(1, 2, 880));
        range->files.TouchFiles();
        std::vector<std::string> boxes;
        for (const platform::Question& q : prompter.Questions())
            if (!q.text.empty())
                boxes.push_back(q.text);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(prompter.Log());
        EXPECT_NE(boxes[0].find(std::filesystem::path(file).filename().string() + ": no right to read it"),
                  std::string::npos)
            << boxes[0];
        EXPECT_NE(boxes[0].find("does not write to it meanwhile"), std::string::npos) << boxes[0];

        platform::FileStamp told;
        ASSERT_TRUE(platform::StampOf(file, told));
        for (int round = 0; round < 3; ++round) {
            range->dispatcher.Dispatch(0, UnitShot(1, 3 + round, 870));
            range->dispatcher.Dispatch(0, UnitShot(2, 1 + round, 1010));
            range->files.CheckFiles(round == 0);
            range->files.ReloadShots(false);
            range->files.TouchFiles();
        }
        platform::FileStamp now;
        ASSERT_TRUE(platform::StampOf(file, now));
        EXPECT_EQ(now.size, told.size);
        EXPECT_EQ(now.modifiedNs, told.modifiedNs) << "written after the box said it was not";
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        Close();
    }
}

// The file that keeps the shots held for another relay, cut inside a shot
// or with a folder in its place: the start names it to the officer (the
// shots it kept are not shown again after a restart), and so does the first
// held shot it cannot keep while the range runs, once.
TEST_F(CutFilesWhileRunningTest, TheHeldShotsFileThatDoesNotReadOrTakeTheShotsIsNamed)
{
    const std::string unread = "The shots that waited when BVLeder last ran cannot be read\nHeldShots.bvd: ";
    const std::string unkept = "The waiting shots cannot be kept in their file: they are lost when BVLeder ends\n"
                               "HeldShots.bvd: ";
    const std::string shotBytes = std::to_string(HeldShots::kShotBytes);
    struct Case {
        const char* name;
        bool folder;  // else cut inside its second shot
        bool atStart;
        std::string told;
    };
    const Case cases[] = {
        {"cut, at the start", false, true,
         unread + "truncated (last record " + std::to_string(HeldShots::kShotBytes / 2) + " of " + shotBytes +
             " bytes)"},
        {"a folder, at the start", true, true, unread + "not a file"},
        {"a folder, while running", true, false, unkept + "not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        prompter.Clear();
        Open();
        if (c.atStart) {
            // Two shots held for relay 2 when the range control last ran.
            range->dispatcher.Dispatch(0, UnitShot(1, 1, 950, 2));
            range->dispatcher.Dispatch(0, UnitShot(1, 2, 880, 2));
            ASSERT_EQ(range->intake.Held().Shots().size(), 2u);
            Close();
            if (c.folder)
                bvtest::PutWrongKind("HeldShots.bvd", bvtest::WrongKind::Folder, 1);
            else
                std::filesystem::resize_file("HeldShots.bvd",
                                             std::filesystem::file_size("HeldShots.bvd") - HeldShots::kShotBytes / 2);
            prompter.Clear();
            Start();
            range->intake.LoadHeldShots();
        } else {
            bvtest::PutWrongKind("HeldShots.bvd", bvtest::WrongKind::Folder, 1);
            range->dispatcher.Dispatch(0, UnitShot(1, 1, 950, 2));
            range->dispatcher.Dispatch(0, UnitShot(1, 2, 880, 2));
            // Kept in memory all the same, and shown.
            EXPECT_EQ(range->intake.Held().Shots().size(), 2u);
        }
        std::vector<std::string> boxes;
        for (const platform::Question& q : prompter.Questions())
            if (!q.text.empty())
                boxes.push_back(q.text);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(prompter.Log());
        EXPECT_EQ(boxes[0], c.told);
        Close();
    }
}

}  // namespace cut_files_while_running
