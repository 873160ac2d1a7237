// The main frame: its window, timer, keys, full screen, views, the select
// dialog, errors, help and the window's place.
#include "display/ui/MainFrm.h"
#include "platform/ui/ScreenPrompter.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolBar>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "display/layout/PanelTexts.h"
#include "display/ui/BVVisView.h"
#include "display/ui/DisplayText.h"
#include "display/ui/DlgSelect.h"
#include "display/ui/FormHtml.h"
#include "display/ui/VisAboutDlg.h"
#include "foundation/ui/net/BVSocket.h"
#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/system/TextTable.h"
#include "platform/ui/FrameOnScreen.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/QuitRequest.h"

namespace {

// Two tool buttons, select and About, with an entry of command 0 and no name between them;
// CreateWindowFrame gives them the icons that ToolIcon draws.
const platform::ToolButton kToolBar[] = {
    {CMainFrame::kSelectCommand, "Select"},
    {0, nullptr},
    {CMainFrame::kAboutCommand, "About"},
};

// The keys of the audience screen (accelerator table 128).
const platform::Accelerator kKeys[] = {
    {"Alt+C", DisplayLoop::kSelectAltC},   {"Esc", DisplayLoop::kSelectEsc},
    {"Alt+M", DisplayLoop::kFullScreenOn}, {"Alt+N", DisplayLoop::kFullScreenOff},
    {"F11", DisplayLoop::kToggleFullScreen}, {"Right", DisplayLoop::kNext},
    {"PgDown", DisplayLoop::kNextPage},    {"Left", DisplayLoop::kPrevious},
    {"PgUp", DisplayLoop::kPreviousPage},  {"Home", DisplayLoop::kFirst},
    {"End", DisplayLoop::kLast},           {"Pause", DisplayLoop::kPause},
    {"F5", DisplayLoop::kRefresh},
};

// HelpFolder compares the current language code exactly against these, so any other code gets no
// help folder, and WinHelp then only logs.
const char* const kHelpLanguages[] = {"NO", "DK", "SE", "EN", "DE"};

// The tool bar's two small pictures, drawn here: a list of profiles for the
// select dialog and a question mark for the About box.
QIcon ToolIcon(int command)
{
    // 16 x 15 is the icon size that CreateWindowFrame sets on the tool bar; the transparent fill
    // leaves only the drawn parts visible.
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (command == CMainFrame::kSelectCommand) {
        p.fillRect(1, 1, 14, 13, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(1, 1, 13, 12);
        // Three rows, at y 4, 7 and 10, each with a blue square and a black line to its right.
        for (int y = 4; y <= 10; y += 3) {
            p.fillRect(3, y, 2, 2, QColor(0, 0, 160));
            p.drawLine(6, y, 12, y);
        }
    } else {
        // Any command other than select gets a blue disc with a bold white question mark centred
        // in it.
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 0, 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(0, 0, 15, 15);
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
    }
    return QIcon(pixmap);
}

}  // namespace

// The frame's window: its timer, messages, help, moves and closing go to
// the frame.
class CMainFrame::FrameWindow : public platform::FrameWnd {
public:
    // Holds a reference to the frame, which owns this window through m_window and destroys it in
    // its destructor, so the window never outlives the frame.
    explicit FrameWindow(CMainFrame& frame) : m_frame(frame) {}

    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override
    {
        // Socket notifications go to the frame's clock handling; every other message goes to the
        // base window.
        if (message == WM_SOCKET_NOTIFY)
            return m_frame.OnClockMessage(wParam, lParam);
        return FrameWnd::OnMessage(message, wParam, lParam);
    }
    void OnTimer(int id) override
    {
        // Only the frame's own timer id reaches the frame; other ids are dropped here.
        if (id == kTimerId)
            m_frame.OnTimer();
    }
    void WinHelp(uint32_t data, int command) override { m_frame.WinHelp(data, command); }

protected:
    void changeEvent(QEvent* event) override
    {
        FrameWnd::changeEvent(event);
        // Called each time the window becomes active; OnFirstFocus lets only the first call
        // through.
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            m_frame.OnFirstFocus();
    }
    void moveEvent(QMoveEvent* event) override
    {
        FrameWnd::moveEvent(event);
        // Every move reaches OnMoveOrSize, which decides whether the new place is one to remember.
        m_frame.OnMoveOrSize();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        FrameWnd::resizeEvent(event);
        // Resizes take the same path as moves.
        m_frame.OnMoveOrSize();
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The close is always accepted; OnClosed first marks the frame closed, stops its timer and
        // ends a running select dialog.
        m_frame.OnClosed();
        event->accept();
    }

private:
    CMainFrame& m_frame;
};

// Sockets start here and are cleaned up last in the destructor. The window rectangle defaults to
// -1 corners when the profile has none, which RestoreWindow then ignores. The loop's clock-link
// callbacks are routed back to this frame.
CMainFrame::CMainFrame() : m_loop(m_data, *this)
{
    CBVSocket::Startup();
    platform::ProfileStore& profile = DisplayText::Profile();
    windowRect = {profile.GetInt("Context", "WindowX0", -1), profile.GetInt("Context", "WindowY0", -1),
                  profile.GetInt("Context", "WindowX1", -1), profile.GetInt("Context", "WindowY1", -1)};
    DisplayText::Load(m_data);
    m_loop.updateClockLinks = [this](CVisTarget& first) { UpdateClockLinks(first); };
    m_loop.closeClockLinks = [this] { CloseClockLinks(); };
}

CMainFrame::~CMainFrame()
{
    // The clock links were made with the window's raw pointer, so they go before the window. The
    // rectangle is written before the window is destroyed. The events and pictures are cleared
    // only after the current picture is set to null.
    m_clock.reset();
    WriteWindowRect();
    m_window.reset();
    m_help.reset();
    m_data.current = nullptr;
    m_data.RemoveAllEvents();
    m_data.RemoveAllPictures();
    CBVSocket::Cleanup();
}

platform::FrameWnd* CMainFrame::CreateWindowFrame()
{
    // The window is made once; later calls return the one already made.
    if (m_window)
        return m_window.get();
    m_window = std::make_unique<FrameWindow>(*this);
    m_clock = std::make_unique<ClockLinks>(m_data, m_window.get());
    // No menu and no status bar: the pictures take the window.
    m_window->menuBar()->hide();
    m_window->ShowStatusBar(false);
    m_window->LoadToolBar(kToolBar);
    m_window->ToolBar()->setIconSize(QSize(16, 15));
    m_window->ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int command : {kSelectCommand, kAboutCommand})
        if (QAction* action = m_window->MenuAction(command))
            action->setIcon(ToolIcon(command));
    m_window->LoadAccelerators(kKeys);
    // Every key's command goes through OnCommand, which checks the range and the closed state
    // before the loop sees it.
    for (const platform::Accelerator& key : kKeys)
        m_window->OnCommand(key.id, [this, id = key.id] { OnCommand(id); });
    m_window->OnCommand(kSelectCommand, [this] { OnCommand(kSelectCommand); });
    m_window->OnCommand(kAboutCommand, [this] { ShowAbout(); });
    m_help = std::make_unique<CHtmlHelp>(HelpFolder());

