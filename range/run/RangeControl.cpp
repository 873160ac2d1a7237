#include "range/run/RangeControl.h"

#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"

namespace {

// The first tick puts every line in the shoot command's mode.
constexpr int kStartupMode = 48;

}  // namespace

RangeControl::RangeControl(RangeObjects& objects, FrameServices& services, TickCounters& tick)
    : channels(objects, services),
      commands(objects, services, channels),
      records(objects, commands),
      cards(objects, services),
      exchange(objects, services),
      files(objects, services, cards, exchange),
      take(objects, services, exchange, cards, files),
      intake(objects, services, tick, {commands, records, cards, files, take}),
      sums(objects, tick, commands),
      simulation(objects, services, tick, channels, records, intake),
      outside(objects, services, tick, {channels, records, intake, simulation}),
      clock(objects),
      dispatcher(objects, services, tick, channels, records, cards, take, *this),
      shotFlags(objects, services, records, cards),
      monitorPrint(objects, services, commands, intake),
      m_obj(objects),
      m_services(services)
{
    objects.lanes.ResetAll();
    // The file check's new cards go to the disk as a take does, together
    // and on its flush thread.
    files.SetCardBatch([this] { return !take.IsOpen() && take.Begin(); }, [this] { take.End(); });
}

void RangeControl::ReadFilesAgain(bool forceCheck, bool forceReload)
{
    files.CheckFiles(forceCheck);
    files.ReloadShots(forceReload);
    m_services.RefreshViews();
    files.RefreshChangedRows();
}

void RangeControl::RefreshAll()
{
    commands.ResetAllLanes();
    files.CheckFiles(true);
    files.ReloadShots(true);
    exchange.ImportNames(0);
    m_services.RefreshViews();
    files.RefreshChangedRows();
}

// A shot sent again for a card being fetched is the print's.
void RangeControl::OnShotMsg(const LineMessage& m)
{
    if (!intake.OnShotMsg(m))
        monitorPrint.OnFetchShot(m);
}

// The messages' shots go into the lanes' files as the lanes have them: a
// copy put in a file's place is looked for first. Not while a take is on its
// way to the disk: the files are the flush thread's until then.
void RangeControl::DispatchMessages()
{
    if (take.Settle(false) && files.LookForOlderCopies()) {
        files.ReloadShots(false);
        files.RefreshChangedRows();
    }
    dispatcher.DispatchMessages();
}

// The tick's reload, every two seconds, looks for a damaged file too: lanes
// that keep firing put the touch off for as long as they fire.
int RangeControl::ReloadShots(bool force)
{
    if (!take.Settle(false))
        return 0;
    files.LookForDamage();
    return files.ReloadShots(force);
}

void RangeControl::SendStartupMode() { commands.SendMode(kStartupMode, 0, 0); }

int RangeControl::Competition() { return m_obj.CompetitionNumber(); }

void RangeControl::CloseLines()
{
    channels.StopTraffic();
    // A take holds a few messages of each line; the queues hold what came
    // in the lines' last moments.
    int taken = 0;
    take.Settle(true);
    while (channels.AnyReceived() || dispatcher.HoldsMessage()) {
        const int now = dispatcher.DispatchMessages();
        take.Settle(true);
        if (now == 0)
            break;
        taken += now;
    }
    if (taken > 0)
        files.TouchFiles();
    channels.ClosePorts();
}
