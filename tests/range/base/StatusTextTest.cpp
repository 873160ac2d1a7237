// The status bar's texts as the range's logic makes them, in each language:
// a word the next part begins with is said once.
#include "range/base/StatusText.h"

#include "foundation/settings/LanguageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatusText, ShowsEachWordOnce)
{
    struct Case {
        const char* language;
        StatusText text;
        const char* shown;
    };
    const Case cases[] = {
        // The series marked with the kind "Serie" and named "Serie 1".
        {"NO", StatusText().Key("IDS_INFO_SHOOT1").Key("IDS_PANEL_MARK1").Text("Serie 1"), "Skyt: Serie 1"},
        {"NO", StatusText().Key("IDS_INFO_MARK").Key("IDS_PANEL_MARK1").Text("serie 12"), "Anvis: serie 12"},
        {"DE", StatusText().Key("IDS_INFO_MARK2").Key("IDS_PANEL_MARK1").Text("Serie 2"),
         "Anzeigen auf der Zwillingsscheibe: Serie 2"},
        // Other kinds and names keep every part.
        {"NO", StatusText().Key("IDS_INFO_SHOOT1").Key("IDS_PANEL_MARK0").Text("Serie 1"), "Skyt: Enkeltskudd Serie 1"},
        {"NO", StatusText().Key("IDS_INFO_SHOOT1").Key("IDS_PANEL_MARK1").Text("Seriefinale"),
         "Skyt: Serie Seriefinale"},
        {"EN", StatusText().Key("IDS_INFO_SHOOT1").Key("IDS_PANEL_MARK1").Text("Serie 2"), "Shoot: Series Serie 2"},
        {"EN", StatusText().Key("IDS_INFO_SHOOT1").Key("IDS_PANEL_MARK1").Text("Prone"), "Shoot: Series Prone"},
        // The limit cuts what is shown.
        {"NO", StatusText().Key("IDS_INFO_SHOOT1").Key("IDS_PANEL_MARK1").Text("Serie 1").Limit(8), "Skyt: Se"},
    };
    for (const Case& c : cases) {
        CLanguageTable language;
        ASSERT_GE(language.Load(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", c.language), 0);
        EXPECT_EQ(c.text.Render(language), c.shown) << c.language;
    }
}

}  // namespace
