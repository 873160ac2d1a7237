/*
 * Checks, splits and stores the exchange form's values in the exchange configuration, and reads
 * the exchange log and the read-now state for display. The Store functions write straight through
 * the CBVConfig they are given; StorePrefix checks first and writes only an accepted prefix, and
 * StoreKmeFolder also copies into the user configuration when the prefix field gives a team id.
 * The Split functions trim and cut text into the fixed-length pieces the stored keys hold.
 * ReadNowWaitFor reduces the read-now flags to one of five states and ReadNowWaitText gives each
 * its line.
 */
#include "results/screens/exchange/ExchangeSettings.h"

#include "foundation/exchange/BVExch.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/text/TextUtil.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/exchange/ExchLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace results {
namespace {

bool AsciiAlnum(char c)
{
    // The cast keeps isalnum's argument in unsigned char range, and the < 128 test refuses every
    // non-ASCII byte whatever the locale counts as a letter.
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && std::isalnum(u);
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // Case is folded by the platform's Windows-1252 upper-casing, not by the C locale.
    auto upper = [](char c) { return platform::Upper1252(static_cast<unsigned char>(c)); };
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

PrefixVerdict CheckPrefix(std::string_view typed, int type, const std::vector<std::string>& otherPrefixes)
{
    if (typed.empty())
        return PrefixVerdict::Empty;
    // BV2000 defers to CBVExch::IsValidPrefix; any other type takes one or two ASCII letters or
    // digits, so "A1" passes and "ABC" is Invalid.
    const bool wellFormed = type == kExchangeBv2000
                                ? CBVExch::IsValidPrefix(typed)
                                : typed.size() <= 2 && std::all_of(typed.begin(), typed.end(), AsciiAlnum);
    if (!wellFormed)
        return PrefixVerdict::Invalid;
    // Only a well-formed prefix is checked for duplicates, ignoring case: "a1" against a stored
    // "A1" is Duplicate.
    for (const std::string& other : otherPrefixes)
        if (SameIgnoringCase(typed, other))
            return PrefixVerdict::Duplicate;
    return PrefixVerdict::Accepted;
}

std::vector<std::string> OtherPrefixes(CBVConfig& comp, CBVConfig& exch, int event)
{
    std::vector<std::string> prefixes;
    const int count = EventCount(comp);
    // Events are numbered from 1; the event itself and events not in use are skipped, so
    // re-storing an event's own prefix is never a duplicate.
    for (int i = 1; i <= count; ++i)
        if (i != event && ::ReadItem(comp, CompItems::EventInUse(i)) != 0)
            prefixes.push_back(::ReadItem(exch, ExchItems::EventPrefix(i)));
    return prefixes;
}

// A typed 1 is held at 2, and 500 at 120.
int HeldInterval(int typed) { return std::clamp(typed, kIntervalLowest, kIntervalHighest); }

LaneText SplitLaneText(std::string text)
{
    CTextUtil::Trim(text, " ", kLaneTextFirst * 2);
    LaneText halves;
    halves.first = text.substr(0, kLaneTextFirst);
    // The second half exists only past 30 characters: 35 gives 30 and 5, and 45 gives 30 and 10
    // with the last five dropped.
    if (text.size() > static_cast<size_t>(kLaneTextFirst))
        halves.second = text.substr(kLaneTextFirst, kLaneTextSecond);
    return halves;
}

FolderPieces SplitKmeFolder(std::string folder)
{
    CTextUtil::Trim(folder, " ", kFolderPieceLength * kFolderPieces);
    FolderPieces pieces;
    // Piece k starts at k * 30: a 65-character folder fills pieces 0 and 1, gives piece 2 five
    // characters and leaves pieces 3 to 8 empty.
    for (size_t k = 0; k < pieces.size(); ++k) {
        const size_t from = k * kFolderPieceLength;
        if (from < folder.size())
            pieces[k] = folder.substr(from, kFolderPieceLength);
    }
    return pieces;
}

int KmeTeamId(std::string_view prefixField)
{
    // Only one or two ASCII digits reach std::stoi, so it cannot throw; "00" parses to 0 and gives
    // no team.
    if (prefixField.empty() || prefixField.size() > 2 ||
        !std::all_of(prefixField.begin(), prefixField.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int t = std::stoi(std::string(prefixField));
    return t >= 1 && t <= 99 ? t : 0;
}

void StoreKmeFolder(CBVConfig& exch, CBVConfig& user, int event, std::string_view prefixField,
                    const std::string& folder)
{
    const FolderPieces pieces = SplitKmeFolder(folder);
    const ConfigNinePieces at = ExchItems::EventFolder(event);
    const int team = KmeTeamId(prefixField);
    const ConfigNinePieces copy = UserItems::KmeFolder(team);
    for (int k = 0; k < kFolderPieces; ++k) {
        const std::string& piece = pieces[static_cast<size_t>(k)];
        // All nine keys from at.key on are written, empty pieces too, so a shorter folder clears
        // what a longer one left behind.
        exch.WriteString(at.section, at.index, at.key + k, piece.c_str());
        // With team 0 the user configuration is not written at all.
        if (team != 0)
            user.WriteString(copy.section, copy.index, copy.key + k, piece.c_str());
    }
}

PrefixVerdict StorePrefix(CBVConfig& comp, CBVConfig& exch, int event, const std::string& typed)
{
    const PrefixVerdict verdict =
        CheckPrefix(typed, ::ReadItem(exch, ExchItems::EventType(event)), OtherPrefixes(comp, exch, event));
    if (verdict == PrefixVerdict::Accepted)
        ::WriteItem(exch, ExchItems::EventPrefix(event), typed);
    return verdict;
}

void StoreInterval(CBVConfig& exch, int held)
{
    // Read and compared first, so an unchanged interval causes no write.
    if (::ReadItem(exch, ExchItems::kInterval) != held)
        ::WriteItem(exch, ExchItems::kInterval, held);
}

void StoreLaneText(CBVConfig& exch, int event, const LaneText& text)
{
    const ConfigTextPair at = ExchItems::EventText(event);
    exch.WriteString(at.section, at.index, at.firstKey, text.first.c_str());
    exch.WriteString(at.section, at.index, at.secondKey, text.second.c_str());
}

void StoreExchangeOn(CBVConfig& exch, bool on) { ::WriteItem(exch, ExchItems::kOn, on ? 1 : 0); }

void AskReadNow(CBVConfig& exch) { ::WriteItem(exch, ExchItems::kReadNow, 1); }

void StoreExchangeType(CBVConfig& exch, int event, int type) { ::WriteItem(exch, ExchItems::EventType(event), type); }

void StoreStartScore(CBVConfig& exch, int event, int value) { ::WriteItem(exch, ExchItems::StartScore(event), value); }

void StoreKmeFinal(CBVConfig& exch, int event, bool on) { ::WriteItem(exch, ExchItems::KmeFinal(event), on ? 1 : 0); }

std::vector<StartScoreChoice> StartScoreChoices(CBVConfig& comp, CBVConfig* eventSettings, int event)
{
    // The first two choices are always there, even when the event's settings are missing.
    std::vector<StartScoreChoice> choices{{"Ingen startsum", 0},
                                          {platform::Ansi("Startsum fra påmelding"), kStartScoreFromEntry}};
    if (!eventSettings)
        return choices;
    const int subEvents = IndexCount(::ReadItem(comp, CompItems::EventSubEvents(event)));
    // Sub-event k gets value k, so a stored value keeps pointing at the same sub-event while its
    // name changes.
    for (int k = 1; k <= subEvents; ++k)
        choices.push_back({::ReadItem(*eventSettings, EventItems::SubEventName(k)), k});
    return choices;
}

int StartScoreIndex(const std::vector<StartScoreChoice>& choices, int value)
{
    // The first match wins; the fallback 0 is the "Ingen startsum" choice, which always sits at
    // index 0.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value)
            return static_cast<int>(i);
    return 0;
}

std::vector<ExchLogRow> ReadLogRows(CExchLog& log, CBVConfig& comp)
{
    std::vector<ExchLogRow> rows;
    const int count = log.Count();
    ExchLogRecord r{};
    // Records are numbered from 1; a record that fails to read is skipped rather than ending the
    // list.
    for (int n = 1; n <= count; ++n) {
        if (!log.Read(n, r) || (r.kind != kExchLogCount && r.kind != kExchLogTarget))
            continue;
        char time[32];
        // Month before day, each field two digits.
        std::snprintf(time, sizeof time, "%02d.%02d %02d:%02d:%02d", r.month, r.day, r.hour, r.minute, r.second);
        // strnlen keeps the copy inside the field when its text fills it without a terminating
        // zero.
        std::string text(r.text, strnlen(r.text, sizeof r.text));
        // Only kExchLogTarget records go to the error list; kExchLogCount records go to the
        // activity list.
        rows.push_back({n, r.kind == kExchLogTarget, time, ::ReadItem(comp, CompItems::EventName(r.event)), text});
    }
    return rows;
}

ReadNowWait ReadNowWaitFor(bool asked, bool competitionOn, bool takesPart, bool reader)
{
    // Tested in order: asked, exchange on, taking part, then reader; the first that fails decides.
    if (!asked)
        return ReadNowWait::None;
    if (!competitionOn)
        return ReadNowWait::CompetitionOff;
    if (!takesPart)
        return ReadNowWait::NotHere;
    return reader ? ReadNowWait::Reader : ReadNowWait::Election;
}

std::string ReadNowWaitText(ReadNowWait wait, int seconds)
{
    switch (wait) {
    case ReadNowWait::None: return {};
    case ReadNowWait::CompetitionOff:
        return platform::Ansi("Utveksle nå venter: utveksling er ikke aktivert i dette stevnet.");
    case ReadNowWait::NotHere:
        return platform::Ansi("Utveksle nå venter på PC-en som utveksler; denne PC-en er ikke med i utvekslingen.");
    case ReadNowWait::Reader: return platform::Ansi("Utveksle nå: denne PC-en utveksler om et øyeblikk.");
    case ReadNowWait::Election:
        return platform::Ansi("Utveksle nå venter på tur: en annen PC utveksler, eller denne PC-en tar over om ca. " +
                              std::to_string(seconds) + " sekunder.");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace results
