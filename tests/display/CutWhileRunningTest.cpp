// A file of a running range cut while the display shows it (a copy that
// failed half-way, a disk that lost its end): at the display's usual pace
// (shots looked at every half second, settings every 15 s) the picture gives
// way to the message screen within one look at the shots, shows no place or
// sum read from what is left of the range, names the file once in the log,
// and shows the range again by itself once the file is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "FileDamage.h"
#include "TextLines.h"

namespace bvtest {
namespace cut_while_running {

// The panels as the loop has them drawn: a panel drawn without a message
// shows its lane's place.
class PanelPort : public RecordingPort {
public:
    void DrawPanel(CVisTarget& t) override
    {
        if (!t.HasError())
            drawn.push_back({t.lane, t.values[CVisTarget::kValPlace].number});
    }
    void RedrawAll() override { redrawn = true; }
    struct Drawn {
        int lane;
        int place;
    };
    std::vector<Drawn> drawn;
    bool redrawn = false;
};

constexpr int kLanes = 10;
// Each lane's ten shots sum to these; lane 1 is the weakest, and its shot
// list is the first record of Shot.BVD, the only one a cut after it keeps.
int TotalOf(int lane) { return lane == 1 ? 79 : 80 + lane; }
int PlaceOf(int lane)
{
    int place = 1;
    for (int other = 1; other <= kLanes; ++other)
        if (TotalOf(other) > TotalOf(lane))
            ++place;
    return place;
}

struct Case {
    const char* name;
    const char* file;
    FileDamage damage;
    size_t keep;  // bytes kept of the file; 0: cut by half a record
    size_t recordSize;
    const char* named;
};

class CutWhileRunningTest : public InTempFolder {
protected:
    void SetUp() override
    {
        range = std::make_unique<RangeFolder>("R1");
        for (int lane = 1; lane <= kLanes; ++lane)
            range->Card(1, lane);
        // The lists in lane order: lane 1's is the first record.
        for (int k = 0; k < 10; ++k)
            for (int lane = 1; lane <= kLanes; ++lane) {
                const int total = TotalOf(lane);
                range->Shot(1, lane, 1, 100 * (total / 10 + (k < total % 10 ? 1 : 0)));
            }
        DisplayFiles::Event(1, "Bane 1", "R1");
        // Faces of lanes 1-4 (the others ranked from the files) and a list
        // of all ten, with places, three seconds each.
        DisplayFiles::Picture(1, "Skiver", {{1}, {2}, {3}, {4}}, {{VisItems::kShowPlace, 1}});
        std::vector<Slot> rows;
        for (int lane = 1; lane <= kLanes; ++lane)
            rows.push_back({lane, 1, 2});
        DisplayFiles::Picture(2, "Liste", rows, {{VisItems::kShowPlace, 1}});
        DisplayFiles::Profile({{1, 3}, {2, 3}});
    }

    // One tick; the range control moves lane 1's active record every round
    // of the display's looks, as a running range does.
    void Tick()
    {
        ActiveRecord a;
        // A lane file that does not read is left alone, as the range control leaves it.
        if (++ticks % kShotTicks == 0 && range->data.ReadActive(1, a) == 0)
            range->Series(1, 1);
        display.Tick();
    }
    // Ticks until the picture shows every panel with its place.
    bool PlacesShown(int most)
    {
        for (int i = 0; i < most; ++i) {
            display.port.drawn.clear();
            Tick();
            CVisPicture& pic = display.Picture();
            if (!pic.HasError() && !pic.targets.empty() &&
                std::ranges::all_of(pic.targets, [](const auto& t) {
                    return !t->HasError() && t->values[CVisTarget::kValPlace].number == PlaceOf(t->lane);
                }))
                return true;
        }
        return false;
    }
    // Every panel drawn since the last look shows the place of the whole range.
    void ExpectPlacesOfTheWholeRange()
    {
        for (const auto& d : display.port.drawn)
            EXPECT_EQ(d.place, PlaceOf(d.lane)) << "lane " << d.lane;
        display.port.drawn.clear();
    }

