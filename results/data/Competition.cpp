#include "results/data/Competition.h"

#include "foundation/files/BVLog.h"
#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/TempFile.h"
#include "results/backup/RestoreStaging.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataFileOpen.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace results {

const ContextEntry kContextTable[kContextCount] = {
    {"Tab", 6},       {"TabAdm", 4},      {"TabPrize", 1},    {"Event", 1},       {"Day", 1},
    {"Relay", 1},     {"Target", 1},      {"TreeLevel", 1},   {"Serie", 1},       {"StartCol", 2},
    {"ResCol", 1},    {"ReportSel", 0},   {"ExchangeOff", 0}, {"WebExchange", 0}, {"WindowX0", 0},
    {"WindowX1", 800}, {"WindowY0", 0},   {"WindowY1", 600},  {"ReportLists", 0}, {"ReportListsOf", 0},
};

namespace {

constexpr const char* kContextSection = "Context";

constexpr DataFileLayout kStartNrLayout{4, 1, false, true};

// The program's folders beside the competition's: the exchange folder, the
// two web sites and the backups.
constexpr const char* kFolders[] = {".\\BV", nullptr, ".\\AWeb", ".\\Backup", ".\\PWeb", ".\\AWeb\\data",
                                    ".\\PWeb\\data"};

}  // namespace

CCompetition::CCompetition()
{
    context.fill(0);
    m_shooters.SetStored([this](int32_t startNr) { KeepStartNumbersPast(startNr); });
}

int32_t CCompetition::NextStartNumber()
{
    CBVFileEx& sequence = m_startNr;
    if (sequence.CheckOpen() != 0) {
        BV_LOG(ProgramLog(), 90, "GetUnique(%s) Unable to open", sequence.Path().c_str());
        return 0;
    }
    if (sequence.Lock() != 0) {
        sequence.CheckClose(0);
        BV_LOG(ProgramLog(), 90, "GetUnique(%s) Unable to lock", sequence.Path().c_str());
        return 0;
    }
    // A number given back is on the disk as the sequence's end already:
    // taken again as it is, unless another draw or a shooter took it since.
    const int32_t givenBack = std::exchange(m_givenBack, 0);
    int32_t counter = 0;
    if (givenBack > 0 && sequence.ReadData(&counter, 0, 4) == 0 && counter == givenBack) {
        if (m_shooters.IsOpen())
            m_shooters.File().CacheVerify(0);
        if (!m_shooters.IsOpen() || !m_shooters.Has(givenBack)) {
            sequence.Unlock();
            sequence.CheckClose(0);
            BV_LOG(ProgramLog(), 20, "Start number %d given again", givenBack);
            return givenBack;
        }
    }
    int32_t number = sequence.IncrementUnique();
    // A number the shooter file holds came from a writer that left the
    // sequence behind: the sequence goes past the highest number there, so
    // that the next draws find it free at once.
    if (number > 0 && m_shooters.IsOpen()) {
        m_shooters.File().CacheVerify(0);
        if (m_shooters.Has(number)) {
            const int32_t highest = m_shooters.HighestStartNumber();
            BV_LOG(ProgramLog(), 50, "Start number %d is in use: the sequence goes past %d", number, highest);
            while (number > 0 && number <= highest)
                number = sequence.IncrementUnique();
        }
    }
    // A number is handed out only once it is on the disk, so that no two
    // shooters get the same start number after a power cut.
    if (sequence.Unlock() != 0 || sequence.CheckClose(0) != 0 || number < 0)
        number = 0;
    return number;
}

int32_t CCompetition::PeekStartNumber()
{
    CBVFileEx& sequence = m_startNr;
    int32_t counter = 0;
    if (sequence.IsOpen()) {
        if (sequence.CheckOpen() != 0)
            return 0;
        const bool read = sequence.ReadData(&counter, 0, 4) == 0;
        sequence.CheckClose(0);
        if (!read)
            return 0;
    } else if (platform::NameExists(Folder() + "StartNr.bvd")) {
        return 0;  // there, and does not read
    }
    if (counter < 0 || counter == INT32_MAX)
        return 0;
    // As the draw goes past the shooters another writer stored.
    int32_t number = counter + 1;
    if (m_shooters.IsOpen() && m_shooters.Has(number)) {
        const int32_t highest = m_shooters.HighestStartNumber();
        number = highest < INT32_MAX ? std::max(number, highest + 1) : 0;
    }
    return number;
}

void CCompetition::KeepStartNumbersPast(int32_t startNr)
{
    CBVFileEx& sequence = m_startNr;
    int32_t counter = 0;
    // Most writes store a number the sequence gave: one look, no lock.
    if (startNr <= 0 || !sequence.IsOpen() || (sequence.ReadData(&counter, 0, 4) == 0 && counter >= startNr))
        return;
    if (sequence.CheckOpen() != 0)
        return;
    if (sequence.Lock() == 0) {
        if (sequence.ReadData(&counter, 0, 4) == 0)
            while (counter >= 0 && counter < startNr)
                if ((counter = sequence.IncrementUnique()) <= 0)
                    break;
        sequence.Unlock();
    }
    sequence.CheckClose(0);
}

