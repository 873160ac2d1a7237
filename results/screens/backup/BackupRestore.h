#pragma once
// The backup form's restore without a window. An archive is checked whole
// (names, links, sizes, the disk's room, every entry's checksum), unpacked
// beside the competitions (RestoreStaging.h) and every unpacked file checked
// as the program opens it, all before anything of a competition or a
// register is touched: a refused archive changes nothing and makes nothing.
// Only then does the competition take its folder's place, in one step, and
// are the registers found for the merge (RegisterMerge.h).
#include "foundation/files/Unzip.h"
#include "results/backup/RestoreStaging.h"

#include <memory>
#include <string>
#include <string_view>

namespace results {

// The program's backup folder by its full path, where the file chooser
// opens; the working folder itself stays as it is.
std::string BackupFolderPath();

// The lowest competition number 1..99 whose folder does not exist, 0 when
// every one does.
int FirstFreeCompetition();

// The archive's name without its folder and extension: "Comp7" of
// "...\backup\Comp7.zip", which names the folder a restore "into the same
// competition" goes to.
std::string ArchiveTitle(const std::string& archivePath);

// Whether a folder of this name may be replaced by a restored competition:
// a competition's own ("Comp7", any letter case), never the registers, the
// backups, the web folders or the program folder.
bool IsCompetitionFolderName(std::string_view name);
// The competition whose folder the name is (7 of "Comp7"); 0 for a name
// that is no competition's folder.
int CompetitionOfFolderName(std::string_view name);
// Whether a title names a folder in the program folder at all (not empty,
// not "." or "..", no separator).
bool IsPlainFolderName(std::string_view name);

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
// Whether a name is one of the four.
bool IsRegisterFile(std::string_view name);

// What keeps a competition's or a register's file from opening as the
// program opens it (the layout its class reads, or any record file's for a
// name no class reads): empty when it opens, or would be converted when
// opened; newer tells a newer program's file.
std::string RestoredFileFault(const std::string& path, bool& newer);

enum class RestoreFault {
    None,
    NotAZip,        // the archive cannot be opened at all
    Archive,        // CUnzip::CheckArchive refused it (archive says why)
    NotWritten,     // checked whole, but not unpacked beside the competitions (file)
    DataFile,       // an unpacked file does not open as the program opens it (file)
    NoCompetition,  // competition files without Comp.bvc
    Nothing,        // neither a competition's file nor a register
};
struct RestoreVerdict {
    RestoreFault fault = RestoreFault::None;
    ArchiveCheck archive;
    std::string file;
    bool newer = false;  // DataFile: a newer program's file
    explicit operator bool() const { return fault == RestoreFault::None; }
};
// The message the form shows for a refused archive (not NotAZip).
std::string RefusalText(const RestoreVerdict& verdict);

class CBackupRestore {
public:
    explicit CBackupRestore(UnzipLimits limits = {});
    ~CBackupRestore();
    CBackupRestore(const CBackupRestore&) = delete;
    CBackupRestore& operator=(const CBackupRestore&) = delete;

    // Clears up after restores that died, then checks the archive and
    // unpacks it beside the competitions: the competition's files and the
    // registers each into a folder of their own, whatever else the archive
    // holds left out. Any fault leaves nothing behind.
    RestoreVerdict Prepare(const std::string& archive);

    bool HasCompetition() const { return m_competition; }
    // The competition the archive holds: its name, and the number it had
    // when it was backed up, as the organiser's file that went with it says
    // (0 when the archive has none).
    struct Archived {
        int number = 0;
        std::string name;
    };
    Archived Competition() const;
    // Whether putting the archive's competition in the place of `target`
    // would replace another competition than the one backed up: the folder
    // holds a competition, and its number is not the archive's (or, the
    // number unknown, its name is not).
    bool ReplacesAnother(const std::string& target) const;
    // The unpacked registers, for the merge.
    std::string RegisterFolder() const;
    UnpackedRegisters Registers() const;

    // The unpacked competition in the place of the folder `target` (made
    // when missing): what of the old folder is no competition file (the
    // printed lists) stays, its competition files and undo journals go. 0,
    // or the system error with the target as it was.
    int Replace(const std::string& target);
    // Off: the replacement in two renames, as on a file system that cannot
    // swap two folders (tests).
    bool inOneStep = true;

private:
    UnzipLimits m_limits;
    std::unique_ptr<CRestoreStaging> m_staging;
    bool m_competition = false;
};

}  // namespace results
