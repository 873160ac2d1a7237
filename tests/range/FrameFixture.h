#pragma once
// The range control as the program runs it (application, frame and window on
// the offscreen platform), in a range folder of the test's own, with a
// scripted prompter and a profile in memory. Ticks run by hand unless a test
// lets the event loop run the frame's timer.
#include "tests/support/EventLoop.h"
#include "QtApp.h"
#include "RangeFolder.h"
#include "SilentLine.h"
#include "TempFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/Clock.h"
#include "platform/ports/SerialPort.h"
#include "platform/ui/ScriptedPrompter.h"
#include "range/ui/BVLederApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace bvtest {

class RangeFrameTest : public InTempFolder {
protected:
    void SetUp() override
    {
        QtApp();
        platform::SetProfile(&profile);
        // A range that chose its language; a test of the first start clears it.
        profile.WriteString("Context", "Language", "EN");
        platform::SetPrompter(&prompter);
        // Any free port: tests run side by side.
        setenv("BV_CLOCK_PORT", "0", 1);
        // So does COM1: a line of the test's own, not the computer's first
        // serial port, which another test's range control may hold.
        m_ownLine = std::getenv("BV_COM1") == nullptr && !m_line.Path().empty();
        if (m_ownLine)
            setenv("BV_COM1", m_line.Path().c_str(), 1);
    }
    void TearDown() override
    {
        app.reset();
        objects.reset();
        platform::SetPrompter(nullptr);
        platform::SetProfile(nullptr);
        unsetenv("BV_CLOCK_PORT");
        if (m_ownLine)
            unsetenv("BV_COM1");
        platform::SetComDevice(1, "");
    }

    // The program starts: its window shows and takes the focus.
    void Start(const std::string& commandLine = "BVLeder")
    {
        objects = std::make_unique<RangeObjects>();
        app = std::make_unique<CBVLederApp>(*objects);
        app->InitInstance(commandLine);
    }

    CMainFrame& Frame() { return *app->Frame(); }
    LaneBlock& Lane(int lane) { return Frame().Objects().lanes[lane]; }
    // A start-up that waits for the competition's new files, made on a
    // thread beside the window, is one tick here: the test's ticks come
    // after it.
    void Ticks(int n)
    {
        for (int i = 0; i < n && !Frame().Closed(); ++i) {
            Frame().OnTick();
            QElapsedTimer waited;
            waited.start();
            while (!Frame().Closed() && Frame().m_tick.startState == TickSchedule::StartState::Opening &&
                   waited.elapsed() < 30000) {
                platform::SleepMs(1);
                Frame().OnTick();
            }
        }
    }
    // Lets the program run on its own timer until the test holds.
    bool RunUntil(const std::function<bool()>& test, int ms = 30000)
    {
        return bvtest::RunEventsUntil(test, ms, 10);
    }
    static std::string Log() { return TempFolder::Read("BVLog.txt"); }
    std::string RangeText(const ConfigTextItem& item)
    {
        CBVConfig range;
        range.Open(".\\BVLeder.bvc", 0);
        return ReadItem(range, item);
    }

    platform::MemoryProfileStore profile;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<RangeObjects> objects;
    std::unique_ptr<CBVLederApp> app;

private:
    SilentLine m_line;
    bool m_ownLine = false;
};

}  // namespace bvtest
