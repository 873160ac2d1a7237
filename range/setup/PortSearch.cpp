#include "range/setup/PortSearch.h"

#include "line/BVSerCom.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLookMs = 10;

std::string Format(const char* format, int a, const std::string& text)
{
    char line[160];
    std::snprintf(line, sizeof line, format, a, text.c_str());
    return line;
}

}  // namespace

PortSearch::PortSearch(Texts texts, Options options) : m_texts(std::move(texts)), m_options(options) {}

PortSearch::~PortSearch()
{
    Cancel();
    Join();
}

int PortSearch::Start()
{
    m_running.store(true);
    int rc = m_thread.Start("PortSearch", platform::ThreadPriority::AboveNormal, false, [this] { Run(); });
    if (rc != 0)
        m_running.store(false);
    return rc;
}

void PortSearch::Join()
{
    if (m_thread.Joinable())
        m_thread.Join();
}

std::vector<PortSearch::Step> PortSearch::TakeSteps()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Step> steps;
    steps.swap(m_steps);
    return steps;
}

PortSearch::Result PortSearch::GetResult() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_result;
}

void PortSearch::Emit(Step::Kind kind, std::string text, int value)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back({kind, std::move(text), value});
    }
    if (onSteps)
        onSteps();
}

PortSearch::Wait PortSearch::WaitUntil(const std::function<bool()>& test, int ms)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (CancelRequested())
            return Wait::Cancelled;
        if (test())
            return Wait::Holds;
        if (std::chrono::steady_clock::now() >= until)
            return Wait::TimedOut;
        platform::SleepMs(kLookMs);
    }
}

PortSearch::Verdict PortSearch::AskAlone(CBVSerCom& line, int port, int channel, int lane)
{
    char text[160];
    std::snprintf(text, sizeof text, "Com%d: %s %d", port, m_texts.one.c_str(), lane);
    Emit(Step::ReplaceLastLine, text);
    if (line.PortNumber() != 0)
        line.PortClose();
    if (line.PortOpen(port, m_options.mode, channel) != 1) {
        if (line.PortNumber() != 0)
            line.PortClose();
        BV_LOG(m_log, 70, "Port search: Com%d did not open again", port);
        return Verdict::Unknown;
    }
    LaneSlot* slot = line.AddLane(lane) == 0 ? line.GetLaneSlot(lane) : nullptr;
    if (!slot)
        return Verdict::Unknown;
    // One answer may still be one held up from the lane asked before (its
    // unit may have been polled once more as the line closed): the lane's
    // own answers are two.
    bool answers = false;
    Wait end = WaitUntil(
        [&] {
            answers = slot->okPoll.load() >= 2;
            return answers || slot->failedPoll.load() >= static_cast<uint32_t>(m_options.alonePolls);
        },
        m_options.firstPollMs * std::max(1, m_options.alonePolls));
    if (end != Wait::Holds)
        return end == Wait::Cancelled ? Verdict::Cancelled : Verdict::Unknown;
    return answers ? Verdict::Answers : Verdict::Silent;
}

bool PortSearch::ConfirmEnds(CBVSerCom& line, int port, int channel, const std::vector<bool>& answered, int& first,
                             int& last)
{
    const int lanes = m_options.lanes;
    std::vector<Verdict> verdicts(static_cast<size_t>(lanes) + 1, Verdict::Unasked);
    auto ask = [&](int lane) {
        Verdict& v = verdicts[static_cast<size_t>(lane)];
        if (v == Verdict::Unasked)
            v = AskAlone(line, port, channel, lane);
        return v;
    };
    // A lane that cannot be judged leaves the first pass's ends as they were.
    auto stop = [](Verdict v) { return v == Verdict::Cancelled || v == Verdict::Unknown; };

    // One end of what answers on its own: walking from the lane `from` by
    // `step` as far as `to`, the first lane of the first pass that answers
    // when asked alone, then on outwards past `from` the lanes beyond that
    // answer as well (their answers went to the lane next to them). `end`
    // keeps its value when no lane answers alone; false when a lane could
    // not be judged, with its verdict in `halt`.
    Verdict halt = Verdict::Unasked;
    auto walk = [&](int from, int to, int step, int& end) {
        for (int b = from; step > 0 ? b <= to : b >= to; b += step) {
            if (!answered[static_cast<size_t>(b)])
                continue;
            Verdict v = ask(b);
            if (stop(v)) {
                halt = v;
                return false;
            }
            if (v == Verdict::Answers) {
                end = b;
                break;
            }
        }
        for (int beyond = end - step; end != 0 && beyond >= 1 && beyond <= lanes; beyond -= step) {
            Verdict v = ask(beyond);
            if (stop(v)) {
                halt = v;
                return false;
            }
            if (v != Verdict::Answers)
                break;
            end = beyond;
        }
        return true;
    };
    // The low end from the bottom up; the high end from the top down to just
    // above it, and the low end alone when nothing above answers.
    int low = 0;
    if (!walk(first, last, 1, low))
        return halt != Verdict::Cancelled;
    int high = low;
    if (low != 0 && !walk(last, low + 1, -1, high))
        return halt != Verdict::Cancelled;
    if (low != first || high != last)
        BV_LOG(m_log, 70, "Port search: Com%d lanes %d-%d answered in turn, %d-%d on their own", port, first, last,
               low, high);
    first = low;
    last = high;
    return true;
}

