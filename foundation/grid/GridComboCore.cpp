/*
 * Implements the choice editor's behaviour on top of the column it edits: keys, characters and
 * list clicks update the typed text, the caret, the list selection and the column's
 * m_currentChoice, and most changes end in Changed so the view redraws. Typing runs through
 * OrdinaryChar into Search, which either looks a whole number up among the codes (SearchCode) or
 * finds the first text starting with the typed text (FindChoice), shortening the text in a fixed
 * list until some choice matches. m_currentChoice is the shared result: keys and clicks write it,
 * and EndEdit reads it to build the record reported to the grid. Free-text, multi-choice and
 * typed-code columns change which branch runs at nearly every step.
 */
#include "foundation/grid/GridComboCore.h"

#include "platform/system/Codepage.h"

#include <algorithm>

namespace {

// Every text comparison here folds both sides through the same Windows-1252 upper-casing, so case
// is ignored.
unsigned char Fold(char c) { return platform::Upper1252(static_cast<unsigned char>(c)); }

bool StartsNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i]))
            return false;
    return true;
}

// Same length plus a case-blind prefix test gives case-blind equality.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsNoCase(a, b); }

bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// A non-positive item height falls back to 12 pixels, so the room computed in VisibleItems never
// rests on zero.
CGridComboCore::CGridComboCore(CGridListCore& grid, CGridColumn& column, int itemHeight)
    : CGridEditorCore(grid, column), m_itemHeight(itemHeight > 0 ? itemHeight : 12)
{
}

int CGridComboCore::ItemCount() const
{
    // The count the owner sets is capped by the texts actually stored, so any index below
    // ItemCount can read m_texts.
    return std::min<int>(m_column.m_choiceCount, static_cast<int>(m_column.m_texts.size()));
}

int CGridComboCore::VisibleItems() const
{
    int itemHeight = std::max(1, m_grid.View().ListItemHeight());
    // The list gets the room of kDropRows grid rows, counted in list rows: with a grid row of 20
    // and a list row of 16 pixels that is 15 * 20 / 16 = 18 items.
    int room = std::max(1, kDropRows * m_itemHeight / itemHeight);
    // Capped by the item count but never below 1, even for an empty list, so scrolling and paging
    // always have a positive page.
    return std::max(1, std::min(room, ItemCount()));
}

int CGridComboCore::ListWidth() const
{
    int width = 0;
    // A zero or negative width is a hidden column and adds nothing.
    for (int16_t w : m_column.m_listWidths)
        width += std::max<int>(0, w);
    return width;
}

void CGridComboCore::Create()
{
    // Only a free-text cell starts with text, cut to kTypedLimit like anything typed.
    if (FreeText())
        m_typed = std::string(m_column.m_freeTextValue.view().substr(0, kTypedLimit));
    if (FreeText()) {
        // The starting text is looked up in the list, so a text that a choice starts with shows
        // that choice selected; the owner's choice is replaced by this lookup.
        m_column.m_currentChoice = static_cast<int16_t>(FindChoice(m_typed));
    } else {
        // A fixed list starts from the owner's choice, scrolled into view; an out-of-range choice
        // leaves nothing selected.
        SelectListItem(m_column.m_currentChoice);
        ShowSelection();
    }
    // For a fixed list the typed text is empty here, so the caret starts at 0.
    m_caret = static_cast<int16_t>(m_typed.size());
}

void CGridComboCore::SelectListItem(int index) { m_listSel = index >= 0 && index < ItemCount() ? index : -1; }

void CGridComboCore::ScrollTo(int top)
{
    // The top is kept so the last page stays full: with 20 items and 15 visible it runs from 0 to
    // 5.
    m_topIndex = std::clamp(top, 0, std::max(0, ItemCount() - VisibleItems()));
}

void CGridComboCore::SetTopIndex(int top)
{
    ScrollTo(top);
    Changed();
}

void CGridComboCore::ShowSelection()
{
    if (m_listSel < 0)
        return;
    // Scrolls as little as possible: selection 20 with top 0 and 15 visible gives top 20 - 15 + 1
    // = 6, the selection on the last visible row.
    if (m_listSel < m_topIndex)
        ScrollTo(m_listSel);
    else if (m_listSel >= m_topIndex + VisibleItems())
        ScrollTo(m_listSel - VisibleItems() + 1);
}

