/*
 * Draws onto a surface attached between Open and Close: most drawing and fitting calls return -1
 * with a log entry while detached. A font is named by an int key whose height and bold bit FontOf
 * turns into an Arial font. The fit methods search heights through Graphic::SearchFontHeight with
 * a measuring callback, record the resulting key in m_fonts through AddFont and memoise it in a
 * map. The text methods draw only with a key that FindFont finds in m_fonts, so a font must be
 * fitted or added before text in it is drawn.
 */
#include "display/draw/BVGraphic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using platform::Colour;
using platform::DrawFont;
using platform::DrawPen;
using platform::Rect;

CBVGraphic::CBVGraphic() = default;

bool CBVGraphic::Attached(int line)
{
    if (m_dc != nullptr)
        return true;
    // The caller passes __LINE__, so the log names the call that was made while detached.
    m_log.Write(__FILE__, line, 90, "Not open");
    return false;
}

int CBVGraphic::Open(platform::DrawSurface* dc)
{
    if (dc == nullptr)
        return -1;
    m_dc = dc;
    // The saved state is restored in Close, and only when the save returned a positive value.
    m_saved = dc->SaveDC();
    dc->SelectClipRgn(nullptr);
    dc->SetMapMode(platform::MM_TEXT);
    return 0;
}

int CBVGraphic::Close()
{
    if (!Attached(__LINE__))
        return -1;
    if (m_saved > 0)
        m_dc->RestoreDC(m_saved);
    m_dc = nullptr;
    m_saved = 0;
    return 0;
}

