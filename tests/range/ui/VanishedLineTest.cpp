// The range control whose serial line's device is pulled out while it runs
// and put back: the lanes show their line failing and then no contact, and
// take it up again by themselves when the device is back under its name.
#include "tests/range/ui/WindowRange.h"
#include "tests/support/PluggedUnits.h"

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
    ASSERT_TRUE(RunUntil([&] { return AllLanes({LineStatus::kNoContact}); }, 120000));
    for (int lane = 1; lane <= 3; ++lane) {
        SCOPED_TRACE(lane);
        const std::vector<uint8_t> expected = {LineStatus::kAnswers, LineStatus::kFailing, LineStatus::kFailingLong,
                                               LineStatus::kNoContact};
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
