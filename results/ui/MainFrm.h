#pragma once
// BVRes's one window: a tool bar, five status panes and three nested locked
// splitters – the main tab strip across the top, the navigation tree on the
// left and two stacked work panes that SwitchForm fills by main tab, tree
// level and sub-tab (results/screens/frame/FormLayout.h). It keeps the
// navigation state in the competition object, places itself at the stored
// rectangle, opens the competition with its worker, and runs the refresh
// cycle on a 2.5 s timer and on request. Its parts each have a file: the
// window and its placement (MainFrm.cpp), the form switching
// (MainFrmForms.cpp), the command table (MainFrmCommands.cpp), the
// competition switch (MainFrmSwitch.cpp), the exports and printing
// (MainFrmExports.cpp), help (MainFrmHelp.cpp) and the opening and refresh
// wiring (MainFrmRefresh.cpp); the tables of resource 128 are
// MainFrmResources.
#include "foundation/files/BVLog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PostBox.h"
#include "results/data/DamagedFileNotices.h"
#include "results/exchange/BusyGate.h"
#include "results/exchange/WorkerHost.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/frame/FormLayout.h"
#include "results/screens/frame/PopupEnabling.h"
#include "results/screens/frame/RefreshCycle.h"
#include "results/screens/frame/RefreshTarget.h"
#include "results/screens/results/OverwrittenCards.h"
#include "results/ui/forms/FormHost.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class CHtmlHelp;
class CLockSplitter;

namespace results {

class CBVResApp;
class CChildView;
class CDlgFind;
class CDlgVerify;
class CFormTab;
class CFormTree;
class CResForm;

// One entry of the frame's command table: the commands of a menu item, its
// keys and tool buttons, and the handler, named so that a test's frame can
// note which one a command reached.
struct FrameCommand {
    std::vector<int> ids;
    const char* handler;
    std::function<void(int id)> run;
};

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

    // ---- FormHost: what the forms and strips report
    void FormInit(int formId) override;
    void FormSelChange(int formId, int value, std::span<const int32_t> path) override;
    void FormExpanded(int formId, int level, std::span<const int32_t> path, bool expanded) override;
    void SetStatusText(std::string_view text) override;
    void PostRefresh(int formId, int level) override;
    void ReloadForms() override;
    CCompetition& Competition() override;
    CDataClub& Clubs() override;
    CShooterClipboard& ShooterClipboard() override;
    CDataList& Lists() override;
    int TrackPopupMenu(std::span<const platform::MenuItem> items, int position, QPoint screenPoint) override
    {
        return FrameWnd::TrackPopupMenu(items, position, screenPoint);
    }
    void ActivateForm(platform::KitWindow& form) override { SetActiveView(&form); }
    // Command 32794 and the report form's button; the dialog lives as long
    // as the frame, whose status pane and navigation it drives.
    void OpenVerifyDialog() override;
    CDlgVerify* VerifyDialog() const { return m_verify.get(); }
    CBVResThread* Worker() override { return m_workers.Worker(); }

    // ---- RefreshTarget: what the refresh asks of the frame
    void LoadForm(FormId id) override;
    void FillExchangeLog() override;
    void ActivateTreePane() override;
    void UpdateTitle() override;
    void UpdateExchangePane() override;

    // ---- The refresh and the worker
    // One refresh of the level; nothing while busy. Virtual for the tests'
    // recording frames.
    virtual void Refresh(int level);
    // The timer's and WM_FRAME_REFRESH's refresh: the timer stopped, the
    // refresh, the timer started again, so the period counts from the end.
    void RefreshBetweenTimers(int level);
    // Stops the worker, at most 10 s; a worker that did not end is named in
    // status pane 1. true when none runs any more.
    bool StopWorker() override;
    CBusyGate& Busy() { return m_busy; }
    CBusyGate* BusyGate() override { return &m_busy; }
    CWorkerHost& Workers() { return m_workers; }
    CRefreshCycle& Cycle() { return *m_cycle; }
    // Run on every new worker after the program's own settings (tests
    // shorten its passes with it).
    std::function<void(CBVResThread&)> configureWorker;

    // ---- Forms and panes
    // Puts the forms of a main tab into the work panes.
    void SwitchForm(int tab);
    // The placed form with this id, or null.
    CResForm* PlacedForm(FormId id) const;
    CResForm* UpperForm() const;
    CResForm* LowerForm() const;
    CFormTab* MainTab() const { return m_mainTab; }
    CFormTree* Tree() const { return m_tree; }
    CLockSplitter* OuterSplitter() const { return m_outer; }
    CLockSplitter* MiddleSplitter() const { return m_middle; }
    CLockSplitter* InnerSplitter() const { return m_inner; }
    // Stores what the user is typing in any placed form (before the
    // competition changes or the program ends).
    void CommitEdits();
    // The reloads a refresh left for a grid editor to close, now that it
    // has (every refresh).
    void ReloadOwedForms();

    // ---- Placement
    // The frame took the focus: placed at the stored rectangle, shrunk to
    // the screen less 2 pixels.
    void OnSetFocus();
    bool Placed() const { return m_placed; }

    // ---- Commands that act now
    void OnNextPane(bool forward);
    CBVResApp& App() { return m_app; }
    // "Importer skyttere": the file chosen through the prompter, read,
    // its events mapped and its rows stored (MainFrmImport.cpp).
    void ImportShooters();
    // The import of a file chosen: refused when larger than any list of
    // shooters is, read, mapped, asked about and stored, with a summary.
    void ImportShooterFile(const std::string& path);

