#include "results/screens/reports/FileNameOptions.h"

namespace results {

FileNameOptions::FileNameOptions(int kind, bool split)
{
    m_ticks = {.compact = 0, .html = 0, .footer = 1, .header = 1, .textFile = 0};
    m_kindAllows = {.textFile = true, .header = true, .footer = true, .html = true, .compact = true};
    if (kind == kListPressList || kind == kListSettlement) {
        // The papers and the clubs' settlements take one layout only.
        m_ticks = {.compact = 1};
        m_kindAllows = {};
    } else if (kind == kListShootingCards) {
        // A card is a page of its own: no running header or footer, and a
        // semicolon text of a card means nothing. HTML still shows it.
        m_ticks.header = 0;
        m_ticks.footer = 0;
        m_kindAllows = {.html = true};
    } else if (kind == kListParticipants && split) {
        // One file per club takes its layout from the club's own list.
        m_kindAllows = {.html = true};
    }
}

FileBoxes FileNameOptions::Free() const
{
    // A compact list has no page header or footer and is never plain text;
    // an HTML page carries its own title.
    const bool compact = m_ticks.compact != 0;
    const bool html = m_ticks.html != 0;
    return {.textFile = m_kindAllows.textFile && !compact,
            .header = m_kindAllows.header && !compact && !html,
            .footer = m_kindAllows.footer && !compact && !html,
            .html = m_kindAllows.html,
            .compact = m_kindAllows.compact};
}

std::string FileNameOptions::Extension() const
{
    if (m_ticks.html)
        return ".htm";
    return m_ticks.textFile ? ".txt" : ".rtf";
}

void FileNameOptions::SetTextFile(bool on)
{
    m_ticks.textFile = on ? 1 : 0;
    if (on)
        m_ticks.html = 0;
}

void FileNameOptions::SetHtml(bool on)
{
    m_ticks.html = on ? 1 : 0;
    if (on)
        m_ticks.textFile = 0;
}

void FileNameOptions::SetCompact(bool on)
{
    m_ticks.compact = on ? 1 : 0;
    if (on) {
        m_ticks.textFile = 0;
        m_ticks.header = 0;
        m_ticks.footer = 0;
    }
}

}  // namespace results
