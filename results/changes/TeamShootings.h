#pragma once
// The team shootings of the competition (Team.bvc), changed through named
// operations: a definition added or deleted, its own settings (name, team
// size, ranking, what a team represents, best team only, fee and prize
// order), its event rows and its composition rules. Rows and rules keep
// their numbers: a removed one is marked, never reused, and the counts only
// grow. The team definition and team prize forms, and the competition
// form's "Ny lagskyting", change a team shooting through these.
#include <string>

class CBVConfig;

namespace results {

// Appends a definition: named by its number, three shooters a team,
// clubs, no rules, no prizes. Its number.
int AddTeamShooting(CBVConfig& team);

// Team shooting t of Team.bvc.
class TeamShooting {
public:
    TeamShooting(CBVConfig& team, int t) : m_team(team), m_t(t) {}

    std::string Name() const;
    int Size() const;
    int RankRule() const;
    int Representation() const;
    bool BestTeamOnly() const;
    bool SeparateFinal() const;
    int Fee() const;
    int PrizeOrder() const;
    int PlaceCount() const;
    int RowEvent(int r) const;
    std::string RowClasses(int r) const;
    int RowSubEvent(int r) const;
    std::string RuleClasses(int o) const;
    std::string RuleCategories(int o) const;

    // Deletes the definition (its size 0 and its name empty, so the tree
    // drops it); false, and nothing written, while teams are entered in it.
    bool Delete();

    void SetName(const std::string& name);
    void SetSize(int shooters);
    void SetRankRule(int rule);
    // 0 club, then the organisation's other levels.
    void SetRepresentation(int choice);
    void SetBestTeamOnly(bool on);
    void SetFee(int hundredths);
    // The prize form's ranking, as stored.
    void SetPrizeOrder(int order);

    // A new event row without an event; its number.
    int AddEventRow();
    void RemoveEventRow(int r);
    void SetRowEvent(int r, int event);
    // Class numbers, one byte each.
    void SetRowClasses(int r, const std::string& codes);
    // A series s, or kSubEventCode + k for sub-event k.
    void SetRowSubEvent(int r, int code);
    // How many of a team's shooters count.
    void SetRowCounted(int r, int count);

    // A new rule of event row r; its number.
    int AddRule(int r);
    void RemoveRule(int o);
    void SetRuleClasses(int o, const std::string& codes);
    void SetRuleCategories(int o, const std::string& codes);
    // The least and most shooters of a team the rule allows, -1 for no limit.
    void SetRuleMin(int o, int shooters);
    void SetRuleMax(int o, int shooters);

private:
    CBVConfig& m_team;
    int m_t;
};

}  // namespace results
