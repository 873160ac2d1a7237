/*
 * Keeps the table of bvtool's subcommands, which each command file fills through Register while
 * static objects are initialised; main looks its first argument up in that table and runs the
 * entry through RunCommand. Fail and RunCommand report write refusals gathered by the platform
 * layer, ahead of or after a command's own outcome, and turn them into a nonzero status. Hooks
 * added with KeepBetweenLines run in the order they were added each time AfterBatchLine is called,
 * and the InBatch flag tells commands whether they run as one line of a batch. ToFile and ToScreen
 * convert text between UTF-8 and code page 1252.
 */
#include "Command.h"

#include "foundation/settings/ProgramUsage.h"
#include "platform/files/WriteRefusals.h"
#include "platform/system/Codepage.h"
#include "results/data/WriteRefusalText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace bvtool {
namespace {

// A function-local static, so Register calls made from other files' static initialisers find the
// map already built, whatever order the files are initialised in.
std::map<std::string, Command>& Registry()
{
    static std::map<std::string, Command> commands;
    return commands;
}

// Function-local for the same reason as Registry: hooks are added from static initialisers in
// other files.
std::vector<void (*)(bool)>& LineHooks()
{
    static std::vector<void (*)(bool)> hooks;
    return hooks;
}

bool g_inBatch = false;

// What an option the tool does not know is answered with; `bvtool help`
// lists the commands themselves, in English.
const ProgramUsage kToolUsage = {
    "usage: bvtool COMMAND [ARGUMENTS...]\n"
    "  inspects and edits the files of a range and its programs; bvtool help lists every command.",
    "bruk: bvtool KOMMANDO [ARGUMENTER...]\n"
    "  ser på og endrer filene til en bane og programmene dens; bvtool help viser alle kommandoene.",
    "brug: bvtool KOMMANDO [ARGUMENTER...]\n"
    "  viser og retter filerne for en bane og dens programmer; bvtool help viser alle kommandoer.",
    "användning: bvtool KOMMANDO [ARGUMENT...]\n"
    "  visar och ändrar filerna för en bana och dess program; bvtool help visar alla kommandon.",
    "Aufruf: bvtool BEFEHL [ARGUMENTE...]\n"
    "  zeigt und ändert die Dateien eines Stands und seiner Programme; bvtool help listet alle Befehle.",
};

// Walks the map in key order, so commands are listed sorted by name, each as its usage text
// followed by an indented summary.
int Help(const Args&)
{
    std::printf("bvtool: inspects and edits the files of a range and its programs.\n\n");
    for (const auto& [name, command] : Registry()) {
        std::printf("%s\n", command.usage);
        std::printf("    %s\n", command.summary);
    }
    return 0;
}

[[maybe_unused]] const bool registeredHelp = Register({"help", "bvtool help", "lists every subcommand", &Help});

}  // namespace

// Assigning by name means a second registration under the same name replaces the first. It always
// returns true so that its call can initialise a namespace-scope constant.
bool Register(const Command& command)
{
    Registry()[command.name] = command;
    return true;
}

bool InBatch() { return g_inBatch; }
void SetInBatch(bool inBatch) { g_inBatch = inBatch; }

// Hooks are only ever appended; the same function added twice runs twice per line.
bool KeepBetweenLines(void (*afterLine)(bool batchEnds))
{
    LineHooks().push_back(afterLine);
    return true;
}

void AfterBatchLine(bool batchEnds)
{
    for (auto hook : LineHooks())
        hook(batchEnds);
}

const Command* FindCommand(const std::string& name)
{
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

namespace {

void TellRefused(const std::vector<platform::WriteRefusal>& refused)
{
    std::fprintf(stderr, "bvtool: %s\n",
                 ToScreen(results::WriteRefusalMessage(refused, results::TextCommandNotDone())).c_str());
}

}  // namespace

// Pending write refusals win over the message, since they say why the command failed. The result
// is always 1, so callers can write return Fail(...).
int Fail(const std::string& message)
{
    const std::vector<platform::WriteRefusal> refused = platform::TakeWriteRefusals();
    if (!refused.empty())
        TellRefused(refused);
    else
        std::fprintf(stderr, "bvtool: %s\n", message.c_str());
    return 1;
}

// A command that returns 0 but had a write refused during its run still exits with 1; a nonzero
// status of its own is kept as it is.
int RunCommand(const Command& command, const Args& args)
{
    platform::WriteRefusalWatch watch;
    const int rc = command.run(args);
    if (!watch.Any())
        return rc;
    TellRefused(watch.Take());
    return rc != 0 ? rc : 1;
}

std::string ToFile(const std::string& utf8) { return platform::Utf8ToCp1252(utf8); }
std::string ToScreen(const std::string& cp1252) { return platform::Cp1252ToUtf8(cp1252); }

bool ParseInt(const std::string& text, long& value)
{
    // Checked first because strtol on an empty string leaves end at the terminator, which would
    // otherwise pass as the number 0.
    if (text.empty())
        return false;
    // Cleared so that an ERANGE left by earlier code is not taken for an overflow of this text. An
    // overlong number sets ERANGE and is refused, and so is trailing text such as "12x".
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace bvtool

int main(int argc, char** argv)
{
    using namespace bvtool;
    if (argc < 2)
        return Help({}) == 0 ? 2 : 2;
    std::string name = argv[1];
    // -h and --help become the help command. Any other argument starting with '-' is answered with
    // the tool's usage, while a lone '-' is looked up as a command name.
    if (name == "--help" || name == "-h")
        name = "help";
    else if (name.size() > 1 && name[0] == '-')
        return RefuseOption("bvtool", name, kToolUsage);
    auto it = Registry().find(name);
    if (it == Registry().end())
        return Fail("unknown command '" + name + "' (see 'bvtool help')");
    // The command sees only the arguments after its own name.
    Args args(argv + 2, argv + argc);
    return RunCommand(it->second, args);
}
