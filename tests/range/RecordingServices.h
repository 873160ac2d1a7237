#pragma once
// The window's side of the range control as the tests serve it: the status
// bar's two texts as the frame would show them, the dialogs' messages and
// the question box's calls noted in order, and message boxes and beeps
// through the process's prompter (a scripted one in the tests). Beside it,
// receivers that note what the dispatcher hands on and do the work of the
// lane records as wired.
#include "foundation/settings/LanguageTable.h"
#include "line/LineMessage.h"
#include "platform/ui/Prompter.h"
#include "range/base/FrameServices.h"
#include "range/lanes/Dispatcher.h"
#include "range/print/CardPrintJob.h"

#include <functional>
#include <string>
#include <vector>

namespace bvtest {

// Notes of one test: "what value...", in the order they came.
struct CallLog {
    std::vector<std::string> calls;

    template <typename... T>
    void Note(const char* what, T... values)
    {
        std::string s = what;
        ((s += " " + std::to_string(values)), ...);
        calls.push_back(s);
    }
};

class RecordingServices : public FrameServices, private QuestionBox {
public:
    RecordingServices(CLanguageTable& language, CallLog& log) : m_language(language), m_log(log) {}

    // The status bar: the warning pane, the information pane, and the ticks
    // the warning is held for.
    std::string warning;
    std::string info;
    int statusTicks = 0;
    int redrawn = 0;
    AskState asking = AskState::None;

    void ShowStatusKey(const char* key) override
    {
        warning = m_language.GetText(key);
        if (warning.size() > 50)
            warning.resize(50);
        statusTicks = 0;
    }
    void ShowStatusFor(const char* key, int ticks) override
    {
        ShowStatusKey(key);
        statusTicks = ticks;
    }
    void ShowStatusText(const std::string& text) override
    {
        info.clear();
        warning = text;
        statusTicks = 0;
    }
    void ShowStatusKeyText(const char* key, const std::string& text) override
    {
        ShowStatusText(m_language.GetText(key) + " " + text);
    }
    void ShowStatusKeys(const char* key1, const char* key2, const char* text) override
    {
        std::string line = m_language.GetText(key1);
        if (key2 && *key2)
            line += " " + m_language.GetText(key2);
        if (text)
            line += std::string(" ") + text;
        info = line;
        warning.clear();
    }
    // The standing alerts, as the bar shows them.
    RangeAlerts alerts;
    void SetAlert(AlertSource source, const StatusText& text) override { alerts.Set(source, text); }
    std::string Alerts() { return alerts.Render(m_language); }
    void Message(const std::string& text) override { platform::MessageBox(text); }
    void Beep(bool information) override
    {
        platform::CurrentPrompter().Beep(information ? platform::BeepKind::Information
                                                     : platform::BeepKind::Exclamation);
    }
    void Busy(bool) override {}
    void RedrawRow(int) override { ++redrawn; }
    // Called where the window paints what was redrawn at once.
    std::function<void()> onShowRows;
    void ShowRedrawnRows() override
    {
        if (onShowRows)
            onShowRows();
    }
    void RefreshPanel() override {}
    void RankLanes() override {}
    void RefreshViews() override {}
    void OnLightMsg(const LineMessage& m) override { m_log.Note("light", m.data[4]); }
    void OnUnitMsg(const LineMessage& m) override { m_log.Note("unit", m.data[3]); }
    // Printing keeps the job; the answer is the one the test sets.
    int PrintCards(CardPrintJob& job) override
    {
        printed.push_back(job);
        return printResult;
    }
    std::vector<CardPrintJob> printed;
    int printResult = CardPrintJob::kPrinted;
    QuestionBox& Questions() override { return *this; }

private:
    AskState Asking() const override { return asking; }
    void Ask(AskState type) override { asking = type; }
    void CloseAsk() override { m_log.Note("close ask"); }
    void OnAskCountdown() override { m_log.Note("ask countdown"); }
    void AskProgress() override {}
    bool AskCountdownEnd() override { return true; }
    void AskLate() override { m_log.Note("ask late"); }

    CLanguageTable& m_language;
    CallLog& m_log;
};

// Notes what the dispatcher hands on to the shot intake, the card print and
// the lane texts.
class RecordingReceivers : public DispatchReceivers {
public:
    explicit RecordingReceivers(CallLog& log) : m_log(log) {}

    void OnShotMsg(const LineMessage& m) override { m_log.Note("shot", m.data[4]); }
    void OnMonitorPrintMsg(const LineMessage& m) override { m_log.Note("print", m.data[4]); }
    void RequestMissingShots(int lane) override { m_log.Note("missing", lane); }
    // Kept apart from the log: every lane's first message asks.
    void AskPastTheCard(int lane) override { askedPastCard.push_back(lane); }

    std::vector<int> askedPastCard;
    void SendLaneText(int lane, int series, bool force) override { m_log.Note("text", lane, series, force); }

private:
    CallLog& m_log;
};

}  // namespace bvtest