int CGridComboCore::FindChoice(const std::string& typed)
{
    int n = ItemCount();
    // An empty text matches nothing: passing through an empty free-text
    // cell must not pick the first choice.
    if (typed.empty()) {
        SelectListItem(-1);
        return -1;
    }
    // With a preferred key, two passes come first: a text equal to the typed text whose group key
    // is the key, then a text starting with it whose code is the key. A choice without an entry in
    // those vectors never matches here.
    if (FreeText() && m_column.m_preferredKey >= 0) {
        int key = m_column.m_preferredKey;
        int hit = -1;
        for (int i = 0; i < n && hit < 0; ++i)
            if (EqualsNoCase(m_column.m_texts[i].view(), typed) && i < static_cast<int>(m_column.m_groupKeys.size()) &&
                m_column.m_groupKeys[i] == key)
                hit = i;
        for (int i = 0; i < n && hit < 0; ++i)
            if (StartsNoCase(m_column.m_texts[i].view(), typed) && i < static_cast<int>(m_column.m_codes.size()) &&
                m_column.m_codes[i] == key)
                hit = i;
        if (hit >= 0) {
            ScrollTo(hit);
            SelectListItem(hit);
            return hit;
        }
    }
    // Otherwise, or when no preferred choice fits, the first text in list order that starts with
    // the typed text wins.
    for (int i = 0; i < n; ++i)
        if (StartsNoCase(m_column.m_texts[i].view(), typed)) {
            ScrollTo(i);
            SelectListItem(i);
            return i;
        }
    SelectListItem(-1);
    return -1;
}

std::string CGridComboCore::JoinTicked() const
{
    std::string out;
    bool first = true;
    // Only choices that have both a text and a tick slot are looked at.
    int n = std::min<int>(ItemCount(), static_cast<int>(m_column.m_checks.size()));
    for (int i = 0; i < n; ++i) {
        if (!m_column.m_checks[i])
            continue;
        if (!first)
            out += m_column.m_separator.view();
        out += m_column.m_texts[i].view();
        first = false;
    }
    // The cell takes no more than a typed text would.
    if (out.size() > kTypedLimit)
        out.resize(kTypedLimit);
    return out;
}

// Turns the completion shown from the selected choice into typed text, so caret moves act on real
// characters; the edit then points at no list choice, and in a free-text cell EndEdit reports the
// typed text with param -2.
void CGridComboCore::TakeOver()
{
    if (m_listSel >= 0)
        m_typed = std::string(m_column.m_texts[m_listSel].view().substr(0, kTypedLimit));
    m_column.m_currentChoice = -1;
    SelectListItem(-1);
}

void CGridComboCore::ListSelChanged()
{
    if (FreeText()) {
        // In a free-text cell the newly selected text replaces the typed text, caret at its end;
        // no selection empties it.
        m_typed = m_listSel >= 0 ? std::string(m_column.m_texts[m_listSel].view().substr(0, kTypedLimit)) : "";
        m_caret = static_cast<int16_t>(m_typed.size());
    } else {
        // A fixed list keeps no typed text after the list moved, so the next character starts a
        // new search.
        m_typed.clear();
        m_caret = 0;
    }
}

void CGridComboCore::SetDropped(bool dropped)
{
    m_dropped = dropped;
    if (dropped)
        ShowSelection();
    Changed();
}

void CGridComboCore::FieldClick()
{
    CGridListCore::Call call(m_grid);
    // A closed editor ignores the click.
    if (!m_closed)
        SetDropped(!m_dropped);
}

void CGridComboCore::SelectAllTyped()
{
    // What the field shows becomes the text that is selected.
    TakeOver();
    // TakeOver leaves the caret where it was; it goes to the end so the selection covers the whole
    // text.
    m_caret = static_cast<int16_t>(m_typed.size());
    // An empty text has nothing to select, so typing after Ctrl+A on an empty field is plain
    // typing.
    m_allSelected = !m_typed.empty();
}