    // The first view is always the picture view; SwitchView replaces it later.
    CBVVisView* view = MakePictureView();
    m_window->SetClient(view);
    m_window->SetActiveView(view);
    view->InitialUpdate();
    m_view = view;
    return m_window.get();
}

platform::FrameWnd* CMainFrame::Window() const { return m_window.get(); }

CBVVisView* CMainFrame::PictureView() const { return m_view.data(); }

CFormHtml* CMainFrame::HtmlView() const { return m_html.data(); }

CBVVisView* CMainFrame::MakePictureView()
{
    auto* view = new CBVVisView(m_data);
    view->frameCommand = [this](int command) { OnCommand(command); };
    return view;
}

void CMainFrame::OnFirstFocus()
{
    if (!m_firstFocus)
        return;
    m_firstFocus = false;
    // The loop intervals are read from BVVis.ini once, at the first activation, not at
    // construction.
    m_loop.OnFirstFocus(LoopIntervals::Read(".\\BVVis.ini"));
}

void CMainFrame::OnTimer()
{
    // Ticks that still arrive after closing are ignored.
    if (!m_closed)
        m_loop.DisplayTick();
}

bool CMainFrame::OnCommand(int id)
{
    if (id == kAboutCommand) {
        ShowAbout();
        return true;
    }
    // Only ids from kFullScreenOn to kNextPage reach the loop, and none once the frame is closed;
    // false tells the caller that the command was not taken.
    if ((id < DisplayLoop::kFullScreenOn || id > DisplayLoop::kNextPage) || m_closed)
        return false;
    m_loop.OnCommand(id);
    return true;
}

