/*
 * Reads an import file in 64 KB blocks at explicit offsets. Open first checks the file's size
 * against a limit, then reads all of it once to choose an encoding. Each later ReadAll hands the
 * blocks to a taker, passing them through CUtf8To1252 when the file was judged UTF-8. ReadBytes is
 * the one reader: each call starts at offset zero, stops at upTo, and refuses bytes beyond the
 * limit even while the file grows. The number and size helpers turn fields and byte counts into
 * what imports check and what the office is shown.
 */
#include "results/data/ImportSource.h"

#include "platform/system/Codepage.h"
#include "results/data/ResStrings.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace results {
namespace {

// Looked for only at the very start of a file; in a later block these three bytes are the
// character U+FEFF, which Cp1252Of turns into kForeignChar.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 character a lead byte starts; 0 for no lead byte.
size_t SequenceLength(unsigned char lead)
{
    // 0xC0 and 0xC1 fall in no range, since they could only begin overlong two-byte forms. Bytes
    // from 0xF5 up would pass U+10FFFF, and 0x80 to 0xBF are continuation bytes, so all of these
    // return 0.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of a whole sequence, or -1 for bytes that are no UTF-8
// (overlong forms and surrogates among them).
long CodePoint(std::string_view s)
{
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Every byte after the lead must have the form 10xxxxxx; one that does not makes the whole
    // sequence invalid, and the callers then step past the lead byte alone.
    for (size_t i = 1; i < s.size(); ++i)
        if ((b(i) & 0xC0) != 0x80)
            return -1;
    long c = 0;
    switch (s.size()) {
    case 1: return b(0);
    // Example: C3 A5 gives (0x03 << 6) | 0x25 = 0xE5.
    case 2: c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); return c >= 0x80 ? c : -1;
    case 3:
        c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80 decodes to
        // 0xD800, a surrogate, and is refused too.
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : -1;
    case 4:
        c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        // F4 90 80 80 decodes to 0x110000, past the last code point, and F0 80 80 80 to 0,
        // overlong; both give -1.
        return c >= 0x10000 && c <= 0x10FFFF ? c : -1;
    default: return -1;
    }
}

// The Windows-1252 byte of a code point, or kForeignChar.
char Cp1252Of(long c)
{
    // Code points below 0x80 and from 0xA0 to 0xFF equal their Windows-1252 bytes. Only the bytes
    // 0x80 to 0x9F stand for other characters, so they are searched by asking the code page what
    // each of them stands for.
    if (c >= 0 && (c < 0x80 || (c >= 0xA0 && c <= 0xFF)))
        return static_cast<char>(c);
    for (int byte = 0x80; byte <= 0x9F; ++byte)
        if (static_cast<long>(platform::Cp1252ToUnicode(static_cast<unsigned char>(byte))) == c)
            return static_cast<char>(byte);
    // Anything else, U+0100 and beyond among it, has no byte in this code page.
    return kForeignChar;
}

}  // namespace

std::string CUtf8To1252::Convert(std::string_view bytes)
{
    std::string joined;
    // A character cut at the previous block's end is joined to the front of this block so that it
    // decodes whole; joined must outlive the view that bytes now points into.
    if (!m_pending.empty()) {
        joined = std::move(m_pending);
        joined.append(bytes);
        m_pending.clear();
        bytes = joined;
    }
    std::string text;
    text.reserve(bytes.size());
    size_t i = 0;
    if (!m_started) {
        // A block shorter than the mark that matches the mark's start, such as the single byte EF,
        // may still become the mark. It is held, and nothing is returned until more bytes decide.
        if (bytes.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(bytes)) {
            m_pending.assign(bytes);
            return text;
        }
        // From here on the mark is not looked for again, so a later block that starts with EF BB
        // BF keeps those bytes as a character.
        m_started = true;
        if (bytes.starts_with(kByteOrderMark))
            i = kByteOrderMark.size();
    }
    while (i < bytes.size()) {
        const size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]));
        // A byte that leads nothing, such as a lone 0x80, becomes one kForeignChar, and decoding
        // resumes at the next byte.
        if (length == 0) {
            text.push_back(kForeignChar);
            ++i;
            continue;
        }
        if (i + length > bytes.size()) {
            // Cut by the block's end: finished with the next block.
            m_pending.assign(bytes.substr(i));
            break;
        }
        const long c = CodePoint(bytes.substr(i, length));
        // Example: in a block holding E9 41 42, E9 announces three bytes but 41 is no continuation
        // byte. E9 becomes kForeignChar, and 41 and 42 are then read as A and B.
        if (c < 0) {
            // Taken up again at the next byte.
            text.push_back(kForeignChar);
            ++i;
            continue;
        }
        text.push_back(Cp1252Of(c));
        i += length;
    }
    return text;
}

