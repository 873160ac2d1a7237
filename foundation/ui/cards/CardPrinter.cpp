/*
 * Draws the printer's linked list of cards either onto a printing target (PrintTo) or into PNG
 * pictures (SavePng), using one set of drawing routines that work through the surface pointer
 * m_dc. Both passes set m_dc, walk m_current over the list and clear both pointers when done. Each
 * card becomes pages according to the layout: sheets (a head plus a grid of series boxes, each
 * with a target picture, shots and a table), one head-only page, or list lines whose pages are
 * shared across cards. BeginPage must come before any drawing on a page, since it sets the
 * mapping, the millimetre unit u, the page rectangle and the fonts, brushes and pens. EndPage
 * closes open clips and restores the objects BeginPage replaced.
 */
#include "foundation/ui/cards/CardPrinter.h"

#include "foundation/cards/SheetDigest.h"
#include "foundation/text/FieldText.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/ui/draw/BitmapDC.h"
#include "platform/ui/draw/PrintJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

using namespace platform;

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kGrey = Rgb(0xBF, 0xBF, 0xBF);
constexpr Colour kBlack = Rgb(0, 0, 0);
// The fixed page of the card pictures, in pixels of the off-screen surface.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 1130;


}  // namespace

CCardPrinter::CCardPrinter() { SetDefaults(); }

// The cards are deleted together with the printer, so pointers returned by AddCard must not
// outlive it.
CCardPrinter::~CCardPrinter() { FreeCards(); }

void CCardPrinter::SetDefaults()
{
    CardPrintSettings::SetDefaults();
    // m_ox and m_oy are the offsets that FaceX and FaceY add to the box centre; they are reset
    // here along with the settings' defaults.
    m_ox = m_oy = 0;
}

PrintCard* CCardPrinter::AddCard()
{
    // Appending at m_last keeps the cards in the order they were added, and that is the order in
    // which they print.
    auto* card = new PrintCard();
    ClearCard(card);
    card->next = nullptr;
    if (m_last != nullptr)
        m_last->next = card;
    else
        m_first = card;
    m_last = card;
    return card;
}

void CCardPrinter::ClearCard(PrintCard* card)
{
    if (card != nullptr)
        card->Clear();
}

void CCardPrinter::FreeCards()
{
    while (m_first != nullptr) {
        PrintCard* next = m_first->next;
        delete m_first;
        m_first = next;
    }
    // m_current is cleared as well, so no stale card pointer survives the freeing.
    m_last = m_current = nullptr;
}

int CCardPrinter::CardCount() const
{
    int n = 0;
    for (PrintCard* card = m_first; card != nullptr; card = card->next)
        ++n;
    return n;
}

int CCardPrinter::Print()
{
    // An empty list returns before any dialog, so nobody is asked to pick a printer when there is
    // nothing to print.
    if (m_first == nullptr)
        return kEmpty;
    PrintJob job;
    if (showDialog) {
        if (!job.ChoosePrinter())
            return job.Cancelled() ? kCancelled : kNoPrinter;
    } else if (!job.UseDefaultPrinter()) {
        return kNoPrinter;
    }
    return Print(job);
}

int CCardPrinter::Print(PrintJob& job)
{
    if (m_first == nullptr)
        return kEmpty;
    if (!job.HasPrinter())
        return kNoPrinter;
    return PrintTo(*job.Target());
}

