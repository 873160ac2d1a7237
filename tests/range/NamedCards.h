#pragma once
// A lane's card as the range control leaves it after a few shots: a name and
// two shots in series 2, on relay 1 of competition 1. The tests that spoil a
// range folder's files start from a folder of such cards.
#include "foundation/comp/DataComp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace bvtest {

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

}  // namespace bvtest
