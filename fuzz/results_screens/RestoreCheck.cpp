// Any bytes as the archive a restore is asked to read: the restore's checks
// (the whole archive's, then every unpacked file's) never fail badly and
// never write outside the program folder. A refused archive leaves the
// program folder exactly as it was; one that is taken holds only files the
// program opens as they are (the competition's with its Comp.bvc, the
// registers), and once the restore is done with, nothing of it is left.
#include "fuzz/FuzzScratch.h"
#include "foundation/files/Unzip.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/screens/backup/BackupArchive.h"
#include "results/screens/backup/BackupRestore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace results;
using fuzz::Check;

constexpr const char* kArchive = "backup.zip";

// Every path below the working folder, folders with a trailing slash.
std::set<std::string> Tree()
{
    std::set<std::string> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(".", ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        paths.insert(it->path().lexically_relative(".").string() + (it->is_directory() ? "/" : ""));
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::AbsoluteArguments(argc, argv);
    static const fuzz::ScratchFolder folder("fuzz-restore");
    if (chdir(folder.Path().c_str()) != 0)
        std::abort();
    // The log stays quiet: only the restore's own files are looked for.
    if (!fuzz::WriteWholeFile("BVLog.ini", "[BVLog]\r\nLevel=999\r\n", 21))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::WriteWholeFile(kArchive, data, size))
        return 0;
    const std::set<std::string> before = Tree();
    // Small limits: a run is a moment however much an archive declares.
    UnzipLimits limits;
    limits.entryBytes = 4 << 20;
    limits.totalBytes = 8 << 20;
    {
        // The check alone, as the loader's unpacking makes it, writes nothing.
        CUnzip zip;
        zip.SetLimits(limits);
        if (zip.Open(kArchive)) {
            const ArchiveCheck check = zip.CheckArchive("out", false);
            Check(check.fault != ArchiveFault::None || check.bytes <= limits.totalBytes);
        }
        Check(Tree() == before);
    }
    {
        CBackupRestore restore(limits);
        const RestoreVerdict verdict = restore.Prepare(kArchive);
        const std::set<std::string> after = Tree();
        if (!verdict) {
            Check(after == before);  // something made for a refused archive
        } else {
            Check(restore.HasCompetition() || !restore.Registers().orgs.empty() ||
                  !restore.Registers().clubs.empty() || !restore.Registers().persons.empty() ||
                  !restore.Registers().organiser.empty());  // taken with nothing in it
            const std::string registers = restore.RegisterFolder();
            const std::string competition = registers.substr(0, registers.rfind('\\')) + "\\Comp";
            bool comp = false;
            for (const std::string& folder : {competition, registers}) {
                for (const fs::directory_entry& e : fs::directory_iterator(platform::NativePath(folder))) {
                    Check(e.is_regular_file() && !e.is_symlink());  // anything but a plain file
                    // As the program names it (Windows-1252), whatever the disk keeps.
                    const std::string name = platform::Utf8ToCp1252(e.path().filename().string());
                    const bool inCompetition = folder == competition;
                    Check(inCompetition ? IsCompetitionFile(name) && !IsRegisterFile(name) : IsRegisterFile(name));
                    bool newer = false;
                    Check(RestoredFileFault(folder + "\\" + name, newer).empty());  // a file that does not open
                    comp |= inCompetition && platform::SameNameNoCase(name, "Comp.bvc");
                }
            }
            Check(comp == restore.HasCompetition());  // a competition without its settings
        }
    }
    Check(Tree() == before);  // a restore folder left behind
    return 0;
}
