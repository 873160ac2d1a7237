#pragma once
// A disk that takes its time over a flush: while an object lives, every write
// flushed on its own (a record file's journal) has its bytes on the disk but
// does not return until the test lets it go, or at the latest after the
// limit, so that a program whose flush waits on its own window thread shows
// as a stop of that thread, not as a test that never ends.
//
// The program's flush thread may come to a flush at any moment, the object's
// end included: the hook, once set, stays set, and what it waits on lives as
// long as the program (one object at a time). Without an object it flushes
// as the file would have.
#include "platform/files/NativeFile.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace bvtest {

class SlowFlushes {
public:
    explicit SlowFlushes(int limitMs = 5000)
    {
        State& s = Shared();
        std::lock_guard<std::mutex> hold(s.lock);
        s.active = true;
        s.limitMs = limitMs;
        s.released = false;
        s.waiting = s.overdue = 0;
        platform::NativeFile::s_rangeSyncHook = &Hook;
    }
    ~SlowFlushes()
    {
        State& s = Shared();
        std::unique_lock<std::mutex> hold(s.lock);
        s.active = false;
        s.released = true;
        s.changed.notify_all();
        s.changed.wait(hold, [&s] { return s.waiting == 0; });
    }
    SlowFlushes(const SlowFlushes&) = delete;
    SlowFlushes& operator=(const SlowFlushes&) = delete;

    // The flushes waiting go, and those to come do not wait.
    void Release()
    {
        State& s = Shared();
        std::lock_guard<std::mutex> hold(s.lock);
        s.released = true;
        s.changed.notify_all();
    }
    // Flushes waiting now.
    int Waiting()
    {
        State& s = Shared();
        std::lock_guard<std::mutex> hold(s.lock);
        return s.waiting;
    }
    // Flushes that went only because their limit ran out.
    int Overdue()
    {
        State& s = Shared();
        std::lock_guard<std::mutex> hold(s.lock);
        return s.overdue;
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        bool active = false;
        bool released = false;
        int limitMs = 0;
        int waiting = 0;
        int overdue = 0;
    };
    static State& Shared()
    {
        static State state;
        return state;
    }

    static void Hook(const platform::NativeFile& file, int64_t, int64_t)
    {
        State& s = Shared();
        std::unique_lock<std::mutex> hold(s.lock);
        if (!s.active) {
            hold.unlock();
            if (platform::NativeFile::s_syncHook)
                platform::NativeFile::s_syncHook(file);
            return;
        }
        ++s.waiting;
        if (!s.changed.wait_for(hold, std::chrono::milliseconds(s.limitMs), [&s] { return s.released; }))
            ++s.overdue;
        --s.waiting;
        s.changed.notify_all();
    }
};

}  // namespace bvtest
