// The fixed layouts of the result lists of organisation types 2 and 6: a
// plain line of 7 columns, the three lines of a half or full match (prone,
// standing, kneeling; 27 columns), and their variants for a combined final
// list of all participants (17 and 32 columns), whose first eight rows show
// the final too. A list may end with its print and protest times.
#include "results/lists/resultlists/FixedLayout.h"

#include "platform/system/Clock.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListBuild.h"
#include "results/lists/resultlists/ResultCells.h"
#include "results/lists/resultlists/ResultListCodes.h"

namespace results {
namespace {

// Face given to the columns whose table entry asks for Courier; Apply leaves the face of every
// other column as it was.
constexpr const char* kCourier = "Courier New";

// The rows of a final list that show the final.
constexpr int kFinalRows = 8;
// Minutes after the list is made until the print and the protest time.
constexpr int kPrintMinutes = 2;
// ClockText adds these to the time the rows are made: a list made at 14:05 shows "Print time :
// 14:07" and "Protest time : 14:27".
constexpr int kProtestMinutes = 22;

// One column of a fixed layout: its number, its line, the characters it is sized for, its
// alignment and its share of the row's width in percent.
struct FixedColumn {
    int column;  // from 1
    int line;
    int fitChars;
    int align;
    int widthPercent;
    bool courier;
    bool bold;
};

// Short names so that each table entry below stays on one line.
constexpr int L = kAlignLeft, R = kAlignRight, C = kAlignCentre;

// Columns 1 to 7 of the plain and the final layout (3 and 4 depend on how
// shooters are represented).
constexpr FixedColumn kPlain[] = {
    {1, 1, 3, R, 4, false, false},   {2, 1, 4, R, 6, false, false},  {3, 1, 22, L, 28, false, false},
    {4, 1, 4, L, 6, false, false},   {5, 1, 24, C, 32, true, false}, {6, 1, 6, R, 8, true, true},
    {7, 1, 11, L, 16, false, false},
};
constexpr FixedColumn kFinalRest[] = {
    {8, 2, 3, R, 4, false, false},   {9, 2, 4, R, 6, false, false},    {10, 2, 57, R, 66, true, false},
    {11, 2, 6, R, 8, true, true},    {12, 2, 11, L, 16, false, false}, {13, 3, 3, R, 4, false, false},
    {14, 3, 4, R, 6, false, false},  {15, 3, 22, L, 66, false, false}, {16, 3, 6, R, 8, true, true},
    {17, 3, 11, L, 16, false, false},
};
// One line of a match layout, by position 1 to 9.
constexpr FixedColumn kMatchLine[] = {
    {1, 0, 3, R, 4, false, false},  {2, 0, 4, R, 6, false, false}, {3, 0, 22, L, 28, false, false},
    {4, 0, 4, L, 6, false, false},  {5, 0, 5, L, 7, false, false}, {6, 0, 16, C, 21, true, false},
    {7, 0, 4, R, 7, true, false},   {8, 0, 5, R, 7, true, true},   {9, 0, 11, L, 14, false, false},
};
// As kMatchLine, but the name and remark columns each give one character to the two total columns,
// for the 32-column final match.
constexpr FixedColumn kFinalMatchLine[] = {
    {1, 0, 3, R, 4, false, false},  {2, 0, 4, R, 6, false, false}, {3, 0, 21, L, 28, false, false},
    {4, 0, 4, L, 6, false, false},  {5, 0, 5, L, 7, false, false}, {6, 0, 16, C, 21, true, false},
    {7, 0, 5, R, 7, true, false},   {8, 0, 6, R, 8, true, true},   {9, 0, 10, L, 13, false, false},
};
// The fourth line of the final match: the final's shots in column 29, their sum in 30 and the
// final total in 31.
constexpr FixedColumn kFinalMatchFourth[] = {
    {28, 4, 3, R, 4, false, false}, {29, 4, 57, R, 68, false, false}, {30, 4, 5, R, 7, true, false},
    {31, 4, 6, R, 8, true, true},   {32, 4, 10, L, 13, false, false},
};

// Copies a table entry onto body column `column`, taking the line from the argument and not from
// f.line, so one match-line table can fill all three lines.
void Apply(ListDef& def, const FixedColumn& f, int column, int line)
{
    ReportColumn& c = Nth(def.bodyColumns, column);
    c.line = line;
    c.fitChars = f.fitChars;
    c.align = f.align;
    c.widthPercent = f.widthPercent;
    if (f.courier)
        c.face = kCourier;
    c.bold = f.bold;
}

// Replaces the body lines with one line per first column, then counts for each line the columns
// whose line number is that line's position, counting from 1.
void StartLines(ListDef& def, std::initializer_list<int> firstColumns)
{
    def.bodyLines.clear();
    for (int first : firstColumns) {
        ReportLine line;
        line.firstColumn = first;
        def.bodyLines.push_back(line);
    }
    for (ReportLine& line : def.bodyLines) {
        line.columnCount = 0;
        for (const ReportColumn& c : def.bodyColumns)
            line.columnCount += c.line == static_cast<int>(&line - def.bodyLines.data()) + 1;
    }
}

// A club's short form in the match layouts: three characters, upper case.
std::string ShortClub(std::string club)
{
    // The cut comes before the case change, so only the three kept characters change: "Oslo"
    // becomes "OSL".
    if (club.size() > 3)
        club.resize(3);
    for (char& ch : club) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            ch = static_cast<char>(c - 32);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)  // the accented letters of Windows-1252
            ch = static_cast<char>(c - 32);
    }
    return club;
}

