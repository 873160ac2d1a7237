// The range control storing the shots of many lanes on a disk that refuses
// flushes at random moments, and then takes them again: every shot a unit
// saw acknowledged ends on its own card and in its lane's result file for
// the office, once; no two cards share a shot list, and none points past the
// shot file's end.
#include "tests/range/ui/WindowRange.h"
#include "Eventually.h"
#include "RefusedFlushes.h"

#include "foundation/exchange/ExchangeFiles.h"
#include "range/views/LaneCells.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLanes = 12;
constexpr int kShotsPerLane = 6;

// A shot's x in micrometres names it in the lane's result file, whose x
// lines hold tenths of millimetres: lane 7's shot 3 is 703 there.
int NamingX(int lane, int shot) { return (lane * 100 + shot) * 100; }

class RefusingDiskTest : public bvtest::WindowRangeTest {
protected:
    // The range folder with its competition's files, and its units on the line.
    void MakeRange()
    {
        bvtest::RangeFolderSetup setup;
        setup.lastLane = kLanes;
        setup.shotsPerSeries = 10;
        bvtest::MakeRangeFolder(setup);
        CDataComp files;
        ASSERT_EQ(files.Open(1, 1), 0);
        files.Close();
        ASSERT_NO_FATAL_FAILURE(StartUnits(1, kLanes));
        bus->SetListener([this](const bvsim::BusEvent& e) {
            std::lock_guard<std::mutex> hold(m_shotsHeard);
            // A request for shots: lane, first and last.
            if (e.kind == bvsim::BusEvent::Broadcast && e.bytes.size() >= 8 && e.bytes[1] == 'S') {
                requests.insert({e.bytes[3], e.bytes[5]});
                if (acknowledgementsAtRequest < 0)
                    acknowledgementsAtRequest = acknowledgements;
            }
            // A shot message, sent first or again on request.
            if (e.kind == bvsim::BusEvent::Acknowledged && e.bytes.size() >= 49 && e.bytes[1] == 'C' &&
                (e.bytes[3] & 0xF0) == 0x20) {
                acknowledged.insert({e.lane, e.bytes[8]});
                ++acknowledgements;
            }
        });
    }

    size_t Acknowledged()
    {
        std::lock_guard<std::mutex> hold(m_shotsHeard);
        return acknowledged.size();
    }
    // Whether the lane's shot was asked for as the first of a request.
    bool Requested(int lane, int shot)
    {
        std::lock_guard<std::mutex> hold(m_shotsHeard);
        return requests.count({lane, shot}) != 0;
    }
    // Whether a shot came in after the first request for shots.
    bool AnsweredAfterARequest()
    {
        std::lock_guard<std::mutex> hold(m_shotsHeard);
        return acknowledgementsAtRequest >= 0 && acknowledgements > acknowledgementsAtRequest;
    }
    bool AnyLaneOwes()
    {
        for (int lane = 1; lane <= kLanes; ++lane)
            if (Lane(lane).refusedShots.any())
                return true;
        return false;
    }
    int Image(int lane) { return LaneCells::StatusImage(*objects, lane); }
    std::string Alert() { return Frame().Window()->PaneText(CMainFrame::kAlertPane); }
    // The range's units fire and the range control acknowledges the shots.
    void Fire(int lanes, int shots)
    {
        for (int n = 1; n <= shots; ++n)
            for (int lane = 1; lane <= lanes; ++lane)
                ASSERT_TRUE(bus->QueueShot(lane, n, 1000, NamingX(lane, n), 0));
        ASSERT_TRUE(RunUntil([&] { return Acknowledged() == static_cast<size_t>(lanes * shots); },
                             bvtest::kPatienceMs))
            << Acknowledged() << " of " << lanes * shots << " acknowledged";
    }

