/*
 * Moves a relay's exchange files between the BV folder and a removable medium, lane by lane from
 * the first lane to the last. Export copies a sponsor file and, for each lane whose result file
 * names a shooter, that file and the shooter's name file; copies that fail are returned by target
 * path. Import takes only medium files that still carry the archive flag, writes their target keys
 * and non-empty series into a new result file in the BV folder, and clears the flag once that
 * write succeeds. A lane is then skipped on later imports until its file's flag is set again.
 */
#include "results/screens/exchange/MediaExchange.h"

#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/files/BVIniFile.h"
#include "platform/files/ArchiveFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"


namespace results {
namespace {

std::string NameFileName(const std::string& folder, int startNr)
{
    return platform::JoinSystemPath(folder, ExchangeFiles::NameFileName(startNr));
}

void Copy(const std::string& from, const std::string& to, std::vector<std::string>& failed)
{
    // A failed copy is recorded and the export goes on with the next file.
    if (platform::CopyFile(from, to, true) != 0)
        failed.push_back(to);
}

}  // namespace

std::string ResultFileName(const std::string& folder, const MediaRelay& relay, int lane)
{
    return platform::JoinSystemPath(folder, ExchangeFiles::ResultFileName(relay.prefix, relay.relay, lane));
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
        // A lane without a readable result file is skipped and not reported as failed.
        if (ini.OpenRead(source) != 0)
            continue;
        const int startNr = ini.GetInt(ExchangeFiles::kStartNr, 0);
        // A start number below 1 means no shooter on the lane; neither its result nor a name file
        // is copied.
        if (startNr < 1)
            continue;
        Copy(source, ResultFileName(medium, relay, lane), failed);
        // The name file is found by the start number read from the lane's result file.
        Copy(NameFileName(relay.bvFolder, startNr), NameFileName(medium, startNr), failed);
    }
    return failed;
}

int ImportResultsFromMedium(const MediaRelay& relay, const std::string& medium, int series)
{
    int merged = 0;
    for (int lane = relay.firstLane; lane <= relay.lastLane; ++lane) {
        const std::string source = ResultFileName(medium, relay, lane);
        // A file without the archive flag was already merged or never changed, so it is not read.
        if (!platform::HasArchiveFlag(source))
            continue;
        CBVIniFile in;
        if (in.OpenRead(source) != 0)
            continue;
        CBVIniFile out;
        // Only the three target keys are carried over, and only when they are non-empty.
        for (IniKey at : {ExchangeFiles::kTarget, ExchangeFiles::kTargetId, ExchangeFiles::kTargetIdDef}) {
            const std::string value = in.GetString(at, "");
            if (!value.empty())
                out.PutString(at, value);
        }
        bool any = false;
        const std::string_view section = ExchangeFiles::kSeriesSection;
        // Series 1 to series: an empty series is skipped; for a present one its X, Y and time keys
        // are written even when empty.
        for (int j = 1; j <= series; ++j) {
            const std::string values = in.GetString(section, ExchangeFiles::SeriesKey(j), "");
            if (values.empty())
                continue;
            any = true;
            out.PutString(section, ExchangeFiles::SeriesKey(j), values);
            for (const std::string& key : {ExchangeFiles::SeriesXKey(j), ExchangeFiles::SeriesYKey(j),
                                           ExchangeFiles::SeriesTimeKey(j)})
                out.PutString(section, key, in.GetString(section, key, ""));
        }
        // A lane with no series is not written, and its flag stays set for the next import.
        if (!any)
            continue;
        // The mark goes only once the results are safe in the BV folder.
        if (out.Write(ResultFileName(relay.bvFolder, relay, lane)) != 0)
            continue;
        platform::SetArchiveFlag(source, false);
        // The return value counts lanes written and unflagged, not series.
        ++merged;
    }
    return merged;
}

}  // namespace results
