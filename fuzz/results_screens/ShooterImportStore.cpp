// Any bytes as a shooter import file, mapped and stored into a scratch
// competition made afresh for every input: event "Bane" of targets 1-4 with
// relay number 1, event "Felt" of targets 1-10, and event 3 out of use. The
// event names of the file are mapped by their bytes onto no event, one of
// the two, or the one out of use. Whatever the bytes, every row is stored or
// left out exactly once, and what is stored fits its fields: each entry on a
// target of its event's range and a relay the event has, every relay number
// 1..999, every shooter's name at most 30 characters with a club 0..32767,
// and the log no longer than its limit.
#include "fuzz/FuzzScratch.h"
#include "platform/files/ProfileStore.h"
#include "foundation/files/BVLog.h"
#include "foundation/text/FieldText.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ImportLog.h"
#include "results/registers/DataPerson.h"
#include "results/screens/import/ImportFile.h"
#include "results/screens/import/ShooterImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace results;
using fuzz::Check;

using Folder = fuzz::FolderFiles;
Folder g_pristine;

Folder Snapshot() { return fuzz::SnapshotWorkingFolder(); }
void Restore() { fuzz::RestoreWorkingFolder(g_pristine); }

void MakeCompetition()
{
    fs::create_directories("Common");
    platform::MemoryProfileStore profile;
    CCompetition comp;
    comp.SetProfile(&profile);
    if (comp.Open() != 0)
        std::abort();
    CBVConfig& c = comp.Comp();
    ::WriteItem(c, CompItems::kClassCount, 2);
    ::WriteItem(c, CompItems::ClassName(1), std::string("Senior"));
    ::WriteItem(c, CompItems::ClassName(2), std::string("Junior"));
    ::WriteItem(c, CompItems::kEventCount, 3);
    const char* const names[] = {"Bane", "Felt", "Luft"};
    for (int e = 1; e <= 3; ++e) {
        ::WriteItem(c, CompItems::EventInUse(e), 1);
        ::WriteItem(c, CompItems::EventName(e), std::string(names[e - 1]));
        ::WriteItem(c, CompItems::EventDays(e), 1);
        ::WriteItem(c, CompItems::EventRelays(e), e == 1 ? 1 : 0);
        ::WriteItem(c, CompItems::EventSeries(e), 1);
        ::WriteItem(c, CompItems::EventFirstTarget(e), 1);
        ::WriteItem(c, CompItems::EventLastTarget(e), e == 1 ? 4 : 10);
    }
    comp.RefreshEvents();
    CDataEvent& bane = *comp.GetEvent(1);
    ::WriteItem(bane.Settings(), EventItems::DayDate(1), 20270612);
    ::WriteItem(bane.Settings(), EventItems::RelayNumber(1), 1);
    ::WriteItem(bane.Settings(), EventItems::RelayDay(1), 1);
    ::WriteItem(bane.Settings(), EventItems::ClassUsed(1), 1);
    ::WriteItem(c, CompItems::EventInUse(3), 0);
    CDataPerson persons;
    persons.Load(static_cast<uint8_t>(comp.orgType));
}

// The event a name of the file means: by its bytes, none, Bane, Felt or the
// event out of use.
int EventOf(const std::string& name)
{
    unsigned sum = 0;
    for (char c : name)
        sum = sum * 31 + static_cast<unsigned char>(c);
    return static_cast<int>(sum % 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::AbsoluteArguments(argc, argv);
    static const fuzz::ScratchFolder folder("fuzz-shooterimport");
    if (chdir(folder.Path().c_str()) != 0)
        std::abort();
    MakeCompetition();
    fs::remove("BVLog.txt");
    g_pristine = Snapshot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Restore();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t rows = ReadImportRows(bytes).size();
    platform::MemoryProfileStore profile;
    CCompetition comp;
    comp.SetProfile(&profile);
    if (comp.Open() != 0)
        std::abort();
    comp.RefreshEvents();
    CDataPerson persons;
    CBVLog log;
    CShooterImport import(comp);
    Check(import.Map(bytes, [](const std::string& name) { return std::optional<int>(EventOf(name)); }));
    Check(import.Events().size() <= kImportMaxEventNames);
    {
        CImportLog importLog;
        Check(importLog.Open("import.log"));
        const ImportStoreResult result = import.Store(bytes, persons, importLog, log);
        Check(result.stored >= 0 && result.skipped >= 0);
        Check(static_cast<size_t>(result.stored + result.skipped) == rows);  // a row stored twice, or lost
    }
    int logLines = 0;
    for (char c : fuzz::ReadWholeFile("import.log"))
        logLines += c == '\n';
    Check(logLines <= CImportLog::kMaxLines + 1);

    comp.RefreshEvents();
    for (int e = 1; e <= 2; ++e) {
        CDataEvent* event = comp.GetEvent(e);
        Check(event != nullptr);
        const int relays = ::ReadItem(comp.Comp(), CompItems::EventRelays(e));
        const int last = ::ReadItem(comp.Comp(), CompItems::EventLastTarget(e));
        for (int r = 1; r <= relays; ++r) {
            const int number = ::ReadItem(event->Settings(), EventItems::RelayNumber(r));
            Check(number >= 1 && number <= kImportMaxRelay);  // a relay of a number it cannot have
        }
        CBVFileEx& entries = event->Entries().File();
        for (int n = 1; n <= entries.GetRecCount(); ++n) {
            RegRecord entry{};
            if (entries.ReadRec(n, &entry) != 0)
                continue;
            Check(entry.relay >= 1 && entry.relay <= relays);  // an entry of no relay
            Check(entry.target >= 1 && entry.target <= last);  // an entry outside the targets
        }
    }
    CBVFileEx& shooters = comp.Shooters().File();
    for (int n = 1; n <= shooters.GetRecCount(); ++n) {
        ShooterRecord s{};
        if (shooters.ReadRec(n, &s) != 0)
            continue;
        Check(s.startNr > 0);
        Check(FieldText(s.name, sizeof s.name).size() <= kImportMaxName);  // a name cut or run over
        Check(s.club >= 0);                                                // a club wrapped
    }
    return 0;
}
