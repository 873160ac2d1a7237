// A serial line whose device goes away under polling and comes back: the
// units simulated on a pseudo-terminal behind a link that names the port, as
// a USB serial adapter's device name does. Pulled out, the other side of the
// pseudo-terminal closes; put back, a new one appears under the same name.
#include "tests/support/Eventually.h"
#include "tests/support/PluggedUnits.h"
#include "tests/line/LineMessages.h"
#include "line/BVSerCom.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace serial_line_device_test {

constexpr int kCom = 1;

using linetest::Count;

using Device = bvtest::PluggedUnits;

class SerialLineDeviceTest : public bvtest::InTempFolder {
protected:
    void TearDown() override
    {
        line.reset();
        platform::SetComDevice(kCom, "");
    }
    static std::string Log() { return bvtest::TempFolder::Read("BVLog.txt"); }
    LaneSlot& Slot(int lane) { return *line->GetLaneSlot(lane); }
    bool AllSlots(const std::function<bool(const LaneSlot&)>& test)
    {
        for (int lane = 1; lane <= 3; ++lane)
            if (!test(Slot(lane)))
                return false;
        return true;
    }

    std::unique_ptr<CBVSerCom> line = std::make_unique<CBVSerCom>();
};

// Gone, every poll counts as unanswered, so each lane's failures in a row
// climb (to no contact), and the failing port is logged once with its count.
// Back under the same name, the line opens it again by itself and the units
// answer as before.
TEST_F(SerialLineDeviceTest, ALineWhoseDeviceGoesAwayCountsItsPollsAndTakesItBackByItsName)
{
    const std::string link = folder.File("ttyUSB0");
    auto device = std::make_unique<Device>(link, 1, 3);
    ASSERT_TRUE(device->Ready());
    platform::SetComDevice(kCom, link);
    ASSERT_EQ(line->PortOpen(kCom, 0x81, 0), 1);
    for (int lane = 1; lane <= 3; ++lane)
        ASSERT_EQ(line->AddLane(lane), 0);
    ASSERT_TRUE(bvtest::Eventually([&] { return AllSlots([](const LaneSlot& s) { return s.okPoll >= 2; }); }));

    device.reset();
    // Past 20 failures in a row a lane shows its line as failing.
    ASSERT_TRUE(bvtest::Eventually([&] {
        return AllSlots([](const LaneSlot& s) { return s.consecutiveFailures >= 30; });
    })) << Slot(1).consecutiveFailures << " " << Log();
    // The failures go on, and the log says so once.
    std::string log = Log();
    const uint32_t failedBefore = Slot(2).failedPoll;
    ASSERT_TRUE(bvtest::Eventually([&] { return Slot(2).failedPoll >= failedBefore + 30; }));
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(Count(log, "ReadFile failed! at  Com1 Err=5"), 1) << log;

    device = std::make_unique<Device>(link, 1, 3);
    ASSERT_TRUE(device->Ready());
    const uint32_t answeredBefore = Slot(3).okPoll;
    ASSERT_TRUE(bvtest::Eventually([&] {
        return Slot(3).okPoll >= answeredBefore + 2 &&
               AllSlots([](const LaneSlot& s) { return s.consecutiveFailures == 0; });
    })) << Log();
    EXPECT_EQ(Count(Log(), "Com1 is back: open again"), 1) << Log();

    // Closed, the line writes how often the port failed.
    EXPECT_EQ(line->PortClose(), 0);
    log = Log();
    EXPECT_EQ(Count(log, "ReadFile failed! at  Com1 Err=5 ("), 1) << log;
}

// A port that was handed to the line open (not by a name) cannot be opened
// again: its failures are counted all the same, and the line asks nothing of
// it beyond that.
TEST_F(SerialLineDeviceTest, APortWithoutANameFailsOnWithItsCount)
{
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    auto master = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
    auto bus = std::make_unique<bvsim::Bus>(std::move(master));
    ASSERT_TRUE(bus->AddUnit(4));
    ASSERT_EQ(bus->Start(), 0);
    auto port = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(port->Adopt(::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)), 0);
    ASSERT_EQ(line->PortOpen(std::move(port), kCom, 0x81, 0), 1);
    ASSERT_EQ(line->AddLane(4), 0);
    ASSERT_TRUE(bvtest::Eventually([&] { return Slot(4).okPoll >= 2; }));
    bus->Stop();
    bus.reset();
    pty.Close();
    ASSERT_TRUE(bvtest::Eventually([&] { return Slot(4).consecutiveFailures >= 30; }));
    EXPECT_EQ(Count(Log(), "is back"), 0);
}

}  // namespace serial_line_device_test