// There are three cases. With nothing pending the result is empty. Pending bytes with m_started
// still false are a file that was only a prefix of the mark (EF BB alone), and they are handed
// back as they are. Otherwise the cut character becomes a single kForeignChar.
std::string CUtf8To1252::Finish()
{
    // A character the file's end cut off is none.
    std::string text = m_pending.empty() || !m_started ? m_pending : std::string(1, kForeignChar);
    m_pending.clear();
    return text;
}

ImportRead CImportSource::Open(const std::string& systemPath, int64_t limit)
{
    // Every trace of a previous file is reset before the open, so a failed Open leaves Size at 0
    // and the encoding at Windows-1252.
    m_file.Close();
    m_size = 0;
    m_read = 0;
    // The limit is kept so that ReadBytes can still refuse a file that grows past it after this
    // size check.
    m_limit = limit;
    m_encoding = ImportEncoding::Windows1252;
    if (m_file.OpenExisting(systemPath, platform::NativeFile::Access::Read) != 0)
        return ImportRead::CannotOpen;
    m_size = m_file.Size();
    if (m_size < 0) {
        m_file.Close();
        return ImportRead::CannotOpen;
    }
    if (m_size > limit)
        return ImportRead::TooLarge;
    // The encoding is judged now, over the whole file, so every later ReadAll converts the same
    // way.
    return LookAtEncoding();
}

namespace {

// Whether the first bytes of a file are UTF-16: its byte order mark, or NUL
// bytes on one side of most characters.
bool LooksUtf16(std::string_view start)
{
    // FF FE and FE FF are UTF-16's two byte order marks.
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"))
        return true;
    // At most 512 pairs, that is the first 1,024 bytes of the block, are counted.
    const size_t pairs = std::min<size_t>(start.size() / 2, 512);
    size_t nulEven = 0, nulOdd = 0;
    for (size_t i = 0; i < pairs; ++i) {
        nulEven += start[2 * i] == '\0';
        nulOdd += start[2 * i + 1] == '\0';
    }
    // Example: "A\0B\0C\0" has 3 pairs, with a NUL on the odd side 3 times and never on the even
    // side, so it passes. Text with no NULs never passes, because the larger count must exceed
    // half the pairs.
    return pairs >= 2 && std::max(nulEven, nulOdd) * 2 > pairs && std::min(nulEven, nulOdd) == 0;
}

}  // namespace

ImportRead CImportSource::LookAtEncoding()
{
    bool bom = false;
    bool beyondAscii = false;
    bool valid = true;
    bool utf16 = false;
    std::string carry;
    // The whole file passes through this lambda once, with upTo -1; it returns false to stop
    // reading as soon as the answer is known.
    const ImportRead read = ReadBytes(
        [&](std::string_view block) {
            // m_read equals the block's size only for the first block, so the UTF-16 and mark
            // checks look at the file's start alone.
            if (m_read == static_cast<int64_t>(block.size()) && LooksUtf16(block)) {
                utf16 = true;
                return false;
            }
            if (m_read == static_cast<int64_t>(block.size()) && block.starts_with(kByteOrderMark)) {
                bom = true;
                return false;
            }
            // carry holds a sequence that the previous block cut off; it is prefixed to this
            // block, as Convert does.
            std::string joined;
            if (!carry.empty()) {
                joined = carry + std::string(block);
                block = joined;
                carry.clear();
            }
            // Read on past bytes that are no UTF-8: a character of UTF-8
            // after them makes the file one of both.
            for (size_t i = 0; i < block.size();) {
                const size_t length = SequenceLength(static_cast<unsigned char>(block[i]));
                if (length == 0) {
                    valid = false;
                    ++i;
                    continue;
                }
                if (i + length > block.size()) {
                    carry.assign(block.substr(i));
                    break;
                }
                if (length > 1) {
                    if (CodePoint(block.substr(i, length)) < 0) {
                        valid = false;
                        ++i;
                        continue;
                    }
                    beyondAscii = true;
                }
                i += length;
            }
            // Reading goes on until both a bad byte and a valid multi-byte character have been
            // seen, which settles Mixed. A file whose only non-ASCII bytes are bad is read to its
            // end and stays Windows-1252.
            return valid || !beyondAscii;
        },
        -1);
    // Reset so that BytesRead reports nothing until a real ReadAll.
    m_read = 0;
    // Stopped is expected here, since it is how the lambda ends early, and it falls through to the
    // decision.
    if (read == ImportRead::ReadError || read == ImportRead::TooLarge)
        return read;
    if (utf16)
        m_encoding = ImportEncoding::Utf16;
    else if (!valid && beyondAscii)
        m_encoding = ImportEncoding::Mixed;
    else if (bom || (read == ImportRead::Done && valid && carry.empty() && beyondAscii))
        m_encoding = ImportEncoding::Utf8;
    return ImportRead::Done;
}

