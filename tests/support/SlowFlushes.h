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

// What a held flush waits on: released, or at the latest its limit. One per
// kind of hold, living as long as the program, for the program's threads may
// come to a flush at any moment.
class FlushHold {
public:
    void Arm(int limitMs)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_active = true;
        m_limitMs = limitMs;
        m_released = false;
        m_waiting = m_overdue = 0;
    }
    // The flushes waiting go; those to come wait again only when still active.
    void Release(bool stillActive)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_active = stillActive;
        m_changed.notify_all();
    }
    // Ends the hold once no flush waits any more.
    void End()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_active = false;
        m_released = true;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_waiting == 0; });
    }
    bool Active()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_active;
    }
    int Waiting()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_waiting;
    }
    // Flushes that went only because their limit ran out.
    int Overdue()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_overdue;
    }
    // The caller's flush waits while the hold is active. False when it was not.
    bool Wait()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (!m_active)
            return false;
        ++m_waiting;
        if (!m_changed.wait_for(hold, std::chrono::milliseconds(m_limitMs), [this] { return m_released; }))
            ++m_overdue;
        --m_waiting;
        m_changed.notify_all();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_active = false;
    bool m_released = false;
    int m_limitMs = 0;
    int m_waiting = 0;
    int m_overdue = 0;
};

class SlowFlushes {
public:
    explicit SlowFlushes(int limitMs = 5000)
    {
        Shared().Arm(limitMs);
        platform::NativeFile::s_rangeSyncHook = &Hook;
    }
    ~SlowFlushes() { Shared().End(); }
    SlowFlushes(const SlowFlushes&) = delete;
    SlowFlushes& operator=(const SlowFlushes&) = delete;

    // The flushes waiting go, and those to come do not wait.
    void Release() { Shared().Release(true); }
    // Flushes waiting now.
    int Waiting() { return Shared().Waiting(); }
    // Flushes that went only because their limit ran out.
    int Overdue() { return Shared().Overdue(); }

private:
    static FlushHold& Shared()
    {
        static FlushHold hold;
        return hold;
    }

    static void Hook(const platform::NativeFile& file, int64_t, int64_t)
    {
        if (Shared().Wait())
            return;
        if (platform::NativeFile::s_syncHook)
            platform::NativeFile::s_syncHook(file);
    }
};

}  // namespace bvtest
