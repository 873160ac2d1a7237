/*
 * Turns Windows-1252 cell text into what RTF, HTML and plain-text list files need. Every format
 * goes through Walk, which splits the text into ordinary bytes and line breaks. The caller decides
 * what each byte becomes and what each break becomes. The Append forms write into a buffer the
 * caller already holds, and the returning forms only wrap them. LinkTarget prepares an href value
 * apart from the cell text.
 */
#include "results/lists/files/CellText.h"

#include "platform/system/Codepage.h"

#include <cstring>

namespace results {
namespace {

// Calls out(piece) for each run of ordinary bytes and br() for each line
// break; a CR LF pair is one break.
template <typename Byte, typename Break>
void Walk(std::string_view text, Byte byte, Break br)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // A lone CR or a lone LF is one break, and only an LF right after a CR is swallowed.
            // For example "a\r\n\nb" gives a, break, break, b.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            br();
        } else if (c == '\n') {
            br();
        } else {
            byte(c);
        }
    }
}

// The cast keeps bytes above 0x7F, which are negative as signed char and printable in
// Windows-1252, from counting as controls.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// std::strchr finds the string's terminator for '\0', so the extra test keeps a zero byte from
// passing as a hex digit.
bool IsHex(char c) { return std::strchr("0123456789abcdefABCDEF", c) != nullptr && c != '\0'; }

}  // namespace

std::string RtfText(std::string_view text)
{
    std::string out;
    // The spare room covers a few escapes; longer output simply grows the string.
    out.reserve(text.size() + 8);
    AppendRtfText(out, text);
    return out;
}

void AppendRtfText(std::string& out, std::string_view text)
{
    Walk(
        text,
        [&](char c) {
            // The blank after "\tab " and "\par " ends the RTF control word, so a letter that
            // follows is not read as part of it.
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += c;
            } else if (c == '\t') {
                out += "\\tab ";
            } else if (IsControl(c)) {
                out += ' ';
            } else {
                out += c;
            }
        },
        [&] { out += "\\par "; });
}

std::string HtmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    AppendHtmlText(out, text);
    return out;
}

void AppendHtmlText(std::string& out, std::string_view text)
{
    Walk(
        text,
        [&](char c) {
            switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Tabs stay as they are in HTML; other control bytes become a blank.
                out += IsControl(c) && c != '\t' ? ' ' : c;
            }
        },
        [&] { out += "<br>"; });
}

std::string HtmlCell(const ReportCell& cell)
{
    std::string out;
    AppendHtmlCell(out, cell);
    return out;
}

void AppendHtmlCell(std::string& out, const ReportCell& cell)
{
    if (cell.link.empty()) {
        AppendHtmlText(out, cell.text);
        return;
    }
    out += "<a href=\"";
    // LinkTarget percent-encodes '"' as %22, so the target cannot close the attribute early.
    out += LinkTarget(cell.link);
    out += "\">";
    AppendHtmlText(out, cell.text);
    out += "</a>";
}

std::string PlainText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    Walk(
        text, [&](char c) { out += IsControl(c) && c != '\t' ? ' ' : c; }, [&] { out += ' '; });
    return out;
}

std::string LinkTarget(std::string_view target)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Percent-encoding works on the UTF-8 bytes. A 'é' (0xE9 in Windows-1252) becomes %C3%A9.
    const std::string utf8 = platform::Cp1252ToUtf8(target);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           (c != 0 && std::strchr("-._~:/?#[]@!$'()*+,;=", c) != nullptr);
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '%' && i + 2 < utf8.size() && IsHex(utf8[i + 1]) && IsHex(utf8[i + 2])) {
            out += '%';  // already encoded
        } else {
            out += '%';
            // High nibble, then low nibble; a blank (0x20) gives %20.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace results
