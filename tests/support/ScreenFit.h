#pragma once
// Whether a window, at the size it opens with, fits a small operator's
// screen whole: 800 x 600 pixels, with the title bar and borders a window
// manager puts around it. A window larger than the screen has controls off
// its edges that nobody can reach (a dialog cannot be dragged past the top).
//
//     dlg.show();
//     EXPECT_TRUE(bvtest::FitsScreen(&dlg));
#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>

namespace bvtest {

// What a window manager adds around a window: borders and a title bar.
inline constexpr int kWindowBorder = 4;
inline constexpr int kTitleBar = 30;

inline testing::AssertionResult FitsScreen(QWidget* window, QSize screen = QSize(800, 600))
{
    if (window == nullptr)
        return testing::AssertionFailure() << "no window";
    window = window->window();
    const QSize outer(window->width() + 2 * kWindowBorder, window->height() + kTitleBar + kWindowBorder);
    if (outer.width() <= screen.width() && outer.height() <= screen.height())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << window->metaObject()->className() << " '"
                                       << window->windowTitle().toStdString() << "' is " << window->width() << 'x'
                                       << window->height() << " (" << outer.width() << 'x' << outer.height()
                                       << " with its frame): larger than a screen of " << screen.width() << 'x'
                                       << screen.height();
}

}  // namespace bvtest
