#pragma once
// What the range control's logic asks of its window: the status bar, the
// views, the message box and the question box, the dialogs that take target
// messages while they are open, and the printer. The main frame serves it on
// the screen; tests serve it with a recording stand-in, so the logic runs
// without a window or an application object.
#include "range/base/QuestionBox.h"
#include "range/base/RangeAlerts.h"

#include <functional>
#include <string>

struct CardPrintJob;
struct LineMessage;

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // ---- Status bar: warnings by language key, held for some ticks or
    // until the next text; information lines of one or two keys. What is
    // made of keys shows in the new language after a change of language.
    virtual void ShowStatusKey(const char* key) = 0;
    virtual void ShowStatusFor(const char* key, int ticks) = 0;
    virtual void ShowStatusText(const std::string& text) = 0;
    // A warning of a key's text followed by a text (a folder's name).
    virtual void ShowStatusKeyText(const char* key, const std::string& text) = 0;
    virtual void ShowStatusKeys(const char* key1, const char* key2, const char* text) = 0;
    // What stands wrong until its cause is gone (RangeAlerts): shown apart
    // from the warnings, never cleared by a countdown; an empty text clears
    // the source's.
    virtual void SetAlert(AlertSource source, const StatusText& text) = 0;

    // ---- The officer: a message box to confirm, a beep, the wait cursor.
    virtual void Message(const std::string& text) = 0;
    // A message box the range does not wait for: the window shows it once
    // the step that found it is over, and the ticks go on behind it (the
    // lanes take their shots, the grid counts them). Where nothing waits on
    // a box, it is the message box.
    virtual void Notice(const std::string& text) { Message(text); }
    virtual void Beep(bool information) = 0;
    virtual void Busy(bool on) = 0;

    // ---- Views: a lane's row, the panel's clock, the ranking of the lane
    // list; the panel read again and the lane list rebuilt.
    virtual void RedrawRow(int lane) = 0;
    // What was redrawn is painted now, not when the window next waits: a
    // slow step follows (the office's files, flushed on a busy disk).
    virtual void ShowRedrawnRows() {}
    virtual void RefreshPanel() = 0;
    virtual void RankLanes() = 0;
    virtual void RefreshViews() = 0;

    // ---- Dialogs that take target messages while open: the light dialog,
    // the unit status dialog.
    virtual void OnLightMsg(const LineMessage& m) = 0;
    virtual void OnUnitMsg(const LineMessage& m) = 0;

    // ---- Printing: the job's cards on the printer the officer picks; a
    // CardPrintJob::Result. A window that cannot print has no printer (3).
    virtual int PrintCards(CardPrintJob& job) { return 3; }

    // ---- The question box, which follows the targets' lane states.
    virtual QuestionBox& Questions() = 0;

    // ---- What a line calls, on its own thread and without waiting, when
    // messages arrive between ticks, so that they are taken at once; empty
    // where only the tick takes them.
    virtual std::function<void()> MessageSignal() { return {}; }
};

// The wait cursor for the life of the object.
class BusyScope {
public:
    explicit BusyScope(FrameServices& services) : m_services(services) { m_services.Busy(true); }
    ~BusyScope() { m_services.Busy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FrameServices& m_services;
};