int CCardPrinter::PrintTo(platform::DrawTarget& target)
{
    if (m_first == nullptr)
        return kEmpty;
    // The wrapper lives only for this call, which is why m_dc is cleared again before returning.
    CBitmapDC dc;
    if (!dc.Attach(&target))
        return kNoPrinter;
    m_dc = &dc;
    int result = kPrinted;
    // A StartDoc result of 0 or less counts as failure; nothing is drawn and the cards are kept.
    if (dc.StartDoc(documentName) <= 0) {
        result = kFailed;
    } else {
        m_types.SetLanguage(language.c_str());
        // listStarted and y are carried from card to card, so the list lines of several cards
        // share pages; the last list page is closed once, after the loop.
        bool listStarted = false;
        int y = 0;
        for (m_current = m_first; m_current != nullptr; m_current = m_current->next)
            PrintCardPages(listStarted, y);
        if (listStarted)
            EndPage();
        if (dc.EndDoc() <= 0)
            result = kFailed;
    }
    dc.Detach();
    m_dc = nullptr;
    m_current = nullptr;
    // A printout that did not come out keeps its cards for another try.
    if (result == kPrinted)
        FreeCards();
    return result;
}

void CCardPrinter::PrintCardPages(bool& listStarted, int& y)
{
    switch (layout) {
    case kSheets: {
        // CountSheets fills m_sheetCounts. next walks the card's series across the sheets, and k
        // numbers the boxes of each sheet from 1. With counts {4,3} and seven series, sheet 1
        // draws series[0..3] in boxes 1 to 4 and sheet 2 draws series[4..6] in boxes 1 to 3.
        int sheets = CountSheets();
        std::vector<int> series = CardLayout::SeriesInUse(*m_current);
        size_t next = 0;
        for (int i = 0; i < sheets; ++i) {
            BeginPage(false);
            DrawCardHeader(m_sheetCounts[i]);
            for (int k = 1; k <= m_sheetCounts[i] && next < series.size(); ++k)
                DrawSeries(series[next++], k);
            EndPage();
        }
        break;
    }
    case kHeadOnly:
        BeginPage(false);
        DrawCardHeader(1);
        EndPage();
        break;
    case kListLines: {
        if (!listStarted) {
            BeginPage(false);
            DrawListHeader();
            // The list starts 13 mm down the page, below its header strip.
            y = 13 * u;
            listStarted = true;
        } else {
            // A new page when the list has passed 250 mm, or when the card
            // would run into the foot strip.
            int rows = CardLayout::ListLines(*this, *m_current, m_types, u).rows;
            int bottom = y + rows * 4 * u;
            // The y > 13 * u test keeps a card that is taller than the space below the header on a
            // fresh page, instead of breaking pages endlessly. With u = 10, y = 2400 and 3 rows,
            // bottom = 2520, and a new page starts if 2520 > m_page.h - 50.
            if (y > 250 * u || (bottom > m_page.h - 5 * u && y > 13 * u)) {
                // The surface is called directly, so the mapping, fonts and selected objects from
                // the list's first BeginPage are not set up again.
                m_dc->EndPage();
                m_dc->StartPage();
                DrawListHeader();
                y = 13 * u;
            }
        }
        // DrawListCard returns the y of the line that closes the card, which is where the next
        // card starts.
        y = DrawListCard(y);
        break;
    }
    // A card with any other layout produces no page.
    default:
        break;
    }
}

int CCardPrinter::CountSheets()
{
    // The counts are cleared first, so a null current card leaves no counts from an earlier card
    // behind.
    m_sheetCounts.clear();
    if (m_current == nullptr)
        return 0;
    CardLayout::Sheets sheets = CardLayout::CountSheets(*m_current, seriesPerSheet);
    // Every sheet gets the same count, sheets.perSheet; the drawing loops stop when the series run
    // out, so the last sheet may fill fewer boxes.
    m_sheetCounts.assign(static_cast<size_t>(sheets.count), sheets.perSheet);
    return sheets.count;
}

// ---- pages ----------------------------------------------------------------

