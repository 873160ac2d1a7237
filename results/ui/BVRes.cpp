// BVRes, the results program of the competition office.
#include "platform/ui/ProgramRun.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

int main(int argc, char** argv)
{
    platform::ProgramRun run(argc, argv);
    // The objects every part of the program shares live as long as the program.
    results::CBVResApp app;
    if (!app.InitInstance())
        return 1;
    // A stop asked by the system closes the window as its close box does, so
    // the navigation state is saved and the worker stopped.
    run.OnStop([&app] {
        if (results::CMainFrame* frame = app.Frame())
            frame->close();
    });
    return run.Exec();
}
