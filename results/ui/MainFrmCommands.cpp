// The main frame's command table: every command of menu 128, the tool bar
// and the accelerators that the frame answers, with the handler it runs;
// the find and data check dialogs, one of each; and the greying of the
// entry form's right-click menu. A command in no entry has no handler and
// shows disabled (the edit commands, and the keys only the forms answer).
#include "platform/ui/Prompter.h"
#include "results/data/DataEvent.h"
#include "results/data/EventItems.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/MainFrmResources.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/forms/FormStart.h"

namespace results {

namespace R = MainFrmResources;

// The frame's rules name the entry form's items by number.
static_assert(PopupItem::kLockEntries == CFormStart::ID_POPUP_LASLAG &&
              PopupItem::kUnlockEntries == CFormStart::ID_POPUP_FJERNLASINGAVLAG &&
              PopupItem::kLockResults == CFormStart::ID_POPUP_LASRESULTATER &&
              PopupItem::kUnlockResults == CFormStart::ID_POPUP_FJERNLASINGAVRESULTATER &&
              PopupItem::kCopy == CFormStart::ID_POPUP_KOPIERSKYTTER &&
              PopupItem::kCut == CFormStart::ID_POPUP_KLIPPUTSKYTTER &&
              PopupItem::kPaste == CFormStart::ID_POPUP_LIMINNSKYTTER &&
              PopupItem::kDelete == CFormStart::ID_POPUP_SLETTSKYTTER &&
              PopupItem::kOneCard == CFormStart::ID_POPUP_ETTSKYTEKORT &&
              PopupItem::kRollCall == CFormStart::ID_POPUP_OPPROPSLISTE &&
              PopupItem::kRelayCards == CFormStart::ID_POPUP_SKYTEKORTFORLAGET &&
              PopupItem::kRelayList == CFormStart::ID_POPUP_LAGVISLISTE &&
              R::ID_POPUP_SOKOGBYTTSKYTTER == CFormStart::ID_FIND_SHOOTER);

void CMainFrame::BuildCommandTable()
{
    auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    std::vector<int> tabs;
    for (int id = R::ID_TAB_1; id <= R::ID_TAB_9; ++id)
        if (R::TabOfCommand(id) != 0)
            tabs.push_back(id);
    m_commands = {
        {tabs, "FormSelChange", [this](int id) { FormSelChange(FORMID_MAINTAB, R::TabOfCommand(id), {}); }},
        {ids({R::ID_REFRESH, R::ID_OPPDATER}), "Refresh", [this](int) { RefreshBetweenTimers(REFRESH_ALL); }},
        {ids({R::ID_FIL_STEVNE}), "ChooseCompetition", [this](int) { ChooseCompetition(); }},
        {ids({R::ID_FIL_IMPORTERSKYTTERE, R::ID_FIL_IMPORTERLAG}), "ImportShooters",
         [this](int) { ImportShooters(); }},
        {ids({R::ID_FIL_EKSPORTERSKYTTERE}), "ExportShooters", [this](int) { ExportShooters(); }},
        {ids({R::ID_FIL_EKSPORTERLAG}), "ExportRelay", [this](int) { ExportRelay(); }},
        {ids({R::ID_FIL_SORTERLAGNUMMER}), "RenumberRelays", [this](int) { RenumberRelays(); }},
        {ids({R::ID_SOK, R::ID_POPUP_SOKOGBYTTSKYTTER}), "OpenFindDialog", [this](int) { OpenFindDialog(); }},
        {ids({R::ID_KONTROLL}), "OpenVerifyDialog", [this](int) { OpenVerifyDialog(); }},
        {ids({R::ID_FILE_PRINT}), "OnFilePrint", [this](int) { OnFilePrint(); }},
        // "Utskrift" and "Sikkerhetskopi" are offered and do nothing.
        {ids({R::ID_UTSKRIFT, R::ID_SIKKERHETSKOPI}), "Nothing", [](int) {}},
        {ids({R::ID_HELP_FINDER}), "WinHelp", [this](int) { WinHelp(0, kHelpFinder); }},
        {ids({R::ID_HELP}), "HelpForPlace", [this](int) { WinHelp(0, kHelpPlace); }},
        {ids({R::ID_CONTEXT_HELP}), "HelpForPlace", [this](int) { WinHelp(0, platform::HELP_CONTROL_TOPIC); }},
        {ids({R::ID_APP_ABOUT}), "OnAppAbout", [this](int) { m_app.OnAppAbout(); }},
        {ids({R::ID_APP_EXIT}), "Exit", [this](int) { close(); }},
        {ids({R::ID_NEXT_PANE}), "OnNextPane", [this](int) { OnNextPane(true); }},
        {ids({R::ID_PREV_PANE}), "OnNextPane", [this](int) { OnNextPane(false); }},
    };
}

void CMainFrame::RegisterCommands()
{
    BuildCommandTable();
    for (const FrameCommand& c : m_commands)
        for (int id : c.ids)
            OnCommand(id, [this, &c, id] { RunCommand(c, id); });
}

void CMainFrame::RunCommand(const FrameCommand& command, int id) { command.run(id); }

// ---- The find and data check dialogs

void CMainFrame::OpenFindDialog()
{
    if (m_find && m_find->m_open) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    m_find.reset();
    m_find = std::make_unique<CDlgFind>(*this, this);
    // The swap goes through the start list shown, which draws the moved
    // names at once; the results form below names the current target's
    // shooter, who has moved too.
    m_find->runSwap = [this, find = m_find.get()](const EntryPlace& found, const EntryPlace& here) {
        auto* start = dynamic_cast<CFormStart*>(PlacedForm(FORMID_START));
        const SwapOutcome outcome = start ? start->SwapPlaces(found, here) : find->Swap(found, here);
        LoadForm(FORMID_RES);
        return outcome;
    };
    m_find->Create();
    m_find->ShowWindow();
}

void CMainFrame::OpenVerifyDialog() { CDlgVerify::Open(m_verify, *this, this); }

// ---- The entry form's right-click menu

PopupPlace CMainFrame::PopupPlaceNow()
{
    PopupPlace place{.tab = Ctx(kCtxTab),
                     .treeLevel = Ctx(kCtxTreeLevel),
                     .teams = Ctx(kCtxEvent) == EVENT_TEAMS,
                     .clipboardFull = m_app.shooterClipboard.CanPaste()};
    if (CDataEvent* event = place.teams ? nullptr : m_app.comp.GetEvent(Ctx(kCtxEvent)))
        place.relayFlags = ::ReadItem(event->Settings(), EventItems::RelayFlags(Ctx(kCtxRelay)));
    return place;
}

bool CMainFrame::OnUpdateCmdUI(platform::CommandUI& ui)
{
    const bool known = FrameWnd::OnUpdateCmdUI(ui);
    if (!known || !ui.enabled)
        return known;
    // The bars ask for their commands' states all the time: the place is
    // read only for the menu's items.
    for (const PopupRule& rule : PopupRules())
        if (rule.id == ui.id) {
            if (rule.greyed(PopupPlaceNow()))
                ui.Enable(false);
            break;
        }
    return known;
}

}  // namespace results
