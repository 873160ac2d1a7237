// bvtool unzip: unpacks a zip archive (a software package, a backup) the way
// the programs do, refusing archives with unsafe entry names.
#include "Command.h"

#include "foundation/files/Unzip.h"
#include "results/data/ResStrings.h"

namespace bvtool {
namespace {

int RunUnzip(const Args& args)
{
    if (args.size() != 2 || args[1].empty())
        return Fail("usage: bvtool unzip ARCHIVE FOLDER");
    CUnzip zip;
    if (!zip.Open(ToFile(args[0])))
        return Fail("cannot open " + args[0] + " as a zip archive");
    if (zip.GetEntryCount() == 0 || !zip.GotoFile())
        return Fail(args[0] + " holds no entries");
    // Every name is checked before anything is written.
    std::string name, earlier;
    switch (zip.CheckEntries(name, earlier)) {
    case CUnzip::EntryCheck::Ok:
        break;
    case CUnzip::EntryCheck::Unreadable:
        return Fail("refused: an entry name is too long or unreadable; nothing was written");
    case CUnzip::EntryCheck::Unsafe:
        return Fail("refused: unsafe entry name '" + ToScreen(name) + "'; nothing was written");
    case CUnzip::EntryCheck::SameFile:
        // Or a file and a folder of one name: the other entry lies in it.
        if (name.size() > earlier.size() && name[earlier.size()] == '\\')
            return Fail("refused: entry '" + ToScreen(earlier) + "' is a file, and entry '" + ToScreen(name) +
                        "' lies in a folder of that name; nothing was written");
        return Fail("refused: entry names '" + ToScreen(earlier) + "' and '" + ToScreen(name) +
                    "' name one file; nothing was written");
    }
    const std::string folder = ToFile(args[1]);
    // The whole archive is checked before a byte is written, as the restore
    // checks it: an entry that is a link, encrypted or damaged (its data
    // failing its checksum), one past the bound of what a competition can
    // be, or an archive past the disk's room, is refused whole, in the words
    // BVRes refuses it with, and the folder stays as it was.
    const ArchiveCheck check = zip.CheckArchive(folder, false);
    std::string why;
    switch (check.fault) {
    case ArchiveFault::None:
        break;
    case ArchiveFault::Special:
        why = results::TextRestoreWhySpecial(check.name);
        break;
    case ArchiveFault::Encrypted:
        why = results::TextRestoreWhyEncrypted(check.name);
        break;
    case ArchiveFault::TooLarge:
        why = results::TextRestoreWhyTooLarge(check.name);
        break;
    case ArchiveFault::Damaged:
        why = results::TextRestoreWhyDamaged(check.name);
        break;
    case ArchiveFault::NoRoom:
        why = results::TextRestoreWhyNoRoom(static_cast<int>(((check.bytes + UnzipLimits::kSpareBytes) >> 20) + 1));
        break;
    case ArchiveFault::InTheWay:
        return Fail("refused: '" + ToScreen(check.name) + "' cannot be unpacked over what " + args[1] +
                    " holds in its place (a folder where a file goes, or a file where a folder goes); nothing was "
                    "written");
    case ArchiveFault::Empty:
    case ArchiveFault::Unreadable:
    case ArchiveFault::Unsafe:
    case ArchiveFault::SameFile:
        // Found by the names' check above; an archive changed since is
        // refused all the same.
        why = results::TextRestoreWhyUnreadableName();
        break;
    }
    if (!why.empty())
        return Fail("refused: " + ToScreen(why) + "; nothing was written");
    zip.GotoFile();
    do {
        ZipEntryInfo info;
        zip.GetCurrentInfo(info);
        if (!zip.ExtractCurrent(folder))
            return Fail("cannot unpack '" + ToScreen(info.name) + "' (damaged entry or folder not writable)");
    } while (zip.FindNext());
    return 0;
}

[[maybe_unused]] const bool registeredUnzip = Register(
    {"unzip", "bvtool unzip ARCHIVE FOLDER",
     "unpacks a zip archive into FOLDER with its folders and file times; refuses unsafe names, links, "
     "encrypted or damaged entries, and an archive past what a competition can be or the disk holds, "
     "before writing anything",
     &RunUnzip});

}  // namespace
}  // namespace bvtool