CCompetition::~CCompetition()
{
    StopWorker();
    DropAllEvents();
}

void CCompetition::StopWorker()
{
    if (m_workerStarted && stopWorker)
        stopWorker(*this);
    m_workerStarted = false;
}

std::string CCompetition::Folder() const
{
    return CompSettings::FolderOf(".\\", competition) + "\\";
}

bool CCompetition::MakeFolder(const std::string& path)
{
    if (platform::FolderExists(path))
        return true;
    BV_LOG(ProgramLog(), 70, "Can't find directory %s - tries to create!", path.c_str());
    return platform::CreateFolder(path) == 0;
}

int CCompetition::Open(int only, FileAccess access)
{
    StopWorker();
    m_access = access;
    if (access == FileAccess::Read)
        return OpenToRead(only);
    if (!platform::FolderExists(kCommonFolder)) {
        BV_LOG(ProgramLog(), 70, "Can't find directory .\\common tries to create!");
        platform::CreateFolder(kCommonFolder);
        if (platform::FileExists(kCommonFolder)) {
            BV_LOG(ProgramLog(), 90, ".\\common is a file");
            return -1;
        }
        if (!platform::FolderExists(kCommonFolder)) {
            BV_LOG(ProgramLog(), 90, "Can't find directory .\\common!");
            return -1;
        }
    }

    // A restore cut short between its two renames left a competition's
    // folder missing: it goes back before anything below makes it anew.
    RecoverInterruptedRestores();
    // What is still damaged in the competition opened now is named again.
    if (namesFaultsAgain)
        ForgetReportedFaults();

    OpenSettingsFile(m_user, ".\\Common\\User.bvc");
    m_user.Refresh();
    competition = only > 0 ? only : ::ReadItem(m_user, UserItems::kCompetition);

    for (const char* folder : kFolders) {
        std::string path = folder ? std::string(folder) : Folder();
        if (!folder)
            path.pop_back();
        MakeFolder(path);
    }
    // What writers killed half-way (a backup, a web pass, a printout, a
    // record file's conversion) left in the folders this program writes:
    // each is swept again by its next writer, this for those written seldom.
    std::vector<std::string> written{Folder(), Folder() + "Print", kCommonFolder};
    for (const char* folder : kFolders)
        if (folder)
            written.push_back(folder);
    for (const std::string& folder : written)
        if (const int removed = platform::RemoveAbandonedTempFiles(folder); removed > 0)
            BV_LOG(ProgramLog(), 80, "%d temporary file(s) of a writer that died removed from %s", removed,
                   folder.c_str());

    OpenFiles();
    if (loadClubRegister)
        loadClubRegister(*this);
    if (startWorker) {
        m_workerStarted = true;
        startWorker(*this);
    }
    return 0;
}

int CCompetition::OpenToRead(int only)
{
    if (namesFaultsAgain)
        ForgetReportedFaults();
    // A folder no office has worked in has no User.bvc: nothing names a
    // competition, and nothing is there to read (not even a log line).
    if (!OpenSettingsFile(m_user, ".\\Common\\User.bvc", FileAccess::Read) && only <= 0) {
        competition = 0;
        return kNotThere;
    }
    competition = only > 0 ? only : ::ReadItem(m_user, UserItems::kCompetition);
    if (!platform::FileExists(Folder() + "Comp.bvc")) {
        BV_LOG(ProgramLog(), 50, "No competition %d to read in %s", competition, Folder().c_str());
        return kNotThere;
    }
    OpenFiles();
    return 0;
}

void CCompetition::OpenFiles()
{
    const std::string base = Folder();
    OpenSettingsFile(m_comp, base + "Comp.bvc", m_access);
    OpenSettingsFile(m_exch, base + "Exch.bvc", m_access);
    OpenSettingsFile(m_web, base + "WEB.bvc", m_access);
    m_shooters.Open(base + "Shooter.bvd", m_access);
    OpenSettingsFile(m_team, base + "Team.bvc", m_access);
    m_teamMembers.SetSettings(&m_team);
    m_teamMembers.Open(base + "Team.bvd", m_access);
    m_startNr.Close();
    m_givenBack = 0;
    // The start numbers' sequence is the header's change counter; the file
    // holds no records. A damaged one is named and left closed: no number
    // is handed out from a counter that cannot be read.
    OpenDataFile(m_startNr, base + "StartNr.bvd", kStartNrLayout, {}, m_access);

    LoadContext();
    if (context[kCtxTreeLevel] < 1)
        context[kCtxTreeLevel] = 1;

    orgType = ::ReadItem(m_comp, CompItems::kOrgType);
    awebOn = ::ReadItem(m_web, WebItems::kAWebOn);
    pwebOn = ::ReadItem(m_web, WebItems::kPWebOn);
    cardsOn = ::ReadItem(m_web, WebItems::kCardsOn);
    ftpOn = ::ReadItem(m_web, WebItems::kFtpOn) != 0;
}

