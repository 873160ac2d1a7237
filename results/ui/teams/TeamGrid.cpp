/*
 * Helpers the team forms share for the grids they fill. A constant column table becomes column
 * kinds and, on request, rebuilt headers. A column's drop-down is filled from choices, and for a
 * several-choice column its ticks are set from a string of code bytes and read back as codes. The
 * grid's row count and per-row last column are kept in step with its items. The functions keep no
 * state of their own: everything lives in the grid and its columns.
 */
#include "results/ui/teams/TeamGrid.h"

#include "results/data/ResStrings.h"

#include <algorithm>

namespace results {

namespace {
// Upper bound on a column's choice count, the largest 16-bit unsigned value; SetTeamChoices keeps
// only the first this many.
constexpr size_t kMaxChoices = 65535;
}

void DefineTeamColumns(CGridList& grid, std::span<const TeamColumnDef> columns, bool headers)
{
    for (size_t c = 0; c < columns.size(); ++c) {
        const TeamColumnDef& def = columns[c];
        const int n = static_cast<int>(c);
        // Any kind other than Choice or Text maps to GRID_FIXED.
        const int kind = def.kind == TeamCellKind::Choice ? GRID_CHOICE
                         : def.kind == TeamCellKind::Text ? GRID_TEXT
                                                          : GRID_FIXED;
        grid.SetColumnType(n, kind, 0);
        CGridColumn& column = *grid.Column(n);
        column.m_multiChoice = def.multi ? 1 : 0;
        column.m_separator = def.separator;
        column.m_leftAlign = def.leftAlign ? 1 : 0;
        // Copies every entry of def.listWidths, so the column's m_listWidths must hold at least as
        // many.
        std::copy(def.listWidths.begin(), def.listWidths.end(), column.m_listWidths);
    }
    // Kinds are set on every call; headers are rebuilt only when asked.
    if (!headers)
        return;
    // Deletes from the highest index down, so the columns not yet deleted keep their indexes.
    for (int c = grid.GetColumnCount() - 1; c >= 0; --c)
        grid.DeleteColumn(c);
    for (size_t c = 0; c < columns.size(); ++c) {
        const TeamColumnDef& def = columns[c];
        // A nonzero captionId takes the resource string; otherwise the literal caption is used.
        const std::string caption = def.captionId != 0 ? ResString(def.captionId) : std::string(def.caption);
        grid.InsertColumn(static_cast<int>(c), caption, def.leftAlign ? GridAlign::Left : GridAlign::Right,
                          def.width);
    }
}

void SetTeamChoices(CGridList& grid, int column, const std::vector<TeamChoice>& choices, bool textWhenEmpty)
{
    CGridColumn& def = *grid.Column(column);
    // An empty list turns the column into a text column whose single text is empty. A non-empty
    // list turns it back into a choice column and falls through to the fill below.
    if (textWhenEmpty) {
        const int kind = choices.empty() ? GRID_TEXT : GRID_CHOICE;
        if (def.Kind() != kind)
            def.m_kind = static_cast<int16_t>(kind);
        if (choices.empty()) {
            def.SetChoiceCount(1);
            def.m_texts[0] = "";
            return;
        }
    }
    // For example, 70000 choices leave the first 65535 in the list.
    const size_t n = std::min(choices.size(), kMaxChoices);
    def.SetChoiceCount(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        def.m_codes[i] = static_cast<uint16_t>(choices[i].code);
        def.m_texts[i] = choices[i].text;
        def.m_texts2[i] = choices[i].text2;
        // Ticks are cleared here; TickTeamChoices sets them afterwards.
        def.m_checks[i] = 0;
    }
    // No choice is current after a refill.
    def.m_currentChoice = -1;
}

void TickTeamChoices(CGridList& grid, int column, const std::string& codes)
{
    CGridColumn& def = *grid.Column(column);
    int first = -1;
    for (size_t i = 0; i < def.m_checks.size() && i < def.m_codes.size(); ++i) {
        // Each choice code is looked for as one byte of codes. With column codes 'A','B','C' and
        // codes "AC", choices 0 and 2 are ticked and choice 0 becomes current.
        const bool ticked = codes.find(static_cast<char>(def.m_codes[i])) != std::string::npos;
        def.m_checks[i] = ticked ? 1 : 0;
        if (ticked && first < 0)
            first = static_cast<int>(i);
    }
    // When nothing is ticked, choice 0 is current if the list has any choices, otherwise -1.
    def.m_currentChoice = static_cast<int16_t>(first >= 0 ? first : (def.m_choiceCount > 0 ? 0 : -1));
}

std::vector<int> TickedTeamCodes(const CGridList& grid, int column)
{
    std::vector<int> codes;
    const CGridColumn* def = grid.Column(column);
    // A missing column yields an empty vector.
    for (size_t i = 0; def && i < def->m_checks.size() && i < def->m_codes.size(); ++i)
        if (def->m_checks[i])
            codes.push_back(def->m_codes[i]);
    return codes;
}

void SetStartText(CGridList& grid, int column, const std::string& text)
{
    CGridColumn& def = *grid.Column(column);
    // Makes sure slot 0 exists before writing it.
    if (def.m_texts.empty())
        def.SetChoiceCount(1);
    def.m_texts[0] = text;
}

void ClearTeamGrid(CGridList& grid)
{
    grid.DeleteAllItems();
    // Row count and last-column list are reset along with the items, so no row stays reachable.
    grid.m_rowCount = 0;
    grid.m_lastColumn.clear();
}

void SetTeamRows(CGridList& grid, int lastColumn)
{
    const int rows = grid.GetItemCount();
    grid.m_rowCount = static_cast<int16_t>(rows);
    // Every row gets the same last column. The count comes from the items, so call this after
    // inserting them.
    grid.m_lastColumn.assign(static_cast<size_t>(rows), static_cast<uint8_t>(lastColumn));
}

}  // namespace results
