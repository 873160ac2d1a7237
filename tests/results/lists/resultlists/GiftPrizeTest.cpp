// A gift mark in the rank file makes the winner's money prize a gift: the
// prize cell reads "Gave" in the results by class and combined, printed
// and on the prize web pages; the other winners keep their money. The
// competition is made with bvtool alone and read through bvtool's list
// model and the pages it writes, as another program sees them.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gift_prize_test {
namespace {

using bvtest::RunTool;
using bvtest::ToolRun;

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, at);)
        parts.push_back(part);
    return parts;
}

class GiftPrizeTest : public bvtest::InTempFolder {
protected:
    // One event of one series, three Seniors with 50, 45 and 40; a class
    // prize list and a combined list of the series with stake 50, every
    // shooter a winner (1/1), the columns place, name, total and prize.
    // Made in one bvtool batch (a start of bvtool costs more than a step),
    // once for the program and copied into each test's folder.
    void SetUp() override
    {
        const ToolRun made = bvtest::BatchMadeOnce("gift.batch",
                                                   "res comp . 1 --name Gavestevnet --org 1 --classes Senior\n"
                                                   "res event . 1 --name Bane --series 5 --relays 1 --targets 1-3 "
                                                   "--classes-used 1\n"
                                                   "res shooter . 1 'Ola Nordmann' --class 1\n"
                                                   "res shooter . 2 'Per Hansen' --class 1\n"
                                                   "res shooter . 3 'Mari Dal' --class 1\n"
                                                   "res entry . 1 1 1 1\n"
                                                   "res entry . 1 1 2 2\n"
                                                   "res entry . 1 1 3 3\n"
                                                   "res series . 1 1 1 1 100 100 100 100 100\n"
                                                   "res series . 1 1 2 1 90 90 90 90 90\n"
                                                   "res series . 1 1 3 1 80 80 80 80 80\n"
                                                   "res prize . 1 class 1 Source=1 Classes=1 Order=2 Share=1/1 "
                                                   "Stake=5000 Kind=2 Columns=1,3,10,11\n"
                                                   "res prize . 1 group 1 Name=Alle Source=1 Classes=1 Order=2 "
                                                   "Share=1/1 Stake=5000 Kind=2 Columns=1,3,10,11\n");
        EXPECT_EQ(made.out, "result\t0\nresult\t0\nresult\t0\n");
    }

    // The name and prize cells of every body row of `res list` with prizes.
    static std::vector<std::string> Prizes(const std::string& kind)
    {
        const ToolRun run = RunTool("res list . --kind " + kind + " --series 1 --classes 1 --with-prizes --out -");
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> rows;
        for (const std::string& line : Split(run.out, '\n')) {
            const std::vector<std::string> f = Split(line, '\t');
            if (f.size() >= 8 && f[0] == "row")
                rows.push_back(f[5] + "|" + f[7]);
        }
        return rows;
    }
};

TEST_F(GiftPrizeTest, TheMarkedWinnersPrizeIsAGiftInBothListsAndOnTheWebPages)
{
    struct Case {
        const char* what;
        const char* kind;
        const char* mark;  // the shoot-off record that marks Ola's gift
        const char* page;
    };
    const Case cases[] = {
        {"by class", "10", "res shootoff . 1 10 1 1 1 0 --gift 1", "PWeb/data/1-Class-1-1.htm"},
        {"combined", "11", "res shootoff . 1 11 1 0 1 0 --gift 1", "PWeb/data/1-Common-1.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> money = Prizes(c.kind);
        ASSERT_EQ(money.size(), 3u);
        EXPECT_EQ(money[0].substr(0, money[0].find('|') + 4), "Ola Nordmann|Kr ");
        ASSERT_EQ(RunTool(c.mark).status, 0);
        const std::vector<std::string> gift = Prizes(c.kind);
        EXPECT_EQ(gift[0], "Ola Nordmann|Gave");
        // The others keep the money they had.
        EXPECT_EQ(std::vector<std::string>(gift.begin() + 1, gift.end()),
                  std::vector<std::string>(money.begin() + 1, money.end()));

        const ToolRun web = RunTool("res web . --pweb 1 --prize --now '2026-05-17 09:05'");
        ASSERT_EQ(web.status, 0) << web.err;
        const std::string page = bvtest::TempFolder::Read(c.page);
        const size_t ola = page.find("Ola Nordmann"), per = page.find("Per Hansen");
        ASSERT_NE(ola, std::string::npos);
        ASSERT_NE(per, std::string::npos);
        EXPECT_NE(page.substr(ola, per - ola).find("Gave"), std::string::npos);
        EXPECT_EQ(page.substr(ola, per - ola).find("Kr"), std::string::npos);
        EXPECT_NE(page.substr(per).find("Kr"), std::string::npos);
    }
}

// The mark counts only in its own list: a gift in the class list leaves
// the combined list's money as it was, and a mark taken back is money again.
TEST_F(GiftPrizeTest, TheMarkBelongsToItsListAndCanBeTakenBack)
{
    const std::vector<std::string> combined = Prizes("11");
    ASSERT_EQ(RunTool("res shootoff . 1 10 1 1 1 0 --gift 1").status, 0);
    EXPECT_EQ(Prizes("10")[0], "Ola Nordmann|Gave");
    EXPECT_EQ(Prizes("11"), combined);
    ASSERT_EQ(RunTool("res shootoff . 1 10 1 1 1 0 --gift 0").status, 0);
    EXPECT_EQ(Prizes("10")[0].substr(0, 16), "Ola Nordmann|Kr ");
}

}  // namespace
}  // namespace gift_prize_test
