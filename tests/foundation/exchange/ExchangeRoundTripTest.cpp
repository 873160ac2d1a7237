// A shooter's exchange files end to end, as the three programs that share
// them meet them in one working folder: BVRes's worker places the shooter
// (the name file, the start number into the result file), the range
// control's export writes the series shot into the same result file, and
// BVRes's import and the display read back what the other side wrote.
#include "foundation/exchange/BVExch.h"
#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/settings/ProgramStore.h"
#include "foundation/settings/RangeSettings.h"
#include "results/registers/DataClub.h"
#include "tests/display/DisplayFixture.h"
#include "tests/results/ExchangeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace results;

class ExchangeRoundTripTest : public restest::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // BVRes: shooter 17 of club 12 on target 3 of relay 1, event 1
        // exchanged as "H1" with the range control, the entry's start score.
        ::WriteItem(comp.Comp(), CompItems::kOrgType, 1);
        ::WriteItem(comp.Comp(), CompItems::ClassName(1), "Senior");
        CDataClub clubs;
        clubs.LoadClubs(1);
        ClubRecord club{};
        SetFieldText(club.name, sizeof club.name, "Brevandi");
        ASSERT_EQ(clubs.Put(&club, 12, CDataClub::kClubs), 0);
        ASSERT_EQ(comp.Shooters().Put(17, "", "Kari Nordmann", 12, 1, ""), 0);
        ExchangeEvent(1, kExchangeBv2000, "H1", {{3, 3}});
        ::WriteItem(comp.Exch(), ExchItems::StartScore(1), 99);
        PutEntry(1, 1, 3, 17, 1, 25, 1, "V");

        // The range control in R1, on competition 1 with the same prefix,
        // its exchange folder BVRes's own; series 1 goes out as series 1.
        range = std::make_unique<bvtest::RangeFolder>("R1");
        {
            CBVConfig settings;
            settings.Open("R1\\BVLeder.bvc", 1);
            CRangeSettings::WriteExchangeFolder(settings, (std::filesystem::current_path() / "BV").string());
            CBVConfig programs;
            programs.Open("R1\\Program.BVC", 1);
            programs.WriteInt(ProgramItems::kSerieExch, 1, 2, 1);
        }
        ::WriteItem(range->data.CompConfig(), CompSettings::kPrefix, std::string("H1"));
        ::WriteItem(range->data.CompConfig(), CompSettings::kStartScore, 1);
        range->Card(1, 3);
        range->Series(3, 1);
        for (int value : {1000, 900, 800})
            range->Shot(1, 3, 1, value);
    }

    std::unique_ptr<bvtest::RangeFolder> range;
};

TEST_F(ExchangeRoundTripTest, WhatOneSideWritesTheOthersRead)
{
    // BVRes places the shooter: the name file and the start number go out.
    auto worker = Reader();
    Run(*worker);
    const std::string result = "BV/" + ExchangeFiles::ResultFileName("H1", 1, 3, ExchangeFiles::Suffix::Upper);
    ASSERT_TRUE(Exists(result));
    ASSERT_TRUE(Exists("BV/" + ExchangeFiles::NameFileName(17, ExchangeFiles::Suffix::Upper)));

    // The range control's export writes the series into the same file, in
    // its own spelling, and keeps BVRes's start number.
    CBVExch exch;
    exch.SetFolder("R1");
    ASSERT_EQ(exch.ExportResults(1, 1, 1, 0, 0, ""), CBVExch::kDone);
    CBVIniFile written;
    ASSERT_EQ(written.Open(".\\BV\\" + ExchangeFiles::ResultFileName("H1", 1, 3)), 0);
    EXPECT_EQ(written.GetInt(ExchangeFiles::kStartNr, -1), 17);
    EXPECT_EQ(written.GetString(ExchangeFiles::kSeriesSection, ExchangeFiles::SeriesKey(1)), "100 90 80");

    // BVRes's import takes the series onto the shooter's card.
    Run(*worker);
    EXPECT_EQ(Values(1, 1, 3, 1), "100 90 80");
    EXPECT_EQ(int{comp.GetEvent(1)->Card().Record().targetId}, 1);

    // The display finds the shooter by the start number in the result file,
    // the name and start score in the name file, and adds the start score
    // to the range's shots.
    bvtest::DisplayFiles::Event(1, "Bane 3", "R1");
    bvtest::DisplayFiles::Picture(1, "Skive", {{3}});
    bvtest::DisplayFiles::Profile({{1, 60}});
    bvtest::Display display;
    display.Tick(2);
    CVisTarget& target = display.Target(0);
    EXPECT_STREQ(target.values[CVisTarget::kValName].text, "Kari Nordmann");
    EXPECT_STREQ(target.values[CVisTarget::kValClub].text, "Brevandi");
    EXPECT_STREQ(target.values[CVisTarget::kValClass].text, "Senior");
    EXPECT_EQ(target.startScore, 250);
    EXPECT_EQ(target.values[CVisTarget::kValTotal].number, 250 + 1000 + 900 + 800);
}

}  // namespace
