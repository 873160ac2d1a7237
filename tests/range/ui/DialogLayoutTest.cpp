// Every dialog of the range control, opened at its first size on a running
// range in each of the five languages, shows all its controls whole: no text
// cut, no two controls over each other, none outside the dialog, and the
// dialog within a screen of 800 x 600.
#include "LayoutCheck.h"
#include "ScreenFit.h"
#include "WindowRange.h"

#include "line/ui/BVSWLoad.h"
#include "range/ui/DlgAsk.h"
#include "range/ui/DlgLineSpy.h"
#include "range/ui/dialogs/DlgFinal.h"
#include "range/ui/dialogs/DlgInput.h"
#include "range/ui/dialogs/DlgLC.h"
#include "range/ui/dialogs/DlgLaneSel.h"
#include "range/ui/dialogs/DlgLift.h"
#include "range/ui/dialogs/DlgManual.h"
#include "range/ui/dialogs/DlgName.h"
#include "range/ui/dialogs/DlgPrint.h"
#include "range/ui/dialogs/DlgRelay.h"
#include "range/ui/dialogs/DlgSend.h"
#include "range/ui/dialogs/DlgShotProperty.h"
#include "range/ui/dialogs/DlgSimulate.h"
#include "range/ui/dialogs/DlgStatus.h"
#include "range/ui/scorecard/DlgCard.h"
#include "range/ui/setup/DlgAbout.h"
#include "range/ui/setup/DlgBusy.h"
#include "range/ui/setup/DlgComp.h"
#include "range/ui/setup/DlgDefComp.h"
#include "range/ui/setup/DlgDefLane.h"
#include "range/ui/setup/DlgInterface.h"
#include "range/ui/setup/DlgLanguage.h"
#include "range/ui/setup/DlgMedia.h"
#include "range/ui/setup/DlgProgram.h"

#include <functional>
#include <memory>

namespace {

using bvtest::RangeFolderSetup;
using Make = std::function<std::unique_ptr<platform::Dialog>(CMainFrame&)>;

// One dialog to check: the name the trace reports when a check fails, and a factory that builds
// the dialog on the running frame.
struct DialogCase {
    const char* name;
    Make make;
};

// Builds a D from the given arguments and hands it back as its platform::Dialog base, so every
// factory in the table has the same return type.
template <typename D, typename... A>
std::unique_ptr<platform::Dialog> New(A&&... args)
{
    return std::make_unique<D>(std::forward<A>(args)...);
}

// Each entry builds its dialog from what the frame holds. The competition choice gets a callback
// that answers false for every number. The interface gets empty FrameHooks.
const DialogCase kDialogs[] = {
    {"question box", [](CMainFrame& f) { return New<CDlgAsk>(f.Window()); }},
    {"line monitor", [](CMainFrame& f) { return New<CDlgLineSpy>(f.Window(), f.Objects()); }},
    {"final marking", [](CMainFrame& f) { return New<CDlgFinal>(f.Objects(), f.Range(), f.Window()); }},
    {"input", [](CMainFrame& f) { return New<CDlgInput>(f.Window()); }},
    {"light", [](CMainFrame& f) { return New<CDlgLC>(f.Objects(), f.Range(), f.Window()); }},
    {"lane selection", [](CMainFrame& f) { return New<CDlgLaneSel>(f.Window()); }},
    {"lift", [](CMainFrame& f) { return New<CDlgLift>(f.Window()); }},
    {"manual shot", [](CMainFrame& f) { return New<CDlgManual>(f.Window(), f.Objects().programs); }},
    {"names", [](CMainFrame& f) { return New<CDlgName>(f.Objects(), f.Window()); }},
    {"print", [](CMainFrame& f) { return New<CDlgPrint>(f.Window(), f.Objects().Options()); }},
    {"new shooters", [](CMainFrame& f) { return New<CDlgRelay>(f.Objects(), f.Window()); }},
    {"send", [](CMainFrame& f) { return New<CDlgSend>(f.Window(), f.Objects().Options()); }},
    {"shot property", [](CMainFrame& f) { return New<CDlgShotProperty>(f.Window()); }},
    {"simulation", [](CMainFrame& f) { return New<CDlgSimulate>(f.Window()); }},
    {"unit status", [](CMainFrame& f) { return New<CDlgStatus>(f.Objects(), f.Range(), f.Window()); }},
    {"score card", [](CMainFrame& f) { return New<CDlgCard>(f.Objects(), f.Range(), f.Window()); }},
    {"about", [](CMainFrame& f) { return New<CDlgAbout>(f.Window()); }},
    {"port search", [](CMainFrame& f) { return New<CDlgBusy>(f.Window()); }},
    {"competition choice", [](CMainFrame& f) { return New<CDlgComp>(f.Window(), f.Objects(), [](int) { return false; }); }},
    {"competition settings",
     [](CMainFrame& f) { return New<CDlgDefComp>(f.Window(), f.Objects(), f.Objects().CompetitionNumber()); }},
    {"lane settings", [](CMainFrame& f) { return New<CDlgDefLane>(f.Objects(), f.Window()); }},
    {"interface", [](CMainFrame& f) { return New<CDlgInterface>(f.Window(), f.Objects(), CDlgInterface::FrameHooks{}); }},
    {"language", [](CMainFrame& f) { return New<CDlgLanguage>(f.Window()); }},
    {"external media", [](CMainFrame& f) { return New<CDlgMedia>(f.Objects(), f.Range(), f.Window()); }},
    {"program editor", [](CMainFrame& f) { return New<CDlgProgram>(f.Objects().settings.Config(), f.Window()); }},
    {"software loader", [](CMainFrame& f) { return New<CBVSWLoad>(f.Window()); }},
};

class DialogLayoutTest : public bvtest::WindowRangeTest {};

// Each dialog is checked in each language, so a text that fits in one language but is longer in
// another still fails here.
TEST_F(DialogLayoutTest, EveryDialogShowsItsControlsWholeInEveryLanguage)
{
    RangeFolderSetup setup;
    setup.autoSend = false;
    // The range folder is made before the program starts, with automatic sending off.
    bvtest::MakeRangeFolder(setup);
    StartProgram();
    // The languages in this order; each is loaded into the frame's own table before any dialog of
    // that pass is built.
    for (const char* language : {"NO", "DK", "SE", "EN", "DE"}) {
        SCOPED_TRACE(language);
        // Only a negative result stops the test here; a load that returns 0 passes.
        ASSERT_GE(Frame().Objects().language.Load(".\\BVRange.bvt", language), 0);
        for (const DialogCase& c : kDialogs) {
            // With the language's trace above it, a failure names both the language and the
            // dialog.
            SCOPED_TRACE(c.name);
            // A new dialog on every pass; the unique_ptr frees it when the pass ends, so no dialog
            // outlives its language.
            std::unique_ptr<platform::Dialog> dlg = c.make(Frame());
            // A dialog that cannot be created stops the test, since the layout checks below need
            // its widgets.
            ASSERT_TRUE(dlg->Create());
            // Shown before the checks, so they see the dialog as it would be on the screen.
            dlg->ShowWindow();
            // Whole: no text cut, no two controls over each other and none outside the dialog.
            EXPECT_TRUE(bvtest::LaysOutWhole(dlg.get()));
            // The dialog must fit within a screen of 800 x 600.
            EXPECT_TRUE(bvtest::FitsScreen(dlg.get()));
            // Hidden again before the next dialog is made, so only one dialog of the table is
            // shown at a time.
            dlg->ShowWindow(false);
        }
    }
    prompter.Log();
}

}  // namespace
