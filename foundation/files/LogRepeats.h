#pragma once
// Log entries that come again and again are written once and then counted.
// A unit left babbling on its bus makes the same complaint hundreds of times
// a second, and a results folder that is no range folder is looked at on
// every file change; a range day of either must not fill the disk, yet the
// log must still say how often it happened.
//
// A repeat is the same text from the same place at the same level. The first
// is written; repeats are counted, and the count goes out with the entry
// again once the period has passed since the entry was last written, or
// when the memory ends (or is flushed), as
//   "<text> (<n> times more since hh.mm.ss)"
// where hh.mm.ss is when the entry was last written.
//
// A memory folds the entries of the threads that hold a LogRepeatScope on
// it: a line's threads for as long as they run, the range's name import
// while it runs. Entries of other threads are written as ever.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class LogRepeats {
public:
    static constexpr uint32_t kPeriodMs = 60000;
    // The entries kept to recognise repeats; the longest unused goes first.
    static constexpr size_t kKept = 64;

    explicit LogRepeats(uint32_t periodMs = kPeriodMs);
    // Writes the counts still held.
    ~LogRepeats();
    LogRepeats(const LogRepeats&) = delete;
    LogRepeats& operator=(const LogRepeats&) = delete;

    // Writes the counts held so far; the entries are still recognised.
    void Flush();

    // Whether an entry is written now. A repeat within the period is only
    // counted (false); a repeat after it is written with its count, which
    // then goes into text.
    bool Pass(const char* source, int line, int level, std::string& text);

private:
    struct Entry {
        std::string source;
        int line = 0;
        int level = 0;
        std::string text;
        uint32_t writtenAt = 0;  // tick of the last writing
        int hour = 0, minute = 0, second = 0;
        uint32_t repeats = 0;    // since the last writing
        uint64_t used = 0;       // for choosing the entry to forget
    };

    // The entry's text with its count, and the count back to 0.
    static std::string Counted(Entry& e);
    static void Stamp(Entry& e, uint32_t now);
    void WriteCount(Entry& e);

    const uint32_t m_periodMs;
    std::mutex m_lock;
    std::vector<Entry> m_entries;
    uint64_t m_uses = 0;
};

// Folds the calling thread's log entries into a memory while it lives.
class LogRepeatScope {
public:
    explicit LogRepeatScope(LogRepeats& repeats);
    ~LogRepeatScope();
    LogRepeatScope(const LogRepeatScope&) = delete;
    LogRepeatScope& operator=(const LogRepeatScope&) = delete;

    // The memory of the calling thread, or null.
    static LogRepeats* Current();

private:
    LogRepeats* m_previous;
};
