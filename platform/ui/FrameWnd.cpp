#include "platform/ui/FrameWnd.h"

#include "platform/system/TextTable.h"
#include "platform/ui/ModalWatch.h"
#include "platform/ui/UiText.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <utility>

namespace platform {
namespace {

// Asks the commands' states again once the program is idle after something
// that may change them happened anywhere in the program: input, a timer (not
// its own), a signal from another thread, a posted message. Lives as long as
// the frame.
//
// The asking rides on a wake-up the program has anyway where it can: when
// the events have settled and the event loop is about to sleep. A program
// whose own timer ticks (the range's, five times a second) is then never
// woken for the asking alone; its own timer only stands in for a last event
// that nothing follows, soon after input, later after the program's own
// events.
class IdleAfterEvents : public QObject {
public:
    IdleAfterEvents(QTimer* idle, QObject* frame, std::function<void()> ask)
        : QObject(frame), m_idle(idle), m_ask(std::move(ask))
    {
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this, [this] { AskNow(); });
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
            connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (m_pending && m_since.elapsed() >= kSettledMs)
                    AskNow();
            });
        qApp->installEventFilter(this);
        Happened(true);
    }
    ~IdleAfterEvents() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_idle && watched != m_idle && MayChangeCommandState(event->type()))
            Happened(IsInput(event->type()));
        return false;
    }

private:
    // Events this long past are taken as settled.
    static constexpr int kSettledMs = 300;
    // The longest the states wait after the program's own events.
    static constexpr int kLatestMs = 1000;

    void Happened(bool input)
    {
        if (!m_pending) {
            m_pending = true;
            m_since.start();
            m_idle->start(input ? kSettledMs : kLatestMs);
        } else if (input && m_idle->remainingTime() > kSettledMs) {
            m_idle->start(kSettledMs);
        }
    }

    void AskNow()
    {
        m_pending = false;
        if (m_idle)
            m_idle->stop();
        m_ask();
    }

    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::Timer:
        case QEvent::MetaCall:
            return false;
        default:
            return type < QEvent::User || type > QEvent::MaxUser;
        }
    }

    static bool MayChangeCommandState(QEvent::Type type)
    {
        switch (type) {
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Show:
            return true;
        default:
            // The programs' own posted messages.
            return type >= QEvent::User && type <= QEvent::MaxUser;
        }
    }

    QPointer<QTimer> m_idle;  // the frame's children go one by one
    std::function<void()> m_ask;
    bool m_pending = false;
    QElapsedTimer m_since;  // since the first event not yet followed by an asking
};

}  // namespace

FrameWnd::FrameWnd(QWidget* parent) : QMainWindow(parent), KitWindow(this)
{
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !IsInside(now))
            return;
        KitWindow* view = KitWindow::Of(now);
        if (view && view != this)
            SetActiveView(view);
    });
    // The tool bar's buttons follow their commands' state once the program
    // is idle after something happened (input, a timer, a message), as the
    // menu items do when their menu opens. A program left alone is not woken
    // to ask states that nothing could have changed.
    m_idle = new QTimer(this);
    new IdleAfterEvents(m_idle, this, [this] {
        if (m_toolBar && m_toolBar->isVisible())
            UpdateCommandUI();
    });
}

FrameWnd::~FrameWnd()
{
    disconnect(m_focusWatch);
    m_idle->stop();
}

