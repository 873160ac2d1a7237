#include "results/screens/registers/OrgFile.h"

#include "foundation/files/BVFileEx.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "results/data/DataFileOpen.h"
#include "results/registers/DataClub.h"

#include <cstdint>
#include <cstdio>

namespace results {
namespace {

constexpr std::string_view kTrimmed = " \t\r\n";

// The register file as the club register opens it.
bool OpenOrgRegister(CBVFileEx& file, const std::string& folder)
{
    const std::string path = platform::JoinSystemPath(folder, "Org.BVD");
    const DataFileLayout layout{CDataClub::kOrgRecordSize, CDataClub::kVersion, true, false};
    OpenOutcome outcome = OpenDataFile(file, path, layout);
    if (outcome == OpenOutcome::Converted)
        outcome = OpenDataFile(file, path, layout);
    return outcome == OpenOutcome::Opened;
}

// An empty part is 0; false for anything but digits with blanks around them,
// or more of them than the largest field takes.
bool ReadNumber(std::string part, int64_t& value)
{
    CTextUtil::Trim(part, " ", static_cast<uint16_t>(part.size()));
    value = 0;
    if (part.size() > 9)
        return false;
    for (char c : part) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

enum class LineRead { Element, Nothing, Bad };

LineRead ReadLine(std::string line, OrgRecord& record)
{
    CTextUtil::Trim(line, kTrimmed, static_cast<uint16_t>(line.size()));
    std::string parts[4];
    std::string rest = line;
    for (std::string& part : parts)
        CTextUtil::SplitAt(rest, part, rest, "\t", kOrgPartChars);
    int64_t org = 0, kind = 0, item = 0;
    if (!ReadNumber(parts[0], org) || !ReadNumber(parts[1], kind) || !ReadNumber(parts[2], item))
        return LineRead::Bad;
    if (kind == 0)
        return LineRead::Nothing;
    if (kind > kRegionC || org < 1 || org > 255 || item > 65535)
        return LineRead::Bad;
    record = OrgRecord{};
    record.org = static_cast<uint8_t>(org);
    record.kind = static_cast<uint8_t>(kind);
    record.item = static_cast<uint16_t>(item);
    SetFieldText(record.text, sizeof record.text, parts[3]);
    return LineRead::Element;
}

}  // namespace

std::string OrgLine(const OrgRecord& record)
{
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%d\t%d\t%d\t", record.org, record.kind, record.item);
    return numbers + FieldText(record.text, sizeof record.text) + "\r\n";
}

OrgTextRead ReadOrgText(std::string_view bytes)
{
    OrgTextRead read;
    size_t at = 0;
    for (int line = 1;; ++line) {
        const std::string_view window = bytes.substr(at, kOrgLineLimit - 1);
        if (window.size() < kOrgLineMinimum) {
            // The file's end; a piece of text left there is a line cut off.
            if (window.find_first_not_of(kTrimmed) != std::string_view::npos)
                read.badLine = line;
            return read;
        }
        const size_t end = window.find('\n');
        OrgRecord record;
        const LineRead outcome =
            end == std::string_view::npos ? LineRead::Bad : ReadLine(std::string(window.substr(0, end)), record);
        if (outcome == LineRead::Bad) {
            read.badLine = line;
            return read;
        }
        if (outcome == LineRead::Element)
            read.records.push_back(record);
        at += end + 1;
    }
}

OrgExport ExportOrgText(const std::string& folder, const std::string& path)
{
    OrgExport done;
    CBVFileEx file;
    if (!OpenOrgRegister(file, folder))
        return done;
    std::string text;
    const int count = file.GetRecCount();
    for (int r = 1; r <= count; ++r) {
        OrgRecord o;
        if (file.ReadRec(r, &o) != 0)
            return done;
        if (o.kind != 0) {
            text += OrgLine(o);
            ++done.written;
        }
    }
    // A register without elements leaves an earlier file as it was.
    done.ok = text.empty() || platform::WriteFileAtomically(path, text) == 0;
    if (!done.ok)
        done.written = 0;
    return done;
}

OrgImport ImportOrgText(const std::string& path, const std::string& folder)
{
    OrgImport import;
    std::string bytes;
    if (!platform::FileExists(path) || !platform::ReadWholeFile(path, bytes))
        return import;
    import.opened = true;
    const OrgTextRead read = ReadOrgText(bytes);
    import.badLine = read.badLine;
    CBVFileEx file;
    if (!OpenOrgRegister(file, folder)) {
        import.failed = true;
        return import;
    }
    for (const OrgRecord& record : read.records) {
        if (file.WriteRecKey(&record) != 0) {
            import.failed = true;
            break;
        }
        ++import.written;
    }
    return import;
}

}  // namespace results
