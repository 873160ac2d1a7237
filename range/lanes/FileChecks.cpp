#include "range/lanes/FileChecks.h"

#include "foundation/comp/FileFaults.h"
#include "foundation/files/ParkedFiles.h"
#include "platform/files/SystemPath.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "line/outside/CVI9001.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/base/StatusText.h"
#include "range/exchange/ResultsExchange.h"
#include "range/lanes/LaneCards.h"

FileChecks::FileChecks(RangeObjects& objects, FrameServices& services, LaneCards& cards, ResultsExchange& exchange)
    : m_obj(objects), m_services(services), m_cards(cards), m_exchange(exchange), m_olderCopies(objects, services)
{
}

bool FileChecks::LookForOlderCopies() { return m_olderCopies.Look(); }

void FileChecks::ReloadRangeConfig()
{
    CBVConfig& config = m_obj.settings.Config();
    if (config.IsOpen())
        config.Refresh();
}

int FileChecks::CheckFiles(bool force)
{
    LogRepeatScope folding(m_obj.logRepeats);
    CDataComp& comp = m_obj.comp;
    if (!comp.IsOpen())
        return 0;
    const bool putBack = LookForOlderCopies();
    // The competition's settings that do not read (cut, or a folder or a
    // FIFO in their place) leave the lanes as they are: read with the
    // defaults, every lane would leave the competition, and new cards would
    // be made without its settings. The file's check names it.
    const int compRefresh = comp.CompConfig().Refresh();
    if (compRefresh < 0 && comp.CompConfig().IsOpen())
        return 0;
    const int activeLook = comp.ActiveFile().CacheVerify(1);
    bool activeChanged = activeLook > 0;
    bool compChanged = compRefresh > 0;
    bool programChanged = comp.ProgramConfig().Refresh() > 0;
    programChanged |= m_obj.programs.Refresh() > 0;
    const int cardsLook = comp.CardFile().CacheVerify(1);
    bool cardsChanged = cardsLook > 0;
    bool namesChanged = comp.NameFile().CacheVerify(1) > 0;
    // The lanes' records or cards that do not read leave the lanes as they
    // were, marked: read as missing, a lane would go back to the first relay
    // and show an empty card.
    const bool activeUnread = activeLook < 0;
    const bool cardsUnread = cardsLook < 0;
    const bool unreadChanged = activeUnread != m_activeUnread || cardsUnread != m_cardsUnread;
    m_activeUnread = activeUnread;
    m_cardsUnread = cardsUnread;
    if (!activeChanged && !compChanged && !programChanged && !cardsChanged && !namesChanged && !force && !putBack &&
        !unreadChanged)
        return 0;

    currentSeries = m_obj.SelectedSeries();
    markKind = m_obj.MarkKindSetting();
    int program = m_obj.CompInt(CompSettings::kProgram);
    if (program != comp.GetCurrentProgram()) {
        programChanged = true;
        comp.SetCurrentProgram(program);
    }
    m_obj.programs.SetCurrentProgram(program);

    bool shared = programChanged || cardsChanged || namesChanged;
    int result = shared ? 1 : 0;
    int competition = comp.GetComp();
    bool startNumbers = comp.StartNumberMode();
    bool batched = false;  // the new cards' batch is this check's to end
    bool placesChanged = false;  // a lane's figures became current, or stopped being so
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        bool laneChanged = shared;
        ActiveRecord active;
        if (comp.ReadActive(lane, active) == 0 || !activeUnread)
            b.active = active;
        // The lane's card as read last is shown marked; a lanes' file that
        // does not read leaves the lane on its card, whose shots read.
        const uint8_t unread = cardsUnread ? LaneBlock::kCardUnread : 0;
        if ((b.unread & LaneBlock::kCardUnread) != unread) {
            b.unread = static_cast<uint8_t>((b.unread & ~LaneBlock::kCardUnread) | unread);
            b.rowMark = 1;
            placesChanged = true;
        }

        uint8_t enabled = competition >= 1 ? (m_obj.CompInt(CompSettings::LaneActive(lane)) != 0)
                                           : PortRecord::IsLine(b.channelType);
        if (enabled != b.enabled)
            laneChanged = true;
        b.enabled = enabled;
        ForEachOutsideSystem(m_obj.ports, [&](CVI9001& vi) { vi.SetLaneActive(lane, enabled != 0); });
        if (!enabled) {
            // A lane that left is drawn again, and the lane set changed.
            b.rowMark = 1;
            if (laneChanged)
                result |= 0x81;
            continue;
        }

        bool created = false;
        if (b.active.cardRec == 0 && !activeUnread && !cardsUnread) {
            // A lane without a card gets one for the first relay. A relay's
            // cards are made together: a flush of the window's each was a
            // stop of the window's a lane on a busy disk.
            if (!batched && m_batchBegin)
                batched = m_batchBegin();
            MakeLaneCard(lane, 1);
            created = true;
        }
        if (cardsChanged || force || created) {
            m_cards.TakeLaneSettings(lane);
            b.rowMark = 1;
            CardRecord card;
            CDataComp::ClearCard(card);
            card.relay = b.active.relay;
            card.lane = static_cast<int16_t>(startNumbers ? 0 : lane);
            if (comp.CardFile().ReadRecKey(&card) == 0) {
                b.card = card;
                m_cards.StoreLaneSettings(lane);
            } else if (!cardsUnread || b.card.relay != b.active.relay) {
                // Missing from a file that reads, or the lane is on another
                // card now: none to show.
                b.card = card;
            }
        }
        if (cardsChanged || namesChanged || force || created) {
            CDataComp::ClearName(b.name);
            if (b.card.nameRec != 0 && comp.ReadName(b.card, b.name) != 0)
                b.rowMark = 1;
        }
        if (b.channelType == PortRecord::kOutsideSystem && m_obj.ports[b.channel].outside)
            m_obj.ports[b.channel].outside->SetLaneTargetType(lane, b.card.targetType);
        if (laneChanged) {
            b.rowMark = 1;
            result |= 0x80;
        }
        if (b.rowMark)
            result |= 1;
    }
    if (batched)
        m_batchEnd();
    if (placesChanged)
        m_services.RankLanes();
    if (result != 0)
        m_exchange.ImportNames(0);
    return result;
}

