// The federations' club lists into the club register: organisation 1's column
// list, organisation 2's list mapped through MapID.txt, organisation 3's NJFF
// list. The files are read as the bytes they are (Windows-1252), block by
// block: one line's fields are held at a time, whatever the file's size, and
// a file larger than any federation's list is refused unread.
//
// A line is a club only with a number 1..65535, region numbers 0..65535, a
// name that fits the register's 30 characters and no NUL byte; any other
// line is left out whole, never stored as club 0, wrapped or cut, and its
// line and the reason go into "klubbimport.log" beside the list. Fields past
// a format's last one are ignored and the field count starts again at every
// line end, so a stray field cannot start a garbage club; the end of the
// file ends the last club as a line end would. At the end one message tells
// the office how many clubs were stored, how many lines repeated a club of a
// line above them, what was left out, and where the log is.
#include "results/registers/DataClub.h"

#include "foundation/files/BVIniFile.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/RecordWriteBatch.h"
#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/system/Codepage.h"
#include "results/data/ImportLog.h"
#include "results/data/ImportSource.h"
#include "results/data/ResStrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace results {
namespace {

constexpr size_t kMaxField = 99;
constexpr size_t kMaxClubName = 30;
constexpr int64_t kMaxNumber = 65535;
constexpr const char* kLogName = "klubbimport.log";

}  // namespace

// Named, not anonymous: the import (a class of CDataClub, seen from other
// files) keeps a pointer to the reader.
namespace clublist {

// One line of a list: its first fields (the format's), the line it stands
// on, and what makes it unfit whatever its fields mean.
struct ListLine {
    std::vector<std::string> fields;
    int count = 0;  // fields on the line, those not kept included
    int line = 0;
    bool nul = false;
    bool foreign = false;  // a character Windows-1252 lacks, in a UTF-8 list
    bool longField = false;
    bool blank = true;  // nothing but separators and blanks
};

// Cuts the bytes into lines of fields as they come. A line ends at LF and,
// where the format says so, at CR; CR LF is one line end. NUL is never a
// separator: a NUL byte marks its line.
class CListReader {
public:
    CListReader(std::string_view separators, bool lineEndCr, size_t keptFields,
                std::function<void(const ListLine&)> sink)
        : m_lineEndCr(lineEndCr), m_kept(keptFields), m_sink(std::move(sink))
    {
        // A table, not a search of the separators at every byte of a list
        // of megabytes.
        for (char c : separators)
            m_separator[static_cast<unsigned char>(c)] = true;
        m_line.fields.reserve(keptFields);
    }

    // False once the sink stopped the reading (Stop); what follows is not read.
    bool Feed(std::string_view bytes)
    {
        for (char c : bytes) {
            if (m_stopped)
                return false;
            ++m_fed;
            const bool lf = c == '\n';
            if (lf || (m_lineEndCr && c == '\r')) {
                EndLine();
                if (!(lf && m_afterCr))
                    ++m_number;
            } else if (c == '\0') {
                m_line.nul = true;
                m_line.blank = false;
            } else if (c == kForeignChar) {
                // Shown as '?' where the line's fields are logged.
                m_line.foreign = true;
                m_line.blank = false;
                m_any = true;
                if (m_field.size() < kMaxField)
                    m_field.push_back('?');
            } else if (m_separator[static_cast<unsigned char>(c)]) {
                EndField();
            } else {
                m_any = true;
                if (c != ' ')
                    m_line.blank = false;
                if (m_field.size() < kMaxField)
                    m_field.push_back(c);
                else
                    m_line.longField = true;
            }
            m_afterCr = c == '\r';
        }
        return !m_stopped;
    }
    void Finish()
    {
        if (!m_stopped)
            EndLine();
    }
    // Called by the sink: no line after the one it was given.
    void Stop() { m_stopped = true; }
    // The text read so far, the line just given to the sink included.
    int64_t Fed() const { return m_fed; }

private:
    void EndField()
    {
        if (m_line.fields.size() < m_kept)
            m_line.fields.push_back(m_field);
        ++m_line.count;
        m_field.clear();
        m_any = false;
    }
    void EndLine()
    {
        if (m_any || m_line.count > 0)
            EndField();
        if (m_line.count > 0 || m_line.nul) {
            m_line.line = m_number;
            m_sink(m_line);
        }
        m_line.fields.clear();
        m_line.count = 0;
        m_line.nul = false;
        m_line.foreign = false;
        m_line.longField = false;
        m_line.blank = true;
        m_field.clear();
        m_any = false;
    }

