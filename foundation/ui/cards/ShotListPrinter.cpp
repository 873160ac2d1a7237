/*
 * Prints a card's shot list as a paged document. The two Print overloads choose or check a printer
 * and pass its target to PrintTo. PrintTo opens the document on a DrawSurface in tenths of a
 * millimetre, works out the page geometry and fonts, and walks the list of lines that
 * ShotListLayout plans from the shot order. Each planned line is a page head (DrawHead), a series
 * heading or a row of shot fields. The result state and the comment lines follow the last row.
 * m_dc points at the surface only while PrintTo runs, and Text, Frame and DrawHead draw through
 * it.
 */
#include "foundation/ui/cards/ShotListPrinter.h"

#include "foundation/cards/CardLayout.h"
#include "foundation/text/FieldText.h"
#include "platform/system/Clock.h"
#include "platform/ui/draw/PrintJob.h"

#include <cstdio>

using namespace platform;

namespace {

// The log's document name, whatever the caller set.
constexpr const char* kDocumentName = "Log";
constexpr int kFoot = 50;  // the foot strip, 5 mm
constexpr int kHeadPoints = 120;            // tenths of a point
// The smallest heading size HeadingTenths may settle on, in the same tenths of a point as
// kHeadPoints.
constexpr int kSmallestHeadingPoints = 50;


}  // namespace

// Asks the user for a printer. A cancelled choice gives kCancelled and any other failure gives
// kNoPrinter, so the caller can tell the two apart.
int CShotListPrinter::Print(const CardRecord& card, const NameRecord*, const ShotListRecord& shots)
{
    PrintJob job;
    if (!job.ChoosePrinter())
        return job.Cancelled() ? kCancelled : kNoPrinter;
    return Print(job, card, shots);
}

// For a job whose printer is already chosen; without one it returns kNoPrinter and draws nothing.
int CShotListPrinter::Print(PrintJob& job, const CardRecord& card, const ShotListRecord& shots)
{
    if (!job.HasPrinter())
        return kNoPrinter;
    return PrintTo(*job.Target(), card, shots);
}

// Positions are given downwards from the page top, but under MM_LOMETRIC logical y grows upwards,
// so y is negated. An empty text draws nothing and leaves the alignment as it was.
void CShotListPrinter::Text(int x, int y, std::string_view text, unsigned align)
{
    if (text.empty())
        return;
    m_dc->SetTextAlign(align);
    m_dc->TextOut(x, -y, text);
}

// An outline only, drawn as one closed path from the first corner round to it again, with no fill.
void CShotListPrinter::Frame(int x1, int y1, int x2, int y2)
{
    m_dc->MoveTo(x1, -y1);
    m_dc->LineTo(x1, -y2);
    m_dc->LineTo(x2, -y2);
    m_dc->LineTo(x2, -y1);
    m_dc->LineTo(x1, -y1);
}

