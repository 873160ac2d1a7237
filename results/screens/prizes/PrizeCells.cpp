/*
 * Moves values between the items of Prize%d.bvc and the grid's column definitions for the class
 * and combined prize lists. PrizeChoiceRows builds a column's drop-down entries, either from the
 * competition and event settings or from the fixed tables. DefinePrizeColumn turns a table column
 * and those rows into a grid column. PrizeCellText renders the stored value, PreparePrizeEdit
 * loads the ticks or the current choice before an editor opens, and StorePrizeEdit writes the
 * finished edit back. A multi-choice value is stored as a string with one character per ticked
 * code, so only codes 1 to 127 take part.
 */
#include "results/screens/prizes/PrizeCells.h"

#include "foundation/grid/GridListCore.h"
#include "foundation/text/TextUtil.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListRequest.h"
#include "results/screens/prizes/PrizeValues.h"

#include <algorithm>

namespace results {
namespace {

// Passed to CTextUtil::Trim as the limit when a combined list's name is stored.
constexpr uint16_t kGroupNameChars = 30;

// The fields kept as text items; every other field is a number item. ReadPrizeNumber gives 0 for
// these, and ReadPrizeText gives a number field as its decimal text, so neither reads an item of
// the wrong type.
bool IsPrizeTextField(PrizeField field)
{
    switch (field) {
    case PrizeField::Name:
    case PrizeField::Classes:
    case PrizeField::Categories:
    case PrizeField::Share:
    case PrizeField::Columns:
    case PrizeField::WebColumns: return true;
    default: return false;
    }
}

// Name maps to the group item whatever the kind. A number field falls to the default, an item of
// zeros with empty text.
ConfigTextItem PrizeTextItem(PrizeListKind kind, int p, PrizeField field)
{
    namespace P = PrizeItems;
    const bool c = kind == PrizeListKind::Class;
    switch (field) {
    case PrizeField::Name: return P::GroupName(p);
    case PrizeField::Classes: return c ? P::ClassClasses(p) : P::GroupClasses(p);
    case PrizeField::Categories: return c ? P::ClassCategories(p) : P::GroupCategories(p);
    case PrizeField::Share: return c ? P::ClassShare(p) : P::GroupShare(p);
    case PrizeField::Columns: return c ? P::ClassColumns(p) : P::GroupColumns(p);
    case PrizeField::WebColumns: return c ? P::ClassWebColumns(p) : P::GroupWebColumns(p);
    default: return {0, 0, 0, ""};
    }
}

// Stake has only a group item, returned for either kind. A text field falls to the default
// all-zero item.
ConfigIntItem PrizeNumberItem(PrizeListKind kind, int p, PrizeField field)
{
    namespace P = PrizeItems;
    const bool c = kind == PrizeListKind::Class;
    switch (field) {
    case PrizeField::Source: return c ? P::ClassSource(p) : P::GroupSource(p);
    case PrizeField::Kind: return c ? P::ClassKind(p) : P::GroupKind(p);
    // The class lists call their entry fee the stake; the combined lists
    // keep a prize deposit beside it.
    case PrizeField::Fee: return c ? P::ClassStake(p) : P::GroupFee(p);
    case PrizeField::Stake: return P::GroupStake(p);
    case PrizeField::Gifts: return c ? P::ClassGifts(p) : P::GroupGifts(p);
    case PrizeField::Order: return c ? P::ClassOrder(p) : P::GroupOrder(p);
    case PrizeField::List: return c ? P::ClassList(p) : P::GroupList(p);
    case PrizeField::Landscape: return c ? P::ClassLandscape(p) : P::GroupLandscape(p);
    case PrizeField::NoSettlement: return c ? P::ClassNoSettlement(p) : P::GroupNoSettlement(p);
    default: return {0, 0, 0, 0};
    }
}

// The grid's choice count capped at the size of its code array, so the loops over m_codes,
// m_checks and ticks never index past it.
int PrizeChoiceCount(const CGridColumn& column)
{
    return std::min<int>(column.m_choiceCount, static_cast<int>(column.m_codes.size()));
}

void AddPrizeChoice(std::vector<PrizeChoiceRow>& rows, int code, std::string text, std::string text2 = {})
{
    rows.push_back({code, std::move(text), std::move(text2)});
}

}  // namespace

std::vector<PrizeChoiceRow> PrizeChoiceRows(PrizeChoices choices, CBVConfig& comp, CBVConfig& eventSettings, int n)
{
    std::vector<PrizeChoiceRow> rows;
    switch (choices) {
    case PrizeChoices::Series: {
        // Series take their index s as code and sub-events take kSubEventSource + k, so one stored
        // Source value tells them apart. Unnamed entries are skipped, leaving gaps: with series 2
        // unnamed out of 3, the codes are 1 and 3.
        const int series = IndexCount(::ReadItem(comp, CompItems::EventSeries(n)));
        for (int s = 1; s <= series; ++s)
            if (std::string name = ::ReadItem(eventSettings, EventItems::SeriesName(s)); !name.empty())
                AddPrizeChoice(rows, s, name);
        const int subEvents = IndexCount(::ReadItem(comp, CompItems::EventSubEvents(n)));
        for (int k = 1; k <= subEvents; ++k)
            if (std::string name = ::ReadItem(eventSettings, EventItems::SubEventName(k)); !name.empty())
                AddPrizeChoice(rows, kSubEventSource + k, name);
        break;
    }
    case PrizeChoices::Classes: {
        const int count = IndexCount(::ReadItem(comp, CompItems::kClassCount));
        for (int j = 1; j <= count; ++j) {
            std::string name = ::ReadItem(comp, CompItems::ClassName(j));
            // A class is offered only when it has a name and the event marks it used; its code is
            // the class index j and its second text the class text.
            if (!name.empty() && ::ReadItem(eventSettings, EventItems::ClassUsed(j)) != 0)
                AddPrizeChoice(rows, j, name, ::ReadItem(comp, CompItems::ClassText(j)));
        }
        break;
    }
    case PrizeChoices::Categories: {
        const int count = IndexCount(::ReadItem(comp, CompItems::kCategoryCount));
        for (int c = 1; c <= count; ++c) {
            std::string letter = ::ReadItem(comp, CompItems::CategoryLetter(c));
            // The same rule for categories: a letter is needed, and the event must mark the
            // category used.
            if (!letter.empty() && ::ReadItem(eventSettings, EventItems::CategoryUsed(c)) != 0)
                AddPrizeChoice(rows, c, letter, ::ReadItem(comp, CompItems::CategoryText(c)));
        }
        break;
    }
    default:
        // A fixed entry without a text id shows its code in decimal. None gives no rows, because
        // FixedPrizeChoices returns an empty span for it.
        for (const PrizeChoice& choice : FixedPrizeChoices(choices))
            AddPrizeChoice(rows, choice.code, choice.textId ? ResString(choice.textId) : std::to_string(choice.code),
                choice.text2Id ? ResString(choice.text2Id) : std::string());
        break;
    }
    return rows;
}

void DefinePrizeColumn(CGridListCore& grid, int n, const PrizeColumn& def, const std::vector<PrizeChoiceRow>& rows)
{
    // Precedence decides the kind: text first, then check, then fixed. Choice and a multi-choice
    // with rows both become GRID_CHOICE.
    const bool freeText = def.cell == PrizeCell::Text || (def.cell == PrizeCell::MultiChoice && rows.empty());
    const int kind = freeText                            ? GRID_TEXT
                     : def.cell == PrizeCell::Check      ? GRID_CHECK
                     : def.cell == PrizeCell::Fixed      ? GRID_FIXED
                                                         : GRID_CHOICE;
    grid.SetColumnType(n, kind, 0);
    CGridColumn& column = *grid.Column(n);
    // Set only for a real choice list, so a multi-choice turned text cell has no ticks.
    column.m_multiChoice = def.cell == PrizeCell::MultiChoice && !freeText ? 1 : 0;
    column.m_separator = def.separator;
    column.m_leftAlign = def.right ? 0 : 1;
    std::copy(def.listWidths.begin(), def.listWidths.end(), column.m_listWidths);
    // Only a choice column keeps a drop-down. Check and fixed columns lose their choices, while a
    // text column's choices are left as SetColumnType set them; PreparePrizeEdit later writes its
    // starting text into m_texts[0].
    if (kind != GRID_CHOICE) {
        if (kind != GRID_TEXT)
            column.SetChoiceCount(0);
        return;
    }
    column.SetChoiceCount(0);
    column.SetChoiceCount(static_cast<int>(rows.size()));
    // Rows beyond the code array are dropped, and each code is narrowed to uint16_t.
    for (size_t i = 0; i < rows.size() && i < column.m_codes.size(); ++i) {
        column.m_codes[i] = static_cast<uint16_t>(rows[i].code);
        column.m_texts[i] = rows[i].text;
        column.m_texts2[i] = rows[i].text2;
    }
}

int ReadPrizeNumber(CBVConfig& prizes, PrizeListKind kind, int p, PrizeField field)
{
    return IsPrizeTextField(field) ? 0 : ::ReadItem(prizes, PrizeNumberItem(kind, p, field));
}

// A number field comes back in decimal: an Order of 2 gives "2".
std::string ReadPrizeText(CBVConfig& prizes, PrizeListKind kind, int p, PrizeField field)
{
    return IsPrizeTextField(field) ? ::ReadItem(prizes, PrizeTextItem(kind, p, field))
                              : std::to_string(ReadPrizeNumber(prizes, kind, p, field));
}

std::string PrizeCellText(CBVConfig& prizes, PrizeListKind kind, int p, const PrizeColumn& def,
                          const CGridColumn& column)
{
    switch (def.field) {
    case PrizeField::Fee:
    // Fee and Stake are hundredths, formatted by AmountText.
    case PrizeField::Stake: return AmountText(ReadPrizeNumber(prizes, kind, p, def.field));
    case PrizeField::Name:
    case PrizeField::Share:
    // NoSettlement is a number field, so it shows as "0" or "1" through ReadPrizeText.
    case PrizeField::NoSettlement: return ReadPrizeText(prizes, kind, p, def.field);
    default: break;
    }
    // A multi-choice cell shows its stored code string as text through the column. Any other cell
    // shows the text of the choice whose code matches the stored number.
    if (def.cell == PrizeCell::MultiChoice)
        return column.CodesToText(ReadPrizeText(prizes, kind, p, def.field));
    return std::string(column.ChoiceText(column.FindCode(ReadPrizeNumber(prizes, kind, p, def.field))));
}

void PreparePrizeEdit(CBVConfig& prizes, PrizeListKind kind, int p, const PrizeColumn& def, CGridColumn& column)
{
    // The switch goes by the grid's kind, not the table's cell. A multi-choice column defined as
    // text therefore takes the GRID_TEXT branch and starts from its cell text.
    switch (column.Kind()) {
    case GRID_TEXT:
        if (!column.m_texts.empty())
            column.m_texts[0] = PrizeCellText(prizes, kind, p, def, column);
        break;
    case GRID_CHOICE:
        if (column.m_multiChoice) {
            const std::string codes = ReadPrizeText(prizes, kind, p, def.field);
            const int n = PrizeChoiceCount(column);
            int first = -1;
            for (int i = 0; i < n && i < static_cast<int>(column.m_checks.size()); ++i) {
                // A choice is ticked when its code, taken as a character, occurs in the stored
                // string; stored "\x01\x03" ticks the choices with codes 1 and 3. Codes outside 1
                // to 127 are never ticked.
                const bool on = column.m_codes[i] > 0 && column.m_codes[i] < 128 &&
                                codes.find(static_cast<char>(column.m_codes[i])) != std::string::npos;
                column.m_checks[i] = on ? 1 : 0;
                if (on && first < 0)
                    first = i;
            }
            // The list opens on the first ticked choice; any choice keeps the
            // ticks when the cell is left.
            column.m_currentChoice = static_cast<int16_t>(first >= 0 ? first : (n > 0 ? 0 : -1));
        } else {
            column.m_currentChoice = static_cast<int16_t>(column.FindCode(ReadPrizeNumber(prizes, kind, p, def.field)));
        }
        break;
    default: break;
    }
}

// The inverse of the tick reading in PreparePrizeEdit: ticked choices with codes 2 and 5 give a
// two-character string of those character values, in list order.
std::string TickedCodes(const CGridColumn& column)
{
    std::string codes;
    const int n = PrizeChoiceCount(column);
    for (int i = 0; i < n && i < static_cast<int>(column.m_checks.size()); ++i)
        if (column.m_checks[i] && column.m_codes[i] > 0 && column.m_codes[i] < 128)
            codes += static_cast<char>(column.m_codes[i]);
    return codes;
}

bool StorePrizeEdit(CBVConfig& prizes, PrizeListKind kind, int p, const PrizeColumn& def, const CGridColumn& column,
                    const GridEditRecord& record)
{
    // A null edit text counts as empty.
    const std::string typed = record.text ? std::string(record.text) : std::string();
    // Check cells flip before the cancel test, so record.param is not looked at. A stored 0
    // becomes 1, and any other value becomes 0.
    if (def.cell == PrizeCell::Check) {
        const ConfigIntItem flag = PrizeNumberItem(kind, p, def.field);
        ::WriteItem(prizes, flag, ::ReadItem(prizes, flag) == 0 ? 1 : 0);
        return true;
    }
    // A param of -1 cancels any other edit without writing.
    if (record.param == -1)
        return false;
    switch (def.field) {
    case PrizeField::Name: {
        std::string name = typed;
        ::WriteItem(prizes, PrizeTextItem(kind, p, def.field), CTextUtil::Trim(name, " ", kGroupNameChars));
        return true;
    }
    case PrizeField::Fee:
    // The typed amount is turned into hundredths by ParseAmount and written.
    case PrizeField::Stake: ::WriteItem(prizes, PrizeNumberItem(kind, p, def.field), ParseAmount(typed)); return true;
    case PrizeField::Share: ::WriteItem(prizes, PrizeTextItem(kind, p, def.field), ShareText(typed)); return true;
    default: break;
    }
    // A multi-choice column that became a text cell has nothing ticked: what
    // was typed there is no code and the stored codes go.
    if (def.cell == PrizeCell::MultiChoice) {
        ::WriteItem(prizes, PrizeTextItem(kind, p, def.field), TickedCodes(column));
        return true;
    }
    // A plain choice column writes record.param itself as the stored number; any other negative
    // param writes nothing.
    if (record.param < 0)
        return false;
    ::WriteItem(prizes, PrizeNumberItem(kind, p, def.field), static_cast<int>(record.param));
    return true;
}

}  // namespace results
