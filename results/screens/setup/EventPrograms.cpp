/*
 * Maps an organisation type and a program number to the value systems of the event's first series,
 * the value-system text, the final and the dialog's row count, all through fixed tables searched
 * by type and program. Types 2 and 6 share one set of rows through ProgramTableType while keeping
 * separate name lists. Program sets are bit masks, so a table row covers several programs and the
 * first row whose set holds the program wins. Field pistol programs read their series counts from
 * StationCounts, which HoldStations keeps within the 100 series bytes.
 */
#include "results/screens/setup/EventPrograms.h"

#include "results/data/ResStrings.h"
#include "results/screens/setup/ValueSystems.h"

#include <algorithm>
#include <initializer_list>

namespace results {
namespace {

const char* const kProgramsNone[] = {"Tom"};
const char* const kProgramsDfs[] = {
    "Tom", "Bane 100m", "Bane 200m", "Bane 300m", "15m", "Organisasjonsmedalje", "10 skudd 100m",
    "10 skudd senior", "Finfelt 30 skudd", "Finfelt 42 skudd", "Grovfelt 30 skudd", "Grovfelt 42 skudd",
    "Stangskyting", "Felthurtig"};
const char* const kProgramsNsf[] = {
    "Tom", "60 skudd (50m og 300m)", "Halvmatch", "Helmatch", "Utvidet helmatch", "10m luft (rifle og pistol)",
    "15m NSF", "Hurtig pistol (CISM)", "VM Pistol", "VM Pistol - separate \xF8velser", "Fri Pistol",
    "Standard Pistol", "Silhuett Pistol", "Pressisjon Pistol", "Duell Pistol", "Feltpistol",
    "Feltpistol m/poenghold"};
const char* const kProgramsIssf[] = {
    "Tom", "60 shot (50m og 300m)", "Match (3x20)", "Match (3x40)", "Enhanced Match (60,40,40)",
    "10m air (rifle og pistol)", "15m NSF", "Rapid Fire (CISM)", "VM Pistol", "VM Pistol - single events",
    "Free Pistol", "Standard Pistol", "Silhuett Pistol", "Pressision Pistol", "Duell Pistol", "Feltpistol",
    "Feltpistol m/poenghold"};
const char* const kProgramsNjff[] = {"Tom", "Jaktfelt (m/rangeringshold)", "Jaktfelt (u/rangeringshold)",
                                     "Elgbane fast og l\xF8pende"};

// Bit p is set for each program p: {1, 3} gives 0b1010.
constexpr uint32_t ProgramSet(std::initializer_list<int> programs)
{
    uint32_t set = 0;
    for (int p : programs)
        set |= 1u << p;
    return set;
}

// Programs below 0 or from 32 up are never in a set.
bool InProgramSet(uint32_t set, int program) { return program >= 0 && program < 32 && (set >> program) & 1u; }

// Types 2 (national) and 6 (international) shoot the same programs under
// their own names; their rows are written once, under 2.
int ProgramTableType(int orgType) { return orgType == 6 ? 2 : orgType; }

// A run of series bytes set to one code. The count is a number of series
// or one of the page's counts.
constexpr int kRunStations = -1;
constexpr int kRunRanking = -2;
// count is either a series count or one of the two negative markers, which RunLength turns into
// the page's station or ranking count.
struct SeriesRun {
    int count = 0;
    uint8_t code = 0;
};

// Up to two runs, written one after the other from the first series; a default run has count 0 and
// writes nothing.
struct ProgramRow {
    int orgType;
    uint32_t programs;
    std::array<SeriesRun, 2> runs;
    int textCode;  // -1: the text is left as it is
    bool finalOff;
};

constexpr uint8_t kIssf = 0;
constexpr uint8_t kDfs = kValueSystemDfs;
constexpr uint8_t kField = kValueSystemField;

// Rows are searched in order by type and program; a type or program not listed has no row.
const ProgramRow kProgramRows[] = {
    {1, ProgramSet({0, 1, 2, 3}), {{{5, kDfs}}}, kDfs, false},
    {1, ProgramSet({4, 5, 6, 7}), {{{5, kDfs}}}, kDfs, true},
    {1, ProgramSet({8, 10}), {{{5, kField}}}, kField, true},
    {1, ProgramSet({9, 11}), {{{7, kField}}}, kField, false},
    {1, ProgramSet({12}), {{{2, kValueSystemHits}}}, kValueSystemHits, true},
    {1, ProgramSet({13}), {{{1, kValueSystemTime}}}, kValueSystemTime, true},
    {2, ProgramSet({0}), {}, kIssf, false},
    {2, ProgramSet({1, 2, 5, 9, 10}), {{{6, kIssf}}}, kIssf, false},
    {2, ProgramSet({6}), {{{9, kIssf}}}, kIssf, false},
    {2, ProgramSet({3, 7, 8, 11, 12, 13, 14}), {{{12, kIssf}}}, kIssf, false},
    {2, ProgramSet({4}), {{{14, kIssf}}}, kIssf, false},
    {2, ProgramSet({15}), {{{kRunStations, kField}}}, kField, true},
    {2, ProgramSet({16}), {{{kRunStations, kField}, {kRunRanking, kValueSystemPoints}}}, kField, true},
    {3, ProgramSet({0}), {}, -1, false},
    {3, ProgramSet({1}), {{{6, kField}, {1, kValueSystemPoints}}}, kField, true},
    {3, ProgramSet({2}), {{{6, kField}}}, kField, true},
    {3, ProgramSet({3}), {{{2, kValueSystemMoose}}}, kValueSystemMoose, false},
};

const ProgramRow* FindProgramRow(int orgType, int program)
{
    const int type = ProgramTableType(orgType);
    for (const ProgramRow& row : kProgramRows)
        if (row.orgType == type && InProgramSet(row.programs, program))
            return &row;
    return nullptr;
}

bool RowUsesRun(const ProgramRow* row, int count)
{
    // A null row gives false.
    return row && std::any_of(row->runs.begin(), row->runs.end(), [count](const SeriesRun& r) { return r.count == count; });
}

int RunLength(const SeriesRun& run, StationCounts counts)
{
    switch (run.count) {
    case kRunStations: return counts.stations;
    case kRunRanking: return counts.ranking;
    default: return run.count;
    }
}

// Type 1's programs that are never followed by a final.
constexpr uint32_t kDfsWithoutFinal = ProgramSet({4, 5, 6, 7, 8, 10});

struct FinalRow {
    uint32_t programs;
    int series;
};
// Programs missing here, such as 0, 2, 15 and 16, give no final series.
const FinalRow kFinalRows[] = {
    {ProgramSet({1, 5, 9, 10}), 7},
    {ProgramSet({3, 7, 8, 11, 12, 13, 14}), 13},
    {ProgramSet({4}), 15},
    {ProgramSet({6}), 10},
};

constexpr int kRowsGiven = -1;
struct DialogRow {
    int orgType;
    uint32_t programs;
    int rows;
    int wordId;
};
// Types 2 and 6 by the page's program numbers, so that the page and the
// dialog never disagree on which program has how many series.
const DialogRow kDialogRows[] = {
    {1, ProgramSet({1, 2, 3}), 5, IDS_CARD_SERIES},
    {1, ProgramSet({4, 5}), 4, IDS_CARD_SERIES},
    {1, ProgramSet({6, 7, 12, 13}), 1, IDS_CARD_SERIES},
    {1, ProgramSet({8, 10}), 5, IDS_SERIES_HOLD},
    {1, ProgramSet({9, 11}), 7, IDS_SERIES_HOLD},
    {2, ProgramSet({2, 5, 9, 10}), 6, IDS_CARD_SERIES},
    {2, ProgramSet({3, 7, 8, 11, 12, 13, 14}), 12, IDS_CARD_SERIES},
    {2, ProgramSet({4}), 14, IDS_CARD_SERIES},
    {2, ProgramSet({6}), 9, IDS_CARD_SERIES},
    {2, ProgramSet({15, 16}), kRowsGiven, IDS_CARD_SERIES},
};

}  // namespace

// Types other than 1, 2, 3 and 6 get the one-item list.
std::span<const char* const> ProgramNames(int orgType)
{
    switch (orgType) {
    case 1: return kProgramsDfs;
    case 2: return kProgramsNsf;
    case 3: return kProgramsNjff;
    case 6: return kProgramsIssf;
    default: return kProgramsNone;
    }
}

// Type 2 program 16 with 8 stations and 2 ranking stations sets bytes 0..7 to the field code and
// 8..9 to the points code, and writing stops at byte 100. Without a row the bytes are untouched
// and the outcome is text -1 with the final left on.
ProgramOutcome ApplyProgram(int orgType, int program, StationCounts counts, SeriesValueSystems& bytes)
{
    const ProgramRow* row = FindProgramRow(orgType, program);
    if (!row)
        return {};
    size_t at = 0;
    for (const SeriesRun& run : row->runs)
        for (int i = 0; i < RunLength(run, counts) && at < bytes.size(); ++i)
            bytes[at++] = run.code;
    return {row->textCode, row->finalOff};
}

int SetUpTextCode(int orgType, int program)
{
    // Type 3's program 0 row gives -1 for ApplyProgram, but the page opens with the field code as
    // its text.
    if (orgType == 3 && program == kProgramNone)
        return kValueSystemField;
    const ProgramRow* row = FindProgramRow(orgType, program);
    return row ? row->textCode : -1;
}

bool UsesStations(int orgType, int program) { return RowUsesRun(FindProgramRow(orgType, program), kRunStations); }

bool UsesRankingStations(int orgType, int program)
{
    return RowUsesRun(FindProgramRow(orgType, program), kRunRanking);
}

StationCounts HoldStations(int orgType, int program, StationCounts counts)
{
    // Stations are held to 0..100 and then ranking to what is left: 95 and 10 become 95 and 5,
    // while 120 becomes 100 with ranking 0. For other programs ranking is returned as given.
    counts.stations = std::clamp(counts.stations, 0, kProgramSeriesBytes);
    if (UsesRankingStations(orgType, program))
        counts.ranking = std::clamp(counts.ranking, 0, kProgramSeriesBytes - counts.stations);
    return counts;
}

int ProgramSeriesCount(int orgType, int program, StationCounts counts)
{
    const ProgramRow* row = FindProgramRow(orgType, program);
    if (!row)
        return 0;
    int n = 0;
    for (const SeriesRun& run : row->runs)
        n += std::max(RunLength(run, counts), 0);
    return std::min(n, kProgramSeriesBytes);
}

bool RefusesFinal(int orgType, int program) { return orgType == 1 && InProgramSet(kDfsWithoutFinal, program); }

int FinalSeries(int orgType, int program)
{
    // Types other than 2 and 6 give 0; type 2 program 1 gives 7 and program 4 gives 15.
    if (ProgramTableType(orgType) != 2)
        return 0;
    for (const FinalRow& row : kFinalRows)
        if (InProgramSet(row.programs, program))
            return row.series;
    return 0;
}

ValueSystemRows ValueSystemRowsFor(int orgType, int program, int givenRows)
{
    const int type = ProgramTableType(orgType);
    int rows = -1;
    int wordId = IDS_CARD_SERIES;
    for (const DialogRow& row : kDialogRows)
        if (row.orgType == type && InProgramSet(row.programs, program)) {
            // Field pistol's rows come from givenRows even when that is 0.
            rows = row.rows == kRowsGiven ? givenRows : row.rows;
            wordId = row.wordId;
            break;
        }
    // No dialog row, as for every type 3 program or type 2's program 1: type 2 program 1 with
    // givenRows 0 gives its 6 series bytes. The result is then held to 0..100.
    if (rows < 0)
        rows = givenRows > 0 ? givenRows : ProgramSeriesCount(orgType, program, {});
    return {std::clamp(rows, 0, kProgramSeriesBytes), wordId};
}

}  // namespace results
