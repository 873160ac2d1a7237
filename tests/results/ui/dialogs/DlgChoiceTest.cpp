// The query box as the forms ask it: its title, lines and answer buttons,
// and the string id it gives back, driven by control id in its modal run.
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "results/data/ResStrings.h"
#include "results/ui/dialogs/DlgChoice.h"

#include <QRect>

#include <array>
#include <functional>
#include <string>

namespace dlgchoicetest {

using results::CDlgChoice;
using D = CDlgChoice;
using Lines = std::array<std::string, 4>;

// Line index 0 to 3 maps to the four line controls in order, so ShownLines reads them top to
// bottom.
constexpr int kLineIds[4] = {D::IDC_LINE1, D::IDC_LINE2, D::IDC_LINE3, D::IDC_LINE4};
// Button ids from left to right; the index here is the same place index used in Case::labels and
// in the loop further down.
constexpr int kButtonIds[3] = {D::IDC_BUTTON1, D::IDC_BUTTON2, D::IDC_BUTTON3};
// Marks Case::press as "send Esc to the dialog" instead of a click; it is checked before any item
// lookup, so it is never passed to d.item.
constexpr int kEscape = -1;

class ChoiceBoxTest : public bvtest::ResDialogTest {
protected:
    // Reads all four line controls, blank ones included, so an expected Lines value also checks
    // that unused lines are empty.
    static Lines ShownLines(platform::Dialog& d)
    {
        Lines lines;
        for (int i = 0; i < 4; ++i)
            lines[static_cast<size_t>(i)] = d.item(kLineIds[i]).text();
        return lines;
    }
    // Button geometry, compared between two modal runs to check that a hidden button keeps its
    // place.
    static QRect Place(platform::Dialog& d, int id) { return d.item(id).widget()->geometry(); }
};

TEST_F(ChoiceBoxTest, TheFormsQuestionsShowTheirTextsAndGiveThePressedButtonsId)
{
    using results::ResString;
    struct Case {
        const char* what;
        std::function<int(CDlgChoice&)> ask;
        const char* caption;
        Lines lines;
        // A nullptr label means the button at that place must be hidden.
        std::array<const char*, 3> labels;  // nullptr: hidden
        int press;                          // a button's control id, or Esc
        int answer;
        // When set, the dialog is saved to this file before the press.
        const char* screen = nullptr;
    };
    // The answer is the id passed for the pressed place: in the first case button 2 gives the
    // second id, 10007, and in the third case button 3 gives the third id, 10002. A middle id of 0
    // hides the middle button, and Esc gives 0.
    const Case cases[] = {
        {"a typed start number with a shooter",
         [](CDlgChoice& box) { return box.Ask(0, results::IDS_ASK_CHANGE_SHOOTER, 10003, 10007, 10002); },
         "BVRes",
         {"Vil du endre skytteren p\xE5", "dette startnummeret?", "", ""},
         {"&Ny", "&Endre", "&Avbryt"},
         D::IDC_BUTTON2,
         10007},
        {"copy of an entry with shots",
         [](CDlgChoice& box) { return box.Ask(0, results::IDS_NAMES_ONLY, 10010, 0, 10002); },
         "BVRes",
         {"Klipp og lim funksjoner", "behandler bare navn.", "Resultater endres ikke!", ""},
         {"&Fortsett", nullptr, "&Avbryt"},
         D::IDC_BUTTON1,
         10010,
         "bvres-query.png"},
        {"paste onto an occupied target",
         [](CDlgChoice& box) { return box.Ask(0, results::IDS_TARGET_OCCUPIED, 10004, 0, 10002); },
         "BVRes",
         {"Det er registrert en skytter", "p\xE5 skiven!", "", ""},
         {"&Fjern", nullptr, "&Avbryt"},
         D::IDC_BUTTON3,
         10002},
        {"deleting a club, titled with its name",
         [](CDlgChoice& box) {
             // AskTexts takes the caption as its first argument, so the title is the club's name
             // rather than "BVRes".
             return box.AskTexts("Skytterlag \xD8st", ResString(results::IDS_ASK_REMOVE_CLUB), 10004, 0, 10002);
         },
         "Skytterlag \xD8st",
         {"Vil du fjerne foreningen?", "", "", ""},
         {"&Fjern", nullptr, "&Avbryt"},
         D::IDC_BUTTON1,
         10004},
        {"a swap left with Esc",
         [](CDlgChoice& box) { return box.AskText(0, "Bytt 1:5 med 2:7?", 10011, 0, 10002); },
         "BVRes",
         {"Bytt 1:5 med 2:7?", "", "", ""},
         {"&Bytt", nullptr, "&Avbryt"},
         kEscape,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The action is queued before the modal run starts and runs inside it; it captures c by
        // reference, which stays valid until c.ask returns.
        driver.Next(D::IDD, [&c](platform::Dialog& d) {
            EXPECT_EQ(d.Caption(), c.caption);
            EXPECT_EQ(ShownLines(d), c.lines);
            for (int place = 0; place < 3; ++place) {
                platform::Control button = d.item(kButtonIds[place]);
                const char* label = c.labels[static_cast<size_t>(place)];
                EXPECT_EQ(button.visible(), label != nullptr) << place + 1;
                if (label != nullptr)
                    EXPECT_EQ(button.text(), label);
            }
            // The hidden default control must stay invisible in every case.
            EXPECT_FALSE(d.item(D::IDC_HIDDEN_DEFAULT).visible());
            if (c.screen != nullptr)
                SaveScreen(d, c.screen);
            if (c.press == kEscape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.item(c.press).click();
        });
        // Each case uses a fresh box.
        CDlgChoice box;
        EXPECT_EQ(c.ask(box), c.answer);
    }
    // No message box was asked through the fixture's prompter in any case.
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST_F(ChoiceBoxTest, FiveLinesShowFourAndAnUnusedMiddleButtonLeavesItsPlaceEmpty)
{
    QRect middle;
    QRect right;
    // The first run has all three buttons in use, so it records where the middle and right buttons
    // sit; pressing button 2 returns 10007.
    driver.Next(D::IDD, [&](platform::Dialog& d) {
        middle = Place(d, D::IDC_BUTTON2);
        right = Place(d, D::IDC_BUTTON3);
        d.item(D::IDC_BUTTON2).click();
    });
    CDlgChoice all;
    EXPECT_EQ(all.Ask(0, results::IDS_ASK_CHANGE_SHOOTER, 10003, 10007, 10002), 10007);

    // The second run is given five lines, of which only "1" to "4" are shown.
    driver.Next(D::IDD, [&](platform::Dialog& d) {
        EXPECT_EQ(ShownLines(d), (Lines{"1", "2", "3", "4"}));
        EXPECT_FALSE(d.item(D::IDC_BUTTON2).visible());
        // Button 3 keeps its place on the right and nothing moves into the middle.
        EXPECT_EQ(Place(d, D::IDC_BUTTON3), right);
        // Neither remaining button may overlap the place the middle button had.
        for (int id : {D::IDC_BUTTON1, D::IDC_BUTTON3})
            EXPECT_FALSE(Place(d, id).intersects(middle)) << id;
        d.item(D::IDC_BUTTON3).click();
    });
    CDlgChoice outer;
    // AskText splits the text at "\n"; pressing button 3 returns its id, 10002.
    EXPECT_EQ(outer.AskText(0, "1\n2\n3\n4\n5", 10010, 0, 10002), 10002);
}

TEST_F(ChoiceBoxTest, OnlyAnAnswerButtonAnswersAndTheBoxAsksAgainAfresh)
{
    // The same box is run twice, so the second run must not keep anything from the first.
    CDlgChoice box;
    // Enter away from the answers, then the close box: no answer.
    driver.Next(D::IDD, [](platform::Dialog& d) {
        // Focus is moved off the answer buttons, so Return must not end the dialog.
        d.item(D::IDC_LINE1).widget()->setFocus();
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    // Closing the box gives 0 from Ask, and Result reports IDCANCEL.
    EXPECT_EQ(box.Ask(0, results::IDS_TARGET_OCCUPIED, 10004, 0, 10002), 0);
    EXPECT_EQ(box.Result(), platform::IDCANCEL);

    // The same box asked again shows the new question; Enter on a focused
    // answer presses it. (A driver acts on a dialog once: a second one
    // answers the box's second run.)
    bvtest::ModalDriver again;
    again.Next(D::IDD, [](platform::Dialog& d) {
        EXPECT_EQ(d.item(D::IDC_LINE1).text(), "Vil du fjerne foreningen?");
        EXPECT_EQ(d.item(D::IDC_LINE2).text(), "");
        EXPECT_TRUE(d.item(D::IDC_BUTTON2).visible());
        bvtest::Activate(&d);
        d.item(D::IDC_BUTTON2).focus();
        QTest::keyClick(&d, Qt::Key_Return);
        // If Enter did not press the button, the failure is recorded and the button is clicked, so
        // the modal run still ends.
        if (d.isVisible()) {
            ADD_FAILURE() << "Enter on the focused answer did not press it";
            d.item(D::IDC_BUTTON2).click();
        }
    });
    // The focused middle button returns its id, 10011.
    EXPECT_EQ(box.Ask(0, results::IDS_ASK_REMOVE_CLUB, 10004, 10011, 10002), 10011);
    // Confirms that the second driver's action did run.
    EXPECT_TRUE(again.Done());
}

}  // namespace dlgchoicetest
