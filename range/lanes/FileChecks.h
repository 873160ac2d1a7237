#pragma once
// The competition's files as other programs change them: the file checks
// re-read the lanes' active records, cards and names, the reload reads the
// lanes' shot lists whose counters moved, and the touch tells the display
// and remote programs that this one changed them.
#include "foundation/files/BVLog.h"
#include "range/lanes/OlderCopies.h"

#include <functional>
#include <string>
#include <utility>

struct RangeObjects;
class FrameServices;
class LaneCards;
class ResultsExchange;

class FileChecks {
public:
    FileChecks(RangeObjects& objects, FrameServices& services, LaneCards& cards, ResultsExchange& exchange);

    // Bit 0: some lane's row changed; bit 7: the lanes or a shared file changed.
    int CheckFiles(bool force);
    // 1 when some lane's shots were read again.
    int ReloadShots(bool force);
    // Redraws the rows marked since the last time.
    void RefreshChangedRows();
    // Raises the shared change counters, once the competition's files are
    // looked at: one that no longer reads is named once on screen.
    void TouchFiles();
    // Re-reads the range configuration when its file changed.
    void ReloadRangeConfig();
    // Looks whether an older copy took the place of a file the range
    // control writes, and puts back what the lanes hold (OlderCopies); true
    // when it did, the lanes' rows marked. The checks, the reload and the
    // touch look first; so does whatever reads or writes the lanes' files
    // without them (the lines' messages).
    bool LookForOlderCopies();
    // Gives a lane without a card (none in its active record) the card of
    // the relay, with the lane's settings, and points its active record at
    // it. When the disk refuses either, the lane stays on the relay without
    // a card number, to be made again by the next call; false then.
    bool MakeLaneCard(int lane, int relay);
    // The batch the file check makes its new cards in, so that they reach
    // the disk together and off the window's thread (the shots' take): begin
    // says whether it opened one, which end then ends. Without, each card
    // is written by itself.
    void SetCardBatch(std::function<bool()> begin, std::function<void()> end)
    {
        m_batchBegin = std::move(begin);
        m_batchEnd = std::move(end);
    }

    // The competition's current series and stored mark kind, as last read.
    int currentSeries = 0;
    int markKind = -1;

    // Names once the first file of the competition that no longer reads
    // (cut, something else in its place, no right to it): the touch and the
    // tick's reload look, so that lanes that keep firing, which put the
    // touch off, do not put it off.
    void LookForDamage();

private:

    RangeObjects& m_obj;
    FrameServices& m_services;
    LaneCards& m_cards;
    ResultsExchange& m_exchange;
    CBVLog m_log;
    std::function<bool()> m_batchBegin;
    std::function<void()> m_batchEnd;
    std::string m_damageNamed;  // the competition's file and fault last named; empty while all read
    OlderCopies m_olderCopies;
    // The lanes' records' file and the cards' file did not read at the last check.
    bool m_activeUnread = false;
    bool m_cardsUnread = false;
};
