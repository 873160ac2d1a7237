#pragma once
// What the office is told of the data files it cannot use: a damaged file,
// one of a newer BVRes, or one it may read but not write. The data files report them from whichever thread
// opened them, the worker's among them, once until the file reads again
// (DataFileOpen.h); the notices keep them under a lock and wake the screens,
// which take them on the user-interface thread and show them in one message
// box. The files themselves are left as they are.
#include "platform/files/WriteRefusals.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace results {

struct DamagedFileNotice {
    std::string path;   // the system path the program opened (".\Comp1\Reg1.bvd")
    std::string fault;  // as logged; empty for a newer program's file and one not writable
    bool newer = false;
    bool readOnly = false;  // the user may read it, not write it: shown, not written
    // A write the disk or the system refused (the fault then empty): its
    // error, and what becomes of the work.
    bool refused = false;
    int writeError = 0;
    std::string then;
    bool link = false;      // a link, not followed: neither read nor written
    bool operator==(const DamagedFileNotice&) const = default;
};

class CDamagedFileNotices {
public:
    // Becomes the data files' answer to damaged and newer files while it
    // lives. `wake` runs on the reporting thread after a notice came.
    explicit CDamagedFileNotices(std::function<void()> wake);
    // The data files answer with their log line alone again.
    ~CDamagedFileNotices();
    CDamagedFileNotices(const CDamagedFileNotices&) = delete;
    CDamagedFileNotices& operator=(const CDamagedFileNotices&) = delete;

    // The notices that came since the last call, oldest first; a file
    // reported twice meanwhile comes once, with its latest fault.
    std::vector<DamagedFileNotice> Take();
    // Writes refused on any thread (the worker's), told with the damaged
    // files: `then` says what becomes of the work.
    void AddRefused(const std::vector<platform::WriteRefusal>& refused, const std::string& then);
    bool Pending() const;

    // The message box's text: each file named, what BVRes does with it and
    // what the office can do (a restore of the competition's backup, a newer
    // BVRes for a newer file, the right to write for one it may not write);
    // then the writes refused, each file with why and what becomes of it.
    static std::string Message(const std::vector<DamagedFileNotice>& notices);

private:
    static std::string FileFaultsMessage(const std::vector<DamagedFileNotice>& notices);
    struct Queue;
    std::shared_ptr<Queue> m_queue;
};

}  // namespace results