    std::array<bool, 256> m_separator{};
    bool m_lineEndCr;
    size_t m_kept;
    std::function<void(const ListLine&)> m_sink;
    ListLine m_line;
    std::string m_field;
    bool m_any = false;
    bool m_afterCr = false;
    bool m_stopped = false;
    int m_number = 1;
    int64_t m_fed = 0;
};

}  // namespace clublist

using clublist::CListReader;
using clublist::ListLine;

namespace {

std::string Cut(std::string text, size_t n)
{
    if (text.size() > n)
        text.resize(n);
    return text;
}

// A club number 1..65535 and nothing else in the field, else 0.
int ClubNumber(const std::string& text)
{
    int64_t n = 0;
    if (!ImportWholeNumber(text, n))
        return 0;
    return n >= 1 && n <= kMaxNumber ? static_cast<int>(n) : 0;
}

// A region 0..65535, an empty field being 0; -1 for anything else.
int64_t RegionNumber(const std::string& text)
{
    if (text.find_first_not_of(" \t") == std::string::npos)
        return 0;
    int64_t n = 0;
    return ImportWholeNumber(text, n) && n >= 0 && n <= kMaxNumber ? n : -1;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The column list's name: cut before the first of the words every club's
// name ends in, when one stands past its third character.
std::string ShortClubName(const std::string& full)
{
    std::string name = full;
    for (const char* pattern : {" skytterlag", " skyttarlag", " sk.l", " skl.", " skytterl"}) {
        size_t at = name.find(pattern);
        if (at != std::string::npos && at > 2) {
            name.resize(at);
            break;
        }
    }
    return Trimmed(name);
}

std::string ReplacedName(const std::string& full)
{
    static const char* const kTable[][2] = {
        {"Pistolklubb", "Pk"},          {"Pistol Klubb", "Pk"},          {"Pistol klubb", "Pk"},
        {"Sportsskytterklubb", "SSK"},  {"Sportsskytterlag", "SSL"},     {"Jeger og fiskeforening", "JFF"},
        {"Miniatyrskytterlag", "MSL"},  {"Skytterlag", "Skl"},           {"Salongskytterlag", "SSL"},
        {"Sportsskyttergruppe", "SSG"}, {"Miniatyrskytter", "MSL"},      {"Skyttergruppe", "SKG"},
        {"Miniatyrsk.lag", "MSL"},
    };
    std::string name = full;
    for (const auto& row : kTable) {
        const std::string from = row[0];
        for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + std::strlen(row[1])))
            name.replace(at, from.size(), row[1]);
    }
    return name;
}

// Postcode and place in one line; empty when both are.
std::string PostLine(const std::string& postcode, const std::string& place)
{
    return postcode.empty() && place.empty() ? std::string() : postcode + " " + place;
}

std::string Said(const char* utf8) { return platform::Ansi(utf8); }
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Why a line is no club whatever its format: empty when none of these.
std::string UnfitLine(const ListLine& line)
{
    if (line.nul)
        return Said("linjen har et NUL-tegn");
    if (line.foreign)
        return Said("linjen har et tegn som ikke finnes i Windows-1252");
    if (line.longField)
        return Said("et felt har mer enn ") + std::to_string(kMaxField) + Said(" tegn");
    return {};
}

std::string NameTooLong(const std::string& name)
{
    return Said("navnet ") + Quoted(name) + Said(" har ") + std::to_string(name.size()) + Said(" tegn, mer enn ") +
           std::to_string(kMaxClubName);
}

}  // namespace

// One import of a list: its file opened and read, its log, and what it
// stored and left out.
class CDataClub::ListImport {
public:
    ListImport(CDataClub& clubs, const std::string& path) : m_clubs(clubs), m_path(path)
    {
        const std::string folder = platform::FolderOf(path);
        m_file = std::string(platform::BaseName(path));
        m_folder = platform::ShownPath(folder.empty() ? "." : folder);
        m_logPath = platform::JoinSystemPath(folder, kLogName);
    }

    // Opens the list: false, with the message told, when it cannot be read.
    bool Open()
    {
        const ImportRead opened = m_source.Open(m_path, kClubListLimit);
        if (opened == ImportRead::TooLarge) {
            ReportTooLarge(m_source.Size());
            return false;
        }
        if (opened != ImportRead::Done) {
            m_clubs.Report(TextClubListMissing(m_file, m_folder), 90);
            return false;
        }
        // Names read from either of two encodings, or with NUL bytes between
        // their letters, would be stored wrong or not at all.
        if (const std::string refused = EncodingRefusal(m_source.Encoding(), TextClubListNamed(m_file, m_folder));
            !refused.empty()) {
            m_clubs.Report(refused, 90);
            return false;
        }
        return true;
    }

