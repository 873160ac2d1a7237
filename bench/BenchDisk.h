#pragma once
// Where the benchmarks that write files work: on the disk the programs would
// use, under BV_BENCH_DIR or beside the benchmark in the build folder, never
// in memory; the flushes and the disk's own pace are part of the cost.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

// A fresh folder "<name>-XXXXXX" there, its absolute path.
inline std::string MakeBenchDiskFolder(const std::string& name)
{
    const char* env = std::getenv("BV_BENCH_DIR");
    const std::filesystem::path base = env && *env ? std::filesystem::path(env)
                                                   : std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::string pattern = (base / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return std::filesystem::weakly_canonical(std::filesystem::absolute(pattern)).string();
}
