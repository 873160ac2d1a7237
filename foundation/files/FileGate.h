#pragma once
// The gate of record files that one thread may close (write and flush) while
// another may come to read or write them: whoever holds it uses the files,
// and its holder may take it again. Unlike a mutex it can be handed on: the
// thread that hands a close to another takes the gate itself and gives it
// over, so that the files are gated from that moment without waiting for the
// other thread to wake, and the other releases it when the close is done.
//
// No lock stands behind it: taking a free gate, taking it again, handing it
// on and asking who holds it are single atomic steps, so that a holder that
// is not running (a busy computer gives its turn on a CPU to others) never
// keeps another thread waiting that only looks. Only a thread that wants the
// gate while another holds it waits, and it counts as a wait (Waits).
#include <atomic>
#include <thread>

class FileGate {
public:
    void lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (m_owner.load(std::memory_order_acquire) == self) {
            ++m_depth;
            return;
        }
        bool waited = false;
        for (;;) {
            std::thread::id holder{};
            if (m_owner.compare_exchange_weak(holder, self, std::memory_order_acquire, std::memory_order_relaxed))
                break;
            if (holder != std::thread::id{}) {
                waited = true;
                m_owner.wait(holder, std::memory_order_relaxed);
            }
        }
        m_depth = 1;
        if (waited)
            m_waits.fetch_add(1, std::memory_order_relaxed);
    }
    bool try_lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (m_owner.load(std::memory_order_acquire) == self) {
            ++m_depth;
            return true;
        }
        std::thread::id holder{};
        if (!m_owner.compare_exchange_strong(holder, self, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        m_depth = 1;
        return true;
    }
    void unlock()
    {
        if (m_owner.load(std::memory_order_acquire) != std::this_thread::get_id() || m_depth <= 0)
            return;
        if (--m_depth == 0) {
            m_owner.store(std::thread::id{}, std::memory_order_release);
            m_owner.notify_all();
        }
    }
    // The caller's one hold of the gate is the thread's from now on; false
    // (and nothing handed) when the caller does not hold it once.
    bool HandTo(std::thread::id thread)
    {
        if (m_depth != 1 || m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
            return false;
        m_owner.store(thread, std::memory_order_release);
        return true;
    }
    // Another thread holds the gate: a read or write of the files now would
    // wait for it.
    bool HeldElsewhere() const
    {
        const std::thread::id holder = m_owner.load(std::memory_order_acquire);
        return holder != std::thread::id{} && holder != std::this_thread::get_id();
    }
    // How often a thread found the gate held by another and waited for it.
    int Waits() const { return m_waits.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<std::thread::id>::is_always_lock_free);
    std::atomic<std::thread::id> m_owner{};
    // Touched by the holder only; a hand-over passes it on with the hold.
    int m_depth = 0;
    std::atomic<int> m_waits{0};
};
