// The manual shot, shot property, simulation and language dialogs: what the
// caller presets is shown, what the officer changes comes back after OK and
// nothing after Cancel; the manual shot's help goes to the window that
// opened it.
#include "ModalGuard.h"
#include "tests/range/ui/DialogFixture.h"

#include "foundation/files/BVConfig.h"
#include "foundation/settings/ProgramStore.h"
#include "range/ui/setup/DlgAbout.h"
#include "range/ui/setup/DlgLanguage.h"
#include "range/ui/dialogs/DlgManual.h"
#include "range/ui/dialogs/DlgShotProperty.h"
#include "range/ui/dialogs/DlgSimulate.h"

#include <QTimer>

#include <cstdlib>
#include <memory>

namespace small_dialogs_test {

using M = CDlgManual;
using platform::IDCANCEL;
using platform::IDOK;

// The score card that opens the manual shot dialog: it answers help itself.
const platform::DialogTemplate kCardTemplate{.id = 137, .caption = "Card", .cx = 100, .cy = 60};
// Window that opens the manual shot dialog in these tests. Each WinHelp call it receives is added
// to asked as a (data, command) pair, in the order it arrives, and is then handed on to
// Dialog::WinHelp. A test can therefore tell which dialogs send help through their parent and
// which go past it.
class CardWindow : public platform::Dialog {
public:
    CardWindow() : Dialog(kCardTemplate) {}
    void WinHelp(uint32_t data, int command) override
    {
        asked.emplace_back(data, command);
        // Keep the base call: the help test expects the card's two requests to appear in
        // help.requests as well as in asked.
        Dialog::WinHelp(data, command);
    }
    bvtest::HelpLog asked;
};

// Fixture that gives every test a program store with program 1 and its three named series, plus a
// CardWindow to be the manual shot dialog's parent.
class SmallDialogsTest : public bvtest::RangeDialogTest {
protected:
    void SetUp() override
    {
        RangeDialogTest::SetUp();
        // Program 1: three series with names of their own.
        CBVConfig file;
        // Program 1's name and series are written to Program.BVC before the store opens its files,
        // so that the store reads them.
        file.Open(".\\Program.BVC", 1);
        // ASSERT stops the test here, because every manual-shot check depends on the series names
        // written next.
        ASSERT_TRUE(file.IsOpen());
        using namespace ProgramItems;
        file.WriteString(kProgramSection, 1, kKeyName, "Field");
        file.WriteInt(kProgramSection, 1, kKeySerieCount, 3);
        const char* names[] = {"Prone", "Kneeling", "Standing"};
        for (int s = 1; s <= 3; ++s)
            file.WriteString(kSerieName, 1, s + 1, names[s - 1]);
        // This must come after the writes above; if the store were opened earlier it would not
        // hold the series names.
        programs.OpenFiles(true);
    }
    // A manual shot of program 1 as the score card presets it.
    std::unique_ptr<CDlgManual> Manual(int serie, int shot, int value)
    {
        // The card is the parent, and that is what routes the manual shot's help through
        // CardWindow::WinHelp. The presets are narrowed to the member types, so serie and shot
        // must fit in 0..255 and value in 0..65535.
        auto d = std::make_unique<CDlgManual>(&card, programs);
        d->m_program = 1;
        d->m_serie = static_cast<uint8_t>(serie);
        d->m_shotNr = static_cast<uint8_t>(shot);
        d->m_value = static_cast<uint16_t>(value);
        // The class is preset so that the tests can check OK leaves it as it was.
        d->m_class = "Senior";
        return d;
    }

    CProgramStore programs;
    CardWindow card;
};

TEST_F(SmallDialogsTest, ManualShotShowsThePresetsAndGivesBackWhatWasTyped)
{
    // Series 2, shot 7, value 1150. The value is held in hundredths, and the dialog shows its
    // whole part 11 as "*", so the field reads "*.50".
    auto d = Manual(2, 7, 1150);
    ASSERT_TRUE(d->Create());
    platform::Control series = d->item(M::IDC_SERIE);
    ASSERT_EQ(series.count(), 3);
    EXPECT_EQ(series.itemText(0), "Prone");
    EXPECT_EQ(series.itemText(2), "Standing");
    EXPECT_EQ(series.itemData(2), 3);
    // Row 1 is selected because series 2 sits at row serie - 1.
    EXPECT_EQ(series.selection(), 1);
    EXPECT_EQ(d->item(M::IDC_VALUE).text(), "*.50");
    EXPECT_EQ(d->item(M::IDC_SHOT).text(), "7");

    struct Case {
        const char* value;
        int series;  // the entry chosen
        const char* shot;
        int expected;
    };
    // Each row types a value, picks a list row and types a shot. "9.5" gives 950 and "X.5" gives
    // 1050, so "X" is read as ten. The last row, "12", still closes with OK but yields 0.
    const Case cases[] = {
        {"9.5", 2, "12", 950},
        {"X.5", 0, "1", 1050},
        {"10*", 1, "99", 1100},
        {"12", 1, "3", 0},
    };
    // A fresh dialog per case keeps one case's typing out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto m = Manual(2, 7, 1150);
        ASSERT_TRUE(m->Create());
        m->item(M::IDC_VALUE).setText(c.value);
        m->item(M::IDC_SERIE).choose(c.series);
        m->item(M::IDC_SHOT).setText(c.shot);
        m->item(M::IDC_OK).click();
        EXPECT_EQ(m->Result(), IDOK);
        EXPECT_EQ(m->m_value, c.expected);
        // The chosen row comes back as series row + 1; row 0, for example, becomes series 1.
        EXPECT_EQ(m->m_serie, c.series + 1);
        // The shot field is read as a plain number, so "12" and "99" come back unchanged.
        EXPECT_EQ(m->m_shotNr, std::atoi(c.shot));
        EXPECT_EQ(m->m_class, "Senior");
    }

