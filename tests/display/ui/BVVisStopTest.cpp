// BVVis itself, stopped by the system while its select dialog, a modal
// dialog, waits for the operator: the dialog ends as its Exit button does
// and the program exits 0.
#include "ChildProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

class BVVisStopTest : public bvtest::InTempFolder {};

TEST_F(BVVisStopTest, ASigtermEndsItsSelectDialog)
{
    bvtest::ChildProgram bvvis({BV_BINARY_DIR "/display/BVVis"},
                               {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + folder.Path()},
                               folder.File("bvvis.txt"));
    ASSERT_TRUE(bvvis.Started());
    // Its profiles file is made as the select dialog is filled.
    ASSERT_TRUE(bvtest::Eventually([] { return !bvtest::TempFolder::Read("Profil.bvc").empty(); }));
    ASSERT_TRUE(bvvis.WaitForHandler(SIGTERM)) << bvvis.Output();
    bvvis.Signal(SIGTERM);
    EXPECT_EQ(bvvis.WaitForEnd(), 0) << bvvis.Output() << " signal " << bvvis.EndingSignal();
}

}  // namespace
