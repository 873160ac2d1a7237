// The series dialog on its own: the shots held to what the value system
// allows, with a beep, when the shots field is left and when the value
// system changes; what comes back after OK.
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "results/screens/setup/ValueSystems.h"
#include "results/ui/setup/DlgSeries.h"

#include <string>
#include <vector>

namespace dlgseriestest {

using results::CDlgSeries;
using D = CDlgSeries;
using Lines = std::vector<std::string>;

class SeriesDialogTest : public bvtest::ResDialogTest {
protected:
    // Sets the texts and values the dialog opens with; the second test checks that the caption,
    // labels and number appear as set here.
    static void Fill(CDlgSeries& d, int valueSystem, int shots)
    {
        d.m_caption = "Skyteprogram";
        d.m_numberLabel = "Nr";
        d.m_nameLabel = "Navn";
        d.m_shotsLabel = "Ant";
        d.m_valueSystemLabel = "Verdisystem";
        d.m_number = "2";
        d.m_name = "Felt";
        d.m_valueSystem = valueSystem;
        d.m_shots = shots;
    }
};

TEST_F(SeriesDialogTest, ShotsAreHeldToTheValueSystemWithABeep)
{
    struct Case {
        const char* what;
        int valueSystem;
        int shots;
        // When `typed` is null, the case chooses `chosen` in the value-system list instead of
        // typing; `kept` is the shots the field must then hold.
        const char* typed;  // nullptr: the value system is changed instead
        int chosen;
        int kept;
        Lines log;
    };
    // With field hits and 6 shots, a typed 8 is refused with a beep and 6 kept. Time accepts 40
    // silently. Switching from time with 40 shots to ISSF decimal cuts the shots to 10 with a
    // beep. Value system 0 with 0 typed beeps and keeps 0.
    const Case cases[] = {
        {"8 hits typed", results::kValueSystemFieldHits, 6, "8", results::kValueSystemFieldHits, 6, {"Beep 1"}},
        {"40 of time kept", results::kValueSystemTime, 6, "40", results::kValueSystemTime, 40, {}},
        {"time to ISSF decimal", results::kValueSystemTime, 40, nullptr, results::kValueSystemIssfDecimal, 10,
         {"Beep 1"}},
        {"none typed", 0, 10, "0", 0, 0, {"Beep 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the log, so each case's expected beeps are compared alone.
        prompter.Clear();
        driver.Next(D::IDD, [&](platform::Dialog& d) {
            if (c.typed) {
                bvtest::Activate(&d);
                bvtest::Retype(d.item(D::IDC_SHOTS).widget(), c.typed);
                // Moving focus to the name makes the shots field lose focus, which is when the
                // shots are checked. `processEvents` lets that focus change be handled before the
                // check below.
                d.item(D::IDC_NAME).focus();
                QApplication::processEvents();
            } else {
                d.item(D::IDC_VALUE_SYSTEM).choose(c.chosen);
            }
            EXPECT_EQ(d.item(D::IDC_SHOTS).number(), c.kept);
            d.item(platform::IDOK).click();
        });
        // The driver's queued step runs once `DoModal` shows this dialog.
        CDlgSeries d;
        Fill(d, c.valueSystem, c.shots);
        ASSERT_EQ(d.DoModal(), platform::IDOK);
        EXPECT_EQ(d.m_shots, c.kept);
        EXPECT_EQ(d.m_valueSystem, c.chosen);
        EXPECT_EQ(d.m_name, "Felt");
        EXPECT_EQ(prompter.Log(), c.log);
    }
}

TEST_F(SeriesDialogTest, OpensWithTheCallersTextsAndTheStoredValueSystem)
{
    driver.Next(D::IDD, [&](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Skyteprogram");
        EXPECT_EQ(d.item(D::IDC_NUMBER_LABEL).text(), "Nr");
        EXPECT_EQ(d.item(D::IDC_VALUE_SYSTEM_LABEL).text(), "Verdisystem");
        EXPECT_EQ(d.item(D::IDC_NUMBER).text(), "2");
        // The list has one entry per value system, and its selection is the stored code itself, so
        // list index and code coincide.
        EXPECT_EQ(d.item(D::IDC_VALUE_SYSTEM).count(), results::kValueSystemCount);
        EXPECT_EQ(d.item(D::IDC_VALUE_SYSTEM).selection(), results::kValueSystemFieldHits);
        SaveScreen(d, "bvres-series.png");
        // The name is retyped and then cancelled; `DoModal` then returns `IDCANCEL`.
        bvtest::Retype(d.item(D::IDC_NAME).widget(), "Stang");
        d.OnCancel();
    });
    CDlgSeries d;
    Fill(d, results::kValueSystemFieldHits, 6);
    EXPECT_EQ(d.DoModal(), platform::IDCANCEL);
}

}  // namespace dlgseriestest
