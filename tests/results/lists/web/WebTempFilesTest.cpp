// A web pass killed while it writes the card pictures, again and again, in
// a process of its own (bvtool res web, as the web screen makes the site):
// what it leaves is temporary files only, never half a picture; the upload
// to a real FTP server sends none of them; and the next pass sweeps them
// all away.
#include "tests/results/lists/ListsFixture.h"

#include "FtpServer.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include "platform/files/FileSystem.h"
#include "platform/files/TempFile.h"
#include "results/data/CompetitionItems.h"
#include "results/lists/web/WebFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace results;
namespace fs = std::filesystem;

const char* const kSitePassword = "Kort-7310-hemmelig";

class WebTempFilesTest : public liststest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        bvtest::QtApp();
        // Forty shooters with shots on two relays: forty pictures a pass.
        AddEvent(1, "Bane", 2, 1, 1, 20);
        Club(11, "Fjellby");
        for (int nr = 1; nr <= 40; ++nr) {
            Shooter(nr, "Skytter " + std::to_string(nr), 11);
            const int relay = nr <= 20 ? 1 : 2, target = (nr - 1) % 20 + 1;
            Entry(1, relay, target, nr);
            Shots(1, relay, target, 1, {100, 90, 80, 70, 60, 50, 40, 30, 20, nr % 100});
        }
        ::WriteItem(comp.Exch(), ExchItems::EventType(1), 1);
        ASSERT_TRUE(server.Start(folder.File("served"), {{"web", kSitePassword, "", bvtest::kFtpAllRights}}))
            << server.Error();
        fs::create_directories(folder.File("served/stevne"));
        CBVConfig& user = comp.User();
        ASSERT_EQ(WriteItem(user, UserItems::kFtpServer, server.Address()), 0);
        ASSERT_EQ(::WriteItem(user, UserItems::kFtpUser, std::string("web")), 0);
        ASSERT_EQ(::WriteItem(user, UserItems::kFtpPassword, std::string(kSitePassword)), 0);
        ASSERT_EQ(WriteItem(user, UserItems::kFtpFolder, std::string("stevne")), 0);
    }

    // The web pass as its own process, standard output and error thrown away.
    pid_t StartPass()
    {
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(BV_BINARY_DIR "/tools/bvtool/bvtool", "bvtool", "res", "web", folder.Path().c_str(), "--comp", "1",
                  "--pweb", "1", "--cards", "1", static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    std::vector<std::string> Temps() { return platform::FindFiles(".\\PWeb\\data", "~*"); }
    std::vector<std::string> Pictures() { return platform::FindFiles(".\\PWeb\\data", "*.png"); }

    bvtest::FtpServer server;
};

TEST_F(WebTempFilesTest, KilledPassesLeaveOnlyTemporaryFilesThatAreNeverSentAndTheNextPassSweeps)
{
    // Passes killed while a picture is being written: each is caught at a
    // temporary file of its own (the pictures go before every pass, so
    // that it has all of them to write).
    int kills = 0;
    for (int run = 0; run < 30 && Temps().size() < 3; ++run) {
        for (const std::string& picture : Pictures())
            fs::remove(folder.File("PWeb/data/" + picture));
        // Caught at a file of its own: a pass that sweeps what an earlier
        // killed pass left also changes the count, before it writes.
        const std::vector<std::string> before = Temps();
        const auto writing = [&] {
            for (const std::string& name : Temps())
                if (std::find(before.begin(), before.end(), name) == before.end())
                    return true;
            return false;
        };
        const pid_t child = StartPass();
        ASSERT_GT(child, 0);
        int status = 0;
        for (int polls = 0; polls < 200000 && !writing() && waitpid(child, &status, WNOHANG) == 0; ++polls)
            usleep(50);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) ? 1 : 0;
    }
    ASSERT_GT(kills, 0);
    const std::vector<std::string> left = Temps();
    std::cout << kills << " passes killed, " << left.size() << " temporary files left\n";
    ASSERT_FALSE(left.empty()) << "no pass was caught writing";
    for (const std::string& name : left)
        EXPECT_TRUE(platform::IsTempFileName(name) && name.starts_with(platform::kTempFilePrefix)) << name;
    // What stands under a picture's name is a whole picture.
    for (const std::string& picture : Pictures()) {
        int status = -1;
        const std::string check =
            bvtest::RunCommand("pngcheck -q '" + folder.File("PWeb/data/" + picture) + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << picture << ": " << check;
    }

    // The upload takes the site as it stands, and none of what the killed passes left.
    ASSERT_FALSE(List().UploadWeb().Failed()) << (messages.empty() ? "" : messages.back());
    auto sentTemps = [&] {
        std::vector<std::string> found;
        for (const std::string& line : server.Commands("STOR"))
            if (line.find('~') != std::string::npos)
                found.push_back(line);
        for (const auto& entry : fs::recursive_directory_iterator(folder.File("served")))
            if (entry.path().filename().string().starts_with("~"))
                found.push_back(entry.path().string());
        return found;
    };
    EXPECT_FALSE(server.Commands("STOR").empty());
    EXPECT_TRUE(sentTemps().empty()) << sentTemps().front();

    // Once older than a living writer's moment between making its file and
    // holding it, the next pass takes them all; its upload sends none. On a
    // busy machine the kills and the upload may have taken longer than that
    // moment, and a writer before may have taken some already.
    for (const std::string& name : left) {
        std::error_code gone;
        fs::last_write_time(folder.File("PWeb/data/" + name), fs::file_time_type::clock::now() - std::chrono::seconds(60),
                            gone);
        EXPECT_TRUE(!gone || !fs::exists(folder.File("PWeb/data/" + name))) << name << ": " << gone.message();
    }
    const pid_t next = StartPass();
    int status = -1;
    waitpid(next, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Temps().empty()) << Temps().front();
    EXPECT_EQ(Pictures().size(), 40u);
    ASSERT_FALSE(List().UploadWeb().Failed());
    EXPECT_TRUE(sentTemps().empty());
}

}  // namespace
