// One range control to a range folder: the claim on BVLeder.bvc, and the
// range control of another folder that holds a line.
#include "range/base/RangeClaim.h"

#include "TempFolder.h"

#include "platform/ports/PseudoTerminal.h"
#include "platform/ports/SerialPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

class RangeClaimTest : public bvtest::InTempFolder {};

TEST_F(RangeClaimTest, OneHoldsTheFolderUntilItLetsGo)
{
    RangeClaim none;
    EXPECT_EQ(none.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::NoFile);
    EXPECT_FALSE(none.Refused());

    bvtest::TempFolder::Write("BVLeder.bvc", std::string(44, '\0'));
    const std::string bytes = bvtest::TempFolder::Read("BVLeder.bvc");
    RangeClaim first, second;
    EXPECT_EQ(first.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::Held);
    EXPECT_EQ(second.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::HeldElsewhere);
    EXPECT_TRUE(second.Refused());
    // The claim lies past the file's end: the file is as it was, and its
    // writers' lock of the change counter is free.
    EXPECT_EQ(bvtest::TempFolder::Read("BVLeder.bvc"), bytes);
    platform::NativeFile writer;
    ASSERT_EQ(writer.OpenExisting("BVLeder.bvc", platform::NativeFile::Access::ReadWrite), 0);
    EXPECT_EQ(writer.TryLock(0, 4), 0);

    first.Release();
    EXPECT_EQ(second.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::Held);
    EXPECT_FALSE(second.Refused());
}

// Another process holding a device as a port does, with a range claim of
// its folder or without; it lets go when told. Only system calls between
// fork and exit.
class Holder {
public:
    Holder(const std::string& device, const std::string& claimedConfig)
    {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0)
            return;
        const char* devicePath = device.c_str();
        const char* config = claimedConfig.empty() ? nullptr : claimedConfig.c_str();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            const int port = ::open(devicePath, O_RDWR | O_NOCTTY | O_NONBLOCK);
            bool held = port >= 0 && ::flock(port, LOCK_EX | LOCK_NB) == 0;
            if (config) {
                const int file = ::open(config, O_RDWR);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = RangeClaim::kOffset;
                lock.l_len = 1;
                held = held && file >= 0 && ::fcntl(file, F_OFD_SETLK, &lock) == 0;
            }
            const char c = held ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            char end;
            (void)!::read(done[0], &end, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        m_done = done[1];
        char c = 'n';
        m_held = m_pid > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~Holder()
    {
        if (m_done >= 0)
            ::close(m_done);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool Held() const { return m_held; }

private:
    pid_t m_pid = -1;
    int m_done = -1;
    bool m_held = false;
};

// The range folder of the line's holder is named only where the holder is
// another process that claims a range folder: not for a plain program on the
// line, nor for this program, nor for a line nobody holds, nor for a range
// control of another folder on another line of the computer.
TEST_F(RangeClaimTest, TheFolderOfAnotherRangeControlOnTheLine)
{
    bvtest::TempFolder::Write("BVLeder.bvc", std::string(44, '\0'));
    const std::string config = std::filesystem::canonical("BVLeder.bvc").string();
    const std::string range = std::filesystem::path(config).parent_path().string();
    platform::PseudoTerminal pty;
    ASSERT_EQ(pty.Open(), 0);
    const std::string line = pty.SlavePath();

    EXPECT_EQ(RangeClaim::FolderHoldingDevice(line), "") << "nobody";
    {
        Holder holder(line, config);
        ASSERT_TRUE(holder.Held());
        EXPECT_EQ(RangeClaim::FolderHoldingDevice(line), range) << "a range control";
    }
    {
        bvtest::TempFolder otherRange;
        bvtest::TempFolder::Write(otherRange.File("BVLeder.bvc"), std::string(44, '\0'));
        platform::PseudoTerminal otherLine;
        ASSERT_EQ(otherLine.Open(), 0);
        Holder holder(otherLine.SlavePath(), otherRange.File("BVLeder.bvc"));
        ASSERT_TRUE(holder.Held());
        EXPECT_EQ(RangeClaim::FolderHoldingDevice(line), "") << "a range control of another folder and line";
    }
    {
        Holder holder(line, "");
        ASSERT_TRUE(holder.Held());
        EXPECT_EQ(RangeClaim::FolderHoldingDevice(line), "") << "another program";
    }
    {
        RangeClaim claim;
        ASSERT_EQ(claim.Take(".\\BVLeder.bvc"), RangeClaim::Outcome::Held);
        platform::SerialPort port;
        ASSERT_EQ(port.Open(line), 0);
        EXPECT_EQ(RangeClaim::FolderHoldingDevice(line), "") << "this program";
    }
    EXPECT_EQ(RangeClaim::FolderHoldingDevice(line), "") << "let go";
}

}  // namespace
