/*
 * Fills the ranking and team ranking grids from a ranked list object and writes back the office's
 * edits. Row r indexes resultRows. Its shooterRow indexes shooterRows for prize rankings and
 * teamRows for team rankings. Each cell function checks both indexes, so a row out of range gives
 * empty cells or 0. Shoot-off, result text and gift come from the event's rank file, found by
 * RankKey and start number. A team's shoot-off is kept in the start number field of the team's
 * own-slot record in the member file.
 */
#include "results/screens/rankings/RankCells.h"

#include "foundation/files/BVConfig.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/DataRank.h"
#include "results/data/DataTeam.h"
#include "results/data/EventItems.h"
#include "results/data/LongTextItems.h"
#include "results/lists/DataList.h"
#include "results/screens/rankings/RankColumns.h"

#include <algorithm>
#include <cstdlib>

namespace results {
namespace {

// The most characters of a typed shoot-off number that are kept before it is read.
constexpr uint16_t kTypedLength = 30;
// A prize text is shown as the lists print it, in one field's length.
constexpr size_t kPrizeTextShown = 30;

// A figure the row lacks reads 0 instead of reading past the vector.
int Figure(const RowFigures& figures, size_t i) { return i < figures.size() ? static_cast<int>(figures[i]) : 0; }

const ResultRow* RowAt(const CDataList& list, int r)
{
    return r >= 0 && r < static_cast<int>(list.resultRows.size()) ? &list.resultRows[static_cast<size_t>(r)]
                                                                    : nullptr;
}

std::string Cut(std::string text, size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

}  // namespace

int ShootOffNumber(std::string text)
{
    CTextUtil::Trim(text, " ", kTypedLength);
    // The clamp keeps the number inside int16_t, where StoreRankEdit stores it: 40000 becomes
    // 32767, and -3 becomes 0.
    return std::clamp(CTextUtil::ParseScaled(text, 0), 0, 32767);
}

std::string TenthsText(int tenths)
{
    const std::string sign = tenths < 0 ? "-" : "";
    tenths = std::abs(tenths);
    // The sign is split off first: -15 gives "-" + "1" + "." + "5", which is "-1.5".
    return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string PointsText(const ResultRow& row, int rule)
{
    // Under rules 0..3, ranking[1] holds tenths, so 955 shows "95.5". Any other rule shows
    // series[1]/series[0].
    if (rule < 4)
        return TenthsText(Figure(row.ranking, 1));
    return std::to_string(Figure(row.series, 1)) + "/" + std::to_string(Figure(row.series, 0));
}

int32_t RankRowStart(const CDataList& list, int r)
{
    const ResultRow* row = RowAt(list, r);
    if (!row || row->shooterRow < 0 || row->shooterRow >= static_cast<int>(list.shooterRows.size()))
        return 0;
    return list.shooterRows[static_cast<size_t>(row->shooterRow)].startNr;
}

bool RankRowTied(const CDataList& list, int r)
{
    const ResultRow* row = RowAt(list, r);
    if (!row || row->place <= 0)
        return false;
    // Looks at every other row. A row is tied when any of them has the same positive place. A
    // place of 0 or below never counts as tied.
    for (size_t i = 0; i < list.resultRows.size(); ++i)
        if (static_cast<int>(i) != r && list.resultRows[i].place == row->place)
            return true;
    return false;
}

std::vector<std::string> RankRowCells(CDataList& list, CDataEvent& event, const RankKey& key, int r)
{
    std::vector<std::string> cells(RANK_COLUMNS);
    const ResultRow* row = RowAt(list, r);
    if (!row || row->shooterRow < 0 || row->shooterRow >= static_cast<int>(list.shooterRows.size()))
        return cells;
    const ShooterRow& shooter = list.shooterRows[static_cast<size_t>(row->shooterRow)];
    RankRecord record;
    // Find's return value is not read, so the cells show whatever the record holds after the call.
    event.Ranks().Find(key.kind, key.list, key.classNr, shooter.startNr, record);

    cells[RANK_PLACE] = std::to_string(row->place);
    cells[RANK_SHOOTOFF] = record.shootOff != 0 ? std::to_string(record.shootOff) : "";
    cells[RANK_SHOOTOFF_TEXT] = FieldText(record.rankText, sizeof record.rankText);
    cells[RANK_NAME] = shooter.name;
    cells[RANK_CLASS] = shooter.className;
    cells[RANK_CATEGORY] = shooter.category;
    cells[RANK_POINTS] = PointsText(*row, ::ReadItem(event.Settings(), EventItems::ResultType(event.Number())));
    // prizeAmount is in hundredths, and integer division drops the cents: 15050 shows "150".
    cells[RANK_AMOUNT] = std::to_string(row->prizeAmount / 100);
    cells[RANK_GIFT] = std::to_string(record.gift);
    // Only combined lists show a prize text, and only when the list has at least r+1 place texts.
    // The text is picked by the row index plus one, not by row->place.
    if (key.kind == CDataRank::kGroupList &&
        ::ReadItem(event.Prizes(), PrizeItems::GroupTextCount(key.list)) >= r + 1)
        cells[RANK_PRIZE] = Cut(ReadItem(event.Prizes(), PrizeItems::GroupPlaceText(key.list, r + 1)), kPrizeTextShown);
    return cells;
}

int StoreRankEdit(CDataRank& ranks, const RankKey& key, int32_t startNr, int column, const std::string& text)
{
    RankRecord record;
    ranks.Find(key.kind, key.list, key.classNr, startNr, record);
    switch (column) {
    case RANK_SHOOTOFF:
        // ShootOffNumber already holds the number to 0..32767, so the int16_t cast keeps its
        // value.
        record.shootOff = static_cast<int16_t>(ShootOffNumber(text));
        break;
    case RANK_SHOOTOFF_TEXT: {
        std::string result = text;
        // The text is cut to one byte less than the field before it is stored.
        CTextUtil::Trim(result, " ", sizeof record.rankText - 1);
        SetFieldText(record.rankText, sizeof record.rankText, result);
        break;
    }
    case RANK_GIFT:
        // A tick inverts whatever is stored, so any nonzero value becomes 0.
        record.gift = record.gift != 0 ? 0 : 1;
        break;
    default:
        // No other column is edited here, so nothing is written.
        return 1;
    }
    // The whole record is written, so fields this edit did not touch go back as Find left them.
    return ranks.Put(key.kind, key.list, key.classNr, startNr, record);
}

namespace {

bool ReadTeamRecord(CDataTeam& members, int t, int team, TeamMemberRecord& record)
{
    // The record is zeroed and only its key fields are set, so ReadRecKey looks up the team's own
    // slot.
    record = {};
    record.competition = static_cast<uint8_t>(t);
    record.slot = CDataTeam::kTeamSlot;
    record.team = static_cast<int16_t>(team);
    // Gives false when the file is closed or the keyed read returns nonzero.
    return members.IsOpen() && members.File().ReadRecKey(&record) == 0;
}

}  // namespace

int TeamShootOff(CDataTeam& members, int t, int team)
{
    TeamMemberRecord record;
    return ReadTeamRecord(members, t, team, record) ? record.startNr : 0;
}

int StoreTeamShootOff(CDataTeam& members, int t, int team, const std::string& text)
{
    if (!members.IsOpen())
        return -1;
    TeamMemberRecord record{};
    record.competition = static_cast<uint8_t>(t);
    record.slot = CDataTeam::kTeamSlot;
    record.team = static_cast<int16_t>(team);
    // The shoot-off order goes into the start number field, and event is 0, matching what
    // TeamShootOff reads back.
    record.startNr = ShootOffNumber(text);
    record.event = 0;
    return members.File().WriteRecKey(&record);
}

int TeamRankRowTeam(const CDataList& list, int r)
{
    const ResultRow* row = RowAt(list, r);
    if (!row || row->shooterRow < 0 || row->shooterRow >= static_cast<int>(list.teamRows.size()))
        return 0;
    // For team rankings, shooterRow indexes teamRows, not shooterRows.
    return list.teamRows[static_cast<size_t>(row->shooterRow)].team;
}

std::vector<std::string> TeamRankRowCells(CDataList& list, CCompetition& comp, int t, int r)
{
    std::vector<std::string> cells(TEAMRANK_COLUMNS);
    const ResultRow* row = RowAt(list, r);
    const int team = TeamRankRowTeam(list, r);
    if (!row || team == 0)
        return cells;
    CBVConfig& settings = comp.Team();
    const int shootOff = TeamShootOff(comp.TeamMembers(), t, team);
    cells[TEAMRANK_PLACE] = std::to_string(row->place);
    // A missing record reads 0, so the cell is left empty.
    cells[TEAMRANK_SHOOTOFF] = shootOff > 0 ? std::to_string(shootOff) : "";
    cells[TEAMRANK_NAME] = ::ReadItem(settings, TeamItems::EntryName(t, team));
    cells[TEAMRANK_POINTS] = PointsText(*row, ::ReadItem(settings, TeamItems::RankRule(t)));
    // Prize texts are picked by row index plus one and shown only up to the shooting's prize text
    // count.
    if (::ReadItem(settings, TeamItems::PrizeCount(t)) >= r + 1)
        cells[TEAMRANK_PRIZE] = Cut(ReadItem(settings, TeamItems::PrizeText(t, r + 1)), kPrizeTextShown);
    return cells;
}

}  // namespace results
