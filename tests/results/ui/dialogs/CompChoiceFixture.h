#pragma once
// The competition choice dialog in a folder of its own: competitions made
// with bvtool, the open one opened as the frame opens it, and the
// organisations of the register named.
#include "MadeOnce.h"
#include "RunCommand.h"
#include "TempFolder.h"
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "platform/system/TextTable.h"
#include "results/data/Competition.h"
#include "results/registers/DataClub.h"
#include "results/ui/ResTextTable.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bvtest {

class CompChoiceTest : public ResDialogTest {
protected:
    void SetUp() override
    {
        ResDialogTest::SetUp();
        platform::SetTextTable(&texts);
        CopyMadeOnce("the organisations' register", [] {
            std::filesystem::create_directory("Common");
            std::vector<std::string> orgs;
            for (auto [org, name] : {std::pair{1, "DFS"}, {2, "NSF"}, {3, "NJFF"}, {4, "Ungdom"}, {6, "ISSF"}})
                orgs.push_back("res org . " + std::to_string(org) + " 1 0 " + name);
            ToolAll(orgs);
        });
    }

    void TearDown() override
    {
        platform::SetTextTable(nullptr);
        ResDialogTest::TearDown();
    }

    static void Tool(const std::string& args)
    {
        ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << args << ": " << run.err;
    }
    static std::string Get(const std::string& file, const std::string& address)
    {
        return Value(RunTool("cfg get " + file + " " + address));
    }
    static std::string Value(const ToolRun& run)
    {
        return run.out.empty() ? std::string() : run.out.substr(0, run.out.find_last_not_of('\n') + 1);
    }
    // The values of many addresses (file and address, as Get takes them),
    // read in one bvtool run; empty where one cannot be read.
    static std::vector<std::string> GetAll(const std::vector<std::pair<std::string, std::string>>& reads)
    {
        std::vector<std::string> addresses;
        for (const auto& [file, address] : reads)
            addresses.push_back(file + " " + address);
        return ToolValuesOr(addresses, "");
    }
    // Many bvtool commands in one run, each of which must succeed.
    static void ToolAll(const std::vector<std::string>& lines)
    {
        ToolRun run = RunToolBatch(lines);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // A competition folder with its name, date and organisation type.
    static void MakeCompetition(int n, const std::string& name, const std::string& date, int org)
    {
        const std::string file = "Comp" + std::to_string(n) + "/Comp.bvc";
        std::filesystem::create_directory("Comp" + std::to_string(n));
        std::vector<std::string> sets{"cfg set " + file + " 2 1 500 '" + name + "'"};
        if (!date.empty())
            sets.push_back("cfg set " + file + " 2 1 510 '" + date + "'");
        sets.push_back("cfg set " + file + " 2 1 530 " + std::to_string(org));
        ToolAll(sets);
    }
    // Opens competition n as the program has it open while the dialog runs.
    void OpenCompetition(int n) { ASSERT_EQ(open.Open(n), 0); }

    // The program's texts, as BVRes puts them in place at its start.
    results::CResTextTable texts;
    TempFolder folder;
    results::CCompetition open;
    results::CDataClub clubs;
};

}  // namespace bvtest
