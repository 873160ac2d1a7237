// The export half of an exchange run: what the range control (and the KME
// system) must know of an event's shooters goes into the exchange folder:
// a name file per start number, the start number into each target's result
// file, a fixed-column name file per Q-NET relay, a KME start list with its
// marker, and the sponsor text per lane.
//
// An entry's changed flag is the only memory of what went out: it is
// cleared after its file or line is written and on the disk, and only when
// the entry still holds what was sent, so a write that fails or an edit made
// meanwhile goes out next run.
#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/exchange/ExchangeIniFile.h"
#include "foundation/files/BVLog.h"
#include "foundation/files/IniWriteBatch.h"
#include "foundation/files/WriteBracket.h"
#include "foundation/text/FieldText.h"
#include "platform/files/FileStamp.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "platform/system/SystemInfo.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/exchange/ExchangeRun.h"
#include "results/exchange/LineFormats.h"
#include "results/exchange/NameLines.h"
#include "results/registers/RegisterRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace results {
namespace {

constexpr int kStartScoreOfEntry = 99;
constexpr const char* kKmeStartList = "kminew.txt";
constexpr const char* kKmeStartListTaken = "kmi.upd";  // present until the KME system took the list
constexpr int kNameColumnTargets = 99;  // the name column file has two digits for the target
// The most name files and start numbers an export holds before they go to
// the disk together: each waits in a temporary file held open, and in memory
// with what it was merged from (some kilobytes), so the group takes at most
// half the files the program may hold open, and a few megabytes.
size_t NameFilesPerFlush()
{
    static const size_t files = static_cast<size_t>(std::clamp(platform::OpenFileLimit() / 2, 100, 2000));
    return files;
}

// The entry as it was sent and as it is now are the same, the flag aside.
bool SameButChanged(const RegRecord& a, const RegRecord& b)
{
    RegRecord x = a, y = b;
    x.changed = y.changed = 0;
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string Trimmed(const std::string& text)
{
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

// An ini key as the ini files compare it, without regard to letter case.
std::string UpperKey(std::string_view key)
{
    std::string upper(key);
    for (char& c : upper)
        c = static_cast<char>(platform::Upper1252(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

bool CBVResThread::EventRun::Export()
{
    // Entries changed since the worker last looked: before this event's
    // import, or by another program while it ran.
    const bool changed = m_entriesChanged || (m_event.entries.IsOpen() && m_event.entries.File().CacheVerify(1) == 1);
    if (!changed && !m_all && !m_event.namesPending)
        return true;
    m_event.namesPending = false;
    if (m_type == kExchangeKmeType && m_event.kmeMarkerPending) {
        if (!CreateKmeMarker())
            return true;  // the list written waits for its marker
        m_event.kmeMarkerPending = false;
    }
    for (int k = 1; k <= m_relays; ++k) {
        if (m_worker.StopRequested()) {
            EndNameGroup();
            return false;
        }
        const int relay = ::ReadItem(m_event.settings, EventItems::RelayNumber(k));
        if (relay == 0)
            continue;
        if (m_type == kExchangeKmeType)
            ExportKmeRelay(k, relay, m_all);
        else
            ExportRelay(k, relay, m_all);
        if (m_names.batch.Size() >= NameFilesPerFlush())
            EndNameGroup();
    }
    EndNameGroup();
    if (m_type == kExchangeKmeType && m_kmeListNoted && !CreateKmeMarker())
        m_event.kmeMarkerPending = true;
    return true;
}

int CBVResThread::EventRun::StartScore(const RegRecord& entry)
{
    const int source = ::ReadItem(m_worker.m_exchCfg, ExchItems::StartScore(m_n));
    if (source == kStartScoreOfEntry)
        return entry.startScore;
    if (source == 0)
        return 0;
    m_card.LoadCard(entry.relay, entry.target);
    const int total = m_card.SubTotal(entry.startNr, m_n, source);
    return total < 0 ? 0 : total;
}

std::string CBVResThread::EventRun::ClubName(int32_t startNr)
{
    const int club = m_worker.m_shooters.GetClub(startNr);
    ClubRecord record{};
    if (club == 0 || m_worker.m_clubs.Get(&record, club, CDataClub::kClubByKey) != 0)
        return {};
    return FieldText(record.name, sizeof record.name);
}

void CBVResThread::EventRun::ClearChanged(const std::vector<RegRecord>& sent)
{
    if (sent.empty())
        return;
    // One bracket for all of them: one flush of the entries a relay. Only
    // the flag's byte is written, which no power cut can tear, so the
    // bracket's undo journal needs no flush of its own.
    CBVFileEx& file = m_event.entries.File();
    CWriteBracket bracket(file);
    if (!bracket.Held())
        return;
    file.CacheVerify(0);
    const uint8_t cleared = 0;
    for (const RegRecord& s : sent) {
        RegRecord now{};
        now.relay = s.relay;
        now.target = s.target;
        if (file.ReadRecKey(&now) == 0 && now.changed && SameButChanged(now, s))
            file.WriteField(file.LastKeyHit(), offsetof(RegRecord, changed), 1, &cleared);
    }
}

std::unique_ptr<CExchangeIniFile> CBVResThread::EventRun::NameFile(const RegRecord& entry, int startScore,
                                                                   std::string& path, bool& refused)
{
    refused = false;
    const std::string className =
        entry.classNr ? ::ReadItem(m_worker.m_compCfg, CompItems::ClassName(entry.classNr)) : std::string();
    const std::string category = FieldText(entry.category, sizeof entry.category);
    const struct {
        IniKey at;
        std::string value;
    } values[] = {
        {ExchangeFiles::kShooterClub, ClubName(entry.startNr)},
        {ExchangeFiles::kShooterName, m_worker.m_shooters.GetName(entry.startNr)},
        {ExchangeFiles::kShooterClass, className},
        {ExchangeFiles::kShooterCategory, category},
        {ExchangeFiles::EventClass(m_prefix), className},
        {ExchangeFiles::EventCategory(m_prefix), category},
        {ExchangeFiles::EventStartScore(m_prefix), StartScoreText(startScore)},
    };
    const std::string name = ExchangeFiles::NameFileName(entry.startNr, ExchangeFiles::Suffix::Upper);
    const std::string found = m_listing.Find(name);
    if (!found.empty() && m_worker.RefusesLink(m_n, found)) {
        refused = true;
        return nullptr;
    }
    // A file that says all this already is left as it is: a worker new to
    // the event sends every name, and most are out already.
    if (!found.empty()) {
        CExchangeIniFile now;
        now.Open(found);
        bool same = true;
        std::string value;
        for (const auto& v : values)
            same = same && now.Lookup(v.at, &value) && value == Trimmed(ExchangeValue(v.value));
        if (same)
            return nullptr;
    }
    auto ini = std::make_unique<CExchangeIniFile>();
    for (const auto& v : values)
        ini->PutString(v.at, ExchangeValue(v.value));
    path = found.empty() ? m_listing.PathOf(name) : found;
    return ini;
}

std::unique_ptr<CExchangeIniFile> CBVResThread::EventRun::StartNumberFile(int relay, const RegRecord& entry,
                                                                          std::string& path)
{
    const std::string name =
        ExchangeFiles::ResultFileName(m_prefix, relay, entry.target, ExchangeFiles::Suffix::Upper);
    const std::string found = m_listing.Find(name);
    if (!found.empty() && m_worker.RefusesLink(m_n, found))
        return nullptr;
    int inFile = -1;
    const auto read = m_startNrRead.find(name);
    if (!found.empty() && read != m_startNrRead.end() &&
        platform::IdentityOfResolved(m_listing.NativeFind(name)) == read->second.file) {
        inFile = read->second.startNr;
    } else if (!found.empty()) {
        CExchangeIniFile ini;
        ini.Open(found);
        if (ini.OpenError() == EFBIG)
            return nullptr;  // logged by the open; no range control wrote that
        inFile = ini.GetInt(ExchangeFiles::kStartNr, -1);
    }
    if (inFile == entry.startNr)
        return nullptr;
    auto ini = std::make_unique<CExchangeIniFile>();
    ini->PutInt(ExchangeFiles::kStartNr, entry.startNr);
    path = found.empty() ? m_listing.PathOf(name) : found;
    return ini;
}

void CBVResThread::EventRun::ExportRelay(int k, int relay, bool all)
{
    if (m_type == kExchangeQnet)
        WriteNameColumnFile(k, relay, all);
    // The relay's files join the group's (EndNameGroup), and the entries'
    // flags are cleared once the names they sent are on the disk, so a write
    // lost in a crash goes out again next run.
    for (int t = m_first; t <= m_last; ++t) {
        RegRecord entry;
        if (!m_event.entries.Read(k, t, entry))
            continue;
        std::string path;
        if (entry.startNr > 0 && (entry.changed || all)) {
            bool refused = false;
            if (auto ini = NameFile(entry, StartScore(entry), path, refused)) {
                m_names.batch.Add(std::move(ini), path);
                m_names.sent.push_back({entry, relay, true, path});
            } else if (refused) {
                m_event.namesPending = true;  // sent once its name is a file's again
            } else {
                written.Add(relay);
                if (entry.changed)
                    m_names.toClear.push_back(entry);
            }
        }
        // The range control's file keeps its "unread" mark as it was: our
        // start number is no news for this program's import.
        if (auto ini = StartNumberFile(relay, entry, path)) {
            m_names.batch.Add(std::move(ini), path, CBVIniFile::ArchiveMark::Keep);
            m_names.sent.push_back({entry, relay, false, path});
        }
    }
}

void CBVResThread::EventRun::EndNameGroup()
{
    NameGroup& group = m_names;
    const std::vector<int> results = group.batch.Commit();
    for (size_t i = 0; i < group.sent.size(); ++i) {
        const NameGroup::Sent& s = group.sent[i];
        const std::string name(platform::BaseName(s.path));
        if (results[i] != 0) {
            m_event.namesPending = true;
            if (s.name)
                BV_LOG(ProgramLog(), 80, "%s not written; sent again next run", s.path.c_str());
            else
                BV_LOG(ProgramLog(), 80, "StartNr %d not written into %s", s.entry.startNr, name.c_str());
            continue;
        }
        m_listing.Add(name);
        if (!s.name)
            continue;
        written.Add(s.relay);
        newNames.Add(s.relay);
        if (s.entry.changed)
            group.toClear.push_back(s.entry);
    }
    ClearChanged(group.toClear);
    group.sent.clear();
    group.toClear.clear();
}

void CBVResThread::EventRun::WriteNameColumnFile(int k, int relay, bool all)
{
    bool wanted = false;
    for (int t = m_first; t <= m_last && !wanted; ++t) {
        RegRecord entry;
        wanted = m_event.entries.Read(k, t, entry) && (entry.changed || all);
    }
    if (!wanted)
        return;
    std::string text;
    std::vector<RegRecord> freed;  // targets whose shooter left, now sent
    for (int t = m_first; t <= m_last; ++t) {
        RegRecord entry;
        if (!m_event.entries.Read(k, t, entry))
            continue;
        if (entry.startNr == 0) {
            if (entry.changed)
                freed.push_back(entry);
            continue;
        }
        if (t > kNameColumnTargets) {
            BV_LOG(ProgramLog(), 80, "Target %d has no place in the name column file of relay %d", t, relay);
            continue;
        }
        const std::string className = ::ReadItem(m_worker.m_compCfg, CompItems::ClassName(entry.classNr));
        text += NameColumnLine(t, entry.classNr ? className : std::string(), m_worker.m_shooters.GetName(entry.startNr),
                               ClubName(entry.startNr), StartScore(entry));
    }
    const std::string path =
        m_listing.PathOf(ExchangeFiles::NameColumnFileName(m_prefix, relay, ExchangeFiles::Suffix::Upper));
    if (m_worker.RefusesLink(m_n, path)) {
        m_event.namesPending = true;
        return;
    }
    if (int rc = platform::WriteFileAtomically(path, text); rc != 0) {
        BV_LOG(ProgramLog(), 80, "%s not written (%d); sent again next run", path.c_str(), rc);
        m_event.namesPending = true;
        return;
    }
    m_listing.Add(platform::BaseName(path));
    ClearChanged(freed);
}

void CBVResThread::EventRun::ExportKmeRelay(int k, int relay, bool all)
{
    if (m_kmeFolder.empty())
        return;
    // The KME system has not taken the last list yet.
    if (platform::FileExists(platform::JoinSystemPath(m_kmeFolder, kKmeStartListTaken)))
        return;
    const int kmeRelay = relay + (m_kmeFinal ? kKmeFinalRelays : 0);
    std::string text;
    std::vector<RegRecord> sent;
    int lines = 0;
    for (int t = m_first; t <= m_last; ++t) {
        RegRecord entry;
        if (!m_event.entries.Read(k, t, entry) || !(entry.changed || all))
            continue;
        if (entry.startNr == 0) {
            text += KmeFreeLine(m_prefix, kmeRelay, t);
        } else {
            const std::string className = ::ReadItem(m_worker.m_compCfg, CompItems::ClassName(entry.classNr));
            text += KmeShooterLine(m_prefix, kmeRelay, t, m_worker.m_shooters.GetName(entry.startNr),
                                   ClubName(entry.startNr), entry.classNr ? className : std::string(),
                                   StartScore(entry), entry.startNr);
        }
        sent.push_back(entry);
        ++lines;
    }
    const std::string path = platform::JoinSystemPath(m_kmeFolder, kKmeStartList);
    if (text.empty()) {
        // Nothing to send: a list the KME system has taken is not sent twice.
        if (!m_kmeListNoted)
            if (int rc = platform::RemoveFile(path); rc != 0 && rc != ENOENT)
                BV_LOG(ProgramLog(), 80, "%s not removed (%d)", path.c_str(), rc);
        return;
    }
    if (m_worker.RefusesLink(m_n, path)) {
        m_event.namesPending = true;
        return;
    }
    platform::NativeFile file;
    int rc = file.OpenOrCreate(path, false);
    if (rc == 0) {
        const int64_t end = file.Size();
        if (end < 0 || file.WriteAt(text.data(), text.size(), end) != static_cast<long>(text.size()))
            rc = errno ? errno : EIO;
        else
            rc = file.Sync();
    }
    if (rc != 0) {
        BV_LOG(ProgramLog(), 80, "%s not written (%d); sent again next run", path.c_str(), rc);
        m_event.namesPending = true;
        return;
    }
    m_kmeListNoted = true;
    std::vector<RegRecord> changed;
    for (const RegRecord& entry : sent)
        if (entry.changed)
            changed.push_back(entry);
    ClearChanged(changed);
    written.Add(relay, lines);
    newNames.Add(relay, lines);
}

bool CBVResThread::EventRun::CreateKmeMarker()
{
    const std::string path = platform::JoinSystemPath(m_kmeFolder, kKmeStartListTaken);
    if (m_worker.RefusesLink(m_n, path))
        return false;
    if (int rc = platform::WriteFileAtomically(path, std::string("k\0", 2)); rc != 0) {
        BV_LOG(ProgramLog(), 80, "%s not made (%d); the start list waits for it", path.c_str(), rc);
        return false;
    }
    m_kmeListNoted = false;
    return true;
}

void CBVResThread::EventRun::WriteSponsorTexts()
{
    if (m_first > m_last)
        return;
    const std::string text = Trimmed(ExchangeValue(ReadItem(m_worker.m_exchCfg, ExchItems::EventText(m_n))));
    const std::string path =
        platform::JoinSystemPath(kExchangeFolder, ExchangeFiles::SponsorFileName(ExchangeFiles::Suffix::Upper));
    // A run after which neither the texts nor the file changed finds them
    // there as the last run did, by one look at the file's status. A run
    // asked to read everything looks into the file itself.
    SponsorTexts wanted{m_prefix, text, m_first, m_last, {}};
    platform::FileStamp stamp;
    const bool stamped = platform::StampOf(path, stamp);
    wanted.file = stamp;
    auto& seen = m_worker.m_sponsorSeen;
    if (const auto it = seen.find(m_n); stamped && !m_run.readNow && it != seen.end() && it->second == wanted)
        return;
    seen.erase(m_n);
    if (m_worker.RefusesLink(m_n, path))
        return;
    ++m_worker.m_sponsorReads;
    // Written only when it says something new: every run would otherwise
    // rewrite the file the range control reads.
    CExchangeIniFile now;
    bool same = now.Open(path) == 0;
    if (same) {
        std::unordered_map<std::string, const std::string*> values;  // the first of each key counts
        if (const CBVIniFile::Section* section = now.FindSection(m_prefix))
            for (const CBVIniFile::Line& line : section->lines)
                if (line.isKey)
                    values.emplace(UpperKey(line.key), &line.value);
        for (int t = m_first; t <= m_last && same; ++t) {
            const auto it = values.find(UpperKey(ExchangeFiles::LaneTextKey(t)));
            same = it != values.end() && *it->second == text;
        }
    }
    if (same) {
        // A status younger than the file system's clock tells apart could
        // hide a second write: such a file is looked into again next run.
        if (stamped && platform::StampSettled(stamp, m_worker.m_stampTrustedAgeNs))
            seen[m_n] = std::move(wanted);
        return;
    }
    CExchangeIniFile ini;
    for (int t = m_first; t <= m_last; ++t)
        ini.PutString(m_prefix, ExchangeFiles::LaneTextKey(t), text);
    if (ini.Write(path) != 0)
        BV_LOG(ProgramLog(), 80, "%s not written", path.c_str());
}

}  // namespace results
