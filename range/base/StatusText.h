#pragma once
// A status-bar text as it was made: language keys and plain texts in order,
// joined by blanks. The frame keeps it for each pane, so that after a change
// of language the bar shows the same message in the new one.
#include <cstddef>
#include <string>
#include <vector>

class CLanguageTable;

class StatusText {
public:
    // A key's text; nothing for a null or empty key.
    StatusText& Key(const char* key);
    // A text shown as it is; nothing for null.
    StatusText& Text(const char* text);
    StatusText& Text(const std::string& text) { return Text(text.c_str()); }
    // The whole is cut to this many characters.
    StatusText& Limit(size_t characters);

    std::string Render(CLanguageTable& language) const;
    bool Empty() const { return m_parts.empty(); }

private:
    struct Part {
        bool key;
        std::string text;
    };
    std::vector<Part> m_parts;
    size_t m_limit = std::string::npos;
};
