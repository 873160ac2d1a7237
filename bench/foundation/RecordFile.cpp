// What a durable record write costs: a rewrite or an append through the
// record file (open, lock, journal, one flush, write, counter, unlock,
// close) against a bare pwrite + fdatasync of the same size on the same disk,
// and against SQLite in write-ahead-log mode with synchronous=FULL (a row
// updated or inserted, committed on its own) as a yardstick.
//
// Each benchmark takes turns: one bare write, one record write, one SQLite
// write, so that all three meet the same disk at the same moment (other
// programs' writes, the disk's own cache), and reports the median of each
// and their ratios to the bare write. A summary of the ratios is printed at
// the end.
//
// The files lie in a fresh folder under BV_BENCH_DIR, or beside this program
// (the build folder), so that they are on the disk the programs would use.
#include "foundation/files/BVFileEx.h"
#include "platform/system/Clock.h"
#include "platform/files/NativeFile.h"

#include "bench/BenchDisk.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_folder;

const std::string& Folder()
{
    if (g_folder.empty())
        g_folder = MakeBenchDiskFolder("bench-records");
    return g_folder;
}

std::string FreshFile(const std::string& name)
{
    std::string path = Folder() + "/" + name;
    std::filesystem::remove(path);
    return path;
}

std::vector<char> Record(int size, int i)
{
    std::vector<char> r(static_cast<size_t>(size), static_cast<char>('A' + i % 26));
    std::memcpy(r.data(), &i, 4);
    return r;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

constexpr int kSpan = 16;  // rewrites go round this many records

enum class Kind { Rewrite, RewriteKeptOpen, Append };

// A table of the records' bytes, one row a record, in write-ahead-log mode
// with every commit flushed; the connection stays open, as SQLite is used.
class SqliteRows {
public:
    bool Open(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
            return false;
        return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
               Exec("CREATE TABLE r(id INTEGER PRIMARY KEY, data BLOB)") &&
               sqlite3_prepare_v2(m_db, "UPDATE r SET data=?1 WHERE id=?2", -1, &m_update, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(m_db, "INSERT INTO r(data) VALUES(?1)", -1, &m_insert, nullptr) == SQLITE_OK;
    }
    ~SqliteRows()
    {
        sqlite3_finalize(m_update);
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    bool Update(int id, const std::vector<char>& data)
    {
        sqlite3_bind_blob(m_update, 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_update, 2, id);
        return Step(m_update);
    }
    bool Insert(const std::vector<char>& data)
    {
        sqlite3_bind_blob(m_insert, 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        return Step(m_insert);
    }

private:
    bool Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    static bool Step(sqlite3_stmt* statement)
    {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return done;
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

void Paired(benchmark::State& state, Kind kind)
{
    const int size = static_cast<int>(state.range(0));
    const std::string tag = std::to_string(static_cast<int>(kind)) + "-" + std::to_string(size);

    // 0x82: opened for each operation, as the range control writes its
    // competition files; 0x8E: cached and kept open, as the results program.
    CBVFileEx records;
    uint8_t options = kind == Kind::RewriteKeptOpen ? 0x8E : 0x82;
    if (records.Open(FreshFile("records" + tag + ".bvd"), static_cast<int16_t>(size), 1, 1, options) != 0) {
        state.SkipWithError("cannot make the record file");
        return;
    }
    platform::NativeFile bare;
    bare.OpenOrCreate(FreshFile("bare" + tag + ".dat"));
    SqliteRows rows;
    if (!rows.Open(FreshFile("sqlite" + tag + ".db"))) {
        state.SkipWithError("cannot make the SQLite table");
        return;
    }
    if (kind != Kind::Append) {
        for (int i = 0; i < kSpan; ++i) {
            int n = 0;
            records.AddRec(n, Record(size, i).data());
            bare.WriteAt(Record(size, i).data(), static_cast<size_t>(size), 8 + static_cast<int64_t>(i) * size);
            rows.Insert(Record(size, i));
        }
        bare.Sync();
    }

    std::vector<double> bareUs, recordUs, sqliteUs;
    int64_t bareEnd = 8;
    int i = 0;
    for (auto _ : state) {
        std::vector<char> data = Record(size, i);
        int64_t t0 = platform::MonotonicUs();
        int64_t at = kind == Kind::Append ? bareEnd : 8 + static_cast<int64_t>(i % kSpan) * size;
        bool bareOk = bare.WriteAt(data.data(), data.size(), at) == size && bare.Sync() == 0;
        int64_t t1 = platform::MonotonicUs();
        int n = 0;
        bool recordOk = kind == Kind::Append ? records.AddRec(n, data.data()) == 0
                                             : records.WriteRec(1 + i % kSpan, data.data()) == 0;
        int64_t t2 = platform::MonotonicUs();
        bool sqliteOk = kind == Kind::Append ? rows.Insert(data) : rows.Update(1 + i % kSpan, data);
        int64_t t3 = platform::MonotonicUs();
        if (!bareOk || !recordOk || !sqliteOk) {
            state.SkipWithError("a write failed");
            break;
        }
        bareEnd += size;
        bareUs.push_back(static_cast<double>(t1 - t0));
        recordUs.push_back(static_cast<double>(t2 - t1));
        sqliteUs.push_back(static_cast<double>(t3 - t2));
        ++i;
    }
    double b = Median(bareUs), r = Median(recordUs), q = Median(sqliteUs);
    state.counters["bare_us"] = b;
    state.counters["record_us"] = r;
    state.counters["sqlite_us"] = q;
    state.counters["ratio"] = b > 0 ? r / b : 0;
    state.counters["sqlite_ratio"] = b > 0 ? q / b : 0;
    state.SetBytesProcessed(state.iterations() * size * 3);
}

void BM_Rewrite(benchmark::State& state) { Paired(state, Kind::Rewrite); }
void BM_RewriteKeptOpen(benchmark::State& state) { Paired(state, Kind::RewriteKeptOpen); }
void BM_Append(benchmark::State& state) { Paired(state, Kind::Append); }

// 36: a configuration item; 54: a shooting card; 13,254: a shot list.
#define SIZES Arg(36)->Arg(54)->Arg(13254)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Rewrite)->SIZES;
BENCHMARK(BM_RewriteKeptOpen)->SIZES;
BENCHMARK(BM_Append)->SIZES;

// Prints the runs as usual and keeps each one's ratio for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            for (const char* counter : {"ratio", "sqlite_ratio"})
                if (auto it = run.counters.find(counter); it != run.counters.end())
                    ratios[std::string(counter) + ":" + run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> ratios;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nMedian write / bare pwrite + fdatasync of the same size, in %s:\n", Folder().c_str());
    std::printf("  record file (SQLite WAL, synchronous=FULL)\n");
    for (const char* size : {"36", "54", "13254"}) {
        // A run the filter left out, or one that failed, shows as "-".
        auto ratio = [&](const char* counter, const char* name) {
            auto it = reporter.ratios.find(std::string(counter) + ":" + name + "/" + size);
            char text[16] = "-";
            if (it != reporter.ratios.end())
                std::snprintf(text, sizeof text, "%.2f", it->second);
            return std::string(text);
        };
        auto both = [&](const char* name) { return ratio("ratio", name) + " (" + ratio("sqlite_ratio", name) + ")"; };
        std::printf("  %5s bytes: rewrite %s, rewrite kept open %s, append %s\n", size, both("BM_Rewrite").c_str(),
                    both("BM_RewriteKeptOpen").c_str(), both("BM_Append").c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
