// The statistics: per event and class, how many entered shooters have shot
// and how many have not, all events in one definition.
#include "results/lists/overview/StatisticsList.h"

#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListBuild.h"

#include <algorithm>

namespace results {
namespace {

// The five column shapes are the label (class or event name), then not shot, shot and total
// right-aligned, and a fifth left column. Every row below fills only the first four cells.
constexpr int kStatisticsColumnCount = 5;
constexpr ColumnShape kStatisticsColumns[kStatisticsColumnCount] = {
    {10, kAlignLeft, 20}, {10, kAlignRight, 20}, {10, kAlignRight, 20}, {10, kAlignRight, 20}, {10, kAlignLeft, 20},
};

}  // namespace

// Margins are read before header, footer and body are set up. The body's columns are then reshaped
// into the single line of five above.
void StatisticsList::SetupPage(int d)
{
    m_list.ReadMargins();
    m_list.SetupHeader(d, 0);
    m_list.SetupFooter(d);
    m_list.SetupBody(kStatisticsColumnCount, d, m_request.fontSize);
    OneLineOfColumns(m_report.Def(d), kStatisticsColumns, kStatisticsColumnCount);
}

void StatisticsList::Make()
{
    m_list.ClearRows();
    CBVConfig& comp = m_comp.Comp();
    const int events = EventCount(comp);
    // A negative class count is clamped to 0, so the count vectors below still have their unused
    // slot 0 and the class loops run zero times.
    const int classes = std::max(0, ::ReadItem(comp, CompItems::kClassCount));
    bool made = false;
    for (int i = 1; i <= events; ++i) {
        // Events without data, and events excluded from the competition, are skipped entirely.
        CDataEvent* event = m_comp.GetEvent(i);
        if (!event || ::ReadItem(comp, CompItems::EventExcluded(i)) != 0)
            continue;
        // The event number goes into m_request, which FindShooterRow receives below.
        m_request.event = static_cast<uint16_t>(i);
        CDataRes* card = m_list.GetResultCard(i);
        card->LoadEvent(i);
        // The definition and page header are built at the first event that qualifies. When none
        // qualifies, no definition is made and ListComplete is not called.
        if (!made) {
            m_report.aListDef.resize(1);
            m_report.Def(1).footerRule = true;
            SetupPage(1);
            m_list.BuildPageHeader(ResString(IDS_STATISTICS), "", 1, 0);
            made = true;
        }

        // Both vectors are indexed by class number 1..classes; index 0 stays unused.
        std::vector<int> shot(static_cast<size_t>(classes) + 1, 0);
        std::vector<int> notShot(static_cast<size_t>(classes) + 1, 0);
        const int relays = ::ReadItem(comp, CompItems::EventRelays(i));
        const int first = ::ReadItem(comp, CompItems::EventFirstTarget(i));
        const int last = ::ReadItem(comp, CompItems::EventLastTarget(i));
        for (int r = 1; r <= relays; ++r) {
            for (int t = first; t <= last; ++t) {
                // Every relay and target position is probed; k < 0 means no shooter has that
                // position.
                int k = m_list.FindShooterRow(m_request, r, t);
                if (k < 0)
                    continue;
                const int classNr = m_list.shooterRows[static_cast<size_t>(k)].classNr;
                // A shooter whose class lies outside 1..classes is counted nowhere, not even in
                // the totals.
                if (classNr < 1 || classNr > classes)
                    continue;
                // The card is loaded only for counted shooters. Any shot at all puts the shooter
                // under shot.
                card->LoadCard(r, t);
                (card->CountAllShots() > 0 ? shot : notShot)[static_cast<size_t>(classNr)]++;
            }
        }

        // An empty row separates each event's block from the one before.
        m_report.AddRow(Cells(kStatisticsColumnCount), 1);
        m_report.AddRow(Cells(kStatisticsColumnCount, {::ReadItem(comp, CompItems::EventName(i)), ResString(IDS_NOT_SHOT), ResString(IDS_SHOT),
                                ResString(IDS_TOTAL)}),
               1);
        int allShot = 0, allNotShot = 0;
        // The totals include classes the event does not use, whose rows are hidden. For example,
        // one shooter in an unused class 2 adds 1 to the total row without a class row showing it.
        for (int c = 1; c <= classes; ++c) {
            allShot += shot[static_cast<size_t>(c)];
            allNotShot += notShot[static_cast<size_t>(c)];
            if (::ReadItem(event->Settings(), EventItems::ClassUsed(c)) == 0)
                continue;
            const int n = notShot[static_cast<size_t>(c)], s = shot[static_cast<size_t>(c)];
            m_report.AddRow(Cells(kStatisticsColumnCount, {::ReadItem(comp, CompItems::ClassName(c)), Format("%d", n), Format("%d", s),
                                    Format("%d", n + s)}),
                   1);
        }
        m_report.AddRow(Cells(kStatisticsColumnCount, {ResString(IDS_TOTAL), Format("%d", allNotShot), Format("%d", allShot),
                                Format("%d", allNotShot + allShot)}),
               1);
    }
    if (made)
        m_report.ListComplete(1);
}

}  // namespace results
