/*
 * Runs each look at a path on one detached thread, so a caller waits at most the given time. Look
 * stores the path, raises asked and waits for answered to reach it. While asked exceeds answered,
 * a look is in flight and nothing new is asked. The state sits in a shared_ptr, so a thread held
 * by a share outlives the probe.
 */
#include "platform/files/FolderProbe.h"

#include "platform/files/NativeFile.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

void (*FolderProbe::s_lookHook)(const std::string& systemPath) = nullptr;

struct FolderProbe::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::string path;
    uint64_t asked = 0;     // looks asked for
    uint64_t answered = 0;  // looks that came back
    bool running = false;
    bool stop = false;
};

void FolderProbe::LookWhenAsked(std::shared_ptr<Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->stop || shared->asked > shared->answered; });
        if (shared->stop)
            return;
        const uint64_t look = shared->asked;
        const std::string path = shared->path;
        // Unlocked during the look, so Look can time out and the destructor can set stop while the
        // look is held.
        lock.unlock();
        if (s_lookHook) {
            s_lookHook(path);
        } else {
            // Opened, not only looked up: a file's status may come from the
            // system's cache of the share, an open reaches its server.
            NativeFile file;
            file.OpenExisting(path, NativeFile::Access::Read);
        }
        lock.lock();
        shared->answered = look;
        shared->changed.notify_all();
    }
}

FolderProbe::FolderProbe() : m_shared(std::make_shared<Shared>()) {}

FolderProbe::~FolderProbe()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->changed.notify_all();
}

FolderProbe::Reply FolderProbe::Look(const std::string& systemPath, int waitMs)
{
    std::unique_lock lock(m_shared->mutex);
    if (m_shared->asked > m_shared->answered)
        return Reply::Held;
    if (!m_shared->running) {
        // Started on the first Look and kept from then on.
        std::thread(LookWhenAsked, m_shared).detach();
        m_shared->running = true;
    }
    m_shared->path = systemPath;
    const uint64_t look = ++m_shared->asked;
    m_shared->changed.notify_all();
    const bool back = m_shared->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                                                 [&] { return m_shared->answered >= look; });
    return back ? Reply::Answered : Reply::Late;
}

}  // namespace platform
