// A web pass of BVRes over an event, a club and shooters named with Nordic
// letters: the framed site with its card pictures and the slide show, the
// framed site uploaded to a real FTP server that speaks UTF-8 (pyftpdlib)
// into a folder named with a Nordic letter, and the pages opened as their
// visitors open them, by headless Chromium: from the local folders and from
// a web server serving the upload. Every card picture a relay page links to
// is found in both, under the one name a file has on the local disk, on the
// server and in the page. The relay page from both places is pictured
// (ScreenPictures.h).
#include "tests/results/lists/ListsFixture.h"

#include "BrowserCheck.h"
#include "FtpServer.h"
#include "QtApp.h"
#include "ScreenPictures.h"
#include "TempFolder.h"

#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/lists/web/WebChoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace web_nordic_names_test {

using namespace results;
namespace fs = std::filesystem;

const char* const kPassword = "Publiser-4471-hemmelig";

// The files below a folder by their path relative to it, on disk (UTF-8).
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = bvtest::TempFolder::Read(entry.path().string());
    return files;
}

class WebNordicNamesTest : public liststest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        bvtest::QtApp();  // the card pictures are drawn with the kit's fonts
        AddEvent(1, "Hold 1: 50m/Fin. Ærø", 1);
        Club(11, "Øvre Ålen Skyttarlag");
        Club(12, "Sjøholt og Æsøy SKL");
        Shooter(1, "Åse Ærø", 11);
        Shooter(2, "Jürgen Bø", 12);
        Entry(1, 1, 1, 1);
        Shots(1, 1, 1, 1, {90, 91, 92});
        Entry(1, 1, 2, 2);
        Shots(1, 1, 2, 1, {100, 88});
        // The range control's exchange: the relay's cards are drawn for the site.
        ::WriteItem(comp.Exch(), ExchItems::EventType(1), 1);
        ::WriteItem(comp.Web(), WebItems::kCardsOn, 1);
        ::WriteItem(comp.GetEvent(1)->Prizes(), WebChoice::kRelayInShow, 1);
        ::WriteItem(comp.Web(), WebItems::ActiveRelay(1), 1);
        ASSERT_TRUE(server.Start(folder.File("served"), {{"arr", kPassword, "", bvtest::kFtpAllRights}}))
            << server.Error();
        fs::create_directories(folder.File("served/live dir/ø"));
        CBVConfig& user = comp.User();
        ASSERT_EQ(WriteItem(user, UserItems::kFtpServer, server.Address()), 0);
        ASSERT_EQ(::WriteItem(user, UserItems::kFtpUser, std::string("arr")), 0);
        ASSERT_EQ(::WriteItem(user, UserItems::kFtpPassword, std::string(kPassword)), 0);
        ASSERT_EQ(WriteItem(user, UserItems::kFtpFolder, platform::Ansi("/live dir/ø")), 0);
    }

    // One pass of the web step: the slide show and its frames, the framed
    // site with the relay's cards and its index, then the upload.
    CDataList::UploadOutcome WebPass()
    {
        List().Competition().Exch().Refresh();
        List().Competition().cardsOn = 1;
        List().Competition().webRebuildAll = 1;
        List().MakeWebPages(request, 1, 1, 0);
        List().MakeFramePages(1);
        List().MakeWebPages(request, 1, 0, 0);
        List().MakeWebIndex();
        return List().UploadWeb();
    }

    bvtest::FtpServer server;
};

TEST_F(WebNordicNamesTest, TheRelayPageFindsItsCardPicturesLocallyAndOnTheServer)
{
    if (!bvtest::HaveChromium())
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh)";
    const CDataList::UploadOutcome outcome = WebPass();
    EXPECT_FALSE(outcome.Failed()) << ::testing::PrintToString(messages);
    EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);

    // The cards are named by the event, on the local disk and on the server
    // alike; the server holds the framed site as PWeb holds it.
    const auto site = Tree(folder.File("PWeb"));
    EXPECT_TRUE(site.contains("data/Hold_1__50m_Fin__Ærø_1_1.png")) << ::testing::PrintToString(site);
    EXPECT_TRUE(site.contains("data/Hold_1__50m_Fin__Ærø_1_2.png"));
    EXPECT_EQ(Tree(folder.File("served/live dir/ø")), site);

    const std::string scratch = folder.File("browser");
    fs::create_directories(scratch);
    // The framed site's relay page links the two cards; the slide show's
    // relay page links none.
    struct Page {
        const char* what;
        std::string url;
        size_t pictures;
    };
    bvtest::WebServer web;
    ASSERT_TRUE(web.Start(folder.File("served"), scratch));
    const Page pages[] = {
        {"framed site, local", bvtest::FileUrl(folder.File("PWeb/data/1-Relay-1.htm")), 2},
        {"framed site, uploaded", web.Url("live dir/ø/data/1-Relay-1.htm"), 2},
        {"slide show, local", bvtest::FileUrl(folder.File("AWeb/data/1-Relay-1.htm")), 0},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.what);
        const bvtest::PagePictures seen = bvtest::PicturesOf(p.url, scratch);
        EXPECT_EQ(seen.error, "");
        EXPECT_EQ(seen.found.size(), p.pictures) << web.Log();
        EXPECT_EQ(seen.broken, std::vector<std::string>{}) << web.Log();
        for (const std::string& url : seen.found)
            EXPECT_NE(url.find("Hold_1__50m_Fin__Ærø_1_"), std::string::npos) << url;
    }
    // The frames of the site's start page come from both places too.
    for (const std::string& start : {bvtest::FileUrl(folder.File("PWeb/StartFrame.htm")),
                                     web.Url("live dir/ø/StartFrame.htm")})
        EXPECT_EQ(bvtest::PicturesOf(start, scratch).error, "") << start;

    std::string said;
    EXPECT_TRUE(
        bvtest::ScreenshotOf(pages[0].url, bvtest::ScreenPicture("bvres-web-nordic-local.png"), 900, 400, scratch, &said))
        << said;
    EXPECT_TRUE(bvtest::ScreenshotOf(pages[1].url, bvtest::ScreenPicture("bvres-web-nordic-uploaded.png"), 900, 400,
                                     scratch, &said))
        << said;
}

}  // namespace web_nordic_names_test