// Only Mixed and Utf16 are refused; the switch lists each enumerator, and the empty result tells
// the caller to go on.
std::string EncodingRefusal(ImportEncoding encoding, const std::string& list)
{
    switch (encoding) {
    case ImportEncoding::Mixed: return TextListMixed(list);
    case ImportEncoding::Utf16: return TextListUtf16(list);
    case ImportEncoding::Windows1252:
    case ImportEncoding::Utf8: break;
    }
    return {};
}

ImportRead CImportSource::ReadAll(const std::function<bool(std::string_view block)>& take, int64_t upTo)
{
    // Files judged anything but Utf8, Mixed and Utf16 among them, are handed on byte for byte.
    if (m_encoding != ImportEncoding::Utf8)
        return ReadBytes(take, upTo);
    // Each call gets a fresh decoder, since each reading starts at offset zero and a mark or cut
    // character from an earlier reading must not carry over.
    CUtf8To1252 decoder;
    const ImportRead read =
        ReadBytes([&](std::string_view block) { return take(decoder.Convert(block)); }, upTo);
    if (read != ImportRead::Done)
        return read;
    const std::string rest = decoder.Finish();
    // The tail that Finish leaves is handed to take as one last block; if take refuses it, Done
    // becomes Stopped.
    return rest.empty() || take(rest) ? ImportRead::Done : ImportRead::Stopped;
}

ImportRead CImportSource::ReadBytes(const std::function<bool(std::string_view block)>& take, int64_t upTo)
{
    // m_read serves as both the next offset to read and the count that BytesRead reports.
    m_read = 0;
    if (!m_file.IsOpen())
        return ImportRead::CannotOpen;
    std::vector<char> block(kBlock);
    for (;;) {
        size_t want = block.size();
        // Example: with upTo 100,000 and kBlock 65,536, the first read asks for 65,536 bytes and
        // the second for 34,464. Then want is 0 and the reading is Done.
        if (upTo >= 0 && upTo - m_read < static_cast<int64_t>(want))
            want = static_cast<size_t>(upTo - m_read);
        if (want == 0)
            return ImportRead::Done;
        // A short count is taken as it is, and the next read goes on from where it ended; only 0
        // marks the end.
        const long got = m_file.ReadAt(block.data(), want, m_read);
        if (got < 0)
            return ImportRead::ReadError;
        if (got == 0)
            return ImportRead::Done;
        // A file still being written grows while read: never past the limit.
        if (m_read + got > m_limit)
            return ImportRead::TooLarge;
        m_read += got;
        if (!take({block.data(), static_cast<size_t>(got)}))
            return ImportRead::Stopped;
    }
}

int64_t ImportNumber(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // Clamps instead of overflowing: value > (max - digit) / 10 means value * 10 + digit would
        // pass the largest, so the result stays at the largest for every later digit. A minus sign
        // then gives the negated largest.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    // Examples: " -12x" reads -12, while "+" and "abc" read 0.
    return negative ? -value : value;
}

bool ImportWholeNumber(std::string_view text, int64_t& value)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    // A lone sign, an empty field, and any other character (an inner blank, as in "1 2") fail
    // here; value is left untouched when the result is false.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // The checked text is read with ImportNumber, so the sign and the 64-bit clamp follow its
    // rules.
    value = ImportNumber(text);
    return true;
}

std::string MegabytesText(int64_t bytes)
{
    // Rounds to the nearest tenth of 2^20 bytes by adding half of 2^20 before dividing. For
    // example, 1,572,864 bytes give 15 tenths, printed "1,5 MB" with the Norwegian decimal comma.
    const int64_t tenths = (bytes * 10 + (1 << 20) / 2) / (1 << 20);
    char text[40];
    std::snprintf(text, sizeof text, "%lld,%lld MB", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
    return text;
}

namespace {

// "4 194 478 byte": the digits in groups of three, as Norwegian prints them.
std::string BytesText(int64_t bytes)
{
    const std::string digits = std::to_string(bytes);
    std::string text;
    for (size_t at = 0; at < digits.size(); ++at) {
        // A space goes before each digit that has a multiple of three digits to its right, so
        // 4194478 becomes "4 194 478".
        if (at > 0 && (digits.size() - at) % 3 == 0)
            text += ' ';
        text += digits[at];
    }
    return text + " byte";
}

}  // namespace

SizeBeyondLimit SizeBeyondLimitTexts(int64_t size, int64_t limit)
{
    SizeBeyondLimit texts{MegabytesText(size), MegabytesText(limit)};
    // Example: 4,194,478 and 4,194,304 bytes both round to "4,0 MB", so both are given in bytes,
    // and the 174 bytes over the limit show.
    if (texts.size == texts.limit)
        texts = {BytesText(size), BytesText(limit)};
    return texts;
}

}  // namespace results
