/*
 * Handles what the tab strips, the tree and the forms report to the frame. FormInit fills a tab
 * strip with its names from the string table. FormSelChange writes each choice into the frame's
 * context (Ctx), then switches or reloads the panes through FramePanes and refreshes the title. A
 * tree choice goes through TreeSelChange, which compares the old event and tree level with the new
 * ones to decide whether the work panes are rebuilt or only reloaded.
 */
#include "results/ui/FrameNavigation.h"

#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/ui/MainFrm.h"
#include "results/ui/base/ResForm.h"
#include "results/ui/forms/FormTab.h"

#include <algorithm>

namespace results {

void FrameNavigation::FormInit(int formId)
{
    CMainFrame& frame = m_frame;
    BV_LOG(m_log, 10, "Frame(%d).FormInit", formId);
    // Forms that are not a CFormTab are skipped. Tab n gets string firstString + n - 1, so tab 1
    // is firstString; a selected value of 0 or less leaves the selection as it is.
    auto fill = [](CResForm* form, int firstString, int count, int selected) {
        auto* strip = dynamic_cast<CFormTab*>(form);
        if (!strip)
            return;
        for (int n = 1; n <= count; ++n)
            strip->SetTab(n, ResString(firstString + n - 1));
        if (selected > 0)
            strip->SelectTab(selected);
    };
    FramePanes& panes = frame.Panes();
    switch (formId) {
    case FORMID_MAINTAB: fill(panes.MainTab(), IDS_MAIN_TAB_FIRST, 8, 0); break;
    case FORMID_TREE:
    case FORMID_START:
    case FORMID_RES: break;
    // The admin and prize strips reselect the sub-tab stored in the context; the main strip
    // selects nothing here.
    case FORMID_ADMTAB: fill(panes.PlacedForm(FORMID_ADMTAB), IDS_ADMIN_TAB_FIRST, 5, frame.Ctx(kCtxTabAdm)); break;
    case FORMID_PRIZETAB:
        fill(panes.PlacedForm(FORMID_PRIZETAB), IDS_PRIZE_TAB_FIRST, 6, frame.Ctx(kCtxTabPrize));
        break;
    default: BV_LOG(m_log, 60, "Unknown frame %d called FormInit", formId); break;
    }
}

void FrameNavigation::FormExpanded(int formId, int level, std::span<const int32_t>, bool)
{
    BV_LOG(m_log, 10, "Form %d expanded on level %d", formId, level);
    if (formId != FORMID_TREE)
        BV_LOG(m_log, 60, "Unknown form %d reported expand", formId);
}

void FrameNavigation::FormSelChange(int formId, int value, std::span<const int32_t> path)
{
    CMainFrame& frame = m_frame;
    FramePanes& panes = frame.Panes();
    BV_LOG(m_log, 10, "Sel in %d changed to %d", formId, value);
    switch (formId) {
    case FORMID_MAINTAB:
        // The first main-tab choice made before any refresh runs the init refresh first.
        if (!frame.Cycle().RefreshedOnce())
            frame.Refresh(REFRESH_INIT);
        frame.SetPaneText(CMainFrame::kMessagePane, "");
        frame.SetActiveView(panes.MainTab());
        // Values above TAB_WEB and the tab already shown are ignored. SwitchForm runs before the
        // context's tab is set, because it reads the old tab from the context.
        if (value <= TAB_WEB && value != frame.Ctx(kCtxTab)) {
            panes.SwitchForm(value);
            frame.Ctx(kCtxTab) = value;
            panes.MainTab()->SelectTab(value);
        }
        break;
    case FORMID_TREE:
        frame.SetPaneText(CMainFrame::kMessagePane, "");
        // A choice made while a refresh runs only clears the message pane and returns without
        // updating the title.
        if (frame.Cycle().Refreshing())
            return;
        TreeSelChange(value, path);
        break;
    case FORMID_START:
        // A value of 0 or less keeps the previous target.
        if (value > 0)
            frame.Ctx(kCtxTarget) = value;
        if (frame.Ctx(kCtxTab) == TAB_RESULTS)
            frame.LoadForm(FORMID_RES);
        break;
    case FORMID_RES: frame.Ctx(kCtxSerie) = value; break;
    case FORMID_ADMTAB:
    case FORMID_PRIZETAB:
        frame.SetPaneText(CMainFrame::kMessagePane, "");
        // The new sub-tab is stored first, then the same main tab is switched again so that the
        // panes follow it.
        frame.Ctx(formId == FORMID_ADMTAB ? kCtxTabAdm : kCtxTabPrize) = value;
        panes.SwitchForm(frame.Ctx(kCtxTab));
        break;
    case FORMID_SHOWTARGET:
        frame.LoadForm(FORMID_START);
        frame.LoadForm(FORMID_RES);
        break;
    default: BV_LOG(m_log, 60, "Unknown form %d reported sel. change", formId); break;
    }
    // Reached after every choice except a tree choice made during a refresh.
    frame.UpdateTitle();
}

void FrameNavigation::TreeSelChange(int value, std::span<const int32_t> path)
{
    CMainFrame& frame = m_frame;
    FramePanes& panes = frame.Panes();
    auto ctx = [&frame](int item) -> int& { return frame.Ctx(item); };
    const int oldEvent = ctx(kCtxEvent);
    const int oldLevel = ctx(kCtxTreeLevel);
    // Each key's low 16 bits, sign-extended.
    auto key = [&](size_t i) { return static_cast<int>(static_cast<int16_t>(path[i] & 0xFFFF)); };
    // The depth decides how many keys are taken: the event from path[1] at depth 2, the day from
    // path[2] at 3, the relay from path[3] at 4. Keys the path is too short for leave the
    // context's old values.
    if (value >= 2 && path.size() >= 2)
        ctx(kCtxEvent) = key(1);
    if (value >= 3 && path.size() >= 3)
        ctx(kCtxDay) = key(2);
    if (value >= 4 && path.size() >= 4)
        ctx(kCtxRelay) = key(3);
    BV_LOG(m_log, 10, "%d levels: C=%d E=%d D=%d R=%d", value, path.empty() ? 0 : static_cast<int>(path[0]),
           ctx(kCtxEvent), ctx(kCtxDay), ctx(kCtxRelay));
    // A depth of 0 is stored as level 1.
    ctx(kCtxTreeLevel) = std::max(1, value);
    const int tab = ctx(kCtxTab);
    const bool ordinary = ctx(kCtxEvent) != EVENT_TEAMS;
    // Tab 0 around the call: both panes are made anew.
    auto reswitch = [&] {
        ctx(kCtxTab) = 0;
        panes.SwitchForm(tab);
        ctx(kCtxTab) = tab;
        frame.ActivateTreePane();
    };
    // On entries and results, the panes are rebuilt when the old and new event keys differ in bit
    // 0x100; for example, 0x105 to 0x003 gives 0x106, which has the bit set.
    if ((tab == TAB_ENTRIES || tab == TAB_RESULTS) && ((oldEvent ^ ctx(kCtxEvent)) & 0x100) != 0) {
        reswitch();
        frame.Cycle().ReloadForms();
    }
    // Setup and admin forms are reloaded on every tree choice; they are rebuilt only when the
    // level or the event has changed.
    if (tab == TAB_SETUP || tab == TAB_ADMIN) {
        if (ctx(kCtxTreeLevel) != oldLevel || ctx(kCtxEvent) != oldEvent)
            reswitch();
        frame.Cycle().ReloadForms();
    }
    switch (tab) {
    case TAB_ENTRIES:
        // A team event loads team registration only at day level or deeper; an ordinary event
        // loads the start list.
        if (!ordinary && ctx(kCtxTreeLevel) >= LEVEL_DAY)
            frame.LoadForm(FORMID_TEAMREG);
        else if (ordinary)
            frame.LoadForm(FORMID_START);
        break;
    case TAB_RESULTS:
        if (ordinary)
            frame.LoadForm(FORMID_START);
        frame.LoadForm(FORMID_RES);
        break;
    case TAB_REPORT: frame.LoadForm(FORMID_REPORT); break;
    case TAB_EXCHANGE: frame.LoadForm(FORMID_EXCHANGE); break;
    case TAB_WEB: frame.LoadForm(FORMID_WEBDEF); break;
    case TAB_PRIZE:
        // The lower form is reloaded only while it carries an id.
        if (CResForm* lower = panes.LowerForm(); lower && lower->GetFormId() != FORMID_NONE)
            lower->LoadData();
        break;
    default: break;
    }
    // The target is selected again once the start list has been reloaded.
    if ((tab == TAB_ENTRIES || tab == TAB_RESULTS) && ordinary)
        if (CResForm* start = panes.PlacedForm(FORMID_START))
            start->SelectTarget(ctx(kCtxTarget));
    frame.UpdateExchangePane();
}

}  // namespace results
