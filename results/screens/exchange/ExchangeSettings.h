#pragma once
// What the exchange form decides without a window and what it stores in
// Exch.bvc: whether a file prefix may be stored, the interval held to what
// the worker can keep, the text sent to every lane in its two stored
// halves, the KME folder in its nine pieces, the start-score choices of an
// event, the switches, and the exchange log as the form's two lists show it.
#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/files/BVConfig.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace results {

class CExchLog;

enum class PrefixVerdict { Accepted, Empty, Invalid, Duplicate };

// The prefix typed for an event of this type, against the prefixes of the
// competition's other events in use. A prefix goes into every exchange file
// name, so BV2000 takes only a letter and a digit, the form its range
// control reads, and the other systems one or two letters or digits.
PrefixVerdict CheckPrefix(std::string_view typed, int type, const std::vector<std::string>& otherPrefixes);
// The prefixes of the events in use other than `event`.
std::vector<std::string> OtherPrefixes(CBVConfig& comp, CBVConfig& exch, int event);
// The typed prefix of event n checked, and stored where it is accepted.
PrefixVerdict StorePrefix(CBVConfig& comp, CBVConfig& exch, int event, const std::string& typed);

// The worker imports every `interval` passes: fewer than two made every
// computer import on every pass.
inline constexpr int kIntervalLowest = 2;
inline constexpr int kIntervalHighest = 120;
int HeldInterval(int typed);
// The interval held, written only when it changed: each write is a flush
// that every computer's worker reads.
void StoreInterval(CBVConfig& exch, int held);

// The lane text: trimmed, the first 30 characters and the next ten at most.
inline constexpr int kLaneTextFirst = 30;
inline constexpr int kLaneTextSecond = 10;
struct LaneText {
    std::string first;
    std::string second;
};
LaneText SplitLaneText(std::string text);
void StoreLaneText(CBVConfig& exch, int event, const LaneText& text);

// The KME folder: trimmed, cut at 270 characters, in nine pieces of 30 (a
// piece past the end empty), the way the worker joins them again.
inline constexpr int kFolderPieceLength = 30;
inline constexpr int kFolderPieces = 9;
using FolderPieces = std::array<std::string, kFolderPieces>;
FolderPieces SplitKmeFolder(std::string folder);
// The team id under which User.bvc keeps the folder for the events made
// later with it: the prefix field as a number, 0 (none) unless it is 1..99.
int KmeTeamId(std::string_view prefixField);
// Stores the folder for event n in Exch.bvc and, for a team id, in User.bvc.
void StoreKmeFolder(CBVConfig& exch, CBVConfig& user, int event, std::string_view prefixField,
                    const std::string& folder);

// The form's switches and choices, each stored at once: the competition's
// exchange, "Utveksle nå" (the reader clears it once it has read), an
// event's exchange type, start score and KME final.
void StoreExchangeOn(CBVConfig& exch, bool on);
void AskReadNow(CBVConfig& exch);
void StoreExchangeType(CBVConfig& exch, int event, int type);
void StoreStartScore(CBVConfig& exch, int event, int value);
void StoreKmeFinal(CBVConfig& exch, int event, bool on);

// The start-score choices of an event: "Ingen startsum" (0), "Startsum fra
// påmelding" (99), then its sub-events by number (none without the event's
// settings).
struct StartScoreChoice {
    std::string text;  // Windows-1252
    int value;
};
inline constexpr int kStartScoreFromEntry = 99;
std::vector<StartScoreChoice> StartScoreChoices(CBVConfig& comp, CBVConfig* eventSettings, int event);
// The index of the choice with this value; 0 when none has it.
int StartScoreIndex(const std::vector<StartScoreChoice>& choices, int value);

// One row of the exchange log lists.
struct ExchLogRow {
    int record;         // its number in Exch.bvd
    bool error;         // kind 3: the error list; else the activity list
    std::string time;   // "MM.DD hh:mm:ss"
    std::string event;  // the event's name
    std::string text;
};
// The records of kinds 2 and 3, oldest first; the others are not shown.
std::vector<ExchLogRow> ReadLogRows(CExchLog& log, CBVConfig& comp);

// What "Utveksle nå" waits for while ExchReadNow stands: the reader clears
// it when it has read. One computer reads, elected by the quiet of
// Exch.bvc, and the request itself is a change that starts the quiet anew:
// a computer that is not yet the reader waits its turn, some seconds.
enum class ReadNowWait {
    None,            // nothing asked, or the reader has read
    CompetitionOff,  // the competition does not exchange: nobody reads
    NotHere,         // this computer takes no part: another one's reader must read
    Reader,          // this computer reads at its next job
    Election,        // this computer's turn comes unless another one reads first
};
ReadNowWait ReadNowWaitFor(bool asked, bool competitionOn, bool takesPart, bool reader);
// The line the exchange form shows for it (Windows-1252); empty for None.
// seconds: how long the election takes at the worker's pace.
std::string ReadNowWaitText(ReadNowWait wait, int seconds);

}  // namespace results
