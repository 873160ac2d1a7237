// The list context's competition brought up to the files as they are now.
#include "results/lists/base/ListSources.h"

#include "results/data/Competition.h"

#include <climits>
#include <cstdint>
#include <functional>

namespace results {
namespace {

// Marks a file that is not open; it is the lowest int64 value, so a counter and record-count pair
// should not equal it.
constexpr int64_t kNotHeld = INT64_MIN;

// Every record file of the competition a list reads, but User.bvc and
// Comp.bvc, with whether it is open.
void ForEachSource(CCompetition& comp, const std::function<void(CBVFileEx& file, bool open)>& visit)
{
    // The order of the visits matters, because looks are compared position by position, and it
    // must stay the same between looks.
    visit(comp.Exch().File(), comp.Exch().IsOpen());
    visit(comp.Team().File(), comp.Team().IsOpen());
    visit(comp.Web().File(), comp.Web().IsOpen());
    visit(comp.Shooters().File(), comp.Shooters().IsOpen());
    visit(comp.TeamMembers().File(), comp.TeamMembers().IsOpen());
    // Empty event slots are skipped, so only existing event objects add files.
    for (int n = 1; n <= comp.EventSlots(); ++n) {
        CDataEvent* event = comp.GetEvent(n);
        if (!event)
            continue;
        visit(event->Settings().File(), event->Settings().IsOpen());
        visit(event->Prizes().File(), event->Prizes().IsOpen());
        visit(event->Entries().File(), event->Entries().IsOpen());
        visit(event->Ranks().File(), event->Ranks().IsOpen());
        visit(event->ResultFile(), event->ResultsOpen());
    }
}

}  // namespace

void CatchUpWithFiles(CCompetition& comp)
{
    // The user file is re-read only when open, and RefreshEvents makes or drops event objects
    // before their files are visited.
    if (comp.User().IsOpen())
        comp.User().Refresh();
    comp.RefreshEvents();
    ForEachSource(comp, [](CBVFileEx& file, bool open) {
        // Only open files are verified against their change counters.
        if (open)
            file.CacheVerify(1);
    });
}

void SeeFile(SourcesSeen& seen, const CBVFileEx* file)
{
    int32_t counter = 0;
    int records = 0;
    if (!file) {
        seen.files.push_back(kNotHeld);
        return;
    }
    // A cache whose state cannot be read marks the look as not whole, so SameAs fails for it.
    if (!file->CachedState(counter, records))
        seen.whole = false;
    // The counter goes in the high 32 bits and the record count in the low bits: counter 3 with 10
    // records gives 3 × 2^32 + 10.
    seen.files.push_back(static_cast<int64_t>(counter) * (int64_t{1} << 32) + records);
}

SourcesSeen SeenSources(CCompetition& comp)
{
    SourcesSeen seen;
    seen.competition = comp.competition;
    seen.folder = comp.Folder();
    auto look = [&seen](CBVFileEx& file, bool open) { SeeFile(seen, open ? &file : nullptr); };
    // User.bvc and Comp.bvc come first, then the files ForEachSource visits.
    look(comp.User().File(), comp.User().IsOpen());
    look(comp.Comp().File(), comp.Comp().IsOpen());
    ForEachSource(comp, look);
    return seen;
}

}  // namespace results
