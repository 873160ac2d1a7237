#pragma once
// The range control as the range benchmarks run it: a range folder of one
// competition, the frame on the offscreen platform, and a bus of simulated
// target units on a pseudo-terminal for each of its serial lines (COM1 for
// lanes 1-50, COM2 for 51-100, ...), all in this process. The frame type is
// the benchmark's, so that it can note what it measures.
//
// The units run on a thread of their own, or on a wire (bvsim::Wire), run
// by the line's own thread: a busy machine cannot hold such units up on
// their own, so whatever is late is the range control's. Their work then
// counts in the line thread's CPU; UnitsCpuSeconds says how much.
#include "bench/BenchDisk.h"
#include "foundation/files/BVConfig.h"
#include "foundation/settings/CompOptions.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Clock.h"
#include "platform/system/Thread.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Prompter.h"
#include "range/ui/MainFrm.h"
#include "line/BVSerCom.h"
#include "tools/bvsim/lib/Bus.h"
#include "tools/bvsim/lib/Wire.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fstream>
#include <time.h>
#include <unistd.h>

namespace rangebench {

constexpr int kUnitsPerBus = 50;

// Message boxes and beeps go nowhere.
class Silent : public platform::Prompter {
public:
    int Message(const platform::MessageRequest&) override { return platform::IDOK; }
    void Beep(platform::BeepKind) override {}
    bool ChooseFile(const platform::FileRequest&, std::string&) override { return false; }
    bool ChooseFolder(const platform::FolderRequest&, std::string&) override { return false; }
    bool ChooseColour(platform::ColourRequest&) override { return false; }
    bool ChoosePrinter(platform::PrinterChoice&) override { return false; }
};

// A thread a benchmark runs beside the range control to measure the machine
// by (none of the range control's).
constexpr const char* kBareThread = "bench-bare";

// CPU seconds of this process's threads except the simulated units' (the
// units are hardware on a range) and the benchmark's own: the range
// control's whole cost, its user-interface thread, its lines and whatever
// the kit runs beside them.
inline double RangeControlCpuSeconds()
{
    double total = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return 0;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::string comm;
        std::getline(std::ifstream(std::string("/proc/self/task/") + e->d_name + "/comm"), comm);
        if (comm.rfind("bvsim", 0) == 0 || comm.rfind(kBareThread, 0) == 0)
            continue;
        auto tid = static_cast<unsigned>(std::atoi(e->d_name));
        auto clock = static_cast<clockid_t>((~tid << 3) | 6);
        timespec ts;
        if (::clock_gettime(clock, &ts) == 0)
            total += static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    }
    ::closedir(dir);
    return total;
}

// Times the threads whose names begin with prefix went to sleep and were
// woken again (voluntary context switches), summed.
inline long WakeUps(const std::string& prefix)
{
    long total = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return 0;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string comm;
        std::getline(std::ifstream(task + "/comm"), comm);
        if (comm.rfind(prefix, 0) != 0)
            continue;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::atol(line.c_str() + 24);
    }
    ::closedir(dir);
    return total;
}

enum class UnitsOn { OwnThread, Wire };

