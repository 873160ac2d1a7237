// BVRes, the results program of the competition office. It takes no options
// of its own: it works on the folder it is started in.
#include "foundation/settings/ProgramUsage.h"
#include "platform/ui/ProgramRun.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

#include <cstdio>
#include <string>

namespace {

const ProgramUsage kUsage = {
    "usage: BVRes [--help]\n"
    "  the results program of the competition office. Start it in the office's working folder: at its first\n"
    "  start it makes Common, BV, Comp1, AWeb, PWeb and Backup there, and it opens the competition that\n"
    "  Common/User.bvc names. It takes no other options.",
    "bruk: BVRes [--help]\n"
    "  resultatprogrammet for stevnekontoret. Start det i kontorets arbeidsmappe: ved første start lager det\n"
    "  Common, BV, Comp1, AWeb, PWeb og Backup der, og det åpner stevnet som Common/User.bvc nevner.\n"
    "  Det tar ingen andre valg.",
    "brug: BVRes [--help]\n"
    "  resultatprogrammet for stævnekontoret. Start det i kontorets arbejdsmappe: ved første start opretter\n"
    "  det Common, BV, Comp1, AWeb, PWeb og Backup der, og det åbner stævnet, som Common/User.bvc angiver.\n"
    "  Det tager ingen andre tilvalg.",
    "användning: BVRes [--help]\n"
    "  resultatprogrammet för tävlingskansliet. Starta det i kansliets arbetsmapp: vid första starten skapar\n"
    "  det Common, BV, Comp1, AWeb, PWeb och Backup där, och det öppnar tävlingen som Common/User.bvc anger.\n"
    "  Det tar inga andra flaggor.",
    "Aufruf: BVRes [--help]\n"
    "  das Ergebnisprogramm des Wettkampfbüros. Im Arbeitsordner des Büros starten: beim ersten Start legt\n"
    "  es dort Common, BV, Comp1, AWeb, PWeb und Backup an und öffnet den Wettkampf, den Common/User.bvc\n"
    "  nennt. Es kennt keine weiteren Optionen.",
};

}  // namespace

int main(int argc, char** argv)
{
    // Given what it does not know, or asked for the usage: said before
    // anything is made in the folder or a window opens.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--help" && arg != "-h")
            return RefuseOption("BVRes", arg, kUsage);
    }
    if (argc > 1) {
        std::printf("%s\n", kUsage.InMachineLanguage());
        return 0;
    }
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
