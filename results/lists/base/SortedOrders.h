#pragma once
// The orders a list context's rankings found, kept by what each was found
// from (the ranking kind and rules, and every figure, shoot-off value and
// name the comparison reads, as bytes). A list of thousands of rows is
// ranked again by the next list, the competition report, the giro forms
// and the web pages alike; the same figures give the same order, which is
// then taken instead of sorting again. Rows that changed in any figure make
// other bytes, and are sorted afresh.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace results {

class SortedOrders {
public:
    // The order kept for these bytes; null when none is.
    const std::vector<size_t>* Find(const std::string& from) const;
    // Keeps the order; the oldest goes once kKept are kept.
    void Keep(std::string from, std::vector<size_t> order);
    // Orders taken instead of a sort, for the tests and the benchmarks.
    long Reused() const { return m_reused; }

    static constexpr size_t kKept = 32;

private:
    struct Kept {
        size_t hash;
        std::string from;
        std::vector<size_t> order;
    };
    std::deque<Kept> m_kept;
    mutable long m_reused = 0;
};

}  // namespace results
