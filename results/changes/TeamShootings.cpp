/*
 * Reads and writes one team shooting's items of Team.bvc, each keyed by the definition number t
 * and, for rows and rules, by r or o. The file is the only state: a TeamShooting holds just the
 * file and t, so every getter reads anew and every setter writes at once. New definitions, rows
 * and rules take the stored count plus one, write their items and then raise the count; removals
 * mark with -1 and leave counts and numbers as they are.
 */
#include "results/changes/TeamShootings.h"

#include "results/data/CompetitionItems.h"

namespace results {

int AddTeamShooting(CBVConfig& team)
{
    // The count is written last, so any number it covers already has its items; with 4 definitions
    // stored, the new one is 5, named "5".
    const int t = ::ReadItem(team, TeamItems::kCount) + 1;
    ::WriteItem(team, TeamItems::Name(t), std::to_string(t));
    ::WriteItem(team, TeamItems::Size(t), TeamItems::kSizeWhenCreated);
    ::WriteItem(team, TeamItems::Fee(t), 0);
    ::WriteItem(team, TeamItems::Represent(t), 0);
    ::WriteItem(team, TeamItems::BestOnly(t), 0);
    ::WriteItem(team, TeamItems::RankRule(t), 0);
    ::WriteItem(team, TeamItems::SeparateFinal(t), 0);
    ::WriteItem(team, TeamItems::PrizeRankRule(t), 3);
    ::WriteItem(team, TeamItems::RuleCount(t), 0);
    ::WriteItem(team, TeamItems::PrizeCount(t), 0);
    ::WriteItem(team, TeamItems::kCount, t);
    return t;
}

std::string TeamShooting::Name() const { return ::ReadItem(m_team, TeamItems::Name(m_t)); }
int TeamShooting::Size() const { return ::ReadItem(m_team, TeamItems::Size(m_t)); }
int TeamShooting::RankRule() const { return ::ReadItem(m_team, TeamItems::RankRule(m_t)); }
int TeamShooting::Representation() const { return ::ReadItem(m_team, TeamItems::Represent(m_t)); }
bool TeamShooting::BestTeamOnly() const { return ::ReadItem(m_team, TeamItems::BestOnly(m_t)) != 0; }
bool TeamShooting::SeparateFinal() const { return ::ReadItem(m_team, TeamItems::SeparateFinal(m_t)) != 0; }
int TeamShooting::Fee() const { return ::ReadItem(m_team, TeamItems::Fee(m_t)); }
int TeamShooting::PrizeOrder() const { return ::ReadItem(m_team, TeamItems::PrizeRankRule(m_t)); }
int TeamShooting::PlaceCount() const { return IndexCount(::ReadItem(m_team, TeamItems::PrizeCount(m_t))); }
int TeamShooting::RowEvent(int r) const { return ::ReadItem(m_team, TeamItems::RowEvent(m_t, r)); }
std::string TeamShooting::RowClasses(int r) const { return ::ReadItem(m_team, TeamItems::RowCodes(m_t, r)); }
int TeamShooting::RowSubEvent(int r) const { return ::ReadItem(m_team, TeamItems::RowSubEvent(m_t, r)); }
std::string TeamShooting::RuleClasses(int o) const { return ::ReadItem(m_team, TeamItems::RuleClasses(m_t, o)); }

std::string TeamShooting::RuleCategories(int o) const
{
    return ::ReadItem(m_team, TeamItems::RuleCategories(m_t, o));
}

// A definition with entries stays whole. A deleted one keeps its number and the count; its empty
// name is what MarkEveryOwner skips when it marks team pages.
bool TeamShooting::Delete()
{
    if (::ReadItem(m_team, TeamItems::EntryCount(m_t)) != 0)
        return false;
    ::WriteItem(m_team, TeamItems::Size(m_t), 0);
    ::WriteItem(m_team, TeamItems::Name(m_t), std::string());
    return true;
}

void TeamShooting::SetName(const std::string& name) { ::WriteItem(m_team, TeamItems::Name(m_t), name); }
void TeamShooting::SetSize(int shooters) { ::WriteItem(m_team, TeamItems::Size(m_t), shooters); }
void TeamShooting::SetRankRule(int rule) { ::WriteItem(m_team, TeamItems::RankRule(m_t), rule); }
void TeamShooting::SetRepresentation(int choice) { ::WriteItem(m_team, TeamItems::Represent(m_t), choice); }
// Stored as 1 or 0; the getters count any nonzero item as on.
void TeamShooting::SetBestTeamOnly(bool on) { ::WriteItem(m_team, TeamItems::BestOnly(m_t), on ? 1 : 0); }
void TeamShooting::SetFee(int hundredths) { ::WriteItem(m_team, TeamItems::Fee(m_t), hundredths); }
void TeamShooting::SetPrizeOrder(int order) { ::WriteItem(m_team, TeamItems::PrizeRankRule(m_t), order); }

// The new row's number follows the stored row count, whatever rows were removed, since removal
// leaves the count alone; its event 0 tells a row without an event from a removed one, which holds
// -1.
int TeamShooting::AddEventRow()
{
    const int r = IndexCount(::ReadItem(m_team, TeamItems::RowCount(m_t))) + 1;
    ::WriteItem(m_team, TeamItems::RowEvent(m_t, r), 0);
    ::WriteItem(m_team, TeamItems::RowCount(m_t), r);
    return r;
}

void TeamShooting::RemoveEventRow(int r) { ::WriteItem(m_team, TeamItems::RowEvent(m_t, r), -1); }
void TeamShooting::SetRowEvent(int r, int event) { ::WriteItem(m_team, TeamItems::RowEvent(m_t, r), event); }

void TeamShooting::SetRowClasses(int r, const std::string& codes)
{
    ::WriteItem(m_team, TeamItems::RowCodes(m_t, r), codes);
}

void TeamShooting::SetRowSubEvent(int r, int code) { ::WriteItem(m_team, TeamItems::RowSubEvent(m_t, r), code); }
void TeamShooting::SetRowCounted(int r, int count) { ::WriteItem(m_team, TeamItems::RowOption(m_t, r), count); }

// Rule numbers run across the whole definition, not per row: the rule stores its row r, and its
// number follows the definition's rule count.
int TeamShooting::AddRule(int r)
{
    const int o = IndexCount(::ReadItem(m_team, TeamItems::RuleCount(m_t))) + 1;
    ::WriteItem(m_team, TeamItems::RuleRow(m_t, o), r);
    ::WriteItem(m_team, TeamItems::RuleCount(m_t), o);
    return o;
}

// The rule's row becomes -1; its other items and the rule count stay.
void TeamShooting::RemoveRule(int o) { ::WriteItem(m_team, TeamItems::RuleRow(m_t, o), -1); }

void TeamShooting::SetRuleClasses(int o, const std::string& codes)
{
    ::WriteItem(m_team, TeamItems::RuleClasses(m_t, o), codes);
}

void TeamShooting::SetRuleCategories(int o, const std::string& codes)
{
    ::WriteItem(m_team, TeamItems::RuleCategories(m_t, o), codes);
}

void TeamShooting::SetRuleMin(int o, int shooters) { ::WriteItem(m_team, TeamItems::RuleMin(m_t, o), shooters); }
void TeamShooting::SetRuleMax(int o, int shooters) { ::WriteItem(m_team, TeamItems::RuleMax(m_t, o), shooters); }

}  // namespace results
