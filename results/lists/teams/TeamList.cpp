// The list of a team competition: the teams (entered, or made of the best
// shooters by club, organisation or region), each member scored from the
// result cards by the competition's definition rows, the teams ranked, and
// a row per team with its members below.
#include "results/lists/teams/TeamList.h"

#include "results/data/CompetitionItems.h"
#include "results/data/DataTeam.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListBuild.h"
#include "results/lists/ranking/ListRanking.h"
#include "results/lists/ranking/RowRanking.h"
#include "results/lists/teams/AutoTeams.h"
#include "results/lists/teams/TeamTexts.h"

#include <algorithm>

namespace results {

void TeamList::SetupPage(int d, int teamSize)
{
    // The clamp keeps the number of member lines within TeamRow::kSlots, and a negative size
    // leaves only the two header lines.
    teamSize = std::clamp(teamSize, 0, TeamRow::kSlots);
    m_list.ReadMargins();
    m_list.SetupHeader(d, 0);
    m_list.SetupFooter(d);
    m_list.SetupBody(4 * teamSize + 5, d, m_request.fontSize);
    ListDef& def = m_report.Def(d);
    // set fills in body column c: its line and its width share, plus its character fit only when
    // fit > 0 and its alignment only when align >= 0. It returns the column so that a caller can
    // also make it bold.
    auto set = [&](int c, int line, int fit, int align, int width) {
        ReportColumn& column = Nth(def.bodyColumns, c);
        column.line = line;
        if (fit > 0)
            column.fitChars = fit;
        if (align >= 0)
            column.align = align;
        column.widthPercent = width;
        return &column;
    };
    set(1, 1, 0, -1, 100);
    set(2, 2, 2, kAlignRight, 10)->bold = true;
    set(3, 2, 20, -1, 35)->bold = true;
    set(4, 2, 6, kAlignRight, 20)->bold = true;
    set(5, 2, 15, kAlignLeft, 35);
    for (int c = 2; c <= 5; ++c)
        Nth(def.bodyColumns, c).face = "Arial";
    for (int m = 1; m <= teamSize; ++m) {
        set(4 * m + 2, m + 2, 2, -1, 10);
        set(4 * m + 3, m + 2, 20, -1, 35);
        set(4 * m + 4, m + 2, 3, kAlignRight, 10);
        set(4 * m + 5, m + 2, 25, -1, 45);
    }
    def.bodyLines.assign(static_cast<size_t>(teamSize) + 2, ReportLine());
    def.bodyLines[0].firstColumn = 1;
    def.bodyLines[0].columnCount = 1;
    def.bodyLines[1].firstColumn = 2;
    def.bodyLines[1].columnCount = 4;
    for (int m = 1; m <= teamSize; ++m) {
        def.bodyLines[static_cast<size_t>(m) + 1].firstColumn = 4 * m + 2;
        def.bodyLines[static_cast<size_t>(m) + 1].columnCount = 4;
    }
}

// Scores each team's members from their result cards and ranks the teams. It then adds one report
// row for each team that has at least one shown member.
void TeamList::Make(bool prizes, bool append)
{
    const int t = m_request.treeSelection;
    m_list.ClearRows();
    m_request.event = static_cast<uint16_t>(kTeamEventFlag + t);
    CBVConfig& settings = m_comp.Team();
    settings.Refresh();
    // A nonzero BestOnly item makes the teams automatic. Their count, names, keys and members then
    // come from AutoTeams rather than from the teams entered in the settings.
    const bool automatic = ::ReadItem(settings, TeamItems::BestOnly(t)) != 0;
    const int rowCount = ::ReadItem(settings, TeamItems::RowCount(t));
    AutoTeams autoTeams(m_list, m_request);
    const int teams = automatic ? autoTeams.Make() : ::ReadItem(settings, TeamItems::EntryCount(t));
    m_request.event = static_cast<uint16_t>(kTeamEventFlag + t);
    m_list.teamRows.clear();
    m_list.resultRows.clear();
    m_list.teamResults = true;
    // Every member is listed, whatever class the report form has chosen.
    m_request.filtersActive = 0;

    int teamSize = ::ReadItem(settings, TeamItems::Size(t));
    // Larger teams are cut to the slots a TeamRow holds, and a log entry records this. Members
    // beyond that point are neither scored nor shown.
    if (teamSize > TeamRow::kSlots) {
        BV_LOG(m_list.Log(), 50, "Team competition %d has %d members per team; %d are listed", t, teamSize,
               TeamRow::kSlots);
        teamSize = TeamRow::kSlots;
    }
    const int rule = ::ReadItem(settings, TeamItems::RankRule(t));
    const int prizeRule = ::ReadItem(settings, TeamItems::PrizeRankRule(t));
    // A prize rank rule from 0 to kRankFinalSum sets the sort kind directly. Any other value,
    // including a negative one, falls back to the kind of the ranking rule.
    const int kind = prizeRule >= 0 && prizeRule <= kRankFinalSum ? prizeRule : RankingKindOfRule(rule);

    CBVFileEx& members = m_comp.TeamMembers().File();
    const bool membersOpen = m_comp.TeamMembers().IsOpen();
    // readMember sets the key of slot `slot` of team j in competition t and looks it up. Automatic
    // teams are searched in AutoTeams, otherwise the team members file is read, but only when that
    // file is open. It returns true when a record is found.
    auto readMember = [&](int slot, int j, TeamMemberRecord& record) {
        record = {};
        record.competition = static_cast<uint8_t>(t);
        record.slot = static_cast<uint8_t>(slot);
        record.team = static_cast<int16_t>(j);
        if (automatic)
            return autoTeams.FindMember(record) == 0;
        return membersOpen && members.ReadRecKey(&record) == 0;
    };

    // firstRow is the first definition row that has an event. If there is none, every team is
    // skipped below.
    int firstRow = 0;
    for (int k = 1; k <= rowCount && firstRow == 0; ++k)
        if (::ReadItem(settings, TeamItems::RowEvent(t, k)) > 0)
            firstRow = k;

    // counted is shared by every team and member of this list. A member it refuses is treated like
    // a missing one.
    CountedTeamCards counted;
    for (int j = 1; teamSize > 0 && j <= teams; ++j) {
        const std::string name =
            automatic ? autoTeams.Name(j - 1) : ::ReadItem(settings, TeamItems::EntryName(t, j));
        const int club = automatic ? autoTeams.Key(j - 1)
                                   : ::ReadItem(settings, TeamItems::EntryClub(t, j));
        // A team is skipped when it has no name, a key or club of zero or less, or no counted row.
        // Its number j is still used up.
        if (name.empty() || club <= 0 || firstRow == 0)
            continue;
        TeamRow team;
        team.team = static_cast<int16_t>(j);
        team.name = name;
        ResultRow result;
        // shooterRow is the index of this team in teamRows, and it keeps the link after resultRows
        // is sorted.
        result.shooterRow = static_cast<int16_t>(m_list.teamRows.size());
        TeamMemberRecord record;
        // The team's own slot carries the shoot-off value in its start number.
        if (readMember(CDataTeam::kTeamSlot, j, record))
            result.shootOff = static_cast<int16_t>(record.startNr);

        for (int m = 1; m <= teamSize; ++m) {
            CDataEvent* event = nullptr;
            int relay = 0, target = 0;
            if (readMember(m, j, record) && record.startNr >= 1 && record.event >= 1)
                event = m_comp.GetEvent(record.event);
            // A member is marked with event -1 when the member is missing, has no entry in its
            // event, or is refused by counted. Such a member is neither scored nor shown.
            if (!event || event->FindOtherEntry(record.startNr, relay, target) == 0 ||
                !counted.Count(record.event, relay, target)) {
                team.memberEvent[m] = -1;
                continue;
            }
            team.memberStart[m] = record.startNr;
            int k = 1;
            // k becomes the first definition row whose event is the member's, and that row's
            // sub-event item sets the source below.
            while (k <= rowCount && ::ReadItem(settings, TeamItems::RowEvent(t, k)) != record.event)
                ++k;
            if (k > rowCount)
                continue;  // an event the competition does not count
            team.memberEvent[m] = static_cast<int16_t>(record.event);
            team.memberRelay[m] = static_cast<int16_t>(relay);
            team.memberTarget[m] = static_cast<int16_t>(target);
            CDataRes* card = m_list.GetResultCard(record.event);
            card->LoadEvent(record.event);
            const int source = ::ReadItem(settings, TeamItems::RowSubEvent(t, k));
            // When the kSubEventSource bit is set, the low byte selects a sub-total of the card,
            // and a negative score adds nothing. Otherwise source selects series, which count only
            // when the card loads and has shots for them.
            if (source & kSubEventSource) {
                card->LoadCard(relay, target);
                const int score = card->SubTotal(record.startNr, record.event, source & 0xFF, nullptr,
                                                 &result.ranking, &result.series, RankingKindOfRule(rule));
                if (score >= 0) {
                    team.memberScore[m] = score;
                    team.total += score;
                }
            } else if (card->LoadCard(relay, target) == 0 && card->CountShots(source) > 0) {
                card->AddSeriesStats(source, &result.ranking, &result.series, RankingKindOfRule(rule), 0, 1);
                team.memberScore[m] = card->SeriesSum(source);
                team.total += team.memberScore[m];
            }
        }
        m_list.teamRows.push_back(std::move(team));
        m_list.resultRows.push_back(std::move(result));
    }
    // Ranks resultRows by kind, and each row keeps its team through shooterRow.
    SortResultRows(m_list, m_request, kind);
    if (m_list.resultRows.empty())
        return;

    // Without prizes and without append, the report starts over, so this list becomes definition
    // 1. Otherwise it is appended after the existing definitions.
    if (!prizes && !append)
        m_report.aListDef.clear();
    const int d = static_cast<int>(m_report.aListDef.size()) + 1;
    SizeTo(m_report.aListDef, d);
    m_report.Def(d).footerRule = true;
    SetupPage(d, teamSize);
    m_list.BuildPageHeader(Format("%s %s", ResString(IDS_TEAM_SHOOTING).c_str(),
                           ::ReadItem(settings, TeamItems::Name(t)).c_str()),
                    "", d, 0);

    // Each row has 4 cells per member plus 5, the same count SetupPage gave the body. For example,
    // a team of 3 has 17 cells.
    const size_t cellCount = static_cast<size_t>(4 * teamSize + 5);
    for (size_t p = 1; p <= m_list.resultRows.size(); ++p) {
        const ResultRow& result = m_list.resultRows[p - 1];
        const TeamRow& team = m_list.teamRows[static_cast<size_t>(result.shooterRow)];
        bool anyMember = false;
        // A team without any shown member gets no row, but its place from the sort is not
        // recomputed.
        for (int m = 1; m <= teamSize && !anyMember; ++m)
            anyMember = team.memberEvent[m] >= 1;
        if (!anyMember)
            continue;
        std::vector<ReportCell> cells = Cells(cellCount);
        // The place is shown plain only when there is no shoot-off value and the final place
        // equals the place. For example, place 3 with final place 2 is shown with the shoot-off
        // text, followed by 2.
        cells[1].text = result.shootOff == 0 && result.finalPlace == result.place
                            ? Format("%d", result.finalPlace)
                            : Format("%s %d", ResString(IDS_SHOOT_OFF).c_str(), result.finalPlace);
        cells[2].text = team.name;
        cells[3].text = TeamResultText(rule, team.total);
        // The prize text is taken by sorted position p, and p also counts teams skipped for having
        // no shown member.
        if (prizes)
            cells[4].text = ReadItem(settings, TeamItems::PrizeText(t, static_cast<int>(p)));
        for (int m = 1; m <= teamSize; ++m) {
            if (team.memberEvent[m] < 1)
                continue;
            // FindShooterRow reads the event from the request, so it is set for each member and
            // set back to the team event after the members.
            m_request.event = static_cast<uint16_t>(team.memberEvent[m]);
            const int k = m_list.FindShooterRow(m_request, team.memberRelay[m], team.memberTarget[m]);
            // If a member is not found among the shooter rows, the name cell stays empty but the
            // score is still shown.
            if (k >= 0) {
                const ShooterRow& shooter = m_list.shooterRows[static_cast<size_t>(k)];
                cells[static_cast<size_t>(4 * m + 2)].text =
                    Format("%s (%s)", shooter.name.c_str(), m_comp.GetClassName(shooter.classNr).c_str());
            }
            cells[static_cast<size_t>(4 * m + 3)].text = TeamResultText(rule, team.memberScore[m]);
        }
        m_request.event = static_cast<uint16_t>(kTeamEventFlag + t);
        m_report.AddRow(cells, d);
    }
    // Keeps only the body rows of the request's variant, then completes the list across all
    // definitions.
    KeepVariantRows(m_report.Def(d).bodyRows, m_request.variant);
    m_report.ListComplete(static_cast<int>(m_report.aListDef.size()));
}

}  // namespace results
