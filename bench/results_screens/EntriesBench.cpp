// The start list on a competition of 5,000 shooters and a person register
// of 20,000, without its window: the form's grid and editors are Qt's, so
// what is measured is the work behind them, as the form does it.
//   load   a relay of 100 targets: every row's entry, shooter, club, class
//          and remark letters read and its ten cells made
//   save   a row changed and left: the save through CEntryStore (entry,
//          shooter and person register) and the start-number list the form
//          fills again after it (every shooter with his club)
//   names  the name column's list as its editor opens: every person of the
//          register with his club
#include "foundation/text/FieldText.h"
#include "foundation/text/TextUtil.h"
#include "results/data/Competition.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"
#include "results/screens/entries/EntryBuffer.h"
#include "results/screens/entries/EntryStore.h"

#include "bench/results/PersonRegister.h"
#include "bench/results_lists/BigCompetition.h"
#include "platform/files/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace results;

RelaysOfTargets Size() { return SizeFromEnvironment(2, {CountFromEnvironment("BV_ENTRIES_RELAYS", 25), 100}); }
const int kTargets = Size().targets;

BigCompetitionShape Shape()
{
    BigCompetitionShape shape;
    shape.folder = "bvbench-entries";
    shape.relays = Size().relays;
    shape.targets = kTargets;
    return shape;
}

// The competition as the entries form sees it, at relay 1 of event 1.
struct EntriesScreen {
    EntriesScreen() : store(comp, persons, log)
    {
        static BigCompetition made(Shape());
        static const bool filled = (FillPersonRegister(1, Shape().clubs), true);
        (void)filled;
        comp.SetProfile(&profile);
        if (comp.Open() != 0)
            std::abort();
        comp.RefreshEvents();
        clubs.LoadClubs(comp.orgType);
        persons.Load(static_cast<uint8_t>(comp.orgType), 0);
    }

    std::string ClubName(int club)
    {
        ClubRecord record{};
        return club != 0 && clubs.Get(&record, club, CDataClub::kClubByKey) == 0
                   ? FieldText(record.name, sizeof record.name)
                   : std::string{};
    }

    // A target's row as the form loads it into its edit buffer.
    EntryBuffer Load(int target)
    {
        EntryBuffer b;
        RegRecord entry{};
        if (!comp.GetEvent(1)->Entries().Read(1, target, entry))
            return b;
        b.startNr = entry.startNr;
        b.bib = comp.Shooters().GetBibNr(entry.startNr);
        b.name = comp.Shooters().GetName(entry.startNr);
        b.club = comp.Shooters().GetClub(entry.startNr);
        b.classNr = entry.classNr;
        b.category = FieldText(entry.category, sizeof entry.category);
        b.paid = ScaledText(entry.paid, 2);
        b.startScore = ScaledText(entry.startScore, 1);
        b.remarkBits = static_cast<uint32_t>(entry.state);
        b.remarks = RemarkLetters(comp.Comp(), b.remarkBits);
        return b;
    }

    platform::MemoryProfileStore profile;
    CCompetition comp;
    CDataClub clubs;
    CDataPerson persons;
    CBVLog log;
    CEntryStore store;
};

void BM_LoadRelayOf100Targets(benchmark::State& state)
{
    EntriesScreen screen;
    size_t chars = 0;
    for (auto _ : state) {
        for (int t = 1; t <= kTargets; ++t) {
            const EntryBuffer b = screen.Load(t);
            const EntryRowValues row{.target = t,
                                     .startNr = b.startNr,
                                     .bib = b.bib,
                                     .name = b.name,
                                     .clubName = screen.ClubName(b.club),
                                     .className = screen.comp.GetClassName(b.classNr),
                                     .category = b.category,
                                     .remarks = b.remarks};
            for (int c = 0; c < 10; ++c)
                chars += EntryCellText(row, c).size();
        }
    }
    benchmark::DoNotOptimize(chars);
    state.counters["targets"] = kTargets;
}
BENCHMARK(BM_LoadRelayOf100Targets)->Unit(benchmark::kMillisecond);

void BM_SaveARow(benchmark::State& state)
{
    EntriesScreen screen;
    CDataShooter& shooters = screen.comp.Shooters();
    int round = 0;
    size_t offered = 0;
    for (auto _ : state) {
        const int target = 1 + round % kTargets;
        TypedRow row = screen.store.LoadRow({1, 1, target}, 0);
        // Another amount each time: a row typed as it stands writes nothing.
        row.edited.paid = ScaledText(CTextUtil::ParseScaled(row.loaded.paid, 2) + 100, 2);
        ++round;
        const EntrySaveResult saved = screen.store.Save({1, 1, target}, row, [] { return 0; });
        if (!saved.written || saved.writeFailed)
            std::abort();
        // The start-number list the form offers again after a save.
        for (int n = 1; n <= shooters.File().GetRecCount(); ++n) {
            ShooterRecord s{};
            if (shooters.File().ReadRec(n, &s) == 0 && s.startNr != 0)
                offered += screen.ClubName(s.club).size();
        }
    }
    benchmark::DoNotOptimize(offered);
    state.counters["shooters"] = shooters.File().GetRecCount();
}
BENCHMARK(BM_SaveARow)->Unit(benchmark::kMillisecond);

void BM_NameChoicesOf20000Persons(benchmark::State& state)
{
    EntriesScreen screen;
    size_t chars = 0;
    for (auto _ : state) {
        for (int position = 0; position < screen.persons.Count(); ++position) {
            PersonRecord p{};
            if (screen.persons.Get(position, p) == 0)
                continue;
            chars += FieldText(p.name, sizeof p.name).size() + screen.ClubName(p.club).size() +
                     FieldText(p.className, sizeof p.className).size();
        }
    }
    benchmark::DoNotOptimize(chars);
    state.counters["persons"] = screen.persons.Count();
}
BENCHMARK(BM_NameChoicesOf20000Persons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
