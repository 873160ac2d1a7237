/*
 * Lists, numbers, copies and deletes the competition folders under the working folder. Every path
 * is rebuilt from a competition's number through CompetitionFolder and CompetitionFile, so a
 * folder's own name only yields that number. Listing and the untouched check open files only for
 * reading, while CloneCompetition writes the target's Comp.bvc and Team.bvc after copying the
 * source's settings files. NewCompetitionNumber combines LowestFreeCompetition and
 * UntouchedCompetition to reuse the open competition when nothing was put into it.
 */
#include "results/screens/setup/CompetitionFolders.h"

#include "foundation/files/BVConfig.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/text/FieldText.h"
#include "foundation/files/BVFileEx.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataShooter.h"
#include "results/lists/base/ListPaths.h"
#include "results/registers/DataClub.h"
#include "results/registers/RegisterRecords.h"

#include <algorithm>
#include <cstdio>

namespace results {
namespace {

constexpr const char* kBase = ".\\";
constexpr const char* kCompetitionPattern = "Comp*";
// A longer name is no folder the program made.
constexpr size_t kLongestFolderName = 14;
constexpr int kOrgNameByKey = 2 * 16 + 1;
// The exchange folder and the two web sites' output folders.
constexpr const char* kPassingFolders[] = {".\\BV", ".\\AWeb", ".\\PWeb"};

// At least two digits: 7 gives "Comp07", 123 gives "Comp123".
std::string FolderText(int n)
{
    char text[24];
    std::snprintf(text, sizeof text, "Comp%02d", n);
    return text;
}

// A negative type means none and gives an empty name; the register is loaded for the type before
// the record is read, and a nonzero Get result also gives an empty name.
std::string OrganisationName(CDataClub& orgs, int org)
{
    if (org < 0)
        return {};
    orgs.LoadOrg(org);
    OrgRecord record{};
    if (orgs.Get(&record, org, kOrgNameByKey) != 0)
        return {};
    return FieldText(record.text, sizeof record.text);
}

void RemoveFilesOf(const std::string& folder)
{
    for (const std::string& name : platform::FindFiles(folder, "*"))
        platform::RemoveFile(folder + "\\" + name);
}

}  // namespace

std::string CompetitionFolder(int n) { return CompSettings::FolderOf(kBase, n); }

std::string CompetitionFile(int n, std::string_view name) { return CompetitionFolder(n) + "\\" + std::string(name); }

int CompetitionNumberOf(std::string_view folderName)
{
    int n = 0;
    // Starts after the four letters of "Comp" and stops at the first non-digit; the value is held
    // at 99999, so "Comp1234567" goes 1, 12, 123, 1234, 12345 and then stays 99999.
    for (size_t i = 4; i < folderName.size() && folderName[i] >= '0' && folderName[i] <= '9'; ++i)
        n = std::min(n * 10 + (folderName[i] - '0'), 99999);
    return n;
}

std::vector<CompetitionRow> ListCompetitions(CDataClub& orgs)
{
    std::vector<CompetitionRow> rows;
    for (const std::string& entry : platform::FindFiles(".", kCompetitionPattern, true)) {
        // Longer names and entries that are not folders are skipped.
        if (entry.size() > kLongestFolderName || !platform::FolderExists(std::string(kBase) + entry))
            continue;
        CompetitionRow row;
        row.number = CompetitionNumberOf(entry);
        // The shown folder text comes from the number, not from the entry, so "Comp7" is listed as
        // "Comp07".
        row.folder = FolderText(row.number);
        CBVConfig comp;
        comp.Open(CompetitionFile(row.number, "Comp.Bvc"), 0);
        row.name = ::ReadItem(comp, CompItems::kName);
        row.date = ::ReadItem(comp, CompItems::kTitle2);
        // A missing type item reads as -1, which gives no organisation.
        row.organisation = OrganisationName(orgs, ::ReadItem(comp, CompItems::kOrgType, -1));
        rows.push_back(std::move(row));
    }
    // A plain text order, so "Comp100" sorts before "Comp11"; being stable, equal texts keep the
    // order they were found in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CompetitionRow& a, const CompetitionRow& b) { return a.folder < b.folder; });
    return rows;
}

int LowestFreeCompetition(const std::vector<int>& taken)
{
    // Linear search from 1 up: taken {1, 2, 4} gives 3, an empty list gives 1.
    int n = 1;
    while (std::find(taken.begin(), taken.end(), n) != taken.end())
        ++n;
    return n;
}

bool UntouchedCompetition(int n)
{
    // What opening a competition makes is all there is: no name, no event,
    // no team shooting, no shooter. Read only: the look makes no file.
    CBVConfig comp;
    // An Open that returns nonzero counts as an empty file, so a competition missing one of these
    // files can still be untouched.
    if (comp.Open(CompetitionFile(n, "Comp.Bvc"), 0) == 0 &&
        (!::ReadItem(comp, CompItems::kName).empty() || EventCount(comp) > 0))
        return false;
    CBVConfig team;
    if (team.Open(CompetitionFile(n, "Team.bvc"), 0) == 0 && ::ReadItem(team, TeamItems::kCount) > 0)
        return false;
    CBVFileEx shooters;
    if (shooters.Open(CompetitionFile(n, "Shooter.bvd"), CDataShooter::kRecordSize, CDataShooter::kVersion, 0,
                      CBVFileEx::kUpdated) == 0 &&
        shooters.GetRecCount() > 0)
        return false;
    // Any file but those the opening makes holds something else.
    static const char* const kMadeByOpening[] = {"Comp.bvc",    "Exch.bvc",  "WEB.bvc",   "Team.bvc",
                                                 "Shooter.bvd", "Team.bvd",  "StartNr.bvd", "Exch.bvd"};
    for (const std::string& name : platform::FindFiles(CompetitionFolder(n), "*")) {
        const bool made = std::any_of(std::begin(kMadeByOpening), std::end(kMadeByOpening),
                                      [&](const char* m) { return platform::SameNameNoCase(name, m); });
        // Files ending in ".undo" (case ignored, and longer than the suffix alone) are allowed
        // beside the listed ones.
        const bool journal = name.size() > 5 && platform::SameNameNoCase(name.substr(name.size() - 5), ".undo");
        if (!made && !journal)
            return false;
    }
    return true;
}

int NewCompetitionNumber(const std::vector<int>& taken, int open)
{
    const int free = LowestFreeCompetition(taken);
    // The open number is reused only when it is 1 or more, below the lowest free number and
    // untouched: taken {1, 2} with open 1 untouched gives 1, while open 0 gives 3.
    return open >= 1 && open < free && UntouchedCompetition(open) ? open : free;
}

std::string TodayText()
{
    const platform::LocalTime today = platform::Now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", today.day, today.month, today.year);
    return text;
}

void CloneCompetition(int source, int target, const std::string& today)
{
    const std::string from = CompetitionFolder(source);
    const std::string to = CompetitionFolder(target);
    platform::CreateFolder(to);
    // Only *.BVC files are copied, so the record files (.bvd) stay behind.
    for (const std::string& name : platform::FindFiles(from, "*.BVC"))
        platform::CopyFile(from + "\\" + name, to + "\\" + name, false);

    std::string sourceName;
    {
        // The source's name is read in its own scope, before the target's Comp.bvc is opened for
        // writing.
        CBVConfig original;
        original.Open(CompetitionFile(source, "Comp.bvc"), 0);
        sourceName = ::ReadItem(original, CompItems::kName);
    }
    CBVConfig comp;
    comp.Open(CompetitionFile(target, "Comp.bvc"), 1);
    ::WriteItem(comp, CompItems::kName, "*" + sourceName);
    ::WriteItem(comp, CompItems::kTitle2, today);

    // The entered teams belong to the old competition's shooters; the
    // shootings' rows, with the classes each row counts, are set-up.
    CBVConfig team;
    team.Open(CompetitionFile(target, "Team.bvc"), 1);
    // Each team shooting's entries are cleared one by one and its entry count set to 0; the
    // shooting definitions themselves are left.
    const int shootings = IndexCount(::ReadItem(team, TeamItems::kCount));
    for (int t = 1; t <= shootings; ++t) {
        const int entries = IndexCount(::ReadItem(team, TeamItems::EntryCount(t)));
        for (int g = 1; g <= entries; ++g) {
            ::WriteItem(team, TeamItems::EntryName(t, g), "");
            ::WriteItem(team, TeamItems::EntryClub(t, g), 0);
        }
        if (entries > 0)
            ::WriteItem(team, TeamItems::EntryCount(t), 0);
    }
}

void DeleteCompetitionFiles(int n)
{
    const std::string folder = CompetitionFolder(n);
    // Files go first, then the Print folder is emptied and removed, and only then the
    // competition's folder that held it.
    RemoveFilesOf(folder);
    // The lists' folder is the program's own; left behind, it would keep the
    // competition's folder and its nameless row in the list.
    const std::string print = PrintFolder(n);
    RemoveFilesOf(print);
    platform::RemoveFolder(print);
    platform::RemoveFolder(folder);
}

void ClearExchangeAndWeb(CCompetition& open)
{
    ::WriteItem(open.Exch(), ExchItems::kOn, 0);
    // Only files are removed from the three folders; the folders themselves stay.
    for (const char* folder : kPassingFolders)
        RemoveFilesOf(folder);
}

}  // namespace results
