#pragma once
// The backup form's archives: which files go into ".\backup\Comp<n>.zip" or
// ".\backup\Felles.zip" by the boxes ticked, and the writing of one.
//
// Every member is read straight from where it lives and stored under its
// bare name, so a file somebody left lying in .\backup is never packed in
// its place, and nothing in that folder is touched but the archive itself.
// The archive is written beside its name and takes it only once every
// member is in: a backup that fails half-way leaves the last good one, and
// one killed half-way leaves its temporary file (up to the size of a
// competition) only until the next export sweeps it.
#include "results/data/DataFileOpen.h"

#include <string>
#include <string_view>
#include <vector>

namespace results {

// The folder the archives go to (the program's own, whatever its letter case).
inline constexpr const char* kBackupFolder = ".\\backup";
// The registers all competitions share (in kCommonFolder), as the archives
// name them.
inline constexpr const char* kPersonRegister = "Person.bvd";
inline constexpr const char* kOrgRegister = "Org.bvd";
inline constexpr const char* kClubRegister = "Club.bvd";
inline constexpr const char* kOrganiserFile = "User.bvc";

// The four boxes of the backup form.
struct BackupChoice {
    bool competition = false;
    bool persons = false;
    bool clubs = false;
    bool organiser = false;
};

struct BackupPlan {
    std::string archive;               // system path; empty when nothing is to be written
    std::vector<std::string> members;  // system paths, in the archive's order
};

// Whether a file of a competition's folder is the competition's own: a
// "*.bv*" file, but no undo journal that a record file keeps beside it (a
// journal belongs to the very file it was written next to, and is no data of
// the competition) and no temporary file ("~..."), whatever it is called.
bool IsCompetitionFile(std::string_view name);
// The competition's own files in a folder, sorted.
std::vector<std::string> CompetitionFiles(const std::string& folder);

// The archive and its members: with the competition, every "*.bv*" file of
// its folder and then the four registers; else the registers ticked, in the
// order persons, clubs, organiser. A register file that does not exist has
// nothing to keep and is left out; a competition folder without a file of
// its own gives no archive at all.
BackupPlan PlanBackup(const BackupChoice& choice, int competition);

enum class BackupResult {
    Written,
    Nothing,        // the plan has no archive
    NotCreated,     // the archive could not be made in .\backup
    MemberFailed,   // a member could not be read or stored: no archive written
};
struct BackupOutcome {
    BackupResult result = BackupResult::Nothing;
    std::string member;  // the member that failed
};

BackupOutcome WriteBackup(const BackupPlan& plan);

}  // namespace results
