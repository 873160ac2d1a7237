#pragma once
// A disk that takes its time over a flush: while an object lives, every write
// flushed on its own (a record file's journal) has its bytes on the disk but
// does not return until the test lets it go, or at the latest after the
// limit, so that a program whose flush waits on its own window thread shows
// as a stop of that thread, not as a test that never ends.
#include "platform/files/NativeFile.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace bvtest {

class SlowFlushes {
public:
    explicit SlowFlushes(int limitMs = 5000) : m_limit(limitMs)
    {
        s_current = this;
        platform::NativeFile::s_rangeSyncHook = &Hook;
    }
    ~SlowFlushes()
    {
        Release();
        platform::NativeFile::s_rangeSyncHook = nullptr;
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_waiting == 0; });
        s_current = nullptr;
    }
    SlowFlushes(const SlowFlushes&) = delete;
    SlowFlushes& operator=(const SlowFlushes&) = delete;

    // The flushes waiting go, and those to come do not wait.
    void Release()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    // Flushes waiting now.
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

private:
    static void Hook(const platform::NativeFile&, int64_t, int64_t)
    {
        SlowFlushes* self = s_current;
        if (!self)
            return;
        std::unique_lock<std::mutex> hold(self->m_lock);
        ++self->m_waiting;
        if (!self->m_changed.wait_for(hold, std::chrono::milliseconds(self->m_limit),
                                      [self] { return self->m_released; }))
            ++self->m_overdue;
        --self->m_waiting;
        self->m_changed.notify_all();
    }

    static inline SlowFlushes* s_current = nullptr;
    const int m_limit;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_waiting = 0;
    int m_overdue = 0;
};

}  // namespace bvtest
