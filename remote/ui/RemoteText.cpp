#include "remote/ui/RemoteText.h"

#include "foundation/settings/ProgramText.h"
#include "platform/system/TextTable.h"
#include "foundation/comp/FileFaults.h"

namespace RemoteText {
namespace {

ProgramText& Texts() { return ProgramTextOf("BVRemote", kFile); }

}  // namespace

platform::ProfileStore& Profile() { return Texts().Profile(); }

void SetProfile(platform::ProfileStore* profile) { Texts().SetProfile(profile); }

std::string LanguageCode() { return Texts().LanguageCode(); }

void Load(const std::string& code)
{
    Texts().LoadTable(Texts().LanguageOr(code));
    Texts().Use();
}

void LoadForCommand(const std::vector<std::string>& elsewhere)
{
    ProgramText& texts = Texts();
    const std::string code = texts.LanguageCode();
    if (texts.LoadTable(code) < 0 || texts.Table().GetCount() == 0)
        for (const std::string& file : elsewhere)
            if (texts.Table().Load(file, code) >= 0 && texts.Table().GetCount() > 0)
                break;
    texts.Use();
}

std::string DamagedFile(const std::string& fileAndFault, bool oneLine)
{
    // What to do about the file, by AdviceFor's kinds.
    const char* advice[] = {"IDS_DAMAGED_DO", "IDS_NEWER_DO", "IDS_NO_RIGHT_DO", "IDS_NOT_A_FILE_DO",
                            "IDS_TOO_LARGE_DO"};
    const std::string what = platform::TextOfKey(advice[static_cast<int>(AdviceFor(fileAndFault))]);
    const std::string named = FaultInWords(fileAndFault, [](const char* key) { return platform::TextOfKey(key); });
    // Without its texts (no language file) the line is the file and its
    // fault alone, with no gap where a text would stand.
    std::string text = platform::TextOfKey("IDS_DAMAGED");
    if (!text.empty())
        text += oneLine ? " " : "\n";
    text += named;
    if (!what.empty())
        text += (oneLine ? ". " : "\n\n") + what;
    return text;
}

}  // namespace RemoteText