template <class Frame> struct Rig {
    const int buses;
    const int shotsPerUnit;
    const UnitsOn unitsOn;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder;
    std::vector<std::unique_ptr<platform::PseudoTerminal>> ptys;
    std::vector<std::unique_ptr<bvsim::Bus>> threaded;
    std::vector<std::unique_ptr<bvsim::Wire>> wires;
    std::vector<bvsim::Bus*> bus;  // the units of each line
    std::unique_ptr<RangeObjects> objects;
    std::unique_ptr<Frame> frame;
    Silent silent;
    platform::MemoryProfileStore profile;
    // Why StartControl failed, when it did; and how long the start took.
    std::string startFault;
    double startSeconds = 0;

    // buses lines of 50 lanes each; the program's one series holds
    // shotsPerUnit shots.
    Rig(const char* name, int buses, int shotsPerUnit, UnitsOn unitsOn = UnitsOn::OwnThread)
        : buses(buses),
          shotsPerUnit(shotsPerUnit),
          unitsOn(unitsOn),
          folder(BenchDiskBase(BV_BINARY_DIR) / (std::string(name) + "-" + std::to_string(getpid())))
    {
    }

    int Lanes() const { return buses * kUnitsPerBus; }

    // A range folder of one competition on every lane, its results sent to
    // the exchange folder after every shot.
    bool MakeRange()
    {
        std::filesystem::create_directories(folder / "BV");
        std::filesystem::current_path(folder);
        platform::CopyFile(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", "BVRange.bvt");
        CBVConfig range;
        range.Open(".\\BVLeder.bvc", 1);
        for (int k = 0; k < buses; ++k)
            CRangeSettings::WriteChannel(range, k, {k + 1, k * kUnitsPerBus + 1, (k + 1) * kUnitsPerBus});
        WriteItem(range, RangeItems::kCurrentCompetition, 1);
        CRangeSettings::WriteExchangeFolder(range, ".\\BV\\");
        CBVConfig programs;
        programs.Open(".\\Program.BVC", 1);
        programs.WriteString(29, 1, 500, "Busy");
        programs.WriteInt(29, 1, 531, 1);
        programs.WriteInt(25, 1, 2, shotsPerUnit);
        platform::CreateFolders(CompSettings::FolderOf(".\\", 1));
        CBVConfig comp;
        comp.Open(CompSettings::FileOf(".\\", 1), 1);
        WriteItem(comp, CompSettings::kProgram, 1);
        WriteItem(comp, CompSettings::kCurrentSeries, 1);
        CompOptions options;
        options.Set(CompOptions::SendResultsAutomatically, true);
        CompSettings::WriteOptions(comp, options);
        for (int lane = 1; lane <= Lanes(); ++lane)
            WriteItem(comp, CompSettings::LaneActive(lane), 1);
        return range.IsOpen() && comp.IsOpen();
    }

    // The units of line k are on the range's competition and its relay 1,
    // running; listener hears what they do.
    bool StartBus(int k, const std::function<void(const bvsim::BusEvent&)>& listener)
    {
        bvsim::Bus* units = nullptr;
        if (unitsOn == UnitsOn::Wire) {
            // In memory: no kernel worker carrying a terminal's bytes across
            // stands between the units and the line either.
            auto wire = std::make_unique<bvsim::Wire>(bvsim::BusOptions{}, bvsim::Wire::Time::Machine,
                                                      bvsim::Wire::Carrier::Memory);
            if (wire->Open() != 0)
                return false;
            units = &wire->Units();
            wires.push_back(std::move(wire));
        } else {
            auto pty = std::make_unique<platform::PseudoTerminal>();
            if (pty->Open() != 0)
                return false;
            auto master = std::make_unique<platform::SerialPort>();
            if (master->Adopt(pty->ReleaseMaster()) != 0)
                return false;
            threaded.push_back(std::make_unique<bvsim::Bus>(std::move(master)));
            units = threaded.back().get();
            platform::SetComDevice(k + 1, pty->SlavePath());
            ptys.push_back(std::move(pty));
        }
        if (listener)
            units->SetListener(listener);
        for (int lane = k * kUnitsPerBus + 1; lane <= (k + 1) * kUnitsPerBus; ++lane)
            units->AddUnit(lane);
        units->SetTarget(0, 1, 1, 1, 1);
        if (unitsOn == UnitsOn::OwnThread && units->Start() != 0)
            return false;
        bus.push_back(units);
        return true;
    }

    // CPU seconds the range control's line threads spent running the units.
    double UnitsCpuSeconds() const
    {
        double total = 0;
        for (const auto& wire : wires)
            total += wire->UnitsCpuSeconds();
        return total;
    }

    // Starts the range control on its lines; true once its tick runs with
    // every line open.
    bool Start(const std::function<void(const bvsim::BusEvent&)>& listener = {})
    {
        return MakeRange() && StartControl(listener);
    }

    // Starts the range control on the folder MakeRange made, as Start does.
    // A loaded computer may take its time: the start is waited for up to
    // startPatience seconds, and startSeconds tells how long it took.
    bool StartControl(const std::function<void(const bvsim::BusEvent&)>& listener = {}, double startPatience = 10.0)
    {
        const int64_t began = platform::HighResCounter();
        for (int k = 0; k < buses; ++k)
            if (!StartBus(k, listener)) {
                startFault = "line " + std::to_string(k + 1) + ": no pseudo-terminal or wire";
                return false;
            }
        if (unitsOn == UnitsOn::Wire)
            CBVSerCom::SetPortSource([this](int number) -> std::unique_ptr<platform::Port> {
                return number >= 1 && number <= static_cast<int>(wires.size()) ? wires[number - 1]->LinePort()
                                                                                : nullptr;
            });
        platform::SetPrompter(&silent);
        // Nobody sees the range control's own question box either: a start-up
        // question, should one come, is cancelled at once (the range as it is)
        // rather than after the minute an unseen question waits.
        setenv("BV_UNSEEN_ANSWER_MS", "0", 0);
        // A range that chose its language: the first start would ask.
        platform::SetProfile(&profile);
        profile.WriteString("Context", "Language", "EN");

        objects = std::make_unique<RangeObjects>();
        objects->settings.LoadProfile();
        objects->language.Load(".\\BVRange.bvt", "EN");
        frame = std::make_unique<Frame>(*objects);
        frame->m_clockPort = 0;
        frame->CreateWindowFrame()->show();
        frame->OnSetFocus();
        const bool running =
            Pump([&] { return frame->m_tick.startState == TickSchedule::StartState::Running; }, startPatience);
        startSeconds = static_cast<double>(platform::HighResCounter() - began) / platform::HighResFrequency();
        if (!running) {
            startFault = "not running " + std::to_string(startPatience) + " s after its start (start state " +
                         std::to_string(static_cast<int>(frame->m_tick.startState)) + ")";
            return false;
        }
        for (int k = 0; k < buses; ++k)
            if (frame->Objects().ports[static_cast<size_t>(k)].state != PortState::Open) {
                startFault = "line " + std::to_string(k + 1) + " not open";
                return false;
            }
        return true;
    }

    // The start-up question waits until every unit has told its lane state
    // (about 7.5 s for 50 units on one 9600-baud bus) and, the units being on
    // the range's competition and relay, closes without asking.
    bool StartupQuestionEnded()
    {
        return Pump([&] { return frame->Questions().Asking() == AskState::None; }, 30.0);
    }

    // Runs the range control's event loop until test holds or the time is up.
    template <typename Test> bool Pump(Test test, double seconds)
    {
        int64_t end = platform::HighResCounter() + static_cast<int64_t>(seconds * platform::HighResFrequency());
        while (!test()) {
            if (platform::HighResCounter() >= end)
                return false;
            // The event loop sleeps until the range control's next event.
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    // Runs the event loop for the time given, waking only for the range
    // control's own events.
    void Run(double seconds)
    {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
    }

    ~Rig()
    {
        frame.reset();
        objects.reset();
        CBVSerCom::SetPortSource(nullptr);
        for (auto& units : threaded)
            units->Stop();
        for (int k = 0; k < buses; ++k)
            platform::SetComDevice(k + 1, "");
        platform::SetPrompter(nullptr);
        platform::SetProfile(nullptr);
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace rangebench