int CBVGraphic::DrawFrame(const Rect& r, Colour colour, int frame)
{
    if (!Attached(__LINE__))
        return -1;
    // A box too small for a frame is skipped yet counts as drawn, returning 0.
    if (r.Height() < 4 || r.Width() < 10)
        return 0;
    // Only the side bits are kept here; FrameKindOf reads the kind from the same int.
    const int sides = frame & Graphic::kAllSides;
    const bool left = sides & Graphic::kSideLeft, top = sides & Graphic::kSideTop;
    const bool right = sides & Graphic::kSideRight, bottom = sides & Graphic::kSideBottom;
    platform::DrawSurface& dc = *m_dc;
    // The caller's pen is given back at the end, whichever kind was drawn.
    const DrawPen oldPen = dc.SelectPen({platform::PenStyle::Solid, 1, colour});
    auto line = [&dc](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    auto horizontal = [&](int y) { line(r.left, y, r.right, y); };
    auto vertical = [&](int x) { line(x, r.top, x, r.bottom); };
    switch (Graphic::FrameKindOf(frame)) {
    // Raised: two lines in the frame colour on each chosen side, at the edge and 2 pixels in; the
    // bottom and right pairs mirror the top and left from right-1 and bottom-1. The line between
    // them is drawn next in black or white.
    case Graphic::kFrameRaised:
        if (top) {
            horizontal(r.top);
            horizontal(r.top + 2);
        }
        if (left) {
            vertical(r.left);
            vertical(r.left + 2);
        }
        if (bottom) {
            horizontal(r.bottom - 1);
            horizontal(r.bottom - 3);
        }
        if (right) {
            vertical(r.right - 1);
            vertical(r.right - 3);
        }
        // Dark on the top and left, light on the bottom and right.
        dc.SelectPen({platform::PenStyle::Solid, 1, Graphic::kBlack});
        if (left)
            line(r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
        if (top)
            line(r.left + 1, r.top + 1, r.right - 2, r.top + 1);
        dc.SelectPen({platform::PenStyle::Solid, 1, Graphic::kWhite});
        if (bottom)
            line(r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 2);
        if (right)
            line(r.right - 2, r.bottom - 2, r.right - 2, r.top + 1);
        break;
    // Double: two lines on the top and left, but one on the bottom and right.
    case Graphic::kFrameDouble:
        if (top) {
            horizontal(r.top);
            horizontal(r.top + 1);
        }
        if (left) {
            vertical(r.left);
            vertical(r.left + 1);
        }
        if (bottom)
            horizontal(r.bottom - 1);
        if (right)
            vertical(r.right - 1);
        break;
    case Graphic::kFrameThin:
        // Only the top and left: the next box's frame draws the line between them.
        if (top)
            horizontal(r.top);
        if (left)
            vertical(r.left);
        break;
    default:
        break;
    }
    dc.SelectPen(oldPen);
    return 0;
}

int CBVGraphic::FillBox(const Rect& r, Colour colour, int frame)
{
    if (!Attached(__LINE__))
        return -1;
    // InnerRect leaves the frame's width out, so the fill does not cover the frame.
    Rect in = Graphic::InnerRect(r, frame);
    if (!Graphic::IsEmpty(in))
        m_dc->FillSolidRect(in, colour);
    return 0;
}

int CBVGraphic::DrawBox(CGraphicStyle& style)
{
    if (!Attached(__LINE__))
        return -1;
    // Setting bit 1 after the fill means later calls on the same style draw only the frame.
    if (!(style.State & 2)) {
        FillBox(style.Rect, style.BackColour, style.Frame);
        style.State |= 2;
    }
    if (style.State & 1)
        DrawFrame(style.Rect, Graphic::kGrey, style.Frame);
    return 0;
}

DrawFont CBVGraphic::FontOf(int key)
{
    const int h = Graphic::FontHeightOf(key);
    DrawFont font;
    font.face = "Arial";
    font.height = -h;
    // Bold applies only from height 8 up; a smaller bold key is drawn at normal weight.
    font.weight = Graphic::IsBold(key) && h >= 8 ? 700 : 400;
    return font;
}

platform::Size CBVGraphic::MeasureText(const DrawFont& font, std::string_view text)
{
    const DrawFont old = m_dc->SelectFont(font);
    platform::Size size = m_dc->GetTextExtent(text);
    m_dc->SelectFont(old);
    return size;
}

int CBVGraphic::FitFont(const Rect& r, int chars, bool bold)
{
    if (!Attached(__LINE__))
        return -1;
    const int boldBit = bold ? Graphic::kBold : 0;
    // Out-of-range counts are clamped: 0 becomes 1 and 250 becomes 100.
    chars = std::clamp(chars, 1, 100);
    // Equal box sizes, counts and weights reuse the stored key; m_fits is never emptied.
    const auto fit = std::make_tuple(r.Width(), r.Height(), chars, bold);
    auto known = m_fits.find(fit);
    if (known != m_fits.end()) {
        AddFont(known->second);
        return known->second;
    }
    const std::string probe(static_cast<size_t>(chars), 'X');
    Graphic::FontSearch search = Graphic::SearchFontHeight([&](int h) {
        platform::Size size = MeasureText(FontOf(h | boldBit), probe);
        return size.cx <= r.Width() && size.cy <= r.Height();
    });
    // The bold bit is put back on the searched height so the key names the weight too.
    const int key = search.height | boldBit;
    AddFont(key);
    m_fits[fit] = key;
    return key;
}

Rect CBVGraphic::TextRect(const CGraphicStyle& style, int& position, int& align)
{
    Rect r = Graphic::InnerRect(style.Rect, style.Frame);
    if (position < 0) {
        align = style.Align;
        // Without a position the box's alignment picks one: left 0, right 100, otherwise 50.
        position = (align & Graphic::kAlignLeft) ? 0 : ((align & Graphic::kAlignRight) ? 100 : 50);
    }
    // For an inner left of 10, a width of 200 and position 25, at is 60: left-aligned text starts
    // at 62 and right-aligned text ends at 58.
    const int at = r.left + r.Width() * position / 100;
    if (align & Graphic::kAlignLeft)
        r.left = at + 2;
    else if (align & Graphic::kAlignRight)
        r.right = at - 2;
    else
        r.right = at;
    return r;
}

int CBVGraphic::FitBoxText(const CGraphicStyle& style, std::string_view text, int position, int placement)
{
    if (!Attached(__LINE__))
        return -1;
    const int largest = style.FontKey;
    const int boldBit = largest & Graphic::kBold;
    int align = placement;
    const Rect r = TextRect(style, position, align);
    const auto fit = std::make_tuple(r.Width(), r.Height(), std::string(text), largest);
    if (auto known = m_textFits.find(fit); known != m_textFits.end()) {
        AddFont(known->second);
        return known->second;
    }
    Graphic::FontSearch search = Graphic::SearchFontHeight([&](int h) {
        // Heights above the box's own font are refused, so the result never exceeds it.
        if (h > Graphic::FontHeightOf(largest))
            return false;
        platform::Size size = MeasureText(FontOf(h | boldBit), text);
        return size.cx <= r.Width() && size.cy <= r.Height();
    });
    const int key = search.height | boldBit;
    AddFont(key);
    // The whole map is dropped once it holds kSlots entries, not the oldest entry.
    if (m_textFits.size() >= FontCache::kSlots)
        m_textFits.clear();
    m_textFits[fit] = key;
    return key;
}

std::optional<DrawFont> CBVGraphic::FindFont(int key)
{
    if (!m_fonts.Find(key))
        return std::nullopt;
    return FontOf(key);
}

bool CBVGraphic::AddFont(int key) { return m_fonts.Add(key); }

int CBVGraphic::DrawBoxText(const CGraphicStyle& style, std::string_view text, int position, int placement)
{
    if (!Attached(__LINE__))
        return -1;
    // An inner box under 4 pixels in either direction is refused with -1.
    if (const Rect inner = Graphic::InnerRect(style.Rect, style.Frame); inner.Height() < 4 || inner.Width() < 4)
        return -1;
    int align = placement;
    const Rect r = TextRect(style, position, align);
    return DrawTextIn(style, text, r, align);
}

std::pair<int, bool> CBVGraphic::FitTextWidth(int largest, std::string_view text, int width)
{
    const auto fit = std::make_tuple(width, std::string(text), largest);
    if (auto known = m_widthFits.find(fit); known != m_widthFits.end())
        return known->second;
    const auto widthAt = [&](int key) { return MeasureText(FontOf(key), text).cx; };
    std::pair<int, bool> found{largest, true};
    // When the text fits at the box's font, that font is kept, marked whole, after one measure.
    if (widthAt(largest) > width) {
        const int boldBit = largest & Graphic::kBold;
        const int top = Graphic::FontHeightOf(largest);
        // Top 18 gives a floor of 12; top 9 gives 7. Every height at or under the floor is
        // accepted unmeasured, so the result does not go below it even when the text is still too
        // wide.
        const int floor = std::max(7, top * 2 / 3);
        Graphic::FontSearch search = Graphic::SearchFontHeight(
            [&](int h) { return h <= floor || (h <= top && widthAt(h | boldBit) <= width); });
        // If top is under 7 the floor exceeds it, for example top 6 with floor 7, so the result is
        // capped at top.
        const int key = std::min(search.height, top) | boldBit;
        // Measured once more at the chosen key; false makes the caller end the text in dots.
        found = {key, widthAt(key) <= width};
    }
    // Emptied wholesale at four times kSlots entries.
    if (m_widthFits.size() >= 4 * FontCache::kSlots)
        m_widthFits.clear();
    m_widthFits[fit] = found;
    return found;
}

int CBVGraphic::DrawFittedText(const CGraphicStyle& style, std::string_view text)
{
    if (!Attached(__LINE__))
        return -1;
    if (const Rect inner = Graphic::InnerRect(style.Rect, style.Frame); inner.Height() < 4 || inner.Width() < 4)
        return -1;
    // The box's own font must already be cached, or nothing is drawn.
    if (!FindFont(style.FontKey)) {
        BV_LOG(m_log, 90, "Font not found");
        return -1;
    }
    int position = -1, align = 0;
    Rect r = TextRect(style, position, align);
    // The 2 pixels kept from the neighbouring box go on the side opposite the alignment.
    if (align & Graphic::kAlignLeft)
        r.right -= 2;
    else if (align & Graphic::kAlignRight)
        r.left += 2;
    if (r.Width() < 1)
        return -1;
    const auto [key, whole] = FitTextWidth(style.FontKey, text, r.Width());
    CGraphicStyle fitted = style;
    fitted.FontKey = key;
    AddFont(key);
    // The dots flag is added only when the chosen font cannot hold the whole text.
    return DrawTextIn(fitted, text, r, align, whole ? 0u : static_cast<unsigned>(platform::DT_END_ELLIPSIS));
}

int CBVGraphic::DrawTextIn(const CGraphicStyle& style, std::string_view text, const Rect& r, int align,
                           unsigned extra)
{
    platform::DrawSurface& dc = *m_dc;
    std::optional<DrawFont> font = FindFont(style.FontKey);
    if (!font) {
        BV_LOG(m_log, 90, "Font not found");
        return -1;
    }
    unsigned format = platform::DT_SINGLELINE | extra;
    if (align & Graphic::kAlignLeft)
        format |= platform::DT_LEFT;
    else if (align & Graphic::kAlignRight)
        format |= platform::DT_RIGHT;
    else
        format |= platform::DT_CENTER;
    if (align & Graphic::kAlignTop)
        format |= platform::DT_TOP;
    else if (align & Graphic::kAlignBottom)
        format |= platform::DT_BOTTOM;
    else
        format |= platform::DT_VCENTER;
    // Background mode, font and colour are restored in reverse order after drawing.
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    const DrawFont oldFont = dc.SelectFont(*font);
    const Colour oldColour = dc.GetTextColor();
    auto byteSum = [](Colour c) { return platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c); };
    // A shadow needs Options bit 0, a height of at least 10, a background sum of at least 63 and a
    // text sum of at least 127; a black copy one pixel down and right goes under the text.
    if ((style.Options & 1) && Graphic::FontHeightOf(style.FontKey) >= 10 && byteSum(style.BackColour) >= 63 &&
        byteSum(style.TextColour) >= 127) {
        dc.SetTextColor(Graphic::kBlack);
        dc.DrawText(text, {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, format);
    }
    dc.SetTextColor(style.TextColour);
    dc.DrawText(text, r, format);
    dc.SetTextColor(oldColour);
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
    return 0;
}

int CBVGraphic::DrawNumber(const CGraphicStyle& style, int value, int position, int placement, const char* suffix)
{
    char text[48];
    // A suffix too long for the 48 bytes is cut by snprintf.
    std::snprintf(text, sizeof text, "%d%s", value, suffix ? suffix : "");
    return DrawBoxText(style, text, position, placement);
}

int CBVGraphic::DrawDecimal(const CGraphicStyle& style, int value, int divisor, int position, const char* suffix)
{
    if (!Attached(__LINE__))
        return -1;
    const Rect in = Graphic::InnerRect(style.Rect, style.Frame);
    if (in.Height() < 4 || in.Width() < 4)
        return -1;
    const int vertical = style.Align & (Graphic::kAlignTop | Graphic::kAlignBottom);
    // A divisor under 10 is logged and the value is drawn as a plain right-aligned integer.
    if (divisor < 10) {
        BV_LOG(m_log, 90, "Illegal parameter");
        return DrawNumber(style, value, position, Graphic::kAlignRight | vertical, suffix);
    }
    // Only multiples of 10 are taken: 25 is refused, while 100 is accepted.
    if (divisor % 10 != 0) {
        BV_LOG(m_log, 90, "Illegal parameter");
        return -1;
    }
    std::optional<DrawFont> font = FindFont(style.FontKey);
    if (!font) {
        BV_LOG(m_log, 90, "Font not found");
        return -1;
    }
    const bool withSuffix = suffix && suffix[0];
    char widest[24];
    // The widest decimals are used for the measure: a divisor of 100 measures ".99".
    std::snprintf(widest, sizeof widest, ".%d", divisor - 1);
    const int wd = MeasureText(*font, widest).cx;
    const int ws = withSuffix ? MeasureText(*font, "*").cx : 0;
    const int W = style.Rect.Width();
    if (W <= 0)
        return -1;
    // With a box width of 200, no suffix and decimals 20 wide, a negative position gives
    // (200-23)*100/200 = 88; position 60 gives (12000-2300)/200 = 48.
    const int split = position < 0 ? (W - ws - wd - 3) * 100 / W : (position * W - (ws + wd + 3) * 100) / W;

    int digits = 0;
    // Counts the zeros of the divisor: 100 gives 2 decimals.
    for (int d = divisor; d > 1; d /= 10)
        ++digits;
    // For a value of 1234 and a divisor of 100 the text is "12" and ".34"; for -5 it is "-0" and
    // ".05", since whole is 0 and the sign would otherwise be lost.
    const int whole = value / divisor;
    const int part = std::abs(value % divisor);
    char wholeText[24], partDigits[16];
    std::snprintf(wholeText, sizeof wholeText, "%s%d", value < 0 && whole == 0 ? "-" : "", whole);
    // An int divisor has at most ten digits; the suffix, of any length, is
    // added whole rather than cut at a buffer's end.
    std::snprintf(partDigits, sizeof partDigits, ".%0*d", std::min(digits, 10), part);
    const std::string partText = std::string(partDigits) + (withSuffix ? suffix : "");
    // The whole part ends and the decimals begin at the split itself: the
    // two read as one number, "9.5", however small the font.
    const int at = std::clamp(in.left + in.Width() * split / 100, in.left, in.right);
    DrawTextIn(style, wholeText, {in.left, in.top, at, in.bottom}, Graphic::kAlignRight | vertical);
    DrawTextIn(style, partText, {at, in.top, in.right, in.bottom}, Graphic::kAlignLeft | vertical);
    return 0;
}
