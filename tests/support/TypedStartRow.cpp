// A row typed into the start list and saved, as the start list saves it
// (CEntryStore: the entry, a new shooter's start number and record, the
// person register and the web pages' marks), run as a program of its own so
// that a test can run it on a disk it watches (PowerCutPreload.c):
//
//   bv_typed_row FOLDER EVENT RELAY TARGET NAME CLUB CLASS
//
// The competition is the one the folder's user settings name. Ends with 0
// once the row is written, 1 (and why) otherwise.
#include "foundation/files/BVLog.h"
#include "platform/files/ProfileStore.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryStore.h"
#include "results/screens/frame/FormIds.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace results;
    if (argc != 8) {
        std::fprintf(stderr, "usage: bv_typed_row FOLDER EVENT RELAY TARGET NAME CLUB CLASS\n");
        return 1;
    }
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot work in %s\n", argv[1]);
        return 1;
    }
    const EntryPlace at{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    platform::MemoryProfileStore profile;
    CCompetition comp;
    comp.SetProfile(&profile);
    if (comp.Open() != 0) {
        std::fprintf(stderr, "the competition does not open\n");
        return 1;
    }
    comp.RefreshEvents();
    // Where the start list stands: the row's relay of its event.
    comp.context[kCtxTab] = TAB_ENTRIES;
    comp.context[kCtxEvent] = at.event;
    comp.context[kCtxDay] = 1;
    comp.context[kCtxRelay] = at.relay;
    comp.context[kCtxTarget] = at.target;
    comp.context[kCtxTreeLevel] = LEVEL_RELAY;
    CDataPerson persons;
    CBVLog log;
    CEntryStore store(comp, persons, log);
    TypedRow row = store.LoadRow(at, 0);
    row.edited.name = argv[5];
    row.edited.club = std::atoi(argv[6]);
    row.edited.classNr = std::atoi(argv[7]);
    // A name that is another shooter's is a new one here ("Ny").
    const EntrySaveResult saved = store.Save(at, row, [] { return IDS_BUTTON_NEW; });
    if (!saved.written || saved.writeFailed || saved.noNumber) {
        std::fprintf(stderr, "the row was not written%s%s\n", saved.failedFile.empty() ? "" : ": ",
                     saved.failedFile.c_str());
        return 1;
    }
    return 0;
}
