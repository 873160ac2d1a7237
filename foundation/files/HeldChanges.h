#pragma once
// The changes a writer makes to a record file under one hold of its lock,
// kept in memory until the hold ends. Then they go to the file's journal, on
// the disk with one flush, and only after that into the file itself: the
// file never holds a change whose journal could still be lost.
//
// The changes are kept as the bytes they leave, by place in the file (a
// place written twice keeps the later bytes), and the file's length as they
// leave it. Reads under the hold see the file with the changes laid over it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CHeldChanges {
public:
    // A hold begins on a file of this length.
    void Begin(int64_t fileLength);
    void Clear();
    bool Empty() const { return m_extents.empty() && m_length == m_startLength; }

    void Write(int64_t offset, const void* data, size_t length);
    // The file cut to this length (or made longer with zeros).
    void Cut(int64_t length);

    // The file's length at the start of the hold, and as the changes leave it.
    int64_t StartLength() const { return m_startLength; }
    int64_t Length() const { return m_length; }
    // True when a cut took bytes of the file away.
    bool Shortened() const { return m_cutTo >= 0 && m_cutTo < m_startLength; }
    int64_t CutTo() const { return m_cutTo; }

    // Lays the changes over length bytes at offset, of which the first
    // fromFile came from the file (the rest are taken as zeros). True when
    // they all lie within the file as the changes leave it.
    bool Overlay(char* buffer, int64_t offset, size_t length, size_t fromFile) const;

    // Changed bytes by place, none overlapping or touching another.
    const std::map<int64_t, std::string>& Extents() const { return m_extents; }

private:
    std::map<int64_t, std::string> m_extents;
    int64_t m_startLength = 0;
    int64_t m_length = 0;
    int64_t m_cutTo = -1;  // the shortest length a cut left, -1 when none
};
