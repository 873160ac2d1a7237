// The display's settings dialog, at its first size in each of the five
// languages, shows every control of every page whole, and fits an
// operator's screen of 800 x 600: with every name as long as the files keep
// it, and on the pictures page with a picture of each kind chosen (their
// controls differ).
#include "ConfigDialogFixture.h"
#include "LayoutCheck.h"
#include "ScreenFit.h"

#include "display/settings/VisSettings.h"
#include "display/ui/config/DlgPict.h"
#include "platform/system/Codepage.h"
#include "tests/display/DisplayFixture.h"

namespace bvtest {
namespace {

using platform::Ansi;

class ConfigLayoutTest : public ConfigDialogTest, public testing::WithParamInterface<const char*> {
protected:
    // Names of 31 characters, the most the files keep.
    static void LongNames()
    {
        DisplayFiles::Event(1, Ansi("Hold 1: 50m/Fin. Ærø Skytterlag"), "R1");
        DisplayFiles::Event(2, Ansi("Bane 2 Tromsø og Øvre Årdal SL"), "R2");
        std::vector<Slot> targets;
        for (int lane = 1; lane <= 12; ++lane)
            targets.push_back({lane, lane % 2 + 1, lane % 4});
        DisplayFiles::Picture(1, Ansi("Nettcast til Ålesund og Jølster"), targets,
                              {{VisItems::kPictType, CVisPicture::kNettcast}, {VisItems::kNettcastFormat, 2}});
        DisplayFiles::Picture(2, Ansi("Finale liggende og knestående 1"), targets);
        DisplayFiles::Picture(3, Ansi("Resultatliste for begge øvelser"), {},
                              {{VisItems::kPictType, CVisPicture::kHtml}});
        CBVConfig settings;
        settings.Open(".\\BVVis.bvc", 1);
        WriteItem(settings, VisItems::kPictureCount, 3);
        for (int b = 1; b <= 3; ++b) {
            WriteItem(settings, VisItems::PictureInUse(b, 0), 1);
            WriteItem(settings, VisItems::PictureInProfile(b), 1);
        }
        settings.WriteLong(31, 1, VisItems::kNettcastFolderKey, "C:\\Nettcast\\Stevner\\2024");
        settings.WriteLong(31, 1, VisItems::kFtpFolderKey, "/live dir/\xF8");
        DisplayFiles::Profile({{1, 30}, {2, 60}, {3, 20}});
        CBVConfig profiles;
        profiles.Open(".\\Profil.bvc", 1);
        profiles.WriteString(31, 1, 500, Ansi("Morgen: Ærø og Tromsø, 50 meter").c_str());
    }
};

TEST_P(ConfigLayoutTest, EveryPageShowsItsControlsWholeOnASmallScreen)
{
    LongNames();
    Language(GetParam());
    dlg = std::make_unique<CDlgConfig>();
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow();
    // The edits of folders and files hold texts longer than they are wide.
    LayoutCheckOptions options;
    options.editTexts = false;
    for (int page = 0; page < Tabs().GetItemCount(); ++page) {
        SCOPED_TRACE(Tabs().GetItemText(page));
        Tabs().ChooseTab(page);
        ASSERT_EQ(Shown(), page);
        const int pictures = page == CVisConfigFiles::kPictures ? 3 : 1;
        for (int row = 0; row < pictures; ++row) {
            SCOPED_TRACE(row);
            if (page == CVisConfigFiles::kPictures)
                ClickRow(dlg->Pictures().item(CDlgPict::IDC_LIST), row);
            EXPECT_TRUE(LaysOutWhole(dlg.get(), options));
            EXPECT_TRUE(FitsScreen(dlg.get()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfigLayoutTest, testing::Values("NO", "DK", "SE", "EN", "DE"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace bvtest
