// The list context's competition brought up to the files as they are now.
#include "results/lists/base/ListSources.h"

#include "results/data/Competition.h"

namespace results {
namespace {

void CatchUp(CBVConfig& settings)
{
    if (settings.IsOpen())
        settings.Refresh();
}

void CatchUp(CBVFileEx& records, bool open)
{
    if (open)
        records.CacheVerify(1);
}

}  // namespace

void CatchUpWithFiles(CCompetition& comp)
{
    CatchUp(comp.User());
    comp.RefreshEvents();
    CatchUp(comp.Exch());
    CatchUp(comp.Team());
    CatchUp(comp.Web());
    CatchUp(comp.Shooters().File(), comp.Shooters().IsOpen());
    CatchUp(comp.TeamMembers().File(), comp.TeamMembers().IsOpen());
    for (int n = 1; n <= comp.EventSlots(); ++n) {
        CDataEvent* event = comp.GetEvent(n);
        if (!event)
            continue;
        CatchUp(event->Settings());
        CatchUp(event->Prizes());
        CatchUp(event->Entries().File(), event->Entries().IsOpen());
        CatchUp(event->Ranks().File(), event->Ranks().IsOpen());
        CatchUp(event->ResultFile(), event->ResultsOpen());
    }
}

}  // namespace results
