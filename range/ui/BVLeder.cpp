// BVLeder, the range control program.
#include "foundation/settings/ProgramUsage.h"
#include "platform/ui/ProgramRun.h"
#include "range/ui/BVLederApp.h"

#include <cstdio>
#include <string>

namespace {

const ProgramUsage kUsage = {
    "usage: BVLeder [--help] [VERKSTEDER]\n"
    "  the range control program. Start it in the range's folder, the one that holds BVRange.bvt: it drives\n"
    "  the target units on the range's lines, receives every shot and keeps the cards there. BV_COMn names\n"
    "  the device of COM n (BV_COM1=/dev/ttyUSB0), BV_CLOCK_PORT the clock link's port (8888).\n"
    "  VERKSTEDER shows only the workshop's software loader, in Norwegian.",
    "bruk: BVLeder [--help] [VERKSTEDER]\n"
    "  baneprogrammet. Start det i banens mappe, den som har BVRange.bvt: det styrer skivene på banens\n"
    "  linjer, tar imot hvert skudd og fører skytekortene der. BV_COMn gir enheten til COM n\n"
    "  (BV_COM1=/dev/ttyUSB0), BV_CLOCK_PORT porten til klokkelinken (8888).\n"
    "  VERKSTEDER viser bare verkstedets programlaster, på norsk.",
    "brug: BVLeder [--help] [VERKSTEDER]\n"
    "  baneprogrammet. Start det i banens mappe, den der har BVRange.bvt: det styrer skiverne på banens\n"
    "  linjer, modtager hvert skud og fører skydekortene der. BV_COMn angiver enheden for COM n\n"
    "  (BV_COM1=/dev/ttyUSB0), BV_CLOCK_PORT klokkeforbindelsens port (8888).\n"
    "  VERKSTEDER viser kun værkstedets programindlæser, på norsk.",
    "användning: BVLeder [--help] [VERKSTEDER]\n"
    "  banprogrammet. Starta det i banans mapp, den som har BVRange.bvt: det styr tavlorna på banans\n"
    "  linjer, tar emot varje skott och för skjutkorten där. BV_COMn anger enheten för COM n\n"
    "  (BV_COM1=/dev/ttyUSB0), BV_CLOCK_PORT klocklänkens port (8888).\n"
    "  VERKSTEDER visar bara verkstadens programladdare, på norska.",
    "Aufruf: BVLeder [--help] [VERKSTEDER]\n"
    "  das Standleitprogramm. Im Ordner des Stands starten, dem mit BVRange.bvt: es steuert die Scheiben\n"
    "  an den Linien des Stands, nimmt jeden Schuss an und führt dort die Schießkarten. BV_COMn nennt das\n"
    "  Gerät von COM n (BV_COM1=/dev/ttyUSB0), BV_CLOCK_PORT den Port der Uhrverbindung (8888).\n"
    "  VERKSTEDER zeigt nur den Software-Lader der Werkstatt, auf Norwegisch.",
};

}  // namespace

int main(int argc, char** argv)
{
    // Given an option it does not know, or asked for the usage: said before
    // the range's folder is read or written, or a window opens. A word
    // (VERKSTEDER) goes on to the program.
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            help = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return RefuseOption("BVLeder", arg, kUsage);
    }
    if (help) {
        std::printf("%s\n", kUsage.InMachineLanguage());
        return 0;
    }
    platform::ProgramRun run(argc, argv);
    // The objects every part of the program shares live as long as the program.
    static RangeObjects objects;
    CBVLederApp bvleder(objects);
    bvleder.InitInstance(run.CommandLine());

    // A stop asked by the system closes the range control the way its window
    // does, so the lines close and the computer name is cleared.
    run.OnStop([&] {
        if (CMainFrame* frame = bvleder.Frame())
            frame->CloseFrame(true);
    });
    if (bvleder.Frame()->Closed())
        return 0;
    int rc = run.Exec();
    // A start refused for a file that cannot be read is no clean end.
    return bvleder.Frame()->StartFailed() ? 1 : rc;
}
