// A stop the system asks for (SIGTERM, SIGINT, SIGHUP) while the program asks the user
// something: a program of the kit's own, this test program run again as a
// process on the offscreen platform, is stopped with a message box, a
// modal dialog, a box over a dialog, a folder chooser or a popup menu open.
// The modal run ends as cancelled, the code that asked goes on as after
// Escape (a box asked after the stop answers so at once), the program's own
// close runs after that, back in its main loop, and the program exits 0.
#include "ChildProgram.h"
#include "ModalGuard.h"
#include "QtApp.h"
#include "ScopedEnv.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/ProgramRun.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/QuitRequest.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace programstop {

using bvtest::ChildProgram;

// The child's case, in its environment.
constexpr const char* kCase = "BV_STOP_CASE";

// What the child says, one line each, on standard output.
void Say(const std::string& line)
{
    std::printf("child: %s\n", line.c_str());
    std::fflush(stdout);
}

// "asking" once the modal run that follows has its loop going: the stop
// comes while the user is being asked.
void SayAskingInsideTheRun()
{
    QTimer::singleShot(0, [] { Say("asking"); });
}

const platform::ControlTemplate kNameControls[] = {
    {.id = 1001, .kind = platform::ControlKind::Edit, .row = 0, .col = 0},
};
const platform::DialogTemplate kNameDialog{.id = 901, .cx = 120, .cy = 40, .controls = kNameControls};

// A dialog of the kit whose Cancel would store what was typed, and whose
// screen may ask a box of its own while it runs.
class NameDialog : public platform::Dialog {
public:
    explicit NameDialog(std::function<void(NameDialog&)> running) : Dialog(kNameDialog), m_running(std::move(running)) {}
    bool OnInitDialog() override
    {
        item(1001).setText("Kari Nord");
        QTimer::singleShot(0, this, [this] { m_running(*this); });
        return Dialog::OnInitDialog();
    }
    void OnCancel() override
    {
        Say("stored on cancel");
        Dialog::OnCancel();
    }

private:
    std::function<void(NameDialog&)> m_running;
};

int AskBox(const char* text, platform::MessageButtons buttons)
{
    return platform::MessageBox(text, {}, platform::MessageIcon::Question, buttons);
}

// Each case asks something from the child's main loop and says what came back.
const std::map<std::string, std::function<void(QWidget&)>> kAsks = {
    {"box",
     [](QWidget&) {
         SayAskingInsideTheRun();
         Say("box " + std::to_string(AskBox("Lagre endringene?", platform::MessageButtons::YesNoCancel)));
         Say("then " + std::to_string(AskBox("Slette stevnet?", platform::MessageButtons::YesNo)));
     }},
    {"dialog",
     [](QWidget&) {
         NameDialog dialog([](NameDialog&) { Say("asking"); });
         Say("dialog " + std::to_string(dialog.DoModal()));
     }},
    {"box over dialog",
     [](QWidget&) {
         // The screen ends its dialog with OK after its box, whatever the box said.
         NameDialog dialog([](NameDialog& d) {
             SayAskingInsideTheRun();
             Say("box " + std::to_string(AskBox("Er navnet riktig?", platform::MessageButtons::OkCancel)));
             d.EndDialog(platform::IDOK);
         });
         Say("dialog " + std::to_string(dialog.DoModal()));
     }},
    {"folder",
     [](QWidget&) {
         SayAskingInsideTheRun();
         std::string folder;
         const bool chosen = platform::CurrentPrompter().ChooseFolder({.title = "Mappe"}, folder);
         Say(std::string("folder ") + (chosen ? "chosen" : "cancelled"));
     }},
    {"popup menu",
     [](QWidget& window) {
         QMenu menu(&window);
         menu.addAction("Slett");
         SayAskingInsideTheRun();
         Say(std::string("menu ") + (menu.exec(window.mapToGlobal(QPoint(10, 10))) ? "chosen" : "closed"));
     }},
};