void CCardPrinter::BeginPage(bool fixed)
{
    m_dc->StartPage();
    m_dc->SetMapMode(MM_ISOTROPIC);
    m_dc->SetViewportOrg(0, 0);
    DeviceCaps caps = m_dc->GetDeviceCaps();
    // Pictures use the fixed 800 x 1130 page; printers use their own resolution.
    Size device = fixed ? Size{kPictureWidth, kPictureHeight} : Size{caps.horzRes, caps.vertRes};
    m_dc->DPtoLP(device);
    // One millimetre in logical units, measured over a metre so that the
    // device's whole pixels do not round it.
    Size metre{100000, 100000};
    m_dc->HimetricToLp(metre);
    // One metre is 100000 hundredths of a millimetre. If it maps to 23622 logical units, u =
    // (23622 + 500) / 1000 = 24. u is at least 1, so sizes given in millimetres never collapse to
    // zero.
    u = std::max(1, (metre.cx + 500) / 1000);
    m_page = CardLayout::PageOf(device.cx, device.cy, u, margin);
    // The offset is converted back to device units because the viewport origin is set in device
    // units.
    Size offset{m_page.offsetX, m_page.offsetY};
    m_dc->LPtoDP(offset);
    m_dc->SetViewportOrg(offset.cx, offset.cy);

    // PointFont takes tenths of a point (80 is 8 pt). Fonts are remade on each page because u and
    // the mapping depend on the target.
    m_font8 = m_dc->PointFont(80, "Arial");
    m_font12 = m_dc->PointFont(120, "Arial");
    m_font24 = m_dc->PointFont(240, "Arial");
    m_tableFont = m_dc->PointFont(180, "Arial");
    m_white = DrawBrush::SolidOf(kWhite);
    m_faceBlack = DrawBrush::SolidOf(greyBlack ? kGrey : kWhite);
    m_hollow = DrawBrush::Hollow();
    m_grey = DrawBrush::SolidOf(kGrey);
    m_pen1 = {PenStyle::Solid, 1, kBlack};
    m_pen2 = {PenStyle::Solid, 2, kBlack};
    m_pen3 = {PenStyle::Solid, 3, kBlack};
    m_pen4 = {PenStyle::Solid, 4, kBlack};
    // The replaced objects are kept so EndPage can restore them; whatever a page selects later is
    // undone there.
    m_oldFont = m_dc->SelectFont(m_font12);
    m_oldBrush = m_dc->SelectBrush(m_white);
    m_oldPen = m_dc->SelectPen(m_pen2);
    m_dc->SetTextAlign(TA_BOTTOM);
    m_dc->SetTextColor(kBlack);
    // Text is drawn with a transparent background, so it does not blank out grid lines or grey
    // faces behind it.
    m_dc->SetBkMode(TRANSPARENT);
}

void CCardPrinter::EndPage()
{
    // Clips left open are popped first, so each page's SaveDC and RestoreDC calls stay balanced.
    while (m_clipDepth > 0)
        Unclip();
    m_dc->SelectFont(m_oldFont);
    m_dc->SelectBrush(m_oldBrush);
    m_dc->SelectPen(m_oldPen);
    m_dc->EndPage();
}

// ---- drawing helpers ------------------------------------------------------

void CCardPrinter::Clip(const Rect& r)
{
    // Clips nest: RestoreDC(-1) in Unclip brings back the previous clip, and m_clipDepth counts
    // the open ones.
    m_dc->SaveDC();
    ++m_clipDepth;
    m_dc->IntersectClipRect(Logical(r));
}

void CCardPrinter::Unclip()
{
    // Extra Unclip calls with no open clip are ignored.
    if (m_clipDepth <= 0)
        return;
    m_dc->RestoreDC(-1);
    --m_clipDepth;
}

void CCardPrinter::Text(int x, int y, std::string_view text, unsigned align)
{
    // Empty texts are skipped; y is a page position and is turned into logical y by Y.
    if (text.empty())
        return;
    m_dc->SetTextAlign(align);
    m_dc->TextOut(x, Y(y), text);
}

// The height of a capital X in the current font, in logical units; it is used to centre baselines
// in cells.
int CCardPrinter::XHeight() { return m_dc->GetTextExtent("X").cy; }

