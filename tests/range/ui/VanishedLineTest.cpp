// The range control whose serial line's device is pulled out while it runs
// and put back: the lanes show their line failing and then no contact, and
// take it up again by themselves when the device is back under its name.
#include "tests/range/ui/WindowRange.h"
#include "tests/support/PluggedUnits.h"
#include "Eventually.h"
#include "line/BVSerCom.h"

#include <algorithm>
#include <vector>

namespace {

class VanishedLineTest : public bvtest::WindowRangeTest {
protected:
    // Each lane's line status as it changed, from now on.
    void Watch() { seen.assign(4, {}); }
    bool Note()
    {
        if (seen.empty())
            return true;
        for (int lane = 1; lane <= 3; ++lane) {
            const uint8_t status = Lane(lane).lineStatus;
            if (seen[static_cast<size_t>(lane)].empty() || seen[static_cast<size_t>(lane)].back() != status)
                seen[static_cast<size_t>(lane)].push_back(status);
        }
        return true;
    }
    bool AllLanes(std::initializer_list<uint8_t> statuses)
    {
        Note();
        for (int lane = 1; lane <= 3; ++lane)
            if (std::find(statuses.begin(), statuses.end(), Lane(lane).lineStatus) == statuses.end())
                return false;
        return true;
    }

    // A lane off the way its statuses must go, found as soon as it shows:
    // a status out of the order expected, or a line that counted far more
    // failures than its status says (no contact from 100 in a row). A fault
    // fails the test then, not when the wait runs out.
    std::string OffTheWay(const std::vector<uint8_t>& expected)
    {
        Note();
        for (int lane = 1; lane <= 3; ++lane) {
            const std::vector<uint8_t>& statuses = seen[static_cast<size_t>(lane)];
            if (statuses.size() > expected.size() || !std::equal(statuses.begin(), statuses.end(), expected.begin()))
                return "lane " + std::to_string(lane) + " went through " + testing::PrintToString(statuses);
            const LaneBlock& b = Lane(lane);
            const PortRecord& port = Frame().Objects().ports[b.channel];
            const LaneSlot* slot = port.line ? port.line->GetLaneSlot(lane) : nullptr;
            const uint32_t failures = slot ? slot->consecutiveFailures.load() : 0;
            if (failures >= 150 && b.lineStatus != LineStatus::kNoContact)
                return "lane " + std::to_string(lane) + " failed " + std::to_string(failures) + " times in a row and shows " +
                       std::to_string(b.lineStatus);
        }
        return {};
    }

    std::vector<std::vector<uint8_t>> seen;
};

TEST_F(VanishedLineTest, LanesShowTheirLineGoneAndTakeItUpAgainWhenTheDeviceIsBack)
{
    bvtest::RangeFolderSetup setup;
    setup.lastLane = 3;
    bvtest::MakeRangeFolder(setup);
    const std::string link = folder.File("ttyUSB0");
    auto units = std::make_unique<bvtest::PluggedUnits>(link, 1, 3, 1);
    ASSERT_TRUE(units->Ready());
    platform::SetComDevice(1, link);
    StartProgram();
    ASSERT_TRUE(RunUntil([&] { return AllLanes({LineStatus::kAnswers}); }));

    // Pulled out: every lane fails (1 to 20 in a row, then 21 to 50), and
    // after 100 in a row shows no contact.
    Watch();
    units.reset();
    const std::vector<uint8_t> expected = {LineStatus::kAnswers, LineStatus::kFailing, LineStatus::kFailingLong,
                                           LineStatus::kNoContact};
    std::string off;
    ASSERT_TRUE(RunUntil([&] {
        off = OffTheWay(expected);
        return !off.empty() || AllLanes({LineStatus::kNoContact});
    }, 2 * bvtest::kPatienceMs));
    ASSERT_EQ(off, "");
    for (int lane = 1; lane <= 3; ++lane) {
        SCOPED_TRACE(lane);
        EXPECT_EQ(seen[static_cast<size_t>(lane)], expected);
    }

    // Put back under the same name: the lanes answer again.
    units = std::make_unique<bvtest::PluggedUnits>(link, 1, 3, 1);
    ASSERT_TRUE(units->Ready());
    ASSERT_TRUE(RunUntil([&] { return AllLanes({LineStatus::kPending, LineStatus::kAnswers}); }, 60000));
    const std::string log = Log();
    EXPECT_NE(log.find("Com1 is back: open again"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to open Com1"), std::string::npos) << log;
}

}  // namespace