// The child: the case's question asked from the main loop, and the stop
// closing the window, as the programs' stops close their frames.
TEST(ProgramStopChild, DISABLED_Run)
{
    const char* which = std::getenv(kCase);
    ASSERT_TRUE(which && kAsks.count(which));
    // Nobody answers: the stop ends what is asked.
    const bvtest::ExpectModal asked(
        {platform::ModalKind::Dialog, platform::ModalKind::Message, platform::ModalKind::FolderChooser});
    static int argc = 1;
    static char name[] = "StopChild";
    static char* argv[] = {name, nullptr};
    // Without a display the run chooses the offscreen platform; the choice is
    // given back at the end, as the test program's check of the environment wants.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    bvtest::ScopedEnv chosen("QT_QPA_PLATFORM", platform ? platform : "");
    platform::ProgramRun run(argc, argv);
    QWidget window;
    window.resize(300, 200);
    window.show();
    run.OnStop([&window] {
        Say("stop");
        window.close();
    });
    QTimer::singleShot(0, &window, [&window, which] { kAsks.at(which)(window); });
    Say("exit " + std::to_string(run.Exec()));
}

// The child's lines, in order.
std::vector<std::string> ChildLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = output.find("child: ", at)) != std::string::npos) {
        at += 7;
        const size_t end = output.find('\n', at);
        lines.push_back(output.substr(at, end - at));
    }
    return lines;
}

class ProgramStopTest : public bvtest::InTempFolder {};

TEST_F(ProgramStopTest, AStopEndsTheProgramWhileItAsksTheUser)
{
    struct Case {
        const char* ask;
        std::vector<std::string> lines;  // after "asking"
        bool display = true;  // false: started where there is no display
        int signal = SIGTERM;
    };
    const Case cases[] = {
        // Cancel, then the next box answers No at once without showing.
        {"box", {"box 2", "then 7", "stop", "exit 0"}},
        {"dialog", {"dialog 2", "stop", "exit 0"}},
        // The box is cancelled and the dialog ends with Cancel although its
        // screen asked for OK after the box.
        {"box over dialog", {"box 2", "dialog 2", "stop", "exit 0"}},
        // Ctrl+C, and the end of the session the program runs in.
        {"folder", {"folder cancelled", "stop", "exit 0"}, true, SIGINT},
        {"popup menu", {"menu closed", "stop", "exit 0"}, true, SIGHUP},
        // Without a display to show its windows on, the program runs on the
        // offscreen platform and says so, rather than ending at start.
        {"dialog", {"dialog 2", "stop", "exit 0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ask) + (c.display ? "" : ", no display") + ", signal " + std::to_string(c.signal));
        std::vector<std::string> env = {std::string(kCase) + "=" + c.ask,
                                        // Nobody answers: only the stop ends the question.
                                        "BV_UNSEEN_ANSWER_MS=600000"};
        if (c.display)
            env.push_back("QT_QPA_PLATFORM=offscreen");
        else
            env.insert(env.end(), {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
        ChildProgram child(ChildProgram::ThisProgramRunning("ProgramStopChild.DISABLED_Run"), env,
                           folder.File("child.txt"));
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.WaitForText("child: asking\n")) << child.Output();
        child.Signal(c.signal);
        EXPECT_EQ(child.WaitForEnd(), 0) << child.Output();
        std::vector<std::string> lines = {"asking"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(ChildLines(child.Output()), lines) << child.Output();
        // The second box was never shown: the stop answered it.
        EXPECT_EQ(child.Output().find("Slette stevnet?"), std::string::npos);
        EXPECT_EQ(child.Output().find("No display: StopChild runs on Qt's offscreen platform") != std::string::npos,
                  !c.display)
            << child.Output();
    }
}

// In one process: after a stop, every question answers as Escape would,
// and a dialog ended by the stop keeps Cancel whatever its screen says.
TEST(QuitRequestTest, QuestionsAfterAStopAnswerAsEscapeWithoutShowing)
{
    bvtest::QtApp();
    platform::EndModalRunsForQuit();
    struct Case {
        platform::MessageButtons buttons;
        int answer;
    };
    for (const Case& c : {Case{platform::MessageButtons::Ok, platform::IDOK},
                          Case{platform::MessageButtons::OkCancel, platform::IDCANCEL},
                          Case{platform::MessageButtons::YesNo, platform::IDNO},
                          Case{platform::MessageButtons::YesNoCancel, platform::IDCANCEL}})
        EXPECT_EQ(AskBox("?", c.buttons), c.answer);
    std::string chosen;
    EXPECT_FALSE(platform::CurrentPrompter().ChooseFile({.title = "Fil"}, chosen));
    platform::ColourRequest colour;
    EXPECT_FALSE(platform::CurrentPrompter().ChooseColour(colour));
    bool ran = false;
    NameDialog dialog([&ran](NameDialog&) { ran = true; });
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    EXPECT_FALSE(ran);
    platform::ForgetQuitRequest();
}

}  // namespace programstop
