/*
 * Builds and runs the frame's client area, three nested CLockSplitters: the main strip on top, the
 * tree on the left and two stacked work panes. Create must run first; before it the splitter
 * pointers are null and the accessors return null. SwitchForm asks SwitchLayout which forms and
 * row sizes a tab needs, places the forms through PlaceForm, sizes the rows and sends their
 * initial updates. Layout reapplies sizes when the window changes, the refresh calls reach the
 * placed forms through PlacedForm, and OnNextPane steps the focus through the visible panes.
 */
#include "results/ui/FramePanes.h"

#include "foundation/ui/windows/FormTabCtrl.h"
#include "foundation/ui/windows/LockSplitter.h"
#include "results/screens/frame/FormLayout.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/ui/base/ResForm.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <QApplication>
#include <QTabBar>

#include <algorithm>
#include <vector>

namespace results {
namespace {

// Panes are made small; the layout sizes them.
constexpr int kFirstSize = 20;

// The pane itself when it takes the focus, else its first control that does.
QWidget* FocusTarget(QWidget* pane)
{
    if (pane->focusPolicy() != Qt::NoFocus)
        return pane;
    // Takes the first visible child that accepts focus, in findChildren order; if there is none,
    // the pane itself.
    for (QWidget* child : pane->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus && child->isVisible())
            return child;
    return pane;
}

}  // namespace

void FramePanes::Create()
{
    CMainFrame& frame = m_frame;
    BV_LOG(m_log, 10, "Create client");
    // The outer splitter is 2 rows by 1 column (strip, rest), middle is 1 by 2 (tree, work area),
    // inner is 2 by 1 (upper and lower work panes).
    m_outer = new CLockSplitter(2, 1, &frame);
    m_outer->m_bLocked = 1;
    m_outer->m_bFlatTopLeft = 1;
    m_middle = new CLockSplitter(1, 2, m_outer);
    m_inner = new CLockSplitter(2, 1, m_middle);
    m_mainTab = new CFormTab(frame);
    m_tree = new CFormTree(frame);
    m_outer->SetPane(0, 0, m_mainTab, QSize(kFirstSize, kTabStripHeight));
    m_outer->SetPane(1, 0, m_middle, QSize(kFirstSize, kRestOfPane));
    m_outer->SetRowInfo(0, StripHeight(m_mainTab), kTabStripHeight);
    m_outer->SetRowInfo(1, kRestOfPane, 20);
    m_middle->SetPane(0, 0, m_tree, QSize(kTreeWidth, kFirstSize));
    m_middle->SetPane(0, 1, m_inner, QSize(kRestOfPane, kFirstSize));
    // The tree's column has a minimum of 0, so the splitter may shrink it away entirely.
    m_middle->SetColumnInfo(0, kTreeWidth, 0);
    m_middle->SetColumnInfo(1, kRestOfPane, 20);
    frame.SetClient(m_outer);

    // Both get a first initial update while their ids are still 0, then a second one after the ids
    // are set and the competition knows the tree form.
    m_mainTab->SendInitialUpdate();
    m_tree->SendInitialUpdate();
    m_mainTab->SetFormId(FORMID_MAINTAB);
    m_tree->SetFormId(FORMID_TREE);
    frame.App().comp.treeForm = m_tree;
    m_mainTab->SendInitialUpdate();
    m_tree->SendInitialUpdate();
}

int FramePanes::StripHeight(const CFormTab* strip)
{
    // Measured on a tab of its own: the strip may not have its tabs yet.
    QTabBar probe;
    probe.setFont(strip->Tabs()->Bar()->font());
    // The probe's height hint plus 4 pixels, never less than kTabStripHeight; a hint of 25 gives
    // 29 whenever that exceeds the constant.
    probe.addTab(QStringLiteral("&8. WEB"));
    return std::max(kTabStripHeight, probe.sizeHint().height() + 4);
}

CResForm* FramePanes::UpperForm() const
{
    // Null before Create, or when the pane holds no CResForm.
    return m_inner ? dynamic_cast<CResForm*>(m_inner->Pane(0, 0)) : nullptr;
}

CResForm* FramePanes::LowerForm() const
{
    return m_inner ? dynamic_cast<CResForm*>(m_inner->Pane(1, 0)) : nullptr;
}

CResForm* FramePanes::PlacedForm(FormId id) const
{
    // FORMID_NONE never matches, so a form without an id is not returned.
    if (id == FORMID_NONE)
        return nullptr;
    // The upper pane is checked first and wins if both panes carry the id.
    for (CResForm* form : {UpperForm(), LowerForm()})
        if (form && form->GetFormId() == id)
            return form;
    return nullptr;
}

void FramePanes::CommitEdits()
{
    for (CResForm* form : {UpperForm(), LowerForm()})
        if (form)
            form->CommitFocusedEdit();
}

CResForm* FramePanes::PlaceForm(int row, FormId id)
{
    // The form being replaced stores its open edit before it loses the row.
    if (CResForm* old = row == 0 ? UpperForm() : LowerForm())
        old->CommitFocusedEdit();
    // The form gets its first initial update before SetFormId, so at that point it sees id 0.
    CResForm* form = m_frame.App().factory.Create(id, m_frame, nullptr);
    m_inner->SetPane(row, 0, form);
    form->SendInitialUpdate();
    form->SetFormId(id);
    return form;
}

void FramePanes::SwitchForm(int tab)
{
    CMainFrame& frame = m_frame;
    const int oldTab = frame.Ctx(kCtxTab);
    // The old tab is read from the context before the caller stores the new one; the upper form is
    // kept only when UpperStays allows it and one exists.
    const bool stays = UpperStays(tab, oldTab, frame.Ctx(kCtxEvent)) && UpperForm();
    frame.SetActiveView(m_mainTab);
    const bool leavesAdmin = oldTab == TAB_ADMIN && tab != TAB_ADMIN;
    if (leavesAdmin) {
        m_middle->SetColumnInfo(0, kTreeWidth, 0);
        m_middle->SetColumnInfo(1, kRestOfPane, 20);
        m_middle->m_bFlatTopLeft = 0;
    }
    m_middle->m_bLocked = 1;
    m_inner->m_bLocked = 1;
    m_inner->m_bFlatTopLeft = 0;
    m_inner->m_bFlatBottomLeft = 0;

    // The layout is chosen from a copy of the navigation state with the new tab, while the context
    // still holds the old one.
    NavState state = frame.Nav();
    state.tab = tab;
    const PaneLayout layout = SwitchLayout(state);
    CResForm* upper = stays ? nullptr : PlaceForm(0, layout.upper);
    CResForm* lower = PlaceForm(1, layout.lower);
    // For example, an upper tab strip whose row would be kTabStripHeight is measured instead, so
    // its tabs fit the kit's style.
    int row0 = layout.startPaneHeight ? GetStartPaneHeight(frame.frameGeometry().height()) : layout.row0.ideal;
    if (auto* strip = dynamic_cast<CFormTab*>(UpperForm()); strip && row0 == kTabStripHeight)
        row0 = StripHeight(strip);
    m_inner->SetRowInfo(0, row0, layout.row0.minimum);
    m_inner->SetRowInfo(1, layout.row1.ideal, layout.row1.minimum);
    m_inner->m_bLocked = layout.locked ? 1 : 0;
    m_inner->m_bFlatTopLeft = layout.flatTopLeft ? 1 : 0;
    m_inner->m_bFlatBottomLeft = layout.flatBottomLeft ? 1 : 0;

    // A tab with a hidden tree gets a tree column of width 0. The middle splitter is recalculated
    // only when entering or leaving such a tab.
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
            start->SelectTarget(frame.Ctx(kCtxTarget));
    // Initial updates come after the rows are sized; a kept upper form gets none.
    if (upper)
        upper->SendInitialUpdate();
    lower->SendInitialUpdate();
    // The forms know their heights once set up.
    if (layout.upperFitted)
        FitUpperPane();
    frame.update();
}

void FramePanes::FitUpperPane()
{
    CResForm* upper = UpperForm();
    CResForm* lower = LowerForm();
    if (!upper || !lower)
        return;
    // A pane's border lies around its form.
    const int border = 2 * platform::SplitterWnd::kPaneBorder;
    // The room is the inner splitter's height less its handle; each size hint gets both pane
    // borders added.
    const int room = m_inner->height() - m_inner->handleWidth();
    int current = 0, minimum = 0;
    m_inner->GetRowInfo(0, current, minimum);
    const int height = UpperPaneHeight(room, upper->minimumSizeHint().height() + border,
                                       upper->sizeHint().height() + border, lower->sizeHint().height() + border,
                                       minimum);
    m_inner->SetRowInfo(0, height, minimum);
    m_inner->RecalcLayout();
}

// The start list's height follows the window; the entry and results forms
// keep their target and series in view.
void FramePanes::Layout()
{
    CMainFrame& frame = m_frame;
    // Does nothing until the frame is placed and an upper form exists.
    if (!frame.Placement().Placed() || !m_inner || !UpperForm())
        return;
    m_outer->RecalcLayout();
    const int tab = frame.Ctx(kCtxTab);
    // On results, the start pane follows the frame's height, and the series is selected again
    // after the recalculation.
    if (tab == TAB_RESULTS) {
        m_inner->SetRowInfo(0, GetStartPaneHeight(frame.frameGeometry().height()), 20);
        m_inner->SetRowInfo(1, kRestOfPane, 20);
        m_inner->RecalcLayout();
        if (CResForm* res = PlacedForm(FORMID_RES))
            res->SelectSeries(frame.Ctx(kCtxSerie));
    }
    if (SwitchLayout(frame.Nav()).upperFitted)
        FitUpperPane();
    if ((tab == TAB_ENTRIES || tab == TAB_RESULTS) && frame.Ctx(kCtxEvent) != EVENT_TEAMS)
        if (CResForm* start = PlacedForm(FORMID_START))
            start->SelectTarget(frame.Ctx(kCtxTarget));
}

// ---- What the refresh asks

void FramePanes::LoadForm(FormId id)
{
    // A refresh reloads around what the user is typing: nothing is stored
    // or closed behind the user's back.
    if (CResForm* form = PlacedForm(id))
        form->Reload();
}

void FramePanes::ReloadOwedForms()
{
    // Each placed form reloads here only if a refresh left it a reload.
    for (CResForm* form : {UpperForm(), LowerForm()})
        if (form)
            form->ReloadIfOwed();
}

void FramePanes::FillExchangeLog()
{
    if (CResForm* exchange = PlacedForm(FORMID_EXCHANGE))
        exchange->FillLog();
}

void FramePanes::ActivateTreePane()
{
    // Does nothing before Create.
    if (!m_tree)
        return;
    m_frame.SetActiveView(m_tree);
    m_tree->setFocus();
}

// ---- F6 and Shift+F6: the focus through the panes

void FramePanes::OnNextPane(bool forward)
{
    // Order of the cycle: strip, tree unless the tab hides it, then each work pane that is visible
    // and has a nonzero height.
    std::vector<QWidget*> panes;
    if (m_mainTab)
        panes.push_back(m_mainTab);
    if (m_tree && !TreeHidden(m_frame.Ctx(kCtxTab)))
        panes.push_back(m_tree);
    if (QWidget* upper = UpperForm(); upper && upper->isVisible() && upper->height() > 0)
        panes.push_back(upper);
    if (QWidget* lower = LowerForm(); lower && lower->isVisible() && lower->height() > 0)
        panes.push_back(lower);
    if (panes.empty())
        return;
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    // The last pane holding the focus wins.
    for (size_t i = 0; i < panes.size(); ++i)
        if (focus && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            at = static_cast<int>(i);
    const int n = static_cast<int>(panes.size());
    // With 4 panes, forward from index 3 goes to 0 and backward from 0 goes to (0 + 3) % 4 = 3;
    // focus outside every pane goes to index 0.
    const int next = at < 0 ? 0 : (at + (forward ? 1 : n - 1)) % n;
    QWidget* pane = panes[static_cast<size_t>(next)];
    FocusTarget(pane)->setFocus();
    // Only a KitWindow becomes the active view; any other pane just takes the focus.
    if (auto* view = dynamic_cast<platform::KitWindow*>(pane))
        m_frame.SetActiveView(view);
}

}  // namespace results
