// The display loop while the range computer of its clock link does not
// answer (switched off, or its network gone): a picture of ten lanes that
// shows the clock, the link's host a loopback port whose queue is full.
// Every fiftieth tick the link starts afresh, as after the select dialog,
// so the ticks that look the host up and connect are among those measured.
//
// Counters: longest_tick_ms, the longest single tick, beside loop_ms, the
// 100 ms the loop repeats in: a tick that comes near it holds the pictures.
// connecting_pct, the share of ticks that ran while the link was connecting
// (the figure means nothing without them).
#include <QApplication>
#include <QCoreApplication>

#include "DeafPort.h"
#include "bench/OffscreenBench.h"
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "display/loop/DisplayLoop.h"
#include "display/settings/VisSettings.h"
#include "display/ui/ClockLinks.h"
#include "foundation/comp/DataComp.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/ui/net/BVSocket.h"
#include "fuzz/display/NullDisplayPort.h"
#include "platform/system/Clock.h"
#include "platform/ui/FrameWnd.h"

namespace {

constexpr int kLanes = 10;

class QuietPort : public fuzz::NullDisplayPort {
public:
    void DrawPanel(CVisTarget& t) override { t.redrawMask = 0; }
};

// The window the links tell of their sockets, as the display's frame is.
class LinkWindow : public platform::FrameWnd {
public:
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override
    {
        if (message == WM_SOCKET_NOTIFY && links)
            return links->OnClockMessage(wParam, lParam);
        return 0;
    }
    ClockLinks* links = nullptr;
};

// A working folder with the display's files and range folder R, whose
// settings name the range computer by its address.
struct Range {
    std::string folder;
    CDataComp data;

    Range()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-clock-XXXXXX";
        folder = mkdtemp(pattern.data());
        if (chdir(folder.c_str()) != 0)
            std::abort();
        mkdir("R", 0755);
        mkdir("R/Comp1", 0755);
        {
            CBVConfig rs;
            rs.Open("R\\BVLeder.bvc", 1);
            rs.WriteInt(1, 1, 680, 1);
            rs.WriteString(1, 1, 530, "\x01\x01\x0a");
            WriteItem(rs, RangeItems::kComputerName, std::string("127.0.0.1"));
            CBVConfig prog;
            prog.Open("R\\Program.BVC", 1);
            prog.WriteInt(25, 1, 2, 60);
            prog.WriteInt(29, 1, 550, 10);
        }
        data.SetBasePath("R");
        data.Open(1, 1);
        WriteItem(data.CompConfig(), CompSettings::kProgram, 1);
        for (int lane = 1; lane <= kLanes; ++lane) {
            WriteItem(data.CompConfig(), CompSettings::LaneActive(lane), 1);
            CardRecord card;
            CDataComp::ClearCard(card);
            card.relay = 1;
            card.lane = static_cast<int16_t>(lane);
            data.GetCard(card, 1);
        }
        CBVConfig vis, prof, pict;
        vis.Open(".\\BVVis.bvc", 1);
        vis.WriteInt(3, 1, 640, 1);
        vis.WriteLong(3, 1, 570, "R");
        prof.Open(".\\Profil.bvc", 1);
        prof.WriteInt(31, 1, 531, 1);
        prof.WriteInt(500, 1, 1, 1);
        prof.WriteInt(501, 1, 1, 600);
        pict.Open(".\\Pict1.bvc", 1);
        pict.WriteInt(31, 1, 530, kLanes);
        WriteItem(pict, VisItems::kShowClock, 1);
        for (int i = 1; i <= kLanes; ++i) {
            pict.WriteInt(503, 1, i, i);
            pict.WriteInt(502, 1, i, 1);
        }
    }
    ~Range()
    {
        data.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_TickWhileTheClockHostDoesNotAnswer(benchmark::State& state)
{
    StartOffscreenApplication<QApplication>();
    CBVSocket::Startup();
    DeafPort deaf;
    if (!deaf.full) {
        state.SkipWithError("the port's queue did not fill");
        return;
    }
    Range range;
    QuietPort port;
    CVisData vis;
    DisplayLoop loop{vis, port};
    LinkWindow window;
    ClockLinks links(vis, &window);
    window.links = &links;
    links.port = deaf.port;
    loop.updateClockLinks = [&links](CVisTarget& first) { links.Update(first); };
    loop.closeClockLinks = [&links] { links.Close(); };
    loop.OnFirstFocus(LoopIntervals{});

    double longest = 0;
    int64_t ticks = 0, connecting = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (ticks % ClockLinks::kReconnectTicks == 0)
            links.Close();
        state.ResumeTiming();
        const int64_t start = platform::HighResCounter();
        loop.DisplayTick();
        const double ms = static_cast<double>(platform::HighResCounter() - start) * 1000.0 /
                          static_cast<double>(platform::HighResFrequency());
        state.PauseTiming();
        longest = std::max(longest, ms);
        ++ticks;
        if (const CBVSocket* link = links.Link(1); link && link->IsConnecting())
            ++connecting;
        // What the socket layer posted is handled between two ticks, as the
        // frame's event loop does.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (connecting == 0) {
        state.SkipWithError("the clock link never tried to connect");
        return;
    }
    state.counters["longest_tick_ms"] = longest;
    state.counters["loop_ms"] = LoopIntervals::kTickMs;
    state.counters["connecting_pct"] = 100.0 * static_cast<double>(connecting) / static_cast<double>(ticks);
}
BENCHMARK(BM_TickWhileTheClockHostDoesNotAnswer)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