    // Reads the lines through; false when the disk gave an error on the way
    // or the progress stopped the reading (the clubs before are stored).
    bool Read(CListReader& reader)
    {
        m_reader = &reader;
        m_logged = m_log.Open(m_logPath);
        if (m_clubs.m_progress && !m_clubs.m_progress(0, m_source.Size()))
            reader.Stop();
        const ImportRead read =
            reader.Feed({}) ? m_source.ReadAll([&](std::string_view block) { return reader.Feed(block); })
                            : ImportRead::Stopped;
        if (read == ImportRead::Done)
            reader.Finish();
        EndBatch();
        if (read == ImportRead::Done && m_clubs.m_progress)
            m_clubs.m_progress(m_source.Size(), m_source.Size());
        if (read == ImportRead::Stopped) {
            const std::string told = TextClubImportStopped(m_file, m_folder, m_line, m_stored, m_skipped, m_replaced);
            m_log.Line(told + "\r\n");
            m_log.Close();
            // The program is ending: BVLog.txt keeps where the import stopped.
            m_clubs.Report(told, 80);
            return false;
        }
        m_log.Close();
        if (read == ImportRead::TooLarge) {
            ReportTooLarge(kClubListLimit + 1);  // it grew past the limit while read
            return false;
        }
        if (read != ImportRead::Done) {
            m_clubs.Report(TextClubListReadError(m_file, m_folder), 90);
            return false;
        }
        m_clubs.Report(TextClubImportSummary(m_file, m_folder, m_stored, m_skipped, platform::ShownPath(m_logPath),
                                             m_logged, m_replaced),
                       50);
        return true;
    }

    ~ListImport() { EndBatch(); }

    // A club the list named on a line above is stored again, over it: the
    // register holds it once, so it counts as one club stored, and the line
    // as one that replaced another.
    void Store(ClubRecord& record)
    {
        IntoBatch();
        if (m_clubs.WriteImported(record) == 0) {
            int& stored = m_storedAt[record.number];
            const int earlier = stored;
            if (earlier != 0) {
                m_log.Line(TextClubLineReplaced(m_line, record.number, earlier) + "\r\n");
                ++m_replaced;
            } else {
                ++m_stored;
            }
            stored = m_line;
            if (m_batch && m_batch->Active())
                m_batchRows.push_back({m_line, record.number, earlier});
        } else {
            m_log.Line(Said("Linje ") + std::to_string(m_line) + Said(": foreningen ") + std::to_string(record.number) +
                       Said(" kunne ikke skrives i foreningsregisteret\r\n"));
            ++m_skipped;
        }
    }
    void Skip(const std::string& why)
    {
        m_log.Line(Said("Linje ") + std::to_string(m_line) + Said(" er utelatt: ") + why + "\r\n");
        ++m_skipped;
    }
    // The line the next Store or Skip is of: false when the progress, told
    // of the lines before it, stops the import here.
    bool At(const ListLine& line)
    {
        if (m_clubs.m_progress && m_reader && !m_clubs.m_progress(m_reader->Fed(), m_source.Size())) {
            m_reader->Stop();
            return false;
        }
        m_line = line.line;
        return true;
    }

    const std::string& Folder() const { return m_folder; }

private:
    // In megabytes, or in bytes where the megabytes of size and limit read
    // alike, as the organisation import says it.
    void ReportTooLarge(int64_t size)
    {
        const SizeBeyondLimit sizes = SizeBeyondLimitTexts(size, kClubListLimit);
        m_clubs.Report(TextClubListTooLarge(m_file, m_folder, sizes.size, sizes.limit), 90);
    }

