#pragma once
// The backup form's restore without a window: the archive unpacked into
// ".\backup\temp", the folder its competition files go to, their move, and
// the register files found among them for the merge (RegisterMerge.h).
//
// The temporary folder is emptied before each unpacking, so a restore only
// ever merges the registers of its own archive.
#include <string>
#include <vector>

namespace results {

inline constexpr const char* kRestoreFolder = ".\\backup\\temp";

// The program's backup folder by its full path, where the file chooser
// opens; the working folder itself stays as it is.
std::string BackupFolderPath();

enum class UnpackResult {
    Unpacked,
    NotAZip,     // the archive cannot be opened: nothing was touched
    Incomplete,  // opened, but not every member came out
};

// Empties `folder` of files (it is made when missing) and unpacks every
// member of the archive into it under its bare name.
UnpackResult UnpackBackup(const std::string& archive, const std::string& folder);

// The lowest competition number 1..99 whose folder does not exist, 0 when
// every one does.
int FirstFreeCompetition();

// The archive's name without its folder and extension: "Comp7" of
// "...\backup\Comp7.zip", which names the folder a restore "into the same
// competition" goes to.
std::string ArchiveTitle(const std::string& archivePath);

// The four register files of .\Common that travel in a backup, by their
// names on disk in `folder` (empty when the archive had none), in the order
// they are merged.
struct UnpackedRegisters {
    std::string orgs;
    std::string clubs;
    std::string persons;
    std::string organiser;
};
UnpackedRegisters FindRegisters(const std::string& folder);

// Copies every competition file of `from` (CompetitionFiles) that is none of
// the four registers into `target` (over what is there) and removes it from
// `from`. The names that could not be copied; they stay in `from`.
std::vector<std::string> MoveCompetitionFiles(const std::string& from, const std::string& target);

}  // namespace results