void CCardPrinter::DrawFrame(int x1, int y1, int x2, int y2)
{
    // The rectangle is drawn as a closed line path with the current pen, so it looks the same
    // whichever corners are given.
    m_dc->MoveTo(x1, Y(y1));
    m_dc->LineTo(x1, Y(y2));
    m_dc->LineTo(x2, Y(y2));
    m_dc->LineTo(x2, Y(y1));
    m_dc->LineTo(x1, Y(y1));
}

void CCardPrinter::DrawBox(const CardLayout::TextBox& box)
{
    DrawFrame(box.rect);
    if (box.text.empty() && box.caption.empty())
        return;
    Clip(box.rect);
    if (!box.text.empty()) {
        // Font 1 is 8 pt, font 3 is 24 pt, and any other value gives 12 pt.
        m_dc->SelectFont(box.font == 1 ? m_font8 : box.font == 3 ? m_font24 : m_font12);
        // Half a millimetre above the box's foot: the tail of a "j" stays
        // clear of the line under it, on paper and in the preview.
        Text(box.rect.left + u / 2, box.rect.bottom - u / 2, box.text, TA_LEFT | TA_BOTTOM);
    }
    if (!box.caption.empty()) {
        m_dc->SelectFont(m_font8);
        Text(box.rect.left + u / 2, box.rect.top, box.caption, TA_LEFT | TA_TOP);
    }
    Unclip();
}

// ---- list lines -------------------------------------------------------------

void CCardPrinter::DrawListHeader()
{
    CardLayout::ListHead head = CardLayout::ListHeader(*this, m_page);
    m_dc->SelectFont(m_font8);
    DrawFrame(head.strip.left, head.strip.bottom, head.strip.right, head.strip.top);
    Text(head.titleX, head.textBaseline, CardLayout::Title(*this, *m_current, m_types), TA_CENTER | TA_BOTTOM);
    Text(head.addressX, head.textBaseline, CardLayout::kWebAddress, TA_LEFT | TA_BOTTOM);
    // Each page shows the time at which it was printed.
    Text(head.timeX, head.textBaseline, CardLayout::PrintTime(platform::Now()), TA_RIGHT | TA_BOTTOM);
    for (const CardLayout::TextBox& box : head.boxes)
        DrawBox(box);
}

int CCardPrinter::DrawListCard(int y)
{
    CardLayout::ListCard list = CardLayout::ListLines(*this, *m_current, m_types, u);
    m_dc->SelectFont(m_font8);
    // A bottom-aligned baseline placed half an X height below the row's middle centres the
    // capitals. With L = 40 and an X height of 20, the baseline is top + 30.
    int half = XHeight() / 2;
    const int L = list.lineHeight;
    for (const CardLayout::ListCell& cell : list.cells) {
        // Cell rows are numbered from 1.
        int top = y + (cell.row - 1) * L;
        Rect box{cell.left, top, cell.right, top + L};
        int baseline = top + L / 2 + half;
        int x = CardLayout::CellTextX(cell, u);
        Clip(box);
        switch (cell.align) {
        case CardLayout::ListCell::kLeft:
            Text(x, baseline, cell.text, TA_LEFT | TA_BOTTOM);
            break;
        case CardLayout::ListCell::kRight:
            Text(x, baseline, cell.text, TA_RIGHT | TA_BOTTOM);
            break;
        // The whole part is right-aligned and the fraction left-aligned at the same x, so the
        // decimal signs line up down the column.
        case CardLayout::ListCell::kSplit:
            Text(x, baseline, cell.text, TA_RIGHT | TA_BOTTOM);
            Text(x, baseline, cell.fraction, TA_LEFT | TA_BOTTOM);
            break;
        }
        Unclip();
    }
    // y moves past all the card's rows, and a line across the page width closes the card.
    y += list.rows * L;
    m_dc->MoveTo(0, Y(y));
    m_dc->LineTo(m_page.w, Y(y));
    return y;
}

