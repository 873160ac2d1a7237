/*
 * Builds what the results entry form shows for one card from the event's settings and the card
 * object. DefineSeries comes first: it clears the card object, defines each series in it, and
 * keeps the rows, the column layout and the totals flag that the other methods read. LoadCard then
 * fills the card object for a relay and target, and ShotCell, ShotCells and Sums read that loaded
 * card through the kept rows and layout. HolderOfTarget stands apart and looks up who is entered
 * on a target.
 */
#include "results/screens/results/ResultSheet.h"

#include "foundation/text/FieldText.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/registers/DataClub.h"
#include "results/registers/RegisterRecords.h"
#include "results/values/ResultRecord.h"

#include <algorithm>

namespace results {

// Target 0, or no entry read for it, gives the default holder; the club stays empty when the
// shooter's club number is 0 or the register lookup returns nonzero.
CardHolder HolderOfTarget(CCompetition& comp, CDataClub& clubs, CDataEvent& event, int relay, int target)
{
    CardHolder holder;
    RegRecord entry{};
    if (target == 0 || !event.Entries().Read(relay, target, entry))
        return holder;
    holder.startNr = entry.startNr;
    holder.name = comp.Shooters().GetName(entry.startNr);
    ClubRecord club{};
    if (const int number = comp.Shooters().GetClub(entry.startNr);
        number != 0 && clubs.Get(&club, number, CDataClub::kClubByKey) == 0)
        holder.club = FieldText(club.name, sizeof club.name);
    holder.className = comp.GetClassName(entry.classNr);
    return holder;
}

CResultSheet::CResultSheet(CDataRes& card, CBVConfig& comp, CBVConfig& settings, int event)
    : m_card(card), m_comp(comp), m_settings(settings), m_event(event)
{
}

void CResultSheet::DefineSeries()
{
    // Clamped to 0..kMaxSeries, so a missing or negative count gives no rows.
    const int count = std::clamp(::ReadItem(m_comp, CompItems::EventSeries(m_event)), 0, kMaxSeries);
    const int decimal = ::ReadItem(m_settings, EventItems::Final(m_event));
    m_rows.clear();
    std::vector<int> systems;
    m_card.Clear();
    for (int s = 1; s <= count; ++s) {
        SeriesRow row;
        row.name = ::ReadItem(m_settings, EventItems::SeriesName(s));
        row.valueSystem = ::ReadItem(m_settings, EventItems::SeriesType(s));
        row.shots = ::ReadItem(m_settings, EventItems::SeriesShots(s));
        row.rule = RowRuleFor(row.valueSystem, row.shots);
        m_card.SetSeries(s, row.shots, row.valueSystem, decimal, row.name);
        systems.push_back(row.valueSystem);
        m_rows.push_back(std::move(row));
    }
    m_layout = DefineColumns(systems);
    // Totals show only when every series has a value system below 7; an event without series shows
    // them.
    m_showsTotals = std::none_of(systems.begin(), systems.end(), [](int system) { return system >= 7; });
}

std::string CResultSheet::SubEventCaption(int k) const { return ::ReadItem(m_settings, EventItems::SubEventName(k)); }

void CResultSheet::LoadCard(int relay, int target)
{
    m_card.LoadEvent(m_event);
    m_card.LoadCard(relay, target);
}

std::string CResultSheet::ShotCell(int row, int column)
{
    // Rows are 0-based here and series 1-based in the card (row + 1 below); an out-of-range row,
    // or a column past the row's last editable one, gives an empty cell.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 1 || column > m_rows[row].rule.lastColumn)
        return {};
    if (m_layout.hitMode && column == 2)
        return "/";
    return m_card.FormatShot(row + 1, column);
}

std::vector<std::string> CResultSheet::ShotCells(int row)
{
    std::vector<std::string> cells;
    for (int c = 1; c <= m_layout.shotColumns; ++c)
        cells.push_back(ShotCell(row, c));
    return cells;
}

SheetSums CResultSheet::Sums(int32_t startNr, int resultType)
{
    SheetSums sums;
    // A decimal event: the card object's value mode for final scoring.
    const bool decimal = m_card.ValueMode(4) == 2;
    int running = 0;
    // The running total adds the card's series sums, so sums 92, 95, 90 give running values 92,
    // 187, 277; with totals hidden each running text and the total stay empty.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int series = static_cast<int>(r) + 1;
        running += m_card.SeriesSum(series);
        sums.seriesSums.push_back(m_card.SeriesSumText(series, 1));
        sums.runningTotals.push_back(m_showsTotals ? RunningTotalText(running, decimal) : std::string());
    }
    if (m_showsTotals)
        sums.total = RunningTotalText(running, decimal);
    for (int k = 1; k <= kSubSums; ++k)
        sums.subSums[static_cast<size_t>(k - 1)] = m_card.SubTotalText(startNr, k, resultType);
    return sums;
}

}  // namespace results