// Each page head has a frame from p.t to p.t + 101 holding two text lines, at 50 and 100 below the
// top. A rule at p.t + 251 closes the caption block, and a strip kFoot high at the page bottom
// holds the footer text, the web address and the print time.
void CShotListPrinter::DrawHead(const CardRecord& card)
{
    const ShotListLayout::Page& p = m_page;
    const auto& x = p.x;
    m_dc->SelectFont(m_headFont);
    Frame(p.m, p.t, p.W, p.t + 101);
    Frame(p.m, p.H - kFoot, p.W, p.H);
    m_dc->MoveTo(p.m, -(p.t + 251));
    m_dc->LineTo(p.W, -(p.t + 251));

    // snprintf cuts captions that are too long at the 128-byte buffer instead of writing past it.
    char first[128];
    std::snprintf(first, sizeof first, "%s %4d %s %3d", relayCaption.c_str(), card.relay, laneCaption.c_str(),
                  card.lane);
    Text(p.F, p.t + 50, first, TA_LEFT | TA_BOTTOM);
    Text(p.F + p.W / 5, p.t + 50, headText3, TA_LEFT | TA_BOTTOM);
    Text(p.W - 5, p.t + 50, headText1, TA_RIGHT | TA_BOTTOM);
    Text(p.F, p.t + 100, headText4 + " - " + headText5, TA_LEFT | TA_BOTTOM);
    Text(p.W - 5, p.t + 100, headText2, TA_RIGHT | TA_BOTTOM);

    Text(p.F, p.H - 1, footerText, TA_LEFT | TA_BOTTOM);
    Text(p.W / 2, p.H - 1, CardLayout::kWebAddress, TA_CENTER | TA_BOTTOM);
    Text(p.W - 5, p.H - 1, CardLayout::PrintTime(platform::Now()), TA_RIGHT | TA_BOTTOM);

    const int captions = p.t + 175;
    // One size for every heading: the head's, or the largest below it at
    // which each fits its column, so that no heading runs into the next one
    // and none stands out smaller than the others.
    const std::vector<ShotListLayout::Heading> headings = ShotListLayout::Headings(*this, p);
    const int tenths = ShotListLayout::HeadingTenths(
        headings, kHeadPoints, kSmallestHeadingPoints, [this](std::string_view text, int size) {
            m_dc->SelectFont(m_dc->PointFont(size, "Arial"));
            return m_dc->GetTextExtent(text).cx;
        });
    // The measuring lambda leaves the last size it tried selected, so the chosen size has to be
    // selected again before the headings are drawn.
    m_dc->SelectFont(m_dc->PointFont(tenths, "Arial"));
    auto measure = [this](std::string_view text) { return m_dc->GetTextExtent(text).cx; };
    // Each heading is shortened by HeadingInRoom to the room it has at the chosen size. It is
    // aligned right or left as its column's values are.
    for (const ShotListLayout::Heading& h : headings)
        Text(h.x, captions, ShotListLayout::HeadingInRoom(h, measure), (h.right ? TA_RIGHT : TA_LEFT) | TA_BOTTOM);

    m_dc->SelectFont(m_rowFont);
    // The unit line under the x, y, radius and band columns. Each "mm" is right-aligned at the
    // same x as that column's row values.
    for (int column : {3, 4, 5, 12})
        Text(x[column], p.t + 225, "mm", TA_RIGHT | TA_BOTTOM);
}

