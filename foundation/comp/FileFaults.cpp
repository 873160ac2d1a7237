#include "foundation/comp/FileFaults.h"

#include <cctype>
#include <cerrno>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/comp/DataComp.h"
#include "foundation/files/BVConfig.h"
#include "foundation/files/BVFileEx.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/files/RecordFileEnd.h"
#include "foundation/files/RecordJournal.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/ProgramStore.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"

namespace {

// A file that ends part-way into a record. A writer that died putting its
// records in left them in the file's journal, and the next writer finishes
// them: no fault. So may a power cut, or another computer's writer (the
// journal cannot tell then): the range control's open compares the file
// with the journal and puts back what is missing, so a writer goes on to
// open it (and its open still refuses what the journal did not mend); a
// reader cannot tell the file whole and reads nothing from it.
// The running writer's own look (Running): its writes are refused while the
// file is cut, whatever its journal holds, so a cut is a fault to it now.
enum class Look { Reader, Opener, Running };

std::string CutFault(platform::NativeFile& file, const std::string& path, int recordSize, Look look)
{
    int64_t length = 0;
    if (!EndsCutMidRecord(file, recordSize, &length))
        return {};
    const CRecordJournal::State journal = CRecordJournal::StateAt(CRecordJournal::PathFor(platform::NativePath(path)));
    if (look != Look::Running && (journal == CRecordJournal::State::Unfinished ||
                                  (look == Look::Opener && journal == CRecordJournal::State::Unsure)))
        return {};
    return CutRecordFault(CutRecordBytes(length, recordSize), recordSize);
}

// Each "%d" of words in turn replaced by the next number.
std::string WithNumbers(std::string_view words, const std::vector<int>& numbers)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words.compare(i, 2, "%d") == 0 && next < numbers.size()) {
            out += std::to_string(numbers[next++]);
            ++i;
        } else {
            out += words[i];
        }
    }
    return out;
}

// The numbers of fault when it is the English words of pattern, whole.
std::optional<std::vector<int>> Match(std::string_view pattern, std::string_view fault)
{
    std::vector<int> numbers;
    size_t at = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0) {
            size_t end = at + (at < fault.size() && fault[at] == '-' ? 1 : 0);
            const size_t digits = end;
            while (end < fault.size() && std::isdigit(static_cast<unsigned char>(fault[end])) && end - digits < 9)
                ++end;
            if (end == digits)
                return std::nullopt;
            numbers.push_back(std::stoi(std::string(fault.substr(at, end - at))));
            at = end;
            ++i;
        } else if (at < fault.size() && fault[at] == pattern[i]) {
            ++at;
        } else {
            return std::nullopt;
        }
    }
    if (at != fault.size())
        return std::nullopt;
    return numbers;
}

}  // namespace

std::string FaultText(FaultKind kind, std::initializer_list<int> numbers)
{
    return WithNumbers(kFaultWordings[static_cast<size_t>(kind)].english, numbers);
}

namespace {

struct FoundFault {
    size_t start;  // where the fault's words begin
    const FaultWording* wording;
    std::vector<int> numbers;
};

// The fault of a file named with it, when it is one of the known words.
std::optional<FoundFault> FindFault(const std::string& fileAndFault)
{
    // The fault follows the file's name after ": " (a Windows path holds a
    // colon, never one followed by a blank); a bare fault has no name.
    for (size_t cut = fileAndFault.rfind(": ");; cut = fileAndFault.rfind(": ", cut - 1)) {
        const size_t start = cut == std::string::npos ? 0 : cut + 2;
        const std::string_view fault = std::string_view(fileAndFault).substr(start);
        for (const FaultWording& wording : kFaultWordings)
            if (std::optional<std::vector<int>> numbers = Match(wording.english, fault))
                return FoundFault{start, &wording, std::move(*numbers)};
        if (cut == std::string::npos || cut == 0)
            return std::nullopt;
    }
}

}  // namespace

std::string FaultInWords(const std::string& fileAndFault, const std::function<std::string(const char* key)>& text)
{
    const std::optional<FoundFault> found = FindFault(fileAndFault);
    if (!found)
        return fileAndFault;
    const std::string words = text(found->wording->key);
    return fileAndFault.substr(0, found->start) +
           WithNumbers(words.empty() ? found->wording->english : words, found->numbers);
}

std::optional<FaultKind> KindOfFault(const std::string& fileAndFault)
{
    const std::optional<FoundFault> found = FindFault(fileAndFault);
    if (!found)
        return std::nullopt;
    return static_cast<FaultKind>(found->wording - kFaultWordings);
}

FaultAdvice AdviceFor(const std::string& fileAndFault)
{
    switch (KindOfFault(fileAndFault).value_or(FaultKind::Unreadable)) {
    case FaultKind::Newer: return FaultAdvice::Newer;
    case FaultKind::NoRight: return FaultAdvice::NoRight;
    case FaultKind::NotAFile: return FaultAdvice::NotAFile;
    case FaultKind::TooLarge: return FaultAdvice::TooLarge;
    default: return FaultAdvice::Restore;
    }
}

std::string OpenFault(int error)
{
    switch (error) {
    case 0: return {};
    case ENOENT: return FaultText(FaultKind::Missing);
    case EISDIR:
    case platform::kNotRegularFile: return FaultText(FaultKind::NotAFile);
    case EACCES:
    case EPERM: return FaultText(FaultKind::NoRight);
    default: return FaultText(FaultKind::CannotOpen, {error});
    }
}

