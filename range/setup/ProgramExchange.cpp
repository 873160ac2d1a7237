/*
 * Carries one program between the program files and an exchange ini file. Export reads program n
 * through the store and, for the equipment code, straight from the program file and slot index
 * that FileOf gives, and writes a [Prog] section followed by one section per sub-sum, class and
 * series. Import reads such a file back, takes a slot from NewProgramNumber, readies it with
 * PrepareSlot and writes every key into the program file, the name last, then empties the ini
 * file. Counts on both sides are held to the editor's limits, so a file naming more series,
 * sub-sums or classes yields only the first ones.
 */
#include "range/setup/ProgramExchange.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/BVIniFile.h"
#include "foundation/settings/ProgramDefList.h"
#include "foundation/settings/ProgramStore.h"
#include "range/setup/ProgramEdits.h"

#include <algorithm>

using namespace ProgramItems;
namespace PE = ProgramEdits;

namespace ProgramExchange {
namespace {

// Builds the section name from a kind and a number: "Serie" and 3 give "Serie3". Export and Import
// both use it, so their sections match.
std::string Section(const char* kind, int number) { return kind + std::to_string(number); }

}  // namespace

int Export(CProgramStore& store, int n, const std::string& path)
{
    int index = 0;
    // FileOf finds the program file holding n and sets index to the slot within it; with no file,
    // n names no program and nothing is written.
    CBVConfig* file = store.FileOf(n, index);
    if (!file)
        return -1;
    char text[CProgramStore::kNameSize];
    CBVIniFile ini;
    // Reset empties the ini in memory, so the written file holds only this program, whatever the
    // path held before.
    ini.Reset();
    // The counts are clamped, so a damaged count neither runs past the editor's limits nor goes
    // negative: a count of -3 exports no sections.
    const int subs = std::clamp(store.GetSubCount(n), 0, PE::kMaxSubSums);
    const int classes = std::clamp(store.GetClassCount(n), 0, PE::kMaxClasses);
    const int series = PE::SerieRows(store, n);
    ini.PutString("Prog", "Name", store.GetName(text, n));
    ini.PutInt("Prog", "Size", store.GetSize(n));
    ini.PutInt("Prog", "Command", store.GetCommand(n));
    ini.PutInt("Prog", "Equipment", file->ReadInt(kProgramSection, index, kKeyEquipment, 0));
    ini.PutInt("Prog", "SubCount", subs);
    ini.PutInt("Prog", "ClassCount", classes);
    ini.PutInt("Prog", "SerieCount", series);
    for (int k = 1; k <= subs; ++k) {
        std::string section = Section("SubSum", k);
        ini.PutString(section, "Name", store.GetSubSumName(k, text, n));
        // A sub-sum's Def is listed over kDefLength entries, a class's over kMaxSeries; Import
        // reads both back with FromList, holding each entry to 0..1 or 0..7.
        ini.PutString(section, "Def", ProgramDef::ToList(store.GetSubSumDef(k, text, n), CProgramStore::kDefLength));
    }
    for (int c = 1; c <= classes; ++c) {
        std::string section = Section("Class", c);
        ini.PutString(section, "Name", store.GetClassName(c, text, n));
        ini.PutString(section, "Def", ProgramDef::ToList(store.GetClassDef(c, text, n), PE::kMaxSeries));
    }
    const bool turning = PE::IsTurning(store.GetEquipment(n));
    for (int s = 1; s <= series; ++s) {
        std::string section = Section("Serie", s);
        ini.PutString(section, "Name", store.GetSerieName(s, text, n));
        ini.PutInt(section, "Shots", store.GetSerieShots(s, n));
        ini.PutInt(section, "Mark", store.GetSerieMark(s, n));
        ini.PutInt(section, "Exch", store.GetSerieExch(s, n));
        // Timing keys are written only for turning-target equipment, and Import reads them only
        // then, so a series of another program has four keys.
        if (!turning)
            continue;
        CProgramStore::SerieTiming t;
        store.GetSerieTiming(t, s, n);
        // An empty Timer stands for noTimer, which keeps "no timer" apart from a timer of 0;
        // Import turns the empty text back into noTimer.
        ini.PutString(section, "Timer", t.noTimer ? std::string() : std::to_string(t.timer));
        ini.PutInt(section, "Delay", t.delay);
        ini.PutInt(section, "Green", t.green);
        ini.PutInt(section, "Red", t.red);
        ini.PutInt(section, "Rep", t.rep);
        ini.PutInt(section, "Target", store.GetSerieTarget(s, n));
    }
    // Only the write's status decides the result: 0 when it succeeds, -1 otherwise.
    return ini.Write(path, true) == 0 ? 0 : -1;
}

std::string ProgramName(const std::string& path)
{
    CBVIniFile ini;
    ini.OpenRead(path);
    return ini.GetString("Prog", "Name");
}

int Import(CProgramStore& store, int filter, const std::string& path, const std::set<int>& inUse)
{
    CBVIniFile ini;
    ini.OpenRead(path);
    // A damaged file may hold a name of NUL bytes: the store keeps C texts, so
    // the name is what comes before the first NUL, and no text is no program.
    std::string name = ini.GetString("Prog", "Name").c_str();
    if (name.empty())
        return kNoProgram;
    // The slot is chosen before anything is written, so a full file (n is 0) or a missing file
    // returns kFull and leaves both the program file and the ini as they were.
    const int n = PE::NewProgramNumber(store, filter, inUse);
    int index = 0;
    CBVConfig* file = n ? store.FileOf(n, index) : nullptr;
    if (!file)
        return kFull;

    const int equipment = ini.GetInt("Prog", "Equipment", 0);
    const int subs = std::clamp(ini.GetInt("Prog", "SubCount", 0), 0, PE::kMaxSubSums);
    const int classes = std::clamp(ini.GetInt("Prog", "ClassCount", 0), 0, PE::kMaxClasses);
    // A SerieCount of 40 imports Serie1..Serie28 and the program gets 28 series; a negative count
    // imports none.
    const int series = std::clamp(ini.GetInt("Prog", "SerieCount", 0), 0, PE::kMaxSeries);
    // PrepareSlot resets what a deleted program left in the slot before the new keys go in, so
    // keys this import does not write, such as the timing of a program that is not for turning
    // targets, read as never used.
    PE::PrepareSlot(store, n);
    // The organisation is the importing filter's, so the program is listed under the filter it was
    // taken into.
    file->WriteInt(kProgramSection, index, kKeyOrganisation, filter);
    // A file without Size gives the store's default size.
    file->WriteInt(kProgramSection, index, kKeySize, ini.GetInt("Prog", "Size", CProgramStore::kDefaultSize));
    file->WriteInt(kProgramSection, index, kKeyCommand, ini.GetInt("Prog", "Command", 0));
    file->WriteInt(kProgramSection, index, kKeyEquipment, equipment);
    file->WriteInt(kProgramSection, index, kKeySubCount, subs);
    file->WriteInt(kProgramSection, index, kKeyClassCount, classes);
    file->WriteInt(kProgramSection, index, kKeySerieCount, series);

    for (int s = 1; s <= series; ++s) {
        const std::string section = Section("Serie", s);
        // The file keys of series s sit at s + 1; sub-sums and classes below use the same offset.
        const int key = s + 1;
        file->WriteString(kSerieName, index, key, ini.GetString(section, "Name").c_str());
        file->WriteInt(kSerieShots, index, key, ini.GetInt(section, "Shots", 0));
        file->WriteInt(kSerieMark, index, key, ini.GetInt(section, "Mark", 0));
        file->WriteInt(kSerieExch, index, key, ini.GetInt(section, "Exch", 0));
        if (!PE::IsTurning(equipment))
            continue;
        CProgramStore::SerieTiming t;
        std::string timer = ini.GetString(section, "Timer");
        t.noTimer = timer.empty();
        // The text decides noTimer and the integer read supplies the value: "" gives noTimer with
        // 0, "15" gives timer 15.
        t.timer = t.noTimer ? 0 : ini.GetInt(section, "Timer", 0);
        t.delay = ini.GetInt(section, "Delay", 0);
        t.green = ini.GetInt(section, "Green", 0);
        t.red = ini.GetInt(section, "Red", 0);
        t.rep = ini.GetInt(section, "Rep", 0);
        // Timing goes through the store's SetSerieTiming, while the target is written as a plain
        // key.
        store.SetSerieTiming(t, s, n);
        file->WriteInt(kSerieTarget, index, key, ini.GetInt(section, "Target", 0));
    }
    for (int k = 1; k <= subs; ++k) {
        const std::string section = Section("SubSum", k);
        file->WriteString(kSubSumName, index, k + 1, ini.GetString(section, "Name").c_str());
        file->WriteString(kSubSumDef, index, k + 1,
                          ProgramDef::FromList(ini.GetString(section, "Def"), PE::kMaxSubSumValue).c_str());
    }
    for (int c = 1; c <= classes; ++c) {
        const std::string section = Section("Class", c);
        file->WriteString(kClassName, index, c + 1, ini.GetString(section, "Name").c_str());
        file->WriteString(kClassDef, index, c + 1,
                          ProgramDef::FromList(ini.GetString(section, "Def"), PE::kMaxClassValue).c_str());
    }
    // The name last: it takes the slot, with everything of the program in it.
    file->WriteString(kProgramSection, index, kKeyName, name.c_str());

    // Taken once: the file is left empty.
    ini.Reset();
    ini.Write(path, true);
    // The new slot's number is returned while the file now holds no program.
    return n;
}

}  // namespace ProgramExchange
