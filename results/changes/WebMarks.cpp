/*
 * Leaves page marks in WEB.bvc by writing 1 into an owner's, the index's, the frame pages' or a
 * relay's item, and checks that a settings file may be written before a change is stored. Callers
 * that take an int get the write's result back; the void marks drop it.
 */
#include "results/changes/WebMarks.h"

#include "foundation/files/ConfigItem.h"
#include "platform/files/SystemPath.h"
#include "platform/files/WriteRefusals.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/RelayWebFlags.h"

#include <cerrno>

#include <unistd.h>

namespace results {

int MarkOwnerPages(CBVConfig& web, int owner) { return ::WriteItem(web, WebItems::EventDirty(owner), 1); }

void MarkIndexPage(CBVConfig& web) { ::WriteItem(web, WebItems::kIndexDirty, 1); }

int MarkFramePages(CBVConfig& web) { return ::WriteItem(web, WebItems::kCommonDirty, 1); }

// The page count is written only after the frame mark succeeded; either failure is returned.
int MarkFramePages(CBVConfig& web, int pages)
{
    if (const int rc = MarkFramePages(web); rc != 0)
        return rc;
    return ::WriteItem(web, WebItems::kAWebPageCount, pages);
}

void MarkEventAndIndex(CBVConfig& web, int event)
{
    MarkOwnerPages(web, event);
    MarkIndexPage(web);
}

void MarkEveryOwner(CCompetition& comp)
{
    CBVConfig& settings = comp.Comp();
    const int events = EventCount(settings);
    for (int e = 1; e <= events; ++e)
        if (::ReadItem(settings, CompItems::EventInUse(e)) != 0)
            MarkOwnerPages(comp.Web(), e);
    // Team shooting t is marked as owner t + 128, so team 3's pages are owner 131.
    const int teams = ::ReadItem(comp.Team(), TeamItems::kCount);
    for (int t = 1; t <= teams; ++t)
        if (!::ReadItem(comp.Team(), TeamItems::Name(t)).empty())
            MarkOwnerPages(comp.Web(), t + kWebTeamOwner);
}

void FlagRelayForWeb(RelayWebFlags& flags, CBVConfig& web, int event, int relayNumber)
{
    flags.Set(event, relayNumber);
    MarkRelayPages(web, event, relayNumber);
}

int MarkRelayPages(CBVConfig& web, int event, int relayNumber)
{
    // Written only when it changes: a write makes every program holding
    // WEB.bvc read it anew.
    const ConfigIntItem item = WebItems::RelayChanged(event, relayNumber);
    // A relay number outside 1..kLastIndex writes nothing and still gives 0.
    if (relayNumber > 0 && relayNumber <= CBVConfig::kLastIndex && ::ReadItem(web, item) != 1)
        return ::WriteItem(web, item, 1);
    return 0;
}

bool MayWriteSettings(const CBVConfig& settings) { return MayWriteFile(settings.Path()); }

bool MayWriteFile(const std::string& path)
{
    // A file that does not exist yet counts as writable; any other refusal is noted with its
    // errno.
    if (::access(platform::NativePath(path).c_str(), W_OK) == 0 || errno == ENOENT)
        return true;
    platform::NoteWriteRefusal(path, errno);
    return false;
}

}  // namespace results
