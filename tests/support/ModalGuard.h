#pragma once
// A test program with windows fails a test at once on a modal run its
// script did not expect (a kit dialog, a box or chooser of the screen
// prompter, a popup menu): the run is refused, ends as the user's Escape
// ends it, and the test fails naming the dialog's class, template and
// caption. Without it, a dialog that nobody answers waits for a user who
// never comes, and the test sits until CTest's time-out, which reports a
// time-out instead of the fault.
//
// A test says which runs it expects:
//   - a ModalDriver's next action (ModalDriver.h) answers the dialog of its
//     template;
//   - RunScripted runs a dialog the test made with the test's script;
//   - an ExpectModal lets the dialogs of a template, or the runs of a kind,
//     run while it lives: a dialog the test runs itself with DoModal and a
//     script from a timer, one a hook or a timer of the test answers, the
//     screen prompter's boxes that answer themselves unseen, a popup menu
//     the test chooses from.
// Every test program that links the window kit has the guard
// (bv_test_modal_guard in cmake/BvBuild.cmake's bv_test_dir).
#include "platform/ui/ModalWatch.h"

namespace platform {
class Dialog;
}

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace bvtest {

class ExpectModal {
public:
    // The kit's dialogs of these templates.
    explicit ExpectModal(std::initializer_list<int> templateIds);
    explicit ExpectModal(int templateId) : ExpectModal({templateId}) {}
    // Every run of these kinds (dialogs: whatever their template).
    explicit ExpectModal(std::initializer_list<platform::ModalKind> kinds);
    explicit ExpectModal(platform::ModalKind kind) : ExpectModal({kind}) {}
    ~ExpectModal();
    ExpectModal(const ExpectModal&) = delete;
    ExpectModal& operator=(const ExpectModal&) = delete;

    bool Covers(const platform::ModalRun& run) const;

private:
    std::vector<int> m_templates;
    std::vector<platform::ModalKind> m_kinds;
};

// One who answers modal runs as they come (the ModalDriver): asked whether
// it will answer a run before the run is refused.
class ModalAnswerer {
public:
    virtual bool WillAnswer(const platform::ModalRun& run) const = 0;

protected:
    ModalAnswerer();
    virtual ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
};

// Runs the kit's dialog modally, as the test expects it to, with the test's
// script, which runs once the dialog's own loop has started; the result it
// was ended with.
int RunScripted(platform::Dialog& dialog, const std::function<void()>& script);

// How a failure names a run: "dialog CDlgCompChoice (template 133)
// \"Velg stevne\"", "message box \"Vil du ...\"", "popup menu".
std::string DescribeModalRun(const platform::ModalRun& run);

}  // namespace bvtest