    // Cancel (here Escape in a modal run) changes nothing.
    auto m = Manual(2, 7, 1150);
    // RunScripted shows the dialog modally and runs the lambda inside that run; Escape closes it
    // with IDCANCEL.
    EXPECT_EQ(bvtest::RunScripted(*m, [&] {
        m->item(M::IDC_VALUE).setText("9.5");
        m->item(M::IDC_SERIE).choose(0);
        QTest::keyClick(m.get(), Qt::Key_Escape);
    }), IDCANCEL);
    // The value and series fields were changed, yet the members keep their presets, 1150 and 2,
    // and no question was asked.
    EXPECT_EQ(m->m_value, 1150);
    EXPECT_EQ(m->m_serie, 2);
    EXPECT_TRUE(prompter.Questions().empty());
}

// The value field speaks the score card's language: its decimal sign, and
// nothing to type over for a new shot; either sign is taken back.
TEST_F(SmallDialogsTest, ManualShotShowsTheValueAsTheCardDoes)
{
    struct Case {
        const char* language;
        int preset;
        const char* shown;
        const char* typed;
        int value;
    };
    // A preset of 0 shows an empty field. Any other preset is shown with the loaded language's
    // decimal sign, so 980 reads "9,80" under NO and "9.80" under EN. Typed text is read back with
    // either sign: "10.4" under NO gives 1040 and "9,75" under EN gives 975.
    const Case cases[] = {
        {"NO", 0, "", "9,8", 980},        {"NO", 980, "9,80", "10.4", 1040}, {"DE", 1150, "*,50", "*,5", 1150},
        {"EN", 0, "", "9.8", 980},        {"EN", 980, "9.80", "9,75", 975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.preset));
        // Load gives a negative number when the language file can't be read. Each case loads its
        // own language, so the cases don't depend on their order.
        ASSERT_GE(texts.Load(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", c.language), 0);
        auto m = Manual(1, 1, c.preset);
        ASSERT_TRUE(m->Create());
        EXPECT_EQ(m->item(M::IDC_VALUE).text(), c.shown);
        m->item(M::IDC_VALUE).setText(c.typed);
        m->item(M::IDC_OK).click();
        EXPECT_EQ(m->Result(), IDOK);
        EXPECT_EQ(m->m_value, c.value);
    }
}

TEST_F(SmallDialogsTest, ManualShotWithoutASeriesIsRefused)
{
    // Series 0, or one the program does not have, selects nothing.
    for (int serie : {0, 9}) {
        SCOPED_TRACE(serie);
        // Cleared per case so the question count below covers this case only.
        prompter.Clear();
        auto d = Manual(serie, 4, 900);
        ASSERT_TRUE(d->Create());
        // Shown first, so that isVisible after the refused OK tells whether the dialog stayed
        // open.
        d->ShowWindow(true);
        // The program has three series, so neither 0 nor 9 matches a row and the list has no
        // selection.
        EXPECT_EQ(d->item(M::IDC_SERIE).selection(), -1);
        EXPECT_EQ(d->item(M::IDC_VALUE).text(), "9.00");
        // With no series chosen, OK asks one question and leaves the dialog open with m_serie at
        // its preset.
        d->item(M::IDC_OK).click();
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].text, "Choose the series the shot belongs to");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->m_serie, serie);
        // Row 2 gives series 3. The untouched value field, "9.00", reads back as 900.
        d->item(M::IDC_SERIE).choose(2);
        d->item(M::IDC_OK).click();
        EXPECT_EQ(d->Result(), IDOK);
        EXPECT_EQ(d->m_serie, 3);
        EXPECT_EQ(d->m_value, 900);
    }
}

