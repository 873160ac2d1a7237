#pragma once
// One relay's exchange files carried between the BV folder and a folder on a
// removable medium, for a range control that shares no folder with BVRes:
// the result files (they hold the start numbers) and name files out, the
// series the range shot merged back into the BV folder's result files, from
// where the worker imports them.
#include <string>
#include <vector>

namespace results {

struct MediaRelay {
    std::string bvFolder = ".\\BV";
    std::string prefix;  // the event's file prefix
    int relay = 0;       // the relay number of the file names
    int firstLane = 0;
    int lastLane = 0;
};

// The result file of the relay's lane in `folder`.
std::string ResultFileName(const std::string& folder, const MediaRelay& relay, int lane);

// Copies sponsor.txt (when `sponsor` names a file that is there) into the
// medium folder, then each lane's result file and its shooter's name file,
// overwriting; lanes without a start number are skipped. The targets that
// could not be written, in the order tried; the copy goes on past them.
std::vector<std::string> ExportNamesToMedium(const MediaRelay& relay, const std::string& medium,
                                             const std::string& sponsor);

// Merges the result files of the medium that carry the archive mark into the
// BV folder's: [Def] Target, TargetID and TargetIDDef when given, and of
// each series 1..series with a value its Ser, X, Y and T. A medium file's
// mark is cleared only once its merge was written, so a failed write leaves
// it for the next import. The number of lanes merged.
int ImportResultsFromMedium(const MediaRelay& relay, const std::string& medium, int series);

}  // namespace results