void PortSearch::Run()
{
    m_running.store(true);
    SearchChannels();
    for (int waited = 0; waited < m_options.endPauseMs && !CancelRequested(); waited += kLookMs)
        platform::SleepMs(kLookMs);
    m_running.store(false);
    if (onDone)
        onDone();
}

void PortSearch::SearchChannels()
{
    Emit(Step::Caption, m_texts.caption);
    std::array<bool, 10> available;
    available.fill(true);
    for (int k = 0; k < kChannels; ++k) {
        std::unique_ptr<CBVSerCom> line;
        int port = 0;
        for (int j = 1; j <= m_options.ports && j < static_cast<int>(available.size()) && !CancelRequested(); ++j) {
            if (!available[static_cast<size_t>(j)])
                continue;
            char trying[96];
            std::snprintf(trying, sizeof trying, m_texts.trying.c_str(), j);
            Emit(Step::Caption, trying);
            Emit(Step::AddLine, trying);
            line = std::make_unique<CBVSerCom>();
            if (line->PortOpen(j, m_options.mode, k) == 1) {
                port = j;
                break;
            }
            if (line->PortNumber() != 0)
                line->PortClose();
            line.reset();
        }
        // Nothing more to find: a channel without a port ends the search.
        if (CancelRequested() || port == 0) {
            if (line)
                line->PortClose();
            return;
        }
        available[static_cast<size_t>(port)] = false;
        Emit(Step::ReplaceLastLine, Format("Com%d %s", port, m_texts.available));
        Emit(Step::AddLine, Format("Com%d: %s", port, m_texts.all));
        for (int b = 1; b <= m_options.lanes; ++b)
            line->AddLane(b);
        for (int b = 1; b <= m_options.lanes; ++b) {
            // A lane the line never polls (the line stalled) is taken as silent.
            const Wait polled = WaitUntil(
                [&] {
                    LaneSlot* slot = line->GetLaneSlot(b);
                    return !slot || slot->okPoll.load() + slot->failedPoll.load() != 0;
                },
                m_options.firstPollMs);
            if (polled == Wait::Cancelled) {
                line->PortClose();
                return;
            }
            if (polled == Wait::TimedOut)
                BV_LOG(m_log, 70, "Port search: lane %d not polled on Com%d", b, port);
            char text[160];
            std::snprintf(text, sizeof text, "Com%d: %s %d", port, m_texts.one.c_str(), b);
            Emit(Step::ReplaceLastLine, text);
            Emit(Step::Progress, {}, (100 * port - 100) / 9 + (100 * b) / 450);
        }
        std::vector<bool> answered(static_cast<size_t>(m_options.lanes) + 1, false);
        int first = 0;
        int last = 0;
        for (int b = 1; b <= m_options.lanes; ++b) {
            LaneSlot* slot = line->GetLaneSlot(b);
            if (slot && slot->targetAddress.load() == b && slot->okPoll.load() != 0) {
                answered[static_cast<size_t>(b)] = true;
                if (first == 0)
                    first = b;
                last = b;
            }
        }
        if (first != 0 && !ConfirmEnds(*line, port, k, answered, first, last)) {
            if (line->PortNumber() != 0)
                line->PortClose();
            return;
        }
        std::string entry;
        if (first == 0) {
            Emit(Step::ReplaceLastLine, Format("Com%d: %s", port, m_texts.none));
        } else {
            char text[200];
            std::snprintf(text, sizeof text, "Com%d: %s %d-%d %s", port, m_texts.lanes.c_str(), first, last,
                          m_texts.reply.c_str());
            Emit(Step::ReplaceLastLine, text);
            entry = {static_cast<char>(port), static_cast<char>(first), static_cast<char>(last)};
        }
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_result[static_cast<size_t>(k)] = entry;
        }
        if (line->PortNumber() != 0)
            line->PortClose();
    }
}