    // The list goes to the disk in one batch, which holds the register's
    // lock from the first club to the last and replaces the register by a
    // new copy at the end: two flushes whatever the list's size, and after
    // a power cut the register as it was or with the whole list. The
    // register object stays this import's until it ends.
    void IntoBatch()
    {
        if (m_batch)
            return;
        m_filesHeld = std::unique_lock(m_clubs.m_files);
        m_batch = std::make_unique<CRecordWriteBatch>(std::vector<CBVFileEx*>{m_clubs.m_clubFile.get()},
                                                      CRecordWriteBatch::Kind::Whole);
        if (!m_batch->Begin())
            m_filesHeld.unlock();  // each club then goes to the disk on its own
    }
    // A batch the disk did not take: its clubs are told one by one.
    void EndBatch()
    {
        if (!m_batch || !m_batch->Active())
            return;
        if (!m_batch->Commit()) {
            for (const BatchRow& row : m_batchRows)
                m_log.Line(Said("Linje ") + std::to_string(row.line) + Said(": foreningen ") +
                           std::to_string(row.club) + Said(" kunne ikke skrives i foreningsregisteret\r\n"));
            // Last first, so that a club the batch named twice is back at
            // the line that stored it before the batch, or at none.
            for (auto row = m_batchRows.rbegin(); row != m_batchRows.rend(); ++row) {
                m_storedAt[row->club] = row->earlier;
                --(row->earlier != 0 ? m_replaced : m_stored);
                ++m_skipped;
            }
        }
        m_batchRows.clear();
        m_filesHeld.unlock();
    }

    CDataClub& m_clubs;
    std::string m_path;
    std::string m_file;
    std::string m_folder;
    std::string m_logPath;
    CImportSource m_source;
    CListReader* m_reader = nullptr;
    CImportLog m_log;
    bool m_logged = false;
    int m_line = 0;
    int m_stored = 0;    // clubs, each once however many lines named it
    int m_replaced = 0;  // lines that named a club a line above had stored
    int m_skipped = 0;
    std::vector<int> m_storedAt = std::vector<int>(kMaxNumber + 1, 0);  // per club: the line that stored it
    std::unique_ptr<CRecordWriteBatch> m_batch;
    std::unique_lock<std::recursive_mutex> m_filesHeld;
    struct BatchRow {
        int line, club;
        int earlier;  // the line that had stored the club before, 0 none
    };
    std::vector<BatchRow> m_batchRows;  // stored in the batch under way
};

void CDataClub::Report(const std::string& text, int level)
{
    BV_LOG(ProgramLog(), level, "%s", text.c_str());
    if (m_report)
        m_report(text);
}

int CDataClub::WriteImported(ClubRecord& record)
{
    std::lock_guard files(m_files);
    m_clubsWritten = true;
    return m_clubFile->WriteRecKey(&record);
}

int CDataClub::ImportClubList(const std::string& path)
{
    LoadClubs(1);
    ListImport import(*this, path);
    if (!OpenClubs(true)) {
        Report(TextClubListMissing(std::string(platform::BaseName(path)), import.Folder()), 90);
        return -1;
    }
    if (!import.Open())
        return -1;
    CListReader reader("\t;", true, 14, [&](const ListLine& line) {
        if (!import.At(line))
            return;
        if (line.blank)
            return;
        const auto& columns = line.fields;
        if (std::string why = UnfitLine(line); !why.empty())
            return import.Skip(why);
        if (line.count < 12)
            return import.Skip(Said("linjen har ") + std::to_string(line.count) +
                               Said(" kolonner, en forening har minst 12"));
        const int number = ClubNumber(columns[0]);
        if (number == 0)
            return import.Skip(Said("foreningsnummer ") + Quoted(columns[0]) + Said(" er ikke et tall fra 1 til 65535"));
        auto col = [&](size_t n) { return n <= columns.size() ? columns[n - 1] : std::string(); };
        uint16_t regions[3] = {};  // B, C, A as the columns give them
        for (size_t k = 0; k < 3; ++k) {
            const int64_t region = RegionNumber(col(9 + k));
            if (region < 0)
                return import.Skip(Said("regionnummer ") + Quoted(col(9 + k)) + Said(" i kolonne ") +
                                   std::to_string(9 + k) + Said(" er ikke et tall fra 0 til 65535"));
            regions[k] = static_cast<uint16_t>(region);
        }
        const std::string name = ShortClubName(col(2));
        if (name.size() > kMaxClubName)
            return import.Skip(NameTooLong(name));
        ClubRecord c{};
        c.org = 1;
        c.number = static_cast<uint16_t>(number);
        SetFieldText(c.name, sizeof c.name, name);
        SetFieldText(c.address1, sizeof c.address1, Cut(col(3), 29));
        SetFieldText(c.address2, sizeof c.address2, Cut(col(4), 29));
        SetFieldText(c.address3, sizeof c.address3, PostLine(Cut(col(5), 4), Cut(col(6), 25)));
        SetFieldText(c.phone1, sizeof c.phone1, Cut(col(7), 14));
        SetFieldText(c.phone2, sizeof c.phone2, Cut(col(8), 14));
        c.regionB = regions[0];
        c.regionC = regions[1];
        c.regionA = regions[2];
        SetFieldText(c.account, sizeof c.account, Cut(col(12), 14));
        SetFieldText(c.email, sizeof c.email, Cut(col(13), 49));
        SetFieldText(c.web, sizeof c.web, Cut(col(14), 99));
        import.Store(c);
    });
    return import.Read(reader) ? 0 : 1;
}

