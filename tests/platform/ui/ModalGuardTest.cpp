// The test programs' guard against modal runs nobody scripted: a dialog, a
// box or chooser of the screen prompter or a popup menu that no ModalDriver
// answers and no ExpectModal lets run is refused at once, fails its test
// naming it, and ends as the user's Escape ends it; one the test expects
// runs as ever. Its own failures are caught here; a child of this test
// program shows a test that opens an unscripted dialog failing in well
// under a second instead of waiting for its time-out.
#include "ChildProgram.h"
#include "ModalDriver.h"
#include "ModalGuard.h"
#include "QtApp.h"
#include "ScopedEnv.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace modalguardtest {

using bvtest::ExpectModal;
using bvtest::ModalDriver;
using platform::ModalKind;

// Whether the text holds the part, for a readable failure.
testing::AssertionResult Holds(const std::string& text, const std::string& part)
{
    if (text.find(part) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << part << "\" is not in:\n" << text;
}

constexpr int kChoice = 907;
constexpr int kOther = 908;

const platform::DialogTemplate kChoiceTemplate{.id = kChoice, .caption = "Velg stevne", .cx = 120, .cy = 40};

class ChoiceDialog : public platform::Dialog {
public:
    ChoiceDialog() : Dialog(kChoiceTemplate) {}
    void OnCancel() override
    {
        cancelled = true;
        Dialog::OnCancel();
    }
    void showEvent(QShowEvent* event) override
    {
        shown = true;
        Dialog::showEvent(event);
    }
    bool cancelled = false;
    bool shown = false;
};

// What a test that expects the dialog does: it answers the dialog in front
// with OK from a timer, once the dialog's run has its loop going.
std::shared_ptr<void> AnsweredByATimer(std::shared_ptr<ExpectModal> expectation)
{
    auto context = std::make_shared<QObject>();
    QTimer::singleShot(0, context.get(), [] {
        if (auto* dialog = dynamic_cast<platform::Dialog*>(QApplication::activeModalWidget()))
            dialog->EndDialog(platform::IDOK);
    });
    return std::make_shared<std::pair<std::shared_ptr<QObject>, std::shared_ptr<ExpectModal>>>(context, expectation);
}

// Without the guard a run nobody answers would wait for good: after a while
// well past the guard's "at once", whatever still runs is ended, so that
// this test fails rather than hangs.
class EndWhatStillRuns {
public:
    EndWhatStillRuns()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(platform::IDABORT);
        });
        m_timer.start(5000);
    }

private:
    QTimer m_timer;
};