    // What is wrong with the cards and the result files against the shots
    // the units saw acknowledged; empty when nothing.
    std::vector<std::string> Faults()
    {
        std::set<std::pair<int, int>> shots;
        {
            std::lock_guard<std::mutex> hold(m_shotsHeard);
            shots = acknowledged;
        }
        std::vector<std::string> faults;
        CDataComp reader;
        if (reader.Open(1, 0) != 0)
            return {"competition 1 does not open"};
        const int lists = reader.ShotFile().GetRecCount();
        std::map<int, int> listOwner;  // shot list, lane
        for (int lane = 1; lane <= kLanes; ++lane) {
            const std::string name = "lane " + std::to_string(lane);
            CardRecord card;
            CDataComp::ClearCard(card);
            card.relay = 1;
            card.lane = static_cast<int16_t>(lane);
            if (reader.CardFile().ReadRecKey(&card) != 0) {
                faults.push_back(name + " has no card");
                continue;
            }
            const int shotRec = card.shotRec;
            if (shotRec > lists)
                faults.push_back(name + "'s card points past the shot file (" + std::to_string(shotRec) + " of " +
                                 std::to_string(lists) + ")");
            if (shotRec != 0 && !listOwner.emplace(shotRec, lane).second)
                faults.push_back(name + " shares shot list " + std::to_string(shotRec) + " with lane " +
                                 std::to_string(listOwner[shotRec]));
            ShotListRecord list;
            reader.ReadShots(1, lane, list);
            std::map<std::string, int> inFile;  // x as the result file writes it, times listed
            std::istringstream text(
                bvtest::TempFolder::Read("BV/" + ExchangeFiles::ResultFileName("H1", 1, lane)));
            for (std::string line; std::getline(text, line);)
                if (line.size() > 1 && line[0] == 'X' && std::isdigit(static_cast<unsigned char>(line[1]))) {
                    std::istringstream values(line.substr(line.find('=') + 1));
                    for (std::string v; values >> v;)
                        ++inFile[v];
                }
            for (int n = 1; n <= CDataComp::kSlots; ++n) {
                const ShotRecord& slot = list.shots[n - 1];
                const bool heard = shots.count({lane, n}) != 0;
                const std::string shot = name + " shot " + std::to_string(n);
                if (heard && (slot.state != CDataComp::kSlotShot || slot.x != NamingX(lane, n)))
                    faults.push_back(shot + " is not on its card");
                else if (!heard && slot.state == CDataComp::kSlotShot)
                    faults.push_back(shot + " is on the card, never acknowledged (x " + std::to_string(slot.x) + ")");
                if (heard) {
                    const int listed = inFile[std::to_string(NamingX(lane, n) / 100)];
                    if (listed != 1)
                        faults.push_back(shot + " is listed " + std::to_string(listed) + " times in its result file");
                }
            }
            for (const auto& [x, times] : inFile) {
                const int named = std::atoi(x.c_str());
                if (named / 100 != lane)
                    faults.push_back(name + "'s result file lists lane " + std::to_string(named / 100) + "'s shot " +
                                     std::to_string(named % 100));
            }
        }
        return faults;
    }

    std::set<std::pair<int, int>> acknowledged;  // lane and shot number
    std::set<std::pair<int, int>> requests;      // lane and first shot asked for
    long acknowledgements = 0;                   // shot messages taken, sent again among them
    long acknowledgementsAtRequest = -1;         // their number at the first request
    std::mutex m_shotsHeard;
};

// Which of the competition's files refuses, how often; in the last case the
// exchange folder's files with the record files, from the start on, when the
// range control makes the lanes' cards.
TEST_F(RefusingDiskTest, EveryShotAcknowledgedEndsOnItsOwnCardOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int oneIn;
        bool fromStart;
    };
    const Case cases[] = {
        {"the shot file", {"/Comp1/Shot.BVD"}, 3, false},
        {"the cards' file", {"/Comp1/Card.BVD"}, 2, false},
        {"the active records' file", {"/Comp1/Active.BVD"}, 3, false},
        {"every file from the start", {"/Comp1/", "/BV/"}, 3, true},
    };
    unsigned seed = 110;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(++seed));
        bvtest::TempFolder caseFolder;
        {
            std::lock_guard<std::mutex> hold(m_shotsHeard);
            acknowledged.clear();
            requests.clear();
            acknowledgements = 0;
            acknowledgementsAtRequest = -1;
        }
        ASSERT_NO_FATAL_FAILURE(MakeRange());
        std::optional<bvtest::RefusedFlushes> disk;
        if (c.fromStart)
            disk.emplace(c.files, EIO, c.oneIn, seed);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        if (!disk)
            disk.emplace(c.files, EIO, c.oneIn, seed);
        ASSERT_NO_FATAL_FAILURE(Fire(kLanes, kShotsPerLane));
        // The shots asked for again meet the refusing disk too: it refuses
        // until a shot asked for again has come in, or, once the takes are
        // on the disk, no lane owes one.
        EXPECT_TRUE(RunUntil(
            [&] { return AnsweredAfterARequest() || (Frame().Range().take.Settle(false) && !AnyLaneOwes()); },
            bvtest::kPatienceMs))
            << "no shot asked for again came in, and lanes still owe theirs";
        EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
        // The disk takes flushes again.
        disk.reset();
        std::vector<std::string> faults;
        EXPECT_TRUE(RunUntil([&] {
            faults = Faults();
            return faults.empty();
        }, bvtest::kPatienceMs))
            << faults.size() << " faults, e.g. " << testing::PrintToString(faults);
        bus->Stop();
        bus.reset();
        app.reset();
        pty.Close();
    }
}

