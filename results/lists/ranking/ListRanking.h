#pragma once
// The ranking of a list context's rows: the one order of every ranked list
// (RowRanking.h) with the rules of the request's event, or of its team
// competition (0x100 | t), and what the rows' shooters have on the
// context's own cards, so the worker's and the screens' comparisons never
// load into a shared card. And a shooter's figures in a prize list's
// source, which every ranked list collects alike.
#include "results/lists/base/ListRows.h"

namespace results {

class CCompetition;
class CDataRes;
class ListContext;
struct ListRequest;

// Sorts the context's result rows under the ranking kind and the rules of
// the request's event, and numbers their places, final places and
// shared-place flags. The rows refer to shooter rows, or to team rows while
// the context's teamResults is set.
void SortResultRows(ListContext& list, const ListRequest& request, int kind);

// True when a series of the event is a hit series.
bool HasHitSeries(CCompetition& comp, int event);

// Adds a shooter's result in the source (0x100 | sub-event, else a card
// series) to the row's figures from the shooter's card; false when the
// shooter has none there.
bool AddSourceResult(CDataRes& card, const ShooterRow& shooter, int event, int source, int kind, ResultRow& row);

}  // namespace results
