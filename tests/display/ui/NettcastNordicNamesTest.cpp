// The Nettcast export of events, clubs and shooters named with Nordic
// letters, uploaded to a real FTP server that speaks UTF-8 (pyftpdlib), and
// the start page opened as its visitors open it, by headless Chromium: from
// the local folder and from a web server serving what the upload put on
// the FTP server. Every picture is found in both, under the one name a file
// has on the local disk, on the server and in the page; the same into
// folders named with a Nordic letter, and a failure says which step failed.
// Both pages are pictured (ScreenPictures.h).
#include "BrowserCheck.h"
#include "NettcastFixture.h"
#include "ScreenPictures.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "display/nettcast/NettcastFiles.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Codepage.h"

namespace bvtest {
namespace {

namespace fs = std::filesystem;
using platform::Ansi;

// The files of a folder by their name on disk (UTF-8), with their bytes.
std::map<std::string, std::string> FilesOf(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = TempFolder::Read(entry.path().string());
    return files;
}

class NettcastNordicNamesTest : public NettcastTest {
protected:
    void SetUp() override
    {
        NettcastTest::SetUp();
        DisplayFiles::Event(1, Ansi("Hold 1: 50m/Fin. Ærø"), "R1");
        DisplayFiles::Event(2, Ansi("Bane 2 Tromsø"), "R2");
        Shooter(1, 1, 7, Ansi("Åse Ærø"), Ansi("Øvre Ålen Skyttarlag"), "Senior", "V55");
        Shooter(1, 5, 8, Ansi("Jürgen Bø"), Ansi("Sjøholt"), "", "");
        ASSERT_TRUE(server.Start(folder.File("site"), {{"range", kFtpPassword, "", kFtpAllRights}})) << server.Error();
    }
    FtpServer server;
};

TEST_F(NettcastNordicNamesTest, TheStartPageFindsEveryPictureLocallyAndOnTheServer)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh)";
    struct Case {
        const char* name;
        std::string local;   // as BVVis.bvc keeps it (Windows-1252)
        std::string remote;  // the same
        std::string localOnDisk, remoteOnDisk;  // UTF-8, below the test's folder and the server's root
    };
    const Case cases[] = {
        {"plain folders", "web", "/live", "web", "live"},
        {"folders named with a Nordic letter", Ansi("web ø"), Ansi("/live dir/ø"), "web ø", "live dir/ø"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(platform::CreateFolders(Ansi(c.localOnDisk)), 0);
        fs::create_directories(folder.File("site/" + c.remoteOnDisk));
        const std::string served = folder.File("site/" + c.remoteOnDisk);
        Account(c.local, c.remote, server.Address());
        Picture(2);
        {
            NettcastDisplay d;
            ASSERT_TRUE(d.TickUntil(
                [&] { return d.State().exportCount >= 12 && fs::exists(served + "/default.htm"); }, 80))
                << d.State().status;
            EXPECT_EQ(d.State().status, server.Address() + " = " + std::to_string(d.State().exportCount));
        }

        // One name everywhere: the server holds every file under the name it
        // has on the local disk, in UTF-8, byte for byte (the program files
        // go as ".txt").
        const std::map<std::string, std::string> local = FilesOf(folder.File(c.localOnDisk));
        std::map<std::string, std::string> expected;
        for (const auto& [name, bytes] : local)
            expected[name.ends_with(".TXT") ? name.substr(0, name.size() - 4) + ".txt" : name] = bytes;
        EXPECT_EQ(FilesOf(served), expected);
        EXPECT_TRUE(local.contains("Hold_1__50m_Fin__Ærø_1.png"));
        EXPECT_TRUE(local.contains("Bane_2_Tromsø_6.BVD"));
        const std::vector<std::string> stored = server.Commands("STOR");
        EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](const std::string& line) {
            return line.find("Hold_1__50m_Fin__Ærø_1.png") != std::string::npos;
        })) << server.Log();

        // The page from the local folder and from a web server that serves
        // the upload: all twelve pictures found.
        const std::string scratch = folder.File("browser-" + std::to_string(&c - cases));
        fs::create_directories(scratch);
        const PagePictures atHome = PicturesOf(FileUrl(folder.File(c.localOnDisk + "/default.htm")), scratch);
        EXPECT_EQ(atHome.error, "");
        EXPECT_EQ(atHome.found.size(), 12u);
        EXPECT_EQ(atHome.broken, std::vector<std::string>{});
        WebServer web;
        ASSERT_TRUE(web.Start(folder.File("site"), scratch));
        const std::string page = web.Url(c.remoteOnDisk + "/default.htm");
        const PagePictures uploaded = PicturesOf(page, scratch);
        EXPECT_EQ(uploaded.error, "");
        EXPECT_EQ(uploaded.found.size(), 12u) << web.Log();
        EXPECT_EQ(uploaded.broken, std::vector<std::string>{}) << web.Log();
        EXPECT_TRUE(std::any_of(uploaded.found.begin(), uploaded.found.end(), [](const std::string& url) {
            return url.find("Hold_1__50m_Fin__Ærø_5.png") != std::string::npos;
        }));

        if (&c == &cases[1]) {
            std::string said;
            EXPECT_TRUE(ScreenshotOf(FileUrl(folder.File(c.localOnDisk + "/default.htm")),
                                     ScreenPicture("nettcast-nordic-local.png"), 1000, 620, scratch, &said))
                << said;
            EXPECT_TRUE(ScreenshotOf(page, ScreenPicture("nettcast-nordic-uploaded.png"), 1000, 620, scratch, &said))
                << said;
        }
    }
}

// A server that has no such folder: the connection is made, the folder
// refused, and the status says so by the folder's name and the server's
// answer, not as files that could not be sent.
TEST_F(NettcastNordicNamesTest, AMissingFolderIsNamedInTheStatus)
{
    ASSERT_EQ(platform::CreateFolders("web"), 0);
    Account("web", Ansi("/live dir/ø"), server.Address());
    Picture(0);
    NettcastDisplay d;
    ASSERT_TRUE(d.TickUntil([&] { return d.State().ftpState < 0; }, 60)) << d.State().status;
    EXPECT_EQ(d.State().ftpState, Nettcast::kWaitAfterFailure);
    EXPECT_EQ(d.State().status.rfind(Ansi("FTP Failed! - change to folder \"/live dir/ø/\": 550"), 0), 0u)
        << d.State().status;
    EXPECT_EQ(server.Commands("USER").size(), 1u);
    EXPECT_TRUE(server.Commands("STOR").empty());
}

}  // namespace
}  // namespace bvtest
