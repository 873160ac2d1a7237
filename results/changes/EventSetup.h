#pragma once
// An event's own settings, changed through named operations: its name,
// targets, ranking rule, shot check and flags, the classes and categories
// that take part with the classes' fees, and its shooting program (series
// and sub-events). Each decides here what it refuses and which web pages it
// marks; the event form changes an event's settings through these.
#include "results/changes/ProgramEdits.h"
#include "results/changes/TargetRange.h"

#include <string>

class CBVConfig;

namespace results {

class CCompetition;
class CDataEvent;

// The event form's four ticks.
enum class EventFlag {
    UseStartNumbers,  // the start list shows and takes start numbers
    DecimalSum,       // the final is summed in tenths
    SeparateFinal,    // the event is a final of its own
    Excluded,         // left out of the web, statistics, schedule and settlement
};

enum class TargetChange {
    Stored,
    Unchanged,  // the event has this range already
    Occupied,   // a shooter stands on a target the range gives up: nothing written
};

// What the sub-event dialog gives back.
struct SubEventFields {
    std::string name;
    std::string code;     // the series and sub-events it is made of
    int settlement = 0;   // counts in the competition settlement
};

// The settings of an event of the open competition, which has its object.
class EventSetup {
public:
    EventSetup(CCompetition& comp, CDataEvent& event);

    bool InUse() const;
    std::string Name() const;
    TargetRange Targets() const;
    int RankingRule() const;
    int ShotCheck() const;
    bool Flag(EventFlag flag) const;
    bool ClassUsed(int cls) const;
    bool CategoryUsed(int category) const;
    int ClassFee(int cls) const;  // hundredths
    int SeriesCount() const;
    int SubEventCount() const;
    // A series' value system as stored, -1 when it has none yet; the event's
    // default, which a series without one takes.
    int StoredSeriesType(int series) const;
    int DefaultSeriesType() const;
    std::string SeriesName(int series) const;
    int SeriesShots(int series) const;
    SubEventFields SubEvent(int k) const;

    // The event's pages and the index, which name the event, are marked.
    void SetName(const std::string& name);
    void SetRankingRule(int rule);
    void SetShotCheck(int check);
    // False, writing nothing, when the flag is so already.
    bool SetFlag(EventFlag flag, bool on);
    // The targets the event uses, each end written only when it moved. A
    // smaller range must leave no shooter outside it on any relay in use.
    TargetChange SetTargets(TargetRange range);
    void SetClassUsed(int cls, bool used);
    void SetCategoryUsed(int category, bool used);
    void SetClassFee(int cls, int hundredths);
    // Every series without a value system takes the event's default, so
    // that every screen after this one finds one.
    void GiveSeriesDefaultType();
    // The series dialog's outcome, stored as PlanSeriesStore says.
    void StoreSeries(const SeriesEdit& edit);
    // Sub-event k (count + 1 for a new one) as the sub-event dialog left it,
    // the count as PlanSubEventCount says.
    // A sub-event removed takes the event's prize lists ranked by it along.
    void StoreSubEvent(int k, const SubEventFields& fields);

private:
    void DropPrizeListsOf(int k);

    CBVConfig& m_comp;
    CBVConfig& m_settings;
    CBVConfig& m_web;
    CDataEvent& m_event;
    int m_number;
};

}  // namespace results
