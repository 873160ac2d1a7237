/*
 * The value-system rules for each target type: how a stored shot reads as text, what it counts in
 * a sum, how wide it prints, and how series sums are packed and shown. It also turns typed text
 * back into a stored value. In ring types a value is whole rings times ten plus the tenth, with
 * 110..119 shown as inner tens. Types 7, 8, 10 and 11 print the stored number itself, and type 9
 * prints a time with hundredths. EnterShot trims and parses the text with ParseValue or the number
 * and time readers, then applies each type's range and rounding.
 */
#include "results/values/ValueSystems.h"

#include "results/values/NumberText.h"

#include <algorithm>

namespace results::values {
namespace {

// Shot widths by type, in value mode 1 and 2.
constexpr int kShotWidth[2][kTypeCount] = {
    {2, 2, 1, 1, 2, 2, 2, 3, 1, 5, 0, 2},
    {2, 4, 1, 3, 1, 3, 2, 3, 1, 5, 0, 2},
};

std::string Format(const char* format, int a, int b = 0) { return NumberText(format, a, b); }

// The number the text starts with, after blanks; capped so a long run of
// digits cannot overflow.
long LeadingNumber(const std::string& text, size_t& at)
{
    // "  12x" gives 12 with at left at 4, on the 'x'; a text that does not start with digits gives
    // 0.
    at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    long n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        n = std::min(n * 10 + (text[at] - '0'), 1000000L);
        ++at;
    }
    return n;
}

long LeadingNumber(const std::string& text)
{
    size_t at;
    return LeadingNumber(text, at);
}

// A time typed as seconds with up to two decimals, in hundredths.
long Hundredths(const std::string& text)
{
    size_t at;
    // "9.5" gives 950 and "9.57" gives 957; a third decimal is ignored because scale has fallen to
    // 0.
    long n = LeadingNumber(text, at) * 100;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        int scale = 10;
        for (++at; at < text.size() && scale > 0 && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
            n += (text[at] - '0') * scale;
    }
    return n;
}

std::string Trim(const std::string& text)
{
    auto cut = [](char c) { return c == ' ' || c == '_' || c == '?'; };
    size_t first = 0, last = text.size();
    while (first < last && cut(text[first]))
        ++first;
    while (last > first && cut(text[last - 1]))
        --last;
    // At most 10 characters remain once blanks, '_' and '?' are cut from both ends.
    return text.substr(first, std::min<size_t>(last - first, 10));
}

}  // namespace

std::string FormatShot(int type, int v, int h, int orgType)
{
    // d holds the whole rings and t the tenth: 97 gives d 9 and t 7. Any value that no case
    // matches gets an underscore text, which ShotText then blanks.
    const int d = v / 10, t = v % 10;
    const bool inner = v >= 110 && v <= 119;
    const bool zeroInner = v >= 120 && v <= 129;
    switch (type) {
    case 0:
        return v < 110 ? Format("%d", d) : inner ? "10*" : zeroInner ? "0*" : "_";
    case 2:
        return v < 100 ? Format("%d", d) : v < 110 ? "X" : inner ? "*" : "_";
    case 3:
        return v < 100 ? Format("%d.%d", d, t) : v < 110 ? Format("X.%d", t) : inner ? Format("*.%d", t) : "_._";
    case 4:
        return v <= 59 ? Format("%d", d) : inner ? "5*" : zeroInner ? "0*" : "_";
    case 5:
        return v <= 59 ? Format("%d.%d", d, t) : inner ? Format("5*%d", t) : zeroInner ? Format("0*%d", t) : "_._";
    case 6:
        return v <= 119 ? Format("%d", d) : "_";
    case 7:
    case 8:
        return v < 7 ? Format("%d", v) : "_";
    case 9:
        // (v*100+h) rebuilds the hundredths: v 12 with h 5 gives "12.05".
        return v < 100 ? Format("%d.%02d", (v * 100 + h) / 100, (v * 100 + h) % 100) : "__";
    case 10:
    case 11:
        return v < 100 ? Format("%d", v) : "__";
    default:  // 1 and every unknown type
        if (v < 110)
            return Format("%3d.%d", d, t);
        if (inner)
            return Format(orgType == 6 ? " 10.%d" : " 10*%d", t);
        return "_._";
    }
}

