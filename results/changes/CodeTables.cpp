/*
 * Reads, checks and stores the entries of the three code tables, and the long texts kept in two
 * pieces, in the competition's settings file. ItemsOf maps a table to its count item and to the
 * two functions naming an entry's code and text items, so every other function handles any table
 * alike. ReadCodeTable reads entries 1 to the stored count through ReadCodeEntry and drops those
 * with an empty code. CheckCodeEntry searches that list for duplicates, and StoreCodeEntry writes
 * without checking, so a caller checks first.
 */
#include "results/changes/CodeTables.h"

#include "foundation/text/TextUtil.h"
#include "results/data/CompetitionItems.h"

#include <string_view>

namespace results {
namespace {

// The items of one table: the count of numbered entries, and functions giving the code item and
// the text item of entry n.
struct TableItems {
    ConfigIntItem count;
    ConfigTextItem (*code)(int);
    ConfigTextItem (*text)(int);
};

TableItems ItemsOf(CodeTable table)
{
    switch (table) {
    case CodeTable::Categories:
        return {CompItems::kCategoryCount, CompItems::CategoryLetter, CompItems::CategoryText};
    case CodeTable::Remarks: return {CompItems::kRemarkCount, CompItems::RemarkCode, CompItems::RemarkText};
    case CodeTable::Classes: break;
    }
    // Classes, and any value the switch does not name, get the class items.
    return {CompItems::kClassCount, CompItems::ClassName, CompItems::ClassText};
}

int TableCount(CBVConfig& comp, const TableItems& items) { return IndexCount(::ReadItem(comp, items.count)); }

// Whether an entry other than `number` has this code, letter case aside.
bool TakenByAnother(CBVConfig& comp, CodeTable table, int number, const std::string& code)
{
    // The whole table is read again on each check, so a cleared entry (empty code) never counts as
    // a duplicate.
    for (const CodeEntry& e : ReadCodeTable(comp, table))
        if (e.number != number && CTextUtil::CompareNoCase(e.code, code) == 0)
            return true;
    return false;
}

}  // namespace

std::vector<CodeEntry> ReadCodeTable(CBVConfig& comp, CodeTable table)
{
    const TableItems items = ItemsOf(table);
    std::vector<CodeEntry> entries;
    for (int i = 1, count = TableCount(comp, items); i <= count; ++i) {
        CodeEntry e = ReadCodeEntry(comp, table, i);
        if (!e.code.empty())
            entries.push_back(std::move(e));
    }
    return entries;
}

CodeEntry ReadCodeEntry(CBVConfig& comp, CodeTable table, int number)
{
    const TableItems items = ItemsOf(table);
    return {number, ::ReadItem(comp, items.code(number)), ::ReadItem(comp, items.text(number))};
}

CodeRefusal CheckCodeEntry(CBVConfig& comp, CodeTable table, int number, const std::string& code)
{
    const bool isNew = number == 0;
    // A category is one letter; a changed one may be cleared to remove it.
    if (table == CodeTable::Categories && (code.size() > 1 || (isNew && code.empty())))
        return CodeRefusal::NotOneLetter;
    // A new entry without a code is asked again; a changed entry with an empty code passes, and
    // storing it hides the entry.
    if (code.empty())
        return isNew ? CodeRefusal::AskAgain : CodeRefusal::None;
    // A remark code is kept as typed, new or changed: the default codes
    // "DNF" and "WR" keep their descriptions editable.
    return TakenByAnother(comp, table, number, code) ? CodeRefusal::Duplicate : CodeRefusal::None;
}

int StoreCodeEntry(CBVConfig& comp, CodeTable table, int number, const std::string& code, const std::string& text)
{
    const TableItems items = ItemsOf(table);
    if (number == 0) {
        // The count is raised before the entry is written; e.g. with a count of 4 the new entry is
        // 5, even when some of 1 to 4 were cleared.
        number = TableCount(comp, items) + 1;
        ::WriteItem(comp, items.count, number);
    }
    ::WriteItem(comp, items.code(number), code);
    ::WriteItem(comp, items.text(number), text);
    return number;
}

std::string StoreSplitText(CBVConfig& comp, const ConfigTextPair& item, std::string text)
{
    CTextUtil::Trim(text, " ", 2 * kSplitTextPiece);
    const std::string first = text.substr(0, kSplitTextPiece);
    // The second piece is empty for 30 characters or fewer; e.g. a 45-character text stores
    // characters 1 to 30 and 31 to 45.
    const std::string rest = text.size() > kSplitTextPiece ? text.substr(kSplitTextPiece) : std::string();
    // A pair without a second section keeps both pieces in its first section.
    const int secondSection = item.secondSection != 0 ? item.secondSection : item.section;
    ::WriteItem(comp, ConfigTextItem{item.section, item.index, item.firstKey, ""}, first);
    ::WriteItem(comp, ConfigTextItem{secondSection, item.index, item.secondKey, ""}, rest);
    return text;
}

}  // namespace results
