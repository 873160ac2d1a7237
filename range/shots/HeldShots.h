#pragma once
// Shots a lane could not take: its unit shoots on another relay or in
// another competition than the range control has for the lane. The line
// acknowledged them, so the unit believes them delivered; they are kept
// here, with lane and relay, and stand on the status bar until the officer
// acts: either the lane comes to their relay and competition (new shooters,
// another competition), and they are stored on that card as if they had just
// come, or the officer has seen the list of them and put them aside (the
// unit still holds them on its own card).
//
// They outlive the program: every change is written to HeldShots.bvd in the
// range folder, which the next start reads, so a range control stopped or
// killed while shots wait shows them again and stores them once their lane
// comes to them. The file is gone while nothing is held.
#include "line/LineMessage.h"
#include "range/base/StatusText.h"

#include <string>
#include <string_view>
#include <vector>

class CLanguageTable;

class HeldShots {
public:
    // A lane keeps at most so many: a unit on another relay all day long
    // must not grow the range control's memory without end.
    static constexpr size_t kMostPerLane = 500;

    struct Shot {
        int lane = 0;
        int competition = 0;
        int relay = 0;
        int shotNumber = 0;
        LineMessage message{};
    };

    // Keeps a shot message; the same shot of the same relay and competition
    // again replaces the one kept. False when the lane keeps its most.
    bool Hold(int lane, int competition, int relay, int shotNumber, const LineMessage& message);
    // The lane's shots that its relay and competition now take, in the
    // order they came; they are no longer held.
    std::vector<LineMessage> TakeFor(int lane, int competition, int relay);
    // The officer put them aside.
    void Clear() { m_shots.clear(); }
    bool Empty() const { return m_shots.empty(); }
    bool HeldFor(int lane) const;
    const std::vector<Shot>& Shots() const { return m_shots; }

    // The file of the held shots, in the range folder.
    static constexpr const char* kFile = ".\\HeldShots.bvd";
    // What the file keeps of one shot.
    static constexpr size_t kShotBytes = 4 * 4 + sizeof(LineMessage::data);
    // The shots as the file keeps them: a heading, then per shot its lane,
    // competition, relay and number (32 bits each, the least significant
    // byte first) and the 256 bytes of its message.
    std::string Bytes() const;
    // Takes the shots of a file's bytes in place of those held; false when
    // they are no such file, or cut inside a shot (the shots before the cut
    // are taken).
    bool FromBytes(std::string_view bytes);
    // The bytes of the shot a file's bytes are cut inside of; 0 when they
    // end after a whole shot, or are no such file.
    static size_t CutBytes(std::string_view bytes);

    // The status bar's alert: by lane runs and relay (or competition, for
    // shots of another competition than the open one), with their counts;
    // empty when none are held.
    StatusText Alert(int openCompetition) const;
    // Every held shot by lane and relay (competition) with its numbers, a
    // line each, for the officer's look at them.
    std::string Listing(CLanguageTable& language, int openCompetition) const;

private:
    std::vector<Shot> m_shots;
};
