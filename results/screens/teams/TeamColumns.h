#pragma once
// The columns of the team screens' grids: the event rows and composition
// rules of a team shooting's definition, and the members of one entered
// team. What each shows, how wide it is, how its cells are edited and how
// wide the columns of its drop-down list are.
#include <array>
#include <cstdint>

namespace results {

enum class TeamCellKind { None, Choice, Text };

struct TeamColumnDef {
    const char* caption;  // Windows-1252; empty when captionId names the text
    int captionId;        // string id of the header, 0 when caption holds it
    int width;            // pixels
    bool leftAlign;       // else right-aligned
    TeamCellKind kind;
    bool multi;           // several choices ticked at once
    const char* separator;
    std::array<int16_t, 4> listWidths;  // code (or check box), text and the two extra texts
};

// The definition's event rows: which event, which classes, which series or
// sub-event counts, and how many results count.
enum TeamRowColumn : int { kRowEvent = 0, kRowClasses = 1, kRowSeries = 2, kRowCounted = 3 };
inline constexpr int kTeamRowColumnCount = 4;
extern const std::array<TeamColumnDef, kTeamRowColumnCount> kTeamRowColumns;

// The composition rules of the current event row.
enum TeamRuleColumn : int { kRuleNumber = 0, kRuleClasses = 1, kRuleCategories = 2, kRuleMin = 3, kRuleMax = 4 };
inline constexpr int kTeamRuleColumnCount = 5;
extern const std::array<TeamColumnDef, kTeamRuleColumnCount> kTeamRuleColumns;

// The member slots of an entered team; only the shooter is chosen here.
enum TeamMemberColumn : int {
    kMemberSlot = 0,
    kMemberEvent = 1,
    kMemberName = 2,
    kMemberClub = 3,
    kMemberClass = 4,
    kMemberCategory = 5,
    kMemberSum = 6,
};
inline constexpr int kTeamMemberColumnCount = 7;
inline constexpr int kFirstMemberColumn = kMemberName;
inline constexpr int kLastMemberColumn = kMemberSum;
extern const std::array<TeamColumnDef, kTeamMemberColumnCount> kTeamMemberColumns;

}  // namespace results
