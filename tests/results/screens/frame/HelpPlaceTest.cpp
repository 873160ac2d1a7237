// The help page of the form shown: by tab, on the set-up tab by tree level
// and the branch of team shootings, on the prize and administration tabs by
// sub-tab; the first page where no form is shown.
#include "results/screens/frame/HelpPlace.h"

#include <gtest/gtest.h>

namespace bvtest {
namespace helpplacetest {

using namespace results;
constexpr int T = EVENT_TEAMS;

struct HelpCase {
    NavState at;  // tab, tree level, event, administration sub-tab, prize sub-tab
    uint32_t topic;
};

const HelpCase kCases[] = {
    // The branch of team shootings shows the team entries on tab 1, and on
    // tab 4 the competition's form at its own node, a team shooting's below.
    {{1, 4, 1, 4, 1}, 103}, {{1, 2, T, 4, 1}, 153}, {{1, 1, T, 4, 1}, 103}, {{2, 4, 1, 4, 1}, 104},
    {{3, 1, 1, 4, 1}, 115}, {{4, 1, 1, 4, 1}, 106}, {{4, 2, 1, 4, 1}, 107}, {{4, 3, 1, 4, 1}, 109},
    {{4, 4, 1, 4, 1}, 110}, {{4, 2, T, 4, 1}, 106}, {{4, 3, T, 4, 1}, 150}, {{4, 4, T, 4, 1}, 150},
    {{4, 5, 1, 4, 1}, 0},   {{4, 0, 1, 4, 1}, 0},
    {{5, 1, 1, 4, 1}, 113}, {{5, 2, 1, 4, 2}, 114}, {{5, 2, 1, 4, 3}, 155}, {{5, 2, 1, 4, 4}, 121},
    {{5, 2, 1, 4, 5}, 157}, {{5, 2, 1, 4, 6}, 165}, {{5, 2, 1, 4, 7}, 0},   {{5, 2, 1, 4, 0}, 0},
    {{6, 1, 1, 1, 1}, 112}, {{6, 1, 1, 2, 1}, 111}, {{6, 1, 1, 3, 1}, 119}, {{6, 1, 1, 4, 1}, 108},
    // A sub-tab beyond the strip's shows the backup form.
    {{6, 1, 1, 5, 1}, 162}, {{6, 1, 1, 6, 1}, 162}, {{7, 1, 1, 4, 1}, 116}, {{8, 1, 1, 4, 1}, 159},
    {{0, 1, 1, 4, 1}, 0},
    {{9, 1, 1, 4, 1}, 0},   {{-1, 1, 1, 4, 1}, 0},
};

TEST(HelpPlace, EachFormsTopicIsItsTemplateNumber)
{
    for (const HelpCase& c : kCases)
        EXPECT_EQ(HelpTopicForPlace(c.at), c.topic) << "tab " << c.at.tab << " level " << c.at.treeLevel << " event "
                                                    << c.at.event << " adm " << c.at.tabAdm << " prize "
                                                    << c.at.tabPrize;
}

}  // namespace helpplacetest
}  // namespace bvtest
