#include "results/screens/exchange/MediaExchange.h"

#include "foundation/files/BVIniFile.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"

#include <cstdio>

namespace results {
namespace {

std::string NameFileName(const std::string& folder, int startNr)
{
    char name[32];
    std::snprintf(name, sizeof name, "N%05d.txt", startNr);
    return platform::JoinSystemPath(folder, name);
}

void Copy(const std::string& from, const std::string& to, std::vector<std::string>& failed)
{
    if (platform::CopyFile(from, to, true) != 0)
        failed.push_back(to);
}

}  // namespace

std::string ResultFileName(const std::string& folder, const MediaRelay& relay, int lane)
{
    char name[48];
    std::snprintf(name, sizeof name, "%sR%03d%02d.txt", relay.prefix.c_str(), relay.relay, lane);
    return platform::JoinSystemPath(folder, name);
}

std::vector<std::string> ExportNamesToMedium(const MediaRelay& relay, const std::string& medium,
                                             const std::string& sponsor)
{
    std::vector<std::string> failed;
    // The range control's media import looks for the sponsor file beside the
    // result and name files, so it goes into the folder, not before its name.
    if (!sponsor.empty() && platform::FileExists(sponsor))
        Copy(sponsor, platform::JoinSystemPath(medium, "sponsor.txt"), failed);
    for (int lane = relay.firstLane; lane <= relay.lastLane; ++lane) {
        const std::string source = ResultFileName(relay.bvFolder, relay, lane);
        CBVIniFile ini;
        if (ini.OpenRead(source) != 0)
            continue;
        const int startNr = ini.GetInt("Def", "StartNr", 0);
        if (startNr < 1)
            continue;
        Copy(source, ResultFileName(medium, relay, lane), failed);
        Copy(NameFileName(relay.bvFolder, startNr), NameFileName(medium, startNr), failed);
    }
    return failed;
}

int ImportResultsFromMedium(const MediaRelay& relay, const std::string& medium, int series)
{
    int merged = 0;
    for (int lane = relay.firstLane; lane <= relay.lastLane; ++lane) {
        const std::string source = ResultFileName(medium, relay, lane);
        if (!platform::HasArchiveFlag(source))
            continue;
        CBVIniFile in;
        if (in.OpenRead(source) != 0)
            continue;
        CBVIniFile out;
        for (const char* key : {"Target", "TargetID", "TargetIDDef"}) {
            const std::string value = in.GetString("Def", key, "");
            if (!value.empty())
                out.PutString("Def", key, value);
        }
        bool any = false;
        for (int j = 1; j <= series; ++j) {
            const std::string n = std::to_string(j);
            const std::string values = in.GetString("Res", "Ser" + n, "");
            if (values.empty())
                continue;
            any = true;
            out.PutString("Res", "Ser" + n, values);
            for (const char* field : {"X", "Y", "T"})
                out.PutString("Res", field + n, in.GetString("Res", field + n, ""));
        }
        if (!any)
            continue;
        // The mark goes only once the results are safe in the BV folder.
        if (out.Write(ResultFileName(relay.bvFolder, relay, lane)) != 0)
            continue;
        platform::SetArchiveFlag(source, false);
        ++merged;
    }
    return merged;
}

}  // namespace results
