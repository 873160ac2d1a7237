// The pictures as the audience sees them, drawn by BVVis --render from a
// range with names, shots and figures: the screenshots of the display.
#include "ScopedEnv.h"
#include "RenderFixture.h"
#include "ScreenPictures.h"

#include <filesystem>

#include "display/layout/PanelTexts.h"
#include "display/ui/DisplayText.h"
#include "platform/system/Codepage.h"
#include "platform/system/TextTable.h"

namespace bvtest {
namespace {

const char* const kNames[] = {"Kari Nordmann", "Ola Hansen", "Ingrid Berg", "Per Dahl", "Åse Lien",
                              "Jon Moen", "Liv Haugen", "Nils Bakke", "Sigrid Ås", "Tor Lunde"};
const char* const kClubs[] = {"Brevandi", "Nordfjell", "Østmark", "Vestby"};

class ScreensTest : public InTempFolder {
protected:
    // The display\'s own profile (its language) stays in the test\'s folder.
    bvtest::ScopedEnv configHome{"XDG_CONFIG_HOME", folder.Path()};
    void SetUp() override
    {
        ASSERT_EQ(platform::CopyFile(std::string(BV_BINARY_DIR) + "/lang/BVView.bvt", "BVView.bvt"), 0);
    }
    // A card of (relay 1, lane) on a target type.
    static void Card(RangeFolder& range, int lane, int type)
    {
        CardRecord card;
        CDataComp::ClearCard(card);
        card.relay = 1;
        card.lane = static_cast<int16_t>(lane);
        card.valueSystem = 1;
        card.targetType = static_cast<uint8_t>(type);
        ASSERT_GE(range.data.GetCard(card, 1), 0);
    }
    static void Shot(RangeFolder& range, int lane, double x, double y, int type)
    {
        CTargetTypes types;
        ShotRecord s;
        std::memset(&s, 0, sizeof s);
        s.state = CDataComp::kSlotShot;
        s.flags = static_cast<uint16_t>(CDataComp::kFlagFromTarget | 0x80);
        s.x = static_cast<int32_t>(std::lround(x * 1000));
        s.y = static_cast<int32_t>(std::lround(y * 1000));
        s.value = static_cast<int16_t>(types.Score(x, y, type, types.GetBulletRadius(type)));
        s.series = 1;
        s.temperature = 12700;
        ASSERT_GT(range.data.AddShot(1, lane, s, nullptr, 100, 0), 0);
    }
};

TEST_F(ScreensTest, PicturesAsTheAudienceSeesThem)
{
    RangeFolder range("R1");
    platform::CreateFolders("R1/X");
    {
        CBVConfig rs;
        rs.Open("R1\\BVLeder.bvc", 1);
        rs.WriteLong(1, 1, 570, "X");
    }
    // Forty shooters with names and a few shots each on lanes 1..40.
    for (int lane = 1; lane <= 40; ++lane) {
        Card(range, lane, 1);
        char text[300];
        std::snprintf(text, sizeof text, "[Def]\r\nStartNr=%d\r\n", 100 + lane);
        TempFolder::Write("R1/X/H1R001" + std::string(lane < 10 ? "0" : "") + std::to_string(lane) + ".txt", text);
        std::snprintf(text, sizeof text, "[Shooter]\r\nName=%s\r\nClub=%s\r\n[H1]\r\nClass=%s\r\n",
                      platform::Ansi(kNames[lane % 10]).c_str(), platform::Ansi(kClubs[lane % 4]).c_str(),
                      lane % 3 ? "Senior" : "Junior");
        TempFolder::Write("R1/X/N00" + std::to_string(100 + lane) + ".txt", text);
        const int shots = 3 + lane % 6;
        for (int k = 0; k < shots; ++k) {
            const double d = 10 + (lane * 7 + k * 23) % 110;
            const double a = (lane * 40 + k * 137) * M_PI / 180;
            Shot(range, lane, d * std::cos(a), d * std::sin(a), 1);
        }
    }
    // Figures: an elk and a roe deer, each with a shot off its rings (so
    // the whole animal shows), and two field figures.
    const int figures[][2] = {{41, 33}, {42, 34}, {43, 64}, {44, 85}};
    for (const auto& f : figures) {
        Card(range, f[0], f[1]);
        Shot(range, f[0], 40, 60, f[1]);
        Shot(range, f[0], -30, -10, f[1]);
    }
    Shot(range, 41, -350, 150, 33);
    Shot(range, 42, 250, -120, 34);
    // Long Nordic names and clubs beside their class and category: each text
    // stays in its own box, smaller or cut short with dots.
    const char* const longNames[][4] = {{"Åsmund Ødegård-Bjørnstad", "Ærø & Søndre Skytterlag", "V55", "Åpen"},
                                        {"Kristin Sæther", "Øvre Årdal Skyttarlag", "Senior", "Kvinner"},
                                        {"Bjørn Åge Lie", "Sør-Østerdal skyttersamlag", "Junior", "Rekrutt"},
                                        {"Märta Fjällström", "Fjällbacka Skytteförening", "V65", "Damer"}};
    for (int k = 0; k < 4; ++k) {
        const int lane = 45 + k;
        Card(range, lane, 1);
        char text[300];
        std::snprintf(text, sizeof text, "[Def]\r\nStartNr=%d\r\n", 200 + lane);
        TempFolder::Write("R1/X/H1R001" + std::to_string(lane) + ".txt", text);
        std::snprintf(text, sizeof text, "[Shooter]\r\nName=%s\r\nClub=%s\r\n[H1]\r\nClass=%s\r\nCat=%s\r\n",
                      platform::Ansi(longNames[k][0]).c_str(), platform::Ansi(longNames[k][1]).c_str(),
                      platform::Ansi(longNames[k][2]).c_str(), platform::Ansi(longNames[k][3]).c_str());
        TempFolder::Write("R1/X/N00" + std::to_string(200 + lane) + ".txt", text);
        Shot(range, lane, 20.0 * k, -15.0, 1);
    }
    DisplayFiles::Event(1, "Bane 1", "R1");
    std::vector<Slot> ten, forty, mixedSlots, figureSlots;
    for (int lane = 1; lane <= 10; ++lane)
        ten.push_back({lane});
    for (int lane = 1; lane <= 40; ++lane)
        forty.push_back({lane, 1, 2});
    for (int lane = 1; lane <= 12; ++lane)
        mixedSlots.push_back({lane, 1, 2});
    for (int lane = 1; lane <= 4; ++lane)
        mixedSlots.push_back({lane});
    for (const auto& f : figures)
        figureSlots.push_back({f[0]});
    std::vector<Slot> longSlots;
    for (int lane = 45; lane <= 48; ++lane)
        longSlots.push_back({lane});
    DisplayFiles::Picture(1, "Finale", ten, {{VisItems::kShowPlace, 1}, {VisItems::kShowClock, 1}});
    DisplayFiles::Picture(2, "Resultater", forty, {{VisItems::kShowPlace, 1}});
    DisplayFiles::Picture(3, "Finale og liste", mixedSlots, {{VisItems::kShowPlace, 1}});
    DisplayFiles::Picture(4, "Figurer", figureSlots);
    DisplayFiles::Picture(5, "Lange navn", longSlots, {{VisItems::kPictureFlags, 0xF}});
    DisplayFiles::Profile({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {9, 10}, {5, 10}});  // no picture file 9

    const char* const shots[] = {"faces", "list", "mixed", "figures", "message", "faces-long-names"};
    for (int place = 1; place <= 6; ++place) {
        const std::string png = bvtest::ScreenPicture(std::string("display-") + shots[place - 1] + ".png");
        ProgramRun run = RunBVVis("--render 1 " + std::to_string(place) + " '" + png + "' --report");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(TempFolder::Read(png).empty()) << png;
        Report r = Report::Parse(run.out);
        for (const auto& [slot, t] : r.targets)
            EXPECT_EQ(t.error, "-") << shots[place - 1] << " " << slot;
    }
}

// A list of lanes on an 800 x 600 screen in Norwegian, where the last lanes
// are not in use: each such row says so with the picture's name apart, in
// brackets, not run on as the message's last word.
TEST_F(ScreensTest, ARowOfALaneNotInUseSaysSoWithThePictureApart)
{
    {
        RangeFolder range("R1");
        for (int lane = 1; lane <= 5; ++lane) {
            Card(range, lane, 1);
            Shot(range, lane, 5.0 * lane, -4.0, 1);
        }
    }
    DisplayFiles::Event(1, "Bane 1", "R1");
    std::vector<Slot> rows;
    for (int lane = 1; lane <= 8; ++lane)
        rows.push_back({lane, 1, 2});
    DisplayFiles::Picture(1, "Resultater", rows, {{VisItems::kShowPlace, 1}});
    DisplayFiles::Profile({{1, 10}});
    std::filesystem::create_directories("Brevandi");
    TempFolder::Write("Brevandi/BVVis.ini", "[Context]\nLanguage=NO\n");
    const std::string png = ScreenPicture("display-list-lane-free-no.png");
    ProgramRun run = RunBVVis("--render 1 1 '" + png + "' --size 800x600 --report");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(TempFolder::Read(png).empty());
    Report r = Report::Parse(run.out);
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(r.targets[slot].error, slot <= 5 ? "-" : "IDS_ERROR_NOACTIVE") << slot;
    // The row's message, as the painter writes it in the display's language.
    platform::TextTable* const before = platform::CurrentTextTable();
    DisplayText::Load(*std::make_unique<CVisData>(), "NO");
    CVisPicture picture(1);
    std::strcpy(picture.name, "Resultater");
    CVisTarget lane(6);
    lane.SetError("IDS_ERROR_NOACTIVE");
    EXPECT_EQ(platform::Cp1252ToUtf8(PanelTexts::PanelMessageText(&picture, lane)), "Skiven er ikke i bruk (Resultater)");
    platform::SetTextTable(before);
}

}  // namespace
}  // namespace bvtest
