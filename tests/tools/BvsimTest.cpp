// The bvsim program as a script or a range officer uses it: started with
// its options, driven by commands on its standard input, talked to through
// the pseudo-terminal it made, reporting on its standard output.
#include "platform/system/Clock.h"
#include "platform/ports/SerialPort.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kBvsim[] = BV_BINARY_DIR "/tools/bvsim/bvsim";

class Bvsim {
public:
    explicit Bvsim(const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv{const_cast<char*>(kBvsim)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kBvsim, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Bvsim()
    {
        if (m_in >= 0)
            close(m_in);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    void Send(const std::string& line) { [[maybe_unused]] ssize_t n = write(m_in, (line + "\n").data(), line.size() + 1); }
    void CloseInput()
    {
        close(m_in);
        m_in = -1;
    }
    // The next line of output, or "" after five seconds.
    std::string Line()
    {
        int64_t until = platform::MonotonicUs() + 5000000;
        for (;;) {
            size_t eol = m_buffer.find('\n');
            if (eol != std::string::npos) {
                std::string line = m_buffer.substr(0, eol);
                m_buffer.erase(0, eol + 1);
                return line;
            }
            int64_t left = until - platform::MonotonicUs();
            pollfd p{m_out, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left / 1000)) <= 0)
                return "";
            char chunk[512];
            ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return "";
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    // Everything up to the end of the output.
    std::string Rest()
    {
        std::string all;
        char chunk[512];
        for (ssize_t n; (n = read(m_out, chunk, sizeof chunk)) > 0;)
            all.append(chunk, static_cast<size_t>(n));
        return m_buffer + all;
    }
    // Skips lines until one starts so.
    std::string LineStarting(const std::string& prefix)
    {
        for (std::string l = Line(); !l.empty(); l = Line())
            if (l.rfind(prefix, 0) == 0)
                return l;
        return "";
    }
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

std::string Exchange(platform::SerialPort& port, const std::string& frame)
{
    size_t written = 0;
    port.Write(frame.data(), frame.size(), 1000, written);
    std::string got;
    int64_t until = platform::MonotonicUs() + 5000000;
    while (platform::MonotonicUs() < until && (got.empty() || got.back() != '\x0D')) {
        port.WaitInput(100000);
        char chunk[256];
        size_t n = 0;
        port.Read(chunk, sizeof chunk, n);
        got.append(chunk, n);
    }
    return got;
}

class BvsimTest : public bvtest::InTempFolder {};

}  // namespace

TEST_F(BvsimTest, HelpListsEveryCommand)
{
    Bvsim sim({"--help"});
    std::string all = sim.Rest();
    for (const char* word : {"--link", "--open", "--baud", "--units", "--control", "unit LANES", "shot LANE",
                             "state LANE", "send LANE", "turnaround", "checksum", "lose", "delay LANES MS", "noack", "burst", "echo", "noise",
                             "silence", "stats", "trace", "quit", "loader LANES", "dual LANE TWIN",
                             "drop LANES", "refuse LANES", "image LANE FILE", "card LANE FILE",
                             "print LANE [abort]", "--comp", "--relay", "--jitter", "--flaky LANES",
                             "--flaky-random LANES", "jitter MS", "flaky LANES"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
    EXPECT_EQ(sim.Wait(), 0);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--baud", "1200"}, {"--jitter", "x"}, {"--flaky", "1,3"}}) {
        Bvsim refused(wrong);
        EXPECT_EQ(refused.Wait(), 1) << wrong[0];
    }
}

TEST_F(BvsimTest, UnitsOnTheLinkedPseudoTerminalAnswerAndReport)
{
    std::string link = folder.File("com1");
    Bvsim sim({"--link", link, "--units", "1-3", "--turnaround", "2"});
    ASSERT_EQ(sim.Line().rfind("pty /dev/", 0), 0u);
    ASSERT_EQ(sim.Line(), "ready");
    platform::SerialPort port;
    ASSERT_EQ(port.Open(link), 0);

    EXPECT_EQ(Exchange(port, "\x42\x0D"), "\x01\x0D");  // unit 2 has nothing
    sim.Send("shot 2 7 1050");
    EXPECT_EQ(sim.Line(), "ok");
    std::string answer = Exchange(port, "\x42\x0D");
    ASSERT_GT(answer.size(), 50u);
    EXPECT_EQ(answer.substr(0, 5), "\xC2\x40\x43\x0F\x12");  // from unit 2: 'C', lane 2 escaped
    EXPECT_NE(sim.LineStarting("sent 2 40 43 02 20 "), "");

    // Acknowledged, the unit reports it and has nothing more.
    size_t written = 0;
    port.Write("\x02\x0D", 2, 1000, written);
    EXPECT_NE(sim.LineStarting("ack 2 40 43 02 20 "), "");
    EXPECT_EQ(Exchange(port, "\x42\x0D"), "\x01\x0D");

    // A command to unit 3 is acknowledged and reported.
    EXPECT_EQ(Exchange(port, "\x83\x40\x57\x0F\x13\x91\x0D"), "\x02\x0D");
    EXPECT_EQ(sim.LineStarting("cmd "), "cmd 3 40 57 03");
    sim.Send("stats 3");
    EXPECT_EQ(sim.Line(), "unit 3 slot 3 polls 0 nothing 0 sent 0 acked 0 commands 1 badcommands 0 broadcasts 0 queued 0");
    sim.Send("shot 9 1 1");
    EXPECT_EQ(sim.Line(), "error: no unit on lane 9");
    sim.Send("fly");
    EXPECT_EQ(sim.Line().rfind("error: unknown command", 0), 0u);
    sim.Send("quit");
    EXPECT_EQ(sim.Wait(), 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0);  // the link goes with the simulator
}

// An answer held up comes no earlier than its delay after the turnaround.
TEST_F(BvsimTest, AnAnswerIsHeldUpOnRequest)
{
    std::string link = folder.File("com1");
    Bvsim sim({"--link", link, "--units", "1-2", "--turnaround", "2"});
    ASSERT_EQ(sim.Line().rfind("pty /dev/", 0), 0u);
    ASSERT_EQ(sim.Line(), "ready");
    platform::SerialPort port;
    ASSERT_EQ(port.Open(link), 0);

    sim.Send("delay 2 300");
    EXPECT_EQ(sim.Line(), "ok");
    int64_t start = platform::MonotonicUs();
    EXPECT_EQ(Exchange(port, "\x42\x0D"), "\x01\x0D");
    EXPECT_GE(platform::MonotonicUs() - start, 300000);
    sim.Send("delay 9 300");
    EXPECT_EQ(sim.Line(), "error: no unit on some of these lanes");
    sim.Send("delay 2");
    EXPECT_EQ(sim.Line(), "error: delay LANES MS [COUNT]");
    sim.Send("quit");
    EXPECT_EQ(sim.Wait(), 0);
}

// A flaky unit misses polls as on a loose cable: --flaky every other poll it
// hears, --flaky-random half of them at random, and the flaky command sets
// or mends it. A missed poll is not heard (the unit's stats count the polls
// it answered); a unit polled after it shows that every poll before has been
// taken in.
TEST_F(BvsimTest, AFlakyUnitMissesPolls)
{
    std::string link = folder.File("com1");
    Bvsim sim({"--link", link, "--units", "1-3", "--turnaround", "2", "--flaky", "1", "--flaky-random", "3"});
    ASSERT_EQ(sim.Line().rfind("pty /dev/", 0), 0u);
    ASSERT_EQ(sim.Line(), "ready");
    platform::SerialPort port;
    ASSERT_EQ(port.Open(link), 0);
    // The polls the unit of a lane heard (and answered).
    auto heard = [&](int lane) {
        sim.Send("stats " + std::to_string(lane));
        const std::string line = sim.Line();
        const size_t at = line.find(" polls ");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 7);
    };
    int unit2 = 0;
    // Polls a unit so often, then unit 2, and waits until unit 2 heard it.
    auto poll = [&](int lane, int times) {
        const char frame[2] = {static_cast<char>(0x40 + lane), 0x0D};
        size_t written = 0;
        for (int k = 0; k < times; ++k) {
            port.Write(frame, 2, 1000, written);
            platform::SleepMs(10);
        }
        port.Write("\x42\x0D", 2, 1000, written);
        ++unit2;
        const int64_t until = platform::MonotonicUs() + 5000000;
        while (heard(2) < unit2 && platform::MonotonicUs() < until)
            platform::SleepMs(10);
        ASSERT_EQ(heard(2), unit2);
        char drop[256];
        for (size_t n = 1; n > 0;)
            port.Read(drop, sizeof drop, n);
    };
    poll(1, 6);
    EXPECT_EQ(heard(1), 3);
    poll(3, 12);
    const int halfAtRandom = heard(3);
    EXPECT_GT(halfAtRandom, 0);
    EXPECT_LT(halfAtRandom, 12);
    sim.Send("flaky 1-3 0");
    EXPECT_EQ(sim.Line(), "ok");
    poll(1, 4);
    poll(3, 4);
    EXPECT_EQ(heard(1), 3 + 4);
    EXPECT_EQ(heard(3), halfAtRandom + 4);
    sim.Send("flaky 2 3 random");
    EXPECT_EQ(sim.Line(), "ok");
    sim.Send("flaky 2 1");
    EXPECT_EQ(sim.Line().rfind("error: flaky LANES", 0), 0u);
    sim.Send("flaky 9");
    EXPECT_EQ(sim.Line(), "error: no unit on some of these lanes");
    sim.Send("quit");
    EXPECT_EQ(sim.Wait(), 0);
}

// A shot carries the competition and relay its unit is on unless the
// command names others: units started on competition 2, relay 3, as a range
// control on competition 2 left them, send shots it takes.
TEST_F(BvsimTest, AShotCarriesTheUnitsCompetitionAndRelayUnlessGiven)
{
    struct Case {
        const char* command;
        int relay;
        int competition;
    };
    const Case cases[] = {
        {"shot 1 1 900", 3, 2},
        {"shot 1 2 900 100 -100", 3, 2},
        {"shot 1 3 900 100 -100 1", 3, 2},
        {"shot 1 4 900 100 -100 1 5", 5, 2},
        {"shot 1 5 900 100 -100 1 5 7", 5, 7},
        {"shot 1 6 900 100 -100 0 300 1", 300, 1},
    };
    std::string link = folder.File("com1");
    Bvsim sim({"--link", link, "--units", "1", "--comp", "2", "--relay", "3", "--turnaround", "2"});
    ASSERT_EQ(sim.Line().rfind("pty /dev/", 0), 0u);
    ASSERT_EQ(sim.Line(), "ready");
    platform::SerialPort port;
    ASSERT_EQ(port.Open(link), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        sim.Send(c.command);
        ASSERT_EQ(sim.Line(), "ok");
        ASSERT_GT(Exchange(port, "\x41\x0D").size(), 50u);
        // "sent 1 HEX": the payload from position 2; the competition is at
        // position 6, the relay at 7 (low) and 8 (high).
        const std::string sent = sim.LineStarting("sent 1 ");
        std::vector<int> payload;
        std::istringstream hex(sent.substr(std::min<size_t>(7, sent.size())));
        for (std::string b; hex >> b;)
            payload.push_back(static_cast<int>(std::stoul(b, nullptr, 16)));
        ASSERT_GT(payload.size(), 6u) << sent;
        EXPECT_EQ(payload[4], c.competition);
        EXPECT_EQ(payload[5] | payload[6] << 8, c.relay);
        // Acknowledged, so that the next shot is the one sent.
        size_t written = 0;
        port.Write("\x02\x0D", 2, 1000, written);
        EXPECT_NE(sim.LineStarting("ack 1 "), "");
    }
    sim.Send("quit");
    EXPECT_EQ(sim.Wait(), 0);
}

TEST_F(BvsimTest, AListOfLanesIsRefusedAndLeavesNoLink)
{
    std::string link = folder.File("com1");
    Bvsim sim({"--link", link, "--units", "1,3"});
    EXPECT_EQ(sim.Wait(), 1);
    EXPECT_NE(access(link.c_str(), F_OK), 0);
}

TEST_F(BvsimTest, LoaderUnitsAnswerAndWriteTheirImage)
{
    std::string link = folder.File("com1");
    Bvsim sim({"--link", link, "--units", "1-2", "--turnaround", "2"});
    ASSERT_EQ(sim.Line().rfind("pty /dev/", 0), 0u);
    ASSERT_EQ(sim.Line(), "ready");
    sim.Send("loader 1");
    EXPECT_EQ(sim.Line(), "ok");
    sim.Send("dual 2 3");
    EXPECT_EQ(sim.Line(), "error: no loader unit on lane 2");
    platform::SerialPort port;
    ASSERT_EQ(port.Open(link), 0);
    // A version request to unit 1 (0x40 0x38 0x01, checksum 0x2C), then a poll.
    EXPECT_EQ(Exchange(port, "\x81\x40\x38\x0F\x11\x2C\x0D"), "\x02\x0D");
    std::string answer = Exchange(port, "\x41\x0D");
    ASSERT_GT(answer.size(), 10u);
    EXPECT_EQ(answer.substr(0, 3), "\xC1\x40\x86");
    sim.Send("image 1 " + folder.File("unit1.s28"));
    EXPECT_EQ(sim.LineStarting("ok"), "ok");
    EXPECT_EQ(bvtest::TempFolder::Read(folder.File("unit1.s28")), "S804000000FB\r\n");
    sim.Send("quit");
    EXPECT_EQ(sim.Wait(), 0);
}
