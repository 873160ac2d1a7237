// The range control running while another program puts an older copy of one
// of its competition's files in the file's place: a sync tool or a restore
// renaming its copy over the file, or a copy put back by hand into the same
// file. Within a few ticks every shot the units saw acknowledged is on its
// card again and in the lane list, whether lanes go on firing meanwhile or
// not, and the officer is told once which file it was.
#include "tests/range/ui/WindowRange.h"
#include "Eventually.h"
#include "ScreenPictures.h"
#include "TimerTicks.h"

#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "range/views/LaneCells.h"

#include <QMessageBox>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace older_copies_test {

namespace fs = std::filesystem;

constexpr int kLanes = 10;
constexpr int kRelay = 2;  // the range's relay now; the morning's was 1

// A shot's x in micrometres names it: lane 7's shot 3 is at 7.03 mm.
int NamingX(int lane, int shot) { return (lane * 100 + shot) * 10; }
// Its value: shot n is worth n rings.
int Value(int shot) { return shot * 100; }

class OlderCopiesTest : public bvtest::WindowRangeTest {
protected:
    // The range folder of the competition, its lanes on relay 2 since the
    // morning, when they were on relay 1: the lanes' file of then is kept as
    // "Active-morning.BVD". Units on every lane, on relay 2.
    void MakeRange()
    {
        bvtest::RangeFolderSetup setup;
        setup.lastLane = kLanes;
        setup.shotsPerSeries = 10;
        bvtest::MakeRangeFolder(setup);
        {
            CDataComp files;
            ASSERT_EQ(files.Open(1, 1), 0);
            for (int relay : {1, kRelay}) {
                for (int lane = 1; lane <= kLanes; ++lane) {
                    CardRecord card;
                    CDataComp::ClearCard(card);
                    card.relay = static_cast<int16_t>(relay);
                    card.lane = static_cast<int16_t>(lane);
                    ASSERT_GE(files.GetCard(card, 1), 0);
                }
                files.Close();
                if (relay == 1)
                    fs::copy_file("Comp1/Active.BVD", "Active-morning.BVD");
                ASSERT_EQ(files.Open(1, 1), 0);
            }
        }
        ASSERT_NO_FATAL_FAILURE(StartUnits(1, kLanes));
        bus->SetTarget(0, 1, kRelay, 1, 1);
        bus->SetListener([this](const bvsim::BusEvent& e) {
            if (e.kind == bvsim::BusEvent::Acknowledged && e.bytes.size() >= 49 && e.bytes[1] == 'C' &&
                (e.bytes[3] & 0xF0) == 0x20) {
                std::lock_guard<std::mutex> hold(m_heard);
                acknowledged.insert({e.lane, e.bytes[8]});
            }
        });
    }

    // A case of a table on its range folder: the units and the program
    // started, nothing acknowledged yet.
    void StartCase()
    {
        {
            std::lock_guard<std::mutex> hold(m_heard);
            acknowledged.clear();
        }
        prompter.Clear();
        ASSERT_NO_FATAL_FAILURE(MakeRange());
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }
    void EndCase()
    {
        bus->Stop();
        bus.reset();
        app.reset();
        pty.Close();
    }

    size_t Acknowledged()
    {
        std::lock_guard<std::mutex> hold(m_heard);
        return acknowledged.size();
    }
    // Shots first..last of the lanes, until the line acknowledged them all.
    void Fire(const std::vector<int>& lanes, int first, int last)
    {
        const size_t before = Acknowledged();
        for (int n = first; n <= last; ++n)
            for (int lane : lanes)
                ASSERT_TRUE(bus->QueueShot(lane, n, Value(n), NamingX(lane, n), 0, 1, kRelay));
        const size_t expected = before + lanes.size() * static_cast<size_t>(last - first + 1);
        ASSERT_TRUE(RunUntil([&] { return Acknowledged() == expected; }, bvtest::kPatienceMs))
            << Acknowledged() << " of " << expected << " acknowledged";
    }
    // Every acknowledged shot is on its card as another program reads it.
    bool AllStored()
    {
        return Faults().empty();
    }

