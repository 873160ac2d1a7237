#pragma once
// The rows of the web form's list grid: every list the slide show can show,
// with where its three choices live ("Aktiv", "Vistid (sek)", "Antall"),
// the texts of its cells and what an edit of each writes. Each row carries
// its list code, four bytes from the highest: event (or team + 0x80), kind,
// list, class.
#include "foundation/files/ConfigItem.h"
#include "results/changes/WebMarks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CBVConfig;

namespace results {

class CCompetition;

enum class WebListKind { Relay, Class, Combined, Team };

struct WebListRow {
    WebListKind kind = WebListKind::Relay;
    uint32_t code = 0;
    std::string text;
    // The event, or team + 0x80: the number whose pages the row's choices
    // make dirty.
    int owner = 0;
    ConfigIntItem inShow{};
    ConfigIntItem seconds{};
    std::optional<ConfigIntItem> rows;  // a relay list shows all its rows
};

inline constexpr int kWebTeamBit = kWebTeamOwner;
// The grid's columns.
enum WebListColumn { kWebColActive = 0, kWebColList = 1, kWebColSeconds = 2, kWebColRows = 3, kWebColumns = 4 };

constexpr uint32_t WebListCode(int high, int kind, int list, int cls)
{
    return (static_cast<uint32_t>(high & 0xFF) << 24) | (static_cast<uint32_t>(kind & 0xFF) << 16) |
           (static_cast<uint32_t>(list & 0xFF) << 8) | static_cast<uint32_t>(cls & 0xFF);
}

// The "Antall" choices: text and the code stored.
struct WebRowsChoice {
    const char* text;
    int code;
};
inline constexpr WebRowsChoice kWebRowsChoices[] = {{"10 p\xE5 topp", 10}, {"20 p\xE5 topp", 20}, {"Alle", 0}};

class WebListRows {
public:
    explicit WebListRows(CCompetition& comp) : m_comp(comp) {}

    // The rows in the grid's order: each event in use's relay list; then, for
    // each event that has an event object, its class prize lists' classes in
    // the order of their codes and its named combined lists, each named
    // "<event>: <list>"; last the named team competitions. Prize files are read again when they changed, and
    // each event's series names loaded first.
    void Collect();
    const std::vector<WebListRow>& Rows() const { return m_rows; }

    // The settings file holding a row's choices: the event's Prize%d.bvc, or
    // Team.bvc; null when the event has no event object.
    CBVConfig* Store(const WebListRow& row);
    // A cell as the grid shows it; empty cells for a row without a store.
    std::string CellText(const WebListRow& row, int column);
    // The stored "Antall" code, -1 for a relay list or a row without a store.
    int RowsCode(const WebListRow& row);

    // "Aktiv" flipped; the owner, the common frames dirty, the slide count
    // brought up to date. 0, or the write's failure.
    int ToggleActive(const WebListRow& row);
    // The typed time, blanks cut (at most 30 characters), read as a whole
    // number from its start; the owner dirty.
    int StoreSeconds(const WebListRow& row, const std::string& typed);
    // A chosen "Antall" code; nothing for a relay list. The owner dirty.
    int StoreRowsCode(const WebListRow& row, int code);

    // Rows whose "Aktiv" reads nonzero.
    int CountActive();

private:
    // The choice stored and the owner's pages marked (with the slide show's
    // frame pages and their count, where framePages >= 0), or neither.
    int StoreWithMarks(CBVConfig& store, const ConfigIntItem& item, int value, const WebListRow& row,
                       int framePages = -1);
    void AddEventLists(int event);

    CCompetition& m_comp;
    std::vector<WebListRow> m_rows;
};

}  // namespace results