// ---- card sheets --------------------------------------------------------------

void CCardPrinter::DrawCardHeader(int boxes)
{
    CardLayout::Head head = CardLayout::CardHead(*this, *m_current, m_page);
    DrawFrame(head.frame);
    m_dc->SelectFont(m_font8);
    Text(m_page.w / 2, head.titleBaseline, CardLayout::Title(*this, *m_current, m_types), TA_CENTER | TA_BOTTOM);
    Text(0, head.titleBaseline, CardLayout::kWebAddress, TA_LEFT | TA_BOTTOM);
    Text(m_page.w, head.titleBaseline, CardLayout::PrintTime(platform::Now()), TA_RIGHT | TA_BOTTOM);
    for (const CardLayout::TextBox& box : head.boxes)
        DrawBox(box);
    if (!head.commentLines.empty()) {
        m_dc->SelectFont(m_font8);
        for (size_t i = 0; i < head.commentLines.size(); ++i)
            Text(head.commentX, head.commentTop + static_cast<int>(i) * 4 * u, head.commentLines[i], TA_LEFT | TA_TOP);
    }
    m_gridArea = head.gridArea;
    // The grid is chosen from the number of boxes; only inner lines are drawn, at even divisions.
    // With a width of 700 and 2 columns, the one line is at left + 350.
    m_grid = CardLayout::GridOf(boxes);
    const Rect& a = m_gridArea;
    for (int c = 1; c < m_grid.columns; ++c) {
        int x = a.left + c * a.Width() / m_grid.columns;
        m_dc->MoveTo(x, Y(a.top));
        m_dc->LineTo(x, Y(a.bottom));
    }
    for (int r = 1; r < m_grid.rows; ++r) {
        int y = a.top + r * a.Height() / m_grid.rows;
        m_dc->MoveTo(a.left, Y(y));
        m_dc->LineTo(a.right, Y(y));
    }
    m_dc->SetTextAlign(TA_BOTTOM);
}

void CCardPrinter::DrawSeries(int series, int k)
{
    // Box k of the grid is split into picture and table parts and stored in m_box, which
    // DrawTarget, DrawShots, DrawSeriesTable and FaceX/FaceY all read. The target is drawn first
    // so the shots lie on top of it.
    m_box = CardLayout::SplitBox(CardLayout::BoxRect(m_gridArea, m_grid, k), u);
    int level = CardPicture::ZoomLevel(*m_current, series, zoomLevels, m_types);
    DrawTarget(level, series);
    DrawShots(series);
    DrawSeriesTable(series);
}

void CCardPrinter::DrawSeriesTable(int series)
{
    const PrintCard& card = *m_current;
    int counted = 0;
    // The table is sized by the number of shots that count for this series.
    for (const PrintShot& shot : card.shots)
        if (card.Counts(shot, series))
            ++counted;
    CardLayout::SeriesTable table = CardLayout::TableOf(m_box, counted, u);
    m_dc->SelectPen(m_pen1);
    for (const Rect& frame : table.thinFrames)
        DrawFrame(frame);
    m_dc->SelectPen(m_pen2);

    std::string sample(CardLayout::TableSample(card.showTimes != 0));
    int maxWidth = table.tall ? table.columnWidth : table.area.Width();
    // For each size it tries, the callback selects that font and measures the sample text. Those
    // tried fonts are left selected, so the table font is built again and selected afterwards.
    int points = CardLayout::FitPoints(
        [&](int p) {
            m_dc->SelectFont(m_dc->PointFont(p * 10, "Arial"));
            Size size = m_dc->GetTextExtent(sample);
            return platform::Point{size.cx, size.cy};
        },
        maxWidth, table.rowHeight);
    m_tableFont = m_dc->PointFont(std::max(points, 1) * 10, "Arial");
    m_dc->SelectFont(m_tableFont);

    Text(m_box.box.left, m_box.box.top, FieldText(card.seriesName[series], PrintCard::kTextSize), TA_LEFT | TA_TOP);
    // A negative target index means the series has no target name.
    if (card.seriesTarget[series] >= 0) {
        m_dc->SelectFont(m_font8);
        Text(m_box.box.left, m_box.box.bottom, m_types.GetName(card.seriesTarget[series]), TA_LEFT | TA_BOTTOM);
        m_dc->SelectFont(m_tableFont);
    }

    int top = m_types.GetMaxValue(card.SeriesTargetType(series)) / 100;
    int i = 0;
    for (const PrintShot& shot : card.shots) {
        // The table holds at most ten shot rows; any further counting shots are not drawn.
        if (i >= 10)
            break;
        if (!card.Counts(shot, series))
            continue;
        DrawShotRow(table.ShotCell(i++), shot, card.valueSystem[series], top);
    }
    // Both sum boxes use two decimals when valueSystem[1] is 6, and one otherwise.
    int decimals = card.valueSystem[1] == 6 ? 2 : 1;
    DrawSumBox(table.sum, captions[kSeriesSum], card.seriesSum[series], decimals);
    DrawSumBox(table.total, captions[kTotal], card.runningTotal[series], decimals);
}

