/*
 * Keeps a bounded set of sorted orders keyed by the text they were found from. Find matches by
 * hash first, then by the full text, and counts each reuse. Keep drops the oldest order once kKept
 * are held.
 */
#include "results/lists/base/SortedOrders.h"

#include <functional>

namespace results {

const std::vector<size_t>* SortedOrders::Find(const std::string& from) const
{
    const size_t hash = std::hash<std::string>{}(from);
    for (const Kept& kept : m_kept) {
        if (kept.hash == hash && kept.from == from) {
            ++m_reused;
            return &kept.order;
        }
    }
    return nullptr;
}

void SortedOrders::Keep(std::string from, std::vector<size_t> order)
{
    if (m_kept.size() >= kKept)
        m_kept.pop_front();
    const size_t hash = std::hash<std::string>{}(from);
    m_kept.push_back({hash, std::move(from), std::move(order)});
}

}  // namespace results
