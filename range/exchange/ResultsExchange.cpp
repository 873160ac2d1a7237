// The exchange with the results program: results written to the exchange
// folder after each stored shot or on command, and the shooters' names taken
// from it onto the lanes' cards.
#include "range/exchange/ResultsExchange.h"

#include "foundation/exchange/BVExch.h"
#include "foundation/files/BVFileEx.h"
#include "foundation/files/LogRepeats.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "line/outside/CVI9001.h"
#include "platform/files/ReplaceBatch.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"
#include "range/exchange/ExportTriggers.h"

#include <cstring>
#include <string>

// The export object is made once and kept, so its staging target and the failed file and folder of
// the last export stay with it between calls.
ResultsExchange::ResultsExchange(RangeObjects& objects, FrameServices& services)
    : m_obj(objects), m_services(services), m_export(std::make_unique<CBVExch>())
{
}

ResultsExchange::~ResultsExchange() = default;

int ResultsExchange::SendResults(int firstRelay, int lastRelay, int firstLane, int shooters, const char* folder)
{
    // The practice competition (0) is refused with a message before anything is written; with no
    // competition (-1) the export itself decides.
    int competition = m_obj.CompetitionNumber();
    if (competition == 0) {
        m_services.Message(m_obj.Text("IDS_WRN_COMPTRAIN"));
        return -1;
    }
    BusyScope busy(m_services);
    CBVExch& exch = *m_export;
    // A folder given (a memory stick) takes the files instead of the exchange folder.
    // A card that does not read is met at every shot's export: its line is
    // counted while it repeats (the missing folder is named once a time it
    // goes, below).
    int rc = 0;
    {
        LogRepeatScope folding(m_obj.logRepeats);
        // An empty folder means the exchange folder.
        rc = exch.ExportResults(competition, firstRelay, lastRelay, firstLane, shooters, folder ? folder : "");
    }
    // A missing folder is logged once, until an export completes again; any other result leaves
    // the remembered folder as it is.
    if (rc == CBVExch::kFolderNotWritable)
        FolderMissing(exch.FailedFolder());
    else if (rc == CBVExch::kDone)
        m_missingFolder.clear();
    const ExportTriggers::Outcome* outcome = ExportTriggers::OutcomeOf(rc);
    // A result missing from the table is passed on without any notice: 0 succeeds, and anything
    // else fails.
    if (!outcome)
        return rc == 0 ? 0 : -1;
    if (outcome->logLevel != 0) {
        // An illegal prefix names the prefix, and other logged failures name the file. For
        // example, -6 logs the failed file at level 90.
        const std::string& subject = rc == CBVExch::kIllegalPrefix ? exch.prefix : exch.FailedFile();
        BV_LOG(m_log, outcome->logLevel, outcome->logText, subject.c_str());
    }
    if (outcome->statusKey) {
        if (outcome->withFolder)
            m_services.ShowStatusKeyText(outcome->statusKey, exch.FailedFolder());
        else
            m_services.ShowStatusKey(outcome->statusKey);
    }
    if (outcome->messageKey)
        m_services.Message(m_obj.Text(outcome->messageKey));
    // The beep is given as a success exactly when the result is 0.
    if (outcome->beep)
        m_services.Beep(rc == 0);
    // Callers see only 0 or -1, never the export's own code.
    return rc == 0 ? 0 : -1;
}

ResultsExchange::RelayLanes ResultsExchange::SendShotResults(const RelayLanes& relayLanes)
{
    // Stages every pair's files into one batch and commits them together; the pairs whose files
    // did not all place are sent again one by one. Returns the pairs that still failed, and an
    // empty list when nothing was staged.
    ShotResults made = StageShotResults(relayLanes);
    if (!made.batch)
        return {};
    return ShotResultsPlaced(made, made.batch->Commit());
}

ResultsExchange::ShotResults ResultsExchange::StageShotResults(const std::vector<std::pair<int, int>>& relayLanes)
{
    ShotResults made;
    made.relayLanes = relayLanes;
    // A handful of files: each flushed by itself, so that the shots never
    // wait for what other programs left unwritten on the disk.
    made.batch = std::make_unique<platform::ReplaceBatch>(platform::ReplaceBatch::Flush::EachFile);
    // While the export stages into the batch, the batch's size before and after each SendResults
    // marks that pair's files in it.
    m_export->StageInto(made.batch.get());
    for (const auto& [relay, lane] : relayLanes) {
        const size_t before = made.batch->Size();
        SendResults(relay, relay, lane, 1);
        made.staged.emplace_back(before, made.batch->Size());
    }
    // Staging ends here, so later exports do not add to this batch.
    m_export->StageInto(nullptr);
    // An empty batch is dropped, and SendShotResults takes that as nothing to send.
    if (made.batch->Size() == 0)
        made.batch.reset();
    return made;
}

ResultsExchange::RelayLanes ResultsExchange::ShotResultsPlaced(const ShotResults& made,
                                                                const std::vector<int>& results)
{
    RelayLanes unsent;
    // The results hold one code per staged file, by position, with 0 for placed; an entry past
    // their end counts as placed. For example, ranges (0,2) and (2,3) with results {0,0,5} retry
    // only the second pair, and it is returned only if the retry fails too.
    for (size_t k = 0; k < made.relayLanes.size() && k < made.staged.size(); ++k) {
        const auto [first, end] = made.staged[k];
        bool placed = true;
        for (size_t i = first; i < end && i < results.size(); ++i)
            placed = placed && results[i] == 0;
        const auto [relay, lane] = made.relayLanes[k];
        if (!placed && SendResults(relay, relay, lane, 1) != 0)
            unsent.emplace_back(relay, lane);
    }
    return unsent;
}

