#include "results/ui/FrameCommands.h"

#include "results/data/DataEvent.h"
#include "results/data/EventItems.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/base/ResForm.h"
#include "results/ui/forms/StartListMenu.h"

namespace results {

namespace R = MainFrmResources;
using M = StartListMenu;

// The frame's rules name the entry form's items by number.
static_assert(PopupItem::kLockEntries == M::ID_POPUP_LASLAG &&
              PopupItem::kUnlockEntries == M::ID_POPUP_FJERNLASINGAVLAG &&
              PopupItem::kLockResults == M::ID_POPUP_LASRESULTATER &&
              PopupItem::kUnlockResults == M::ID_POPUP_FJERNLASINGAVRESULTATER &&
              PopupItem::kCopy == M::ID_POPUP_KOPIERSKYTTER && PopupItem::kCut == M::ID_POPUP_KLIPPUTSKYTTER &&
              PopupItem::kPaste == M::ID_POPUP_LIMINNSKYTTER && PopupItem::kDelete == M::ID_POPUP_SLETTSKYTTER &&
              PopupItem::kOneCard == M::ID_POPUP_ETTSKYTEKORT && PopupItem::kRollCall == M::ID_POPUP_OPPROPSLISTE &&
              PopupItem::kRelayCards == M::ID_POPUP_SKYTEKORTFORLAGET &&
              PopupItem::kRelayList == M::ID_POPUP_LAGVISLISTE &&
              int(R::ID_POPUP_SOKOGBYTTSKYTTER) == int(M::ID_FIND_SHOOTER));

void FrameCommands::Build()
{
    // The handlers live as long as the frame whose table this is.
    CMainFrame* f = &m_frame;
    auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    std::vector<int> tabs;
    for (int id = R::ID_TAB_1; id <= R::ID_TAB_9; ++id)
        if (R::TabOfCommand(id) != 0)
            tabs.push_back(id);
    m_table = {
        {tabs, "FormSelChange", [f](int id) { f->FormSelChange(FORMID_MAINTAB, R::TabOfCommand(id), {}); }},
        {ids({R::ID_REFRESH, R::ID_OPPDATER}), "Refresh", [f](int) { f->RefreshBetweenTimers(REFRESH_ALL); }},
        {ids({R::ID_FIL_STEVNE}), "ChooseCompetition", [f](int) { f->Switch().ChooseCompetition(); }},
        {ids({R::ID_FIL_IMPORTERSKYTTERE, R::ID_FIL_IMPORTERLAG}), "ImportShooters",
         [f](int) { f->Import().ImportShooters(); }},
        {ids({R::ID_FIL_EKSPORTERSKYTTERE}), "ExportShooters", [f](int) { f->Files().ExportShooters(); }},
        {ids({R::ID_FIL_EKSPORTERLAG}), "ExportRelay", [f](int) { f->Files().ExportRelay(); }},
        {ids({R::ID_FIL_SORTERLAGNUMMER}), "RenumberRelays", [f](int) { f->Files().RenumberRelays(); }},
        {ids({R::ID_SOK, R::ID_POPUP_SOKOGBYTTSKYTTER}), "OpenFindDialog",
         [f](int) { f->Dialogs().OpenFindDialog(); }},
        {ids({R::ID_KONTROLL}), "OpenVerifyDialog", [f](int) { f->Dialogs().OpenVerifyDialog(); }},
        {ids({R::ID_FILE_PRINT}), "OnFilePrint", [f](int) { f->Files().OnFilePrint(); }},
        // "Utskrift" and "Sikkerhetskopi" are offered and do nothing.
        {ids({R::ID_UTSKRIFT, R::ID_SIKKERHETSKOPI}), "Nothing", [](int) {}},
        {ids({R::ID_HELP_FINDER}), "WinHelp", [f](int) { f->WinHelp(0, FrameHelp::kHelpFinder); }},
        {ids({R::ID_HELP}), "HelpForPlace", [f](int) { f->WinHelp(0, FrameHelp::kHelpPlace); }},
        {ids({R::ID_CONTEXT_HELP}), "HelpForPlace", [f](int) { f->WinHelp(0, platform::HELP_CONTROL_TOPIC); }},
        {ids({R::ID_APP_ABOUT}), "OnAppAbout", [f](int) { f->App().OnAppAbout(); }},
        {ids({R::ID_APP_EXIT}), "Exit", [f](int) { f->close(); }},
        // Alt+Up and Alt+Down step the target wherever the focus is, the
        // tree's as it is at the start too: the results form takes them on
        // the results tab, the start list on the entries tab.
        {ids({R::ID_PREV_TARGET, R::ID_NEXT_TARGET}), "StepTarget",
         [f](int id) {
             for (FormId form : {FORMID_RES, FORMID_START})
                 if (CResForm* placed = f->Panes().PlacedForm(form); placed && placed->OnCmdMsg(id))
                     return;
         }},
        {ids({R::ID_NEXT_PANE}), "OnNextPane", [f](int) { f->Panes().OnNextPane(true); }},
        {ids({R::ID_PREV_PANE}), "OnNextPane", [f](int) { f->Panes().OnNextPane(false); }},
    };
}

void FrameCommands::Register()
{
    Build();
    for (const FrameCommand& c : m_table)
        for (int id : c.ids)
            m_frame.OnCommand(id, [this, &c, id] { m_frame.RunCommand(c, id); });
}

// ---- The entry form's right-click menu

PopupPlace FrameCommands::PlaceNow()
{
    CMainFrame& f = m_frame;
    CBVResApp& app = f.App();
    PopupPlace place{.tab = f.Ctx(kCtxTab),
                     .treeLevel = f.Ctx(kCtxTreeLevel),
                     .teams = f.Ctx(kCtxEvent) == EVENT_TEAMS,
                     .clipboardFull = app.shooterClipboard.CanPaste()};
    if (CDataEvent* event = place.teams ? nullptr : app.comp.GetEvent(f.Ctx(kCtxEvent)))
        place.relayFlags = ::ReadItem(event->Settings(), EventItems::RelayFlags(f.Ctx(kCtxRelay)));
    return place;
}

bool FrameCommands::Greyed(int id)
{
    // The target keys step the start list's target: nothing to step where
    // neither the start list nor the card is shown.
    if (id == R::ID_PREV_TARGET || id == R::ID_NEXT_TARGET)
        return !m_frame.Panes().PlacedForm(FORMID_RES) && !m_frame.Panes().PlacedForm(FORMID_START);
    // The bars ask for their commands' states all the time: the place is
    // read only for the menu's items.
    for (const PopupRule& rule : PopupRules())
        if (rule.id == id)
            return rule.greyed(PlaceNow());
    return false;
}

}  // namespace results
