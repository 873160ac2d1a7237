// The press list: a short summary of the competition for the newspapers.
// For each event, under its name, the top of the prize lists chosen for the
// press (the championships), then the top of the chosen class lists, and
// the leading teams of the chosen team competitions, a line each with
// place, name, club and total. It ranks nothing itself: every chosen list is made by its own
// producer after the press list's definition, its rows are copied, and the
// lists are thrown away again.
#include "results/lists/press/PressList.h"

#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListBuild.h"
#include "results/lists/resultlists/ResultListCodes.h"
#include "results/lists/resultlists/ResultLists.h"
#include "results/lists/teams/TeamList.h"

#include <algorithm>

namespace results {
namespace {

// A press row choice of 99 means all rows. Each half of a split "name/club" cell keeps at most 30
// characters. Classes are capped at 255 because a class number is stored in a uint8_t filter.
constexpr int kAllRows = 99;
constexpr size_t kSplitNameSize = 30;
constexpr int kMaxClasses = 255;

// Where a result list's cells are, by column (from 1; 0 when absent).
struct PressColumns {
    // Column numbers count from 1, so CellText can take them directly; 0 leaves the cell empty.
    int place = 0, name = 0, club = 0, cls = 0, total = 0;
};

// Columns out of range, including 0, yield a reference to a static empty string. Callers therefore
// never need to check that a column exists.
const std::string& CellText(const ReportRow& row, int c)
{
    static const std::string none;
    return c >= 1 && static_cast<size_t>(c) <= row.cells.size() ? row.cells[static_cast<size_t>(c) - 1].text : none;
}

// The columns of a coded list, from the column codes it was laid out with.
PressColumns CodedColumns(const ListDef& def)
{
    PressColumns at;
    // When several columns carry the same code, the first one wins, because a column already set
    // is not overwritten.
    for (size_t c = 0; c < def.bodyColumns.size(); ++c) {
        const int code = def.bodyColumns[c].columnCode;
        int* column = code == kCodePlace ? &at.place
                      : code == kCodeName ? &at.name
                      : code == kCodeClub ? &at.club
                      : code == kCodeClass ? &at.cls
                      : code == kCodeTotal ? &at.total
                                           : nullptr;
        if (column && *column == 0)
            *column = static_cast<int>(c) + 1;
    }
    return at;
}

// A list is coded when any body column carries a code. Otherwise it is a fixed layout, recognised
// by its column count in resultLine.
bool IsCoded(const ListDef& def)
{
    return std::any_of(def.bodyColumns.begin(), def.bodyColumns.end(),
                       [](const ReportColumn& c) { return c.columnCode != 0; });
}

}  // namespace

// Every occurrence of the word followed by a space is removed, so "Mesterskap Senior" becomes
// "Senior". If the word only appears without a following space, the text is returned unchanged.
std::string PressList::Name(const std::string& text)
{
    static const std::string word = "Mesterskap";
    if (text.find(word) == std::string::npos)
        return text;
    std::string name = text;
    const std::string cut = word + " ";
    // The search restarts at the same position, because the erase has moved the following text
    // there.
    for (size_t at = name.find(cut); at != std::string::npos; at = name.find(cut, at))
        name.erase(at, cut.size());
    return name;
}

// Rows are counted from 1, and the definition used is always the last one in aListDef. rowsOf
// relies on this: newList only returns the last definition. For places "1","2","3","3","5" and row
// 3, the loop steps to 4 and stops at "5", returning 4.
int PressList::LastTiedRow(int row, int column)
{
    if (m_report.aListDef.empty() || column < 1)
        return row;
    const std::vector<ReportRow>& rows = m_report.aListDef.back().bodyRows;
    if (row < 1 || static_cast<size_t>(row) > rows.size())
        return row;
    const std::string& text = CellText(rows[static_cast<size_t>(row) - 1], column);
    int last = row;
    while (static_cast<size_t>(last) < rows.size() && CellText(rows[static_cast<size_t>(last)], column) == text)
        ++last;
    return last;
}

void PressList::SetupPage(int d)
{
    m_list.ReadMargins();
    m_list.SetupHeader(d, 0);
    m_list.SetupFooter(d);
    m_list.SetupBody(4, d, m_request.fontSize);
    ListDef& def = m_report.Def(d);
    // The club column's fit is read before OneLineOfColumns overwrites the shapes, so it keeps
    // SetupBody's default. This needs at least three body columns.
    const int defaultFit = def.bodyColumns[2].fitChars;
    const ColumnShape shapes[] = {
        {3, kAlignRight, 8}, {23, kAlignLeft, 45}, {defaultFit, kAlignLeft, 35}, {6, kAlignLeft, 12}};
    OneLineOfColumns(def, shapes, std::size(shapes));
    def.bodyColumns[1].face = "Arial";
    def.bodyColumns[2].face = "Arial";
}

void PressList::Make()
{
    CBVConfig& comp = m_comp.Comp();
    const int orgType = ::ReadItem(comp, CompItems::kOrgType);
    // Organisation types 2 and 6 get the fixed result list layouts; all others get the coded ones.
    const bool fixedTypes = orgType == 2 || orgType == 6;
    const int represent = ::ReadItem(comp, CompItems::kRepresentHeader);
    // The loops below overwrite the event, tree selection and kind in the shared request; these
    // three are restored at the end.
    const uint16_t savedEvent = m_request.event;
    const int32_t savedTree = m_request.treeSelection;
    const int16_t savedKind = m_request.kind;

    // Definition 1 is the press list itself. Each chosen list is appended after it as a further
    // definition.
    m_report.aListDef.assign(1, ListDef());
    m_report.Def(1).footerRule = false;
    SetupPage(1);
    m_list.BuildPageHeader(ResString(IDS_PRESS_LIST), "", 1, 0);
    m_report.ListComplete(1);
    m_request.kind = kListResultsCombined;

    auto addLine = [this](const std::string& c1, const std::string& c2, const std::string& c3,
                          const std::string& c4) { m_report.AddRow(Cells(4, {c1, c2, c3, c4}), 1, 0); };
    auto heading = [&](const std::string& text) { addLine("", text, "", ""); };
    // The first line joins the competition name, the organiser and the second title.
    addLine("", ::ReadItem(comp, CompItems::kName) + ", " + ::ReadItem(m_comp.User(), UserItems::kOrganiser) + ", " +
                    ::ReadItem(comp, CompItems::kTitle2),
            "", "");

    // The chosen list's new definition, or 0 when its producer made none.
    const auto newList = [this](size_t before) { return m_report.aListDef.size() > before ? static_cast<int>(m_report.aListDef.size()) : 0; };
    // How many rows of definition d: 99 or more than it has are all of them;
    // shooters sharing the last place all come along.
    const auto rowsOf = [this](int d, int wanted, int placeColumn) {
        const int rows = static_cast<int>(m_report.Def(d).bodyRows.size());
        // With 3 rows in the list, a choice of 5 or 99 gives 3, and a choice of 2 gives 2 before
        // ties are added.
        int n = wanted == kAllRows || wanted > rows ? rows : wanted;
        if (n > 0)
            n = LastTiedRow(n, placeColumn);
        return n;
    };
    // A press line of row r of result list d; manyClasses: the list covers
    // more than one class, whose class then follows the club.
    const auto resultLine = [&](int d, int r, bool manyClasses) {
        const ListDef& def = m_report.Def(d);
        const ReportRow& row = def.bodyRows[static_cast<size_t>(r) - 1];
        if (IsCoded(def)) {
            const PressColumns at = CodedColumns(def);
            std::string club = CellText(row, at.club);
            // For a list with several classes, the club becomes "Club (Class)". The club is left
            // empty when the list has a class column but no club column.
            if (manyClasses && at.cls > 0)
                club = at.club > 0 ? Format("%s (%s)", club.c_str(), CellText(row, at.cls).c_str()) : std::string();
            addLine(CellText(row, at.place), CellText(row, at.name), club, CellText(row, at.total));
            return;
        }
        // Uncoded layouts are told apart by their column count alone.
        const int columns = static_cast<int>(def.bodyColumns.size());
        int total = 0;
        switch (columns) {
        case 7:
        case 17: {
            // For 7 or 17 columns, the place is in column 1, the name in 3, the club in 4 and the
            // total in the second-to-last column.
            total = columns - 1;
            std::string name = CellText(row, 3), club = CellText(row, 4);
            // In this mode the name cell holds "name/club": it is split at the slash, each part at
            // most 30 characters. Without a slash, min() yields 30, so the name keeps its first 30
            // characters and the club is empty.
            if (represent == 1) {
                const std::string both = name;
                const size_t slash = both.find('/');
                name = both.substr(0, std::min(slash, kSplitNameSize));
                club = slash == std::string::npos ? std::string() : both.substr(slash + 1, kSplitNameSize);
            }
            addLine(CellText(row, 1), name, club, CellText(row, total));
            return;
        }
        case 27:
        case 32:
            // For 27 or 32 columns, the club comes from column 12 in that mode, otherwise from
            // column 4.
            addLine(CellText(row, 1), CellText(row, 3), CellText(row, represent == 1 ? 12 : 4),
                    CellText(row, columns - 1));
            return;
        default:
            // Any other layout produces an empty line.
            addLine("", "", "", "");
        }
    };
    // Fixed layouts always have the place in column 1.
    const auto placeColumnOf = [](const ListDef& def) { return IsCoded(def) ? CodedColumns(def).place : 1; };
    const auto targetsOf = [&](int e) {
        m_request.firstTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventFirstTarget(e)));
        m_request.lastTarget = static_cast<uint16_t>(::ReadItem(comp, CompItems::EventLastTarget(e)));
    };
    const int events = EventCount(comp);
    // Each event's lists come under its name, in each section: two events
    // may well have lists of the same name ("Klasse Senior").
    int namedEvent = 0;
    // An event's name is printed only when the event changes, so several lists of one event share
    // a heading.
    const auto eventHeading = [&](int e) {
        if (namedEvent != e)
            heading(::ReadItem(comp, CompItems::EventName(e)));
        namedEvent = e;
    };

    // The championships: the combined prize lists chosen.
    bool championship = false;
    for (int e = 1; e <= events; ++e) {
        CDataEvent* event = ::ReadItem(comp, CompItems::EventInUse(e)) ? m_comp.GetEvent(e) : nullptr;
        if (!event)
            continue;
        CBVConfig& prizes = event->Prizes();
        const bool separateFinal = ::ReadItem(event->Settings(), EventItems::kSeparateFinal) == 1;
        const int groups = ::ReadItem(prizes, PrizeItems::kGroupCount);
        for (int g = 1; g <= groups; ++g) {
            // Groups not chosen for the press, or without a name, are skipped.
            if (!::ReadItem(prizes, PrizeItems::PressGroupOn(g)) ||
                ::ReadItem(prizes, PrizeItems::GroupName(g)).empty())
                continue;
            m_request.seriesFilter.assign(1, g);
            m_request.event = static_cast<uint16_t>(e);
            targetsOf(e);
            const size_t before = m_report.aListDef.size();
            if (fixedTypes) {
                // Only fixed layouts take the event's separate final into account, and the flag is
                // reset straight after.
                m_request.completeFinal = separateFinal ? 1 : 0;
                ResultLists(m_list, m_request).MakeFixed(kListResultsCombined, {.continued = true});
                m_request.completeFinal = 0;
            } else {
                ResultLists(m_list, m_request).MakeCoded(kListResultsCombined, {.continued = true});
            }
            const int d = newList(before);
            if (d == 0)
                continue;
            // The championship heading comes once, before the first list made. For fixed types it
            // comes only if that list's event has a separate final.
            if (!championship && (!fixedTypes || separateFinal)) {
                heading(ResString(IDS_CHAMPIONSHIP));
                championship = true;
            }
            eventHeading(e);
            // The list's name is the sixth cell of its first header row, with the word stripped.
            // It is empty when the list has no header row.
            heading(Name(CellText(m_report.Def(d).headerRows.empty() ? ReportRow() : m_report.Def(d).headerRows[0], 6)));
            // The group counts as covering many classes when its class item is longer than one
            // character.
            const bool manyClasses = ::ReadItem(prizes, PrizeItems::GroupClasses(g)).size() > 1;
            const int n = rowsOf(d, ::ReadItem(prizes, PrizeItems::PressGroupRows(g)), placeColumnOf(m_report.Def(d)));
            for (int r = 1; r <= n; ++r)
                resultLine(d, r, manyClasses);
        }
    }

    heading(ResString(IDS_MAIN_EVENT));
    // namedEvent is reset so that this section names its events again, even the one named last.
    namedEvent = 0;

    // The class lists chosen, class by class.
    const int classes = std::min(::ReadItem(comp, CompItems::kClassCount), kMaxClasses);
    for (int e = 1; e <= events; ++e) {
        CDataEvent* event = ::ReadItem(comp, CompItems::EventInUse(e)) ? m_comp.GetEvent(e) : nullptr;
        if (!event)
            continue;
        CBVConfig& prizes = event->Prizes();
        const int lists = ::ReadItem(prizes, PrizeItems::kClassCount);
        for (int p = 1; p <= lists; ++p) {
            // A source of 0 means the class list is not set. With the sub-event flag, the low byte
            // selects the sub-event; otherwise the source itself is the series number.
            const int source = ::ReadItem(prizes, PrizeItems::ClassSource(p));
            if (source == 0)
                continue;
            const std::string basis = source & kSourceSubEvent
                                          ? ::ReadItem(event->Settings(), EventItems::SubEventName(source & 0xFF))
                                          : ::ReadItem(event->Settings(), EventItems::SeriesName(source));
            if (basis.empty())
                continue;
            for (int c = 1; c <= classes; ++c) {
                const int wanted = ::ReadItem(prizes, PrizeItems::PressClassRows(p, c));
                if (!::ReadItem(prizes, PrizeItems::PressClassOn(p, c)) || wanted == 0)
                    continue;
                // The series filter carries the class list number p, and the class filter carries
                // the single class c.
                m_request.seriesFilter.assign(1, p);
                m_request.classFilter.assign(1, static_cast<uint8_t>(c));
                m_request.event = static_cast<uint16_t>(e);
                targetsOf(e);
                const size_t before = m_report.aListDef.size();
                m_request.completeFinal = 0;
                if (fixedTypes)
                    ResultLists(m_list, m_request).MakeFixed(kListResultsByClass, {.continued = true});
                else
                    ResultLists(m_list, m_request).MakeCoded(kListResultsByClass, {.continued = true});
                const int d = newList(before);
                if (d == 0)
                    continue;
                eventHeading(e);
                // Class lists take their name from the fifth header cell instead of the sixth.
                heading(Name(CellText(m_report.Def(d).headerRows.empty() ? ReportRow() : m_report.Def(d).headerRows[0], 5)));
                const bool manyClasses = ::ReadItem(prizes, PrizeItems::ClassClasses(p)).size() > 1;
                const int n = rowsOf(d, wanted, placeColumnOf(m_report.Def(d)));
                for (int r = 1; r <= n; ++r)
                    resultLine(d, r, manyClasses);
            }
        }
    }

    // The team competitions chosen: the leading teams, the winners' members.
    CBVConfig& team = m_comp.Team();
    // The team heading is printed at the first chosen team competition, even when its producer
    // then makes no list.
    bool teamHeading = false;
    const int teamCount = ::ReadItem(team, TeamItems::kCount);
    for (int t = 1; t <= teamCount; ++t) {
        const std::string name = ::ReadItem(team, TeamItems::Name(t));
        const int wanted = ::ReadItem(team, TeamItems::PressChoice(t));
        if (name.empty() || !::ReadItem(team, TeamItems::PressOn(t)) || wanted == 0)
            continue;
        m_request.treeSelection = t;
        const size_t before = m_report.aListDef.size();
        TeamList(m_list, m_request).Make(false, true);
        // m_defCount is set to the number of definitions after TeamList has appended its own.
        m_report.m_defCount = static_cast<int>(m_report.aListDef.size());
        if (!teamHeading) {
            heading(ResString(IDS_TEAM_SHOOTING));
            teamHeading = true;
        }
        const int d = newList(before);
        if (d == 0)
            continue;
        const std::vector<ReportRow>& rows = m_report.Def(d).bodyRows;
        // Teams take no tied extra rows; the choice is cut exactly like rowsOf, without
        // LastTiedRow.
        const int n = wanted == kAllRows || wanted > static_cast<int>(rows.size()) ? static_cast<int>(rows.size())
                                                                                   : wanted;
        if (n > 0)
            heading(name);
        const int size = std::min(::ReadItem(team, TeamItems::Size(t)), TeamRow::kSlots);
        for (int i = 1; i <= n; ++i) {
            const ReportRow& row = rows[static_cast<size_t>(i) - 1];
            // A team row gives its place in cell 2, its name in 3 and its club in 4, with no
            // total.
            addLine(CellText(row, 2), CellText(row, 3), CellText(row, 4), "");
            // Only the winning team, in row 1, has its members listed.
            if (i != 1)
                continue;
            for (int j = 1; j <= size; ++j)
                addLine(j == 1 ? "(" : "", CellText(row, 4 * j + 3), CellText(row, 4 * j + 4), j == size ? ")" : "");
        }
    }

    // All the chosen lists are discarded, leaving only the press list's own definition.
    m_report.aListDef.resize(1);
    m_request.event = savedEvent;
    m_request.treeSelection = savedTree;
    m_request.kind = savedKind;
    // ListComplete runs again on definition 1, now that all the press lines have been added.
    m_report.ListComplete(1);
}

}  // namespace results
