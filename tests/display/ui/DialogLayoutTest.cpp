// The display's select dialog and its about box, at their first size in
// each of the five languages, show every control whole and fit a screen of
// 800 x 600; the select dialog's title is in the language, and its
// countdown's number stands clear of the start button's text.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "FrameFixture.h"
#include "LayoutCheck.h"
#include "ModalDriver.h"

#include "display/ui/VisAboutDlg.h"
#include "platform/system/Codepage.h"

namespace bvtest {
namespace {

struct Language {
    const char* code;
    const char* selectTitle;
};
void PrintTo(const Language& language, std::ostream* os) { *os << language.code; }

class DialogLayoutTest : public VisFrameTest, public testing::WithParamInterface<Language> {};

// The pixels between the countdown's number and the start button's centred text.
int GapBeforeStartText(CDlgSelect& d)
{
    auto* start = qobject_cast<QPushButton*>(d.item(CDlgSelect::IDC_START).widget());
    QLabel* number = nullptr;
    for (QLabel* label : d.findChildren<QLabel*>())
        if (label->isVisible() && label->text().toStdString() == d.CountdownText())
            number = label;
    if (!start || !number)
        return -1000;
    const int numberRight = number->x() + QFontMetrics(number->font()).horizontalAdvance(number->text());
    const int textWidth = start->fontMetrics().horizontalAdvance(start->text());
    const int textLeft = start->mapTo(&d, QPoint(0, 0)).x() + (start->width() - textWidth) / 2;
    return textLeft - numberRight;
}

TEST_P(DialogLayoutTest, TheSelectDialogAndTheAboutBoxShowTheirControlsWhole)
{
    profile.WriteString("Context", "Language", GetParam().code);
    DisplayFiles::Event(1, "Bane 1", "R1");
    Faces(1, "Skiver", 4);
    Profiles({"Morgen", "Kveld", "Finale og premieutdeling"}, {{1, 60}});
    ModalDriver driver;
    const std::string title = platform::Ansi(GetParam().selectTitle);
    driver.Next(CDlgSelect::IDD, [title](platform::Dialog& dialog) {
        CDlgSelect& d = static_cast<CDlgSelect&>(dialog);
        EXPECT_TRUE(LaysOutWhole(&d));
        EXPECT_EQ(d.Caption(), title);
        EXPECT_EQ(d.CountdownText(), "10");
        EXPECT_GE(GapBeforeStartText(d), 4) << d.item(CDlgSelect::IDC_START).text();
        d.item(CDlgSelect::IDC_START).click();
    });
    // Seconds long enough that the first number is up when the dialog is looked at.
    Start(5000);
    ASSERT_TRUE(Showing());
    driver.Next(CVisAboutDlg::IDD, [](platform::Dialog& about) {
        EXPECT_TRUE(LaysOutWhole(&about));
        about.OnOK();
    });
    frame->OnCommand(CMainFrame::kAboutCommand);
    EXPECT_TRUE(driver.Done());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest,
                         testing::Values(Language{"NO", "BVVis - velg profil"}, Language{"DK", "BVVis - vælg profil"},
                                         Language{"SE", "BVVis - välj profil"},
                                         Language{"EN", "BVVis - choose a profile"},
                                         Language{"DE", "BVVis - Profil wählen"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace bvtest
