/*
 * Folds repeated log entries: Pass matches an entry by source, line, level and text. A new entry
 * is remembered, up to kKept of them, after the least recently used one is written out with its
 * count and forgotten. A repeat only raises the count until the period has passed; then it is
 * written with its count appended. LogRepeatScope points a thread-local at a memory, and CBVLog
 * consults it.
 */
#include "foundation/files/LogRepeats.h"

#include "foundation/files/BVLog.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstdio>

namespace {

// Per thread, so a scope affects only its own thread, and nested scopes stack through m_previous.
thread_local LogRepeats* t_current = nullptr;

// What the log keeps of an entry's text (the rest is cut there too).
constexpr size_t kTextLimit = 199;

}  // namespace

LogRepeats::LogRepeats(uint32_t periodMs) : m_periodMs(periodMs) {}

LogRepeats::~LogRepeats() { Flush(); }

void LogRepeats::Stamp(Entry& e, uint32_t now)
{
    const platform::LocalTime t = platform::Now();
    e.writtenAt = now;
    e.hour = t.hour;
    e.minute = t.minute;
    e.second = t.second;
}

std::string LogRepeats::Counted(Entry& e)
{
    char tail[64];
    std::snprintf(tail, sizeof tail, " (%u %s more since %02d.%02d.%02d)", e.repeats, e.repeats == 1 ? "time" : "times",
                  e.hour, e.minute, e.second);
    e.repeats = 0;
    // The count must survive the log's cut of a long text.
    std::string text = e.text.substr(0, kTextLimit - std::min(kTextLimit, std::string(tail).size()));
    return text + tail;
}

void LogRepeats::WriteCount(Entry& e)
{
    if (e.repeats == 0)
        return;
    CBVLog::AppendEntry(e.source.c_str(), e.line, e.level, Counted(e).c_str());
    // Restamped, so a later count says "since" this writing.
    Stamp(e, platform::TickCount());
}

bool LogRepeats::Pass(const char* source, int line, int level, std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const uint32_t now = platform::TickCount();
    const std::string from = source ? source : "";
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.line == line && e.level == level && e.text == text && e.source == from;
    });
    if (it == m_entries.end()) {
        if (m_entries.size() >= kKept) {
            auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                           [](const Entry& a, const Entry& b) { return a.used < b.used; });
            // The evicted entry's pending count is written first, so no repeats go uncounted.
            WriteCount(*oldest);
            m_entries.erase(oldest);
        }
        Entry e;
        e.source = from;
        e.line = line;
        e.level = level;
        e.text = text;
        e.used = ++m_uses;
        Stamp(e, now);
        m_entries.push_back(std::move(e));
        return true;
    }
    it->used = ++m_uses;
    ++it->repeats;
    // The unsigned difference stays correct when the tick count wraps.
    if (now - it->writtenAt < m_periodMs)
        return false;
    text = Counted(*it);
    Stamp(*it, now);
    return true;
}

void LogRepeats::Flush()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (Entry& e : m_entries)
        WriteCount(e);
}

LogRepeatScope::LogRepeatScope(LogRepeats& repeats) : m_previous(t_current) { t_current = &repeats; }

// Restoring the previous memory needs scopes to end in the reverse order of their making.
LogRepeatScope::~LogRepeatScope() { t_current = m_previous; }

LogRepeats* LogRepeatScope::Current() { return t_current; }