// Runs before the key's character (KeyPress calls OnChar next); it always returns false, so no key
// is handed on to a control.
bool CGridComboCore::OnKeyDown(int key, unsigned modifiers)
{
    bool shift = (modifiers & GM_SHIFT) != 0;
    bool free = FreeText();
    int n = ItemCount();
    // Ctrl+A selects the whole text, as in every other field; any other key
    // that moves the caret ends the selection.
    if (free && key == 'A' && (modifiers & GM_CTRL) && !(modifiers & GM_ALT)) {
        SelectAllTyped();
        Changed();
        return false;
    }
    if (key == GK_HOME || key == GK_END || key == GK_LEFT || key == GK_RIGHT || key == GK_UP || key == GK_DOWN ||
        key == GK_PRIOR || key == GK_NEXT || key == GK_F4)
        m_allSelected = false;
    if (modifiers & GM_ALT) {
        // Alt+Up and Alt+Down open and close the list, as in any drop-down.
        if (key == GK_UP || key == GK_DOWN) {
            SetDropped(!m_dropped);
        }
        // Every other Alt key is ignored here, without a redraw.
        return false;
    }
    switch (key) {
    case GK_RETURN:
        return false;  // the character does it
    case GK_SPACE:
        // In a fixed list Space makes the selected item the choice; OnChar then handles the same
        // key as a character.
        if (!free)
            m_column.m_currentChoice = static_cast<int16_t>(m_listSel);
        break;
    case GK_PRIOR:
    case GK_NEXT:
        if (!free && n > 0) {
            // From no selection (-1), Page Down lands on 13 and Page Up on 0 after the clamp.
            int sel = m_listSel + (key == GK_NEXT ? kPage : -kPage);
            SelectListItem(std::clamp(sel, 0, n - 1));
            ShowSelection();
            // What the field shows is what the edit gives: a paged-to choice
            // is taken by Enter as well as by Tab.
            m_column.m_currentChoice = static_cast<int16_t>(m_listSel);
        }
        break;
    case GK_END:
        if (free) {
            // TakeOver first, so End goes past the completion to the end of the whole chosen text.
            TakeOver();
            m_caret = static_cast<int16_t>(m_typed.size());
        }
        break;
    case GK_HOME:
        if (free) {
            // The caret is set first; TakeOver does not move it.
            m_caret = 0;
            TakeOver();
        }
        break;
    case GK_LEFT:
        if (shift) {
            // Shift+Left moves to the previous non-fixed cell, stopping also at columns flagged
            // m_skip.
            MoveLeft(false);
            return false;
        }
        if (free) {
            m_caret = static_cast<int16_t>(std::max(0, m_caret - 1));
            TakeOver();
        }
        break;
    case GK_RIGHT:
        if (shift) {
            MoveRight();
            return false;
        }
        if (free) {
            // The caret steps before TakeOver so it can step into the completion: typed "Ab" with
            // "Abcd" selected and caret 2 gives typed "Abcd" and caret 3; the clamp then keeps it
            // inside the text.
            ++m_caret;
            TakeOver();
            m_caret = static_cast<int16_t>(std::min<size_t>(m_caret, m_typed.size()));
        }
        break;
    case GK_UP:
    case GK_DOWN:
        if (shift) {
            key == GK_UP ? MoveUp() : MoveDown();
            return false;
        }
        if (m_dropped) {
            if (n > 0) {
                // With nothing selected the first arrow picks item 0; otherwise one step, clamped
                // to the list ends, and ListSelChanged runs only when the selection moved.
                int sel = m_listSel < 0 ? 0 : std::clamp(m_listSel + (key == GK_DOWN ? 1 : -1), 0, n - 1);
                if (sel != m_listSel) {
                    SelectListItem(sel);
                    ShowSelection();
                    ListSelChanged();
                }
            }
            m_column.m_currentChoice = static_cast<int16_t>(m_listSel);
        } else {
            // While the list is closed an arrow opens it instead of moving.
            SetDropped(true);
        }
        break;
    case GK_DELETE:
        // The flag makes an empty end report -2 (cleared) rather than -1; an ordinary character or
        // a list click resets it.
        m_deleteFlag = 1;
        if (free && m_allSelected) {
            m_typed.clear();
            m_caret = 0;
            m_allSelected = false;
        } else if (free && m_caret < static_cast<int>(m_typed.size())) {
            // Delete inside the text cuts everything from the caret on, not one character.
            m_typed.resize(m_caret);
        }
        // Every Delete, in fixed lists too, drops the choice.
        m_column.m_currentChoice = -1;
        SelectListItem(-1);
        break;
    case GK_F4:
        SetDropped(!m_dropped);
        m_column.m_currentChoice = static_cast<int16_t>(m_listSel);
        break;
    default:
        // Any other key brings the choice back in line with the list selection.
        m_column.m_currentChoice = static_cast<int16_t>(m_listSel);
        break;
    }
    Changed();
    return false;
}

