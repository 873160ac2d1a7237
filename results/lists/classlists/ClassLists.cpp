// The class lists ("Resultatlister auto", "Andre lister"): for every class
// of the request (or all of them together) and every source chosen (a card
// series, or a sub-event), the shooters ranked by the event's ranking
// rule, one list definition each: place, name, club, (class,) result.
#include "results/lists/classlists/ClassLists.h"

#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListBuild.h"
#include "results/lists/classlists/ClassListCells.h"
#include "results/lists/ranking/ListRanking.h"
#include "results/lists/ranking/RowRanking.h"

#include <algorithm>

namespace results {
namespace {

// Four columns when each class gets its own list: place, name, club, result; the common shapes
// below add a class column before the result.
constexpr ColumnShape kSeparateColumns[] = {
    {3, kAlignRight, 8}, {23, kAlignLeft, 45}, {20, kAlignLeft, 35}, {6, kAlignLeft, 12}};
constexpr ColumnShape kCommonColumns[] = {
    {3, kAlignRight, 6}, {23, kAlignLeft, 40}, {18, kAlignLeft, 33}, {4, kAlignLeft, 9}, {6, kAlignLeft, 12}};

}  // namespace

// Margins, header and footer are set up first; the body then gets as many columns as the shapes
// picked by commonList, laid on definition d's single line.
void ClassLists::SetupPage(int d)
{
    m_list.ReadMargins();
    m_list.SetupHeader(d, 0);
    m_list.SetupFooter(d);
    if (m_request.commonList) {
        m_list.SetupBody(static_cast<int>(std::size(kCommonColumns)), d, m_request.fontSize);
        OneLineOfColumns(m_report.Def(d), kCommonColumns, std::size(kCommonColumns));
    } else {
        m_list.SetupBody(static_cast<int>(std::size(kSeparateColumns)), d, m_request.fontSize);
        OneLineOfColumns(m_report.Def(d), kSeparateColumns, std::size(kSeparateColumns));
    }
}

// One pass for each class (or a single pass for the common list) and each source: the shooters are
// gathered, ranked, and with makeOutput written as the next definition d, counted from 1.
void ClassLists::Make(bool makeOutput)
{
    m_list.ClearRows();
    const int event = m_request.event;
    CDataEvent* e = m_comp.GetEvent(event);
    CDataRes* card = m_list.GetResultCard(event);
    // Without the event or its result card no rows are gathered and no definition is made.
    if (!e || !card)
        return;
    card->LoadEvent(event);
    CBVConfig& settings = e->Settings();
    const bool decimal = ::ReadItem(settings, EventItems::Final(event)) != 0;
    const int relays = ::ReadItem(m_comp.Comp(), CompItems::EventRelays(event));
    const int rule = ::ReadItem(settings, EventItems::ResultType(event));
    const int kind = RankingKindOfRule(rule);
    const bool hitSeries = rule == kRuleDfsField && HasHitSeries(m_comp, m_request.event);
    const int lastSeries = ::ReadItem(m_comp.Comp(), CompItems::EventSeries(event));
    // The points in brackets need a last series that is a points series; a series count of 0 means
    // there is none.
    const bool lastIsPoints =
        lastSeries > 0 && ::ReadItem(settings, EventItems::SeriesType(lastSeries)) == kPointsSeriesType;
    m_request.filtersActive = 0;

    const bool common = m_request.commonList != 0;
    // Separate lists take one class of classFilter per pass, so an empty classFilter makes no pass
    // at all; the common list always makes one.
    const size_t classPasses = common ? 1 : m_request.classFilter.size();
    const int columns = common ? 5 : 4;
    int d = 0;
    for (size_t c = 0; c < classPasses; ++c) {
        for (const int32_t source : m_request.seriesFilter) {
            // The rows are cleared for every (class, source) pair, so without output only the last
            // pair's rows are left behind.
            m_list.ClearRows();
            for (int r = 1; r <= relays; ++r) {
                for (int t = m_request.firstTarget; t <= m_request.lastTarget; ++t) {
                    const int k = m_list.FindShooterRow(m_request, r, t);
                    if (k < 0)
                        continue;
                    const ShooterRow& shooter = m_list.shooterRows[static_cast<size_t>(k)];
                    const auto& filter = m_request.classFilter;
                    const bool inClass = common ? std::find(filter.begin(), filter.end(), shooter.classNr) != filter.end()
                                                : shooter.classNr == filter[c];
                    // With an empty letterFilter all_of is true and every category passes;
                    // otherwise each letter must appear somewhere in the category.
                    const bool lettersFound =
                        std::all_of(m_request.letterFilter.begin(), m_request.letterFilter.end(),
                                    [&](char letter) { return shooter.category.find(letter) != std::string::npos; });
                    ResultRow row;
                    row.shooterRow = static_cast<int16_t>(k);
                    // A shooter is listed only when in the pass's class, holding every filter
                    // letter and given a result for the source by AddSourceResult; otherwise the
                    // last shooter row is taken off again.
                    if (inClass && lettersFound && AddSourceResult(*card, shooter, event, source, kind, row))
                        m_list.resultRows.push_back(std::move(row));
                    else
                        m_list.shooterRows.pop_back();
                }
            }
            // The rows are ranked even without output, so the rows left in the list context are in
            // ranked order.
            SortResultRows(m_list, m_request, kind);
            // A pass with no rows makes no definition, so d counts only the lists actually
            // written.
            if (!makeOutput || m_list.resultRows.empty())
                continue;

            // aListDef grows by one entry for each list written, and d is the number of that new
            // entry.
            m_report.aListDef.resize(static_cast<size_t>(++d));
            m_report.Def(d).footerRule = true;
            SetupPage(d);
            std::string classTitle = ResString(IDS_CLASS_WORD);
            // The common title lists every class of the filter, each name followed by a blank.
            if (common) {
                classTitle += " ";
                for (uint8_t classNr : m_request.classFilter)
                    classTitle += m_comp.GetClassName(classNr) + " ";
            } else {
                classTitle += ' ' + m_comp.GetClassName(m_request.classFilter[c]);
            }
            // A source with the kSubEventSource bit names a sub-event by its low byte, so 0x103 is
            // sub-event 3; any other source is a card series number.
            const std::string sourceTitle = source & kSubEventSource ? card->GetSubEventName(source & 0xFF)
                                                                     : card->GetSeriesName(source);
            const std::string title =
                m_request.letterFilter.empty() ? classTitle : classTitle + " " + m_request.letterFilter;
            m_list.BuildPageHeader(title, sourceTitle, d, 0);

            for (const ResultRow& row : m_list.resultRows) {
                const ShooterRow& shooter = m_list.shooterRows[static_cast<size_t>(row.shooterRow)];
                int points = -1;
                // Points are read only for the hunting and pistol field rules with a points last
                // series: the shooter's card is loaded and its last-series sum divided by 1000, so
                // 7000 gives 7.
                if (lastIsPoints && (rule == kRuleHuntingField || rule == kRulePistolField)) {
                    card->LoadCard(shooter.relay, shooter.target);
                    points = card->SeriesSum(lastSeries) / 1000;
                }
                const std::string result = ClassListResult(rule, hitSeries, decimal, row, points);
                std::vector<ReportCell> cells = Cells(static_cast<size_t>(columns),
                                                      {Format("%d", row.place), shooter.name, shooter.clubName});
                // In the common list the class stands in brackets in the fourth cell; the result
                // always fills the last cell, whatever the column count.
                if (common)
                    cells[3].text = Format("(%s)", shooter.className.c_str());
                cells[static_cast<size_t>(columns) - 1].text = result;
                m_report.AddRow(cells, d);
            }
            KeepVariantRows(m_report.Def(d).bodyRows, m_request.variant);
            // Called only after every row and the variant's row choice are in place.
            m_report.ListComplete(d);
        }
    }
}

}  // namespace results
