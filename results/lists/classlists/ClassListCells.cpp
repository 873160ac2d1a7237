/*
 * Builds a class list's result cell from a ranked row's series and ranking figures, in the shape
 * the event's ranking rule calls for.
 */
#include "results/lists/classlists/ClassListCells.h"

#include "results/lists/base/ListBuild.h"
#include "results/lists/ranking/RowRanking.h"

namespace results {

std::string ClassListResult(int rule, bool hitSeries, bool decimal, const ResultRow& row, int points)
{
    const int s0 = SeriesFigure(row, 0), s1 = SeriesFigure(row, 1);
    auto withPoints = [points](int value) {
        return points < 0 ? Format("%d", value) : Format("%d(%d)", value, points);
    };
    switch (rule) {
    case kRuleDfsField:
        return hitSeries ? Format("%d/%d", s1, s0) : Format("%d", s1);
    case kRuleTime:
        return Format("%d.%02d", s1, s0);
    case kRuleHuntingField:
        // Hunting field weighs series 1 by 3 and series 0 by 2, so 4 and 3 give 18, shown as
        // "18(7)" with 7 points.
        return withPoints(3 * s1 + 2 * s0);
    case kRulePistolField:
        return withPoints(s1 + s0);
    default: {
        // Any other rule shows the ranking figure divided by ten: 1234 gives "123,4" when decimal,
        // else "123".
        const int total = RankingFigure(row, 1);
        return decimal ? Format("%d,%d", total / 10, total % 10) : Format("%d", total / 10);
    }
    }
}

}  // namespace results
