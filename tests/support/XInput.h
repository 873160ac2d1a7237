#pragma once
// A user's keys and clicks as a real X server delivers them: a test runs
// a disabled test of its own program as a child on an Xvfb of its own under
// a window manager (openbox), and the child sends its keys and clicks with
// xdotool, so that they reach the program through the server, the window
// manager and Qt's own input as a user's do, at the pace asked.
#include "ChildProgram.h"
#include "Eventually.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "XServer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bvtest {

// The child's settings come in its environment.
inline int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Runs xdotool with the arguments while the event loop runs, as it does
// while a user types.
inline void Xdotool(const QStringList& args)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(tool.waitForStarted(10000));
    while (tool.state() != QProcess::NotRunning)
        QTest::qWait(5);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// Waits until no modifier key is down, at the server and in what the
// program has taken. A box that a stroke opened (the question shift+Return
// brings) gets the stroke's releases after it shows: a key sent to it
// before the program has taken them did nothing (Enter on the question
// answered nothing), where a user's fingers have left shift before Enter.
inline void WaitForModifiersReleased()
{
    const auto held = [] {
        return QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier ||
               QGuiApplication::keyboardModifiers() != Qt::NoModifier;
    };
    for (int waited = 0; held() && waited < kPatienceMs; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier) << "a modifier key never let go";
}

// Key strokes by their X names ("1", "B", "Return", "Tab"), `delayMs` apart.
inline void XKeys(const std::vector<std::string>& keys, int delayMs = 40)
{
    WaitForModifiersReleased();
    QStringList args = {"key", "--delay", QString::number(delayMs)};
    for (const std::string& key : keys)
        args << QString::fromStdString(key);
    Xdotool(args);
}

// While it lives, every event the program takes from the X server is shown
// to Take on its way in (and goes on to the program as before): the counters
// below count with it what has arrived.
class XEventCounter : public QAbstractNativeEventFilter {
public:
    XEventCounter() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~XEventCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    XEventCounter(const XEventCounter&) = delete;
    XEventCounter& operator=(const XEventCounter&) = delete;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) final
    {
        if (type == "xcb_generic_event_t")
            Take(static_cast<const unsigned char*>(message));
        return false;
    }

protected:
    // An xcb event; its first byte is its type (the top bit set when it was
    // sent by another client).
    virtual void Take(const unsigned char* event) = 0;
};

// Counts the keys the program has taken from the X server, by their
// releases, so that a test waits until every key it sent has arrived (and
// what it set off has run) rather than for a fixed time.
class XKeyReleases : public XEventCounter {
public:
    int Released() const { return m_released; }

    // The keys sent (as XKeys takes them), then the event loop run until the
    // program has taken every one and `settled` holds, at most `patienceMs`.
    // A key held with others ("shift+Return") and a capital letter come
    // with the releases of the keys held as well.
    void Send(const std::vector<std::string>& keys, const std::function<bool()>& settled = {},
              int patienceMs = kPatienceMs)
    {
        int releases = m_released;
        for (const std::string& key : keys) {
            releases += 1 + static_cast<int>(std::count(key.begin(), key.end(), '+'));
            if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0])))
                ++releases;
        }
        XKeys(keys);
        for (int waited = 0; (m_released < releases || (settled && !settled())) && waited < patienceMs; waited += 20)
            QTest::qWait(20);
        EXPECT_GE(m_released, releases) << "keys the program never took";
        // What the last key set off is handled in the same turn of the loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private:
    void Take(const unsigned char* event) override
    {
        // 3 is a key's release.
        if ((event[0] & 0x7f) == 3)
            ++m_released;
    }

    int m_released = 0;
};

// Counts the presses and releases of the pointer's buttons the program has
// taken from the X server.
class XButtonClicks : public XEventCounter {
public:
    // Clicks taken whole: the press as well as the release.
    int Clicked() const { return std::min(m_pressed, m_released); }

private:
    void Take(const unsigned char* event) override
    {
        // Qt takes the pointer through the input extension: a generic event
        // (35) whose own type, the 16 bits after its length, is 4 for a
        // button's press and 5 for its release; without the extension core
        // events of those types.
        const int kind = event[0] & 0x7f;
        const int own = kind == 35 ? event[8] | event[9] << 8 : kind;
        if (kind == 35 || kind == 4 || kind == 5) {
            if (own == 4)
                ++m_pressed;
            else if (own == 5)
                ++m_released;
        }
    }

    int m_pressed = 0;
    int m_released = 0;
};

// A left click with the server's pointer at a point of a widget, and the
// event loop run until the program has taken it. The window manager holds a
// click on a window until it has focused and raised it, while keys go on to
// the window that has the focus: on a slow computer keys sent straight after
// would reach the program before the click.
inline void XClick(QWidget* widget, const QPoint& at)
{
    // A second click on the spot clicked a moment before is a double click
    // to the program, as it is to a user; a test's single clicks on one
    // place come at least the double-click time apart.
    static QElapsedTimer lastClick;
    static QPoint lastAt;
    const QPoint global = widget->mapToGlobal(at);
    if (lastClick.isValid() && (global - lastAt).manhattanLength() <= QApplication::startDragDistance()) {
        const qint64 wait = QApplication::doubleClickInterval() + 50 - lastClick.elapsed();
        if (wait > 0)
            QTest::qWait(static_cast<int>(wait));
    }
    XButtonClicks releases;
    Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    for (int waited = 0; releases.Clicked() < 1 && waited < kPatienceMs; waited += 20)
        QTest::qWait(20);
    EXPECT_GE(releases.Clicked(), 1) << "a click the program never took";
    lastClick.start();
    lastAt = global;
    // What the click set off is handled in the same turn of the loop.
    QCoreApplication::processEvents();
}

// A child running `test` (a disabled test of this program) on an X server of
// its own of width x height under openbox, with `env` on top of what X
// needs; its output's lines that begin with one of `shown` are copied into
// this test's output. Skips where Xvfb, openbox or xdotool is missing.
inline void RunChildOnX(const std::string& test, std::vector<std::string> env, int width, int height,
                        const std::vector<std::string>& shown = {}, int limitMs = 600000)
{
    TempFolder scratch;
    XServer x;
    if (!x.Start(width, height, scratch.Path()))
        GTEST_SKIP() << "no Xvfb (scripts/deps.sh installs it)";
    if (!x.StartWindowManager())
        GTEST_SKIP() << "no openbox (scripts/deps.sh installs it)";
    if (!HaveTool("xdotool"))
        GTEST_SKIP() << "no xdotool (scripts/deps.sh installs it)";
    env.insert(env.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display(),
                           // The sanitizer takes the X keyboard library's own string copies
                           // for overflows: it reads them whole.
                           "ASAN_OPTIONS=intercept_strndup=0:detect_leaks=0"});
    ChildProgram child(ChildProgram::ThisProgramRunning(test), env, scratch.File("child.out"));
    ASSERT_TRUE(child.Started());
    const int status = child.WaitForEnd(limitMs);
    const std::string out = child.Output();
    for (const std::string& line : Lines(out))
        for (const std::string& start : shown)
            if (line.rfind(start, 0) == 0)
                std::printf("%s\n", line.c_str());
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

}  // namespace bvtest
