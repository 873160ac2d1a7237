// bvtool res asked for its commands: the usage of every results command on
// standard output and exit 0, as `bvtool help` answers, and nothing made in
// the folder it runs in; a command it does not know still fails.
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using bvtest::RunTool;
using bvtest::ToolRun;

class BvtoolResUsageTest : public bvtest::InTempFolder {};

bool FolderIsEmpty() { return std::filesystem::is_empty(std::filesystem::current_path()); }

}  // namespace

TEST_F(BvtoolResUsageTest, HelpAndNoCommandPrintTheUsageOfEveryResCommand)
{
    // Each results command by the first words of its usage line.
    const char* commands[] = {"comp DIR COMP",     "event DIR EVENT",   "relay DIR EVENT INDEX", "shooter DIR START",
                              "entry DIR EVENT",   "entries DIR EVENT", "shooters DIR",          "startnr DIR",
                              "relays DIR EVENT",  "renumber DIR",      "values TYPE",           "card DIR EVENT",
                              "shot DIR EVENT",    "series DIR EVENT",  "zip ARCHIVE",           "clubs import DIR",
                              "clubs list DIR",    "org DIR ORG",       "orgs DIR ORG",          "persons list DIR",
                              "persons put DIR",   "persons find DIR",  "persons clean DIR",     "create-event DIR",
                              "verify DIR",        "exchange DIR",      "worker DIR",            "log DIR",
                              "list DIR --kind N", "export DIR",        "club DIR ORG",          "web DIR",
                              "upload DIR",        "rank DIR EVENT",    "rank DIR team T",       "prize-table N",
                              "prize DIR EVENT",   "shootoff DIR",      "team DIR T",            "ranks DIR EVENT",
                              "members DIR"};
    for (const char* args : {"res", "res --help", "res -h", "res help"}) {
        SCOPED_TRACE(args);
        ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* command : commands)
            EXPECT_NE(r.out.find(std::string("bvtool res ") + command), std::string::npos) << command;
        EXPECT_TRUE(FolderIsEmpty()) << "the usage made a file";
    }
}

TEST_F(BvtoolResUsageTest, AnUnknownCommandStillFailsWithOneLine)
{
    ToolRun r = RunTool("res nosuch .");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "bvtool: unknown res command 'nosuch' (see 'bvtool help')\n");
    EXPECT_TRUE(FolderIsEmpty());
}
