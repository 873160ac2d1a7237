/*
 * Connects a host widget to a message-style window model, with controls kept by id, tables of
 * command and notice handlers, timers, help requests, and data exchange between members and
 * controls. A detail::KitHub object, parented to the host, filters the events of the host and of
 * every registered control. It turns key presses into help requests, focus loss into KillFocus
 * notices, host resizes into OnSize, and a privately registered event type into DeliverMessage.
 * PostMessage queues such an event on the owning window's host, while SendMessage delivers at
 * once. BuildControls lays a template out in grid layouts, then registers, wires and finally binds
 * each control, and DataExchange refuses bad input with a message box and puts focus back on the
 * control.
 */
#include "platform/ui/KitWindow.h"

#include "platform/system/TextTable.h"
#include "platform/ui/Help.h"
#include "platform/ui/KitTexts.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/UiText.h"
#include "platform/ui/controls/ControlKinds.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>

namespace platform {
namespace {

// Set by SetMainWindow and cleared by that window's destructor, so MainWindow and WinHelp never
// reach a window that is gone.
KitWindow* g_mainWindow = nullptr;

QEvent::Type MessageEventType()
{
    // The function-local static registers one type on the first call; every KitMessageEvent
    // carries it, and the hub's default branch compares against it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Carries a posted message and its two parameters until the host's event loop hands it to the hub.
class KitMessageEvent : public QEvent {
public:
    KitMessageEvent(int message, intptr_t wParam, intptr_t lParam)
        : QEvent(MessageEventType()), message(message), wParam(wParam), lParam(lParam) {}
    int message;
    intptr_t wParam;
    intptr_t lParam;
};

}  // namespace

namespace detail {

// Watches the window and its controls: messages, sizes, keys, focus.
class KitHub : public QObject {
public:
    // The hub is parented to the host, but KitWindow's destructor deletes it explicitly before the
    // host goes.
    explicit KitHub(KitWindow* window) : QObject(window->Host()), m_window(window) {}

    // Returns true, consuming the event, only for an F1 that PreTranslateKey takes or for a kit
    // message; every other event goes on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* host = m_window->Host();
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == host) {
                // A key that a control already saw reaches the window again
                // when the control leaves it; it was offered once already.
                QWidget* focus = QApplication::focusWidget();
                // Suppose F1 is pressed in an edit with id 1001: the edit's filter already called
                // PreTranslateKey. If the key then rises to the host, the walk finds 1001 and
                // returns false, so help is not asked for twice.
                for (QWidget* w = focus; w && w != host; w = w->parentWidget())
                    if (m_window->ControlIdOf(w) != 0)
                        return false;
            }
            return m_window->PreTranslateKey(key);
        }
        case QEvent::FocusOut:
            // Focus lost to a popup, such as a combo's list or a menu, is not a real leave, so it
            // sends no KillFocus.
            if (watched != host && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                int id = m_window->ControlIdOf(static_cast<QWidget*>(watched));
                if (id != 0)
                    m_window->SendNotify(id, Notify::KillFocus);
            }
            return false;
        case QEvent::Resize:
            if (watched == host)
                m_window->OnSize(host->width(), host->height());
            return false;
        default:
            // The registered type is not a compile-time constant, so it cannot be a case label and
            // is tested here.
            if (watched == host && event->type() == MessageEventType()) {
                auto* m = static_cast<KitMessageEvent*>(event);
                m_window->DeliverMessage(m->message, m->wParam, m->lParam);
                return true;
            }
            return false;
        }
    }

private:
    KitWindow* m_window;
};

}  // namespace detail

// The target may be any widget inside a kit window, since Of walks up its parents; with no window
// found, the message is dropped.
void PostMessage(QWidget* target, int message, intptr_t wParam, intptr_t lParam)
{
    KitWindow* window = target ? KitWindow::Of(target) : nullptr;
    if (window)
        QCoreApplication::postEvent(window->Host(), new KitMessageEvent(message, wParam, lParam));
}

// Runs the handler synchronously; a target with no kit window gives 0, the same as a handler that
// returns 0.
intptr_t SendMessage(QWidget* target, int message, intptr_t wParam, intptr_t lParam)
{
    KitWindow* window = target ? KitWindow::Of(target) : nullptr;
    return window ? window->DeliverMessage(message, wParam, lParam) : 0;
}

KitWindow* MainWindow()
{
    return g_mainWindow;
}

void SetMainWindow(KitWindow* window)
{
    g_mainWindow = window;
}

// From here on, every host event passes through the hub; a control joins it when it is registered.
KitWindow::KitWindow(QWidget* host) : m_host(host), m_hub(new detail::KitHub(this))
{
    m_host->installEventFilter(m_hub);
}

