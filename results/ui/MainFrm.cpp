#include "results/ui/MainFrm.h"

#include "foundation/ui/windows/FormTabCtrl.h"
#include "foundation/ui/windows/HtmlHelp.h"
#include "foundation/ui/windows/LockSplitter.h"
#include "platform/ui/Help.h"
#include "results/data/ResStrings.h"
#include "results/lists/web/WorkerWebPages.h"
#include "results/registers/BuiltInOrganisations.h"
#include "results/ui/BVResApp.h"
#include "results/ui/ChildView.h"
#include "results/ui/dialogs/DlgFind.h"
#include "results/ui/dialogs/DlgVerify.h"
#include "results/ui/MainFrmResources.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/forms/FormTree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>

#include <array>
#include <vector>

namespace results {
namespace {

// Status panes: 0 the prompts (stretching), 1 the forms' messages, 2 the
// exchange state, 3 caps lock, 4 num lock.
constexpr std::array<int, 5> kStatusPanes = {50, 30, 30, 4, 4};
// Panes are made small; the layout sizes them.
constexpr int kFirstSize = 20;

QSize ScreenSize(const QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(800, 600);
}

// The pane itself when it takes the focus, else its first control that does.
QWidget* FocusTarget(QWidget* pane)
{
    if (pane->focusPolicy() != Qt::NoFocus)
        return pane;
    for (QWidget* child : pane->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus && child->isVisible())
            return child;
    return pane;
}

}  // namespace

CMainFrame::CMainFrame(CBVResApp& app) : m_app(app)
{
    setObjectName(QStringLiteral("mainFrame"));
    m_workers.Attach(app.comp);
    m_workers.configure = [this](CBVResThread& worker) {
        InstallWebStep(worker);
        if (configureWorker)
            configureWorker(worker);
    };
    app.comp.loadClubRegister = [this](CCompetition& comp) {
        // A new office, or one whose register lacks a federation the
        // templates are made for, gets it before anything lists them.
        AddMissingBuiltInOrganisations(m_app.clubs);
        m_app.clubs.LoadClubs(comp.orgType);
    };
}

CMainFrame::~CMainFrame()
{
    // Before the frame it reports to starts going.
    m_verify.reset();
    m_find.reset();
    Shutdown();
    m_app.list.report.previewPrint = nullptr;
    if (m_help && platform::CurrentHelpService() == m_help.get())
        platform::SetHelpService(nullptr);
    m_app.comp.startWorker = nullptr;
    m_app.comp.stopWorker = nullptr;
    m_app.comp.loadClubRegister = nullptr;
    m_app.comp.treeForm = nullptr;
}

bool CMainFrame::Create()
{
    setWindowIcon(MainFrmResources::ProgramIcon());
    SetCaption(ResString(IDS_APP_NAME));
    m_childView = new CChildView(this);
    m_childView->hide();
    LoadMenu(MainFrmResources::Menu());
    // F1 and Shift+F1 stay with the windows' own keys: each form answers
    // for its own topic.
    std::vector<platform::Accelerator> keys;
    for (const platform::Accelerator& a : MainFrmResources::Accelerators())
        if (a.id != MainFrmResources::ID_HELP && a.id != MainFrmResources::ID_CONTEXT_HELP)
            keys.push_back(a);
    LoadAccelerators(keys);
    LoadToolBar(MainFrmResources::ToolBar());
    if (!ToolBar()) {
        BV_LOG(m_log, 80, "Failed to create toolbar");
        return false;
    }
    ToolBar()->setIconSize(QSize(16, 15));
    for (const platform::ToolButton& b : MainFrmResources::ToolBar()) {
        QAction* action = b.id != 0 ? MenuAction(b.id) : nullptr;
        if (!action)
            continue;
        action->setIcon(MainFrmResources::ToolIcon(b.id));
        // "prompt\ntip"
        const QString both = QString::fromLatin1(ResString(b.id));
        const qsizetype cut = both.indexOf('\n');
        action->setStatusTip(both.left(cut));
        action->setToolTip(both.mid(cut + 1));
    }
    SetStatusPanes(kStatusPanes);
    RegisterCommands();
    WirePreviewPrint();
    InstallHelp();

    BV_LOG(m_log, 10, "Create client");
    m_outer = new CLockSplitter(2, 1, this);
    m_outer->m_bLocked = 1;
    m_outer->m_bFlatTopLeft = 1;
    m_middle = new CLockSplitter(1, 2, m_outer);
    m_inner = new CLockSplitter(2, 1, m_middle);
    m_mainTab = new CFormTab(*this);
    m_tree = new CFormTree(*this);
    m_outer->SetPane(0, 0, m_mainTab, QSize(kFirstSize, kTabStripHeight));
    m_outer->SetPane(1, 0, m_middle, QSize(kFirstSize, kRestOfPane));
    m_outer->SetRowInfo(0, StripHeight(m_mainTab), kTabStripHeight);
    m_outer->SetRowInfo(1, kRestOfPane, 20);
    m_middle->SetPane(0, 0, m_tree, QSize(kTreeWidth, kFirstSize));
    m_middle->SetPane(0, 1, m_inner, QSize(kRestOfPane, kFirstSize));
    m_middle->SetColumnInfo(0, kTreeWidth, 0);
    m_middle->SetColumnInfo(1, kRestOfPane, 20);
    SetClient(m_outer);

    m_mainTab->SendInitialUpdate();
    m_tree->SendInitialUpdate();
    m_mainTab->SetFormId(FORMID_MAINTAB);
    m_tree->SetFormId(FORMID_TREE);
    m_app.comp.treeForm = m_tree;
    m_mainTab->SendInitialUpdate();
    m_tree->SendInitialUpdate();

    m_cycle = std::make_unique<CRefreshCycle>(m_app.comp, m_app.clubs, m_app.persons, *m_tree, *this, &m_busy);
    OpenComp();

    // Tab -1: the stored tab is always placed, whatever it is.
    const int stored = Ctx(kCtxTab);
    Ctx(kCtxTab) = -1;
    StartRefreshTimer();
    FormSelChange(FORMID_MAINTAB, stored, {});
    if (!m_placed)
        Refresh(REFRESH_INIT);
    return true;
}

void CMainFrame::ShowPlaced()
{
    show();
    // A screen without a window manager never reports the focus.
    OnSetFocus();
}

int CMainFrame::StripHeight(const CFormTab* strip)
{
    // Measured on a tab of its own: the strip may not have its tabs yet.
    QTabBar probe;
    probe.setFont(strip->Tabs()->Bar()->font());
    probe.addTab(QStringLiteral("&8. WEB"));
    return std::max(kTabStripHeight, probe.sizeHint().height() + 4);
}

// ---- Placement

int& CMainFrame::Ctx(int value) { return m_app.comp.context[static_cast<size_t>(value)]; }

NavState CMainFrame::Nav()
{
    return {.tab = Ctx(kCtxTab),
            .treeLevel = Ctx(kCtxTreeLevel),
            .event = Ctx(kCtxEvent),
            .tabAdm = Ctx(kCtxTabAdm),
            .tabPrize = Ctx(kCtxTabPrize)};
}

void CMainFrame::OnSetFocus()
{
    const QSize screen = ScreenSize(this);
    const Placement p = ClampPlacement(Ctx(kCtxWindowX0), Ctx(kCtxWindowY0), Ctx(kCtxWindowX1), Ctx(kCtxWindowY1),
                                       screen.width(), screen.height());
    if (!isMaximized()) {
        // The stored rectangle is the outer one, frame included. Our own
        // placing is no move of the user's: the stored rectangle stays.
        m_placing = true;
        const QSize frame = frameGeometry().size() - size();
        move(p.x, p.y);
        resize(std::max(p.width - frame.width(), 1), std::max(p.height - frame.height(), 1));
        m_lastPlaced = QRect(p.x, p.y, p.width, p.height);
        m_placing = false;
    }
    m_placed = true;
    SetPaneText(kMessagePane, "");
    UpdateExchangePane();
    LayoutPanes();
}

void CMainFrame::TrackWindowRect()
{
    const QRect r = frameGeometry();
    if (m_placing || !m_placed || isMaximized() || isMinimized() || r == m_lastPlaced)
        return;
    Ctx(kCtxWindowX0) = r.left();
    Ctx(kCtxWindowY0) = r.top();
    Ctx(kCtxWindowX1) = r.left() + r.width();
    Ctx(kCtxWindowY1) = r.top() + r.height();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    FrameWnd::resizeEvent(event);
    TrackWindowRect();
    LayoutPanes();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    FrameWnd::moveEvent(event);
    TrackWindowRect();
}

void CMainFrame::changeEvent(QEvent* event)
{
    FrameWnd::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        // The next start opens a normal window over the whole screen.
        const QSize screen = ScreenSize(this);
        const Placement p = MaximisedPlacement(screen.width(), screen.height());
        Ctx(kCtxWindowX0) = p.x;
        Ctx(kCtxWindowY0) = p.y;
        Ctx(kCtxWindowX1) = p.x + p.width;
        Ctx(kCtxWindowY1) = p.y + p.height;
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnSetFocus();
}

// The start list's height follows the window; the entry and results forms
// keep their target and series in view.
void CMainFrame::LayoutPanes()
{
    if (!m_placed || !m_inner || !UpperForm())
        return;
    m_outer->RecalcLayout();
    const int tab = Ctx(kCtxTab);
    if (tab == TAB_RESULTS) {
        m_inner->SetRowInfo(0, GetStartPaneHeight(frameGeometry().height()), 20);
        m_inner->SetRowInfo(1, kRestOfPane, 20);
        m_inner->RecalcLayout();
        if (CResForm* res = PlacedForm(FORMID_RES))
            res->SelectSeries(Ctx(kCtxSerie));
    }
    if (SwitchLayout(Nav()).upperFitted)
        FitUpperPane();
    if ((tab == TAB_ENTRIES || tab == TAB_RESULTS) && Ctx(kCtxEvent) != EVENT_TEAMS)
        if (CResForm* start = PlacedForm(FORMID_START))
            start->SelectTarget(Ctx(kCtxTarget));
}

// ---- Messages, the timer and the end

intptr_t CMainFrame::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    if (message == WM_FRAME_REFRESH) {
        RefreshBetweenTimers(static_cast<int>(lParam));
        return 0;
    }
    if (message == WM_FRAME_DAMAGED_FILES) {
        TellDamagedFiles();
        return 0;
    }
    return FrameWnd::OnMessage(message, wParam, lParam);
}

