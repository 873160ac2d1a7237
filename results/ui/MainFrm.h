#pragma once
// BVRes's one window: a tool bar, five status panes and the panes of the
// forms. It keeps the navigation state in the competition object, opens the
// competition with its worker, runs the refresh cycle on a 2.5 s timer and
// on request, and answers what the forms (FormHost) and the refresh
// (RefreshTarget) ask of it. Its parts each have a file: the window's
// rectangle (FramePlacement), the panes and the forms placed in them
// (FramePanes), what the strips, the tree and the forms report
// (FrameNavigation), the command table (FrameCommands), the find and data
// check dialogs (FrameDialogs), what the office is told between its steps
// (FrameNotices), help (FrameHelp), and the commands by subject: the
// competition switch (CompetitionSwitch), the exports, relay numbers and
// printing (FileCommands) and the shooter import (ImportCommands). The
// tables of resource 128 are base/MainFrmResources.
#include "foundation/files/BVLog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PostBox.h"
#include "results/exchange/BusyGate.h"
#include "results/exchange/WorkerHost.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/frame/FormLayout.h"
#include "results/screens/frame/RefreshCycle.h"
#include "results/screens/frame/RefreshTarget.h"
#include "results/ui/CompetitionSwitch.h"
#include "results/ui/FileCommands.h"
#include "results/ui/FrameCommands.h"
#include "results/ui/FrameDialogs.h"
#include "results/ui/FrameHelp.h"
#include "results/ui/FrameNavigation.h"
#include "results/ui/FrameNotices.h"
#include "results/ui/FramePanes.h"
#include "results/ui/FramePlacement.h"
#include "results/ui/ImportCommands.h"
#include "results/ui/base/FormHost.h"

#include <functional>
#include <memory>

namespace results {

class CBVResApp;
class CChildView;

class CMainFrame : public platform::FrameWnd, public FormHost, public RefreshTarget {
public:
    // Status panes: the forms' messages, the exchange state.
    static constexpr int kMessagePane = 1;
    static constexpr int kExchangePane = 2;

    explicit CMainFrame(CBVResApp& app);
    ~CMainFrame() override;

    // Builds the bars and the panes, opens the competition, starts the
    // refresh timer and places the forms of the stored tab; false when a bar
    // or the hidden child window could not be made (logged).
    bool Create();
    // Shows the window and places it at the stored rectangle.
    void ShowPlaced();

    // ---- What the frame owns, for its parts and for tests
    CBVResApp& App() { return m_app; }
    // An item of the navigation state in the competition's context
    // (kCtxTab ...), and the state as the switching table reads it.
    int& Ctx(int value);
    NavState Nav();
    FramePlacement& Placement() { return m_placement; }
    FramePanes& Panes() { return m_panes; }
    FrameCommands& Commands() { return m_commands; }
    FrameDialogs& Dialogs() { return m_dialogs; }
    FrameHelp& Help() { return m_help; }
    CompetitionSwitch& Switch() { return m_switch; }
    FileCommands& Files() { return m_files; }
    ImportCommands& Import() { return m_import; }

    // ---- FormHost: what the forms and strips report
    void FormInit(int formId) override { m_navigation.FormInit(formId); }
    void FormSelChange(int formId, int value, std::span<const int32_t> path) override
    {
        m_navigation.FormSelChange(formId, value, path);
    }
    void FormExpanded(int formId, int level, std::span<const int32_t> path, bool expanded) override
    {
        m_navigation.FormExpanded(formId, level, path, expanded);
    }
    void SetStatusText(std::string_view text) override;
    void PostRefresh(int formId, int level) override;
    void ReloadForms() override;
    CCompetition& Competition() override;
    CDataClub& Clubs() override;
    CShooterClipboard& ShooterClipboard() override;
    CDataList& Lists() override;
    ListRequest& ListsRequest() override;
    int TrackPopupMenu(std::span<const platform::MenuItem> items, int position, QPoint screenPoint) override
    {
        return FrameWnd::TrackPopupMenu(items, position, screenPoint);
    }
    void ActivateForm(platform::KitWindow& form) override { SetActiveView(&form); }
    // Command 32794 and the report form's button.
    void OpenVerifyDialog() override { m_dialogs.OpenVerifyDialog(); }
    CBVResThread* Worker() override { return m_workers.Worker(); }
    void RefusalsTold(const std::vector<platform::WriteRefusal>& told) override { m_notices.RefusalsTold(told); }
    // "&Stevne ...", as the command runs it; the backup form calls it after
    // a restore.
    void ChooseCompetition() override { m_switch.ChooseCompetition(); }
    void OpenCompetition(int number) override { m_switch.OpenCompetition(number); }

