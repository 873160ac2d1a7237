#pragma once
// A subcommand of bvtool. Each one registers itself from its own file:
//
//   const bool registeredDump = bvtool::Register({"dump", "dump FILE", "...", &RunDump});
//
// The files compile in batches, several to a unit: what a file keeps to
// itself (the flag above, its helpers) carries a name no other file uses.
//
// Arguments and output are UTF-8; texts stored in the system's files are
// Windows-1252 and are converted on the way in and out.
#include <string>
#include <vector>

namespace bvtool {

using Args = std::vector<std::string>;

struct Command {
    const char* name;      // first word on the command line
    const char* usage;     // one or more lines, each a full call
    const char* summary;   // what it does, one line
    int (*run)(const Args& args);  // args after the name; returns the exit status
};

bool Register(const Command& command);
// The registered command of that name; null when there is none.
const Command* FindCommand(const std::string& name);

// Writes "bvtool: <message>" on standard error and returns 1, so that a
// command can end with `return Fail("...")`. When the disk or the system
// refused a write of the command, the message says instead, in BVRes's
// words, which files could not be written and why.
int Fail(const std::string& message);
// Runs a command: a write refused in it and not told by it is told once at
// its end, and makes it fail.
int RunCommand(const Command& command, const Args& args);

// Text conversions between the command line (UTF-8) and the files (1252).
std::string ToFile(const std::string& utf8);
std::string ToScreen(const std::string& cp1252);

// Parses a whole decimal number; false when the text is not one.
bool ParseInt(const std::string& text, long& value);

// True while `bvtool batch` runs its lines: a command may then keep what it
// opened for the next line that works on the same files.
bool InBatch();
void SetInBatch(bool inBatch);
// What a command keeps between the lines of a batch is let go by its hook,
// which the batch calls after every line (batchEnds false) and once at its
// end (true). Returns true, for registering from a static initialiser.
bool KeepBetweenLines(void (*afterLine)(bool batchEnds));
void AfterBatchLine(bool batchEnds);

// Starts Qt on the off-screen platform for the commands that draw or measure
// with the window kit's fonts; only Qt's failures reach standard error. True
// when this call started it, false when it was running already.
bool StartQt();

}  // namespace bvtool
