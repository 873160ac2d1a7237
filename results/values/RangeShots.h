#pragma once
// What the range last delivered for the cards the office corrected by hand:
// Range%d.bvd beside the event's Res%d.bvd, a record per corrected card in
// the result card's own layout. The card holds the corrections; this file
// holds what the range said of each shot, so that a file the range sends
// again (its "send" rewrites every lane's file of a relay) replaces only the
// shots it changed since, and a correction of a shot it sends unchanged stays.
// Cards never typed on have no record here: the card itself is what the
// range delivered.
#include "foundation/files/BVFileEx.h"
#include "results/values/ResultRecord.h"

#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>

namespace results {

class RangeShots {
public:
    // (series, shot) -> the shot as the range delivered it.
    using Shots = std::map<std::pair<int, int>, ShotEntry>;
    static constexpr int16_t kVersion = 1;

    // How the file is opened: every data file of the results program opens
    // through one door, which names a damaged or newer file to the office
    // once and writes nothing into it. That door, in a folder above this
    // one, puts itself here; without it the file is opened plainly. With
    // `write` a missing file is made. Whether the file is open.
    using Opener = bool (*)(CBVFileEx& file, const std::string& path, bool write);
    static void SetOpener(Opener opener);
    // Whether a path names a file of this kind ("Range1.bvd").
    static bool IsRangeShotsFile(const std::string& path);

    RangeShots();
    ~RangeShots();
    RangeShots(const RangeShots&) = delete;
    RangeShots& operator=(const RangeShots&) = delete;

    // The file of event n beside the result file at resultPath.
    static std::string PathFor(const std::string& resultPath, int event);

    // The range's shots of card (relay, target) as last kept: true when the
    // file holds the card, false when it does not (or cannot be read: the
    // caller then knows nothing of the range's shots).
    bool Read(const std::string& path, int relay, int target, Shots& shots);
    // Opens the file to read, once for the path, when a corrected card is
    // shown: a damaged one is named to the office then, not first when the
    // range sends the card again and the correction is already at stake.
    void Look(const std::string& path);
    // Keeps the shots for the card, the file made when missing; 0, or the
    // write's failure (logged).
    int Write(const std::string& path, int relay, int target, const Shots& shots);

    // Every shot a card (or a record of this file) holds, by series and shot.
    static Shots FromCard(const ResultRecord& card);
    static ResultRecord ToCard(int relay, int target, const Shots& shots);
    // The range sent the same shot: value, place and time.
    static bool Same(const ShotEntry& a, const ShotEntry& b);
    static bool Same(const Shots& a, const Shots& b);

private:
    bool Use(const std::string& path, bool create);

    std::unique_ptr<CBVFileEx> m_file;
    std::string m_path;
    std::string m_looked;  // the path Look last opened or tried
    bool m_open = false;
    bool m_writable = false;  // opened to write, not only to read
};

}  // namespace results
