#pragma once
// What the targets said at the end of the start-up wait, and the words the
// officer is told. The officer is asked to choose another competition (or
// the practice one) only when a target reports another competition or
// relay than its lane has: the question names those lanes and what they
// report. When no unit sent anything at all since the start-up reset (a
// line that did not open, units switched off) the box says so and offers
// nothing; a unit still sending the shots it held has answered. A target whose idle
// state alone differs from its lane's (a range restarted in the middle of a
// relay) is no reason to leave the competition.
#include "range/base/LaneTable.h"

#include <string>
#include <vector>

class CLanguageTable;

struct StartupAnswers {
    enum class Verdict {
        Fits,          // every target that answered stands on the range's competition and relay
        NoneAnswered,  // active lanes, and not one of their units sent anything
        OtherStand,    // some targets report another competition or relay
    };
    // A run of lanes next to each other whose targets report the same.
    struct Run {
        int firstLane = 0;
        int lastLane = 0;
        int competition = 0;
        int relay = 0;
    };

    Verdict verdict = Verdict::Fits;
    std::vector<Run> otherStand;

    // In the practice competition a target not heard is no news: any target
    // may shoot there.
    static StartupAnswers Judge(const LaneTable& lanes, bool practice);
    // The box's message: the question with the lanes it is about, or that no
    // target answered; empty when everything fits.
    std::string Message(CLanguageTable& language) const;
};