void CMainFrame::OnMoveOrSize()
{
    // Only a window the operator placed: not full screen, not before the
    // start, not while the display waits to go full screen, not while it is
    // minimised for the select dialog.
    if (!m_window || m_switchingScreen || m_data.fullScreen || !m_loop.started || m_loop.pending)
        return;
    // A minimised, maximised or full-screen geometry is not a place to remember.
    if (!m_window->isVisible() ||
        (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect g = m_window->geometry();
    // Stored as left, top, right and bottom, with right = left + width: a window at (100, 50) of
    // 800 x 600 gives {100, 50, 900, 650}, which RestoreWindow turns back into the same geometry.
    windowRect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CMainFrame::WriteWindowRect()
{
    // A run without a screen keeps the place of the last run on one.
    if (m_data.fullScreen || m_loop.pending || platform::PlacesUnseen())
        return;
    // These are the same keys that the constructor and RestoreWindow read.
    platform::ProfileStore& profile = DisplayText::Profile();
    profile.WriteInt("Context", "WindowX0", windowRect.left);
    profile.WriteInt("Context", "WindowY0", windowRect.top);
    profile.WriteInt("Context", "WindowX1", windowRect.right);
    profile.WriteInt("Context", "WindowY1", windowRect.bottom);
}

void CMainFrame::OnClosed()
{
    // Once this is set, CloseFrame returns at once, OnTimer ignores ticks, and RunSelectDialog
    // runs no further dialog.
    m_closed = true;
    if (m_window)
        m_window->KillTimer(kTimerId);
    // A stop while the select dialog runs ends it; the frame goes with it.
    if (m_select)
        m_select->OnExit();
}

void CMainFrame::Stop()
{
    // While the select dialog runs, its Exit is the stop, and RunSelectDialog then reports an
    // exit; otherwise the frame closes itself.
    if (m_select)
        m_select->OnExit();
    else
        CloseFrame();
}

void CMainFrame::CloseFrame()
{
    // A second call does nothing. m_closed is set before close(), so the close event's OnClosed
    // finds the frame already closed.
    if (m_closed)
        return;
    m_closed = true;
    if (m_window) {
        m_window->KillTimer(kTimerId);
        m_window->close();
    }
}

std::string CMainFrame::HelpFolder() const
{
    // For example, the code EN gives .\Help\BVVisEN; an unknown code gives an empty string.
    const std::string code = DisplayText::LanguageCode();
    for (const char* known : kHelpLanguages)
        if (code == known)
            return ".\\Help\\BVVis" + code;
    return {};
}

void CMainFrame::WinHelp(uint32_t data, int command)
{
    const std::string folder = HelpFolder();
    // With no folder or no help object, the request is logged at level 80 and nothing is shown.
    if (folder.empty() || !m_help) {
        BV_LOG(m_log, 80, "Help %u (%d): no help in language %s", data, command, DisplayText::LanguageCode().c_str());
        return;
    }
    // Window and control topic commands use data as the topic, and command 4 uses topic 1; any
    // other command keeps topic 0.
    uint32_t topic = 0;
    if (command == platform::HELP_WINDOW_TOPIC || command == platform::HELP_CONTROL_TOPIC)
        topic = data;
    else if (command == 4)
        topic = 1;
    // The folder is worked out again on each call, so a language changed since CreateWindowFrame
    // takes effect.
    m_help->SetFolder(folder);
    m_help->ShowHelp(topic, command);
}

void CMainFrame::ShowAbout()
{
    CVisAboutDlg about(m_window.get());
    about.DoModal();
}

// ---- DisplayPort

DisplayPort::SelectResult CMainFrame::RunSelectDialog(bool autoStart, CBVConfig& settings, CBVConfig& profiles)
{
    // A window of its own: the frame is minimised meanwhile.
    CDlgSelect dialog(profiles, settings, nullptr);
    dialog.autoStart = autoStart;
    dialog.secondMs = selectSecondMs;
    dialog.settingsDialog = settingsDialog;
    // std::exchange hands the pending notice to this dialog and leaves it empty, so a notice is
    // shown only once. A damaged-settings text then goes before it, on a line of its own.
    dialog.notice = std::exchange(m_selectNotice, {});
    // A settings file that does not read keeps every profile from showing:
    // the dialog names it for as long as it is open.
    if (!m_data.damagedSettings.empty())
        dialog.notice = PanelTexts::DamagedFileText(m_data.damagedSettings) +
                        (dialog.notice.empty() ? "" : "\n" + dialog.notice);
    // m_select points at this stack dialog only while it runs, so that OnClosed and Stop can end
    // it. It is cleared before returning, so they never reach a destroyed dialog.
    m_select = &dialog;
    // The hook sees the dialog with all its fields set, before it runs.
    if (onSelectDialog)
        onSelectDialog(dialog);
    // A frame closed before this point runs no dialog, and the result is an exit.
    if (!m_closed)
        dialog.DoModal();
    else
        dialog.exitRequest = true;
    m_select = nullptr;
    // A stop of the program that ended the dialog (or came before it) is
    // its Exit button.
    SelectResult r{dialog.profile, dialog.exitRequest || platform::QuitRequested(), dialog.startedByCountdown};
    // The frame is shown again only when the program goes on.
    if (!r.exit)
        ShowFrame();
    return r;
}

void CMainFrame::ShowError(const std::string& key)
{
    // The select dialog that follows names a settings file that does not read.
    if (key == CVisPicture::kDamagedKey)
        return;
    // A profile the countdown started runs on an audience screen where
    // nobody clicks a message box away: the select dialog that follows tells
    // the error and counts down again.
    if (m_loop.unattended) {
        BV_LOG(m_log, 80, "%s", key.c_str());
        // A later error replaces an earlier one, so only the last error before the next select
        // dialog is told.
        m_selectNotice = platform::TextOfKey(key);
        return;
    }
    // With somebody at the screen, the error is shown in a message box with the stop icon.
    platform::MessageBox(platform::TextOfKey(key), {}, platform::MessageIcon::Stop);
}

void CMainFrame::SetTitle(const std::string& title)
{
    if (m_window)
        m_window->SetCaption(title);
}

void CMainFrame::SetFullScreen(bool on)
{
    if (ActiveView() == kNoView) {
        BV_LOG(m_log, 90, "No active View!");
        return;
    }
    if (!m_window)
        return;
    // The flag makes OnMoveOrSize ignore the moves and resizes that this switch causes, so the
    // remembered place stays the operator's.
    m_switchingScreen = true;
    m_window->SetFullScreen(on);
    // Leaving full screen from a minimised window brings back a normal window.
    if (!on && m_window->isMinimized())
        m_window->showNormal();
    m_switchingScreen = false;
}

void CMainFrame::ShowFrame()
{
    if (!m_window || m_closed)
        return;
    m_switchingScreen = true;
    // A window not yet full screen is switched; one that is full screen but does not cover the
    // screen is shown full screen again.
    if (m_data.fullScreen) {
        if (!m_window->FullScreen())
            m_window->SetFullScreen(true);
        else if (!m_window->CoversScreen())
            m_window->ShowFullScreen();
    } else {
        if (m_window->isMinimized() || !m_window->isVisible())
            m_window->showNormal();
        // A first start's 800 x 600 on a screen as small stands whole.
        platform::KeepFrameOnScreen(m_window.get());
    }
    m_switchingScreen = false;
}

void CMainFrame::Minimise()
{
    if (m_window)
        m_window->showMinimized();
}

void CMainFrame::RestoreWindow()
{
    if (!m_window)
        return;
    platform::ProfileStore& profile = DisplayText::Profile();
    const int x0 = profile.GetInt("Context", "WindowX0", -1), y0 = profile.GetInt("Context", "WindowY0", -1);
    const int x1 = profile.GetInt("Context", "WindowX1", -1), y1 = profile.GetInt("Context", "WindowY1", -1);
    // Only a rectangle with a positive corner and a positive size is applied: {100, 50, 900, 650}
    // gives setGeometry(100, 50, 800, 600), while the -1 defaults or a window at x 0 leave the
    // geometry as it is.
    if (x0 > 0 && y0 > 0 && x1 > x0 && y1 > y0)
        m_window->setGeometry(x0, y0, x1 - x0, y1 - y0);
}

void CMainFrame::StartTimer(int periodMs)
{
    // A closed frame starts no timer.
    if (m_window && !m_closed)
        m_window->SetTimer(kTimerId, periodMs);
}

void CMainFrame::StopTimer()
{
    if (m_window)
        m_window->KillTimer(kTimerId);
}

DisplayPort::View CMainFrame::ActiveView()
{
    // Which view is set decides the answer; SwitchView clears the other one, so only one is set
    // after a switch.
    if (m_view)
        return kPictureView;
    if (m_html)
        return kHtmlView;
    return kNoView;
}

bool CMainFrame::SwitchView(View kind)
{
    const View active = ActiveView();
    if (active == kNoView || !m_window) {
        BV_LOG(m_log, 90, "No active View!");
        return false;
    }
    // Asking for the kind already shown rebuilds nothing.
    if (active == kind)
        return true;
    platform::FormView* view = nullptr;
    if (kind == kPictureView) {
        CBVVisView* pictures = MakePictureView();
        m_view = pictures;
        view = pictures;
    } else {
        auto* html = new CFormHtml;
        m_html = html;
        view = html;
    }
    // The window takes the new view; the old one goes with that.
    m_window->SetClient(view);
    // The pointer to the replaced view is cleared only after SetClient, so ActiveView now reports
    // the new kind.
    if (kind == kPictureView)
        m_html = nullptr;
    else
        m_view = nullptr;
    m_window->SetActiveView(view);
    // The frame is shown and the layout activated before InitialUpdate, so the view starts at its
    // real size.
    ShowFrame();
    // The view gets its size now, so the picture is laid out on it.
    if (QLayout* layout = m_window->layout())
        layout->activate();
    view->InitialUpdate();
    return true;
}

bool CMainFrame::ShowHtmlPage(const std::string& file)
{
    // m_viewKind records the kind last switched to; it changes only when SwitchView succeeds.
    if (m_viewKind != kHtmlView) {
        if (!SwitchView(kHtmlView))
            return false;
        m_viewKind = kHtmlView;
    }
    if (m_html)
        m_html->Navigate(file);
    // False when no HTML view exists to show the page.
    return m_html != nullptr;
}

bool CMainFrame::ShowPictureView()
{
    if (m_viewKind != kPictureView) {
        if (!SwitchView(kPictureView))
            return false;
        m_viewKind = kPictureView;
    }
    return m_view != nullptr;
}

void CMainFrame::SetViewStarted(bool started)
{
    if (m_view)
        m_view->SetStarted(started);
}

void CMainFrame::ExportNettcast()
{
    if (m_view)
        m_view->ExportNettcast();
}

// Each of these drawing calls goes to the picture view's painter and does nothing while the HTML
// view is shown, because m_view is null then.
void CMainFrame::LayoutPicture()
{
    if (m_view)
        m_view->Painter().LayoutPicture(true);
}

void CMainFrame::RedrawAll()
{
    if (m_view)
        m_view->Painter().RedrawAll();
}

void CMainFrame::DrawHeader()
{
    if (m_view)
        m_view->Painter().DrawHeader(true);
}

void CMainFrame::DrawClockLine()
{
    if (m_view)
        m_view->Painter().DrawClockLine(true);
}

void CMainFrame::LayoutPanel(CVisTarget& target)
{
    if (m_view)
        m_view->Painter().LayoutPanel(target, true);
}

void CMainFrame::DrawPanel(CVisTarget& target)
{
    if (m_view)
        m_view->Painter().DrawPanel(target, true);
}

void CMainFrame::DrawMessageScreen()
{
    if (m_view)
        m_view->Painter().DrawMessageScreen();
}

void CMainFrame::HideCursorTick()
{
    if (m_view)
        m_view->HideCursorTick();
}
