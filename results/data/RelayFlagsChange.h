#pragma once
// A change of one relay's flags (EventItems::RelayFlags) in an event's
// Event%d.bvc. The import, the lists and the entry screen's locks of several
// computers all change bits of the same item: each change is made on the
// flags as the file holds them at that moment, under the file's lock, so
// none undoes a bit another one set meanwhile.
class CBVConfig;

namespace results {

struct RelayFlagsChange {
    int set = 0;
    int clear = 0;      // cleared before `set` is set
    int onlyWhen = 0;   // all of these must be set for the change to be made
    int unlessAny = 0;  // any of these set leaves the flags as they are
};

enum class RelayFlagsWrite {
    Written,
    Unchanged,   // the flags say so already, or a condition left them alone
    NotWritten,  // no lock of the file, or the write failed
};

RelayFlagsWrite ChangeRelayFlags(CBVConfig& settings, int relayIndex, const RelayFlagsChange& change);

}  // namespace results
