#pragma once
// The size the growth table runs a benchmark at: BV_BENCH_SHOOTERS
// shooters (500, 5,000, 10,000), or the rows, cards or targets that stand
// for them; without it, the benchmark's own size.
#include <cstdlib>

inline int BenchShooters(int own)
{
    const char* value = std::getenv("BV_BENCH_SHOOTERS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : own;
}