void CCardPrinter::DrawShotRow(const Rect& cell, const PrintShot& shot, int valueSystem, int top)
{
    const PrintCard& card = *m_current;
    CardLayout::ShotRowPlaces places = CardLayout::ShotRow(cell, XHeight());
    std::string label = CardLayout::ShotLabel(card.showTimes != 0, shot.time, shot.number, decimalSign);
    CardLayout::ValueParts value = CardLayout::ValueText(shot.value, valueSystem, top, decimalSign);
    // The texts are clipped to the cell, but the arrow is drawn after Unclip, so the cell edge
    // does not cut it.
    Clip(cell);
    Text(places.labelRight, places.baseline, label, TA_RIGHT | TA_BOTTOM);
    Text(places.valueX, places.baseline, value.whole, TA_RIGHT | TA_BOTTOM);
    Text(places.valueX, places.baseline, value.fraction, TA_LEFT | TA_BOTTOM);
    Unclip();
    m_dc->SelectPen(m_pen2);
    for (const CardLayout::Segment& s : CardLayout::Arrow(cell, shot.x, shot.y, m_scale, u)) {
        m_dc->MoveTo(s.from.x, Y(s.from.y));
        m_dc->LineTo(s.to.x, Y(s.to.y));
    }
}

void CCardPrinter::DrawSumBox(const Rect& r, const std::string& caption, int value, int decimals)
{
    m_dc->SelectPen(m_pen1);
    DrawFrame(r);
    m_dc->SelectPen(m_pen2);
    m_dc->SelectFont(m_tableFont);
    // The baseline is centred in the box the same way as in the list cells.
    int baseline = (r.top + r.bottom) / 2 + XHeight() / 2;
    Clip(r);
    Text(r.left + u / 2, baseline, caption, TA_LEFT | TA_BOTTOM);
    Text(r.right - u / 2, baseline, CardLayout::SumText(value, decimals, decimalSign), TA_RIGHT | TA_BOTTOM);
    Unclip();
}

// ---- card pictures for the web ---------------------------------------------------

std::string CCardPrinter::PictureName(const PrintCard& card, int sheet) const
{
    std::string event = EventName();
    // SafeFileName also turns '.' into '_'. outputFolder is joined as given, with no separator
    // added. Relay 3, lane 12, sheet 2 gives "<folder><event>_3_12_p2.png".
    CTextUtil::SafeFileName(event);
    char name[64];
    if (sheet <= 0)
        std::snprintf(name, sizeof name, "_%d_%d.png", card.relay, card.lane);
    else
        std::snprintf(name, sizeof name, "_%d_%d_p%d.png", card.relay, card.lane, sheet);
    return outputFolder + event + name;
}

