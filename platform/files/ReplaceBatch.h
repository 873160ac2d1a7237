#pragma once
// Many files replaced at once (the exchange run's name files, and the start
// numbers it writes into the range control's result files), each as
// WriteFileAtomically replaces one, but with a flush for the lot instead of
// two for every file. Each new version is written whole into a TempFile,
// held locked so that no writer's sweep takes it;
// Commit puts them all on the disk with one flush, then moves each over its
// target and flushes each folder once. At every moment, also across a power
// cut, a target is its old or its new version, never a torn one.
//
// The versions are made from the targets as they were read, without their
// locks held while the batch fills and flushes: the range control, which
// writes the same result files, must never wait that long. At the commit a
// target is locked for a moment and replaced only when it is still the file
// its version was made from (its identity, size and modification time); one
// another writer changed meanwhile is left as that writer made it, and the
// caller makes its version again. Every writer of these files replaces them
// whole under a new inode, so a change never hides behind the same status.
//
// On a local disk one flush of the file system puts every temporary file on
// it; on a network share, which the server flushes file by file, each gets
// its own.
#include "platform/files/NativeFile.h"
#include "platform/files/TempFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ReplaceBatch {
public:
    // The target a version is made from, as it was read; absent for a file
    // that was not there.
    struct Source {
        bool present = false;
        FileIdentity identity;
        int64_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const Source&) const = default;
    };
    // The status of the file open in `file`, read through the same handle
    // as its bytes.
    static Source SourceOf(const NativeFile& file);

    // The archive mark of the new version: set, or carried over from the
    // file it replaces.
    enum class Mark { Set, Keep };

    // How the versions reach the disk: with one flush of the file system
    // where it flushes whole (a batch of many files), or each by itself (a
    // few files, written while other programs may hold much unwritten data
    // on the same disk that a flush of the whole would wait for).
    enum class Flush { Together, EachFile };

    explicit ReplaceBatch(Flush flush = Flush::Together) : m_flush(flush) {}
    ~ReplaceBatch() = default;  // the temporary files of versions never committed go
    ReplaceBatch(const ReplaceBatch&) = delete;
    ReplaceBatch& operator=(const ReplaceBatch&) = delete;

    // Writes the new version of the target (a system path) beside it. 0, or
    // the system error, and then nothing is staged for it.
    int Stage(const std::string& systemPath, std::string_view bytes, const Source& source, Mark mark);
    size_t Size() const { return m_staged.size(); }

    // Puts every staged version in place, in the order staged: per version
    // 0 when it replaced its target, EAGAIN when the target changed since
    // its source was read (or another writer held it), else the system
    // error; the target stays as it is but for 0. The batch is empty after.
    std::vector<int> Commit();

private:
    struct Staged {
        std::string target;  // system path
        std::unique_ptr<TempFile> temp;  // the new version, held while it lives
        Source source;
        Mark mark;
    };
    int Replace(Staged& staged);

    Flush m_flush;
    std::vector<Staged> m_staged;
};

}  // namespace platform
