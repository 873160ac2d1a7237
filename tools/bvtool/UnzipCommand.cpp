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
        return Fail("refused: entry names '" + ToScreen(earlier) + "' and '" + ToScreen(name) +
                    "' name one file; nothing was written");
    }
    const std::string folder = ToFile(args[1]);
    // An archive past the bound of what a competition can be, or past the
    // disk's room, is refused whole, in the words BVRes refuses it with.
    const ArchiveCheck check = zip.CheckArchive(folder, false);
    if (check.fault == ArchiveFault::TooLarge)
        return Fail("refused: " + ToScreen(results::TextRestoreWhyTooLarge(check.name)) + "; nothing was written");
    if (check.fault == ArchiveFault::NoRoom)
        return Fail("refused: " +
                    ToScreen(results::TextRestoreWhyNoRoom(
                        static_cast<int>(((check.bytes + UnzipLimits::kSpareBytes) >> 20) + 1))) +
                    "; nothing was written");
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
     "unpacks a zip archive into FOLDER with its folders and file times; refuses unsafe names, and an "
     "archive past what a competition can be or the disk holds, before writing anything",
     &RunUnzip});

}  // namespace
}  // namespace bvtool