// The failures a step reports, caught rather than failing this test.
template <class Step>
std::vector<std::string> FailuresOf(Step step)
{
    testing::TestPartResultArray results;
    {
        const EndWhatStillRuns ended;
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        step();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        failures.push_back(results.GetTestPartResult(i).message());
    return failures;
}

TEST(ModalGuardTest, ADialogRunsOnlyWhereTheTestExpectsIt)
{
    bvtest::QtApp();
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> expect;
        bool runs;
    };
    const Case cases[] = {
        {"nothing expected", [] { return std::shared_ptr<void>(); }, false},
        {"its template expected", [] { return AnsweredByATimer(std::make_shared<ExpectModal>(kChoice)); }, true},
        {"another template expected", [] { return AnsweredByATimer(std::make_shared<ExpectModal>(kOther)); },
         false},
        {"every dialog expected",
         [] { return AnsweredByATimer(std::make_shared<ExpectModal>(ModalKind::Dialog)); }, true},
        {"only boxes expected", [] { return AnsweredByATimer(std::make_shared<ExpectModal>(ModalKind::Message)); },
         false},
        {"an expectation that has gone",
         [] {
             { ExpectModal gone(kChoice); }
             return AnsweredByATimer(nullptr);
         },
         false},
        {"the driver's next action",
         [] {
             auto driver = std::make_shared<ModalDriver>();
             driver->Next(kChoice, [](platform::Dialog& d) { d.EndDialog(platform::IDOK); });
             return std::shared_ptr<void>(driver);
         },
         true},
        // The driver would answer the choice only after another dialog.
        {"the driver's next action for another dialog",
         [] {
             auto driver = std::make_shared<ModalDriver>();
             driver->Cancel(kOther).Next(kChoice, [](platform::Dialog& d) { d.EndDialog(platform::IDOK); });
             return std::shared_ptr<void>(driver);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<void> expected = c.expect();
        ChoiceDialog dialog;
        int result = 0;
        QElapsedTimer took;
        took.start();
        const std::vector<std::string> failures = FailuresOf([&] { result = dialog.DoModal(); });
        if (c.runs) {
            EXPECT_EQ(result, platform::IDOK);
            EXPECT_TRUE(dialog.shown);
            EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
            continue;
        }
        // Refused before it showed, at once, as Escape without its OnCancel.
        EXPECT_LT(took.elapsed(), 1000);
        EXPECT_EQ(result, platform::IDCANCEL);
        EXPECT_FALSE(dialog.shown);
        EXPECT_FALSE(dialog.cancelled);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(Holds(failures[0], "dialog modalguardtest::ChoiceDialog (template 907) \"Velg stevne\""));
        EXPECT_TRUE(Holds(failures[0], "did not expect"));
    }
}

// The screen prompter's boxes and choosers and the frame's popup menu: a
// test that forgot its scripted prompter, or right-clicks without choosing,
// fails at once; one that expects them has them.
TEST(ModalGuardTest, BoxesChoosersAndPopupMenusToo)
{
    bvtest::QtApp();
    platform::SetPrompter(nullptr);  // the screen prompter
    // The offscreen platform's boxes answer themselves: here at once.
    const bvtest::ScopedEnv quick("BV_UNSEEN_ANSWER_MS", "0");
    auto askBox = [] {
        return platform::MessageBox("Slette stevnet?", {}, platform::MessageIcon::Question,
                                    platform::MessageButtons::YesNo);
    };
    int answer = 0;
    std::vector<std::string> failures = FailuresOf([&] { answer = askBox(); });
    EXPECT_EQ(answer, platform::IDNO);  // as Escape
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Holds(failures[0], "message box \"Slette stevnet?\""));
    {
        const ExpectModal boxes(ModalKind::Message);
        failures = FailuresOf([&] { answer = askBox(); });
        EXPECT_EQ(answer, platform::IDYES);  // its default button, unseen
        EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
    }

    std::string folder;
    bool chosen = true;
    failures = FailuresOf([&] { chosen = platform::CurrentPrompter().ChooseFolder({.title = "Mappe"}, folder); });
    EXPECT_FALSE(chosen);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Holds(failures[0], "folder chooser \"Mappe\""));

    enum { ID_COPY = 32797 };
    const platform::MenuItem menus[] = {{0, 0, "Popup"}, {1, ID_COPY, "&Kopier skytter"}};
    platform::FrameWnd frame;
    int copied = 0;
    frame.OnCommand(ID_COPY, [&copied] { ++copied; });
    int picked = -1;
    failures = FailuresOf([&] { picked = frame.TrackPopupMenu(menus, 0, QPoint(10, 10)); });
    EXPECT_EQ(picked, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Holds(failures[0], "popup menu"));
    {
        const ExpectModal menu(ModalKind::PopupMenu);
        QTimer::singleShot(0, &frame, [&frame] { frame.ChoosePopupItem(ID_COPY); });
        failures = FailuresOf([&] { picked = frame.TrackPopupMenu(menus, 0, QPoint(10, 10)); });
        EXPECT_EQ(picked, ID_COPY);
        EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
    }
    EXPECT_EQ(copied, 1);
}

// The child: a test that opens a dialog nobody scripted, as a screen that
// asks for a competition where the test meant none to be asked for.
TEST(ModalGuardChild, DISABLED_OpensAnUnscriptedDialog)
{
    bvtest::QtApp();
    ChoiceDialog dialog;
    std::printf("child: dialog %d\n", dialog.DoModal());
}

class ModalGuardRunTest : public bvtest::InTempFolder {};

// Without the guard the child waits in the dialog for good, and CTest ends
// it at its time-out; with it, the child's test fails in under a second,
// naming the dialog, and the program goes on to its end.
TEST_F(ModalGuardRunTest, ATestThatOpensAnUnscriptedDialogFailsAtOnceNamingIt)
{
    bvtest::ChildProgram child(
        bvtest::ChildProgram::ThisProgramRunning("ModalGuardChild.DISABLED_OpensAnUnscriptedDialog"),
        {"QT_QPA_PLATFORM=offscreen"}, folder.File("child.txt"));
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.WaitForEnd(), 1) << child.Output();
    const std::string output = child.Output();
    EXPECT_TRUE(Holds(output, "dialog modalguardtest::ChoiceDialog (template 907) \"Velg stevne\""));
    EXPECT_TRUE(Holds(output, "child: dialog 2"));
    std::smatch took;
    ASSERT_TRUE(std::regex_search(output, took,
                                  std::regex(R"(\[  FAILED  \] ModalGuardChild\.DISABLED_OpensAnUnscriptedDialog \((\d+) ms\))")))
        << output;
    EXPECT_LT(std::stoi(took[1]), 1000) << output;
}

}  // namespace modalguardtest
