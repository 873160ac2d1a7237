// BVRes's start in an office whose club register holds a federation's whole
// list: 32,570 clubs from a club list of 4 MB (Skytterlag.txt), imported
// once. Each run starts the program as a secretary does and ends it: the
// application object, the frame, the competition opened, the forms of the
// place stored last loaded and the window shown with what is waiting to be
// drawn. Two places: the start list of a relay on tab 1, whose club column
// offers every club of the federation, and the club register on tab 6.
// BV_START_CLUBS sets the number of clubs (CTest runs few).
#include "bench/OffscreenBench.h"
#include "bench/results_lists/BenchFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/ui/Prompter.h"
#include "results/registers/DataClub.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace results;

const std::string kBvtool = BV_BINARY_DIR "/tools/bvtool/bvtool";

void Tool(const std::string& args)
{
    if (std::system((kBvtool + " " + args + " >/dev/null 2>&1").c_str()) != 0) {
        std::fprintf(stderr, "bvtool %s failed\n", args.c_str());
        std::abort();
    }
}

// Skytterlag.txt of `clubs` clubs of 128 bytes a line: 4 MB for a
// federation's 32,570.
std::string ClubList(int clubs)
{
    std::string list;
    for (int i = 1; i <= clubs; ++i) {
        const std::string n = std::to_string(i);
        std::string line = n + ";Skytterlag " + n + ";;;" + std::to_string(1000 + i % 9000) + ";Sted;" +
                           std::to_string(20000000 + i) + ";;" + std::to_string(i % 50) + ";" + std::to_string(i % 400) +
                           ";" + std::to_string(1 + i % 20) + ";;";
        line.resize(std::max<size_t>(line.size(), 126), 'p');  // the mail address
        list += line + "\r\n";
    }
    return list;
}

// The office: competition 1 of the federation (organisation type 1) with an
// event of two relays of ten targets, and the register of the club list.
class Office {
public:
    Office() : m_folder("bvbench-officestart")
    {
        const int clubs = CountFromEnvironment("BV_START_CLUBS", 32570);
        std::filesystem::create_directory("Common");
        const std::string list = ClubList(clubs);
        std::ofstream("Skytterlag.txt", std::ios::binary) << list;
        CDataClub register_;
        if (register_.ImportClubList("Skytterlag.txt") != 0)
            std::abort();
        Tool("res comp . 1 --name Vårstevnet --org 1 --classes Senior,Junior,Veteran");
        Tool("res event . 1 --name 'Bane 10 skudd' --series 10 --relays 2 --days 20260517 --targets 1-10 "
             "--classes-used 1,2,3");
        Tool("res shooter . 1 'Kari Nordmann' --club 11 --class 1");
        Tool("res entry . 1 1 1 1");
        setenv("XDG_CONFIG_HOME", (m_folder.Path() + "/cfg").c_str(), 1);
        m_clubs = clubs;
        m_megabytes = static_cast<double>(list.size()) / (1 << 20);
    }
    // The place BVRes stood at when it was last ended.
    void StorePlace(int tab, int tabAdm)
    {
        platform::IniProfileStore store(m_folder.Path() + "/cfg/Brevandi/BVRes.ini");
        const std::pair<const char*, int> place[] = {{"Tab", tab},   {"TabAdm", tabAdm}, {"TreeLevel", LEVEL_RELAY},
                                                     {"Event", 1},   {"Day", 1},         {"Relay", 1},
                                                     {"Target", 1}};
        for (const auto& [key, value] : place)
            store.WriteInt("Context", key, value);
    }
    int Clubs() const { return m_clubs; }
    double Megabytes() const { return m_megabytes; }

private:
    BenchFolder m_folder;
    int m_clubs = 0;
    double m_megabytes = 0;
};

Office& TheOffice()
{
    static Office* office = new Office();
    return *office;
}

// A box nobody answers would hold the start: none is expected.
class NoQuestions : public platform::Prompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", request.text.c_str());
        return platform::IDOK;
    }
    void Beep(platform::BeepKind) override {}
    bool ChooseFile(const platform::FileRequest&, std::string&) override { return false; }
    bool ChooseFolder(const platform::FolderRequest&, std::string&) override { return false; }
    bool ChooseColour(platform::ColourRequest&) override { return false; }
    bool ChoosePrinter(platform::PrinterChoice&) override { return false; }
};

void StartAt(benchmark::State& state, int tab, int tabAdm)
{
    StartOffscreenApplication<QApplication>();
    Office& office = TheOffice();
    NoQuestions prompter;
    platform::SetPrompter(&prompter);
    for (auto _ : state) {
        state.PauseTiming();
        office.StorePlace(tab, tabAdm);
        state.ResumeTiming();
        auto app = std::make_unique<CBVResApp>();
        if (!app->InitInstance())
            std::abort();
        // What the window waits for before it is drawn.
        QApplication::processEvents();
        state.PauseTiming();
        app.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    platform::SetPrompter(nullptr);
    state.counters["clubs"] = office.Clubs();
    state.counters["MB"] = office.Megabytes();
}

void BM_StartOnTheStartList(benchmark::State& state) { StartAt(state, TAB_ENTRIES, 4); }
void BM_StartOnTheClubRegister(benchmark::State& state) { StartAt(state, TAB_ADMIN, 2); }
BENCHMARK(BM_StartOnTheStartList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartOnTheClubRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
