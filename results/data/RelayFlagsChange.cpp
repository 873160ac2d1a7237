/*
 * Changes one relay's flags item under the settings file's lock. It reads the flags, combines them
 * with the change, writes only when the conditions hold and the value differs, then unlocks.
 */
#include "results/data/RelayFlagsChange.h"

#include "foundation/files/ConfigItem.h"
#include "results/data/EventItems.h"

namespace results {

RelayFlagsWrite ChangeRelayFlags(CBVConfig& settings, int relayIndex, const RelayFlagsChange& change)
{
    // Without the lock, nothing is read or written.
    if (settings.Lock() != 0)
        return RelayFlagsWrite::NotWritten;
    const ConfigIntItem item = EventItems::RelayFlags(relayIndex);
    const int flags = ::ReadItem(settings, item);
    const int changed = (flags & ~change.clear) | change.set;
    RelayFlagsWrite outcome = RelayFlagsWrite::Unchanged;
    // Example: flags 0x21, clear 0x20, set 0x10 and onlyWhen 0x1 give 0x11, which is written.
    if ((flags & change.onlyWhen) == change.onlyWhen && !(flags & change.unlessAny) && changed != flags)
        outcome = ::WriteItem(settings, item, changed) == 0 ? RelayFlagsWrite::Written : RelayFlagsWrite::NotWritten;
    // The write reaches the other programs only with the lock's release.
    if (settings.Unlock() != 0 && outcome == RelayFlagsWrite::Written)
        outcome = RelayFlagsWrite::NotWritten;
    return outcome;
}

}  // namespace results
