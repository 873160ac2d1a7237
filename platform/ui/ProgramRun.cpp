#include "platform/ui/ProgramRun.h"

#include "platform/ui/QuitRequest.h"

#include "platform/ui/KitFont.h"
#include "platform/ui/KitTexts.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A signal handler may only write: it wakes the event loop through a socket
// pair, and the notifier does the work on the user-interface thread.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_stopPipe[1], &c, 1);
}

// The stops the system asks for: the service manager's, Ctrl+C, and the end
// of the session the program runs in (its terminal or desktop gone).
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// How often the stop looks again whether the modal runs have unwound, and
// how long it waits for them before it ends every loop itself: a run that
// does not end when asked must not keep the program alive.
constexpr int kUnwindLookMs = 10;
constexpr int kUnwindLooks = 300;

}  // namespace

class ProgramRun::StopPipe {
public:
    StopPipe(std::function<void()> stop, const bool& inExec) : m_stop(std::move(stop)), m_inExec(inExec)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_stopPipe) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            char c;
            [[maybe_unused]] ssize_t n = ::read(g_stopPipe[0], &c, 1);
            if (m_asked)
                return;
            m_asked = true;
            EndModalRunsForQuit();
            StopWhenUnwound();
        });
        for (int signal : kStopSignals)
            std::signal(signal, OnStopSignal);
    }
    ~StopPipe()
    {
        if (!m_notifier)
            return;
        for (int signal : kStopSignals)
            std::signal(signal, SIG_DFL);
        m_notifier.reset();
        ::close(g_stopPipe[0]);
        ::close(g_stopPipe[1]);
        g_stopPipe[0] = g_stopPipe[1] = -1;
    }
    StopPipe(const StopPipe&) = delete;
    StopPipe& operator=(const StopPipe&) = delete;

private:
    // The program's close runs from the main loop only: inside a box's loop
    // the code that asked still stands on the stack, and would go on with
    // the lines or the worker already closed under it.
    void StopWhenUnwound()
    {
        if (!m_stop)
            return;
        const bool unwound = m_inExec && QThread::currentThread()->loopLevel() <= 1;
        if (!unwound) {
            if (m_inExec && ++m_looks > kUnwindLooks) {
                m_stop();
                QCoreApplication::exit(0);
                return;
            }
            // A box asked between the stop and now is ended too.
            EndModalRunsForQuit();
            QTimer::singleShot(kUnwindLookMs, m_notifier.get(), [this] { StopWhenUnwound(); });
            return;
        }
        m_stop();
    }

    std::function<void()> m_stop;
    const bool& m_inExec;
    bool m_asked = false;
    int m_looks = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

void ProgramRun::OffscreenWithoutDisplay(const char* program)
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"))
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* slash = program ? std::strrchr(program, '/') : nullptr;
    std::fprintf(stderr, "No display: %s runs on Qt's offscreen platform (no window is shown).\n",
                 slash ? slash + 1 : program ? program : "the program");
}

ProgramRun::ProgramRun(int& argc, char** argv)
    : m_app((OffscreenWithoutDisplay(argc > 0 ? argv[0] : nullptr), argc), argv)
{
    UseKitFont();
    UseKitTexts();
    for (int i = 0; i < argc; ++i) {
        if (i > 0)
            m_commandLine += ' ';
        m_commandLine += argv[i];
    }
}

ProgramRun::~ProgramRun() = default;

void ProgramRun::OnStop(std::function<void()> stop)
{
    m_stop.reset();
    m_stop = std::make_unique<StopPipe>(std::move(stop), m_inExec);
}

int ProgramRun::Exec()
{
    m_inExec = true;
    const int rc = m_app.exec();
    m_inExec = false;
    return rc;
}

}  // namespace platform
