#pragma once
// Long work of the office screens (an import of thousands of rows): how far
// it has come, shown in the frame's message pane, with the window kept
// painting and its timers running meanwhile. The user's keys and clicks wait
// until the work is done, as they would behind a wait cursor; a request to
// close the window is held back and carried out once the work has ended, so
// that no file is left half written.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace results {

class CProgressPane : public QObject {
public:
    // `setText` puts a text into the message pane; `window` is the one whose
    // closing waits for the work.
    CProgressPane(std::function<void(std::string_view)> setText, QWidget* window);
    ~CProgressPane() override;
    CProgressPane(const CProgressPane&) = delete;
    CProgressPane& operator=(const CProgressPane&) = delete;

    // Shows the text and lets the waiting events through: when `now` (a
    // part of the work begins), else at most every tenth of a second, so a
    // fast import spends its time importing.
    void Show(const std::string& text, bool now = false);
    // The part shown is over: the pane says nothing more of it, so that a
    // message box about its end does not stand over "lagrer, 88 %".
    void Done();

    // The percentage of a part done, 0..100.
    static int Percent(int64_t done, int64_t whole);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(std::string_view)> m_setText;
    QPointer<QWidget> m_window;
    std::string m_shown;
    std::chrono::steady_clock::time_point m_lastPump;
    bool m_closeAsked = false;
    bool m_quitAsked = false;
};

}  // namespace results
