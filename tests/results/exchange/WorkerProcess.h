#pragma once
// A bvtool res worker on the working folder "res" of a test, taking part in
// the exchange, its passes read back from the file its output goes to.
#include "OutputProcess.h"
#include "TempFolder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bvtest {

// A bvtool res worker on the working folder, its output going to a file.
class WorkerProcess : public OutputProcess {
public:
    // passMs: the sleep between passes; a job runs every 21st pass.
    explicit WorkerProcess(const std::string& output, const std::string& passMs = "5")
        : OutputProcess(output, {BV_BINARY_DIR "/tools/bvtool/bvtool", "res", "worker", "res", "--take-part",
                                 "--pass-ms", passMs})
    {
    }

    struct Pass {
        int k;
        std::string role;
        int quiet;
        int imported;
    };
    // The passes so far. Tests look every millisecond while a worker writes
    // hundreds of passes a second, so each look reads only the lines
    // written since the last, and a line still being written waits for
    // its end.
    const std::vector<Pass>& Passes() const
    {
        std::ifstream in(Output(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_read));
        const std::string fresh{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        size_t at = 0;
        for (size_t end; (end = fresh.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = fresh.substr(at, end - at);
            Pass p;
            char role[16];
            if (std::sscanf(line.c_str(), "pass\t%d\t%15s\t%d\t%d", &p.k, role, &p.quiet, &p.imported) == 4) {
                p.role = role;
                m_passes.push_back(p);
            }
        }
        m_read += at;
        return m_passes;
    }
    bool EverReader() const
    {
        for (const Pass& p : Passes())
            if (p.role == "reader")
                return true;
        return false;
    }
    int Imported() const
    {
        int sum = 0;
        for (const Pass& p : Passes())
            sum += p.imported;
        return sum;
    }
    // The role its last pass reported; empty before its first pass.
    std::string Role() const
    {
        const std::vector<Pass>& passes = Passes();
        return passes.empty() ? std::string() : passes.back().role;
    }

private:
    mutable std::vector<Pass> m_passes;  // read so far
    mutable size_t m_read = 0;           // bytes of the output they came from
};

}  // namespace bvtest
