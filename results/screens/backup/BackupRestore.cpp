/*
 * Checks a backup archive and stages it for a restore. Prepare unpacks the archive into a
 * CRestoreStaging, putting registers and competition files in separate folders, then opens each
 * staged file the way the program would. m_staging is kept only when no fault was found.
 * Competition, ReplacesAnother, RegisterFolder and Registers read from that staging. Replace hands
 * the staged competition over to a target folder, keeping the target's exchange switch and its
 * files that are no competition data. The free functions judge folder and file names and turn a
 * refusal into text.
 */
#include "results/screens/backup/BackupRestore.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/BVFileEx.h"
#include "foundation/files/BVLog.h"
#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/data/DataFileOpen.h"
#include "results/data/DataRank.h"
#include "results/data/DataReg.h"
#include "results/data/DataShooter.h"
#include "results/data/DataTeam.h"
#include "results/data/ResStrings.h"
#include "results/exchange/ExchLog.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/backup/BackupArchive.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace results {
namespace {

// The layout each record file of a competition and of the registers opens
// in, by its name: the one its class gives when it opens the file.
struct NamedLayout {
    const char* pattern;
    DataFileLayout layout;
};
// The first pattern that matches decides, so the order of entries matters.
constexpr NamedLayout kLayouts[] = {
    {"*.bvc", {CBVConfig::kRecordSize, CBVConfig::kVersion, false, false}},
    {"Reg*.bvd", {CDataReg::kRecordSize, CDataReg::kVersion, true, true}},
    {"Res*.bvd", {CDataEvent::kResultRecordSize, CDataEvent::kResultVersion, true, false}},
    {"Rank*.bvd", {CDataRank::kRecordSize, CDataRank::kVersion, true, false}},
    {"Shooter.bvd", {CDataShooter::kRecordSize, CDataShooter::kVersion, true, false}},
    {"Team.bvd", {CDataTeam::kRecordSize, CDataTeam::kVersion, false, false}},
    {"Exch.bvd", {CExchLog::kRecordSize, CExchLog::kVersion, false, false}},
    {"StartNr.bvd", {4, 1, false, false}},
    {"Person.bvd", {CDataPerson::kRecordSize, CDataPerson::kVersion, true, false}},
    {"Org.bvd", {CDataClub::kOrgRecordSize, CDataClub::kVersion, true, false}},
    {"Club.bvd", {CDataClub::kClubRecordSize, CDataClub::kVersion, true, false}},
};

// A name no class opens is still a record file: its own header gives the
// layout, and only a header no program writes or a record cut off counts.
DataFileLayout LayoutOf(const std::string& path, std::string_view name)
{
    for (const NamedLayout& named : kLayouts)
        if (platform::MatchesPattern(name, named.pattern))
            return named.layout;
    // A name matching no pattern is judged by its own header. A header that reads fully with
    // version 1 or higher gives its own record size and version.
    RecordFileHeader header;
    platform::NativeFile file;
    if (file.OpenExisting(path, platform::NativeFile::Access::Read) == 0 &&
        file.ReadAt(&header, sizeof header, 0) == static_cast<long>(sizeof header) && header.version >= 1)
        return {header.recordSize, header.version, false, false};
    // Otherwise the configuration layout is assumed, and the caller's checks against that layout
    // decide.
    return {CBVConfig::kRecordSize, CBVConfig::kVersion, false, false};
}

std::string Join(const std::string& folder, std::string_view name) { return platform::JoinSystemPath(folder, name); }

}  // namespace

std::string BackupFolderPath()
{
    // On a working folder that cannot be read, the relative backup folder is returned instead.
    std::vector<char> cwd(4096);
    if (!::getcwd(cwd.data(), cwd.size()))
        return kBackupFolder;
    // The working folder is turned into a Windows-1252 path with backslashes. A folder "/a/b", for
    // example, gives "\a\b" joined with "backup".
    std::string folder = platform::Utf8ToCp1252(cwd.data());
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    return platform::JoinSystemPath(folder, "backup");
}

int FirstFreeCompetition()
{
    // A number is free only when neither a folder nor a file has its competition folder's name; 0
    // when all are taken.
    for (int n = 1; n <= CompSettings::kMaxCompetition; ++n)
        if (!platform::FolderExists(CompSettings::FolderOf(".\\", n)) &&
            !platform::FileExists(CompSettings::FolderOf(".\\", n)))
            return n;
    return 0;
}