bool FileChecks::MakeLaneCard(int lane, int relay)
{
    CDataComp& comp = m_obj.comp;
    LaneBlock& b = m_obj.lanes[lane];
    m_cards.TakeLaneSettings(lane);
    CDataComp::ClearCard(b.card);
    b.card.relay = static_cast<int16_t>(relay);
    b.card.lane = static_cast<int16_t>(lane);
    m_cards.StoreLaneSettings(lane);
    const int made = comp.GetCard(b.card, 1);
    b.rowMark = 1;
    if (comp.ReadActive(lane, b.active) == 0 && b.active.cardRec != 0)
        return true;
    // The disk refused the card or the lane's record of it. The lane stays on
    // the relay meanwhile: its shots are taken (and asked for again while
    // the card is missing).
    b.active.lane = lane;
    b.active.relay = static_cast<int16_t>(relay);
    b.active.cardRec = 0;
    b.card.relay = static_cast<int16_t>(relay);
    m_services.ShowStatusKeyText("IDS_WRN_DISK_REFUSED",
                                 RangeFileName(made < 0 ? comp.CardFile().Path() : comp.ActiveFile().Path()));
    return false;
}

int FileChecks::ReloadShots(bool force)
{
    LogRepeatScope folding(m_obj.logRepeats);
    CDataComp& comp = m_obj.comp;
    if (!comp.IsOpen())
        return 0;
    LookForOlderCopies();
    int result = 0;
    bool unreadChanged = false;
    CBVFileEx& file = comp.ShotFile();
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.channelType == 0 || !b.enabled)
            continue;
        if (force)
            b.rowMark = 1;
        const uint8_t wasUnread = b.unread;
        if (b.card.shotRec == 0) {
            if (force)
                CDataComp::ClearShots(b.shots);
            b.unread &= static_cast<uint8_t>(~LaneBlock::kShotsUnread);
            b.shotsRead = 0;
        } else {
            // A lane's list is read whole only when its own counter moved,
            // or it did not read last time.
            int32_t counter = b.shotsCounterSeen;
            bool looked = true;
            if (!b.rowMark && !(b.unread & LaneBlock::kShotsUnread))
                looked = file.ReadField(b.card.shotRec, 0, 4, &counter) == 0;
            if (!looked || force || b.rowMark || (b.unread & LaneBlock::kShotsUnread) ||
                counter != b.shotsCounterSeen) {
                ShotListRecord list;
                if (looked && file.ReadRecDirect(b.card.shotRec, &list) == 0) {
                    b.shots = list;
                    b.shotsCounterSeen = list.updateCounter;
                    b.shotsRead = b.card.shotRec;
                    b.unread &= static_cast<uint8_t>(~LaneBlock::kShotsUnread);
                } else {
                    // A file that does not read shows no figure of its own:
                    // the lane keeps the shots it read last of this card,
                    // marked, or shows none.
                    if (b.shotsRead != b.card.shotRec)
                        CDataComp::ClearShots(b.shots);
                    b.unread |= LaneBlock::kShotsUnread;
                }
                b.rowMark = 1;
            }
        }
        if (b.unread != wasUnread) {
            b.rowMark = 1;
            unreadChanged = true;
        }
        if (b.rowMark) {
            m_cards.RecomputeLane(lane);
            result = 1;
        }
    }
    // The places follow whether every lane's figures are current.
    if (unreadChanged)
        m_services.RankLanes();
    return result;
}