KitWindow::~KitWindow()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    // The host (a base of the screen's class) is still alive here. With the
    // hub go its filters and every connection of the controls and timers, so
    // nothing calls into a window that is going away.
    for (auto& [id, timer] : m_timers)
        timer->stop();
    delete m_hub;
}

// Walks up from the widget itself and returns the nearest ancestor whose class also derives from
// KitWindow.
KitWindow* KitWindow::Of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* kit = dynamic_cast<KitWindow*>(w))
            return kit;
    return nullptr;
}

// An unknown id gives a default-constructed Control.
Control KitWindow::item(int id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? Control() : Control(it->second.get());
}

// A linear search over all controls; 0 means "not a control", so a control with id 0 could not be
// told apart.
int KitWindow::ControlIdOf(const QWidget* widget) const
{
    for (auto& [id, control] : m_controls)
        if (control->Widget() == widget)
            return id;
    return 0;
}

// Registering an id that is already present replaces and destroys the previous adapter.
void KitWindow::RegisterControl(std::unique_ptr<ControlAdapter> control)
{
    control->Widget()->installEventFilter(m_hub);
    int id = control->Id();
    m_controls[id] = std::move(control);
}

// Puts the new widget where the old one sat: in the same grid cell and span, through replaceWidget
// in any other layout, or with the same parent and geometry when there is no layout.
void KitWindow::SetCustomControl(int id, QWidget* widget)
{
    auto it = m_controls.find(id);
    if (it != m_controls.end() && it->second->Widget() != widget) {
        QWidget* old = it->second->Widget();
        QWidget* parent = old->parentWidget();
        if (parent && parent->layout()) {
            if (auto* grid = dynamic_cast<QGridLayout*>(parent->layout())) {
                int index = grid->indexOf(old);
                int row = 0, col = 0, rowSpan = 1, colSpan = 1;
                if (index >= 0) {
                    grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
                    grid->removeWidget(old);
                    grid->addWidget(widget, row, col, rowSpan, colSpan);
                }
            } else {
                parent->layout()->replaceWidget(old, widget);
            }
        } else {
            widget->setParent(parent ? parent : m_host);
            widget->setGeometry(old->geometry());
        }
        // isHidden rather than isVisible, so a control that was not hidden counts as shown even
        // before the window itself is shown.
        widget->setVisible(!old->isHidden());
        old->removeEventFilter(m_hub);
        delete old;
    }
    // Reached also when the id is unknown or the widget is unchanged; the new adapter replaces any
    // old one in the map.
    std::unique_ptr<ControlAdapter> control = AdoptControl(widget, id);
    control->Wire(*this, m_hub);
    RegisterControl(std::move(control));
}

void KitWindow::SetCaption(std::string_view text)
{
    m_host->setWindowTitle(ToQt(text));
}

std::string KitWindow::Caption() const
{
    return FromQt(m_host->windowTitle());
}

// Rereads the caption and the text of every control whose template gave a key; controls built from
// a literal text keep it.
void KitWindow::Relabel()
{
    if (m_captionKey)
        SetCaption(TextOfKey(m_captionKey));
    for (auto& [id, t] : m_templates)
        if (t->key)
            item(id).setText(TextOfKey(t->key));
}

// The map takes a control id to its inner grid, and 0 stands for the host's grid. A container must
// come before its children in the template, because a parent not found yet falls back to the host
// grid.
void KitWindow::BuildControls(const DialogTemplate& tmpl)
{
    m_templateId = tmpl.id;
    m_captionKey = tmpl.captionKey;
    if (tmpl.captionKey)
        SetCaption(TextOfKey(tmpl.captionKey));
    else if (tmpl.caption)
        SetCaption(tmpl.caption);

    auto* grid = new QGridLayout(m_host);
    std::map<int, QGridLayout*> layouts{{0, grid}};
    ControlBuild build;
    build.window = m_host;
    for (const ControlTemplate& t : tmpl.controls) {
        QGridLayout* layout = grid;
        if (auto it = layouts.find(t.parent); it != layouts.end())
            layout = it->second;
        // Children of a nested grid get that grid's widget as their parent.
        build.parent = layout == grid ? m_host : layout->parentWidget();
        std::unique_ptr<ControlAdapter> control = BuildControl(t, build);
        QWidget* w = control->Widget();
        if (QGridLayout* inner = control->ChildLayout())
            layouts[t.id] = inner;
        layout->addWidget(w, t.row, t.col, t.rowSpan, t.colSpan);
        if (t.style & CS_STRETCH) {
            layout->setRowStretch(t.row, 1);
            layout->setColumnStretch(t.col, 1);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        }
        ControlAdapter* built = control.get();
        RegisterControl(std::move(control));
        // The pointer into tmpl.controls is kept for Relabel, so the template must outlive the
        // window.
        m_templates[t.id] = &t;
        if (t.key)
            item(t.id).setText(TextOfKey(t.key));
        else if (t.text)
            item(t.id).setText(t.text);
        if (t.style & CS_HIDDEN)
            w->setVisible(false);
        if (t.style & CS_DISABLED)
            w->setEnabled(false);
        // Wired last: the template's own text is no change to tell.
        built->Wire(*this, m_hub);
    }
    // Binding comes after all controls exist, so a control can bind to one listed later in the
    // template.
    for (auto& [id, control] : m_controls)
        control->Bind(*this);
    // The size in dialog units is converted, and the window never gets smaller than the layout's
    // minimum hint.
    if (tmpl.cx > 0 && tmpl.cy > 0)
        m_host->resize(DialogUnitsToPixels(m_host, tmpl.cx, tmpl.cy).expandedTo(m_host->minimumSizeHint()));
}

