#pragma once
// What the ranking forms show of a ranked row and what an edit of a row
// writes. The rows are those the list object's MakeRanking or
// MakeTeamRanking left; the shoot-off values, gift marks and team shoot-offs
// are read from their files for every cell, so an edit shows at once while
// the order changes only at the next ranking.
#include "results/screens/rankings/RankChoices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CCompetition;
class CDataList;
class CDataRank;
class CDataTeam;
struct ResultRow;

// A number typed into a shoot-off cell: blanks trimmed, at most 30
// characters, its leading digits (a text without any is 0). The ranking
// keeps shoot-offs in 16 bits, so the number is held to 0..32767: a bigger
// one would come back as another order.
int ShootOffNumber(std::string text);

// "95.0" from tenths.
std::string TenthsText(int tenths);
// The points of a ranked row: its total in tenths under ranking rules
// 0..3, else its two figures as hits/inner hits.
std::string PointsText(const ResultRow& row, int rule);

// The ten cells of row r of the list object's prize ranking of `key` in
// the event (RankColumn order). The rank record is the event's.
std::vector<std::string> RankRowCells(CDataList& list, CDataEvent& event, const RankKey& key, int r);
// The start number of row r's shooter, 0 for no such row.
int32_t RankRowStart(const CDataList& list, int r);
// Row r shares its place by score with another row: a tie that only a
// shoot-off parts. A row the score (count-back included) already placed
// alone takes no shoot-off.
bool RankRowTied(const CDataList& list, int r);

// An edit of column `column` of a ranked shooter: the shoot-off order
// (RANK_SHOOTOFF), its result text (RANK_SHOOTOFF_TEXT) or a tick of the
// gift mark (RANK_GIFT, inverted from the file's). The record is made on
// its first edit. 0 written; 1 nothing to write for the column; else the
// file's failure.
int StoreRankEdit(CDataRank& ranks, const RankKey& key, int32_t startNr, int column, const std::string& text);

// The team's shoot-off order in team shooting t: the start number field of
// its record in the team's own slot; 0 when there is none.
int TeamShootOff(CDataTeam& members, int t, int team);
// Writes it from the text typed; 0 or the file's failure.
int StoreTeamShootOff(CDataTeam& members, int t, int team, const std::string& text);

// The five cells of row r of the list object's team ranking of team
// shooting t (TeamRankColumn order).
std::vector<std::string> TeamRankRowCells(CDataList& list, CCompetition& comp, int t, int r);
// The entered team of row r, 0 for no such row.
int TeamRankRowTeam(const CDataList& list, int r);

}  // namespace results
