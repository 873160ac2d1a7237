#include "range/run/StartupAnswers.h"

#include "foundation/settings/LanguageTable.h"
#include "range/lanes/TargetMessages.h"

#include <initializer_list>

namespace {

// The box shows four lines: the question and at most three of lanes.
constexpr size_t kLaneLines = 3;

// The language text's %s and %d in turn take the words given: a language
// file with other or more of them cannot make the line read past them.
std::string Fill(const std::string& format, std::initializer_list<std::string> words)
{
    std::string out;
    auto word = words.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            if (word != words.end())
                out += *word++;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

}  // namespace

StartupAnswers StartupAnswers::Judge(const LaneTable& lanes, bool practice)
{
    StartupAnswers a;
    bool any = false;
    bool anyHeard = false;
    for (int lane = lanes.NextActiveLane(0); lane != 0; lane = lanes.NextActiveLane(lane)) {
        const LaneBlock& b = lanes[lane];
        any = true;
        // A unit that sent anything since the reset answered, its lane
        // state still on the way or not.
        if (b.startupDifference != kStartupNotHeard || b.startupMessages != 0)
            anyHeard = true;
        if ((b.startupDifference & kStartupOtherStand) == 0)
            continue;
        if (!a.otherStand.empty()) {
            Run& last = a.otherStand.back();
            if (last.lastLane + 1 == lane && last.competition == b.targetCompetition && last.relay == b.targetRelay) {
                last.lastLane = lane;
                continue;
            }
        }
        a.otherStand.push_back({lane, lane, b.targetCompetition, b.targetRelay});
    }
    if (!a.otherStand.empty())
        a.verdict = Verdict::OtherStand;
    else if (any && !anyHeard && !practice)
        a.verdict = Verdict::NoneAnswered;
    return a;
}

std::string StartupAnswers::Message(CLanguageTable& language) const
{
    switch (verdict) {
    case Verdict::Fits: return {};
    case Verdict::NoneAnswered: return language.GetText("IDS_ASK_INIT_NONE");
    case Verdict::OtherStand: break;
    }
    std::string text = language.GetText("IDS_ASK_INIT_DIFF");
    const std::string format = language.GetText("IDS_ASK_INIT_LANES");
    for (size_t i = 0; i < otherStand.size() && i < kLaneLines; ++i) {
        const Run& r = otherStand[i];
        std::string lanes = std::to_string(r.firstLane);
        if (r.lastLane != r.firstLane)
            lanes.append("-").append(std::to_string(r.lastLane));
        text.append("\n").append(Fill(format, {lanes, std::to_string(r.competition), std::to_string(r.relay)}));
        // More runs than the box has lines for: the last line says so.
        if (i + 1 == kLaneLines && otherStand.size() > kLaneLines)
            text.append(" ...");
    }
    return text;
}