TEST_F(SmallDialogsTest, ShotPropertyBothWays)
{
    // One click flips each preset, so OK must give 1 - preset.
    for (int preset : {0, 1}) {
        CDlgShotProperty d;
        d.m_lowest = preset;
        ASSERT_TRUE(d.Create());
        EXPECT_EQ(d.item(CDlgShotProperty::IDC_LOWEST).check(), preset);
        EXPECT_EQ(d.item(CDlgShotProperty::IDC_LOWEST).text(), "Lowest score (super final)");
        d.item(CDlgShotProperty::IDC_LOWEST).click();
        d.item(CDlgShotProperty::IDC_OK).click();
        EXPECT_EQ(d.Result(), IDOK);
        EXPECT_EQ(d.m_lowest, 1 - preset);
    }
    CDlgShotProperty d;
    ASSERT_TRUE(d.Create());
    d.item(CDlgShotProperty::IDC_LOWEST).click();
    d.item(CDlgShotProperty::IDC_CANCEL).click();
    EXPECT_EQ(d.Result(), IDCANCEL);
    // A dialog left at its default has m_lowest 0, and a click followed by Cancel leaves it there.
    EXPECT_EQ(d.m_lowest, 0);
}

TEST_F(SmallDialogsTest, SimulationFieldsAndTheTemplatesOwnTexts)
{
    using Sim = CDlgSimulate;
    CDlgSimulate d;
    // Before Create the caption is the template's own text, angle brackets included.
    EXPECT_EQ(d.Caption(), "<Simulate>");
    d.m_x = "12.5";
    d.m_turned = 1;
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.item(Sim::IDC_X).text(), "12.5");
    EXPECT_EQ(d.item(Sim::IDC_TURNED).check(), 1);
    EXPECT_EQ(d.item(Sim::IDC_FRAME_SHOT).text(), "<Frame shot>");
    // A control with no named id is reached by its number; its text comes from the template.
    EXPECT_EQ(d.item(1448).text(), "\xB0" "C");

    // Each remaining field gets a different text, so a field read into the wrong member shows up
    // in the checks below.
    const std::pair<int, const char*> typed[] = {
        {Sim::IDC_Y, "-3"},       {Sim::IDC_TIME_A, "1"}, {Sim::IDC_TIME_B, "2"},      {Sim::IDC_TIME_C, "3"},
        {Sim::IDC_TIME_D, "4"},   {Sim::IDC_CHANGE, "5"}, {Sim::IDC_TEMPERATURE, "21"}, {Sim::IDC_RUN, "6"},
    };
    for (auto [id, text] : typed)
        d.item(id).setText(text);
    // Frame shot starts clear and turned starts set, so after one click each they must read 1 and
    // 0.
    d.item(Sim::IDC_FRAME_SHOT).click();
    d.item(Sim::IDC_TURNED).click();
    d.item(platform::IDOK).click();
    EXPECT_EQ(d.Result(), IDOK);
    // m_x was not typed over, so it keeps its preset.
    EXPECT_EQ(d.m_x, "12.5");
    EXPECT_EQ(d.m_y, "-3");
    EXPECT_EQ(d.m_frameShot, 1);
    EXPECT_EQ(d.m_turned, 0);
    // The four time fields are checked in one expression: "1234" holds only if each member got its
    // own field, in order.
    EXPECT_EQ(d.m_timeA + d.m_timeB + d.m_timeC + d.m_timeD, "1234");
    EXPECT_EQ(d.m_change, "5");
    EXPECT_EQ(d.m_temperature, "21");
    EXPECT_EQ(d.m_run, "6");
}

