#pragma once
// The files a list is made from, as they are now. The list context reads a
// competition of its own, whose files it holds in memory; the screens, the
// prize forms, bvtool and other computers write the same files meanwhile.
// Before every list, ranking, export or page the context catches up with
// each file whose change counter moved since it last looked, so that what
// it prints is what bvtool would print of the same files at that moment.
namespace results {

class CCompetition;

// Reads again every settings and record file of the competition and of its
// event objects that changed since it was last read: User.bvc, Comp.bvc
// (with the event objects it makes or drops), the exchange, team and web
// settings, the shooters and team members, and each event's settings,
// prize settings, entries, ranks and results.
void CatchUpWithFiles(CCompetition& comp);

}  // namespace results