    // ---- The command table (MainFrmCommands.cpp)
    const std::vector<FrameCommand>& CommandTable() const { return m_commands; }
    // The frame greys the entry form's right-click menu by the place shown
    // (results/screens/frame/PopupEnabling.h), after the form had its say.
    bool OnUpdateCmdUI(platform::CommandUI& ui) override;
    // "Søk" and "Søk og bytt skytter": one find dialog for the program; a
    // beep while it is open.
    void OpenFindDialog();
    CDlgFind* FindDialog() const { return m_find.get(); }

    // ---- The competition switch (MainFrmSwitch.cpp)
    // "&Stevne ...": the navigation state saved, the choice dialog, and on a
    // new choice that competition opened on the set-up tab at its root, with
    // exchange off and print.lnk pointing at it. The backup form calls it
    // after a restore.
    void ChooseCompetition() override;
    // print.lnk in the working folder: a symbolic link to the open
    // competition's Print folder, replaced whole. false when it could not
    // be made (logged; the switch goes on).
    bool WritePrintLink();

    // ---- Exports, relay numbers and printing (MainFrmExports.cpp)
    // "Eksporter skyttere": .\export.txt through the program's list object.
    void ExportShooters();
    // "Eksporter lag": .\export<r>.txt of the current relay of the current event.
    void ExportRelay();
    // "Sorter lagnummer": the current event's relays numbered anew, the tree
    // refreshed from the event down.
    void RenumberRelays();
    // The preview's Print button: the report form's printout.
    void OnFilePrint();

    // ---- Help (MainFrmHelp.cpp)
    // The help requests for the page of the place shown, and for the help's
    // first page (menu "Hjelp > Emner").
    static constexpr int kHelpPlace = 4;
    static constexpr int kHelpFinder = 11;
    // Every help request of the program ends here: command 2 opens the page
    // of the topic given, 3 and 4 the page of the place (HelpForPlace), any
    // other the first page.
    void WinHelp(uint32_t data, int command) override;
    // F1 on the frame itself: the page of the place.
    int HelpTopic() const override;
    // The topic of the form shown; a nonzero topic is taken as it is.
    uint32_t HelpForPlace(uint32_t topic) const;
    // The folder of the help pages: the working folder's Help\BVRes when the
    // office keeps pages of its own, else the pages installed beside the
    // program (programFolder, native) when they are there.
    static std::string HelpFolder(const std::string& programFolder);

protected:
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;
    void OnTimer(int id) override;
    // The refresh timer's start and stop; a recording frame notes them.
    virtual void StartRefreshTimer();
    virtual void StopRefreshTimer();
    // Runs a command of the table; a test's frame may note it instead.
    virtual void RunCommand(const FrameCommand& command, int id);

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int& Ctx(int value);
    NavState Nav();
    // OpenComp: the worker stopped first, then the competition opened with
    // the frame's hooks (club register, worker).
    void OpenComp();
    void RegisterCommands();
    void BuildCommandTable();
    // The print preview's Print button runs the frame's print command.
    void WirePreviewPrint();
    // The program's help folder, the help service unless one was set.
    void InstallHelp();
    // The place the right-click menu of the entry form is greyed for.
    PopupPlace PopupPlaceNow();
    void LayoutPanes();
    // Two definition forms one above the other: the bar between them where
    // the upper one's height puts it, with the room the window gives.
    void FitUpperPane();
    void TrackWindowRect();
    // A tab strip's row: 21 pixels, or what its tabs and the pane's border
    // need in the kit's style.
    static int StripHeight(const CFormTab* strip);
    // Places a form made for the id into a pane of the inner splitter; the
    // first initial update goes to it there, while its id is still 0.
    CResForm* PlaceForm(int row, FormId id);
    // The frame's end: the navigation state saved, the worker stopped.
    void Shutdown();
    // After a refresh: cards typed by hand that the range's shots went over
    // since the last look are told in a message box, once nobody types.
    void TellOverwrittenCards();
    // The data files found damaged or newer since the last look, named in
    // one message box once nobody types; those found while it is open
    // follow in the next.
    void TellDamagedFiles();
    // Whether a grid of the frame is being typed in: a message box would
    // take the focus and end the edit.
    bool SomeoneTypes();

    CBVResApp& m_app;
    CBVLog m_log;
    CBusyGate m_busy;
    CWorkerHost m_workers{&m_busy};
    std::unique_ptr<CRefreshCycle> m_cycle;
    COverwrittenCards m_overwritten;
    bool m_telling = false;  // a message box of the refresh is open
    // The worker reports damaged files from its thread: they wake the frame
    // through its post box.
    platform::PostBox m_posts{*this};
    CDamagedFileNotices m_damagedFiles{[slot = m_posts.GetSlot()] { slot.Post(WM_FRAME_DAMAGED_FILES); }};
    bool m_placed = false;
    bool m_placing = false;
    QRect m_lastPlaced;  // the outer rectangle OnSetFocus gave the window
    bool m_shutDown = false;
    CChildView* m_childView = nullptr;
    CLockSplitter* m_outer = nullptr;
    CLockSplitter* m_middle = nullptr;
    CLockSplitter* m_inner = nullptr;
    CFormTab* m_mainTab = nullptr;
    CFormTree* m_tree = nullptr;
    std::unique_ptr<CDlgVerify> m_verify;
    std::unique_ptr<CDlgFind> m_find;
    std::vector<FrameCommand> m_commands;
    std::unique_ptr<CHtmlHelp> m_help;
};

}  // namespace results