// Entries are kept in order, and SendNotify runs only the first match, so a later registration for
// the same code and id never runs.
void KitWindow::OnNotify(Notify code, int id, std::function<void()> handler)
{
    m_notify.push_back({code, id, std::move(handler)});
}

// One handler per id; a later call replaces the earlier one.
void KitWindow::OnSelChanging(int id, std::function<bool()> handler)
{
    m_selChanging[id] = std::move(handler);
}

bool KitWindow::SendNotify(int id, Notify code)
{
    // Returns the handler's own answer, or false when there is no handler or it is empty.
    if (code == Notify::SelChanging) {
        auto it = m_selChanging.find(id);
        return it != m_selChanging.end() && it->second && it->second();
    }
    for (const NotifyEntry& e : m_notify)
        if (e.code == code && e.id == id) {
            // A copy: the handler may add handlers of its own.
            auto handler = e.handler;
            RunHandler(handler);
            return true;
        }
    return OnUnhandledNotify(id, code);
}

bool KitWindow::UpdateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

intptr_t KitWindow::DeliverMessage(int message, intptr_t wParam, intptr_t lParam)
{
    intptr_t result = 0;
    // result stays 0 unless OnMessage runs and returns a value.
    RunHandler([&] { result = OnMessage(message, wParam, lParam); });
    return result;
}

void KitWindow::OnCommand(int id, std::function<void()> handler)
{
    // A single command is stored as the range id..id; the wrapper drops the id argument.
    m_commands.push_back({id, id, [h = std::move(handler)](int) { h(); }, {}});
}

void KitWindow::OnCommandRange(int first, int last, std::function<void(int)> handler)
{
    m_commands.push_back({first, last, std::move(handler), {}});
}

void KitWindow::OnUpdateCommand(int id, std::function<void(CommandUI&)> handler)
{
    m_commands.push_back({id, id, {}, std::move(handler)});
}

void KitWindow::OnUpdateCommandRange(int first, int last, std::function<void(CommandUI&)> handler)
{
    m_commands.push_back({first, last, {}, std::move(handler)});
}

// The first entry with a handler whose range covers the id wins; update-only entries are passed
// over.
bool KitWindow::OnCmdMsg(int id)
{
    for (const CommandEntry& e : m_commands)
        if (e.handler && id >= e.first && id <= e.last) {
            auto handler = e.handler;
            RunHandler([&handler, id] { handler(id); });
            return true;
        }
    return false;
}

// With OnCommandRange(100,110,h) and OnUpdateCommand(105,u), id 105 sets known at the range and
// then calls u. Id 107 meets only the range, so it is enabled.
bool KitWindow::OnUpdateCmdUI(CommandUI& ui)
{
    bool known = false;
    for (const CommandEntry& e : m_commands) {
        if (ui.id < e.first || ui.id > e.last)
            continue;
        if (e.update) {
            e.update(ui);
            return true;
        }
        known = known || e.handler != nullptr;
    }
    // A command with a handler and no update handler is simply enabled.
    if (known) {
        ui.enabled = true;
        ui.handled = true;
    }
    return known;
}

void KitWindow::SetTimer(int id, int milliseconds)
{
    // A timer killed and set again at every round (the range's tick) keeps
    // its object: making and freeing one each round cost the program a
    // posted deletion, and so a second pass of its event loop, every time.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        // Parented to the host, so it lives as long as the host does.
        timer = new QTimer(m_host);
        // A window's timer paces its work (the range's tick): to the
        // millisecond, not the few percent late the kit's default lets a
        // timer run to save wake-ups.
        timer->setTimerType(Qt::PreciseTimer);
        // The hub is the connection's context, so deleting the hub in the destructor cuts the
        // connection.
        QObject::connect(timer, &QTimer::timeout, m_hub, [this, id] { OnTimer(id); });
    }
    // start restarts a running timer from zero with the new interval.
    timer->start(milliseconds);
}

