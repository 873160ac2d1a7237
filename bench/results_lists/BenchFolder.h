#pragma once
// What the lists' benchmarks share around their competitions: a working
// folder on the disk of the build folder (BenchDisk.h), as an office has
// its competition on a disk, entered and removed with everything in it at
// the end, and the size the tests or the growth table ask for.
#include "bench/BenchDisk.h"
#include "bench/BenchSize.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
    {
        m_path = MakeBenchDiskFolder(name);
        if (chdir(m_path.c_str()) != 0)
            std::abort();
    }
    // BV_BENCH_KEEP names a folder the working folder is moved into at the
    // end instead, to compare what two builds wrote.
    ~BenchFolder()
    {
        std::error_code ec;
        if (const char* keep = std::getenv("BV_BENCH_KEEP"); keep && *keep) {
            const std::filesystem::path from(m_path);
            std::filesystem::rename(from, std::filesystem::path(keep) / from.filename(), ec);
            if (!ec)
                return;
        }
        std::filesystem::remove_all(m_path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A count named in the environment (under the tests a smaller one, to show
// that the benchmark runs), else the benchmark's own.
inline int CountFromEnvironment(const char* name, int own)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : own;
}

// A competition's layout: relays of targets, a shooter on each.
struct RelaysOfTargets {
    int relays;
    int targets;
};

// The layout of the growth table's size (BenchSize.h): its shooters shared
// evenly over the events that have shooters of their own, as relays of the
// benchmark's own targets where they come out even, else of the most
// targets that do. Without it, the benchmark's own layout.
inline RelaysOfTargets SizeFromEnvironment(int eventsOfTheirOwn, RelaysOfTargets own)
{
    const int shooters = BenchShooters(0);
    if (shooters <= 0)
        return own;
    const int perEvent = std::max(1, shooters / eventsOfTheirOwn);
    int targets = std::min(own.targets, perEvent);
    while (perEvent % targets != 0)
        --targets;
    return {perEvent / targets, targets};
}
