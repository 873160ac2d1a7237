// BVVis --render: the display loop in a view window on the off-screen
// platform, with the picture written as PNG and reported line by line; run
// against a range written by bvtool and one written by the range control
// with simulated units, while shots come in.
#include "ScopedEnv.h"
#include "ChildProgram.h"
#include "Eventually.h"
#include "LoopbackPort.h"
#include "RenderFixture.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "foundation/files/BVConfig.h"
#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Clock.h"
#include "tests/range/RangeFolder.h"
#include "tools/bvsim/lib/Bus.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bvtest {
namespace {

const std::vector<int> kLanes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class RenderTest : public InTempFolder {
protected:
    // The display\'s own profile (its language) stays in the test\'s folder.
    bvtest::ScopedEnv configHome{"XDG_CONFIG_HOME", folder.Path()};
    void SetUp() override
    {
        ASSERT_EQ(platform::CopyFile(std::string(BV_BINARY_DIR) + "/lang/BVView.bvt", "BVView.bvt"), 0);
    }
    // A display folder: the range of event 1, ten faces with header and
    // clock, and a list of the same lanes, both with places.
    static void DisplayOf(const std::string& rangeFolder)
    {
        DisplayFiles::Event(1, "Bane 1", rangeFolder);
        std::vector<Slot> faces, rows;
        for (int lane : kLanes) {
            faces.push_back({lane, 1, 0});
            rows.push_back({lane, 1, 2});
        }
        DisplayFiles::Picture(1, "Skiver", faces, {{VisItems::kShowPlace, 1}, {VisItems::kShowClock, 1}});
        DisplayFiles::Picture(2, "Liste", rows, {{VisItems::kShowPlace, 1}});
        DisplayFiles::Profile({{1, 10}, {2, 10}});
    }
    static std::string Png(const std::string& name) { return TempFolder::Read(name).empty() ? "" : name; }

    // BVVis running while the shots come: it says when its picture is drawn
    // (the shots may come then), and is told when they are all stored (it
    // then looks at every file once more and writes the picture). Being told
    // ends its run, not a time of its own: on a loaded computer the units and
    // the range control may take longer than any one of the test's waits to
    // store the shots, and a display that stopped looking before then would
    // show fewer. A test that gives up tells it too, so that it ends at once.
    struct Looking {
        Looking(const std::string& args, const std::string& name)
            : ready(name + ".ready"), stored(name + ".stored"),
              run(args + " --seconds " + std::to_string(10 * kPatienceMs / 1000) + " --ready " + ready +
                      " --until " + stored,
                  name)
        {
        }
        ~Looking()
        {
            if (!platform::FileExists(stored))
                TempFolder::Write(stored, "given up\n");
        }
        std::string ready, stored;
        Background run;
    };
    // Each has drawn its picture.
    static bool Drawn(const std::vector<const Looking*>& displays)
    {
        return Eventually([&] {
            for (const Looking* d : displays)
                if (!platform::FileExists(d->ready))
                    return false;
            return true;
        });
    }
    static void Stored(const std::vector<const Looking*>& displays)
    {
        for (const Looking* d : displays)
            TempFolder::Write(d->stored, "stored\n");
    }
};

TEST_F(RenderTest, RefusesWhatItCannotDrawWithOneLine)
{
    // The lines in English, as a machine of no language of ours has them.
    bvtest::ScopedEnv machine("LC_ALL", "C");
    ProgramRun unknown = RunBVVis("--bogus");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown option --bogus"), std::string::npos);
    EXPECT_NE(unknown.err.find("--render"), std::string::npos);
    ProgramRun help = RunBVVis("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("BVVis --render PROFILE PLACE OUT.png"), std::string::npos);

    DisplayOf("R1");
    DisplayFiles::Profile({{1, 10}, {2, 10}, {3, 10}});
    {
        CBVConfig html;
        html.Open(".\\Pict3.bvc", 1);
        html.WriteInt(31, 1, 2, CVisPicture::kHtml);
    }
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--render 2 1 out.png", "no profile 2"},
        {"--render 1 4 out.png", "no place 4"},
        {"--render 1 3 out.png", "HTML"},
        {"--render 1 1 no/such/folder/out.png", "not written"},
        {"--render 1 1 out.png --size 10x10", "a size is"},
        {"--render 1 1 out.png --folder no-such-folder", "no folder"},
        {"--render x 1 out.png", "a profile is"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunBVVis(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;
    }
    EXPECT_TRUE(TempFolder::Read("out.png").empty());
}

TEST_F(RenderTest, MessageScreensAreWrittenToo)
{
    // No range folder behind event 1: every panel says so; a picture file
    // that is missing: the whole picture says so.
    DisplayOf("R1");
    DisplayFiles::Profile({{1, 10}, {9, 10}});
    ProgramRun panels = RunBVVis("--render 1 1 panels.png --report --size 640x360");
    ASSERT_EQ(panels.status, 0) << panels.err;
    Report r = Report::Parse(panels.out);
    EXPECT_EQ(r.picture, "picture 1 1 0 - \"Skiver\"");
    EXPECT_EQ(r.targets[3].error, "IDS_ERROR_NOBVLEDER");
    EXPECT_TRUE(r.faces.empty());
    ProgramRun missing = RunBVVis("--render 1 2 missing.png --report");
    ASSERT_EQ(missing.status, 0) << missing.err;
    EXPECT_EQ(Report::Parse(missing.out).picture, "picture 2 9 0 IDS_ERROR_NOPICTCONFIG \"\"");
    QImage image("missing.png");
    ASSERT_EQ(image.size(), QSize(1280, 720));
    // Without its settings files the program stops on its error: that screen.
    ASSERT_EQ(platform::RemoveFile("BVVis.bvc"), 0);
    ProgramRun stopped = RunBVVis("--render 1 1 stopped.png --report --size 320x200");
    ASSERT_EQ(stopped.status, 0) << stopped.err;
    EXPECT_EQ(stopped.out, "error IDS_ERROR_OPENFAIL\n");
    EXPECT_FALSE(Png("stopped.png").empty());
}

// A fresh profile speaks the machine's language, as the display's first
// start would: the picture's header names the relay in Norwegian on a
// Norwegian machine and in English on one whose language is none of ours;
// a language chosen before rules; the profile is left as it was.
TEST_F(RenderTest, AFreshProfileSpeaksTheMachinesLanguage)
{
    ASSERT_EQ(platform::CreateFolders("R1"), 0);
    RunSteps({{"comp create R1 1 1-10"}, {"cfg set R1/BVLeder.bvc 1 1 680 1"}});
    // A shot on each lane puts it on relay 1, which the header names.
    std::string shots;
    for (int lane : kLanes)
        shots += "1 " + std::to_string(lane) + " 1 9.5 1.0 2.0\n";
    TempFolder::Write("shots.txt", shots);
    RunSteps({{"shots add R1 1 shots.txt", 0, ""}});
    DisplayOf("R1");
    const std::string profile = folder.File("Brevandi/BVVis.ini");
    struct Case {
        const char* machine;  // LC_ALL
        const char* chosen;   // the profile's language; none: a fresh profile
        const char* header;
    };
    const Case cases[] = {
        {"nb_NO.UTF-8", "", "header \"Bane 1 - Lag 1\""},
        {"C", "", "header \"Bane 1 - Relay 1\""},
        {"nb_NO.UTF-8", "DE", "header \"Bane 1 - Durchgang 1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " " + c.chosen);
        platform::RemoveFile(profile);
        if (*c.chosen) {
            ASSERT_EQ(platform::CreateFolders(folder.File("Brevandi")), 0);
            TempFolder::Write(profile, std::string("[Context]\nLanguage=") + c.chosen + "\n");
        }
        const std::string before = TempFolder::Read(profile);
        bvtest::ScopedEnv machine("LC_ALL", c.machine);
        ProgramRun run = RunBVVis("--render 1 1 faces.png --report --size 640x360");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Report::Parse(run.out).header.rfind(c.header, 0), 0u) << run.out;
        EXPECT_EQ(TempFolder::Read(profile), before);
        EXPECT_EQ(platform::FileExists(profile), *c.chosen != '\0');
    }
}

TEST_F(RenderTest, ARangeWrittenByBvtoolWhileTheDisplayPolls)
{
    ASSERT_EQ(platform::CreateFolders("R1"), 0);
    RunSteps({{"comp create R1 1 1-10"}, {"cfg set R1/BVLeder.bvc 1 1 680 1"}, {"cfg set R1/Program.BVC 25 1 2 10"}});
    DisplayOf("R1");
    std::vector<KnownShot> known;
    for (int round = 0; round < 2; ++round) {
        const std::string n = std::to_string(round + 1);
        Looking faces("--render 1 1 faces" + n + ".png --report", "faces" + n);
        Looking list("--render 1 2 list" + n + ".png --report", "list" + n);
        // The shots come while the displays look, once they have drawn
        // their pictures: some at once, the rest after them.
        ASSERT_TRUE(Drawn({&faces, &list}));
        std::vector<KnownShot> shots = SpreadShots(kLanes, round, round == 0 ? 3 : 2, 0);
        for (size_t half = 0; half < 2; ++half) {
            std::string lines;
            for (size_t i = half; i < shots.size(); i += 2) {
                const KnownShot& s = shots[i];
                char line[80];
                std::snprintf(line, sizeof line, "1 %d 1 %d.%02d %.3f %.3f\n", s.lane, s.value / 100, s.value % 100,
                              s.x, s.y);
                lines += line;
            }
            TempFolder::Write("shots.txt", lines);
            RunSteps({{"shots add R1 1 shots.txt", 0, ""}});
        }
        // In the order they were stored.
        for (size_t half = 0; half < 2; ++half)
            for (size_t i = half; i < shots.size(); i += 2)
                known.push_back(shots[i]);
        Stored({&faces, &list});
        SCOPED_TRACE("round " + n);
        CheckRender(faces.run.Finish(), "faces" + n + ".png", known, kLanes, true);
        CheckRender(list.run.Finish(), "list" + n + ".png", known, kLanes, false);
    }
}

TEST_F(RenderTest, ARangeRunByTheRangeControlWithTenUnits)
{
    // The range control in range/ with ten simulated units on its line.
    ASSERT_EQ(platform::CreateFolders("range"), 0);
    ASSERT_EQ(chdir("range"), 0);
    RangeFolderSetup setup;
    setup.lastLane = 10;
    setup.shotsPerSeries = 10;
    setup.autoSend = false;
    MakeRangeFolder(setup);
    ASSERT_EQ(chdir(".."), 0);
    DisplayOf("range");

    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    auto master = std::make_unique<platform::SerialPort>();
    ASSERT_EQ(master->Adopt(pty.ReleaseMaster()), 0);
    // The range control's start reaches the units as its start-up mode.
    std::atomic<int> startsHeard{0};
    bvsim::Bus bus(std::move(master));
    for (int lane : kLanes)
        ASSERT_TRUE(bus.AddUnit(lane));
    // The units shoot relay 1 of the range's competition: the range control
    // finds them where it expects them and asks nothing at its start. Units
    // on another competition would be asked about, and the test would then
    // run on whatever the unseen box answers.
    ASSERT_TRUE(bus.SetTarget(0, 1, 1, 1, 1));
    bus.SetListener([&](const bvsim::BusEvent& e) {
        if (e.kind == bvsim::BusEvent::Broadcast && e.bytes.size() > 3 && e.bytes[1] == 'r' && e.bytes[3] == 48)
            ++startsHeard;
    });
    ASSERT_EQ(bus.Start(), 0);
    // A first start asks for its language: the unseen box answers at once.
    struct Stop {
        bvsim::Bus& bus;
        bvtest::ChildProgram bvleder;
        ~Stop()
        {
            bvleder.Signal(SIGTERM);
            bvleder.WaitForEnd();
            bus.Stop();
        }
    } stop{bus,
           {{BV_BINARY_DIR "/range/BVLeder"},
            {"BV_COM1=" + pty.SlavePath(), "BV_CLOCK_PORT=" + std::to_string(FreePort()),
             "QT_QPA_PLATFORM=offscreen", "BV_UNSEEN_ANSWER_MS=300"},
            folder.File("bvleder.txt"),
            "range"}};
    ASSERT_TRUE(stop.bvleder.Started());
    // A loaded computer may take a good part of the patience to start the
    // program at all: the wait for its cards begins once it runs its line.
    ASSERT_TRUE(Eventually([&] { return startsHeard > 0; }, kPatienceMs))
        << stop.bvleder.Output() << TempFolder::Read("range/BVLog.txt");

    // Every lane has its card once the range control is up. The lanes'
    // active records and their cards reach their files in one go of the
    // range control's flush, file by file: another program may find a lane's
    // record a moment before its card, and looks again.
    // Each look opens the files afresh, as a program started now would (a
    // reader kept from an early look was seen to go on without the records
    // that a fresh one found).
    std::map<int, ActiveRecord> active;
    CardRecord card;
    ASSERT_TRUE(Eventually([&] {
        CDataComp reader;
        reader.SetBasePath("range");
        if (reader.Open(1, 0) != 0)
            return false;
        for (int lane : kLanes) {
            ActiveRecord a;
            if (reader.ReadActive(lane, a) != 0 || a.cardRec == 0)
                return false;
            active[lane] = a;
        }
        return reader.CardFile().ReadRec(active[1].cardRec, &card) == 0;
    }, kPatienceMs)) << stop.bvleder.Output() << TempFolder::Read("range/BVLog.txt");
    const int type = card.targetType;

    std::vector<KnownShot> known;
    std::map<int, int> fired;
    for (int round = 0; round < 2; ++round) {
        const std::string n = std::to_string(round + 1);
        Looking faces("--render 1 1 faces" + n + ".png --report", "faces" + n);
        Looking list("--render 1 2 list" + n + ".png --report", "list" + n);
        ASSERT_TRUE(Drawn({&faces, &list}));
        std::vector<KnownShot> shots = SpreadShots(kLanes, round, round == 0 ? 2 : 1, type);
        for (const KnownShot& s : shots)
            ASSERT_TRUE(bus.QueueShot(s.lane, ++fired[s.lane], s.value, static_cast<int>(s.x * 1000),
                                      static_cast<int>(s.y * 1000), 1, active[s.lane].relay, 1));
        known.insert(known.end(), shots.begin(), shots.end());
        // Once the range control has stored every shot the units sent.
        CDataComp now;
        now.SetBasePath("range");
        ASSERT_EQ(now.Open(1, 0), 0);
        auto storedCount = [&](int lane) {
            ShotListRecord list;
            int count = 0;
            if (now.ReadShots(active[lane].relay, lane, list) == 0)
                for (const ShotRecord& shot : list.shots)
                    count += shot.state == CDataComp::kSlotShot;
            return count;
        };
        EXPECT_TRUE(Eventually([&] {
            for (int lane : kLanes)
                if (storedCount(lane) < fired[lane])
                    return false;
            return true;
        }));
        Stored({&faces, &list});
        ProgramRun faceRun = faces.run.Finish();
        ProgramRun listRun = list.run.Finish();
        // What the range control stored is what the units sent.
        for (int lane : kLanes) {
            ShotListRecord stored;
            ASSERT_EQ(now.ReadShots(active[lane].relay, lane, stored), 0) << lane << "\n" << faceRun.out;
            int i = 0;
            for (const KnownShot& s : known) {
                if (s.lane != lane)
                    continue;
                const int x = stored.shots[i].x, value = stored.shots[i].value;
                EXPECT_EQ(x, static_cast<int>(std::lround(s.x * 1000))) << lane;
                EXPECT_EQ(value, s.value) << lane;
                ++i;
            }
        }
        SCOPED_TRACE("round " + n);
        CheckRender(faceRun, "faces" + n + ".png", known, kLanes, true);
        CheckRender(listRun, "list" + n + ".png", known, kLanes, false);
    }
}

}  // namespace
}  // namespace bvtest
