/*
 * Refuses modal runs that a test did not expect. A watch function installed when the program
 * starts is asked about each run: it allows the run when a live ExpectModal covers it or a live
 * ModalAnswerer will answer it. Otherwise it reports the run on standard error, records a test
 * failure and returns false. ExpectModal and ModalAnswerer add themselves to static lists when
 * constructed and remove themselves when destroyed, so what is allowed follows those objects'
 * lifetimes.
 */
#include "ModalGuard.h"

#include "platform/system/Codepage.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace bvtest {
namespace {

// What may run now. Tests, their timers and the runs they watch all live on
// the user-interface thread.
std::vector<const ExpectModal*>& Expected()
{
    // A function-local static is built on first use, so the list exists before kWatching's
    // initializer or any test object touches it, whatever the initialization order across files.
    static std::vector<const ExpectModal*> expected;
    return expected;
}
std::vector<const ModalAnswerer*>& Answerers()
{
    static std::vector<const ModalAnswerer*> answerers;
    return answerers;
}

std::string ClassName(const QWidget& window)
{
    const char* mangled = typeid(window).name();
    int status = 0;
    // __cxa_demangle returns malloc'd memory, which std::free releases. On failure, status is
    // nonzero or the pointer is null, and the mangled name is used instead. Because QWidget is
    // polymorphic, typeid yields the most-derived class.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

const char* KindName(platform::ModalKind kind)
{
    switch (kind) {
    case platform::ModalKind::Dialog: return "dialog";
    case platform::ModalKind::Message: return "message box";
    case platform::ModalKind::FileChooser: return "file chooser";
    case platform::ModalKind::FolderChooser: return "folder chooser";
    case platform::ModalKind::ColourChooser: return "colour chooser";
    case platform::ModalKind::PrinterChooser: return "printer chooser";
    case platform::ModalKind::PopupMenu: return "popup menu";
    }
    // Reached only for a kind value outside the enumerators listed.
    return "modal run";
}

bool Allowed(const platform::ModalRun& run)
{
    // Either list is enough to allow the run.
    const bool expected =
        std::any_of(Expected().begin(), Expected().end(), [&](const ExpectModal* e) { return e->Covers(run); }) ||
        std::any_of(Answerers().begin(), Answerers().end(),
                    [&](const ModalAnswerer* a) { return a->WillAnswer(run); });
    if (expected)
        return true;
    const std::string what = DescribeModalRun(run);
    // Said at once on standard error too: a test that goes on after it may
    // still stop somewhere the failure's report never comes from.
    std::fprintf(stderr, "Refused a %s that the test did not expect\n", what.c_str());
    std::fflush(stderr);
    ADD_FAILURE() << "A " << what
                  << " opened that the test did not expect: it was refused and ended as Escape ends it "
                     "(a ModalDriver or an ExpectModal says a test expects it)";
    return false;
}

// Every program that links this object watches from its start.
[[maybe_unused]] const bool kWatching = [] {
    platform::SetModalWatch(Allowed);
    return true;
}();

}  // namespace

ExpectModal::ExpectModal(std::initializer_list<int> templateIds) : m_templates(templateIds)
{
    Expected().push_back(this);
}

ExpectModal::ExpectModal(std::initializer_list<platform::ModalKind> kinds) : m_kinds(kinds)
{
    Expected().push_back(this);
}

// std::erase drops every entry equal to this object, so the list keeps no dangling pointer.
ExpectModal::~ExpectModal() { std::erase(Expected(), this); }

bool ExpectModal::Covers(const platform::ModalRun& run) const
{
    // A kind match covers runs of any template, but templates cover only dialogs: ExpectModal(133)
    // allows a dialog of template 133, not a message box.
    if (std::find(m_kinds.begin(), m_kinds.end(), run.kind) != m_kinds.end())
        return true;
    return run.kind == platform::ModalKind::Dialog &&
           std::find(m_templates.begin(), m_templates.end(), run.templateId) != m_templates.end();
}

int RunScripted(platform::Dialog& dialog, const std::function<void()>& script)
{
    // The expectation lives until DoModal returns, so it covers that template only while this
    // dialog runs.
    const ExpectModal expected(dialog.TemplateId());
    // A zero-delay timer fires only once DoModal's event loop processes events. With the dialog as
    // context, the script is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, script);
    return dialog.DoModal();
}

ModalAnswerer::ModalAnswerer() { Answerers().push_back(this); }

ModalAnswerer::~ModalAnswerer() { std::erase(Answerers(), this); }

std::string DescribeModalRun(const platform::ModalRun& run)
{
    std::string what = KindName(run.kind);
    // Without a window, only the kind and any text name the run.
    if (run.kind == platform::ModalKind::Dialog && run.window != nullptr)
        what += " " + ClassName(*run.window) + " (template " + std::to_string(run.templateId) + ")";
    if (!run.text.empty())
        what += " \"" + platform::Cp1252ToUtf8(run.text) + "\"";
    return what;
}

}  // namespace bvtest
