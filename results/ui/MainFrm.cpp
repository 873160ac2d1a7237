#include "results/ui/MainFrm.h"

#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/lists/WorkerWebPages.h"
#include "results/registers/BuiltInOrganisations.h"
#include "results/ui/BVResApp.h"
#include "results/ui/ChildView.h"
#include "results/ui/base/MainFrmResources.h"
#include "results/ui/forms/FormTree.h"

#include <QCloseEvent>
#include <QEvent>
#include <QToolBar>

#include <array>
#include <utility>
#include <vector>

namespace results {
namespace {

// Status panes: 0 the prompts (stretching), 1 the forms' messages, 2 the
// exchange state, 3 caps lock, 4 num lock.
constexpr std::array<int, 5> kStatusPanes = {50, 30, 30, 4, 4};

}  // namespace

CMainFrame::CMainFrame(CBVResApp& app) : m_app(app)
{
    setObjectName(QStringLiteral("mainFrame"));
    m_workers.Attach(app.comp);
    m_workers.configure = [this](CBVResThread& worker) {
        InstallWebStep(worker);
        worker.onWriteRefused = [this](const std::vector<platform::WriteRefusal>& refused, RefusedStep step) {
            m_notices.WriteRefused(refused,
                                   step == RefusedStep::Exchange ? TextExchangeTriedAgain() : TextPagesMadeAgain());
        };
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
    // Before the frame they report to starts going.
    m_dialogs.Destroy();
    Shutdown();
    m_files.UnwirePreviewPrint();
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
    m_commands.Register();
    m_files.WirePreviewPrint();
    m_help.Install();

    m_panes.Create();
    m_cycle = std::make_unique<CRefreshCycle>(m_app.comp, m_app.clubs, m_app.persons, *m_panes.Tree(), *this, &m_busy);
    OpenComp();

    // Tab -1: the stored tab is always placed, whatever it is.
    const int stored = Ctx(kCtxTab);
    Ctx(kCtxTab) = -1;
    StartRefreshTimer();
    FormSelChange(FORMID_MAINTAB, stored, {});
    if (!m_placement.Placed())
        Refresh(REFRESH_INIT);
    return true;
}

void CMainFrame::ShowPlaced()
{
    // Placed before it shows: a window manager maps it at its place and
    // size, and has no earlier size of it to answer a placing with.
    m_placement.Place();
    show();
    // A screen without a window manager never reports the focus.
    OnSetFocus();
}

int& CMainFrame::Ctx(int value) { return m_app.comp.context[static_cast<size_t>(value)]; }

NavState CMainFrame::Nav()
{
    return {.tab = Ctx(kCtxTab),
            .treeLevel = Ctx(kCtxTreeLevel),
            .event = Ctx(kCtxEvent),
            .tabAdm = Ctx(kCtxTabAdm),
            .tabPrize = Ctx(kCtxTabPrize)};
}

// ---- Placement

void CMainFrame::OnSetFocus()
{
    m_placement.Place();
    // What a command said while its dialog was over the window is what the
    // user comes back to ("Fant ingen data for rapport!" after "Til fil"):
    // it stays; anything older goes.
    if (!std::exchange(m_messageWhileAway, false))
        SetPaneText(kMessagePane, "");
    UpdateExchangePane();
    m_panes.Layout();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    FrameWnd::resizeEvent(event);
    m_placement.Track();
    m_panes.Layout();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    FrameWnd::moveEvent(event);
    m_placement.Track();
}

void CMainFrame::changeEvent(QEvent* event)
{
    FrameWnd::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        m_placement.StoreMaximised();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnSetFocus();
}

// ---- What the forms ask

void CMainFrame::SetStatusText(std::string_view text)
{
    SetPaneText(kMessagePane, text);
    m_messageWhileAway = !isActiveWindow();
}

void CMainFrame::PostRefresh(int formId, int level) { platform::PostMessage(this, WM_FRAME_REFRESH, formId, level); }
void CMainFrame::ReloadForms() { m_cycle->ReloadForms(); }
CCompetition& CMainFrame::Competition() { return m_app.comp; }
CDataClub& CMainFrame::Clubs() { return m_app.clubs; }
CShooterClipboard& CMainFrame::ShooterClipboard() { return m_app.shooterClipboard; }
CDataList& CMainFrame::Lists() { return m_app.list; }
ListRequest& CMainFrame::ListsRequest() { return m_app.listRequest; }

// ---- Commands

void CMainFrame::RunCommand(const FrameCommand& command, int id) { command.run(id); }

bool CMainFrame::OnUpdateCmdUI(platform::CommandUI& ui)
{
    const bool known = FrameWnd::OnUpdateCmdUI(ui);
    if (known && ui.enabled && m_commands.Greyed(ui.id))
        ui.Enable(false);
    return known;
}

// ---- The refresh and the worker

void CMainFrame::OpenComp()
{
    // The competition's own stop gives up without telling anyone; the frame
    // stops the worker itself first, so that a worker that hangs is named.
    StopWorker();
    m_app.comp.Open();
}

bool CMainFrame::StopWorker()
{
    // The host logs a worker that did not end; the user sees it here.
    if (m_workers.Stop())
        return true;
    SetPaneText(kMessagePane, ResString(IDS_WORKER_NOT_STOPPED));
    return false;
}

void CMainFrame::Refresh(int level)
{
    if (m_cycle)
        m_cycle->Refresh(level);
    if (!m_busy.IsBusy())
        m_panes.ReloadOwedForms();
    // Told between the office's own steps only: not in the middle of placing
    // forms or switching competitions, which refresh too.
    m_notices.AfterRefresh(level);
}

void CMainFrame::UpdateTitle() { SetCaption(TitleText(m_app.comp)); }

void CMainFrame::UpdateExchangePane()
{
    const CBVResThread* worker = m_workers.Worker();
    const bool reader = worker && worker->IsReader();
    const std::optional<platform::WriteRefusal> failing = worker ? worker->StoreFailure() : std::nullopt;
    SetPaneText(kExchangePane,
                m_cycle ? m_cycle->ExchangePane(reader, failing) : ExchangePaneText(m_app.comp, reader, failing));
}

// ---- Messages, the timer and the end

intptr_t CMainFrame::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    if (message == WM_FRAME_REFRESH) {
        RefreshBetweenTimers(static_cast<int>(lParam));
        return 0;
    }
    if (message == WM_FRAME_DAMAGED_FILES) {
        // The worker's writes refused show in the exchange pane too, under
        // the box that tells them.
        UpdateExchangePane();
        m_notices.TellDamagedFiles();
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
    m_panes.CommitEdits();
    m_app.comp.SaveContext();
    StopWorker();
}

}  // namespace results
