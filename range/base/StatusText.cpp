#include "range/base/StatusText.h"

#include "foundation/settings/LanguageTable.h"

StatusText& StatusText::Key(const char* key)
{
    if (key && *key)
        m_parts.push_back({true, key});
    return *this;
}

StatusText& StatusText::Text(const char* text)
{
    if (text)
        m_parts.push_back({false, text});
    return *this;
}

StatusText& StatusText::Limit(size_t characters)
{
    m_limit = characters;
    return *this;
}

std::string StatusText::Render(CLanguageTable& language) const
{
    std::string line;
    for (size_t k = 0; k < m_parts.size(); ++k) {
        if (k > 0)
            line += ' ';
        line += m_parts[k].key ? language.GetText(m_parts[k].text.c_str()) : m_parts[k].text;
    }
    if (line.size() > m_limit)
        line.resize(m_limit);
    return line;
}