void FileChecks::RefreshChangedRows()
{
    int lowest = 0, highest = 0;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (!b.rowMark)
            continue;
        b.rowMark = 0;
        if (lowest == 0)
            lowest = lane;
        highest = lane;
    }
    if (lowest == 0)
        return;
    for (int lane = lowest; lane <= highest; ++lane)
        m_services.RedrawRow(lane);
}

// A file of the competition that stops reading while the range runs (cut
// off part-way into a record by a copy or a disk that failed, or replaced by
// one of another layout) takes no write from the files' own checks; the
// officer is told once which file it is and what to do.
void FileChecks::LookForDamage()
{
    LogRepeatScope folding(m_obj.logRepeats);
    CDataComp& comp = m_obj.comp;
    std::string fault = RunningCompetitionFault(comp.GetBasePath(), comp.GetComp());
    if (!fault.empty())
        fault = CompSettings::FolderOf("", comp.GetComp()) + "\\" + fault;
    if (fault == m_damageNamed)
        return;
    m_damageNamed = fault;
    if (fault.empty())
        return;
    BV_LOG(m_log, 90, "%s", fault.c_str());
    // Nothing goes into it from now on, as the box says: a descriptor of it
    // opened before the user lost the right to it would still write.
    for (CBVFileEx* file : {&comp.ActiveFile(), &comp.CardFile(), &comp.NameFile(), &comp.ShotFile()})
        if (fault.find(std::string("\\") + std::string(platform::BaseName(file->Path())) + ": ") != std::string::npos)
            parked_files::Drop(platform::NativePath(file->Path()));
    // The fault in the officer's language (the log keeps the English words);
    // no restart is asked for: the range takes the file up again by itself
    // once it reads.
    const std::string shown = FaultInWords(fault, [this](const char* key) { return m_obj.Text(key); });
    // The lanes go on behind the box: their shots are counted, and owed
    // while the file takes none.
    const char* advice[] = {"IDS_WRN_DAMAGED_RUNNING_DO", "IDS_WRN_NEWER_DO", "IDS_WRN_NO_RIGHT_RUNNING_DO",
                            "IDS_WRN_NOT_A_FILE_RUNNING_DO", "IDS_WRN_TOO_LARGE_RUNNING_DO"};
    m_services.Notice(m_obj.Text("IDS_WRN_DAMAGED") + "\n" + shown + "\n\n" +
                      m_obj.Text(advice[static_cast<int>(AdviceFor(fault))]));
}

void FileChecks::TouchFiles()
{
    LogRepeatScope folding(m_obj.logRepeats);
    CDataComp& comp = m_obj.comp;
    if (!comp.IsOpen())
        return;
    LookForOlderCopies();
    LookForDamage();
    CBVFileEx* files[] = {&comp.ActiveFile(), &comp.ShotFile()};
    for (CBVFileEx* file : files) {
        if (file == &comp.ActiveFile() && file->IsOpen() && file->Path().empty())
            BV_LOG(m_log, 80, "Filename is blank for fActive");
        if (file->CheckOpen() != 0)
            continue;
        // The counters tell the display and remote programs to read again.
        // Nothing a power cut must keep is in them (the records they tell of
        // were flushed when written), so they take no flush: on a busy disk
        // one held the window every few seconds.
        const bool alone = !file->IsLocked();
        if (alone)
            file->SetWritesFlushed(false);
        if (file->Lock() == 0)
            file->IncrementUnique();
        file->CheckClose(0);
        if (alone)
            file->SetWritesFlushed(true);
    }
}