void CMainFrame::OnTimer(int id)
{
    if (id == IDT_REFRESH)
        RefreshBetweenTimers(REFRESH_TIMER);
}

void CMainFrame::StartRefreshTimer() { SetTimer(IDT_REFRESH, kRefreshPeriodMs); }
void CMainFrame::StopRefreshTimer() { KillTimer(IDT_REFRESH); }

void CMainFrame::RefreshBetweenTimers(int level)
{
    StopRefreshTimer();
    Refresh(level);
    if (!m_shutDown)
        StartRefreshTimer();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    Shutdown();
    FrameWnd::closeEvent(event);
}

void CMainFrame::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    StopRefreshTimer();
    CommitEdits();
    m_app.comp.SaveContext();
    StopWorker();
}

// ---- F6 and Shift+F6: the focus through the panes

void CMainFrame::OnNextPane(bool forward)
{
    std::vector<QWidget*> panes;
    if (m_mainTab)
        panes.push_back(m_mainTab);
    if (m_tree && !TreeHidden(Ctx(kCtxTab)))
        panes.push_back(m_tree);
    if (QWidget* upper = UpperForm(); upper && upper->isVisible() && upper->height() > 0)
        panes.push_back(upper);
    if (QWidget* lower = LowerForm(); lower && lower->isVisible() && lower->height() > 0)
        panes.push_back(lower);
    if (panes.empty())
        return;
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (size_t i = 0; i < panes.size(); ++i)
        if (focus && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            at = static_cast<int>(i);
    const int n = static_cast<int>(panes.size());
    const int next = at < 0 ? 0 : (at + (forward ? 1 : n - 1)) % n;
    QWidget* pane = panes[static_cast<size_t>(next)];
    FocusTarget(pane)->setFocus();
    if (auto* view = dynamic_cast<platform::KitWindow*>(pane))
        SetActiveView(view);
}

}  // namespace results
