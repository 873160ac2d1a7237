// The display's settings dialog, at its first size in each of the five
// languages, shows every control of every page whole.
#include "ConfigDialogFixture.h"
#include "LayoutCheck.h"

namespace bvtest {
namespace {

class ConfigLayoutTest : public ConfigDialogTest, public testing::WithParamInterface<const char*> {};

TEST_P(ConfigLayoutTest, EveryPageShowsItsControlsWhole)
{
    Language(GetParam());
    dlg = std::make_unique<CDlgConfig>();
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow();
    for (int page = 0; page < Tabs().GetItemCount(); ++page) {
        SCOPED_TRACE(Tabs().GetItemText(page));
        Tabs().ChooseTab(page);
        EXPECT_TRUE(LaysOutWhole(dlg.get()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfigLayoutTest, testing::Values("NO", "DK", "SE", "EN", "DE"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace bvtest
