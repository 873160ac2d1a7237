#pragma once
// A line's tests on a wire of simulated units (bvsim::Wire): the line and the
// wire, torn down line first, and what the tests read of them.
#include "line/BVSerCom.h"
#include "tools/bvsim/lib/Wire.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace linetest {

class LineOnWireTest : public bvtest::InTempFolder {
protected:
    void TearDown() override
    {
        line.reset();
        wire.reset();
    }

    // The log threshold is read when the line's logs are made.
    static void LogLevel(int level)
    {
        bvtest::TempFolder::Write("BVLog.ini", "[BVLog]\r\nLevel=" + std::to_string(level) + "\r\n");
    }
    static std::string Log() { return bvtest::TempFolder::Read("BVLog.txt"); }

    LaneSlot& Slot(int lane) { return *line->GetLaneSlot(lane); }
    bvsim::UnitStats Unit(int lane)
    {
        bvsim::UnitStats s;
        wire->Units().Stats(lane, s);
        return s;
    }
    std::vector<std::unique_ptr<LineMessage>> Received()
    {
        std::vector<std::unique_ptr<LineMessage>> all;
        while (auto m = line->GetMsg())
            all.push_back(std::move(m));
        return all;
    }

    std::unique_ptr<bvsim::Wire> wire;
    std::unique_ptr<CBVSerCom> line;
};

}  // namespace linetest
