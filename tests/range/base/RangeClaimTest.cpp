// One range control to a range folder: the claim on BVLeder.bvc.
#include "range/base/RangeClaim.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

class RangeClaimTest : public bvtest::InTempFolder {};

TEST_F(RangeClaimTest, OneHoldsTheFolderUntilItLetsGo)
{
    RangeClaim none;
    EXPECT_EQ(none.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::NoFile);
    EXPECT_FALSE(none.Refused());

    bvtest::TempFolder::Write("BVLeder.bvc", std::string(44, '\0'));
    const std::string bytes = bvtest::TempFolder::Read("BVLeder.bvc");
    RangeClaim first, second;
    EXPECT_EQ(first.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::Held);
    EXPECT_EQ(second.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::HeldElsewhere);
    EXPECT_TRUE(second.Refused());
    // The claim lies past the file's end: the file is as it was, and its
    // writers' lock of the change counter is free.
    EXPECT_EQ(bvtest::TempFolder::Read("BVLeder.bvc"), bytes);
    platform::NativeFile writer;
    ASSERT_EQ(writer.OpenExisting("BVLeder.bvc", platform::NativeFile::Access::ReadWrite), 0);
    EXPECT_EQ(writer.TryLock(0, 4), 0);

    first.Release();
    EXPECT_EQ(second.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::Held);
    EXPECT_FALSE(second.Refused());
}

}  // namespace