void KitWindow::KillTimer(int id)
{
    auto it = m_timers.find(id);
    // Only stopped, not erased; SetTimer later reuses the same object.
    if (it != m_timers.end())
        it->second->stop();
}

// Help is asked through the main window when there is another one; the main window itself, or any
// window when there is none, calls RequestHelp.
void KitWindow::WinHelp(uint32_t data, int command)
{
    KitWindow* main = MainWindow();
    if (main && main != this)
        main->WinHelp(data, command);
    else
        RequestHelp(data, command);
}

bool KitWindow::OnHelpInfo(int controlId)
{
    WinHelp(static_cast<uint32_t>(controlId), HELP_CONTROL_TOPIC);
    return true;
}

bool KitWindow::PreTranslateKey(QKeyEvent* event)
{
    // Shift+F1 asks about the nearest registered control above the focus, or 0 when the focus is
    // in none; a plain F1 asks for the window's topic.
    if (event->key() != Qt::Key_F1)
        return false;
    if (event->modifiers() & Qt::ShiftModifier) {
        int id = 0;
        for (QWidget* w = QApplication::focusWidget(); w && w != m_host && id == 0; w = w->parentWidget())
            id = ControlIdOf(w);
        return OnHelpInfo(id);
    }
    WinHelp(static_cast<uint32_t>(HelpTopic()), HELP_WINDOW_TOPIC);
    return true;
}

// Takes the member from the control when saving, else shows it there.
template <typename T, typename Get, typename Set>
void DataExchange::Exchange(int id, T& value, Get get, Set set)
{
    // Does nothing when Skip() is true.
    if (Skip())
        return;
    Control c = m_window.item(id);
    if (m_save)
        value = (c.*get)();
    else
        (c.*set)(value);
}

// Shows an exclamation message box, then marks the exchange failed on that control.
void DataExchange::Refuse(int id, const std::string& message)
{
    MessageRequest request;
    request.text = message;
    request.icon = MessageIcon::Exclamation;
    CurrentPrompter().Message(request);
    Fail(id);
}

void DataExchange::Text(int id, std::string& value)
{
    Exchange(id, value, &Control::text, &Control::setText);
}

// strtol skips leading blanks and the loop allows trailing ones: "42 " gives 42, while "4x2" and
// "" are refused. The bounds are checked because long may be wider than int.
void DataExchange::Text(int id, int& value)
{
    if (Skip())
        return;
    Control c = m_window.item(id);
    if (!m_save) {
        c.setNumber(value);
        return;
    }
    std::string text = c.text();
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (text.empty() || end == text.c_str() || (end && *end != '\0') || v < INT32_MIN || v > INT32_MAX) {
        Refuse(id, KitText("Enter a whole number."));
        return;
    }
    value = static_cast<int>(v);
}

// Read as an int, so a negative number is refused after Text itself accepts it.
void DataExchange::Text(int id, unsigned& value)
{
    int v = static_cast<int>(value);
    Text(id, v);
    if (m_save && !Skip()) {
        if (v < 0) {
            Refuse(id, KitText("Enter a whole number that is not negative."));
            return;
        }
        value = static_cast<unsigned>(v);
    }
}

// Checks only when saving, and checks the member already taken, so it belongs after the Text call
// for the same id; lower 1 and upper 12 refuse 13 with "from 1 to 12".
void DataExchange::MinMax(int id, int value, int lower, int upper)
{
    if (Skip() || !m_save)
        return;
    if (value < lower || value > upper) {
        Refuse(id, FromQt(KitText("Kit", "Enter a whole number from %1 to %2.").arg(lower).arg(upper)));
    }
}

void DataExchange::MaxChars(int id, const std::string& value, int most)
{
    // Only a check of the taken text: the edit's own limit, where the
    // template sets one, keeps typing within bounds.
    if (Skip() || !m_save)
        return;
    // Counts the bytes of the taken text.
    if (static_cast<int>(value.size()) > most) {
        Refuse(id, FromQt(KitText("Kit", "Enter no more than %1 characters.").arg(most)));
    }
}

void DataExchange::Check(int id, int& value)
{
    Exchange(id, value, &Control::check, &Control::setCheck);
}

void DataExchange::Radio(int id, int& index)
{
    Exchange(id, index, &Control::selection, &Control::setSelection);
}

void DataExchange::ComboIndex(int id, int& index)
{
    Exchange(id, index, &Control::selection, &Control::setSelection);
}

void DataExchange::ComboText(int id, std::string& value)
{
    Text(id, value);
}

void DataExchange::Time(int id, LocalTime& value)
{
    Exchange(id, value, &Control::time, &Control::setTime);
}

// Focus goes back to the refused control and its text is selected for retyping.
void DataExchange::Fail(int id)
{
    m_failed = true;
    Control c = m_window.item(id);
    c.focus();
    c.selectAll();
}

}  // namespace platform