void CGridComboCore::OnChar(int ch, unsigned modifiers)
{
    // Tab, Enter and Escape are taken by LeaveKey before anything else.
    if (LeaveKey(ch, modifiers))
        return;
    bool free = FreeText();
    if (ch == ' ' && !free) {
        if (Multi()) {
            // The tick flips and the ticked item stays the choice, so that
            // leaving the cell now keeps the ticks (as a click does).
            if (m_listSel >= 0) {
                m_column.m_checks[m_listSel] ^= 1;
                m_column.m_currentChoice = static_cast<int16_t>(m_listSel);
            }
            Changed();
            return;
        }
        // A leading space in a fixed list is dropped; after other characters it goes on to the
        // search.
        if (m_typed.empty())
            return;
    } else if (ch == '\b' && Multi()) {
        // Backspace in a multi-choice list unticks the last ticked choice in list order and
        // selects it; with nothing ticked it falls through to ordinary typing.
        int n = std::min<int>(ItemCount(), static_cast<int>(m_column.m_checks.size()));
        for (int i = n - 1; i >= 0; --i)
            if (m_column.m_checks[i]) {
                m_column.m_checks[i] = 0;
                SelectListItem(i);
                ShowSelection();
                Changed();
                return;
            }
    } else if (ch != '\b' && ch != ' ' && Multi()) {
        // Shift with a letter unticks instead; a letter no choice starts with is typed as usual.
        if (TickByLetter(static_cast<unsigned char>(ch), (modifiers & GM_SHIFT) != 0)) {
            Changed();
            return;
        }
    }
    OrdinaryChar(ch, modifiers);
    Changed();
}

// Ticks or unticks only the first choice whose text starts with the letter, case aside, and
// reports whether one was found.
bool CGridComboCore::TickByLetter(unsigned char ch, bool untick)
{
    int n = std::min<int>(ItemCount(), static_cast<int>(m_column.m_checks.size()));
    for (int i = 0; i < n; ++i) {
        std::string_view text = m_column.m_texts[i].view();
        if (!text.empty() && Fold(text[0]) == platform::Upper1252(ch)) {
            m_column.m_checks[i] = untick ? 0 : 1;
            SelectListItem(i);
            ShowSelection();
            return true;
        }
    }
    return false;
}

bool CGridComboCore::TypingCode() const
{
    // Typed codes apply only to single-choice fixed lists, and only once the typed text begins
    // with a digit; a text starting with a letter searches the names as usual.
    return m_column.m_typedCodes && !FreeText() && !Multi() && !m_typed.empty() && IsDigit(m_typed[0]);
}

void CGridComboCore::SearchCode()
{
    // Only the code typed whole is the choice: "1" on its way to "13" is
    // shooter 1, not the first number that begins with 1.
    int found = -1;
    // Codes are compared as their decimal text: typed "13" matches code 13, while "013" matches
    // nothing.
    const bool byText = m_column.m_typedCodes == GRID_TYPED_TEXTS;
    const int n = byText ? ItemCount() : std::min<int>(ItemCount(), static_cast<int>(m_column.m_codes.size()));
    for (int i = 0; i < n && found < 0; ++i)
        if ((byText ? std::string(m_column.m_texts[i].view()) : std::to_string(m_column.m_codes[i])) == m_typed)
            found = i;
    if (found >= 0)
        ScrollTo(found);
    // No match clears both the selection and the choice and leaves the scroll where it was.
    SelectListItem(found);
    m_column.m_currentChoice = static_cast<int16_t>(found);
    m_caret = static_cast<int16_t>(m_typed.size());
}

