// bvtool res ranks|members: what the ranking forms wrote, record by record:
// an event's rank file (shoot-off order, shoot-off result, gift mark) and
// the team member file with its team shoot-off records, as a test compares
// them after a screen wrote them.
#include "ResCommands.h"

#include "foundation/text/FieldText.h"
#include "results/data/DataRank.h"
#include "results/data/DataTeam.h"

#include <cstdio>
#include <string>

namespace bvtool::res {

using namespace results;

// Prints one tab-separated line per record, in file order, for the records of an event's rank file
// and of Team.bvd. RunRanks prints list kind, list, class, start number, gift, shoot-off and rank
// text, and RunMembers prints competition, slot, team, start number and event. Both open the
// competition with read access and pass a file that is not open, with its path, to NothingOrFail.
// A record that cannot be read stops the listing through Fail, after the lines already printed.
int RunRanks(const Args& args)
{
    std::string error;
    if (args.size() != 3)
        return Fail("usage: bvtool res ranks DIR EVENT");
    if (!EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error, FileAccess::Read);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    CDataEvent* event = EventOf(comp, args[2], error);
    if (!event)
        return Fail(error);
    // The rank file path is built from the folder and the event argument as given, so event 3
    // gives Rank3.bvd.
    if (!event->Ranks().IsOpen())
        return NothingOrFail(comp.Folder() + "Rank" + args[2] + ".bvd");
    CBVFileEx& file = event->Ranks().File();
    const int count = file.GetRecCount();
    // Record numbers run from 1 to GetRecCount.
    for (int n = 1; n <= count; ++n) {
        RankRecord r;
        if (file.ReadRec(n, &r) != 0)
            return Fail("cannot read record " + std::to_string(n) + " of Rank" + args[2] + ".bvd");
        std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%s\n", r.listKind, r.list, r.classNr, r.startNr, r.gift, r.shootOff,
                    Field(FieldText(r.rankText, sizeof r.rankText)).c_str());
    }
    return 0;
}

int RunMembers(const Args& args)
{
    std::string error;
    // Without T, only stays 0 and records of every team competition are listed; with T, only
    // records whose competition equals T are printed.
    long only = 0;
    if (args.size() != 2 && args.size() != 3)
        return Fail("usage: bvtool res members DIR [T]");
    if (args.size() == 3 && !Number(args[2], 1, 255, only, "a team competition", error))
        return Fail(error);
    if (!EnterFolder(args[1], error))
        return Fail(error);
    CCompetition* opened = OpenCompetition(error, FileAccess::Read);
    if (!opened)
        return Fail(error);
    CCompetition& comp = *opened;
    if (!comp.TeamMembers().IsOpen())
        return NothingOrFail(comp.Folder() + "Team.bvd");
    CBVFileEx& file = comp.TeamMembers().File();
    const int count = file.GetRecCount();
    for (int n = 1; n <= count; ++n) {
        TeamMemberRecord m;
        if (file.ReadRec(n, &m) != 0)
            return Fail("cannot read record " + std::to_string(n) + " of Team.bvd");
        if (only != 0 && m.competition != only)
            continue;
        std::printf("%d\t%d\t%d\t%d\t%d\n", m.competition, m.slot, m.team, m.startNr, m.event);
    }
    return 0;
}

}  // namespace bvtool::res