    // What is wrong with the cards and the lane list against the shots the
    // units saw acknowledged; empty when nothing.
    std::vector<std::string> Faults()
    {
        std::set<std::pair<int, int>> shots;
        {
            std::lock_guard<std::mutex> hold(m_heard);
            shots = acknowledged;
        }
        std::vector<std::string> faults;
        CDataComp reader;
        if (reader.Open(1, 0) != 0)
            return {"competition 1 does not open"};
        for (int lane = 1; lane <= kLanes; ++lane) {
            const std::string name = "lane " + std::to_string(lane);
            // The lane's record points the other programs at its card.
            CardRecord card;
            CDataComp::ClearCard(card);
            card.relay = kRelay;
            card.lane = static_cast<int16_t>(lane);
            ActiveRecord active;
            if (reader.CardFile().ReadRecKey(&card) != 0)
                faults.push_back(name + " has no card");
            else if (reader.ReadActive(lane, active) != 0 || active.relay != kRelay ||
                     active.cardRec != reader.CardFile().LastKeyHit())
                faults.push_back(name + "'s record points at relay " + std::to_string(active.relay) + "'s card " +
                                 std::to_string(active.cardRec));
            ShotListRecord list;
            reader.ReadShots(kRelay, lane, list);
            int count = 0;
            int sum = 0;
            for (int n = 1; n <= CDataComp::kSlots; ++n) {
                const bool heard = shots.count({lane, n}) != 0;
                const ShotRecord& slot = list.shots[n - 1];
                if (heard && (slot.state != CDataComp::kSlotShot || slot.x != NamingX(lane, n)))
                    faults.push_back(name + " shot " + std::to_string(n) + " is not on its card");
                if (heard) {
                    ++count;
                    sum += Value(n);
                }
            }
            // The list shows what the card holds.
            const std::string shown = LaneCells::Text(*objects, lane, 92);
            if (shown != std::to_string(count))
                faults.push_back(name + " shows " + shown + " shots of " + std::to_string(count));
            if (Lane(lane).active.relay != kRelay)
                faults.push_back(name + " shows relay " + std::to_string(Lane(lane).active.relay));
            if (Lane(lane).total != sum)
                faults.push_back(name + " shows a total of " + std::to_string(Lane(lane).total) + " of " +
                                 std::to_string(sum));
        }
        return faults;
    }

    // The boxes the officer saw that name the file.
    std::vector<std::string> BoxesNaming(const std::string& file)
    {
        std::vector<std::string> boxes;
        for (const platform::Question& q : prompter.Questions())
            if (q.text.find(file) != std::string::npos)
                boxes.push_back(platform::Cp1252ToUtf8(q.text));
        return boxes;
    }

    // The window at 800 x 600 with a box over it, as the officer sees it.
    void ScreenshotWithBox(const std::string& text, const std::string& name)
    {
        QWidget* window = Frame().Window();
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("BVLeder"),
                        QString::fromStdString(platform::Cp1252ToUtf8(text)), QMessageBox::Ok, window);
        box.show();
        QCoreApplication::processEvents();
        QImage shot = window->grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(window->mapFromGlobal(box.frameGeometry().topLeft()), box.grab());
        painter.end();
        EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }

    std::set<std::pair<int, int>> acknowledged;  // lane and shot number
    std::mutex m_heard;
    // Every lane.
    const std::vector<int> all = [] {
        std::vector<int> lanes;
        for (int lane = 1; lane <= kLanes; ++lane)
            lanes.push_back(lane);
        return lanes;
    }();
};