void ResultsExchange::FolderMissing(const std::string& folder)
{
    // The same folder as last time is already logged.
    if (folder == m_missingFolder)
        return;
    m_missingFolder = folder;
    BV_LOG(m_log, 80, "Exchange folder %s missing or not writable", folder.c_str());
}

void ResultsExchange::SendOfficeResults()
{
    // The first active lane, or 0 when none is; its relay is used for the export.
    int first = m_obj.lanes.NextActiveLane(0);
    int relay = first != 0 ? m_obj.lanes[first].active.relay : 0;
    // Programs that take one relay per file get the first lane's relay; the others get relays 0 to
    // 0.
    ExportTriggers::Relays relays = ExportTriggers::OfficeRelays(m_obj.RangeInt(RangeItems::kResultsProgram), relay);
    if (SendResults(relays.first, relays.last, first, ExportTriggers::kOfficeShooters) == 0)
        m_services.ShowStatusKeys("IDS_INFO_SENT", "", nullptr);
}

int ResultsExchange::ImportNames(int laneLimit)
{
    // Repeated log lines are folded for the whole import.
    LogRepeatScope folding(m_repeats);
    CDataComp& comp = m_obj.comp;
    int competition = m_obj.CompetitionNumber();
    // Both the practice competition and no competition import nothing.
    if (competition <= 0)
        return 0;
    BusyScope busy(m_services);
    CBVConfig& config = m_obj.settings.Config();
    // The exchange folder comes from the range configuration, or is empty while that is closed,
    // and is normalized before use.
    std::string folder = CBVExch::NormalizeFolder(config.IsOpen() ? CRangeSettings::ReadExchangeFolder(config) : "");
    std::string prefix = m_obj.CompText(CompSettings::kPrefix);
    int program = m_obj.RangeInt(RangeItems::kResultsProgram);

    CBVExch exch;
    exch.resultsProgram = program;
    exch.startNumbers = comp.StartNumberMode();
    exch.prefix = prefix;
    exch.exchangeFolder = folder;
    // The lanes asked for, each with the relay (or start number) of its card;
    // a single lane is asked for with its own relay.
    int relay = 0;
    // Reads the lane's stored name when its card has a name record and notes the card's relay; the
    // first lane asked gives the relay the import goes by.
    auto ask = [&](int lane) {
        LaneBlock& b = m_obj.lanes[lane];
        if (b.card.nameRec != 0)
            comp.ReadName(b.card, b.name);
        exch.relays[lane] = b.card.relay;
        if (relay == 0)
            relay = b.card.relay;
    };
    // A limit of 0 asks for every active lane; a limit on an inactive lane asks for none.
    if (laneLimit == 0) {
        for (int lane = m_obj.lanes.NextActiveLane(0); lane != 0; lane = m_obj.lanes.NextActiveLane(lane))
            ask(lane);
    } else if (m_obj.lanes.IsActive(laneLimit)) {
        ask(laneLimit);
    }

    // For every results program but 8, a folder that fails the test stops the import, showing its
    // status text and logging the folder once.
    if (program != 8 && CBVFileEx::TestFolder(folder) == 0) {
        FolderMissing(folder);
        m_services.ShowStatusKeyText("IDS_WRN_FAIL_PATH", folder);
        return 0;
    }
    if (!CBVExch::IsValidPrefix(prefix)) {
        BV_LOG(m_log, 80, "Illegal prefix (%s)!", prefix.c_str());
        return 0;
    }
    int rc = exch.ImportNames(relay, laneLimit, competition, folder);
    // An unknown results program is logged and nothing is imported.
    if (rc == CBVExch::kUnknownResultsProgram) {
        BV_LOG(m_log, 90, "Ukjent resultatprogram valgt (%d) - bruker BVRes format", program);
        return 0;
    }
    if (rc != 0)
        return 0;

    // A start number of -1 marks a lane that got no name.
    for (int lane = m_obj.lanes.NextActiveLane(0); lane != 0; lane = m_obj.lanes.NextActiveLane(lane)) {
        if (laneLimit != 0 && lane != laneLimit)
            continue;
        const NameRecord& got = exch.names[lane];
        if (got.startNumber == -1)
            continue;  // a lane that got no name keeps the one it had
        LaneBlock& b = m_obj.lanes[lane];
        b.name = got;
        b.name.competition = competition;
        // Once the name is stored, the card is read by its key, with lane 0 in start-number mode,
        // and only its name record is taken over.
        if (comp.StoreName(b.card.relay, lane, b.name) == 0) {
            CardRecord card = b.card;
            if (comp.StartNumberMode())
                card.lane = 0;
            if (comp.CardFile().ReadRecKey(&card) == 0)
                b.card.nameRec = card.nameRec;
        }
        // The row is marked even when the name could not be stored.
        b.rowMark = 1;
    }
    // The outside range system shows each of its lanes' shooter, or none.
    for (int lane = LaneTable::kFirstLane; lane <= CVI9001::kMaxLane; ++lane) {
        const LaneBlock& b = m_obj.lanes[lane];
        // Only enabled lanes on an outside-system channel are told; the name is cut at its fixed
        // field's length, so it needs no terminator.
        CVI9001* outside = b.channelType == PortRecord::kOutsideSystem ? m_obj.ports[b.channel].outside : nullptr;
        if (!outside || !b.enabled)
            continue;
        const NameRecord& got = exch.names[lane];
        if (got.startNumber == -1)
            outside->SetLaneShooter(lane, 0, std::string());
        else
            outside->SetLaneShooter(lane, got.startNumber, std::string(got.name, strnlen(got.name, sizeof got.name)));
    }
    // Returns 1 after any import that ran, even when no lane got a name.
    return 1;
}