    // ---- RefreshTarget: what the refresh asks of the frame
    void LoadForm(FormId id) override { m_panes.LoadForm(id); }
    void FillExchangeLog() override { m_panes.FillExchangeLog(); }
    void ActivateTreePane() override { m_panes.ActivateTreePane(); }
    void UpdateTitle() override;
    void UpdateExchangePane() override;

    // ---- The refresh and the worker
    // One refresh of the level; nothing while busy. Virtual for the tests'
    // recording frames.
    virtual void Refresh(int level);
    // The timer's and WM_FRAME_REFRESH's refresh: the timer stopped, the
    // refresh, the timer started again, so the period counts from the end.
    void RefreshBetweenTimers(int level);
    // The refresh timer's start and stop; a recording frame notes them.
    virtual void StartRefreshTimer();
    virtual void StopRefreshTimer();
    // Stops the worker, at most 10 s; a worker that did not end is named in
    // status pane 1. true when none runs any more.
    bool StopWorker() override;
    CBusyGate& Busy() { return m_busy; }
    CBusyGate* BusyGate() override { return &m_busy; }
    CWorkerHost& Workers() { return m_workers; }
    CRefreshCycle& Cycle() { return *m_cycle; }
    // The cycle stands once Create has made the tree it refreshes.
    bool HasCycle() const { return m_cycle != nullptr; }
    // Run on every new worker after the program's own settings (tests
    // shorten its passes with it).
    std::function<void(CBVResThread&)> configureWorker;
    // The frame has begun its end: no refresh timer, no message box.
    bool Ending() const { return m_shutDown; }

    // ---- Commands that act now
    // The frame took the focus: placed at the stored rectangle, the panes
    // laid out.
    void OnSetFocus();
    // Runs a command of the table; a test's frame may note it instead.
    virtual void RunCommand(const FrameCommand& command, int id);
    // The frame greys the entry form's right-click menu by the place shown,
    // after the form had its say (FrameCommands).
    bool OnUpdateCmdUI(platform::CommandUI& ui) override;
    // Every help request of the program ends here (FrameHelp).
    void WinHelp(uint32_t data, int command) override { m_help.WinHelp(data, command); }
    // F1 on the frame itself: the page of the place.
    int HelpTopic() const override { return m_help.HelpTopic(); }

protected:
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;
    void OnTimer(int id) override;

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // OpenComp: the worker stopped first, then the competition opened with
    // the frame's hooks (club register, worker).
    void OpenComp();
    // The frame's end: the navigation state saved, the worker stopped.
    void Shutdown();

    CBVResApp& m_app;
    CBVLog m_log;
    CBusyGate m_busy;
    CWorkerHost m_workers{&m_busy};
    std::unique_ptr<CRefreshCycle> m_cycle;
    // The worker reports damaged files from its thread: they wake the frame
    // through its post box.
    platform::PostBox m_posts{*this};
    bool m_shutDown = false;
    // A status text set while another window (a command's dialog) was the
    // active one: kept when the frame becomes active again.
    bool m_messageWhileAway = false;
    CChildView* m_childView = nullptr;

    // The frame's parts.
    FramePlacement m_placement{*this};
    FramePanes m_panes{*this};
    FrameNavigation m_navigation{*this};
    FrameDialogs m_dialogs{*this};
    FrameNotices m_notices{*this, [slot = m_posts.GetSlot()] { slot.Post(WM_FRAME_DAMAGED_FILES); }};
    FrameHelp m_help{*this};
    CompetitionSwitch m_switch{*this};
    FileCommands m_files{*this};
    ImportCommands m_import{*this};
    FrameCommands m_commands{*this};
};

}  // namespace results
