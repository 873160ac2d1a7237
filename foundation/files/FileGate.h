#pragma once
// The gate of record files that one thread may close (write and flush) while
// another may come to read or write them: whoever holds it uses the files,
// and its holder may take it again. Unlike a mutex it can be handed on: the
// thread that hands a close to another takes the gate itself and gives it
// over, so that the files are gated from that moment without waiting for the
// other thread to wake, and the other releases it when the close is done.
#include <condition_variable>
#include <mutex>
#include <thread>

class FileGate {
public:
    void lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_depth > 0 && m_owner == self) {
            ++m_depth;
            return;
        }
        m_free.wait(hold, [this] { return m_depth == 0; });
        m_owner = self;
        m_depth = 1;
    }
    bool try_lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_depth > 0 && m_owner != self)
            return false;
        m_owner = self;
        ++m_depth;
        return true;
    }
    void unlock()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_depth > 0 && --m_depth == 0) {
            m_owner = {};
            m_free.notify_all();
        }
    }
    // The caller's one hold of the gate is the thread's from now on; false
    // (and nothing handed) when the caller does not hold it once.
    bool HandTo(std::thread::id thread)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_depth != 1 || m_owner != std::this_thread::get_id())
            return false;
        m_owner = thread;
        return true;
    }
    // Another thread holds the gate: a read or write of the files now would
    // wait for it.
    bool HeldElsewhere() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_depth > 0 && m_owner != std::this_thread::get_id();
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_free;
    std::thread::id m_owner;
    int m_depth = 0;
};
