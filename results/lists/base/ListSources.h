#pragma once
// The files a list is made from, as they are now. The list context reads a
// competition of its own, whose files it holds in memory; the screens, the
// prize forms, bvtool and other computers write the same files meanwhile.
// Before every list, ranking, export or page the context catches up with
// each file whose change counter moved since it last looked, so that what
// it prints is what bvtool would print of the same files at that moment.
#include <cstdint>
#include <string>
#include <vector>

class CBVFileEx;

namespace results {

class CCompetition;

// Reads again every settings and record file of the competition and of its
// event objects that changed since it was last read: User.bvc, Comp.bvc
// (with the event objects it makes or drops), the exchange, team and web
// settings, the shooters and team members, and each event's settings,
// prize settings, entries, ranks and results.
void CatchUpWithFiles(CCompetition& comp);

// What the context held of those files at one moment: the competition, and
// per file the change counter and record count its cache matches (or that
// it is not open). Two looks that are equal read the same records; a file
// whose cache is not valid makes the look equal to none.
struct SourcesSeen {
    int competition = 0;
    std::string folder;
    std::vector<int64_t> files;
    bool whole = true;

    bool SameAs(const SourcesSeen& other) const
    {
        return whole && other.whole && competition == other.competition && folder == other.folder &&
               files == other.files;
    }
};
SourcesSeen SeenSources(CCompetition& comp);
// Adds one file to a look: its cache's state, or that it is not open (null).
void SeeFile(SourcesSeen& seen, const CBVFileEx* file);

}  // namespace results
