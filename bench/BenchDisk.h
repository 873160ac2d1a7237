#pragma once
// Where the benchmarks that write files work: on the disk the programs would
// use, under BV_BENCH_DIR or beside the benchmark in the build folder, never
// in memory; the flushes and the disk's own pace are part of the cost.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

// BV_BENCH_DIR when set, else the given folder on the build's disk.
inline std::filesystem::path BenchDiskBase(const std::filesystem::path& otherwise)
{
    const char* env = std::getenv("BV_BENCH_DIR");
    return env && *env ? std::filesystem::path(env) : otherwise;
}

// A fresh folder "<name>-XXXXXX" there (beside the benchmark unless set),
// its absolute path.
inline std::string MakeBenchDiskFolder(const std::string& name)
{
    const std::filesystem::path base = BenchDiskBase(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    std::string pattern = (base / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return std::filesystem::weakly_canonical(std::filesystem::absolute(pattern)).string();
}
