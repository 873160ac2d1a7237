#pragma once
// The run of a windowed program from main() to its end: the application
// object, the command line as typed, and a stop asked by the system (the
// service manager's SIGTERM, Ctrl+C, the end of the session it runs in)
// brought onto the user-interface thread, where the program closes the way
// its window does. A message box or modal
// dialog open at that moment does not hold the stop up: every modal run
// ends as cancelled (QuitRequest.h), the code that asked goes on as after
// Escape, and the program's close runs once back in the main loop. Every
// program starts with one:
//
//     platform::ProgramRun run(argc, argv);
//     ... make the program's objects and window from run.CommandLine() ...
//     run.OnStop([&] { frame.CloseFrame(true); });
//     return run.Exec();
#include <QApplication>

#include <functional>
#include <memory>
#include <string>

namespace platform {

class ProgramRun {
public:
    ProgramRun(int& argc, char** argv);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The program's name and its arguments, one blank apart.
    const std::string& CommandLine() const { return m_commandLine; }

    // What a stop signal does, called on the user-interface thread from the
    // main loop of Exec, after the modal runs open have ended; the signals
    // are caught from this call on. Empty for a program whose window is a
    // modal dialog: ending the modal runs is its end.
    void OnStop(std::function<void()> stop);

    // Runs the event loop until the program quits; its exit code.
    int Exec();

private:
    class StopPipe;

    // Without a display to show windows on (DISPLAY and WAYLAND_DISPLAY
    // unset) the program runs on Qt's offscreen platform and says so, rather
    // than ending at start; a platform chosen in QT_QPA_PLATFORM stays.
    // Called before the application is made, which reads the choice.
    static void OffscreenWithoutDisplay(const char* program);

    QApplication m_app;
    std::string m_commandLine;
    bool m_inExec = false;
    std::unique_ptr<StopPipe> m_stop;
};

}  // namespace platform