std::string ShotText(const std::string& formatted, int type, int mode)
{
    std::string text = formatted;
    // Mode 1 drops the tenth: "9.7" becomes "9" and "10*3" becomes "10*", while type 9 times keep
    // their decimals.
    if (mode == 1 && type != 9) {
        if (size_t dot = text.find('.'); dot != std::string::npos)
            text.resize(dot);
        if (size_t star = text.find('*'); star != std::string::npos)
            text.resize(star + 1);
    }
    if (!text.empty() && text[0] == '_')
        text.clear();
    return text;
}

int CountedValue(int type, int v, bool final)
{
    // Values from kFirstAbsent up and unknown types count nothing; below 10, only the special
    // types count anything.
    if (v < 0 || v >= kFirstAbsent || type < 0 || type >= kTypeCount)
        return 0;
    if (v < 10 && !IsSpecialType(type))
        return 0;
    const bool inner = v >= 110;
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
        // Outside finals a shot counts its whole rings times ten (97 gives 90) and an inner ten
        // counts 100. In finals the tenths count too, and an inner ten loses its marker (113 gives
        // 103).
        return inner ? (final ? v - 10 : 100) : (final ? v : v / 10 * 10);
    case 4:
    case 5:
        // Types 4 and 5: an inner shot counts 50, or v-60 in finals (113 gives 53), and values
        // 60..109 count nothing.
        if (inner)
            return final ? v - 60 : 50;
        return v <= 59 ? (final ? v : v / 10 * 10) : 0;
    case 6:
        return v / 10 * 10;
    case 7:
    case 8:
        return v <= 6 ? v : 0;
    default:  // 9, 10, 11
        return v < 100 ? v : 0;
    }
}

int ShotWidth(int type, int mode)
{
    if (type < 0 || type >= kTypeCount)
        return 0;
    // Any mode other than 2 reads the first row.
    return kShotWidth[mode == 2 ? 1 : 0][type];
}

int SeriesSum(int type, const int (&cv)[10], int shots)
{
    switch (type) {
    case 7:
        // Packs the first entry of cv in thousands plus the third. SeriesSumText splits it back: 3
        // and 2 make 3002, shown as "3/2", or as 13 under kind 6.
        return 1000 * cv[0] + cv[2];
    case 8:
    case 10:
    case 11:
        return 1000 * cv[0];
    case 9:
        // The first entry of cv in hundreds plus the third, read back as "%d.%02d": 12 and 5 make
        // 1205, shown as "12.05".
        return 100 * cv[0] + cv[2];
    default: {
        int sum = 0;
        // No more than the first ten entries are summed, whatever shots says.
        for (int k = 0; k < std::min(shots, 10); ++k)
            sum += cv[k];
        return sum;
    }
    }
}

int SeriesWidth(int type, int shots, bool final)
{
    switch (type) {
    case 7:
        return 3;
    case 8:
        return 1;
    case 9:
        return 5;
    default: {
        int width = 2;
        // One digit more for each power of ten of shots: fewer than 10 shots give 2, 10 give 3 and
        // 100 give 4, plus 2 in a final.
        for (int tens = shots / 10; tens > 0; tens /= 10)
            ++width;
        return width + (final ? 2 : 0);
    }
    }
}

std::string SeriesSumText(int type, int sum, int kind, bool final, int width)
{
    switch (type) {
    case 7: {
        const int hits = sum / 1000, inner = sum % 1000;
        if (kind == 6)
            return Format("%d", 3 * hits + 2 * inner);
        if (kind == 7)
            return Format("%d", hits + inner);
        return Format("%d/%d", hits, inner);
    }
    case 8:
    case 10:
    case 11:
        return Format("%d", sum / 1000);
    case 9:
        return Format("%d.%02d", sum / 100, sum % 100);
    default:
        // Sums are held in tenths: a final shows 1034 as "103.4", otherwise it shows "103",
        // right-aligned to 3 when width is 3.
        if (final)
            return Format("%d.%d", sum / 10, sum % 10);
        return Format(width == 3 ? "%3d" : "%d", sum / 10);
    }
}