int CCardPrinter::SavePng()
{
    // The counters are reset before the empty check, so an empty list reports no pictures and a
    // cardCounter of -1.
    cardCounter = -1;
    picturesSaved = picturesUnchanged = 0;
    pictureFiles.clear();
    if (m_first == nullptr)
        return kEmpty;
    // The folder listed once for the pass: a new picture's name is found
    // missing from the listing, not by reading the folder of thousands of
    // pictures again, and what killed writers left is swept once.
    const std::string folder = outputFolder.empty() ? "." : outputFolder;
    // A listing is made for the folder only when KeptListing::Of finds none for it; the optional
    // keeps that listing alive until SavePng returns.
    std::optional<KeptListing> listing;
    if (!KeptListing::Of(NativePath(folder)))
        listing.emplace(folder);
    // Made at the first sheet that must be drawn: a pass over unchanged
    // cards draws nothing.
    CBitmapDC bitmap;
    // A web pass makes thousands of pictures: packing them is the most of
    // their cost.
    bitmap.SetPngPacking(CBitmapDC::PngPacking::Quick);
    // The bitmap is created at most once per pass. If creation fails, every sheet that needs
    // drawing is skipped, but unchanged sheets are still counted and listed.
    bool tried = false, made = false;
    m_dc = &bitmap;
    cardCounter = 0;
    // Only the first 30 characters of the language are passed on.
    m_types.SetLanguage(language.substr(0, 30).c_str());
    for (m_current = m_first; m_current != nullptr; m_current = m_current->next) {
        ++cardCounter;
        int sheets = CountSheets();
        std::vector<int> series = CardLayout::SeriesInUse(*m_current);
        size_t next = 0;
        for (int i = 0; i < sheets; ++i) {
            const size_t first = next;
            // next moves on by this sheet's count, which is treated as 0 when negative and capped
            // at the number of series. With five series and counts {4,4}, sheet 1 draws series 0
            // to 3 and sheet 2 draws only series 4.
            next = std::min(next + static_cast<size_t>(std::max(m_sheetCounts[i], 0)), series.size());
            // A card of fewer than two sheets gets sheet number 0, which means a name without
            // "_p".
            const std::string name = PictureName(*m_current, sheets < 2 ? 0 : i + 1);
            // The file holds this sheet already when it carries the digest of
            // what the sheet is drawn from; one deleted or changed since is
            // drawn anew.
            const std::string digest = SheetDigest(*this, *m_current, i, kPictureWidth, kPictureHeight);
            if (CBitmapDC::StoredDigest(name) == digest) {
                ++picturesUnchanged;
                pictureFiles.push_back(name);
                continue;
            }
            if (!tried) {
                tried = true;
                made = bitmap.Create(kPictureWidth, kPictureHeight);
                if (made)
                    bitmap.Clear(kWhite);
            }
            // A picture that cannot be made or written is passed over; the next goes on.
            if (!made)
                continue;
            BeginPage(true);
            DrawCardHeader(m_sheetCounts[i]);
            for (size_t k = first; k < next; ++k)
                DrawSeries(series[k], static_cast<int>(k - first) + 1);
            EndPage();
            // The digest is saved with the picture, so the next pass can recognise it. A picture
            // that fails to save is neither counted nor listed.
            if (bitmap.SaveAsPng(name, true, false, 0, digest)) {
                ++picturesSaved;
                pictureFiles.push_back(name);
            }
            // The mapping and origin that BeginPage set are reset before the bitmap is whitened
            // for the next sheet.
            bitmap.SetMapMode(MM_TEXT);
            bitmap.SetViewportOrg(0, 0);
            bitmap.Clear(kWhite);
        }
    }
    // The cards stay in the list after this pass; only the drawing pointers are cleared.
    m_current = nullptr;
    m_dc = nullptr;
    return kPrinted;
}
