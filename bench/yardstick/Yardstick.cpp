// The busy range's yardstick: a small program the busy-range benchmark
// starts beside the range control, so that what it measures is the
// machine's and the disk's, not the range control process's.
//
//   yardstick FOLDER
//   yardstick --sleeper     the sleeper alone, a second one beside the first
//                           in a process of its own
//
// It runs until its standard input closes, then prints one sample a line on
// its standard output and exits:
//   writer MS    a lone write to its own file in FOLDER (a sector written
//                through: pwritev2 with RWF_DSYNC, or pwrite and fdatasync
//                where the system has no such write), issued at a random
//                moment, on average ten a second, each on its own whatever
//                is still in flight, timed from its moment until it is on the
//                disk, as a shot meets the disk;
//   sleeper MS   the time from one wake-up of a bare sleeper (poll, 200 ms)
//                to the next, as the range's tick is measured;
//   refused N    writes the disk refused (not counted above).
// A line "ready" comes first, once the file is made and the threads run.
// The file is removed at the end.
#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// One sector written through, as a record file's journal is.
bool WriteThrough(int fd, const char* sector, size_t length, off_t offset)
{
    iovec piece{const_cast<char*>(sector), length};
    ssize_t n;
    do
        n = ::pwritev2(fd, &piece, 1, offset, RWF_DSYNC);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS))
        return ::pwrite(fd, sector, length, offset) == static_cast<ssize_t>(length) && ::fdatasync(fd) == 0;
    return n == static_cast<ssize_t>(length);
}

class Writer {
public:
    explicit Writer(int fd) : m_fd(fd)
    {
        for (int k = 0; k < kThreads; ++k)
            m_threads.emplace_back([this] { Write(); });
        m_threads.emplace_back([this] { Issue(); });
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
            m_due.clear();
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }
    std::vector<double> times;
    int refused = 0;
    static constexpr int kSectors = 2048;

private:
    // Enough threads that a write never waits for a free one, even while the
    // disk holds a few seconds of writes.
    static constexpr int kThreads = 32;

    void Issue()
    {
        std::mt19937 random(std::random_device{}());
        std::exponential_distribution<double> gapMs(1.0 / 100);
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_stop) {
            const auto gap = std::chrono::microseconds(static_cast<int64_t>(gapMs(random) * 1000));
            if (m_changed.wait_for(hold, gap, [this] { return m_stop; }))
                return;
            m_due.push_back(Clock::now());
            m_changed.notify_all();
        }
    }
    void Write()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_changed.wait(hold, [this] { return m_stop || !m_due.empty(); });
            if (m_due.empty())
                return;
            const Clock::time_point due = m_due.front();
            m_due.pop_front();
            const off_t at = static_cast<off_t>(512 * (m_next++ % kSectors));
            hold.unlock();
            char sector[512] = {};
            const bool written = WriteThrough(m_fd, sector, sizeof sector, at);
            const double took = MsSince(due);
            hold.lock();
            if (written)
                times.push_back(took);
            else
                ++refused;
        }
    }

    int m_fd;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stop = false;
    std::deque<Clock::time_point> m_due;
    int64_t m_next = 0;
    std::vector<std::thread> m_threads;
};

class Sleeper {
public:
    Sleeper()
    {
        m_thread = std::thread([this] {
            Clock::time_point last = Clock::now();
            while (!m_stop.load()) {
                ::poll(nullptr, 0, 200);
                gaps.push_back(MsSince(last));
                last = Clock::now();
            }
        });
    }
    void Stop()
    {
        m_stop = true;
        m_thread.join();
    }
    std::vector<double> gaps;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace

namespace {

void WaitForTheInputToClose()
{
    for (char buffer[256];;) {
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--sleeper") {
        Sleeper sleeper;
        std::printf("ready\n");
        std::fflush(stdout);
        WaitForTheInputToClose();
        sleeper.Stop();
        for (double g : sleeper.gaps)
            std::printf("sleeper %.3f\n", g);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: yardstick FOLDER | --sleeper (runs until its input closes)\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/yardstick-" + std::to_string(::getpid()) + ".bin";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return 1;
    }
    // Every sector written once before, so that no write grows the file.
    const std::vector<char> zeros(512 * Writer::kSectors, 0);
    if (::pwrite(fd, zeros.data(), zeros.size(), 0) != static_cast<ssize_t>(zeros.size()) || ::fdatasync(fd) != 0) {
        std::perror(path.c_str());
        ::unlink(path.c_str());
        return 1;
    }
    Writer writer(fd);
    Sleeper sleeper;
    std::printf("ready\n");
    std::fflush(stdout);
    WaitForTheInputToClose();
    sleeper.Stop();
    writer.Stop();
    ::close(fd);
    ::unlink(path.c_str());
    for (double t : writer.times)
        std::printf("writer %.3f\n", t);
    for (double g : sleeper.gaps)
        std::printf("sleeper %.3f\n", g);
    std::printf("refused %d\n", writer.refused);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