int CDataClub::ImportMapFile(const std::string& path)
{
    ListImport import(*this, path);
    if (!import.Open())
        return -1;
    if (!OpenClubs(true))
        return -1;
    CBVIniFile map;
    const std::string mapPath = platform::JoinSystemPath(platform::FolderOf(path), "MapID.txt");
    map.Open(mapPath);
    CListReader reader(";", true, 12, [&](const ListLine& line) {
        if (!import.At(line))
            return;
        if (line.blank)
            return;
        const auto& fields = line.fields;
        if (std::string why = UnfitLine(line); !why.empty())
            return import.Skip(why);
        if (line.count < 12)
            return import.Skip(Said("linjen har ") + std::to_string(line.count) +
                               Said(" felt, en forening har minst 12"));
        const std::string& id = fields[0];
        std::string mapped;
        if (!map.Lookup("ID", id, &mapped))
            return import.Skip(Said("foreningen ") + Quoted(fields[1]) + Said(" (") + id +
                               Said(") står ikke i MapID.txt i mappen ") + import.Folder());
        const int number = ClubNumber(mapped);
        if (number == 0)
            return import.Skip(Said("foreningen ") + Quoted(fields[1]) + Said(" har nummer ") + Quoted(Cut(mapped, 20)) +
                               Said(" i MapID.txt, ikke et tall fra 1 til 65535"));
        const std::string name = ReplacedName(fields[1]);
        if (name.size() > kMaxClubName)
            return import.Skip(NameTooLong(name));
        ClubRecord c{};
        c.org = 2;
        c.number = static_cast<uint16_t>(number);
        SetFieldText(c.name, sizeof c.name, name);
        // The identifier carries the regions: "GR01230045" is region A 1, B 123.
        size_t first = id.find_first_not_of("GR");
        size_t last = id.find_last_not_of("GR");
        std::string digits = first == std::string::npos ? std::string() : id.substr(first, last - first + 1);
        const int64_t regions = ImportNumber(Cut(Cut(digits, 20), 8));
        c.regionA = static_cast<uint16_t>(std::max<int64_t>(regions, 0) / 1000000);
        c.regionB = static_cast<uint16_t>(std::max<int64_t>(regions, 0) / 10000);
        SetFieldText(c.address2, sizeof c.address2, Cut(fields[2], 29));
        SetFieldText(c.address1, sizeof c.address1, Cut(fields[3], 29));
        SetFieldText(c.address3, sizeof c.address3, PostLine(fields[4], Cut(fields[5], 29)));
        SetFieldText(c.email, sizeof c.email, Cut(fields[6], 48));
        SetFieldText(c.web, sizeof c.web, fields[7]);
        import.Store(c);
    });
    import.Read(reader);
    return 0;
}

int CDataClub::ImportNjff(const std::string& path)
{
    ListImport import(*this, path);
    if (!import.Open())
        return -1;
    if (!OpenClubs(true))
        return -1;
    CListReader reader(";", true, 2, [&](const ListLine& line) {
        if (!import.At(line))
            return;
        if (line.blank)
            return;
        const auto& fields = line.fields;
        if (std::string why = UnfitLine(line); !why.empty())
            return import.Skip(why);
        const int number = ClubNumber(fields[0]);
        if (number == 0)
            return import.Skip(Said("foreningsnummer ") + Quoted(fields[0]) + Said(" er ikke et tall fra 1 til 65535"));
        if (line.count < 2)
            return import.Skip(Said("linjen har ikke navnet på foreningen"));
        if (fields[1].size() > kMaxClubName)
            return import.Skip(NameTooLong(fields[1]));
        ClubRecord c{};
        c.org = 3;
        c.number = static_cast<uint16_t>(number);
        SetFieldText(c.name, sizeof c.name, fields[1]);
        import.Store(c);
    });
    import.Read(reader);
    return 0;
}

}  // namespace results