int CCompetition::ChangeCompetition(int n)
{
    // The open competition opened again (its files replaced by a restore)
    // is no competition chosen: its exchange stays as it is.
    const bool another = n != competition;
    StopWorker();
    SaveContext();
    ::WriteItem(m_user, UserItems::kCompetition, n);
    DropAllEvents();
    m_shooters.Close();
    m_teamMembers.Close();
    int rc = Open();
    if (another)
        ::WriteItem(m_exch, ExchItems::kOn, 0);
    RefreshEvents();
    return rc;
}

void CCompetition::LoadContext()
{
    platform::ProfileStore& store = m_profile ? *m_profile : platform::Profile();
    for (int i = 0; i < kContextCount; ++i)
        context[static_cast<size_t>(i)] =
            store.GetInt(kContextSection, kContextTable[i].name, kContextTable[i].defaultValue);
}

void CCompetition::SaveContext()
{
    platform::ProfileStore& store = m_profile ? *m_profile : platform::Profile();
    for (int i = 0; i < kContextCount; ++i)
        store.WriteInt(kContextSection, kContextTable[i].name, context[static_cast<size_t>(i)]);
}

void CCompetition::SaveContextValue(int index)
{
    if (index < 0 || index >= kContextCount)
        return;
    platform::ProfileStore& store = m_profile ? *m_profile : platform::Profile();
    store.WriteInt(kContextSection, kContextTable[index].name, context[static_cast<size_t>(index)]);
}

CDataEvent* CCompetition::GetEvent(int n)
{
    if (n < 1 || n > static_cast<int>(m_events.size()))
        return nullptr;
    return m_events[static_cast<size_t>(n) - 1].get();
}

CDataEvent* CCompetition::MakeEvent(int n)
{
    if (n < 1)
        return nullptr;
    if (static_cast<int>(m_events.size()) < n)
        m_events.resize(static_cast<size_t>(n));
    auto& slot = m_events[static_cast<size_t>(n) - 1];
    if (!slot)
        slot = std::make_unique<CDataEvent>();
    slot->SetNumber(n);
    slot->Bind(&m_comp, [this](int e) { return GetEvent(e); });
    return slot.get();
}

void CCompetition::DropEvent(int n)
{
    if (n >= 1 && n <= static_cast<int>(m_events.size()))
        m_events[static_cast<size_t>(n) - 1].reset();
}

void CCompetition::DropAllEvents()
{
    for (auto& slot : m_events)
        slot.reset();
    m_events.clear();
}

bool CCompetition::RefreshEvents()
{
    const bool changed = m_comp.Refresh() != 0;
    int count = EventCount(m_comp);
    int last = std::max(count, static_cast<int>(m_events.size()));
    for (int n = 1; n <= last; ++n) {
        bool inUse = n <= count && ::ReadItem(m_comp, CompItems::EventInUse(n)) != 0;
        if (inUse && !GetEvent(n)) {
            CDataEvent* event = MakeEvent(n);
            event->OpenFiles(Folder(), m_access);
            BV_LOG(ProgramLog(), 20, "Event %d created!", n);
            event->ApplySeriesType();
        } else if (!inUse && GetEvent(n)) {
            DropEvent(n);
            BV_LOG(ProgramLog(), 50, "Event %d deleted!", n);
        }
    }
    return changed;
}

int CCompetition::DeleteEvent(int n, std::string& refusal)
{
    refusal.clear();
    CDataEvent* event = GetEvent(n);
    if (event) {
        int relays = ::ReadItem(m_comp, CompItems::EventRelays(n));
        for (int r = 1; r <= relays; ++r) {
            if (::ReadItem(event->Settings(), EventItems::RelayNumber(r)) != 0) {
                refusal = TextDeleteTeamsFirst();
                return 1;
            }
        }
    }
    ::WriteItem(m_comp, CompItems::EventInUse(n), 0);
    return 0;
}

std::string CCompetition::GetClassName(int classNr)
{
    if (static_cast<int16_t>(classNr) <= 0)
        return {};
    return ::ReadItem(m_comp, CompItems::ClassName(static_cast<int16_t>(classNr)));
}

std::string CCompetition::GetEventName(int n) { return ::ReadItem(m_comp, CompItems::EventName(static_cast<int16_t>(n))); }

std::string CCompetition::ClassListText(const std::string& codes)
{
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            text += ",";
        text += GetClassName(static_cast<unsigned char>(codes[i]));
    }
    return text;
}

std::string CCompetition::CategoryLetters(const std::string& codes)
{
    std::string text;
    for (unsigned char c : codes)
        text += ::ReadItem(m_comp, CompItems::CategoryLetter(c));
    return text;
}

}  // namespace results