std::string ClockText(const platform::LocalTime& now, int minutesLater)
{
    // Wraps past midnight: 23:50 plus 22 minutes is 1452 minutes, and modulo 1440 that is 12,
    // shown as "00:12".
    const int minutes = (now.hour * 60 + now.minute + minutesLater) % (24 * 60);
    return Format("%02d:%02d", minutes / 60, minutes % 60);
}

}  // namespace

void FixedLayout::Layout(int list, int d, int listKind)
{
    // Reset first, so a missing event or a series source leaves Columns() at 0, and RowCells then
    // returns no cells.
    m_columns = 0;
    m_cardEvent = 0;
    m_entries = 4;
    m_firstCode = 0;
    m_list.SetupFooter(d);
    const int event = m_request.event;
    CDataEvent* e = m_comp.GetEvent(event);
    if (!e) {
        m_list.SetupHeader(d, 0);
        return;
    }
    CBVConfig& settings = e->Settings();
    // Only a combined list reads the group's prize settings; every other list kind reads the class
    // settings.
    const bool group = listKind == kListResultsCombined;
    const int source = ::ReadItem(e->Prizes(), group ? PrizeItems::GroupSource(list) : PrizeItems::ClassSource(list));
    if (!(source & kSourceSubEvent)) {
        m_list.SetupHeader(d, 0);
        return;  // no columns for a series
    }
    const bool separateFinal = ::ReadItem(settings, EventItems::kSeparateFinal) != 0;
    const std::string halfMatch = ResString(IDS_WORD_HALVMATCH), fullMatch = ResString(IDS_WORD_HELMATCH);
    auto isMatch = [&](const std::string& name) { return name == halfMatch || name == fullMatch; };
    int captions;
    // A separate final changes the layout only for a combined list; then the group's name, not the
    // sub-event's name, decides between match and plain.
    if (!group || !separateFinal) {
        const bool match = isMatch(::ReadItem(settings, EventItems::SubEventName(source & 0xFF)));
        m_columns = match ? 27 : 7;
        captions = match ? 9 : 7;
    } else {
        const bool match = isMatch(::ReadItem(e->Prizes(), PrizeItems::GroupName(list)));
        m_columns = match ? 32 : 17;
        captions = match ? 9 : 7;
    }

    // The event the source's first code names gives the cards.
    const std::string codes = ::ReadItem(settings, EventItems::SubSeries(source & 0xFF));
    // Read as an unsigned byte, so a code above 127 does not turn negative.
    m_firstCode = codes.empty() ? 0 : static_cast<uint8_t>(codes[0]);
    m_cardEvent = event;
    // A link code is followed by the number of the event it links to; m_cardEvent then names that
    // event for the remarks, totals and parts of the rows.
    if (IsLinkCode(static_cast<uint8_t>(m_firstCode)) && codes.size() > 1)
        m_cardEvent = static_cast<uint8_t>(codes[1]);
    // Two entries per match part only when the cards are the list's own and the source lists
    // exactly six codes; four in every other case.
    m_entries = m_cardEvent == event && codes.size() == 6 ? 2 : 4;

    m_list.SetupBody(m_columns, d, m_request.fontSize);
    m_list.SetupHeader(d, captions);
    ListDef& def = m_report.Def(d);
    const bool clubs = ::ReadItem(m_comp.Comp(), CompItems::kRepresent) != 0;
    switch (m_columns) {
    case 7:
    case 17:
        for (const FixedColumn& f : kPlain)
            Apply(def, f, f.column, 1);
        if (clubs) {
            // The name column then holds "name / club" and takes over the club column's 6 percent:
            // 28 + 6 = 34.
            Nth(def.bodyColumns, 3).widthPercent = 34;
            Nth(def.bodyColumns, 4).fitChars = 0;
            Nth(def.bodyColumns, 4).widthPercent = 0;
        }
        if (m_columns == 17)
            for (const FixedColumn& f : kFinalRest)
                Apply(def, f, f.column, f.line);
        if (!group && m_columns == 7)
            StartLines(def, {1});
        else
            StartLines(def, {1, 8, 13});
        break;
    default: {
        // Column l*9+j+1: position 5 of the second line is column 14.
        const FixedColumn* line = m_columns == 32 ? kFinalMatchLine : kMatchLine;
        for (int l = 0; l < 3; ++l)
            for (int j = 0; j < 9; ++j)
                Apply(def, line[j], l * 9 + j + 1, l + 1);
        if (m_columns == 32) {
            for (const FixedColumn& f : kFinalMatchFourth)
                Apply(def, f, f.column, f.line);
            StartLines(def, {1, 10, 19, 28});
        } else {
            StartLines(def, {1, 10, 19});
        }
    }
    }
}