// A disk that refuses every flush of the shot file: the status bar names the
// file, the lanes whose shots were not stored show it before their line's
// state and are asked for them again; once the disk takes the file, the
// shots are stored, the lanes show their line again and the status bar no
// longer tells of the refusal.
TEST_F(RefusingDiskTest, TheOfficerSeesTheDiskRefuseUntilTheLanesHaveTheirShots)
{
    ASSERT_NO_FATAL_FAILURE(MakeRange());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    std::optional<bvtest::RefusedFlushes> disk(std::in_place, std::vector<std::string>{"/Comp1/Shot.BVD"});
    for (int lane : {2, 3})
        ASSERT_TRUE(bus->QueueShot(lane, 1, 1000, NamingX(lane, 1), 0));
    ASSERT_TRUE(RunUntil([&] {
        return Acknowledged() == 2 && Image(2) == LineStatus::kDiskRefused && Image(3) == LineStatus::kDiskRefused;
    }));
    const std::string refusal = objects->language.GetText("IDS_WRN_DISK_REFUSED");
    EXPECT_EQ(Alert().rfind(refusal, 0), 0u) << Alert();
    EXPECT_NE(Alert().find("Shot.BVD"), std::string::npos) << Alert();
    EXPECT_NE(Image(1), LineStatus::kDiskRefused);
    EXPECT_EQ(StoredShots(1, 2), 0);
    EXPECT_EQ(Lane(2).cardCounter, 0);
    EXPECT_TRUE(RunUntil([&] { return Requested(2, 1) && Requested(3, 1); }));
    Screenshot("main-disk-refused.png");

    disk.reset();
    // The shots on the disk first; the lane's row counts them once the
    // window has taken the take's end, a moment later on a busy machine.
    EXPECT_TRUE(RunUntil([&] {
        return StoredShots(1, 2) == 1 && StoredShots(1, 3) == 1 && Image(2) != LineStatus::kDiskRefused &&
               Image(3) != LineStatus::kDiskRefused && Lane(2).cardCounter != 0;
    })) << Lane(2).cardCounter;
    EXPECT_TRUE(RunUntil([&] { return Alert().empty(); })) << Alert();
}

// Closed while the disk refuses the shot file, after the first shots of the
// lanes' cards were refused with their new lists: nothing of a refused take
// is on the disk, no card points at a list that is not there. Started again
// on a disk that works, the range control asks the units for the shots they
// hold beyond the cards, and stores every one.
TEST_F(RefusingDiskTest, AClosedWindowStoresNoHalfOfARefusedTake)
{
    ASSERT_NO_FATAL_FAILURE(MakeRange());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    {
        bvtest::RefusedFlushes disk({"/Comp1/Shot.BVD"});
        ASSERT_NO_FATAL_FAILURE(Fire(4, 2));
        Frame().CloseFrame(true);
        ASSERT_TRUE(Frame().Closed());
        EXPECT_GT(bvtest::RefusedFlushes::Refused(), 0);
    }
    CDataComp reader;
    ASSERT_EQ(reader.Open(1, 0), 0);
    EXPECT_EQ(reader.ShotFile().GetRecCount(), 0);
    for (int lane = 1; lane <= 4; ++lane) {
        CardRecord card;
        CDataComp::ClearCard(card);
        card.relay = 1;
        card.lane = static_cast<int16_t>(lane);
        ASSERT_EQ(reader.CardFile().ReadRecKey(&card), 0) << lane;
        EXPECT_EQ(static_cast<int>(card.shotRec), 0) << lane;
    }
    reader.Close();

    app.reset();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    std::vector<std::string> faults;
    EXPECT_TRUE(RunUntil([&] {
        faults = Faults();
        return faults.empty();
    }, bvtest::kPatienceMs))
        << faults.size() << " faults, e.g. " << testing::PrintToString(faults);
}

}  // namespace
