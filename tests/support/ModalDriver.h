#pragma once
// Answers the modal dialogs that a program opens by itself (a start-up that
// asks for set-up first, a dialog that opens another): each action queued
// runs on the next modal dialog of its template once that shows, in the
// order queued, from inside the dialog's own event loop. A dialog of
// another template than the next action's is none of its business: the
// modal guard refuses it and fails the test (ModalGuard.h).
#include "ModalGuard.h"

#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace bvtest {

class ModalDriver : public ModalAnswerer {
public:
    using Action = std::function<void(platform::Dialog&)>;

    ModalDriver()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }

    // The next modal dialog with this template gets the action.
    ModalDriver& Next(int templateId, Action action)
    {
        m_actions.push_back({templateId, std::move(action)});
        return *this;
    }
    // Cancels the next modal dialog of this template.
    ModalDriver& Cancel(int templateId)
    {
        return Next(templateId, [](platform::Dialog& d) { d.OnCancel(); });
    }

    // Every action ran.
    bool Done() const { return m_actions.empty(); }
    bool WillAnswer(const platform::ModalRun& run) const override
    {
        return run.kind == platform::ModalKind::Dialog && !m_actions.empty() &&
               m_actions.front().templateId == run.templateId;
    }
    // The templates of the dialogs acted on, in order.
    const std::vector<int>& Seen() const { return m_seen; }

private:
    struct Entry {
        int templateId;
        Action action;
    };

    void Look()
    {
        if (m_actions.empty())
            return;
        auto* dialog = dynamic_cast<platform::Dialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->TemplateId() != m_actions.front().templateId)
            return;
        for (const QPointer<QWidget>& done : m_handled)
            if (done == dialog)
                return;
        Entry entry = std::move(m_actions.front());
        m_actions.pop_front();
        m_handled.emplace_back(dialog);
        // A dialog may run again (the wizard shows one page for every
        // stand): once this run ends, its next run is the next action's.
        QObject::connect(
            dialog, &QDialog::finished, &m_timer,
            [this, done = QPointer<QWidget>(dialog)] { std::erase(m_handled, done); }, Qt::SingleShotConnection);
        m_seen.push_back(entry.templateId);
        // The timer does not fire again while its own action runs: an action
        // that opens a dialog of its own does so from a step it posts
        // (QTimer::singleShot), which waits in that dialog while the timer
        // looks on and answers it.
        entry.action(*dialog);
    }

    QTimer m_timer;
    std::deque<Entry> m_actions;
    std::vector<int> m_seen;
    std::vector<QPointer<QWidget>> m_handled;
};

}  // namespace bvtest
