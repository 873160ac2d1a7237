// bvtool res entries|shooters: an event's entries and the competition's
// shooters record by record, as a test compares them after the entry screen
// or the exchange wrote them.
#include "ResCommands.h"

#include "foundation/text/FieldText.h"

#include <cstdio>
#include <string>

namespace bvtool::res {

using namespace results;

int RunEntries(const Args& args)
{
    std::string error;
    Options o;
    // 0 means every relay, since --relay itself only takes 1 to 999.
    long relay = 0;
    if (args.size() < 3)
        return Fail("usage: bvtool res entries DIR EVENT [--relay INDEX]");
    if (!ParseOptions(args, 3, {"--relay"}, {}, o, error) ||
        (o.Has("--relay") && !Number(o.Get("--relay"), 1, 999, relay, "a relay index", error)) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error, FileAccess::Read);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    // A closed entries file gives 0 when the file is absent, else a failure; the name is built
    // from EVENT as typed, e.g. "Reg4.bvd".
    if (!event->Entries().IsOpen())
        return NothingOrFail(comp.Folder() + "Reg" + args[2] + ".bvd");
    CBVFileEx& file = event->Entries().File();
    const int count = file.GetRecCount();
    // Records are numbered from 1; a read failure stops the listing, and lines already printed
    // stay on standard output.
    for (int n = 1; n <= count; ++n) {
        RegRecord e;
        if (file.ReadRec(n, &e) != 0)
            return Fail("cannot read entry " + std::to_string(n) + " of Reg" + args[2] + ".bvd");
        if (relay != 0 && e.relay != relay)
            continue;
        // The state is printed in hex, and each fixed-width text field is cut to its stored text
        // by FieldText and then escaped for the tab-separated line by Field.
        std::printf("%d\t%d\t%d\t%d\t%s\t%d\t%d\t%d\t0x%X\t%s\n", e.relay, e.target, e.startNr, e.classNr,
                    Field(FieldText(e.category, sizeof e.category)).c_str(), e.paid, e.startScore, e.changed,
                    static_cast<unsigned>(e.state), Field(FieldText(e.comments, sizeof e.comments)).c_str());
    }
    return 0;
}

int RunShooters(const Args& args)
{
    std::string error;
    // Exactly DIR is taken; this command has no options.
    if (args.size() != 2)
        return Fail("usage: bvtool res shooters DIR");
    if (!EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error, FileAccess::Read);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataShooter& shooters = comp.Shooters();
    if (!shooters.IsOpen())
        return NothingOrFail(comp.Folder() + "Shooter.bvd");
    const int count = shooters.File().GetRecCount();
    for (int n = 1; n <= count; ++n) {
        ShooterRecord s;
        if (shooters.File().ReadRec(n, &s) != 0)
            return Fail("cannot read shooter " + std::to_string(n) + " of Shooter.bvd");
        // The club is printed as its stored number, not as a name.
        std::printf("%d\t%s\t%d\t%d\t%s\t%s\n", s.startNr, Field(FieldText(s.name, sizeof s.name)).c_str(), s.club,
                    s.classNr, Field(FieldText(s.category, sizeof s.category)).c_str(),
                    Field(FieldText(s.bib, sizeof s.bib)).c_str());
    }
    return 0;
}

}  // namespace bvtool::res
