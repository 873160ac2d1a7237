#pragma once
// The team ranking form's ranking of a team competition: one row per
// entered team (team rows, the result rows referring to them), its
// members' results in their events added up, the teams sorted and placed.
// No prize money; what it returns tells the kind and the member slots
// looked at.
#include "results/lists/base/ListProducer.h"
#include "results/lists/ranking/RankingOutcome.h"

namespace results {

class TeamRanking : ListProducer {
public:
    TeamRanking(ListContext& list, ListRequest& request) : ListProducer(list, request) {}
    RankingOutcome Make(int team);
};

}  // namespace results
