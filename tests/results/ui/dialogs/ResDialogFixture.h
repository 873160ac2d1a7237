#pragma once
// BVRes's dialogs on their own, on the offscreen platform: a scripted
// prompter for the kit's messages and a driver for the dialogs' own modal
// runs, which the prompter does not answer.
#include "ModalDriver.h"
#include "QtApp.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/ScriptedPrompter.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace bvtest {

class ResDialogTest : public testing::Test {
protected:
    void SetUp() override { platform::SetPrompter(&prompter); }
    void TearDown() override
    {
        platform::SetPrompter(nullptr);
        EXPECT_TRUE(driver.Done()) << "a dialog the test expected never opened";
    }

    // The screen as docs/screens shows it (ScreenPictures.h).
    static void SaveScreen(QWidget& w, const std::string& name)
    {
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }

    // The application comes first: the driver's timer needs its event loop.
    QApplication& app = QtApp();
    platform::ScriptedPrompter prompter;
    ModalDriver driver;
};

}  // namespace bvtest