TEST_F(SmallDialogsTest, LanguageCodeAndRadioBothWays)
{
    struct Case {
        const char* code;
        int radio;
    };
    // Only the five exact upper-case codes select a radio, at indexes 0 to 4. "US", lower-case
    // "en" and the empty code select none.
    const Case cases[] = {{"EN", 0}, {"NO", 1}, {"SE", 2}, {"DK", 3}, {"DE", 4}, {"US", -1}, {"en", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CDlgLanguage d;
        d.m_code = c.code;
        ASSERT_TRUE(d.Create());
        // selection() on the first radio gives the index of the checked one in the group, or -1
        // when none is checked.
        EXPECT_EQ(d.item(CDlgLanguage::IDC_ENGLISH).selection(), c.radio);
        // At most one radio is checked, and it is the one matching the code.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d.item(CDlgLanguage::IDC_ENGLISH + i).check(), i == c.radio ? 1 : 0);
        // OK gives the code of the radio, the empty code without one.
        d.item(CDlgLanguage::IDC_OK).click();
        EXPECT_EQ(d.Result(), IDOK);
        EXPECT_EQ(d.m_code, c.radio < 0 ? "" : c.code);
    }
    const char* codes[] = {"EN", "NO", "SE", "DK", "DE"};
    for (int i = 0; i < 5; ++i) {
        CDlgLanguage d;
        // "XX" matches no radio, so the click is the dialog's only choice, and OK must give that
        // radio's code and index.
        d.m_code = "XX";
        ASSERT_TRUE(d.Create());
        d.item(CDlgLanguage::IDC_ENGLISH + i).click();
        d.item(CDlgLanguage::IDC_OK).click();
        EXPECT_EQ(d.m_code, codes[i]);
        EXPECT_EQ(d.m_index, i);
    }
    CDlgLanguage d;
    d.m_code = "SE";
    ASSERT_TRUE(d.Create());
    // Radio 4 is clicked and then cancelled, so the code stays "SE".
    d.item(CDlgLanguage::IDC_ENGLISH + 4).click();
    d.item(CDlgLanguage::IDC_CANCEL).click();
    EXPECT_EQ(d.Result(), IDCANCEL);
    EXPECT_EQ(d.m_code, "SE");
}

TEST_F(SmallDialogsTest, ManualShotHelpGoesThroughTheCardTheOthersToTheProgram)
{
    // The card must exist before the manual shot dialog routes help through it.
    card.Create();
    auto manual = Manual(1, 1, 950);
    ASSERT_TRUE(manual->Create());
    PressHelp(manual.get(), manual->item(M::IDC_VALUE).widget());
    // Help on the value field reaches the card as two requests; the second carries the field's id.
    EXPECT_EQ(card.asked, (bvtest::HelpLog{{148, 2}, {M::IDC_VALUE, 3}}));

    // These two dialogs also have the card as parent, yet their help must not reach
    // CardWindow::WinHelp.
    CDlgShotProperty property(&card);
    ASSERT_TRUE(property.Create());
    PressHelp(&property, property.item(CDlgShotProperty::IDC_LOWEST).widget());
    CDlgLanguage language(&card);
    ASSERT_TRUE(language.Create());
    PressHelp(&language, language.item(CDlgLanguage::IDC_OK).widget());
    // The kit's own way: straight to the program's help, past the card.
    EXPECT_EQ(card.asked.size(), 2u);
    // All six requests reach the program's help in order: the card's two, passed on by its base
    // WinHelp, then the pairs from the other two dialogs.
    EXPECT_EQ(help.requests, (bvtest::HelpLog{{148, 2},
                                              {M::IDC_VALUE, 3},
                                              {157, 2},
                                              {CDlgShotProperty::IDC_LOWEST, 3},
                                              {161, 2},
                                              {CDlgLanguage::IDC_OK, 3}}));
}

TEST_F(SmallDialogsTest, AboutBoxInTheLanguage)
{
    CDlgAbout about;
    ASSERT_TRUE(about.Create());
    // Each text is compared with the loaded language's string for its key, not with fixed English.
    EXPECT_EQ(about.Caption(), texts.GetText("IDS_ABOUT_TITLE"));
    EXPECT_EQ(about.item(CDlgAbout::IDC_OK).text(), texts.GetText("IDS_ABOUT_OK"));
    EXPECT_EQ(about.item(CDlgAbout::IDC_VERSION).text(), texts.GetText("IDS_ABOUT_VER"));
    EXPECT_EQ(about.item(CDlgAbout::IDC_COPYRIGHT).text(), texts.GetText("IDS_ABOUT_COPYRIGHT"));
    // A non-empty version text shows that the key resolved to something.
    EXPECT_FALSE(about.item(CDlgAbout::IDC_VERSION).text().empty());
    SaveScreen(about, "range-about.png");
    about.item(CDlgAbout::IDC_OK).click();
    EXPECT_EQ(about.Result(), IDOK);
}

// Takes a picture of each dialog with preset values, the manual shot with series 2 selected, shot
// 7 and value 1150.
TEST_F(SmallDialogsTest, Screenshots)
{
    auto manual = Manual(2, 7, 1150);
    ASSERT_TRUE(manual->Create());
    SaveScreen(*manual, "manual-shot.png");
    CDlgShotProperty property;
    property.m_lowest = 1;
    ASSERT_TRUE(property.Create());
    SaveScreen(property, "shot-property.png");
    CDlgSimulate simulate;
    simulate.m_x = "12.5";
    simulate.m_y = "-3.0";
    ASSERT_TRUE(simulate.Create());
    SaveScreen(simulate, "simulate.png");
    CDlgLanguage language;
    language.m_code = "NO";
    ASSERT_TRUE(language.Create());
    SaveScreen(language, "language.png");
}

}  // namespace small_dialogs_test
