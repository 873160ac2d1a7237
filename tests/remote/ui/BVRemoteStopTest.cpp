// BVRemote itself, stopped by the system while its window, a modal dialog,
// is open: the dialog ends as its Escape ends it and the program exits 0,
// where it used to die of the signal.
#include "ChildProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

class BVRemoteStopTest : public bvtest::InTempFolder {};

TEST_F(BVRemoteStopTest, ASigtermEndsItsModalWindow)
{
    bvtest::ChildProgram bvremote({BV_BINARY_DIR "/remote/BVRemote"},
                                  {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + folder.Path()},
                                  folder.File("bvremote.txt"));
    ASSERT_TRUE(bvremote.Started());
    // Its settings file is made as its dialog opens.
    ASSERT_TRUE(bvtest::Eventually([] { return !bvtest::TempFolder::Read("BVRemote.BVC").empty(); }));
    ASSERT_TRUE(bvremote.WaitForHandler(SIGTERM)) << bvremote.Output();
    bvremote.Signal(SIGTERM);
    EXPECT_EQ(bvremote.WaitForEnd(), 0) << bvremote.Output() << " signal " << bvremote.EndingSignal();
}

}  // namespace