bool FrameWnd::IsInside(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

QAction* FrameWnd::ActionFor(int id, const QString& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(text, this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions[id] = action;
    return action;
}

void FrameWnd::LoadMenu(std::span<const MenuItem> items)
{
    QMenuBar* bar = menuBar();
    bar->clear();
    m_keyedActions.clear();
    m_keyedPopups.clear();
    std::vector<QMenu*> popups;  // the open popup of each depth
    for (const MenuItem& item : items) {
        QString text = ToQt(item.key ? TextOfKey(item.key) : std::string(item.text ? item.text : ""));
        popups.resize(static_cast<size_t>(item.depth));
        QMenu* parent = item.depth > 0 && !popups.empty() ? popups.back() : nullptr;
        if (item.id == 0 && (item.text || item.key)) {
            QMenu* popup = parent ? parent->addMenu(text) : bar->addMenu(text);
            connect(popup, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
            popups.push_back(popup);
            if (item.key)
                m_keyedPopups.emplace_back(popup, item.key);
        } else if (item.id == 0) {
            if (parent)
                parent->addSeparator();
        } else if (parent) {
            QAction* action = ActionFor(item.id, text);
            action->setText(text);
            parent->addAction(action);
            if (item.key)
                m_keyedActions.emplace_back(action, item.key);
        }
    }
}

QAction* FrameWnd::MenuAction(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* FrameWnd::Popup(std::initializer_list<int> path) const
{
    QList<QAction*> entries = menuBar()->actions();
    QMenu* menu = nullptr;
    for (int position : path) {
        if (position < 0 || position >= entries.size())
            return nullptr;
        menu = entries[position]->menu();
        if (!menu)
            return nullptr;
        entries = menu->actions();
    }
    return menu;
}

void FrameWnd::SetPopupText(std::initializer_list<int> path, std::string_view text)
{
    if (QMenu* m = Popup(path))
        m->setTitle(ToQt(text));
}

void FrameWnd::PaintNow()
{
    // A widget's update asks its top-level window to paint at its next turn.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void FrameWnd::SetMenuTexts()
{
    for (auto& [action, key] : m_keyedActions)
        action->setText(ToQt(TextOfKey(key)));
    for (auto& [popup, key] : m_keyedPopups)
        popup->setTitle(ToQt(TextOfKey(key)));
}

void FrameWnd::LoadAccelerators(std::span<const Accelerator> table)
{
    for (QShortcut* s : m_shortcuts)
        delete s;
    m_shortcuts.clear();
    for (const Accelerator& a : table) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(a.keys)), this);
        shortcut->setContext(Qt::WindowShortcut);
        int id = a.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { RouteCommand(id); });
        // Keys that a control's mnemonic claims as well (a tab strip's "&1")
        // still belong to the accelerator: the frame's table comes first.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, id] { RouteCommand(id); });
        m_shortcuts.push_back(shortcut);
    }
}

void FrameWnd::LoadToolBar(std::span<const ToolButton> buttons)
{
    if (!m_toolBar) {
        m_toolBar = addToolBar(QStringLiteral("Tools"));
        m_toolBar->setMovable(false);
        m_toolBar->setObjectName(QStringLiteral("toolbar"));
    }
    m_toolBar->clear();
    for (const ToolButton& b : buttons) {
        if (b.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = ActionFor(b.id, ToQt(b.text ? b.text : ""));
        if (action->text().isEmpty())
            action->setText(ToQt(b.text ? b.text : ""));
        m_toolBar->addAction(action);
    }
}

void FrameWnd::ShowToolBar(bool show)
{
    if (m_toolBar)
        m_toolBar->setVisible(show);
}

namespace {

// A status bar pane that tells its frame of a click. A text pane takes its
// width where the bar has room and gives way on a narrow window, so that
// the stretching pane 0 keeps room for what it says.
class ClickablePane : public QLabel {
public:
    ClickablePane(QWidget* parent, std::function<void()> clicked) : QLabel(parent), m_clicked(std::move(clicked)) {}
    int preferred = -1;  // a text pane's width; -1: as its text asks

    QSize sizeHint() const override
    {
        QSize size = QLabel::sizeHint();
        return preferred >= 0 ? QSize(std::max(preferred, std::min(size.width(), preferred * 2)), size.height()) : size;
    }
    QSize minimumSizeHint() const override
    {
        QSize size = QLabel::minimumSizeHint();
        return preferred >= 0 ? QSize(std::min(preferred, kLeastPane), size.height()) : size;
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (m_clicked && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    static constexpr int kLeastPane = 24;
    std::function<void()> m_clicked;
};

}  // namespace

QWidget* FrameWnd::PaneWidget(int pane) const
{
    return pane >= 0 && pane < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(pane)] : nullptr;
}

void FrameWnd::SetStatusPanes(std::span<const int> widths)
{
    QStatusBar* bar = statusBar();
    for (QLabel* pane : m_panes)
        delete pane;
    m_panes.clear();
    QFontMetrics fm(bar->font());
    for (size_t i = 0; i < widths.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* pane = new ClickablePane(bar, [this, index] { OnPaneClicked(index); });
        if (i == 0) {
            m_firstPaneLeast = widths[i];
            pane->setMinimumWidth(widths[i]);
            bar->addWidget(pane, 1);
        } else {
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pane->preferred = fm.averageCharWidth() * widths[i];
            pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            bar->addPermanentWidget(pane);
        }
        m_panes.push_back(pane);
    }
}

void FrameWnd::SetPaneText(int pane, std::string_view text)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size()))
        return;
    QLabel* label = m_panes[static_cast<size_t>(pane)];
    label->setText(ToQt(text));
    // What pane 0 says is read whole where the window lets it: the text
    // panes beside it give way first.
    if (pane == 0 && m_firstPaneLeast > 0)
        label->setMinimumWidth(
            std::max(m_firstPaneLeast, std::min(label->QLabel::sizeHint().width(), width() * 3 / 4)));
}

std::string FrameWnd::PaneText(int pane) const
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size()))
        return {};
    return FromQt(m_panes[static_cast<size_t>(pane)]->text());
}

void FrameWnd::ShowStatusBar(bool show)
{
    statusBar()->setVisible(show);
}

void FrameWnd::SetClient(QWidget* client)
{
    setCentralWidget(client);
}

void FrameWnd::SetActiveView(KitWindow* view)
{
    m_activeView = view ? view->Host() : nullptr;
}

