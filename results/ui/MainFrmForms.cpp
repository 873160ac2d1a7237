// The main frame's forms: the strips' and the tree's reports, and the forms
// SwitchForm puts into the work panes.
#include "foundation/ui/windows/LockSplitter.h"
#include "results/data/ResStrings.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

namespace results {

void CMainFrame::SetStatusText(std::string_view text) { SetPaneText(kMessagePane, text); }

// The refresh is posted rather than called, so it runs from the frame's message queue after the
// current handler has returned.
void CMainFrame::PostRefresh(int formId, int level) { platform::PostMessage(this, WM_FRAME_REFRESH, formId, level); }
void CMainFrame::ReloadForms() { m_cycle->ReloadForms(); }
CCompetition& CMainFrame::Competition() { return m_app.comp; }
CDataClub& CMainFrame::Clubs() { return m_app.clubs; }
CShooterClipboard& CMainFrame::ShooterClipboard() { return m_app.shooterClipboard; }
CDataList& CMainFrame::Lists() { return m_app.list; }

void CMainFrame::FormInit(int formId)
{
    BV_LOG(m_log, 10, "Frame(%d).FormInit", formId);
    // Labels tabs 1..count with consecutive strings: on the admin strip, tab 1 gets
    // IDS_ADMIN_TAB_FIRST and tab 5 gets IDS_ADMIN_TAB_FIRST + 4. A null form, or one that is not
    // a CFormTab, is left alone, and a selection of 0 or less selects nothing.
    auto fill = [](CResForm* form, int firstString, int count, int selected) {
        auto* strip = dynamic_cast<CFormTab*>(form);
        if (!strip)
            return;
        for (int n = 1; n <= count; ++n)
            strip->SetTab(n, ResString(firstString + n - 1));
        if (selected > 0)
            strip->SelectTab(selected);
    };
    switch (formId) {
    case FORMID_MAINTAB: fill(m_mainTab, IDS_MAIN_TAB_FIRST, 8, 0); break;
    case FORMID_TREE:
    case FORMID_START:
    case FORMID_RES: break;
    // The sub-strips are found only while they are placed in a pane, and they get back the tab
    // kept in the context.
    case FORMID_ADMTAB: fill(PlacedForm(FORMID_ADMTAB), IDS_ADMIN_TAB_FIRST, 5, Ctx(kCtxTabAdm)); break;
    case FORMID_PRIZETAB: fill(PlacedForm(FORMID_PRIZETAB), IDS_PRIZE_TAB_FIRST, 6, Ctx(kCtxTabPrize)); break;
    default: BV_LOG(m_log, 60, "Unknown frame %d called FormInit", formId); break;
    }
}

void CMainFrame::FormExpanded(int formId, int level, std::span<const int32_t>, bool)
{
    BV_LOG(m_log, 10, "Form %d expanded on level %d", formId, level);
    if (formId != FORMID_TREE)
        BV_LOG(m_log, 60, "Unknown form %d reported expand", formId);
}

void CMainFrame::FormSelChange(int formId, int value, std::span<const int32_t> path)
{
    BV_LOG(m_log, 10, "Sel in %d changed to %d", formId, value);
    switch (formId) {
    case FORMID_MAINTAB:
        // If the cycle has not refreshed yet, the first main-tab selection runs the initial
        // refresh.
        if (!m_cycle->RefreshedOnce())
            Refresh(REFRESH_INIT);
        SetPaneText(kMessagePane, "");
        SetActiveView(m_mainTab);
        // SwitchForm reads the old tab from Ctx(kCtxTab), so the context is updated only after it.
        // Values above TAB_WEB, and the tab already shown, change nothing.
        if (value <= TAB_WEB && value != Ctx(kCtxTab)) {
            SwitchForm(value);
            Ctx(kCtxTab) = value;
            m_mainTab->SelectTab(value);
        }
        break;
    case FORMID_TREE: {
        SetPaneText(kMessagePane, "");
        // Selections made while the cycle refreshes are dropped before they touch the context, and
        // the title is then not updated either.
        if (m_cycle->Refreshing())
            return;
        const int oldEvent = Ctx(kCtxEvent);
        const int oldLevel = Ctx(kCtxTreeLevel);
        // Each key's low 16 bits, sign-extended.
        auto key = [&](size_t i) { return static_cast<int>(static_cast<int16_t>(path[i] & 0xFFFF)); };
        // value is the depth selected and path[i] the key at depth i, while path[0] is only
        // logged. Selecting depth 3 with a path of 3 keys sets the event and the day and keeps the
        // relay held before.
        if (value >= 2 && path.size() >= 2)
            Ctx(kCtxEvent) = key(1);
        if (value >= 3 && path.size() >= 3)
            Ctx(kCtxDay) = key(2);
        if (value >= 4 && path.size() >= 4)
            Ctx(kCtxRelay) = key(3);
        BV_LOG(m_log, 10, "%d levels: C=%d E=%d D=%d R=%d", value, path.empty() ? 0 : static_cast<int>(path[0]),
               Ctx(kCtxEvent), Ctx(kCtxDay), Ctx(kCtxRelay));
        Ctx(kCtxTreeLevel) = std::max(1, value);
        const int tab = Ctx(kCtxTab);
        const bool ordinary = Ctx(kCtxEvent) != EVENT_TEAMS;
        // Tab 0 around the call: both panes are made anew.
        auto reswitch = [this, tab] {
            Ctx(kCtxTab) = 0;
            SwitchForm(tab);
            Ctx(kCtxTab) = tab;
            // SwitchForm leaves the main strip as the active view, so focus is handed back to the
            // tree.
            ActivateTreePane();
        };
        // Entries and results are rebuilt when bit 0x100 differs between the old and the new
        // event: from 0x105 to 0x003 the XOR is 0x106, which has that bit set.
        if ((tab == TAB_ENTRIES || tab == TAB_RESULTS) && ((oldEvent ^ Ctx(kCtxEvent)) & 0x100) != 0) {
            reswitch();
            m_cycle->ReloadForms();
        }
        // Setup and admin rebuild their panes only when the level or the event moved, but they
        // reload their forms on every tree selection.
        if (tab == TAB_SETUP || tab == TAB_ADMIN) {
            if (Ctx(kCtxTreeLevel) != oldLevel || Ctx(kCtxEvent) != oldEvent)
                reswitch();
            m_cycle->ReloadForms();
        }
        switch (tab) {
        case TAB_ENTRIES:
            // A teams event gets team registration only from day level down; at event level the
            // entries tab loads nothing.
            if (!ordinary && Ctx(kCtxTreeLevel) >= LEVEL_DAY)
                LoadForm(FORMID_TEAMREG);
            else if (ordinary)
                LoadForm(FORMID_START);
            break;
        case TAB_RESULTS:
            if (ordinary)
                LoadForm(FORMID_START);
            LoadForm(FORMID_RES);
            break;
        case TAB_REPORT: LoadForm(FORMID_REPORT); break;
        case TAB_EXCHANGE: LoadForm(FORMID_EXCHANGE); break;
        case TAB_WEB: LoadForm(FORMID_WEBDEF); break;
        case TAB_PRIZE:
            // The prize tab reloads whatever lower form is placed, unless that form has no form
            // id.
            if (CResForm* lower = LowerForm(); lower && lower->GetFormId() != FORMID_NONE)
                lower->LoadData();
            break;
        default: break;
        }
        // After the reloads, the start form's selection is put back on the target kept in the
        // context.
        if ((tab == TAB_ENTRIES || tab == TAB_RESULTS) && ordinary)
            if (CResForm* start = PlacedForm(FORMID_START))
                start->SelectTarget(Ctx(kCtxTarget));
        UpdateExchangePane();
        break;
    }
    case FORMID_START:
        // A value of 0 or below keeps the previous target, and the results follow the start form
        // only on the results tab.
        if (value > 0)
            Ctx(kCtxTarget) = value;
        if (Ctx(kCtxTab) == TAB_RESULTS)
            LoadForm(FORMID_RES);
        break;
    case FORMID_RES: Ctx(kCtxSerie) = value; break;
    case FORMID_ADMTAB:
    case FORMID_PRIZETAB:
        SetPaneText(kMessagePane, "");
        // The sub-strip's choice is stored before SwitchForm, which builds the panes for it under
        // the unchanged main tab.
        Ctx(formId == FORMID_ADMTAB ? kCtxTabAdm : kCtxTabPrize) = value;
        SwitchForm(Ctx(kCtxTab));
        break;
    case FORMID_SHOWTARGET:
        LoadForm(FORMID_START);
        LoadForm(FORMID_RES);
        break;
    default: BV_LOG(m_log, 60, "Unknown form %d reported sel. change", formId); break;
    }
    // Reached by every report except a tree selection dropped during a refresh.
    UpdateTitle();
}

CResForm* CMainFrame::UpperForm() const
{
    // Null when there is no inner splitter or when the pane holds no CResForm.
    return m_inner ? dynamic_cast<CResForm*>(m_inner->Pane(0, 0)) : nullptr;
}

CResForm* CMainFrame::LowerForm() const
{
    return m_inner ? dynamic_cast<CResForm*>(m_inner->Pane(1, 0)) : nullptr;
}

CResForm* CMainFrame::PlacedForm(FormId id) const
{
    if (id == FORMID_NONE)
        return nullptr;
    // The upper pane is searched first, so it wins if both panes hold the same id, and FORMID_NONE
    // always gives null.
    for (CResForm* form : {UpperForm(), LowerForm()})
        if (form && form->GetFormId() == id)
            return form;
    return nullptr;
}

void CMainFrame::CommitEdits()
{
    for (CResForm* form : {UpperForm(), LowerForm()})
        if (form)
            form->CommitFocusedEdit();
}

CResForm* CMainFrame::PlaceForm(int row, FormId id)
{
    // The pane's previous form commits its focused edit before it is replaced, so what was typed
    // is not lost.
    if (CResForm* old = row == 0 ? UpperForm() : LowerForm())
        old->CommitFocusedEdit();
    CResForm* form = m_app.factory.Create(id, *this, nullptr);
    m_inner->SetPane(row, 0, form);
    form->SendInitialUpdate();
    form->SetFormId(id);
    return form;
}

void CMainFrame::SwitchForm(int tab)
{
    // Callers change Ctx(kCtxTab) only after this call, so it still holds the tab being left.
    const int oldTab = Ctx(kCtxTab);
    // When the upper form stays, only the lower pane is replaced, and no new upper form gets an
    // initial update below.
    const bool stays = UpperStays(tab, oldTab, Ctx(kCtxEvent)) && UpperForm();
    SetActiveView(m_mainTab);
    const bool leavesAdmin = oldTab == TAB_ADMIN && tab != TAB_ADMIN;
    if (leavesAdmin) {
        m_middle->SetColumnInfo(0, kTreeWidth, 0);
        m_middle->SetColumnInfo(1, kRestOfPane, 20);
        m_middle->m_bFlatTopLeft = 0;
    }
    // Both splitters are locked while the panes change; the inner splitter's final lock and flat
    // corners then come from the layout.
    m_middle->m_bLocked = 1;
    m_inner->m_bLocked = 1;
    m_inner->m_bFlatTopLeft = 0;
    m_inner->m_bFlatBottomLeft = 0;

    NavState state = Nav();
    state.tab = tab;
    const PaneLayout layout = SwitchLayout(state);
    CResForm* upper = stays ? nullptr : PlaceForm(0, layout.upper);
    CResForm* lower = PlaceForm(1, layout.lower);
    // Row 0 either comes from the frame's height or is taken from the layout. An upper tab strip
    // whose row comes out as kTabStripHeight gets its own measured height instead.
    int row0 = layout.startPaneHeight ? GetStartPaneHeight(frameGeometry().height()) : layout.row0.ideal;
    if (auto* strip = dynamic_cast<CFormTab*>(UpperForm()); strip && row0 == kTabStripHeight)
        row0 = StripHeight(strip);
    m_inner->SetRowInfo(0, row0, layout.row0.minimum);
    m_inner->SetRowInfo(1, layout.row1.ideal, layout.row1.minimum);
    m_inner->m_bLocked = layout.locked ? 1 : 0;
    m_inner->m_bFlatTopLeft = layout.flatTopLeft ? 1 : 0;
    m_inner->m_bFlatBottomLeft = layout.flatBottomLeft ? 1 : 0;

    const bool entersAdmin = TreeHidden(tab) && !TreeHidden(oldTab);
    if (TreeHidden(tab)) {
        m_middle->SetColumnInfo(0, 0, 0);
        m_middle->SetColumnInfo(1, kRestOfPane, 20);
        m_middle->m_bFlatTopLeft = 1;
    }
    if (entersAdmin || leavesAdmin)
        m_middle->RecalcLayout();
    m_inner->RecalcLayout();
    if (tab == TAB_RESULTS)
        if (CResForm* start = PlacedForm(FORMID_START))
            start->SelectTarget(Ctx(kCtxTarget));
    // upper is null when the old upper form stayed, so only the forms placed here get this second
    // initial update.
    if (upper)
        upper->SendInitialUpdate();
    lower->SendInitialUpdate();
    // The forms know their heights once set up.
    if (layout.upperFitted)
        FitUpperPane();
    update();
}

void CMainFrame::FitUpperPane()
{
    CResForm* upper = UpperForm();
    CResForm* lower = LowerForm();
    if (!upper || !lower)
        return;
    // A pane's border lies around its form.
    const int border = 2 * platform::SplitterWnd::kPaneBorder;
    // The room is the inner splitter's height less its handle, each size hint gets the pane
    // borders added, and row 0's current minimum is kept.
    const int room = m_inner->height() - m_inner->handleWidth();
    int current = 0, minimum = 0;
    m_inner->GetRowInfo(0, current, minimum);
    const int height = UpperPaneHeight(room, upper->minimumSizeHint().height() + border,
                                       upper->sizeHint().height() + border, lower->sizeHint().height() + border,
                                       minimum);
    m_inner->SetRowInfo(0, height, minimum);
    m_inner->RecalcLayout();
}

// ---- What the refresh asks

void CMainFrame::LoadForm(FormId id)
{
    // A refresh reloads around what the user is typing: nothing is stored
    // or closed behind the user's back.
    if (CResForm* form = PlacedForm(id))
        form->Reload();
}

void CMainFrame::ReloadOwedForms()
{
    for (CResForm* form : {UpperForm(), LowerForm()})
        if (form)
            form->ReloadIfOwed();
}

void CMainFrame::FillExchangeLog()
{
    // Nothing happens unless the exchange form is placed in a pane.
    if (CResForm* exchange = PlacedForm(FORMID_EXCHANGE))
        exchange->FillLog();
}

void CMainFrame::ActivateTreePane()
{
    if (!m_tree)
        return;
    SetActiveView(m_tree);
    m_tree->setFocus();
}

}  // namespace results