std::vector<ReportCell> FixedLayout::RowCells(int row, int list, int listKind, bool withPrizes, uint16_t& style)
{
    // Style stays 0 unless the code below sets it for a row past the final rows.
    style = 0;
    const int n = m_columns;
    std::vector<ReportCell> cells(static_cast<size_t>(n));
    if (n == 0)
        return cells;
    const int event = m_request.event;
    CDataEvent* e = m_comp.GetEvent(event);
    if (!e)
        return cells;
    const int resultType = ::ReadItem(e->Settings(), EventItems::ResultType(event));
    const int orgType = ::ReadItem(m_comp.Comp(), CompItems::kOrgType);
    auto code = [&](int c) {
        std::string text;
        m_cells.Text(row, c, resultType, 0, text, listKind, list, false, false, false);
        return text;
    };
    // Cells are addressed by column number from 1, as in the tables.
    auto cell = [&](int c) -> std::string& { return cells[static_cast<size_t>(c) - 1].text; };
    const ResultRow& r = m_list.resultRows[static_cast<size_t>(row)];
    // The remark codes, followed by the prize amount in whole units when prizes are shown: 2500 in
    // hundredths appends "25".
    auto remarks = [&] {
        std::string text;
        m_cells.RemarkCodesText(row, text, m_cardEvent);
        if (withPrizes && r.prizeAmount > 0)
            text += Format("%d", r.prizeAmount / 100);
        return text;
    };
    // The total: of the list's event, or of the sub-event the first code links to.
    auto total = [&] {
        if (m_cardEvent == event)
            return code(kCodeTotal);
        std::string text;
        // Otherwise the card event's sub-event named by the first code's low seven bits gives the
        // total; 99 entries leaves a short code list uncut.
        m_cells.SubEventPartText(row, resultType, m_firstCode & 0x7F, text, false, m_cardEvent, 99);
        return text;
    };
    const bool finalRow = row < kFinalRows;

    if (n == 7 || n == 17) {
        const bool clubs = ::ReadItem(m_comp.Comp(), CompItems::kRepresent) == 1;
        cell(1) = code(kCodePlace);
        cell(2) = code(kCodeStartNr);
        cell(3) = clubs ? Format("%s / %s", code(kCodeName).c_str(), code(kCodeClub).c_str()) : code(kCodeName);
        cell(4) = clubs ? std::string() : code(kCodeClub);
        // A class list shows the series sums; other lists show the sums of sub-event min(count, 3)
        // of the card event, so with 5 sub-events that is sub-event 3.
        if (listKind == kListResultsByClass) {
            cell(5) = code(kCodeSeriesSums);
        } else {
            const int subEvents = ::ReadItem(m_comp.Comp(), CompItems::EventSubEvents(m_cardEvent));
            m_cells.SubEventPartText(row, resultType, subEvents < 3 ? subEvents : 3, cell(5), true, m_cardEvent, 99);
        }
        cell(6) = total();
        cell(7) = remarks();
        if (listKind == kListResultsCombined) {
            if (finalRow && n == 17) {
                m_cells.FinalSeriesText(row, resultType, cell(10), true);
                m_cells.FinalSeriesText(row, resultType, cell(11), false);
                cell(16) = code(kCodeTotal);
            } else if (!finalRow) {
                style = 6;
            }
        }
        return cells;
    }

    cell(1) = code(kCodePlace);
    cell(2) = code(kCodeStartNr);
    cell(3) = code(kCodeName);
    // Organisation type 2 shows the full club in column 12, which is position 3 of the second
    // line; every other type shows the short club beside the name.
    if (orgType != 2)
        cell(4) = ShortClub(code(kCodeClub));
    else
        cell(12) = code(kCodeClub);
    // Each part's label text id and sub-event number: prone is sub-event 3, standing 4 and
    // kneeling 5.
    const int parts[3][2] = {{IDS_MATCH_PRONE, 3}, {IDS_MATCH_STANDING, 4}, {IDS_MATCH_KNEELING, 5}};
    for (int l = 0; l < 3; ++l) {
        const int base = l * 9;
        cell(base + 5) = ResString(parts[l][0]);
        // On each line, position 6 gets the part's series sums and position 7 gets its total, both
        // limited to m_entries codes.
        m_cells.SubEventPartText(row, resultType, parts[l][1], cell(base + 6), true, m_cardEvent, m_entries);
        m_cells.SubEventPartText(row, resultType, parts[l][1], cell(base + 7), false, m_cardEvent, m_entries);
    }
    cell(9) = remarks();
    // Column 26 is position 8 of the third line.
    cell(26) = total();
    if (n == 32) {
        if (finalRow) {
            m_cells.FinalSeriesText(row, resultType, cell(29), true);
            m_cells.FinalSeriesText(row, resultType, cell(30), false);
            cell(31) = code(kCodeTotal);
        } else {
            style = 8;
        }
    }
    return cells;
}

void FixedLayout::AddTimeRows(int d)
{
    // Uses the column count of the definition as laid out; with fewer than 3 columns there is no
    // column 3 for the times.
    const int n = static_cast<int>(m_report.Def(d).bodyColumns.size());
    if (n < 3)
        return;
    const platform::LocalTime now = platform::Now();
    const std::string print = "Print time : " + ClockText(now, kPrintMinutes);
    const std::string protest = "Protest time : " + ClockText(now, kProtestMinutes);
    std::vector<ReportCell> cells(static_cast<size_t>(n));
    // A row of empty cells comes first, between the results and the times.
    m_report.AddRow(cells, d);
    auto put = [&](int c, const std::string& text) {
        if (c <= n)
            cells[static_cast<size_t>(c) - 1].text = text;
    };
    // The plain layout has only one line, so the two times go in column 3 on two rows; the other
    // layouts put both on one row, with the protest time in column 10 (17 columns) or column 12.
    if (n == 7) {
        put(3, print);
        m_report.AddRow(cells, d);
        put(3, protest);
        m_report.AddRow(cells, d);
        return;
    }
    put(3, print);
    put(n == 17 ? 10 : 12, protest);
    m_report.AddRow(cells, d);
}

}  // namespace results
