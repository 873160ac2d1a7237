/*
 * Converts between Windows-1252 bytes and Unicode through one table for 0x80-0x9F, where all other
 * bytes equal their code points. Cp1252ToUtf8 and UrlName go byte → code point → UTF-8;
 * Utf8ToCp1252 decodes UTF-8 and looks each code point up in reverse. The case functions work on
 * the bytes alone.
 */
#include "platform/system/Codepage.h"

#include <array>

namespace platform {
namespace {

// 0x80-0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int UnicodeToCp1252(char32_t cp)
{
    // 0xA0-0xFF are Latin-1 and share their values, so only 0x80-0x9F need the table search.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp)
            return 0x80 + i;
    return -1;
}

// Every code point Cp1252ToUnicode yields is below 0x10000, so at most three bytes are written;
// 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    // Each byte of 0x80 and up grows to two or three bytes; the reserve guesses a quarter more.
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (unsigned char c : cp1252)
        AppendUtf8(out, Cp1252ToUnicode(c));
    return out;
}

std::string UrlName(std::string_view cp1252)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Encodes UTF-8 bytes, so é (0xE9) becomes "%C3%A9" and a blank "%20".
    for (unsigned char c : Cp1252ToUtf8(cp1252)) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut short by the end of the text is malformed too: a lone 0xC3 at the end
        // gives '?'.
        bool ok = i + len <= utf8.size();
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Only the lead byte is skipped; its continuation bytes match no lead pattern and each
            // becomes '?' in turn.
            ++i;
            continue;
        }
        int b = UnicodeToCp1252(cp);
        // Code points of four-byte sequences lie above 0xFFFF, which the code page lacks, so they
        // give '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
        i += len;
    }
    return out;
}

unsigned char Upper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c == 0x9A || c == 0x9C || c == 0x9E)  // š œ ž
        return c - 0x10;
    if (c == 0xFF)  // ÿ -> Ÿ
        return 0x9F;
    // 0xF7 is the division sign, not a letter, so it has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    return c;
}

unsigned char Lower1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 0x10;
    if (c == 0x9F)
        return 0xFF;
    // 0xD7 is the multiplication sign, which mirrors 0xF7 in Upper1252.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

}  // namespace platform