void CGridComboCore::OrdinaryChar(int ch, unsigned modifiers)
{
    bool free = FreeText();
    // The caret is brought into range first, since the insert and erase below index the text by
    // it.
    m_caret = static_cast<int16_t>(std::min<size_t>(std::max<int>(0, m_caret), m_typed.size()));
    // Typing undoes a Delete, so the edit no longer ends as cleared; a character with Ctrl or Alt
    // changes nothing more.
    m_deleteFlag = 0;
    if (modifiers & (GM_CTRL | GM_ALT))
        return;
    // A number typed is a number to the end: a letter after its digits
    // picks no name.
    if (TypingCode() && ch != '\b' && !IsDigit(ch))
        return;
    // A character typed over the selected text replaces it; Backspace
    // takes it away.
    if (free && m_allSelected) {
        m_allSelected = false;
        m_typed.clear();
        m_caret = 0;
        m_column.m_currentChoice = -1;
        SelectListItem(-1);
        if (ch == '\b')
            return;
    }
    if (ch == '\b') {
        if (free) {
            // Backspace in a free-text cell removes the character before the caret and drops the
            // choice without searching again, so no completion springs back.
            if (m_caret > 0) {
                m_typed.erase(m_caret - 1, 1);
                --m_caret;
            }
            m_column.m_currentChoice = -1;
            SelectListItem(-1);
            return;
        }
        // In a fixed list Backspace shortens the search text from its end and then searches again.
        if (!m_typed.empty())
            m_typed.pop_back();
    } else {
        // Control characters, values past one byte and a text already at 99 characters are dropped
        // without a search.
        if (ch < 0x20 || ch > 0xFF || m_typed.size() >= kTypedLimit)
            return;
        if (free && m_caret < static_cast<int>(m_typed.size())) {
            m_typed.insert(m_typed.begin() + m_caret, static_cast<char>(ch));
            ++m_caret;
        } else {
            m_typed += static_cast<char>(ch);
            m_caret = static_cast<int16_t>(m_typed.size());
        }
    }
    Search();
}

void CGridComboCore::Search()
{
    if (TypingCode()) {
        SearchCode();
        return;
    }
    bool free = FreeText();
    int found = -1;
    // With choices Apple and Banana, typed "Ax" in a fixed list fails, drops to "A" and selects
    // Apple; in a free-text cell "Ax" stays and nothing is chosen.
    while (!m_typed.empty()) {
        found = FindChoice(m_typed);
        if (found >= 0)
            break;
        if (!free) {
            // Keep the longest start that some choice has.
            m_typed.pop_back();
            continue;
        }
        m_column.m_currentChoice = -1;
        SelectListItem(-1);
        ScrollTo(0);
        return;
    }
    m_caret = static_cast<int16_t>(std::min<size_t>(m_caret, m_typed.size()));
    if (m_typed.empty()) {
        // Nothing typed matches: the first choice is shown, and is the choice.
        SelectListItem(0);
        ScrollTo(0);
        // An empty list selects nothing, so the choice is then left as it was.
        if (m_listSel == 0)
            found = 0;
    }
    if (found >= 0)
        m_column.m_currentChoice = static_cast<int16_t>(found);
}

void CGridComboCore::ListButtonDown(int y)
{
    CGridListCore::Call call(m_grid);
    if (m_closed)
        return;
    m_deleteFlag = 0;
    int itemHeight = std::max(1, m_grid.View().ListItemHeight());
    // The clicked row counts from the top item: with top 4 and list rows of 16 pixels, y = 40 is
    // item 4 + 2 = 6.
    int index = y >= 0 ? m_topIndex + y / itemHeight : -1;
    // Rows past the last shown item, or past the end of the list, count as outside.
    if (index >= 0 && index < ItemCount() && index < m_topIndex + VisibleItems()) {
        if (Multi()) {
            // In a multi-choice list every click flips the item's tick.
            if (index < static_cast<int>(m_column.m_checks.size()))
                m_column.m_checks[index] ^= 1;
            SelectListItem(index);
        }
        m_column.m_currentChoice = static_cast<int16_t>(index);
        if (FreeText())
            m_typed = std::string(m_column.m_texts[index].view().substr(0, kTypedLimit));
        // Then the list's own handling: the clicked item becomes selected.
        if (m_listSel != index) {
            SelectListItem(index);
            ListSelChanged();
        }
    } else if (!FreeText() && !Multi()) {
        // A click outside a plain fixed list empties the typed text, so the next character starts
        // a new search.
        m_typed.clear();
    }
    Changed();
}

