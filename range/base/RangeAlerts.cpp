/*
 * Keeps one status text per alert source, where an empty text means no alert, and renders the
 * standing alerts on one line in source order.
 */
#include "range/base/RangeAlerts.h"

void RangeAlerts::Set(AlertSource source, const StatusText& text) { m_texts[Index(source)] = text; }

bool RangeAlerts::Any() const
{
    for (const StatusText& t : m_texts)
        if (!t.Empty())
            return true;
    return false;
}

std::string RangeAlerts::Render(CLanguageTable& language) const
{
    std::string line;
    for (const StatusText& t : m_texts) {
        if (t.Empty())
            continue;
        // The separator goes only between texts, never before the first.
        if (!line.empty())
            line += "  |  ";
        line += t.Render(language);
    }
    return line;
}
