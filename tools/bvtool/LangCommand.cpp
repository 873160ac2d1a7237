// bvtool lang: the text of one key in one language of a language file.
#include "Command.h"

#include "foundation/settings/LanguageTable.h"
#include "platform/files/FileSystem.h"

#include <cstdio>

namespace bvtool {
namespace {

int RunLang(const Args& args)
{
    if (args.size() != 3)
        return Fail("usage: bvtool lang FILE CODE KEY");
    std::string path = ToFile(args[0]);
    // The language code is checked before the file, so an unknown code is reported even when the
    // file is missing.
    if (CLanguageTable::ColumnOf(args[1]) < 0)
        return Fail("unknown language code '" + args[1] + "' (NO, DK, SE, EN, US, DE)");
    // A missing file and an unreadable one give different messages.
    if (!platform::FileExists(path))
        return Fail("no file " + args[0]);
    CLanguageTable table;
    // Only the column for the given code is loaded, and a negative result means failure.
    if (table.Load(path, args[1]) < 0)
        return Fail("cannot read " + args[0]);
    // A missing key is checked for first, so it ends as an error instead of printing whatever
    // GetText returns.
    if (!table.Contains(args[2]))
        return Fail("no text for " + args[2] + " in " + args[1]);
    std::printf("%s\n", ToScreen(table.GetText(args[2])).c_str());
    return 0;
}

[[maybe_unused]] const bool registeredLang = Register(
    {"lang", "bvtool lang FILE CODE KEY", "the text of a key in one language (NO, DK, SE, EN, DE) of a .bvt file",
     &RunLang});

}  // namespace
}  // namespace bvtool
