#pragma once
// One shooter's result card as the results entry form shows it, over the
// event's card object: the series rows from the event's settings, the grid
// layout they ask for, the shot cells of the loaded card, and the sums
// (series sums, running totals, total, sub-event sums). Parsing, storing and
// formatting shots stay the card object's; this only decides what each
// cell and field says.
#include "foundation/files/BVConfig.h"
#include "results/screens/results/ResultColumns.h"
#include "results/values/DataRes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CCompetition;
class CDataClub;
class CDataEvent;

// The shooter entered on a target: start number 0 and empty texts when the
// target is free.
struct CardHolder {
    int32_t startNr = 0;
    std::string name;
    std::string club;       // empty when the club is not in the register
    std::string className;  // empty for class 0
};
CardHolder HolderOfTarget(CCompetition& comp, CDataClub& clubs, CDataEvent& event, int relay, int target);

struct SeriesRow {
    std::string name;
    int valueSystem = 0;
    int shots = 0;
    SeriesRowRule rule;
};

struct SheetSums {
    std::vector<std::string> seriesSums;     // per row
    std::vector<std::string> runningTotals;  // per row; empty texts unless value-scored only
    std::string total;
    std::array<std::string, 5> subSums;
};

class CResultSheet {
public:
    static constexpr int kSubSums = 5;

    // comp is Comp.bvc (the event's series count), settings Event%d.bvc.
    CResultSheet(CDataRes& card, CBVConfig& comp, CBVConfig& settings, int event);

    // Reads the event's series and defines them in the card object: the
    // rows and the columns they need.
    void DefineSeries();
    const std::vector<SeriesRow>& Rows() const { return m_rows; }
    const ResultLayout& Layout() const { return m_layout; }
    // The event's sub-event names, k = 1..5; empty when the item is missing.
    std::string SubEventCaption(int k) const;

    // Loads the card of (relay, target) into the card object.
    void LoadCard(int relay, int target);
    // A shot cell of the loaded card: the shot's text up to the row's last
    // editable column ("/" in hit mode's second column), empty beyond it.
    std::string ShotCell(int row, int column);
    // Every shot cell of a row, columns 1..shot columns.
    std::vector<std::string> ShotCells(int row);
    SheetSums Sums(int32_t startNr, int resultType);
    // Whether the running totals and the total are shown: no series is
    // scored by a system from field on.
    bool ShowsTotals() const { return m_showsTotals; }
    // The first series that breaks the order rule after (series, shot) was
    // typed; 0 when none or the rule is 0.
    int OrderBreak(int series, int shot, int rule) const { return m_card.CheckShotOrder(series, shot, rule); }

    CDataRes& Card() { return m_card; }
    int Event() const { return m_event; }

private:
    CDataRes& m_card;
    CBVConfig& m_comp;
    CBVConfig& m_settings;
    int m_event;
    std::vector<SeriesRow> m_rows;
    ResultLayout m_layout;
    bool m_showsTotals = true;
};

}  // namespace results