int ParseValue(const std::string& text)
{
    if (text.empty())
        return kNoShot;
    size_t at = 0;
    // Blanks and plus signs are skipped; the digits then give whole rings, times ten.
    while (at < text.size() && (text[at] == ' ' || text[at] == '+'))
        ++at;
    int n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        n = std::min(n * 10 + (text[at] - '0'), 100000);
        ++at;
    }
    n *= 10;
    // A '*' or '.' followed by one more character: "10*3" becomes 113 and "9.7" becomes 97, while
    // a trailing "9." stays 90.
    if (text.size() >= at + 2 && (text[at] == '*' || text[at] == '.')) {
        if (text[at] == '*' && n == 100)
            n = 110;
        const char tenth = text[at + 1];
        if (tenth >= '0' && tenth <= '9')
            n += tenth - '0';
    }
    return n;
}

Entry EnterShot(const std::string& typed, int type, int orgType)
{
    Entry e;
    std::string text = Trim(typed);
    if (text == ".")
        text.clear();
    const bool special = type == 9 || type == 10 || type == 11;
    // Outside types 9 to 11 a leading number above 11 is marked as bad text and entered as 0.
    if (!special && LeadingNumber(text) > 11) {
        e.result = kEntryBadText;
        text = "0";
    }
    std::string work = text;
    // "X.5" reads as "10.5" (105) and "*.3" as "11.3" (113).
    if (!work.empty() && (work[0] == 'X' || work[0] == 'x'))
        work = "10" + work.substr(1);
    else if (!work.empty() && work[0] == '*')
        work = "11" + work.substr(1);

    long v;
    if (type == 10 || type == 11) {
        v = LeadingNumber(work);
    } else if (type == 9) {
        // Type 9 reads its seconds from the trimmed text, without the X and * rewrite: "12.05"
        // gives value 12 and hundredths 5.
        const long time = Hundredths(text);
        v = time / 100;
        e.hundredths = static_cast<int>(time % 100);
    } else {
        if (LeadingNumber(work) > 11) {
            e.result = kEntryBadText;
            work = "0";
        }
        v = ParseValue(work);
    }

    // Values from kFirstAbsent up to 254 are out of range and become 0; 255 passes through.
    if (v >= kFirstAbsent && v <= 254) {
        e.result |= kEntryOutOfRange;
        v = 0;
    }
    if (v > 255)  // a number too large for a byte is not a value either
        v = 0, e.result |= kEntryOutOfRange;
    // Outside types 9 to 11 a value below 10 is stored as 0.
    if (v < 10 && !special)
        v = 0;

    switch (type) {
    case 0:
    case 2:
        // Only whole rings are kept: 97 becomes 90 and 113 becomes 110.
        v = v / 10 * 10;
        break;
    case 4:
    case 5:
        // Types 4 and 5 refuse 60..109, and type 4 then drops the tenth.
        if (v >= 60 && v <= 109) {
            v = 0;
            e.result = kEntryRefused;
        }
        if (type == 4)
            v = v / 10 * 10;
        break;
    case 7:
    case 8:
        // A typed count of 4 parses as 40 and is divided back to 4; above 5 under organisation
        // type 3, or above 6 otherwise, it is refused.
        if (v != kNoShot)
            v /= 10;
        if (v != kNoShot && v > (orgType == 3 ? 5 : 6)) {
            v = 0;
            e.result = kEntryRefused;
        }
        break;
    default:
        break;
    }
    if (!IsSpecialType(type) && v < 10)
        v = 0;
    e.value = static_cast<int>(v);
    return e;
}

}  // namespace results::values
