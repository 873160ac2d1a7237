#pragma once
// The marks a change of the competition leaves in its WEB.bvc for whichever
// computer makes the web pages: the pages of an event (or of a team
// shooting, owner 128 + t), the index page, the slide show's frame pages,
// and a relay whose results changed. The screens, the import, the exchange
// worker and bvtool mark through these, each change deciding which of them
// it leaves; only the page maker clears a mark, as it makes the pages.
#include <string>

class CBVConfig;

namespace results {

class CCompetition;
class RelayWebFlags;

// The owner of team shooting t's pages, beside the events 1..999.
inline constexpr int kWebTeamOwner = 0x80;

// Event n's pages (or team shooting t's, owner 128 + t) need making. Each
// mark gives 0, or the write's failure.
int MarkOwnerPages(CBVConfig& web, int owner);
// The index page, which names the events with their days and relays.
void MarkIndexPage(CBVConfig& web);
// The slide show's frame pages, which hold its list of pages; with the
// number of pages it shows now where that changed.
int MarkFramePages(CBVConfig& web);
int MarkFramePages(CBVConfig& web, int pages);
// What a change of an event's name, days, relays or prize lists leaves:
// its own pages and the index that names them.
void MarkEventAndIndex(CBVConfig& web, int event);
// The pages of every event in use and of every named team shooting, as
// after a change of how all pages look.
void MarkEveryOwner(CCompetition& comp);

// The results of relay number r of event n changed: flags it for the web
// pages of this computer (the table) and of whichever computer makes them
// (the competition's WEB.bvc). The exchange import and the entry screen call it.
void FlagRelayForWeb(RelayWebFlags& flags, CBVConfig& web, int event, int relayNumber);
// Its mark in WEB.bvc alone, for a change that sets the table's flag only
// once the change and its marks are stored: 0, or the write's failure.
int MarkRelayPages(CBVConfig& web, int event, int relayNumber);

// Whether the user may write the settings file that a change and its marks
// go into (one not made yet may be); one that may not be written is noted
// as a refused write, for whoever started the change to tell, so that it
// is refused before anything of it is stored.
bool MayWriteSettings(const CBVConfig& settings);
// The same for any file the program names by its path (".\Comp1\Reg1.bvd").
bool MayWriteFile(const std::string& path);

}  // namespace results
