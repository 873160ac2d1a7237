/*
 * Gives each program's command-line messages in five languages: a CommandText holds one text per
 * language, In picks one by language code, With fills its "%s" places in turn, and RefuseOption
 * puts these together for an unknown option.
 */
#include "foundation/settings/ProgramUsage.h"

#include "foundation/settings/LanguageTable.h"

#include <cstdio>

namespace {

const CommandText kUnknownOption = {"unknown option %s", "ukjent valg %s", "ukendt tilvalg %s", "okänd flagga %s",
                                    "unbekannte Option %s"};

}  // namespace

namespace CommandLines {
const CommandText kNeedsValue = {"%s needs a value", "%s trenger en verdi", "%s kræver en værdi",
                                 "%s behöver ett värde", "%s braucht einen Wert"};
const CommandText kNoFolder = {"no folder %s", "ingen mappe %s", "ingen mappe %s", "ingen mapp %s",
                               "kein Ordner %s"};
const CommandText kNotWritten = {"not written: %s", "ikke skrevet: %s", "ikke skrevet: %s", "inte skriven: %s",
                                 "nicht geschrieben: %s"};
}  // namespace CommandLines

// Any code that is not "NO", "DK", "SE" or "DE" ends here, so "EN", an empty code and an unknown
// code all give English.
const char* CommandText::In(const std::string& code) const
{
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

const char* CommandText::InMachineLanguage() const { return In(CLanguageTable::MachineLanguage()); }

// Fills each "%s" with the next word. Once the words run out, any further "%s" stays as it is, and
// words left over are dropped. For example, kNeedsValue.With("NO", {"--folder"}) gives "--folder
// trenger en verdi".
std::string CommandText::With(const std::string& code, std::initializer_list<std::string> words) const
{
    const std::string text = In(code);
    std::string out;
    auto word = words.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%s") == 0 && word != words.end()) {
            out += *word++;
            // Steps past the 's' as well, so the two characters of "%s" are consumed together.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int RefuseOption(const char* program, const std::string& option, const ProgramUsage& usage)
{
    // Uses the machine's language rather than a profile, since an unknown option is refused before
    // the program has a profile.
    const std::string code = CLanguageTable::MachineLanguage();
    std::fprintf(stderr, "%s: %s\n%s\n", program, kUnknownOption.With(code, {option}).c_str(), usage.In(code));
    return 2;
}