std::string ArchiveTitle(const std::string& archivePath)
{
    // "Comp3.zip" gives "Comp3"; a name without a dot is returned whole.
    std::string name(platform::BaseName(archivePath));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

int CompetitionOfFolderName(std::string_view name)
{
    // Accepts "Comp" in any case followed by one or two digits with no leading zero, so "Comp12"
    // gives 12 and "Comp05", "Comp" and "Comp123" give 0.
    if (name.size() < 5 || name.size() > 6 || !platform::SameNameNoCase(name.substr(0, 4), "Comp") || name[4] == '0')
        return 0;
    int n = 0;
    for (char c : name.substr(4)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= CompSettings::kMaxCompetition ? n : 0;
}

bool IsCompetitionFolderName(std::string_view name) { return CompetitionOfFolderName(name) != 0; }

bool IsPlainFolderName(std::string_view name)
{
    // Rejects separators and wildcards, and names made only of dots such as "." and "..".
    return CUnzip::IsSafeEntryName(name) && name.find_first_of("\\/*?") == std::string_view::npos &&
           name.find_first_not_of('.') != std::string_view::npos;
}

bool IsRegisterFile(std::string_view name)
{
    for (const char* r : {kOrgRegister, kClubRegister, kPersonRegister, kOrganiserFile})
        if (platform::SameNameNoCase(name, r))
            return true;
    return false;
}

UnpackedRegisters FindRegisters(const std::string& folder)
{
    UnpackedRegisters found;
    // The names are kept as spelled on disk. If several differ only in case, the last one listed
    // wins.
    for (const std::string& name : platform::FindFiles(folder, "*")) {
        if (platform::SameNameNoCase(name, kOrgRegister))
            found.orgs = name;
        else if (platform::SameNameNoCase(name, kClubRegister))
            found.clubs = name;
        else if (platform::SameNameNoCase(name, kPersonRegister))
            found.persons = name;
        else if (platform::SameNameNoCase(name, kOrganiserFile))
            found.organiser = name;
    }
    return found;
}

std::string RestoredFileFault(const std::string& path, bool& newer)
{
    newer = false;
    const DataFileLayout layout = LayoutOf(path, platform::BaseName(path));
    // Files that fail DataFileFault are not opened; the rest are also opened as the program opens
    // them.
    std::string fault = DataFileFault(path, layout);
    if (fault.empty()) {
        // Opened as the program opens it, reading only: an older version
        // is converted by the program when it opens it.
        CBVFileEx file;
        const int rc = file.Open(path, layout.recordSize, layout.version, 0, CBVFileEx::kUpdated);
        // An older version of a layout that converts older files fails this open with -99 but is
        // still accepted, because the program converts it when it opens it.
        if (rc != 0 && !(rc == -99 && layout.convertsOlder && file.GetVersion() < layout.version))
            fault = "does not open (" + std::to_string(rc) + ")";
    }
    // Lets the refusal text tell a file from a newer program apart from one that is no data file.
    newer = fault.starts_with("newer version");
    return fault;
}

std::string RefusalText(const RestoreVerdict& verdict)
{
    const ArchiveCheck& a = verdict.archive;
    std::string why;
    // None and NotAZip both give the invalid-zip text; every other case gives a reason wrapped in
    // the common refusal text.
    switch (verdict.fault) {
    case RestoreFault::None:
    case RestoreFault::NotAZip:
        return TextNotValidZip();
    case RestoreFault::Archive:
        switch (a.fault) {
        case ArchiveFault::None:
        case ArchiveFault::Empty:
            why = TextRestoreWhyEmpty();
            break;
        case ArchiveFault::Unreadable:
            why = TextRestoreWhyUnreadableName();
            break;
        case ArchiveFault::Unsafe:
            why = TextRestoreWhyUnsafe(a.name);
            break;
        case ArchiveFault::SameFile:
            why = TextRestoreWhySameFile(a.earlier, a.name);
            break;
        case ArchiveFault::Special:
            why = TextRestoreWhySpecial(a.name);
            break;
        case ArchiveFault::Encrypted:
            why = TextRestoreWhyEncrypted(a.name);
            break;
        case ArchiveFault::TooLarge:
            why = TextRestoreWhyTooLarge(a.name);
            break;
        case ArchiveFault::Damaged:
            why = TextRestoreWhyDamaged(a.name);
            break;
        case ArchiveFault::NoRoom:
            why = TextRestoreWhyNoRoom(a.needed);
            break;
        case ArchiveFault::InTheWay:
            why = TextRestoreWhyNotWritten(a.name);
            break;
        }
        break;
    case RestoreFault::NotWritten:
        why = TextRestoreWhyNotWritten(verdict.file);
        break;
    case RestoreFault::DataFile:
        why = verdict.newer ? TextRestoreWhyNewerFile(verdict.file) : TextRestoreWhyNotDataFile(verdict.file);
        break;
    case RestoreFault::NoCompetition:
        why = TextRestoreWhyNoCompetitionFile();
        break;
    case RestoreFault::Nothing:
        why = TextRestoreWhyNothing();
        break;
    }
    return TextRestoreRefused(why);
}

CBackupRestore::CBackupRestore(UnzipLimits limits) : m_limits(std::move(limits)) {}

CBackupRestore::~CBackupRestore() = default;

RestoreVerdict CBackupRestore::Prepare(const std::string& archive)
{
    // Interrupted restores are recovered before a new staging is made.
    RecoverInterruptedRestores();
    // A previous staging is dropped first, so a refused archive leaves nothing to restore.
    m_staging.reset();
    m_competition = false;
    RestoreVerdict verdict;
    CUnzip unzip;
    unzip.SetLimits(m_limits);
    if (!unzip.Open(archive)) {
        verdict.fault = RestoreFault::NotAZip;
        return verdict;
    }
    // Checked on the disk of the program folder, where it is unpacked.
    verdict.archive = unzip.CheckArchive(".", true);
    if (!verdict.archive) {
        verdict.fault = RestoreFault::Archive;
        return verdict;
    }
    auto staging = std::make_unique<CRestoreStaging>();
    // Logs the refusal and returns a copy of the verdict with fault and file set.
    auto refuse = [&](RestoreFault fault, std::string file) {
        verdict.fault = fault;
        verdict.file = std::move(file);
        BV_LOG(ProgramLog(), 80, "Restore of %s refused: %d %s", archive.c_str(), static_cast<int>(fault),
               verdict.file.c_str());
        return verdict;
    };
    // A staging that could not be made is reported with "." as the file.
    if (!staging->IsMade())
        return refuse(RestoreFault::NotWritten, ".");
    // Each file under its bare name, the registers apart from the
    // competition; what is neither is no part of a backup.
    bool registers = false;
    bool compFile = false;
    unzip.GotoFile();
    do {
        ZipEntryInfo info;
        // In this do-while, continue jumps to FindNext, so folders and unreadable entries are
        // simply passed over.
        if (!unzip.GetCurrentInfo(info) || info.isFolder)
            continue;
        // Paths inside the archive are dropped: only the bare name decides where a file goes.
        const std::string name(platform::BaseName(info.name));
        const bool isRegister = IsRegisterFile(name);
        if (!isRegister && !IsCompetitionFile(name))
            continue;
        const std::string folder = isRegister ? staging->RegisterFolder() : staging->CompetitionFolder();
        if (!unzip.ExtractCurrent(folder, true))
            return refuse(RestoreFault::NotWritten, name);
        registers |= isRegister;
        m_competition |= !isRegister;
        // A competition is restorable only with a Comp.bvc, matched in any letter case.
        compFile |= platform::SameNameNoCase(name, "Comp.bvc");
    } while (unzip.FindNext());
    // An archive with neither registers nor competition files is refused as holding nothing.
    if (!registers && !m_competition)
        return refuse(RestoreFault::Nothing, {});
    if (m_competition && !compFile) {
        m_competition = false;
        return refuse(RestoreFault::NoCompetition, {});
    }
    // Every staged file is checked, competition files first, and the first fault refuses the whole
    // archive.
    for (const std::string& folder : {staging->CompetitionFolder(), staging->RegisterFolder()}) {
        for (const std::string& name : platform::FindFiles(folder, "*")) {
            bool newer = false;
            const std::string fault = RestoredFileFault(Join(folder, name), newer);
            if (!fault.empty()) {
                m_competition = false;
                verdict.newer = newer;
                BV_LOG(ProgramLog(), 80, "Restore of %s: %s %s", archive.c_str(), name.c_str(), fault.c_str());
                return refuse(RestoreFault::DataFile, name);
            }
        }
    }
    // Only a verdict with no fault keeps the staging for Replace.
    m_staging = std::move(staging);
    return verdict;
}

CBackupRestore::Archived CBackupRestore::Competition() const
{
    Archived archived;
    if (!m_staging || !m_competition)
        return archived;
    CBVConfig comp;
    // The name is read from the staged Comp.bvc.
    comp.Open(Join(m_staging->CompetitionFolder(), "Comp.bvc"), 0);
    archived.name = ::ReadItem(comp, CompItems::kName);
    const UnpackedRegisters registers = Registers();
    if (!registers.organiser.empty()) {
        CBVConfig user;
        user.Open(Join(m_staging->RegisterFolder(), registers.organiser), 0);
        // An organiser's file that never chose a competition names none.
        const ConfigTextItem chosen{UserItems::kCompetition.section, UserItems::kCompetition.index,
                                    UserItems::kCompetition.key, ""};
        // The number is set only when the organiser file names a competition; atoi turns the text
        // into the number.
        if (const std::string number = ::ReadItem(user, chosen); !number.empty())
            archived.number = std::atoi(number.c_str());
    }
    return archived;
}

bool CBackupRestore::ReplacesAnother(const std::string& target) const
{
    const std::string settings = Join(target, "Comp.bvc");
    // Without a staged competition, or with no Comp.bvc at the target, nothing is replaced.
    if (!m_competition || !platform::FileExists(settings))
        return false;
    const Archived archived = Competition();
    // With a number, the target folder's own number decides: competition 4 restored into "Comp7"
    // replaces another.
    if (archived.number > 0)
        return archived.number != CompetitionOfFolderName(platform::BaseName(target));
    CBVConfig comp;
    comp.Open(settings, 0);
    // Without a number, the competition names are compared.
    return ::ReadItem(comp, CompItems::kName) != archived.name;
}

std::string CBackupRestore::RegisterFolder() const { return m_staging ? m_staging->RegisterFolder() : std::string(); }

UnpackedRegisters CBackupRestore::Registers() const
{
    return m_staging ? FindRegisters(m_staging->RegisterFolder()) : UnpackedRegisters{};
}

int CBackupRestore::Replace(const std::string& target)
{
    // ENOENT tells the caller there is no staged competition to put in place.
    if (!m_staging || !m_competition)
        return ENOENT;
    // Whether the competition exchanges with the range is the office's
    // choice of today, not the backup's: a restore over a competition keeps
    // "Aktiver utveksling i dette stevnet" as it stands, so that the range's
    // shots go on coming in.
    const std::string exchange = Join(target, "Exch.bvc");
    if (platform::FileExists(exchange)) {
        CBVConfig now, restored;
        now.Open(exchange, 0);
        const int on = ::ReadItem(now, ExchItems::kOn);
        // The current switch is written into the staged Exch.bvc before the swap. EIO when that
        // file cannot be opened or written.
        if (restored.Open(Join(m_staging->CompetitionFolder(), "Exch.bvc"), 1) != 0 ||
            (::ReadItem(restored, ExchItems::kOn) != on && ::WriteItem(restored, ExchItems::kOn, on) != 0))
            return EIO;
    }
    // The printed lists and whatever else is no data of the competition
    // stay with it; its files and their journals are the backup's now.
    std::vector<std::string> carry;
    // Journals and temporary files are left out, so they go with the old data.
    for (const std::string& name : platform::FindFiles(target, "*", true))
        if (!IsCompetitionFile(name) && !platform::MatchesPattern(name, "*.undo") && !name.starts_with('~'))
            carry.push_back(name);
    const int rc = m_staging->Replace(target, carry, inOneStep);
    // Only a failure is logged; the code is returned either way.
    if (rc != 0)
        BV_LOG(ProgramLog(), 90, "Restore into %s: not replaced (%d)", target.c_str(), rc);
    return rc;
}

}  // namespace results