TEST_F(OlderCopiesTest, EveryAcknowledgedShotComesBackAndTheOfficerIsToldOnce)
{
    enum class Put { Renamed, CopiedInto };
    struct Case {
        const char* name;
        const char* file;  // the competition's file
        int copiedAfter;   // shots each lane had when the copy was taken; -1 the morning's (relay 1)
        Put put;
        bool firing;       // lanes 9 and 10 fire on while the copy is put in place
    };
    const Case cases[] = {
        {"shots renamed over, quiet", "Shot.BVD", 3, Put::Renamed, false},
        {"shots renamed over, firing", "Shot.BVD", 3, Put::Renamed, true},
        {"shots copied back, firing", "Shot.BVD", 3, Put::CopiedInto, true},
        {"cards renamed over, quiet", "Card.BVD", 0, Put::Renamed, false},
        {"cards copied back, firing", "Card.BVD", 0, Put::CopiedInto, true},
        {"lanes renamed over, firing", "Active.BVD", -1, Put::Renamed, true},
        {"lanes copied back, quiet", "Active.BVD", -1, Put::CopiedInto, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        ASSERT_NO_FATAL_FAILURE(StartCase());
        const std::string file = std::string("Comp1/") + c.file;

        if (c.copiedAfter == 0)
            fs::copy_file(file, "older");
        ASSERT_NO_FATAL_FAILURE(Fire(all, 1, 3));
        ASSERT_TRUE(RunUntil([&] { return AllStored(); }, bvtest::kPatienceMs)) << testing::PrintToString(Faults());
        if (c.copiedAfter == 3)
            fs::copy_file(file, "older");
        if (c.copiedAfter < 0)
            fs::copy_file("Active-morning.BVD", "older");
        ASSERT_NO_FATAL_FAILURE(Fire(all, 4, 5));
        ASSERT_TRUE(RunUntil([&] { return AllStored(); }, bvtest::kPatienceMs)) << testing::PrintToString(Faults());

        if (c.put == Put::Renamed) {
            ASSERT_EQ(std::rename("older", file.c_str()), 0);
        } else {
            // As a file manager copies: the same file, truncated and written.
            bvtest::TempFolder::Write(file, bvtest::TempFolder::Read("older"));
        }
        if (c.firing)
            ASSERT_NO_FATAL_FAILURE(Fire({9, 10}, 6, 7));

        std::vector<std::string> faults;
        EXPECT_TRUE(RunUntil([&] {
            faults = Faults();
            return faults.empty();
        }, bvtest::kPatienceMs))
            << faults.size() << " faults, e.g. " << testing::PrintToString(faults);
        // Told once, naming the file, however many ticks looked since (ten).
        ASSERT_TRUE(bvtest::TimerTicks(Frame().Window()).RunRounds(10));
        const std::vector<std::string> boxes = BoxesNaming(c.file);
        EXPECT_EQ(boxes.size(), 1u) << testing::PrintToString(prompter.Log());
        if (c.file == std::string("Shot.BVD") && c.firing && c.put == Put::Renamed && !boxes.empty()) {
            Frame().Window()->setGeometry(0, 0, 800, 600);
            ScreenshotWithBox(platform::Utf8ToCp1252(boxes[0]), "main-older-copy.png");
        }
        EndCase();
    }
}

// A file damaged while lanes go on firing (the file touch waits for a
// pause in their shots that never comes): the officer gets one box naming
// the file and its fault within a few seconds, and the status bar names the
// file, not a disk that works.
TEST_F(OlderCopiesTest, AFileDamagedWhileLanesFireIsNamedInOneBox)
{
    struct Case {
        const char* name;
        const char* file;
        bool emptied;  // else cut half-way into its last record
        const char* told;  // the box's second line begins so
    };
    const Case cases[] = {
        {"shots cut", "Shot.BVD", false, "Comp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)"},
        // What the file holds when it is looked at: its records may have
        // come back from its journal meanwhile, but no header.
        {"cards emptied", "Card.BVD", true, "Comp1\\Card.BVD: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvtest::TempFolder caseFolder;
        ASSERT_NO_FATAL_FAILURE(StartCase());
        ASSERT_NO_FATAL_FAILURE(Fire(all, 1, 1));
        const std::string file = std::string("Comp1/") + c.file;
        fs::resize_file(file, c.emptied ? 0 : fs::file_size(file) - CDataComp::kShotSize / 2);
        // Lanes 1 and 2 fire a shot every 400 ms meanwhile.
        int next = 2;
        int64_t firedUs = 0;
        const auto firing = [&] {
            if (platform::MonotonicUs() - firedUs >= 400'000 && next <= 40) {
                for (int lane : {1, 2})
                    bus->QueueShot(lane, next, Value(1), NamingX(lane, next), 0, 1, kRelay);
                ++next;
                firedUs = platform::MonotonicUs();
            }
        };
        EXPECT_TRUE(RunUntil([&] {
            firing();
            return !BoxesNaming(c.file).empty();
        }, 15000)) << testing::PrintToString(prompter.Log());
        RunUntil([&] {
            firing();
            return false;
        }, 3000);
        const std::vector<std::string> boxes = BoxesNaming(c.file);
        ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(prompter.Log());
        EXPECT_EQ(boxes[0].rfind(std::string("Cannot read the file\n") + c.told, 0), 0u) << boxes[0];
        // The status bar, when it tells of shots not stored, names the file.
        const std::string alert = Frame().Window()->PaneText(CMainFrame::kAlertPane);
        EXPECT_TRUE(alert.empty() || alert.find(c.file) != std::string::npos) << alert;
        if (!c.emptied) {
            // The sums view: the lanes that fire marked, their shots not
            // stored, and no lane has a place.
            Frame().Window()->setGeometry(0, 0, 800, 600);
            Press("Alt+4");
            for (int lane = 1; lane <= kLanes; ++lane) {
                if (lane <= 2)
                    EXPECT_EQ(LaneCells::StatusImage(*objects, lane), LineStatus::kDiskRefused) << lane;
                EXPECT_EQ(LaneCells::Text(*objects, lane, 32), "") << lane;
            }
            Screenshot("main-file-unread.png");
        }
        EndCase();
    }
}

}  // namespace older_copies_test