namespace {

std::string FaultOf(const std::string& path, const RecordLayout& layout, Look look)
{
    const bool writing = look != Look::Reader;
    // The header is read as bytes, without the record file's own open: a
    // reader that looks at a damaged file every second logs nothing each
    // time. The open neither waits on a FIFO nor takes anything but a file.
    platform::NativeFile file;
    if (const int rc = file.OpenExisting(path, platform::NativeFile::Access::Read); rc != 0)
        return OpenFault(rc);
    RecordFileHeader h;
    errno = 0;
    if (file.ReadAt(&h, sizeof h, 0) != static_cast<long>(sizeof h))
        return FaultText(errno != 0 ? FaultKind::Unreadable : FaultKind::NoHeader);
    // Longer than the file's kind can hold, whatever its header says: no
    // reader reads it whole.
    const int64_t length = file.SizeWhenOpened();
    if (layout.mostRecords > 0 && length > static_cast<int64_t>(sizeof h) + layout.mostRecords * layout.size)
        return FaultText(FaultKind::TooLarge, {static_cast<int>(layout.mostRecords)});
    if (h.version == layout.version && h.recordSize == layout.size)
        return CutFault(file, path, h.recordSize, look);
    // A version this far beyond the program's, or none at all, is no version
    // any program wrote: the header itself is damaged.
    constexpr int kVersionsAhead = 100;
    if (h.version < 1 || h.version > layout.version + kVersionsAhead || h.recordSize < 4)
        return FaultText(FaultKind::DamagedHeader, {h.version, h.recordSize});
    if (h.version > layout.version)
        return FaultText(FaultKind::Newer, {h.version});
    if (h.version < layout.version) {
        if (writing && layout.oldestConverted > 0 && h.version >= layout.oldestConverted)
            return CutFault(file, path, h.recordSize, look);
        return FaultText(FaultKind::Older, {h.version});
    }
    return FaultText(FaultKind::RecordSize, {h.recordSize});
}

}  // namespace

std::string RecordFileFault(const std::string& path, const RecordLayout& layout, bool writing)
{
    return FaultOf(path, layout, writing ? Look::Opener : Look::Reader);
}

std::string ConfigFileFault(const std::string& path)
{
    return RecordFileFault(path, {"", CBVConfig::kRecordSize, CBVConfig::kVersion, 0, CBVConfig::kMostRecords}, false);
}

namespace {

std::string CompetitionFaultOf(const std::string& rangeFolder, int comp, Look look, bool madeWhenMissing)
{
    const std::string folder = CompSettings::FolderOf(platform::FolderWithSeparator(rangeFolder), comp) + "\\";
    const RecordLayout layouts[] = {
        {"Comp.BVC", CBVConfig::kRecordSize, CBVConfig::kVersion, 0, CBVConfig::kMostRecords},
        {"Card.BVD", CDataComp::kCardSize, CDataComp::kCardVersion, 1, CDataComp::kMostCards},
        {"Name.BVD", CDataComp::kNameSize, CDataComp::kNameVersion, 0, CDataComp::kMostNames},
        {"Shot.BVD", CDataComp::kShotSize, CDataComp::kShotVersion, 1, CDataComp::kMostShotLists},
        {"Active.BVD", CDataComp::kActiveSize, CDataComp::kActiveVersion, 0, CDataComp::kMostActive},
    };
    for (const RecordLayout& layout : layouts) {
        // The range control makes the lanes' file anew when it is missing;
        // a folder or a FIFO of its name is no missing file.
        if ((madeWhenMissing || std::string(layout.name) == "Active.BVD") &&
            !platform::NameExists(folder + layout.name))
            continue;
        if (std::string fault = FaultOf(folder + layout.name, layout, look); !fault.empty())
            return std::string(layout.name) + ": " + fault;
    }
    return {};
}

}  // namespace

std::string CompetitionFault(const std::string& rangeFolder, int comp, bool writing, bool madeWhenMissing)
{
    return CompetitionFaultOf(rangeFolder, comp, writing ? Look::Opener : Look::Reader, madeWhenMissing);
}

std::string RunningCompetitionFault(const std::string& rangeFolder, int comp)
{
    return CompetitionFaultOf(rangeFolder, comp, Look::Running, true);
}

std::string PresentConfigFault(const std::string& path)
{
    if (!platform::NameExists(path))
        return {};
    const std::string fault = ConfigFileFault(path);
    return fault.empty() ? fault : path + ": " + fault;
}

std::string RangeFolderFault(const std::string& folder, int comp)
{
    if (comp <= 0 || !platform::NameExists(CompSettings::FileOf(folder, comp)))
        return {};
    if (std::string fault = CompetitionFault(folder, comp, false, true); !fault.empty())
        return CompSettings::FolderOf(folder, comp) + "\\" + fault;
    if (std::string fault = PresentConfigFault(folder + "BVLeder.BVC"); !fault.empty())
        return fault;
    CBVConfig settings;
    settings.Open(CompSettings::FileOf(folder, comp), 0);
    // A competition that names no program (or none there can be) is read
    // with the first file's.
    const int program = ReadItem(settings, CompSettings::kProgram);
    const bool second = program > CProgramStore::kProgramsPerFile && program <= CProgramStore::kMaxProgram;
    return PresentConfigFault(folder + (second ? "Program2.BVC" : "Program.BVC"));
}

bool IsNewerFault(const std::string& fault) { return fault.find(": newer version") != std::string::npos; }

bool IsNoRightFault(const std::string& fault)
{
    const std::string words = FaultText(FaultKind::NoRight);
    return fault == words || fault.ends_with(": " + words);
}
