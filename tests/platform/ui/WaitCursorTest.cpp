// The wait cursor held for a scope: nested holds stack, and the cursor comes
// back only when the outermost ends, also after a show without its scope.
#include "QtApp.h"

#include "platform/ui/WaitCursor.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace waitcursortest {

using platform::ShowWaitCursor;
using platform::WaitCursor;
using platform::WaitCursorShown;

TEST(WaitCursor, NestedHoldsEndWithTheOutermost)
{
    bvtest::QtApp();
    ASSERT_FALSE(WaitCursorShown());
    {
        WaitCursor outer;
        EXPECT_TRUE(WaitCursorShown());
        {
            WaitCursor inner;
            EXPECT_TRUE(WaitCursorShown());
        }
        EXPECT_TRUE(WaitCursorShown());
    }
    EXPECT_FALSE(WaitCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, AnEndWithoutAStartLeavesNothingBehind)
{
    bvtest::QtApp();
    ShowWaitCursor(true);
    ShowWaitCursor(false);
    ShowWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor held;
        EXPECT_TRUE(WaitCursorShown());
    }
    EXPECT_FALSE(WaitCursorShown());
}

}  // namespace waitcursortest
