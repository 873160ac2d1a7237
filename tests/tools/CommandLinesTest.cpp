// Every program and bvtool given an option it does not know, on a machine
// set to Norwegian and on one set to none of the five languages: it says
// which option, prints its usage in the machine's language, exits non-zero
// and writes nothing, neither in the folder it was started in nor in the
// user's home (a window it opened all the same, which would make its files,
// is ended after half a minute).
#include "FolderSums.h"
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* name;
    const char* path;  // below the build folder
};

const Program kPrograms[] = {
    {"BVLeder", "range/BVLeder"},    {"BVRes", "results/BVRes"},         {"BVVis", "display/BVVis"},
    {"BVRemote", "remote/BVRemote"}, {"bvtool", "tools/bvtool/bvtool"},
};

struct Machine {
    const char* locale;
    const char* unknown;  // the refusal's words
    const char* usage;    // the usage's first word
};

const Machine kMachines[] = {
    {"nb_NO.UTF-8", "ukjent valg", "bruk:"},
    {"C", "unknown option", "usage:"},
};

class CommandLinesTest : public bvtest::InTempFolder {};

TEST_F(CommandLinesTest, AnUnknownOptionIsRefusedInTheUsersLanguageAndWritesNothing)
{
    for (const Program& program : kPrograms)
        for (const Machine& machine : kMachines)
            for (const std::string option : {"--version", "--bogus"}) {
                // bvtool's own --help takes the words after it as a command's.
                const std::string args = std::string(program.name) != "bvtool" && option == "--bogus"
                                             ? "--help " + option
                                             : option;
                SCOPED_TRACE(std::string(program.name) + " " + args + ", " + machine.locale);
                fs::create_directories("work");
                fs::create_directories("home");
                const auto folderBefore = bvtest::FilesBelow("work");
                const auto homeBefore = bvtest::FilesBelow("home");
                int status = -1;
                const std::string err = bvtest::RunCommand(
                    "cd work && env -u DISPLAY -u WAYLAND_DISPLAY -u LANG -u LC_MESSAGES QT_QPA_PLATFORM=offscreen "
                    "LC_ALL=" + std::string(machine.locale) +
                        " HOME=\"$PWD/../home\" XDG_CONFIG_HOME=\"$PWD/../home/.config\" timeout -s KILL 30 " +
                        BV_BINARY_DIR "/" + program.path + " " + args + " 2>&1 >/dev/null",
                    &status);
                EXPECT_NE(status, 0);
                EXPECT_NE(status, -1) << "ended from outside: it ran on";
                EXPECT_EQ(err.rfind(std::string(program.name) + ": " + machine.unknown + " " + option + "\n" +
                                        machine.usage + " " + program.name,
                                    0),
                          0u)
                    << err;
                EXPECT_EQ(bvtest::FilesBelow("work"), folderBefore);
                EXPECT_EQ(bvtest::FilesBelow("home"), homeBefore);
                fs::remove_all("work");
                fs::remove_all("home");
            }
}

}  // namespace
