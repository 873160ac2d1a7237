/*
 * Keeps a writer's pending changes as byte extents keyed by file offset, sorted by the map and
 * never overlapping or touching, together with the file's length as the changes leave it. Begin
 * starts a hold from the file's length. Write merges each new range with any neighbouring extents,
 * and Cut drops or trims extents past a new end while remembering the shortest cut. Overlay then
 * builds what a read sees: the file's bytes, zeros past a cut or past what the file gave, and the
 * extents on top.
 */
#include "foundation/files/HeldChanges.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Clear comes first, so a hold starts with no extents and no cut, and both lengths start at the
// file's.
void CHeldChanges::Begin(int64_t fileLength)
{
    Clear();
    m_startLength = m_length = fileLength;
}

void CHeldChanges::Clear()
{
    m_extents.clear();
    m_startLength = m_length = 0;
    m_cutTo = -1;
}

void CHeldChanges::Write(int64_t offset, const void* data, size_t length)
{
    if (length == 0)
        return;
    const auto* bytes = static_cast<const char*>(data);
    int64_t start = offset;
    int64_t end = offset + static_cast<int64_t>(length);
    // The extents this one overlaps or touches become one with it.
    auto first = m_extents.upper_bound(start);
    // upper_bound finds the first extent starting after start; the one before it joins when it
    // reaches start. For {0:"abcd", 10:"xy"}, a write of 3 bytes at 4 joins extent 0, because it
    // ends at 4, but not extent 10.
    if (first != m_extents.begin()) {
        auto before = std::prev(first);
        if (before->first + static_cast<int64_t>(before->second.size()) >= start)
            first = before;
    }
    auto last = first;
    // An extent starting exactly at end touches the new bytes and is swallowed too.
    while (last != m_extents.end() && last->first <= end)
        ++last;
    if (first != last) {
        const int64_t mergedStart = std::min(start, first->first);
        auto back = std::prev(last);
        const int64_t mergedEnd = std::max(end, back->first + static_cast<int64_t>(back->second.size()));
        if (first->first == mergedStart) {
            // Grown in place: records appended one after the other cost no
            // copy of the ones before.
            std::string& merged = first->second;
            merged.resize(static_cast<size_t>(mergedEnd - mergedStart));
            for (auto it = std::next(first); it != last; ++it)
                std::memcpy(merged.data() + (it->first - mergedStart), it->second.data(), it->second.size());
            // The new bytes are copied last, so they win over older bytes at the same place.
            std::memcpy(merged.data() + (start - mergedStart), bytes, length);
            m_extents.erase(std::next(first), last);
            m_length = std::max(m_length, end);
            return;
        }
        // Here the write starts before the first extent, so a fresh string is built and keyed at
        // the new start.
        std::string merged(static_cast<size_t>(mergedEnd - mergedStart), '\0');
        for (auto it = first; it != last; ++it)
            std::memcpy(merged.data() + (it->first - mergedStart), it->second.data(), it->second.size());
        std::memcpy(merged.data() + (start - mergedStart), bytes, length);
        m_extents.erase(first, last);
        m_extents.emplace(mergedStart, std::move(merged));
    } else {
        m_extents.emplace(start, std::string(bytes, length));
    }
    m_length = std::max(m_length, end);
}

void CHeldChanges::Cut(int64_t length)
{
    // What lay beyond the new end is gone.
    auto it = m_extents.lower_bound(length);
    m_extents.erase(it, m_extents.end());
    // The last remaining extent may still run past the new end, so it is trimmed to end exactly
    // there.
    if (!m_extents.empty()) {
        auto& [start, bytes] = *m_extents.rbegin();
        if (start + static_cast<int64_t>(bytes.size()) > length)
            bytes.resize(static_cast<size_t>(length - start));
        if (bytes.empty())
            m_extents.erase(start);
    }
    // Only a shortening sets m_cutTo, and it keeps the smallest, so a later lengthening still
    // reads as zeros from the earlier cut.
    if (length < m_length)
        m_cutTo = m_cutTo < 0 ? length : std::min(m_cutTo, length);
    m_length = length;
}

bool CHeldChanges::Overlay(char* buffer, int64_t offset, size_t length, size_t fromFile) const
{
    const int64_t end = offset + static_cast<int64_t>(length);
    // Bytes the file did not supply count as zeros.
    if (fromFile < length)
        std::memset(buffer + fromFile, 0, length - fromFile);
    // A cut leaves zeros where the file held bytes, until written again.
    if (m_cutTo >= 0 && m_cutTo < end) {
        // With m_cutTo 100, offset 90 and length 20, buffer[10..20) is zeroed.
        const int64_t from = std::max(m_cutTo, offset);
        std::memset(buffer + (from - offset), 0, static_cast<size_t>(end - from));
    }
    // Starts at the extent that may begin before offset but still reach into it.
    auto it = m_extents.upper_bound(offset);
    if (it != m_extents.begin())
        --it;
    for (; it != m_extents.end() && it->first < end; ++it) {
        const int64_t from = std::max(it->first, offset);
        const int64_t to = std::min(it->first + static_cast<int64_t>(it->second.size()), end);
        if (from < to)
            std::memcpy(buffer + (from - offset), it->second.data() + (from - it->first), static_cast<size_t>(to - from));
    }
    // True only when the whole range lies within the length the changes leave.
    return end <= m_length;
}
