/*
 * Checks the two prompters that the kit's questions go through. The scripted prompter hands out
 * queued answers in order and logs every question, and the screen prompter converts file filters
 * and places real message boxes. ScopedPrompter makes a prompter the one that MessageBox and
 * CurrentPrompter() reach, so the scripted tests can compare its log, its unanswered count and its
 * pending count afterwards. The last test shows a real box over a main window and reads where it
 * stands from a polling timer, because the box's own run blocks the test until the box ends.
 */
#include "ModalGuard.h"
#include "QtApp.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/ScreenPrompter.h"
#include "platform/ui/ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(ScriptedPrompter, AnswersInOrderAndCountsWhatItCouldNotAnswer)
{
    ScriptedPrompter p;
    ScopedPrompter scoped(p);
    // Three answers are queued: a message, a file, then a colour. A question takes the front
    // answer only if it is of its own kind, so the folder question below finds the colour at the
    // front and goes unanswered without using it up.
    p.AnswerMessage(IDNO).AnswerFile("C:\\Data\\names.txt").AnswerColour(true, 0x0000FF);
    EXPECT_EQ(MessageBox("Save?", "BVRes", MessageIcon::Question, MessageButtons::YesNoCancel), IDNO);
    std::string path;
    FileRequest open;
    open.title = "Import";
    EXPECT_TRUE(CurrentPrompter().ChooseFile(open, path));
    EXPECT_EQ(path, "C:\\Data\\names.txt");
    // Next in the queue is a colour: a folder chooser gets no answer of its own.
    std::string chosen = "unchanged";
    EXPECT_FALSE(CurrentPrompter().ChooseFolder({"Folder", ""}, chosen));
    EXPECT_EQ(chosen, "unchanged");
    ColourRequest colour;
    colour.colour = 0x808080;
    EXPECT_TRUE(CurrentPrompter().ChooseColour(colour));
    EXPECT_EQ(colour.colour, 0x0000FFu);
    // Nothing queued: the box is answered with its default button.
    EXPECT_EQ(MessageBox("Delete?", {}, MessageIcon::Exclamation, MessageButtons::YesNo, 1), IDNO);
    // A beep asks nothing, so it is logged but neither answered nor counted as unanswered.
    CurrentPrompter().Beep(BeepKind::Stop);
    PrinterChoice printer;
    EXPECT_FALSE(CurrentPrompter().ChoosePrinter(printer));
    // The three unanswered questions are the folder, the second box and the printer. The beep is
    // not among them.
    EXPECT_EQ(p.Unanswered(), 3);
    EXPECT_EQ(p.Pending(), 0u);
    // Each line names the kind, what was asked and the result, with "(unanswered)" where the
    // prompter fell back. An empty title shows as [], and the folder's empty start path leaves two
    // spaces before the arrow.
    EXPECT_EQ(p.Log(), (std::vector<std::string>{
                           "Message Question YesNoCancel default 0 [BVRes] Save? -> 7",
                           "File [Import] -> C:\\Data\\names.txt",
                           "Folder [Folder] from  -> cancelled (unanswered)",
                           "Colour from 0x808080 -> 0x0000FF",
                           "Message Exclamation YesNo default 1 [] Delete? -> 7 (unanswered)",
                           "Beep 1",
                           "Printer -> cancelled (unanswered)",
                       }));
}

TEST(ScriptedPrompter, ColourQuestionKeepsTheCustomBoxes)
{
    ScriptedPrompter p;
    ScopedPrompter scoped(p);
    // Each colour answer also carries custom boxes as index and value pairs, and these are written
    // into customColours even when the answer is a cancel.
    p.AnswerColour(false, 0, {{3, 0x123456}}).AnswerColour(true, 0x00FF00, {{15, 0xABCDEF}, {16, 0x1}});
    ColourRequest r;
    r.colour = 0x0000FF;
    r.fullOpen = true;
    r.solidOnly = true;
    // All sixteen boxes start with the same value, so any box that changes shows which pair
    // landed.
    r.customColours.assign(16, 0xE0E0E0);
    // Cancelled: the colour stays, a box the user filled comes back.
    EXPECT_FALSE(CurrentPrompter().ChooseColour(r));
    EXPECT_EQ(r.colour, 0x0000FFu);
    EXPECT_EQ(r.customColours[3], 0x123456u);
    // Chosen; a box past the sixteen is no box.
    EXPECT_TRUE(CurrentPrompter().ChooseColour(r));
    EXPECT_EQ(r.colour, 0x00FF00u);
    EXPECT_EQ(r.customColours[3], 0x123456u);
    EXPECT_EQ(r.customColours[15], 0xABCDEFu);
    // The pair for index 16 is dropped rather than growing the vector.
    EXPECT_EQ(r.customColours.size(), 16u);
    // Questions() keeps the request as it stood when asked, so the second question already holds
    // what the first cancel wrote at index 3.
    EXPECT_EQ(p.Questions()[1].colour.customColours[3], 0x123456u);  // as asked
    // "full" and "solid" come from fullOpen and solidOnly, and "custom 16" is the number of boxes
    // passed in.
    EXPECT_EQ(p.Log(), (std::vector<std::string>{"Colour from 0x0000FF full solid custom 16 -> cancelled",
                                                 "Colour from 0x0000FF full solid custom 16 -> 0x00FF00"}));
}

// Pipe-separated name and pattern pairs become Qt's form. For example, *.* becomes *,
// "*.zip;*.bak" becomes "*.zip *.bak", and a trailing pipe is ignored. A name that already ends in
// a bracketed pattern keeps only one pattern list.
TEST(ScreenPrompter, FileFiltersInQtsForm)
{
    struct Case {
        const char* filter;
        const char* qt;
    };
    const Case cases[] = {
        {"Text files (*.txt)|*.txt|All files (*.*)|*.*", "Text files (*.txt);;All files (*)"},
        {"Backups|*.zip;*.bak|", "Backups (*.zip *.bak)"},
        {"Language files|*.bvt", "Language files (*.bvt)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileFilter(c.filter), c.qt) << c.filter;
}

// A box asked as the program opens, before the window manager has made any
// of its windows the active one (the notices of its files), stands over the
// program's main window, centred on it, not in the middle of the screen.
TEST(ScreenPrompter, ABoxAskedBeforeAnyWindowIsActiveStandsOverTheMainWindow)
{
    bvtest::QtApp();
    static const DialogTemplate kMain{.id = 1, .caption = "BVRes", .cx = 300, .cy = 200};
    Dialog main(kMain);
    main.setGeometry(20, 30, 500, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    SetMainWindow(&main);
    // With no active window, the box cannot take its parent from the active window, so it has to
    // fall back to the main window set just above.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* owner = nullptr;
    QPoint centre;
    // MessageBox blocks in its own loop, so a 10 ms timer started before it is what inspects the
    // box and rejects it once it is the active modal widget.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks that come before the box is up simply wait for the next tick.
        if (!box)
            return;
        poll.stop();
        owner = box->parentWidget();
        centre = box->frameGeometry().center();
        box->reject();
    });
    poll.start();
    const bvtest::ExpectModal box(ModalKind::Message);
    MessageBox("Filen er skrivebeskyttet");
    // Set back to none before main goes out of scope at the end of the test.
    SetMainWindow(nullptr);
    EXPECT_EQ(owner, &main);
    // The box counts as centred when its frame centre is at most 4 pixels from the main window's
    // centre, with the x and y differences added together.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 4) << centre.x() << "," << centre.y();
}

}  // namespace
