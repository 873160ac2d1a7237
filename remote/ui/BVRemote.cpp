// BVRemote, the remote program: the main dialog, or `--print` from the
// command line on the off-screen platform.
#include "remote/ui/BVRemoteApp.h"
#include "remote/ui/PrintCommand.h"

#include "platform/ui/ProgramRun.h"

#include "platform/ui/KitFont.h"
#include "platform/ui/KitTexts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Qt's notes about its surroundings (no runtime folder, no screen) are no
// business of --print's output; only its failures are.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "BVRemote: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--print") {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler(QuietMessages);
        QApplication app(argc, argv);
        platform::UseKitFont();
        platform::UseKitTexts();
        return RemoteCommand::Print(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    // Given an option it does not know, or asked for the usage: said before
    // BVRemote.BVC is made or a window opens.
    for (const std::string& arg : args)
        if (arg != "--help" && arg != "-h")
            return RefuseOption("BVRemote", arg, RemoteCommand::kUsage);
    if (!args.empty()) {
        std::printf("%s\n", RemoteCommand::kUsage.InMachineLanguage());
        return 0;
    }
    platform::ProgramRun run(argc, argv);
    // The window is a modal dialog: a stop asked by the system ends it as
    // its Escape does, with any box open over it, and the program with it.
    run.OnStop({});
    CBVRemoteApp remote;
    return remote.InitInstance();
}
