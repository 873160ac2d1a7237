#include "results/screens/frame/RefreshCycle.h"

namespace results {

CRefreshCycle::CRefreshCycle(CCompetition& comp, CDataClub& clubs, CDataPerson& persons, NavTree& tree,
                             RefreshTarget& frame, const CBusyGate* busy)
    : m_comp(comp), m_clubs(clubs), m_persons(persons), m_tree(tree), m_frame(frame), m_busy(busy)
{
}

void CRefreshCycle::Refresh(int) {}
void CRefreshCycle::ReloadForms() {}
void CRefreshCycle::SelectTreeNode(bool, int) {}
int CRefreshCycle::FirstEvent() { return 1; }

std::string TitleText(CCompetition&) { return "BVRes"; }
std::string ExchangePaneText(CCompetition&, bool) { return {}; }

}  // namespace results
