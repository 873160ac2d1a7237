// The painter's passes, the layout of pictures and panels, the header with
// its clock box, and the message screens.
#include "display/draw/PicturePainter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "display/layout/PanelLayout.h"
#include "display/layout/PanelTexts.h"
#include "display/layout/PictureLayout.h"
#include "display/settings/VisSettings.h"

using platform::Rect;

namespace {

// The lines of a message, at least one.
std::vector<std::string> Lines(const std::string& text)
{
    // Lines splits on '\n' and always pushes the tail after the loop, so it never returns an empty
    // vector. For example, "a\nb" gives "a","b", "a\n" gives "a","", and "" gives one empty line.
    // DrawMessageScreen relies on this when it divides by the line count.
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

}  // namespace

// Only references are kept; no drawing surface exists until BeginDraw opens one.
PicturePainter::PicturePainter(CVisData& data, Window& window) : m_data(data), m_window(window) {}

// Keys outside 1..11 give 0. With a picture, its own colour table is used; without one,
// kColourDefaults is used.
uint32_t PicturePainter::Colour(int k) const
{
    if (k < 1 || k > 11)
        return 0;
    return Picture() ? Picture()->colours[k] : static_cast<uint32_t>(VisItems::kColourDefaults[k]);
}

bool PicturePainter::Swedish() const { return std::strcmp(m_data.targetTypes.GetLanguage(), "SE") == 0; }

// BeginDraw draws either to the window or to an off-screen bitmap. In window mode, calls nest
// through m_windowDepth, and only the outermost call opens the window surface. The depth goes up
// even when opening fails. So every BeginDraw(true) needs a matching EndDraw(true), which is why
// callers call EndDraw on the failure path too.
int PicturePainter::BeginDraw(bool window)
{
    if (window) {
        // Post-increment, so only the first call sees 0 and opens the surface. Nested calls report
        // 0 when that surface is open and -1 when it failed.
        if (m_windowDepth++ > 0)
            return m_dc != nullptr ? 0 : -1;
        m_dc = m_window.BeginWindowDraw();
        if (m_dc == nullptr)
            return -1;
        return m_graphic.Open(m_dc);
    }
    const Rect& r = m_data.drawRect;
    // The bitmap takes the absolute size of drawRect, so a rectangle with inverted edges still
    // gives a positive size.
    auto bitmap = std::make_unique<platform::CBitmapDC>();
    if (!bitmap->Create(std::abs(r.Width()), std::abs(r.Height())))
        return -1;
    bitmap->Clear(Graphic::kWhite);
    // The previous bitmap is replaced only after Create succeeds and the new bitmap is cleared.
    m_bitmap = std::move(bitmap);
    m_dc = m_bitmap.get();
    return m_graphic.Open(m_dc);
}

// EndDraw undoes BeginDraw for the same mode. In bitmap mode it optionally saves a PNG and then
// frees the bitmap, so WritePicture and ClearPicture work only between the two calls.
void PicturePainter::EndDraw(bool window, const std::string& pngPath)
{
    if (window) {
        // With depth 2 this only drops to 1 and returns; with depth 1 it drops to 0 and closes. An
        // unmatched call at depth 0 does nothing.
        if (m_windowDepth == 0 || --m_windowDepth > 0)
            return;
        // When BeginWindowDraw failed there is nothing to close, but the depth has still been
        // brought back down.
        if (m_dc == nullptr)
            return;
        m_graphic.Close();
        m_dc = nullptr;
        m_window.EndWindowDraw();
        return;
    }
    if (!m_bitmap)
        return;
    // A failed save is only logged; the bitmap is closed and freed either way.
    if (!pngPath.empty() && !m_bitmap->SaveAsPng(pngPath, true, false, 0))
        BV_LOG(m_log, 80, "Picture not saved");
    m_graphic.Close();
    m_dc = nullptr;
    m_bitmap.reset();
}

bool PicturePainter::WritePicture(std::FILE* file)
{
    // Returns false when no bitmap is open.
    return m_bitmap && m_bitmap->WritePng(file, true, false, 0);
}

void PicturePainter::ClearPicture()
{
    if (m_bitmap)
        m_bitmap->Clear(Graphic::kWhite);
}

// LayoutPicture places the picture's parts inside drawRect. In window mode it then fits the header
// font and lays out every panel inside one window draw, so each LayoutPanel(…, false) can use the
// graphic opened here. laidOut is set only when the picture layout succeeds.
int PicturePainter::LayoutPicture(bool window)
{
    CVisPicture* pic = Picture();
    if (!pic || PictureLayout::Layout(*pic, m_data.drawRect, window) < 0)
        return -1;
    if (window) {
        // The panels get their boxes even when there is no window to fit fonts on.
        const bool open = BeginDraw(true) == 0;
        if (open)
            pic->headerStyle.FontKey = m_graphic.FitFont(pic->headerStyle.Rect, 60, true);
        for (auto& t : pic->targets)
            LayoutPanel(*t, false);
        EndDraw(true);
    }
    laidOut = true;
    return 0;
}

// LayoutPanel lays out one panel's boxes. A layout result of -1 fails; -2 is logged and still
// reported as success. Fonts are fitted only when a graphic is open, which with window false
// depends on the caller having opened one.
int PicturePainter::LayoutPanel(CVisTarget& t, bool window)
{
    CVisPicture* pic = Picture();
    if (!pic)
        return -1;
    PanelLayout::Fonts fonts;
    const int r = PanelLayout::Layout(*pic, t, &fonts);
    if (r == -1)
        return -1;
    if (r == -2) {
        BV_LOG(m_log, 90, "Invalid format!");
        return 0;
    }
    if (window)
        BeginDraw(true);
    if (m_graphic.IsOpen()) {
        // Each request names a box and a character count, and the box's font is fitted to that
        // many characters. Bit 2 of Options is passed as the bold flag.
        for (const PanelLayout::FontRequest& f : fonts.requests) {
            CGraphicStyle& b = t.panelBoxes[f.box];
            b.FontKey = m_graphic.FitFont(b.Rect, f.chars, (b.Options & 2) != 0);
        }
        // The series name and shot count share one line, so both take the smaller of their two
        // keys.
        if (fonts.shareSeriesLine) {
            CGraphicStyle& name = t.panelBoxes[PanelLayout::kSeriesName];
            CGraphicStyle& count = t.panelBoxes[PanelLayout::kShotCount];
            name.FontKey = count.FontKey = std::min(name.FontKey, count.FontKey);
        }
    }
    if (window)
        EndDraw(true);
    return 0;
}

// RedrawAll puts the header and every panel inside one window draw. Setting redrawMask to -1 makes
// DrawPanel treat each panel as a full redraw.
void PicturePainter::RedrawAll()
{
    CVisPicture* pic = Picture();
    if (!pic || BeginDraw(true) != 0) {
        EndDraw(true);
        return;
    }
    DrawHeader(false);
    for (auto& t : pic->targets) {
        t->redrawMask = -1;
        DrawPanel(*t, false);
    }
    EndDraw(true);
}

// DrawHeader fills and frames the header. For a single event whose first panel has an event, it
// writes the event text in the left quarter and the series text in the right 30%. It then draws
// the clock inside the same draw, and clears headerChanged whenever a picture exists.
void PicturePainter::DrawHeader(bool window)
{
    CVisPicture* pic = Picture();
    if (!pic)
        return;
    if (window && BeginDraw(true) != 0) {
        EndDraw(true);
        return;
    }
    const CGraphicStyle& header = pic->headerStyle;
    const int frame = pic->baseStyle.Frame;
    const Rect& h = header.Rect;
    if (!Graphic::IsEmpty(h)) {
        m_graphic.FillBox(h, header.BackColour, frame);
        m_graphic.DrawFrame(h, Graphic::kGrey, frame);
        if (pic->singleEvent && !pic->targets.empty() && pic->targets.front()->event) {
            // Each text takes the header's font, or a smaller one where the
            // text would not fit its part of the header whole.
            auto drawPart = [&](const Rect& r, const std::string& text, int position, int placement) {
                CGraphicStyle part = header;
                part.Rect = r;
                part.FontKey = m_graphic.FitBoxText(part, text, position, placement);
                m_graphic.DrawBoxText(part, text, position, placement);
            };
            // For a header from 0 to 800, the event text gets 0..200 and the series text gets
            // 560..800.
            drawPart({h.left, h.top, h.left + h.Width() * 25 / 100, h.bottom}, PanelTexts::HeaderEventText(*pic), 2,
                     Graphic::kAlignLeft);
            std::string series;
            if (PanelTexts::HeaderSeriesText(*pic, series))
                drawPart({h.right - h.Width() * 30 / 100, h.top, h.right, h.bottom}, series, 98, Graphic::kAlignRight);
        }
    }
    pic->headerChanged = false;
    DrawClockLine(false);
    if (window)
        EndDraw(true);
}

// DrawClockLine returns 1 when it opened its own window draw (or would have), 0 when drawing
// inside the caller's draw, and -1 when a clock is wanted without a single-event first panel, or
// when the window cannot be opened. With a picture but no clock wanted, it returns at once.
int PicturePainter::DrawClockLine(bool window)
{
    CVisPicture* pic = Picture();
    const int done = window ? 1 : 0;
    if (!pic || !pic->showClock)
        return done;
    if (!pic->singleEvent || pic->targets.empty() || !pic->targets.front()->event)
        return -1;
    const Rect& h = pic->headerStyle.Rect;
    if (Graphic::IsEmpty(h))
        return done;
    if (window && BeginDraw(true) != 0) {
        EndDraw(true);
        return -1;
    }
    CVisTarget& first = *pic->targets.front();
    CGraphicStyle box = pic->headerStyle;
    // The clock box is 70%..80% of the header's width; for a header from 0 to 1000 that is
    // 700..800.
    box.Rect = {h.left + h.Width() * 70 / 100, h.top, h.left + h.Width() * 80 / 100, h.bottom};
    m_graphic.FillBox(box.Rect, box.BackColour, pic->baseStyle.Frame);
    box.Frame = 0;
    // Beside panels that all say they cannot be shown, a clock would claim a
    // shooting that nobody can see.
    if (PanelTexts::AnyPanelShown(*pic)) {
        m_graphic.DrawBoxText(box, first.clockText, 100, Graphic::kAlignCentre);
        // clockTextDrawn records what is on screen, and an empty string marks that no clock is
        // shown.
        std::memcpy(first.clockTextDrawn, first.clockText, sizeof first.clockTextDrawn);
    } else {
        first.clockTextDrawn[0] = 0;
    }
    if (window)
        EndDraw(true);
    return done;
}

// DrawMessageScreen fills drawRect and writes the message lines as a centred block. Every line
// uses one font, fitted on a band of height H/n for the longest line plus one character.
void PicturePainter::DrawMessageScreen()
{
    if (BeginDraw(true) != 0) {
        EndDraw(true);
        return;
    }
    // Without a picture the screen is white with black text.
    const CVisPicture* pic = Picture();
    const uint32_t back = pic ? pic->baseStyle.BackColour : Graphic::kWhite;
    const std::vector<std::string> lines = Lines(PanelTexts::MessageScreenText(m_data));
    const Rect& r = m_data.drawRect;
    m_graphic.FillBox(r, back, 0);
    // Each line in a band of its own, all in the font that fits the longest.
    const int n = static_cast<int>(lines.size());
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    CGraphicStyle s;
    s.Rect = {r.left, r.top, r.right, r.top + r.Height() / n};
    s.Frame = 0;
    s.Options = 3;
    s.BackColour = back;
    s.TextColour = Graphic::ContrastColour(back);
    s.Align = Graphic::kAlignLeft;
    s.FontKey = m_graphic.FitFont(s.Rect, static_cast<int>(longest) + 1, true);
    // The lines read as one text: a line and a half apart, the block in the
    // middle of the screen.
    const int band = std::max(1, std::min(r.Height() / n, Graphic::FontHeightOf(s.FontKey) * 3 / 2));
    const int top = r.top + (r.Height() - band * n) / 2;
    for (int k = 0; k < n; ++k) {
        s.Rect = {r.left, top + band * k, r.right, top + band * (k + 1)};
        // Each line in the middle of the screen, as the block is: a centred
        // text takes the box up to its position, here the whole width.
        m_graphic.DrawBoxText(s, lines[static_cast<size_t>(k)], 100, Graphic::kAlignCentre);
    }
    EndDraw(true);
}

// DrawPanelMessage replaces the panel's cell with its message text. The font is fitted to the
// cell's inside, within the frame, for the text length plus one.
void PicturePainter::DrawPanelMessage(CVisTarget& t, bool window)
{
    CVisPicture* pic = Picture();
    if (!pic)
        return;
    if (window && BeginDraw(true) != 0) {
        EndDraw(true);
        return;
    }
    const CGraphicStyle& base = pic->baseStyle;
    m_graphic.FillBox(t.cell, base.BackColour, base.Frame);
    m_graphic.DrawFrame(t.cell, Graphic::kGrey, base.Frame);
    const std::string text = PanelTexts::PanelMessageText(pic, t);
    CGraphicStyle s;
    s.Rect = t.cell;
    s.Frame = base.Frame;
    s.Options = base.Options;
    s.BackColour = base.BackColour;
    s.TextColour = Graphic::ContrastColour(base.BackColour);
    s.Align = Graphic::kAlignLeft;
    s.FontKey = m_graphic.FitFont(Graphic::InnerRect(t.cell, base.Frame), static_cast<int>(text.size()) + 1, true);
    m_graphic.DrawBoxText(s, text, -1, 0);
    if (window)
        EndDraw(true);
}

// DrawNoPicture clears only the given update rectangle to white and writes the no-picture text
// there, not bold.
void PicturePainter::DrawNoPicture(const Rect& update)
{
    if (BeginDraw(true) != 0) {
        EndDraw(true);
        return;
    }
    const std::string text = PanelTexts::Text("IDS_ERROR_NOPICT");
    m_graphic.FillBox(update, Graphic::kWhite, 0);
    CGraphicStyle s;
    s.Rect = update;
    s.Frame = 0;
    s.Options = 0;
    s.Align = Graphic::kAlignLeft;
    s.FontKey = m_graphic.FitFont(update, static_cast<int>(text.size()) + 1, false);
    m_graphic.DrawBoxText(s, text, -1, 0);
    EndDraw(true);
}

// DrawStatusLine draws on the window surface directly, without m_graphic or the depth count.
// SaveDC and RestoreDC put back the font, colour and background mode it changes.
void PicturePainter::DrawStatusLine(const Rect& window, const std::string& text)
{
    platform::DrawSurface* dc = m_window.BeginWindowDraw();
    if (dc == nullptr)
        return;
    const int saved = dc->SaveDC();
    dc->FillSolidRect(window, Graphic::kWhite);
    dc->SelectFont(dc->PointFont(100, "Arial"));
    dc->SetTextColor(0);
    dc->SetBkMode(platform::TRANSPARENT);
    dc->DrawText(text, window, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    dc->RestoreDC(saved);
    m_window.EndWindowDraw();
}
