#include "results/screens/frame/HelpPlace.h"

#include <span>

namespace results {
namespace {

// The topic of a tab whose one form does not change with the tree; 0 for a
// tab that chooses by tree level or sub-tab.
constexpr uint32_t kTabTopics[] = {0, 103, 104, 115, 0, 0, 0, 116, 159};
// The set-up tab's forms by tree level 1..4, the team shootings' form.
constexpr uint32_t kSetupTopics[] = {106, 107, 109, 110};
constexpr uint32_t kTeamSetupTopic = 150;
// The prize tab's sub-tabs 1..6 and the administration's 1..5.
constexpr uint32_t kPrizeTopics[] = {113, 114, 155, 121, 157, 165};
constexpr uint32_t kAdminTopics[] = {112, 111, 119, 108, 162};

// Entry `n` (1-based) of a table, or the default topic.
uint32_t Nth(std::span<const uint32_t> table, int n)
{
    return n >= 1 && n <= static_cast<int>(table.size()) ? table[static_cast<size_t>(n) - 1] : kHelpDefaultTopic;
}

}  // namespace

uint32_t HelpTopicForPlace(const NavState& at)
{
    switch (at.tab) {
    case TAB_SETUP: return at.event == EVENT_TEAMS ? kTeamSetupTopic : Nth(kSetupTopics, at.treeLevel);
    case TAB_PRIZE: return Nth(kPrizeTopics, at.tabPrize);
    case TAB_ADMIN: return Nth(kAdminTopics, at.tabAdm);
    default: return at.tab >= 1 && at.tab < static_cast<int>(std::size(kTabTopics)) ? kTabTopics[at.tab]
                                                                                    : kHelpDefaultTopic;
    }
}

}  // namespace results
