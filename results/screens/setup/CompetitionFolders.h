#pragma once
// The competitions of the working folder as the choice dialog lists them,
// and what the dialog does to their folders: the lowest free number, the
// copy of a competition's set-up into a new one, the deletion, and the
// emptying of the exchange and web folders before another competition opens.
// Every competition lives in ".\Comp<n>"; the folder's name only gives the
// number, the files are always reached through the number's own path.
#include <string>
#include <string_view>
#include <vector>

namespace results {

class CCompetition;
class CDataClub;

struct CompetitionRow {
    std::string folder;        // "Comp%02d" of the number, the list's sort key
    int number = 0;
    std::string name;          // Windows-1252
    std::string date;          // the free date text the wizard fills
    std::string organisation;  // empty when the competition has no type
};

// ".\Comp<n>" and the file name inside it.
std::string CompetitionFolder(int n);
std::string CompetitionFile(int n, std::string_view name);

// The number a folder name gives: the digits that start at its fifth
// character (Comp7 and Comp07 both 7, Comp3x 3), 0 without any.
int CompetitionNumberOf(std::string_view folderName);

// Every folder ".\Comp*" with a name of fewer than 15 characters, sorted by
// the folder text as the list shows it. Comp.bvc is only read: listing
// creates no file and no folder.
std::vector<CompetitionRow> ListCompetitions(CDataClub& orgs);

// The lowest number from 1 up that none of the listed competitions carries.
int LowestFreeCompetition(const std::vector<int>& taken);
// Whether competition n holds nothing but what opening it made: the empty
// competition a first start in an empty folder opens.
bool UntouchedCompetition(int n);
// The number "Nytt stevne" makes: the open competition when it is untouched
// and below the lowest free number (an office's first competition is made
// into the competition its first start opened, not beside it), else the
// lowest free number.
int NewCompetitionNumber(const std::vector<int>& taken, int open);

// Today as "dd.mm.yyyy", the date text of a new competition.
std::string TodayText();

// Competition target gets the set-up of competition source: its settings
// files (.bvc) but no records, so no shooters, entries or results travel.
// The name becomes "*" and the source's name, the date today's; the entered
// teams are emptied while the team shootings' definitions stay whole.
void CloneCompetition(int source, int target, const std::string& today);

// Removes the files of competition n, its Print folder with the lists'
// files, and then its folder, which stays as long as anything the user put
// there (a subfolder) is left in it.
void DeleteCompetitionFiles(int n);

// Before another competition opens: the exchange of the open one is switched
// off and the exchange folder and the two web output folders are emptied of
// files, so nothing of the old competition is imported or published.
void ClearExchangeAndWeb(CCompetition& open);

}  // namespace results
