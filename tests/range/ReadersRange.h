#pragma once
// The range every reader of a range folder reads, for the tests that spoil
// its files under the range control, the display, the remote program and
// bvtool: a range folder with named cards, and the display's and the remote
// program's settings beside it.
#include "tests/range/RangeFolder.h"

#include "foundation/comp/DataComp.h"
#include "foundation/files/BVConfig.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/ProgramStore.h"
#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace bvtest {

// A lane's card as the range control leaves it after a few shots: a name and
// two shots in series 2, on relay 1 of competition 1.
inline void MakeNamedCard(CDataComp& data, int lane, const char* name)
{
    CardRecord card;
    CDataComp::ClearCard(card);
    card.relay = 1;
    card.lane = static_cast<int16_t>(lane);
    card.targetType = 18;
    card.valueSystem = 1;
    ASSERT_GE(data.GetCard(card, 1), 0);
    NameRecord record;
    CDataComp::ClearName(record);
    std::strncpy(record.name, name, sizeof record.name - 1);
    ASSERT_EQ(data.StoreName(1, lane, record), 0);
    for (int n = 1; n <= 2; ++n) {
        ShotRecord shot;
        std::memset(&shot, 0, sizeof shot);
        shot.state = CDataComp::kSlotShot;
        shot.flags = CDataComp::kFlagFromTarget;
        shot.x = 1000 * n;
        shot.y = -500 * n;
        shot.value = static_cast<int16_t>(900 + 10 * lane);
        shot.shotNumber = static_cast<uint8_t>(n);
        shot.series = shot.countingSeries = 2;
        ASSERT_GT(data.AddShot(1, lane, shot, nullptr, 250, 0), 0);
    }
}

// In "whole" below the folder at hand: range folder R with competition 1 on
// program 101, three lanes with a named card of two shots each, and an
// exchange folder EX; beside R BVVis's event 1 showing lanes 1 to 4 and
// BVRemote's event 1 on R. Ends in the folder it started in.
inline void MakeReadersRange()
{
    namespace fs = std::filesystem;
    const fs::path start = fs::current_path();
    fs::create_directories("whole/R");
    fs::create_directory("whole/EX");
    fs::current_path("whole/R");
    bvtest::RangeFolderSetup setup;  // one line channel, lanes 1 to 4: their results are exported
    setup.autoSend = false;
    bvtest::MakeRangeFolder(setup);
    {
        CBVConfig second;  // program 101: two series of five shots, as program 1
        ASSERT_TRUE(second.Open(".\\Program2.BVC", 1) == 0 && second.IsOpen());
        using namespace ProgramItems;
        second.WriteInt(kProgramSection, 1, kKeySlotsUsed, 1);
        second.WriteString(kProgramSection, 1, kKeyName, "Grunnlag");
        second.WriteInt(kProgramSection, 1, kKeySerieCount, 2);
        second.WriteInt(kProgramSection, 1, kKeySize, 10);
        for (int series = 1; series <= 2; ++series)
            second.WriteInt(kSerieShots, 1, series + 1, 5);
    }
    CDataComp data;
    ASSERT_EQ(data.Open(1, 1), 0);
    WriteItem(data.CompConfig(), CompSettings::kProgram, 101);
    bvtest::MakeNamedCard(data, 1, "Kari");
    bvtest::MakeNamedCard(data, 2, "Ola");
    bvtest::MakeNamedCard(data, 3, "Per");
    data.Close();
    fs::current_path("..");
    ASSERT_EQ(platform::CopyFile(BV_BINARY_DIR "/lang/BVView.bvt", "BVView.bvt"), 0);
    ASSERT_EQ(platform::CopyFile(BV_BINARY_DIR "/lang/BVRemote.bvt", "BVRemote.bvt"), 0);
    CBVConfig display;  // event 1 on R; profile 1 shows picture 1 of lanes 1 to 4
    display.Open(".\\BVVis.bvc", 1);
    display.WriteInt(3, 1, 530, 1);
    display.WriteInt(3, 1, 640, 1);
    display.WriteString(3, 1, 500, "Bane");
    display.WriteLong(3, 1, 570, "R");
    CBVConfig profiles;
    profiles.Open(".\\Profil.bvc", 1);
    profiles.WriteInt(31, 1, 530, 1);
    profiles.WriteString(31, 1, 500, "Hall");
    profiles.WriteInt(31, 1, 531, 1);
    profiles.WriteInt(500, 1, 1, 1);
    profiles.WriteInt(501, 1, 1, 10);
    CBVConfig picture;
    picture.Open(".\\Pict1.bvc", 1);
    picture.WriteString(31, 1, 500, "Skiver");
    picture.WriteInt(31, 1, 530, 4);
    for (int slot = 1; slot <= 4; ++slot) {
        picture.WriteInt(503, 1, slot, slot);
        picture.WriteInt(502, 1, slot, 1);
    }
    CBVConfig remote;  // BVRemote's event 1 on R
    remote.Open(".\\BVRemote.BVC", 1);
    remote.WriteInt(3, 1, 530, 1);
    remote.WriteInt(3, 1, 680, 1);
    remote.WriteString(3, 1, 570, "R");
    fs::current_path(start);
}

}  // namespace bvtest
