#pragma once
// What the disk or the system would not take: a write, a flush or the lock a
// writer needs. The writers of the record files and of the files replaced
// whole note each refusal with the file's path and the system's error; the
// innermost watch of the thread that wrote collects them, so that whoever
// started the work (a form's edit, the worker's pass, a bvtool command) tells
// the user once what was not stored and why. Without a watch a note goes
// nowhere: the writer's log line stays the only trace.
#include <string>
#include <vector>

namespace platform {

// The error noted when a writer waited out its lock and another program
// still held it.
inline constexpr int kLockHeldElsewhere = -1;

struct WriteRefusal {
    std::string path;  // as the program names the file (".\Comp1\Res1.bvd")
    int error = 0;     // the system's error (ENOSPC, EIO, EACCES ...), or kLockHeldElsewhere
    bool operator==(const WriteRefusal&) const = default;
};

class WriteRefusalWatch {
public:
    // Watches this thread from now on, inside any watch already there.
    WriteRefusalWatch();
    ~WriteRefusalWatch();
    WriteRefusalWatch(const WriteRefusalWatch&) = delete;
    WriteRefusalWatch& operator=(const WriteRefusalWatch&) = delete;

    // Each file once, in the order first refused, with its latest error.
    const std::vector<WriteRefusal>& Refusals() const { return m_refusals; }
    bool Any() const { return !m_refusals.empty(); }
    std::vector<WriteRefusal> Take();

private:
    friend void NoteWriteRefusal(const std::string& path, int error);
    WriteRefusalWatch* m_outer;
    std::vector<WriteRefusal> m_refusals;
};

// A write of the file failed with the system's error.
void NoteWriteRefusal(const std::string& path, int error);
// Whether the innermost watch of this thread holds a refusal: whoever
// started the work will tell of it, and a step inside need not.
bool WriteRefusalsPending();
// Takes what the innermost watch of this thread holds: told by the step
// that takes them, not again by whoever started the work.
std::vector<WriteRefusal> TakeWriteRefusals();

}  // namespace platform