void CGridComboCore::ListButtonUp()
{
    CGridListCore::Call call(m_grid);
    if (m_closed)
        return;
    // A multi-choice list stays open so that several choices can be ticked.
    if (Multi() && !FreeText())
        return;
    SetDropped(false);
}

CGridComboCore::FieldText CGridComboCore::Field()
{
    FieldText field;
    if (Multi()) {
        field.plain = JoinTicked();
        return field;
    }
    if (TypingCode()) {
        // The number as typed, then the name of the choice it picked (a
        // list of numbers has the name as its second text).
        field.plain = m_typed;
        const bool byText = m_column.m_typedCodes == GRID_TYPED_TEXTS;
        if (m_listSel >= 0 && !(byText && m_listSel >= static_cast<int>(m_column.m_texts2.size())))
            field.completion.append(" ").append(byText ? m_column.m_texts2[m_listSel].view()
                                                       : m_column.m_texts[m_listSel].view());
        return field;
    }
    // A fixed list always shows the caret at the end of what was typed.
    if (!FreeText())
        m_caret = static_cast<int16_t>(m_typed.size());
    else
        m_caret = static_cast<int16_t>(std::min<size_t>(std::max<int>(0, m_caret), m_typed.size()));
    if (FreeText() && m_allSelected) {
        // The whole text in the highlight colours.
        field.completion = m_typed;
        return field;
    }
    // The completion is the selected choice's text past the caret: typed "Ba" with Banana selected
    // shows "Ba" plain and "nana" highlighted; a free-text cell without a selection shows the rest
    // of its own text after the caret.
    field.plain = m_typed.substr(0, m_caret);
    if (m_listSel >= 0) {
        std::string_view text = m_column.m_texts[m_listSel].view();
        if (static_cast<size_t>(m_caret) < text.size())
            field.completion = std::string(text.substr(m_caret));
    } else if (FreeText()) {
        field.completion = m_typed.substr(m_caret);
    }
    return field;
}

void CGridComboCore::EndEdit()
{
    GridEditRecord record = CellRecord();
    int current = m_column.m_currentChoice;
    bool valid = current >= 0 && current < ItemCount();
    // A free-text cell is taken even without a valid choice; a fixed or multi-choice list needs a
    // choice in range, which is why Space and clicks in a multi list set one.
    bool accepted = !m_cancel && (FreeText() || valid);
    if (accepted) {
        // The param is the choice's code when it has one, -1 otherwise.
        intptr_t param = valid && current < static_cast<int>(m_column.m_codes.size()) ? m_column.m_codes[current] : -1;
        if (Multi()) {
            m_result = JoinTicked();
        } else if (FreeText()) {
            m_result = valid ? std::string(m_column.m_texts[current].view()) : m_typed;
            // A free-text cell reports the list selection instead, or -2 when the text is not
            // taken from the list.
            param = m_listSel >= 0 ? m_listSel : -2;
        } else {
            m_result = std::string(m_column.m_texts[current].view());
        }
        record.text = m_result.data();
        // The length counts the terminator.
        record.textLength = static_cast<int>(m_result.size()) + 1;
        record.param = param;
    } else if (!m_cancel && !m_deleteFlag && TypingCode()) {
        // A number no choice has: the owner tells the user, rather than
        // hearing nothing or another choice.
        m_result = m_typed;
        record.text = m_result.data();
        record.textLength = static_cast<int>(m_result.size()) + 1;
        record.param = GRID_NOT_IN_LIST;
    } else {
        m_result.clear();
        record.text = m_result.data();
        record.textLength = 0;
        // An empty end reports -2 when Delete cleared the cell and -1 otherwise; a cancelled edit
        // always gives -1.
        record.param = m_deleteFlag && !m_cancel ? -2 : -1;
    }
    // record.text points into m_result, which stays unchanged while Report runs.
    m_dropped = false;
    Report(&record);
}
