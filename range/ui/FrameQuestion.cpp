#include "range/ui/FrameQuestion.h"

#include "platform/ui/FrameWnd.h"
#include "range/ui/DlgAsk.h"
#include "range/ui/MainFrm.h"
#include "range/run/StartupAnswers.h"

#include <string>

namespace {

// Ticks of the countdowns; an outside range system answers more slowly. The
// start-up question's follows the lines' load (StartupWaitTicks).
constexpr int kExitTicks = 30;
constexpr int kExitTicksOutside = 75;

}  // namespace

FrameQuestion::~FrameQuestion() { delete m_box.data(); }

CDlgAsk* FrameQuestion::AskBox() const { return m_box; }

void FrameQuestion::Ask(AskState type)
{
    if (m_frame.Closed())
        return;
    if (m_box && type != AskState::ExitCountdown) {
        m_box->Close();
        m_box->deleteLater();
        m_box = nullptr;
    }
    if (!m_box) {
        m_box = new CDlgAsk(m_frame.Window());
        m_box->Create();
    }
    m_type = type;
    m_asked = false;
    RangeObjects& obj = m_frame.Objects();
    TickSchedule& tick = m_frame.m_tick;
    const bool outside = m_frame.Range().channels.OutsideSystemOpen();
    const std::string noMessage;
    switch (type) {
    case AskState::Startup:
        m_box->SetContent(obj.language.GetText("IDS_ASK_INIT_TITLE"), noMessage, {0, 0, 0, CDlgAsk::kCancel},
                          {nullptr, nullptr, nullptr, "IDS_CANCEL"});
        tick.askCountdown = StartupWaitTicks(obj.ports, obj.lanes, outside);
        m_holdTicks = StartupHoldTicks(tick.askCountdown);
        m_holdLeft = m_holdTicks;
        m_deliveredSeen = StartupDeliveries(obj.lanes);
        WatchStartupReports(obj.lanes);
        break;
    case AskState::Exit:
        m_box->SetContent(obj.language.GetText("IDS_ASK_EXIT_TITLE"), obj.language.GetText("IDS_ASK_EXIT"),
                          {CDlgAsk::kYes, CDlgAsk::kNo, 0, CDlgAsk::kCancel},
                          {"IDS_YES", "IDS_NO", nullptr, "IDS_CANCEL"});
        tick.askCountdown = 0;
        m_box->AnswerWhenUnseen();
        break;
    case AskState::ExitCountdown:
        m_box->SetContent(obj.language.GetText("IDS_ASK_EXIT_TITLE"), noMessage, {0, 0, 0, CDlgAsk::kCancel},
                          {nullptr, nullptr, nullptr, "IDS_CANCEL"});
        tick.askCountdown = outside ? kExitTicksOutside : kExitTicks;
        break;
    default:
        break;
    }
    m_box->ShowWindow(true);
}

void FrameQuestion::AskProgress()
{
    if (!m_box)
        return;
    // The bar fills over the last 15 ticks (45 with an outside system).
    int span = m_frame.Range().channels.OutsideSystemOpen() ? 9000 : 3000;
    int position = 100 - m_frame.m_tick.askCountdown * 20000 / span;
    m_box->SetProgress(position < 0 ? 0 : position);
}

bool FrameQuestion::AskCountdownEnd()
{
    if (!m_box)
        return true;
    // A lane's report may still come (its line behind, an answer lost on a
    // busy computer, its unit still sending the shots it held): judged now,
    // the officer would be asked, or not, about a target the range has not
    // heard. The bar stays as it stands.
    RangeObjects& obj = m_frame.Objects();
    if (m_type == AskState::Startup && StartupReportsOwed(obj.ports, obj.lanes)) {
        const uint32_t delivered = StartupDeliveries(obj.lanes);
        if (delivered != m_deliveredSeen) {
            m_deliveredSeen = delivered;
            m_holdLeft = m_holdTicks;
        }
        if (m_holdLeft > 0) {
            --m_holdLeft;
            m_frame.m_tick.askCountdown = 1;
            return true;
        }
    }
    OnAskCountdown();
    return !m_frame.Closed();
}

void FrameQuestion::AskLate()
{
    if (m_frame.Closed() || m_type != AskState::None)
        return;
    if (!m_box) {
        m_box = new CDlgAsk(m_frame.Window());
        m_box->Create();
    }
    m_type = AskState::Startup;
    m_frame.m_tick.askCountdown = 0;
    OnAskCountdown();
}

void FrameQuestion::CloseAsk()
{
    if (m_box)
        m_box->Close();
}

void FrameQuestion::OnAskCountdown()
{
    RangeObjects& obj = m_frame.Objects();
    switch (m_type) {
    case AskState::Startup: {
        const StartupAnswers answers = StartupAnswers::Judge(obj.lanes, obj.CompetitionNumber() == 0);
        if (answers.verdict == StartupAnswers::Verdict::Fits || !m_box) {
            CloseAsk();
            m_type = AskState::None;
            m_asked = false;
            break;
        }
        m_asked = answers.verdict == StartupAnswers::Verdict::OtherStand;
        if (m_asked) {
            // Targets stand on another competition or relay: ask what to do.
            m_box->SetContent(obj.language.GetText("IDS_ASK_INIT_TITLE"), answers.Message(obj.language),
                              {CDlgAsk::kNewCompetition, CDlgAsk::kPractice, 0, CDlgAsk::kCancel},
                              {"IDS_ASK_INIT_NEW", "IDS_ASK_INIT_TRAIN", nullptr, "IDS_CANCEL"});
        } else {
            // Not one target answered: say so; there is nothing to choose.
            m_box->SetContent(obj.language.GetText("IDS_ASK_INIT_TITLE"), answers.Message(obj.language),
                              {0, 0, 0, CDlgAsk::kCancel}, {nullptr, nullptr, nullptr, "IDS_ASK_INIT_OK"});
        }
        m_box->SetProgress(0);
        m_box->ShowWindow(true);
        m_box->AnswerWhenUnseen();
        break;
    }
    case AskState::ExitCountdown:
        m_type = AskState::None;
        CloseAsk();
        m_frame.CloseFrame(true);
        break;
    default:
        m_type = AskState::None;
        break;
    }
}

void FrameQuestion::OnAnswer(int value)
{
    AskState type = m_type;
    // The officer has decided about the targets that do not fit: one
    // reporting later asks no more. A box that only told that no target
    // answered decided nothing.
    if (type == AskState::Startup && m_asked)
        EndStartupWatch(m_frame.Objects().lanes);
    m_asked = false;
    if (type == AskState::Startup && value == CDlgAsk::kNewCompetition) {
        CloseAsk();
        m_type = AskState::None;
        m_frame.Competitions().OnCompetitionChoice();
    } else if (type == AskState::Startup && value == CDlgAsk::kPractice) {
        m_frame.Competitions().SwitchToPractice();
        CloseAsk();
        m_type = AskState::None;
    } else if (type == AskState::Exit && value == CDlgAsk::kYes) {
        m_frame.Competitions().SwitchToPractice();
        m_type = AskState::None;
        Ask(AskState::ExitCountdown);
    } else if (type == AskState::Exit && value == CDlgAsk::kNo) {
        m_type = AskState::None;
        m_frame.CloseFrame(true);
    } else {
        CloseAsk();
        m_type = AskState::None;
    }
}