    static constexpr int kShotTicks = 5;  // the default half second
    std::unique_ptr<RangeFolder> range;
    struct PanelDisplay {
        PanelPort port;
        CVisData data;
        DisplayLoop loop{data, port};
        PanelDisplay()
        {
            // BVVis.ini's defaults: settings every 15 s, shots every 0.5 s.
            loop.OnFirstFocus({150, 150, kShotTicks, 10});
            loop.answerWithinMs = kTestLookWaitMs;
        }
        void Tick() { loop.DisplayTick(); }
        CVisPicture& Picture() { return *data.current; }
    } display;
    int ticks = 0;
};

TEST_F(CutWhileRunningTest, TheMessageScreenWithinOneLookNoPlaceOneLogLineAndBackWhenWhole)
{
    const Case cases[] = {
        {"Shots", "R1/Comp1/Shot.BVD", FileDamage::CutMidRecord, 8 + CDataComp::kShotSize + 100, CDataComp::kShotSize,
         "Can't read R1\\Comp1\\Shot.BVD: truncated (last record 100 of 13254 bytes)"},
        {"Cards", "R1/Comp1/Card.BVD", FileDamage::CutMidRecord, 0, CDataComp::kCardSize,
         "Can't read R1\\Comp1\\Card.BVD: truncated (last record 27 of 54 bytes)"},
        {"Lanes", "R1/Comp1/Active.BVD", FileDamage::CutMidRecord, 0, CDataComp::kActiveSize,
         "Can't read R1\\Comp1\\Active.BVD: truncated (last record 6 of 12 bytes)"},
    };
    display.port.byCountdown = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int picture : {1, 2}) {
            SCOPED_TRACE(picture == 1 ? "faces" : "list");
            ASSERT_TRUE(PlacesShown(400));
            // The picture that shows (the pictures change every 3 s).
            while (display.Picture().number != picture || ticks % kShotTicks == kShotTicks - 1)
                ASSERT_TRUE(PlacesShown(100));
            ExpectPlacesOfTheWholeRange();
            const std::string whole = TempFolder::Read(c.file);
            const size_t logBefore = Occurrences(TempFolder::Read("BVLog.txt"), c.named);

            std::string cut = whole;
            cut.resize(c.keep ? c.keep : whole.size() - c.recordSize / 2);
            TempFolder::Write(c.file, cut);
            display.port.calls.clear();
            int looked = 0;
            while (looked <= kShotTicks && !display.Picture().ShowsDamage()) {
                Tick();
                ++looked;
                ExpectPlacesOfTheWholeRange();
            }
            EXPECT_TRUE(display.Picture().ShowsDamage()) << "after " << looked << " ticks";
            EXPECT_LE(looked, kShotTicks);
            EXPECT_NE(std::ranges::find(display.port.calls, "message"), display.port.calls.end());
            // Shown for a while (the picture would change meanwhile): no
            // panel, the one log line.
            for (int i = 0; i < 60; ++i) {
                Tick();
                EXPECT_TRUE(display.port.drawn.empty()) << "a panel drawn at tick " << i;
                ASSERT_TRUE(display.Picture().ShowsDamage()) << "at tick " << i;
            }
            const std::string log = TempFolder::Read("BVLog.txt");
            EXPECT_EQ(Occurrences(log, c.named) - logBefore, 1u) << log;
            EXPECT_EQ(Occurrences(log, "IDS_ERROR_NOSHOTFILE"), 0u) << log;
            EXPECT_EQ(Occurrences(log, "IDS_ERROR_NOCARD"), 0u) << log;

            // Whole again: the range shows by itself, with its places.
            TempFolder::Write(c.file, whole);
            EXPECT_TRUE(PlacesShown(40)) << "back within 4 s";
            ExpectPlacesOfTheWholeRange();
        }
    }
}

}  // namespace cut_while_running
}  // namespace bvtest
