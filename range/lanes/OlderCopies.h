#pragma once
// An older copy of a competition's file put in the file's place while the
// range runs: a sync tool or a restore renaming its copy over the file, or a
// copy put back by hand into the same file. What the lanes hold is newer
// than such a copy: every shot the range control acknowledged, every card
// and relay it gave a lane, all of which the copy may lack. Left alone, the
// lanes would read the copy as the truth and drop them without a word.
//
// Each look at the three files the range control writes (Active.BVD,
// Card.BVD, Shot.BVD) takes one status of each, and reads a file's header
// only when its status moved since the last look. A file is older than the
// one the range control wrote when it is another file with a change counter
// below the one seen last, when its counter went back, or when it is shorter
// than it was: the counter only ever grows under every writer, and the files
// only ever grow. A file cut part-way into a record, of another layout or
// longer than its kind holds is damaged instead: the file checks name it and
// nothing is written into it.
//
// An older file is told to the officer once, naming it, and what the lanes
// hold is put back into it: the cards first (their shot lists and names),
// then the shots, then the lanes' records; the lanes read it all again
// after.
//
// The looks come before anything reads the files as the truth: before the
// lines' messages are taken and the file checks and reloads of the tick, so
// no copy reaches a lane's picture before it was looked at.
#include "foundation/files/BVLog.h"
#include "platform/files/FileStamp.h"

#include <cstdint>
#include <string>

struct RangeObjects;
class FrameServices;

class OlderCopies {
public:
    OlderCopies(RangeObjects& objects, FrameServices& services);

    // Looks at the files; true when one was found older than written and
    // what the lanes hold was put back into it (the rows are marked, their
    // shots to be read again).
    bool Look();

    // A file is told again when it is found older once more after this many
    // looks found it as written: the same copy being put in place, looked at
    // while it was half written, is told once.
    static constexpr int kQuietLooks = 25;

private:
    enum File { kCards, kShots, kLanes, kFiles };
    struct Seen {
        std::string path;  // of the competition the rest was seen in
        platform::FileStamp stamp;
        int32_t counter = 0;
        int64_t size = -1;
        bool known = false;
        int quietLooks = kQuietLooks;  // looks since it was last found older
    };
    // Whether the file is older than what was seen of it, which then takes
    // what it is now.
    bool FoundOlder(File which);
    void Tell(File which);
    // What the lanes hold put back into the file.
    void PutBackCards();
    void PutBackShots();
    void PutBackLanes();
    std::string PathOf(File which);
    struct Layout {
        int16_t size;
        int16_t version;
        int64_t most;  // records its kind holds
    };
    static Layout LayoutOf(File which);

    RangeObjects& m_obj;
    FrameServices& m_services;
    CBVLog m_log;
    Seen m_seen[kFiles];
};
