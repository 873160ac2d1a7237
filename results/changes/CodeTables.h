#pragma once
// What the competition form keeps in Comp.bvc, without its
// window: the three code tables (classes, categories, remark codes) with the
// checks a new or changed entry passes, and the texts kept in two
// 30-character pieces.
//
// A code table's entries are numbered from 1 and their numbers stand in the
// shooters' records, so an entry is never renumbered: clearing its code
// removes it from what is shown, and its number stays counted and unused.
#include "foundation/files/BVConfig.h"
#include "results/data/LongTextItems.h"

#include <string>
#include <vector>

namespace results {

enum class CodeTable { Classes, Categories, Remarks };

struct CodeEntry {
    int number = 0;
    std::string code;  // column 1: class name, category letter, remark code
    std::string text;  // column 2: the description
};

// The entries that are shown (those with a code), in number order.
std::vector<CodeEntry> ReadCodeTable(CBVConfig& comp, CodeTable table);
CodeEntry ReadCodeEntry(CBVConfig& comp, CodeTable table, int number);

enum class CodeRefusal {
    None,
    AskAgain,      // a new entry without a code: asked again without a word
    Duplicate,     // the code of another entry, letter case aside
    NotOneLetter,  // a category's code is one letter
};

// Checks the code of a new entry (number 0) or of entry `number` as typed.
CodeRefusal CheckCodeEntry(CBVConfig& comp, CodeTable table, int number, const std::string& code);
// Stores an entry that passed its check; a new one takes the next number,
// which it returns. An empty code removes a changed entry.
int StoreCodeEntry(CBVConfig& comp, CodeTable table, int number, const std::string& code, const std::string& text);

// The form's long texts (sponsors, judges): blanks cut at both ends, at most
// 60 characters, the first 30 under the pair's first key and the rest under
// its second. Returns the text as stored.
inline constexpr int kSplitTextPiece = 30;
std::string StoreSplitText(CBVConfig& comp, const ConfigTextPair& item, std::string text);

}  // namespace results
