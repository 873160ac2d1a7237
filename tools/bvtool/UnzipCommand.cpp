// bvtool unzip: unpacks a zip archive (a software package, a backup) the way
// the programs do: the whole archive checked first, then unpacked so that
// the folder is as it was or holds all of it, whenever the tool is killed.
// What it says is the office's restore's words, in Norwegian.
#include "Command.h"

#include "foundation/files/Unzip.h"
#include "platform/files/SystemPath.h"
#include "results/backup/WholeUnpack.h"
#include "results/data/ResStrings.h"

#include <cerrno>

namespace bvtool {
namespace {

// Why the check refused the archive, as the restore words it.
std::string WhyRefused(const ArchiveCheck& check, const std::string& folder)
{
    switch (check.fault) {
    case ArchiveFault::None: return {};
    case ArchiveFault::Empty: return results::TextRestoreWhyEmpty();
    case ArchiveFault::Unreadable: return results::TextRestoreWhyUnreadableName();
    case ArchiveFault::Unsafe: return results::TextRestoreWhyUnsafe(check.name);
    case ArchiveFault::SameFile:
        // Or a file and a folder of one name: the other entry lies in it.
        if (check.name.size() > check.earlier.size() && check.name[check.earlier.size()] == '\\')
            return results::TextUnzipWhyFileAndFolder(check.earlier, check.name);
        return results::TextRestoreWhySameFile(check.earlier, check.name);
    case ArchiveFault::Special: return results::TextRestoreWhySpecial(check.name);
    case ArchiveFault::Encrypted: return results::TextRestoreWhyEncrypted(check.name);
    case ArchiveFault::TooLarge: return results::TextRestoreWhyTooLarge(check.name);
    case ArchiveFault::Damaged: return results::TextRestoreWhyDamaged(check.name);
    case ArchiveFault::NoRoom: return results::TextRestoreWhyNoRoom(check.needed);
    case ArchiveFault::InTheWay: return results::TextUnzipWhyInTheWay(check.name, folder);
    }
    return {};
}

int RunUnzip(const Args& args)
{
    if (args.size() != 2 || args[1].empty())
        return Fail("usage: bvtool unzip ARCHIVE FOLDER");
    CUnzip zip;
    if (!zip.Open(ToFile(args[0])))
        return Fail(args[0] + ": " + ToScreen(results::TextNotValidZip()));
    const std::string folder = ToFile(args[1]);
    // The whole archive is checked before a byte is written, as the restore
    // checks it: its names, an entry that is a link, encrypted or damaged
    // (its data failing its checksum), one past the bound of what a
    // competition can be, what stands in the folder at an entry's place, and
    // the room on the disk.
    if (const ArchiveCheck check = zip.CheckArchive(folder, false); !check)
        return Fail(ToScreen(results::TextUnzipRefused(WhyRefused(check, folder))));
    const results::UnpackOutcome unpacked = results::UnpackWhole(zip, folder);
    if (!unpacked.entry.empty())
        return Fail(ToScreen(results::TextUnzipRefused(results::TextRestoreWhyNotWritten(unpacked.entry))));
    if (unpacked.error == EBUSY)
        return Fail(ToScreen(results::TextUnzipRefused(results::TextUnzipWhyWorkingFolder(platform::ShownPath(unpacked.folder)))));
    if (!unpacked)
        return Fail(ToScreen(results::TextUnzipRefused(results::TextUnzipWhyNotReplaced(platform::ShownPath(unpacked.folder)))));
    return 0;
}

[[maybe_unused]] const bool registeredUnzip = Register(
    {"unzip", "bvtool unzip ARCHIVE FOLDER",
     "unpacks a zip archive into FOLDER with its folders and file times, in one step: killed at any moment, FOLDER "
     "(or the one folder in it that holds every entry) is as it was or holds all of the archive; refuses unsafe "
     "names, links, encrypted or damaged entries, and an archive past what a competition can be or the disk holds, "
     "before writing anything; says why in Norwegian",
     &RunUnzip});

}  // namespace
}  // namespace bvtool
