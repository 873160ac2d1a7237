// The COM ports of this computer in BVLeder's profile: what a profile file
// holds, what the ports open after the program applied it, and BV_COM<n>
// still before it.
#include "RunCommand.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/ports/SerialPort.h"
#include "range/setup/ComPortMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ComPortMapTest : public bvtest::InTempFolder {
protected:
    void TearDown() override
    {
        for (int n = 1; n <= ComPortMap::kPorts; ++n)
            platform::SetProfileComDevice(n, "");
    }
};

TEST_F(ComPortMapTest, AProfileFileGivesEachPortItsDevice)
{
    // A profile as an officer may have left it: one port moved to a USB
    // adapter, one emptied, one with blanks, the rest never written.
    bvtest::TempFolder::Write("BVLeder.ini",
                              "[ComPorts]\r\nCOM2=/dev/ttyUSB0\r\nCOM3=\r\nCOM4= /dev/ttyACM1 \r\n");
    platform::IniProfileStore store(folder.File("BVLeder.ini"));
    ComPortMap map;
    map.Load(store);
    const char* const expected[ComPortMap::kPorts] = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS2",
                                                      "/dev/ttyACM1", "/dev/ttyS4", "/dev/ttyS5",
                                                      "/dev/ttyS6", "/dev/ttyS7", "/dev/ttyS8"};
    for (int n = 1; n <= ComPortMap::kPorts; ++n)
        EXPECT_EQ(map.Device(n), expected[n - 1]) << n;
    EXPECT_EQ(map.Device(0), "");
    EXPECT_EQ(map.Device(10), "");

    // Written back, every port has its line in the file.
    map.SetDevice(9, "/dev/ttyUSB3");
    ASSERT_TRUE(map.Save(store));
    EXPECT_EQ(bvtest::RunTool("ini get BVLeder.ini ComPorts COM4").out, "/dev/ttyACM1\n");
    EXPECT_EQ(bvtest::RunTool("ini get BVLeder.ini ComPorts COM3").out, "/dev/ttyS2\n");
    EXPECT_EQ(bvtest::RunTool("ini get BVLeder.ini ComPorts COM9").out, "/dev/ttyUSB3\n");
}

TEST_F(ComPortMapTest, TheProgramsStartHandsTheMapToThePortsWithTheSimulatorFirst)
{
    platform::MemoryProfileStore store;
    store.WriteString(ComPortMap::kSection, "COM1", "/dev/ttyUSB0");
    store.WriteString(ComPortMap::kSection, "COM2", "/dev/ttyUSB1");
    unsetenv("BV_COM1");
    bvtest::ScopedEnv simulator("BV_COM2", "/tmp/bvcom2");
    ComPortMap::ApplyProfile(store);
    EXPECT_EQ(platform::ComDevicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(platform::ComDevicePath(2), "/tmp/bvcom2");
    EXPECT_EQ(platform::ComDevicePath(3), "/dev/ttyS2");
}

}  // namespace
