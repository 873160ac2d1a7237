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

std::string RangeFileName(std::string_view systemPath)
{
    if (systemPath.size() > 2 && systemPath[0] == '.' && (systemPath[1] == '\\' || systemPath[1] == '/'))
        systemPath.remove_prefix(2);
    return std::string(systemPath);
}

namespace {

unsigned char Folded(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Whether next begins with the words of text ("Serie" in "Serie 1"), in any
// letter case.
bool BeginsWithWords(const std::string& next, const std::string& text)
{
    if (text.empty() || next.size() < text.size())
        return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (Folded(next[k]) != Folded(text[k]))
            return false;
    return next.size() == text.size() || next[text.size()] == ' ';
}

}  // namespace

std::string StatusText::Render(CLanguageTable& language) const
{
    std::vector<std::string> texts;
    for (const Part& part : m_parts)
        texts.push_back(part.key ? language.GetText(part.text.c_str()) : part.text);
    // A part the next one starts with is said once: the marking kind
    // "Serie" before the series "Serie 1" reads "Skyt: Serie 1".
    std::string line;
    for (size_t k = 0; k < texts.size(); ++k) {
        if (k + 1 < texts.size() && BeginsWithWords(texts[k + 1], texts[k]))
            continue;
        if (!line.empty())
            line += ' ';
        line += texts[k];
    }
    if (line.size() > m_limit)
        line.resize(m_limit);
    return line;
}
