#pragma once
// A program's usage for --help and for an option it does not know, in the
// machine's language when it is one of the five, else in English. Said
// before the program has a profile or a working folder, so it reads neither.
#include "foundation/settings/LanguageTable.h"

#include <string>

// The usage in each language, as the terminal shows it (UTF-8).
struct ProgramUsage {
    const char* english;
    const char* norwegian;
    const char* danish;
    const char* swedish;
    const char* german;

    const char* InMachineLanguage() const
    {
        const std::string code = CLanguageTable::MachineLanguage();
        if (code == "NO")
            return norwegian;
        if (code == "DK")
            return danish;
        if (code == "SE")
            return swedish;
        if (code == "DE")
            return german;
        return english;
    }
};