KitWindow* FrameWnd::ActiveView() const
{
    return m_activeView ? dynamic_cast<KitWindow*>(m_activeView.data()) : nullptr;
}

bool FrameWnd::RouteCommand(int id)
{
    CommandUI ui = QueryCommand(id);
    if (!ui.handled || !ui.enabled)
        return false;
    return OnCmdMsg(id);
}

bool FrameWnd::OnCmdMsg(int id)
{
    KitWindow* view = ActiveView();
    if (view && view != this && view->OnCmdMsg(id))
        return true;
    return KitWindow::OnCmdMsg(id);
}

bool FrameWnd::OnUpdateCmdUI(CommandUI& ui)
{
    KitWindow* view = ActiveView();
    if (view && view != this && view->OnUpdateCmdUI(ui))
        return true;
    return KitWindow::OnUpdateCmdUI(ui);
}

CommandUI FrameWnd::QueryCommand(int id)
{
    CommandUI ui;
    ui.id = id;
    if (!OnUpdateCmdUI(ui)) {
        ui.enabled = false;
        ui.handled = false;
    }
    return ui;
}

void FrameWnd::ShowCommandState(QAction* action, int id)
{
    CommandUI ui = QueryCommand(id);
    action->setEnabled(ui.enabled);
    if (ui.checked >= 0) {
        action->setCheckable(true);
        action->setChecked(ui.checked != 0);
    }
}

void FrameWnd::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions)
        ShowCommandState(action, id);
}

int FrameWnd::TrackPopupMenu(std::span<const MenuItem> items, int position, QPoint screenPoint)
{
    QMenu menu(this);
    int chosen = 0;
    std::vector<QMenu*> popups;  // the open popup of each depth; empty outside the tracked one
    int popup = -1;
    for (const MenuItem& item : items) {
        const bool titled = item.text || item.key;
        if (item.depth == 0) {
            popups.clear();
            if (item.id == 0 && titled && ++popup == position)
                popups.push_back(&menu);
            continue;
        }
        if (popups.empty() || static_cast<size_t>(item.depth) > popups.size())
            continue;
        popups.resize(static_cast<size_t>(item.depth));
        QMenu* parent = popups.back();
        QString text = ToQt(item.key ? TextOfKey(item.key) : std::string(item.text ? item.text : ""));
        if (item.id == 0 && titled) {
            popups.push_back(parent->addMenu(text));
        } else if (item.id == 0) {
            parent->addSeparator();
        } else {
            QAction* action = parent->addAction(text);
            action->setData(item.id);
            ShowCommandState(action, item.id);
            // The menu only notes the choice: the command runs once it is closed,
            // so a command that opens a dialog opens it over the frame.
            const int id = item.id;
            connect(action, &QAction::triggered, &menu, [&chosen, &menu, id] {
                chosen = id;
                menu.close();
            });
        }
    }
    if (menu.isEmpty() || !ModalRunMayStart({ModalKind::PopupMenu, &menu, 0, {}}))
        return 0;
    m_tracked = &menu;
    menu.exec(screenPoint);
    m_tracked = nullptr;
    return chosen != 0 && RouteCommand(chosen) ? chosen : 0;
}

QMenu* FrameWnd::TrackedPopup() const { return m_tracked; }

bool FrameWnd::ChoosePopupItem(int id)
{
    if (!m_tracked)
        return false;
    for (QAction* action : m_tracked->findChildren<QAction*>()) {
        if (action->data().toInt() == id && !action->isSeparator() && !action->menu()) {
            if (!action->isEnabled())
                return false;
            action->trigger();
            return true;
        }
    }
    return false;
}

void FrameWnd::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    if (on) {
        m_menuWasShown = menuBar()->isVisibleTo(this) || !menuBar()->isHidden();
        m_toolBarWasShown = m_toolBar && !m_toolBar->isHidden();
        m_statusWasShown = !statusBar()->isHidden();
        menuBar()->hide();
        if (m_toolBar)
            m_toolBar->hide();
        statusBar()->hide();
        m_normalGeometry = geometry();
        ShowFullScreen();
    } else {
        menuBar()->setVisible(m_menuWasShown);
        if (m_toolBar)
            m_toolBar->setVisible(m_toolBarWasShown);
        statusBar()->setVisible(m_statusWasShown);
        showNormal();
        // Without a window manager nobody else puts it back.
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
    }
    m_fullScreen = on;
}

bool FrameWnd::CoversScreen() const
{
    if (!isVisible() || isMinimized())
        return false;
    const QScreen* where = screen();
    return isFullScreen() || (where != nullptr && geometry() == where->geometry());
}

void FrameWnd::ShowFullScreen()
{
    // Without a window manager the state alone changes nothing on the
    // screen: the frame takes the screen's rectangle itself. It does so
    // before it asks for the state, as a rectangle set afterwards takes a
    // window manager's full screen away again (its panels stay on top).
    if (QScreen* where = screen())
        setGeometry(where->geometry());
    showFullScreen();
}

}  // namespace platform
