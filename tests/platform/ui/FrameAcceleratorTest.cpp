// An accelerator of the frame whose keys a tab strip's mnemonic claims too
// ("&2"): the shortcut system hands each press to one of them in turn, and
// each press acts, whichever gets it.
#include "QtApp.h"

#include "platform/ui/FrameWnd.h"

#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace frameacceleratortest {

using namespace platform;

constexpr int ID_TAB_2 = 32772;
const Accelerator kKeys[] = {{"Alt+2", ID_TAB_2}};

TEST(FrameAccelerator, KeysThatATabsMnemonicSharesActAtEveryPress)
{
    bvtest::QtApp();
    FrameWnd frame;
    // The accelerators come first, the client's strip after, as a frame is built.
    frame.LoadAccelerators(kKeys);
    auto* strip = new QTabBar;
    strip->addTab(QStringLiteral("&1 A"));
    strip->addTab(QStringLiteral("&2 B"));
    frame.SetClient(strip);
    int commands = 0;
    frame.OnCommand(ID_TAB_2, [&] { ++commands; });
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.activateWindow();
    QApplication::processEvents();
    int acted = 0;
    for (int press = 1; press <= 4; ++press) {
        strip->setCurrentIndex(0);
        const int before = commands;
        QTest::keyClick(&frame, Qt::Key_2, Qt::AltModifier);
        QApplication::processEvents();
        if (commands > before || strip->currentIndex() == 1)
            ++acted;
    }
    EXPECT_EQ(acted, 4);
    EXPECT_GE(commands, 1);
}

}  // namespace frameacceleratortest
