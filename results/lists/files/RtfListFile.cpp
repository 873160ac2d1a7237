// The RTF list file: A4 portrait with 1 cm margins, each definition a table
// (in a section of its own unless compact), with the printout's page header
// and footer as RTF header and footer groups when asked for.
#include "results/lists/files/RtfListFile.h"

#include "results/lists/files/CellText.h"
#include "results/lists/files/ListFiles.h"

#include <algorithm>
#include <cstdio>

namespace results {
namespace {

// The width between the margins, in twips.
constexpr int kTableWidth = 10771;

// The table's width comes from the page: A4 paper is 11905 twips wide, less two 567-twip (1 cm)
// margins, which gives kTableWidth 10771. The fonts are f0 Arial, f1 Courier New and f2 Times New
// Roman, the numbers FontWord returns. The final "{" opens the first definition's group, which
// RtfListFile closes after it.
constexpr const char* kPrologue =
    "{\\rtf1\\ansi \\deflang1033\\deff0\r\n{\\fonttbl\r\n"
    "{\\f0\\fswiss\\fcharset0 Arial;}\r\n"
    "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}\r\n"
    "{\\f2\\froman\\fprq2\\fcharset0 Times New Roman;}\r\n}\r\n"
    "\\notabind\\paperw11905\\paperh16837\\margl567\\margr567\\margt567\\margb567\\"
    "viewkind1\\lytprtmet\\subfontbysize \\headery567\\footery567\r\n{\r\n";

// A row definition that is left-aligned, with a 100-twip gap between cells, and kept on one page.
constexpr const char* kHeaderRow = "\\trowd \\trql\\trgaph100\\trkeep\r\n";
// Borders on all four sides; the cell's right edge follows \cellx.
constexpr const char* kCaptionBox = "\\clbrdrb\\brdrth\\clbrdrt\\brdrth\\clbrdrl\\brdrth\\clbrdrr\\brdrth\\cellx";
// These are the right edges of the caption cells, in twips, and the last of each ends at the table
// width. Seven cells hold header cells 7–13 of a 13-column header, and nine cells hold 7–15.
constexpr int kSevenCaptionEdges[] = {430, 1077, 4769, 5199, 8185, 9047, 10771};
constexpr int kNineCaptionEdges[] = {430, 1077, 4092, 4739, 5493, 7755, 8502, 9263, 10771};

// Fonts not in the prologue's table fall back to f0 (Arial).
const char* FontWord(const std::string& face)
{
    if (face == "Courier New")
        return "f1";
    if (face == "Times New Roman")
        return "f2";
    return "f0";
}

// Right wins when both the right and centre bits are set.
const char* AlignWord(int align)
{
    if (align & kAlignRight)
        return "qr";
    if (align & kAlignCentre)
        return "qc";
    return "ql";
}

}  // namespace

// The header group holds three two-cell rows for header cells 1–6, all in Times (f2) at 14 pt (\fs
// is in half-points). Cell 4 is bold, and cells 5 and 6 are bold with a rule under them.
void RtfPageHeader(std::string& out, const ListDef& def, bool captions)
{
    auto cell = [&](int c) { return RtfText(HeaderCell(def, c)) + "\r\n"; };
    out += "{\\header \\fs24\\pard \\fs24\r\n";
    out += kHeaderRow;
    out += "\\cellx5924\r\n\\cellx10771\r\n";
    out += "\\pard \\f2\\fs28\\intbl\\ql\r\n" + cell(1) + "\\cell\r\n";
    out += "\\pard \\f2\\fs28\\intbl\\qr\r\n" + cell(2) + "\\cell\\pard\\intbl\\row\r\n";
    out += kHeaderRow;
    out += "\\cellx4308\r\n\\cellx10771\r\n";
    out += "\\pard \\f2\\fs28\\intbl\\ql\r\n" + cell(3) + "\\cell\r\n";
    out += "\\pard \\f2\\fs28\\b\\intbl\\qr\r\n" + cell(4) + "\\cell\\pard\\b0\\intbl\\row\r\n";
    out += kHeaderRow;
    out += kHeaderRow;
    out += "\\clbrdrb\\brdrs\\brdrw32\\brdrcf2\\cellx6463\r\n";
    out += "\\clbrdrb\\brdrs\\brdrw32\\brdrcf2\\cellx10771\r\n";
    out += "\\pard \\f2\\fs28\\b\\intbl\\ql\r\n" + cell(5) + "\\cell\\pard\\b0\\intbl\r\n";
    out += "\\pard \\f2\\fs28\\b\\intbl\\qr\r\n" + cell(6) + "\\cell\\pard\\b0\\intbl\\row\r\n";
    // The caption line comes only when captions are asked for and the definition has more than
    // three header lines.
    if (captions && def.headerLines.size() > 3) {
        // The caption line: boxed cells of the result table's columns.
        const bool seven = def.headerColumns.size() == 13;
        if (!seven)
            out += std::string(kHeaderRow) + "\\cellx10771\r\n\\cell\\pard\\intbl\\row\r\n";
        out += kHeaderRow;
        if (seven) {
            for (int edge : kSevenCaptionEdges)
                out += kCaptionBox + std::to_string(edge) + "\r\n";
        } else {
            for (int edge : kNineCaptionEdges)
                out += kCaptionBox + std::to_string(edge) + "\r\n";
        }
        const int last = seven ? 13 : 15;
        for (int c = 7; c <= last; ++c)
            out += "\\pard \\f2\\fs20\\intbl\\qc\r\n" + cell(c) +
                   (c == last ? "\\cell\\pard\\intbl\\row\r\n" : "\\cell\r\n");
    }
    // Closes the \header group opened above.
    out += "\\pard\r\n}\r\n";
}

// Footer cells 1 and 2 are bold and centred at full width, with a rule above the first. Cells 3
// and 4 are 6 pt, one on the left and one on the right.
void RtfPageFooter(std::string& out, const ListDef& def)
{
    auto cell = [&](int c) { return RtfText(FooterCell(def, c)) + "\r\n"; };
    out += "{\\footer \\fs28\\pard \\fs28\r\n";
    out += kHeaderRow;
    out += "\\clbrdrt\\brdrs\\brdrw32\\brdrcf2\\cellx10771\r\n";
    out += "\\pard \\f2\\fs28\\b\\intbl\\qc\r\n" + cell(1) + "\\cell\\pard\\b0\\intbl\\row\r\n";
    out += kHeaderRow;
    out += "\\cellx10771\r\n";
    out += "\\pard \\f2\\fs28\\b\\intbl\\qc\r\n" + cell(2) + "\\cell\\pard\\b0\\intbl\\row\r\n";
    out += kHeaderRow;
    out += "\\cellx5385\r\n\\cellx10771\r\n";
    out += "\\pard \\f2\\fs12\\intbl\\ql\r\n" + cell(3) + "\\cell\\pard\\intbl\r\n";
    out += "\\pard \\f2\\fs12\\intbl\\qr\r\n" + cell(4) + "\\cell\\pard\\intbl\\row\r\n";
    out += "}\r\n";
}

namespace {

// The row and cell texts of every body line and column, kept in the model.
void PrepareBody(ListDef& def)
{
    // Cell edges add up the percentages and are cut down by integer division. With widths 20 and
    // 30, the edges are 10771*20/100 = 2154 and 10771*50/100 = 5385. The strings are kept in the
    // model, so RtfBody only joins them.
    for (size_t l = 1; l <= def.bodyLines.size(); ++l) {
        ReportLine& line = def.bodyLines[l - 1];
        line.rowStart = "\\pard \\trowd \\trql\\trgaph30\\trkeep\r\n";
        line.rowEnd = "\\row\r\n";
        // An underlined line puts a bottom rule on each of its cells.
        const char* border = line.underline ? "\\clbrdrb\\brdrs\\brdrw32\\brdrcf2" : "";
        ColumnRange range = LineColumns(def, static_cast<int>(l));
        int percent = 0;
        for (int c = range.first; c < range.first + range.count; ++c) {
            ReportColumn& column = def.bodyColumns[static_cast<size_t>(c) - 1];
            percent += column.widthPercent;
            char text[96];
            std::snprintf(text, sizeof text, "%s\\cellx%d\r\n", border, kTableWidth * percent / 100);
            column.cellDefinition = text;
            std::snprintf(text, sizeof text, "\\pard \\%s\\fs%d\\intbl\\%s\r\n", FontWord(column.face),
                          2 * column.pointSize, AlignWord(column.align));
            column.cellStart = text;
            column.cellEnd = "\\cell\r\n";
        }
    }
}

}  // namespace

// PrepareBody runs on every call, so column changes made after the last call still take effect.
// firstRow is 1-based, and values below 1 start at row 1. In each RTF row every \cellx definition
// must come before the cell texts, hence the two loops.
void RtfBody(std::string& out, ListDef& def, int firstRow)
{
    PrepareBody(def);
    for (size_t r = static_cast<size_t>(std::max(firstRow, 1)) - 1; r < def.bodyRows.size(); ++r) {
        const ReportRow& row = def.bodyRows[r];
        for (size_t l = 1; l <= def.bodyLines.size(); ++l) {
            const ReportLine& line = def.bodyLines[l - 1];
            ColumnRange range = LineColumns(def, static_cast<int>(l));
            out += line.rowStart;
            for (int c = range.first; c < range.first + range.count; ++c)
                out += def.bodyColumns[static_cast<size_t>(c) - 1].cellDefinition;
            for (int c = range.first; c < range.first + range.count; ++c) {
                const ReportColumn& column = def.bodyColumns[static_cast<size_t>(c) - 1];
                out += column.cellStart;
                // Only the cell's text is written; RTF cells carry no link.
                AppendRtfText(out, CellOf(row, c));
                out += "\r\n";
                out += column.cellEnd;
            }
            out += line.rowEnd;
        }
    }
}

namespace {

// The press list's running text: headings in bold, then place, name, club
// and result of each row, one paragraph per heading.
void RunningText(std::string& out, const ListDef& def)
{
    // previousCell3 points to the previous row's club cell inside def.bodyRows. The pointer stays
    // valid because nothing changes the rows during the loop.
    const std::string* previousCell3 = nullptr;
    bool first = true;
    for (const ReportRow& row : def.bodyRows) {
        const std::string& place = CellOf(row, 1);
        const std::string& name = CellOf(row, 2);
        const std::string& club = CellOf(row, 3);
        const std::string& result = CellOf(row, 4);
        // A row with neither a place nor a club is a heading: its name in bold, then a colon.
        // Every heading after the first opens a new paragraph.
        if (place.empty() && club.empty()) {
            out += first ? "\\pard\\f0\\fs20\\b\r\n" + RtfText(name) + ":\\b0 "
                         : "\\par\r\n\\pard\\f0\\fs20\\b\r\n" + RtfText(name) + ": \\b0 ";
        } else {
            // "(" opens a parenthesis with no comma before it, and "1" or "eo 1" starts a run with
            // no comma. Any other place gets ", " before it. A row with no place gets a comma only
            // when the previous row had a club, so none follows straight after a heading.
            if (place == "(")
                out += "(";
            else if (place == "1" || place == "eo 1")
                out += RtfText(place) + ". ";
            else if (!place.empty())
                out += ", " + RtfText(place) + ". ";
            else if (previousCell3 != nullptr && !previousCell3->empty())
                out += ", ";
            if (!name.empty())
                out += RtfText(name) + ", ";
            if (!club.empty())
                out += RtfText(club) + " ";
            if (!result.empty())
                out += RtfText(result);
        }
        previousCell3 = &club;
        first = false;
    }
    // Closes the last paragraph.
    out += "\\par";
}

}  // namespace

// Each definition after the first opens its own group. It also starts a new section with its own
// page header and footer, unless the options are compact and the definition is not a file page. A
// press list writes only the running text. When the header option is off and the definition is not
// a file page, header cells 5 and 6 become one bold line above the table.
std::string RtfListFile(std::vector<ListDef>& defs, const RtfFileOptions& options)
{
    std::string out = kPrologue;
    for (size_t d = 0; d < defs.size(); ++d) {
        ListDef& def = defs[d];
        if (d > 0)
            out += options.compact && !def.filePage ? "{\r\n" : "{\r\n\\sect\r\n\\sectd\r\n";
        if (options.pressList) {
            RunningText(out, def);
        } else {
            if (options.header || def.filePage)
                RtfPageHeader(out, def, true);
            else if (!def.headerRows.empty())
                out += "\\pard \\fs28 \\b\r\n" + RtfText(HeaderCell(def, 5)) + " " + RtfText(HeaderCell(def, 6)) +
                       "\r\n\\par \\b0\r\n";
            if (options.footer || def.filePage)
                RtfPageFooter(out, def);
            RtfBody(out, def, 1);
        }
        out += "}\r\n";
    }
    // Closes the \rtf1 group opened in the prologue.
    out += "}\r\n";
    return out;
}

}  // namespace results