// Attach failure returns kNoPrinter. StartDoc failure detaches and clears m_dc before returning
// kFailed. Otherwise the result is kPrinted only when EndDoc reports success.
int CShotListPrinter::PrintTo(platform::DrawTarget& target, const CardRecord& card, const ShotListRecord& shots)
{
    DrawSurface dc;
    if (!dc.Attach(&target))
        return kNoPrinter;
    m_dc = &dc;
    documentName = kDocumentName;
    if (dc.StartDoc(documentName) <= 0) {
        dc.Detach();
        m_dc = nullptr;
        return kFailed;
    }
    // MM_LOMETRIC makes one logical unit 0.1 mm, so kFoot, the layout offsets and the font
    // placements are all in tenths of a millimetre.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetTextAlign(TA_BOTTOM);
    dc.SetBkMode(TRANSPARENT);
    // The printable area and the physical offset come in device pixels. They are converted to
    // logical units before PageOf builds the page from them.
    DeviceCaps caps = dc.GetDeviceCaps();
    Size area{caps.horzRes, caps.vertRes};
    dc.DPtoLP(area);
    Size offset{caps.physicalOffsetX, caps.physicalOffsetY};
    dc.DPtoLP(offset);
    m_page = ShotListLayout::PageOf(area.cx, area.cy, offset.cx, offset.cy);
    m_headFont = dc.PointFont(kHeadPoints, "Arial");
    // Rows are set at 8 pt on a landscape page and 6 pt on a portrait one (80 and 60 tenths of a
    // point).
    m_rowFont = dc.PointFont(m_page.landscape ? 80 : 60, "Arial");
    // The font selected before printing is kept and put back before EndDoc.
    DrawFont previous = dc.SelectFont(m_rowFont);
    dc.SelectPen({PenStyle::Solid, 0, Rgb(0, 0, 0)});

    // BuildShotOrder fills one entry per slot, and PlanOf lays out the rows in that order.
    uint8_t order[CDataComp::kSlots];
    CDataComp::BuildShotOrder(shots, order, mode == 129);
    ShotListLayout::Plan plan = ShotListLayout::PlanOf(shots, order, m_page.rowsPerPage);

    const ShotListLayout::Page& p = m_page;
    const auto& x = p.x;
    // Page 1 is started before the loop and the counter starts at 1, so only a line planned for
    // another page ends the current page and starts the next.
    dc.StartPage();
    int page = 1;
    for (const ShotListLayout::Line& line : plan.lines) {
        if (line.page != page) {
            dc.EndPage();
            dc.StartPage();
            page = line.page;
        }
        switch (line.kind) {
        case ShotListLayout::Line::kHead:
            DrawHead(card);
            break;
        case ShotListLayout::Line::kHeading:
            // DrawHead leaves the heading font selected, so each heading and row selects the row
            // font again.
            dc.SelectFont(m_rowFont);
            Text(p.F, p.t + line.y, SeriesName(line.series), TA_LEFT | TA_BOTTOM);
            break;
        case ShotListLayout::Line::kRow: {
            dc.SelectFont(m_rowFont);
            ShotListLayout::RowTexts row =
                ShotListLayout::Row(*this, m_values, card, shots, line.slot, line.series, line.r, line.first);
            const int y = p.t + line.y;
            Text(p.m, y, row.mark, TA_LEFT | TA_BOTTOM);
            Text(x[0], y, row.number, TA_LEFT | TA_BOTTOM);
            // The value is right-aligned at the midpoint between column edges 1 and 2.
            Text((x[1] + x[2]) / 2, y, row.value, TA_RIGHT | TA_BOTTOM);
            Text(x[3], y, row.x, TA_RIGHT | TA_BOTTOM);
            Text(x[4], y, row.y, TA_RIGHT | TA_BOTTOM);
            Text(x[5], y, row.radius, TA_RIGHT | TA_BOTTOM);
            Text(x[6], y, row.date, TA_RIGHT | TA_BOTTOM);
            Text(x[7], y, row.time, TA_RIGHT | TA_BOTTOM);
            Text(x[8], y, row.turn, TA_RIGHT | TA_BOTTOM);
            Text(x[9], y, row.temperature, TA_RIGHT | TA_BOTTOM);
            Text(x[10], y, row.sensors, TA_RIGHT | TA_BOTTOM);
            Text(x[11], y, row.hardware, TA_RIGHT | TA_BOTTOM);
            Text(x[12], y, row.band, TA_RIGHT | TA_BOTTOM);
            // Remarks start 2 mm right of the band column and run left-aligned to the end of the
            // line.
            Text(x[12] + 20, y, row.remarks, TA_LEFT | TA_BOTTOM);
            break;
        }
        }
    }

    // The result state and the comment below the last row. A comment that
    // would run into the foot goes on on a new page rather than off the paper.
    dc.SelectFont(m_rowFont);
    // The result line sits 7 mm below the last row's bottom. Only resultState 1 to 4 prints one of
    // resultTexts; any other state prints nothing there.
    int y = plan.lastBottom + 70;
    if (card.resultState >= 1 && card.resultState <= 4)
        Text(p.F, p.t + y, resultTexts[card.resultState - 1], TA_LEFT | TA_BOTTOM);
    for (const std::string& line : CardLayout::CommentLines(FieldText(shots.comment, sizeof shots.comment))) {
        // Checked before each comment line: a line whose baseline falls within 1 mm of the foot
        // strip starts a new page with its own head. There y restarts at 275, below the "mm" line
        // at 225 and the rule at 251.
        if (p.t + y > p.H - kFoot - 10) {
            dc.EndPage();
            dc.StartPage();
            DrawHead(card);
            dc.SelectFont(m_rowFont);
            y = 275;
        }
        Text(x[2], p.t + y, line, TA_LEFT | TA_BOTTOM);
        // Comment lines are 3.5 mm apart.
        y += 35;
    }
    dc.EndPage();
    dc.SelectFont(previous);
    int done = dc.EndDoc();
    dc.Detach();
    m_dc = nullptr;
    return done > 0 ? kPrinted : kFailed;
}
