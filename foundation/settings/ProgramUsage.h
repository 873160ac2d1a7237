#pragma once
// What a program says on its command line: its usage for --help, an option
// it does not know, and the lines of its commands, in the user's language
// when it is one of the five, else in English. Said before the program has
// a profile or a working folder, so it reads neither.
#include <initializer_list>
#include <string>

// A text in each language, as the terminal shows it (UTF-8). A line's "%s"
// stands for what it names, filled in turn by With.
struct CommandText {
    const char* english;
    const char* norwegian;
    const char* danish;
    const char* swedish;
    const char* german;

    // The text of a language code ("NO", "DK", "SE", "EN", "DE"); English for any other.
    const char* In(const std::string& code) const;
    // In the language this machine is set to (CLanguageTable::MachineLanguage).
    const char* InMachineLanguage() const;
    // The text in that language, each "%s" in turn replaced by a word given.
    std::string With(const std::string& code, std::initializer_list<std::string> words) const;
};

// The usage lines of --help.
using ProgramUsage = CommandText;

// Lines the programs' commands share.
namespace CommandLines {
extern const CommandText kNeedsValue;  // "%s needs a value"
extern const CommandText kNoFolder;    // "no folder %s"
extern const CommandText kNotWritten;  // "not written: %s"
}  // namespace CommandLines

// "PROGRAM: unknown option OPTION" and the usage on standard error, in the
// machine's language; the status a program ends with then (2).
int RefuseOption(const char* program, const std::string& option, const ProgramUsage& usage);
