#include "results/screens/registers/OrgFile.h"

#include "foundation/files/BVFileEx.h"
#include "foundation/files/RecordWriteBatch.h"
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "results/data/DataFileOpen.h"
#include "results/data/ImportSource.h"
#include "results/registers/DataClub.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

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

std::string Said(const char* utf8) { return platform::Ansi(utf8); }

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

// An element, nothing (kind 0), or why the line is none.
enum class LineRead { Element, Nothing, Bad };

LineRead ReadLine(std::string line, OrgRecord& record, std::string& why)
{
    if (line.find('\0') != std::string::npos) {
        why = Said("linjen har et NUL-tegn");
        return LineRead::Bad;
    }
    if (line.find(kForeignChar) != std::string::npos) {
        why = Said("linjen har et tegn som ikke finnes i Windows-1252");
        return LineRead::Bad;
    }
    CTextUtil::Trim(line, kTrimmed, static_cast<uint16_t>(line.size()));
    std::string parts[4];
    std::string rest = line;
    for (std::string& part : parts)
        CTextUtil::SplitAt(rest, part, rest, "\t", static_cast<int>(kOrgLineLimit));
    int64_t org = 0, kind = 0, item = 0;
    if (!ReadNumber(parts[0], org) || !ReadNumber(parts[1], kind) || !ReadNumber(parts[2], item)) {
        why = Said("organisasjon, type og nummer må være hele tall");
        return LineRead::Bad;
    }
    if (kind == 0)
        return LineRead::Nothing;
    if (kind > kRegionC || org < 1 || org > 255 || item > 65535) {
        why = Said("organisasjon ") + std::to_string(org) + Said(", type ") + std::to_string(kind) +
              Said(" og nummer ") + std::to_string(item) +
              Said(" passer ikke i registeret (organisasjon 1-255, type 1-7, nummer 0-65535)");
        return LineRead::Bad;
    }
    if (parts[3].size() > static_cast<size_t>(kOrgPartChars)) {
        why = Said("teksten \"") + parts[3] + Said("\" har ") + std::to_string(parts[3].size()) +
              Said(" tegn, mer enn ") + std::to_string(kOrgPartChars);
        return LineRead::Bad;
    }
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

COrgTextReader::COrgTextReader(Sink sink) : m_sink(std::move(sink)) {}

void COrgTextReader::Bad(const std::string& why)
{
    m_badLine = m_number;
    m_why = why;
}

bool COrgTextReader::Feed(std::string_view text)
{
    for (char c : text) {
        if (m_badLine != 0 || m_stopped)
            return false;
        ++m_fed;
        if (c == '\n') {
            EndLine();
            continue;
        }
        // The line feed must come within the limit, its line end included.
        if (m_line.size() + 2 >= kOrgLineLimit) {
            Bad(Said("linjen er for lang (høyst ") + std::to_string(kOrgLineLimit - 1) +
                Said(" tegn med linjeskiftet)"));
            return false;
        }
        m_line.push_back(c);
    }
    return m_badLine == 0 && !m_stopped;
}

void COrgTextReader::EndLine()
{
    OrgRecord record;
    std::string why;
    const LineRead outcome = ReadLine(m_line, record, why);
    m_line.clear();
    if (outcome == LineRead::Bad)
        return Bad(why);
    const int line = m_number++;
    if (outcome == LineRead::Element && !m_sink(record, line))
        m_stopped = true;
}

void COrgTextReader::Finish()
{
    // A piece of text at the end is a line cut off.
    if (m_badLine == 0 && !m_stopped && m_line.find_first_not_of(kTrimmed) != std::string::npos)
        Bad(Said("den siste linjen mangler linjeskift"));
    m_line.clear();
}

OrgTextRead ReadOrgText(std::string_view bytes)
{
    OrgTextRead read;
    COrgTextReader reader([&](const OrgRecord& record, int) {
        read.records.push_back(record);
        return true;
    });
    reader.Feed(bytes);
    reader.Finish();
    read.badLine = reader.BadLine();
    read.why = reader.Why();
    return read;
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

namespace {

// The elements go to the register in one batch, which holds its lock from
// the first element to the last and replaces it by a new copy at the end:
// two flushes whatever the file's size, and after a power cut the register
// as it was or with the whole file, as the club list does.
class OrgBatches {
public:
    explicit OrgBatches(CBVFileEx& file) : m_file(file) {}
    ~OrgBatches() { End(); }

    // Writes the element of the line; false when it could not be written.
    bool Write(const OrgRecord& record, int line)
    {
        if (!m_tried) {
            m_tried = true;
            m_batch = std::make_unique<CRecordWriteBatch>(std::vector<CBVFileEx*>{&m_file},
                                                          CRecordWriteBatch::Kind::Whole);
            m_rows = 0;
            m_firstLine = line;
            // Without the lock each element goes to the disk on its own.
            if (!m_batch->Begin())
                m_batch.reset();
        }
        if (m_file.WriteRecKey(&record) != 0)
            return false;
        ++m_rows;
        return true;
    }
    // The batch under way to the disk; false when the disk did not take it,
    // and then none of its elements counts.
    bool End()
    {
        if (!m_batch || !m_batch->Active())
            return true;
        const bool written = m_batch->Commit();
        if (!written)
            m_lost = m_rows;
        m_rows = 0;
        return written;
    }
    // Of a batch the disk did not take: its elements, and its first line.
    int Lost() const { return m_lost; }
    int FirstLine() const { return m_firstLine; }

private:
    CBVFileEx& m_file;
    std::unique_ptr<CRecordWriteBatch> m_batch;
    int m_rows = 0;
    int m_lost = 0;
    int m_firstLine = 0;
    bool m_tried = false;  // the one batch was begun, or could not be
};

}  // namespace

OrgImport ImportOrgText(const std::string& path, const std::string& folder, const OrgImportProgress& progress)
{
    OrgImport import;
    CImportSource source;
    const ImportRead opened = source.Open(path, kOrgListLimit);
    import.size = source.Size();
    if (opened == ImportRead::TooLarge) {
        import.tooLarge = true;
        return import;
    }
    if (opened != ImportRead::Done)
        return import;
    // Names neither reading gives right are not stored.
    import.encoding = source.Encoding();
    if (!EncodingRefusal(import.encoding, path).empty())
        return import;
    // The file is read whole before anything is written: what is stored is
    // what it held then, and another program replacing or rewriting it
    // while the register is written cannot cut the import short. Four
    // megabytes at most.
    std::string text;
    text.reserve(static_cast<size_t>(import.size));
    const ImportRead read = source.ReadAll([&](std::string_view block) {
        text.append(block);
        return true;
    });
    if (read == ImportRead::TooLarge) {
        // It grew past the bound while it was read.
        import.tooLarge = true;
        import.size = kOrgListLimit + 1;
        return import;
    }
    if (read != ImportRead::Done)
        return import;
    import.opened = true;
    CBVFileEx file;
    if (!OpenOrgRegister(file, folder)) {
        import.failed = true;
        return import;
    }
    const int64_t size = static_cast<int64_t>(text.size());
    OrgBatches batches(file);
    COrgTextReader reader([&](const OrgRecord& record, int line) {
        if (progress && !progress(reader.Fed(), size)) {
            import.stopped = true;
            return false;
        }
        if (!batches.Write(record, line)) {
            import.failed = true;
            return false;
        }
        ++import.written;
        return true;
    });
    if (reader.Feed(text))
        reader.Finish();
    import.badLine = reader.BadLine();
    import.why = reader.Why();
    import.lastLine = import.stopped || import.failed ? reader.LinesRead() - 1 : reader.LinesRead();
    if (!batches.End() || import.failed) {
        // What the disk did not take of the last batch is not stored: the
        // import ended before that batch's first line.
        import.failed = true;
        if (batches.Lost() > 0) {
            import.written -= batches.Lost();
            import.lastLine = batches.FirstLine() - 1;
        }
    }
    return import;
}

}  // namespace results
