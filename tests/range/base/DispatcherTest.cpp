// The receive dispatcher on messages made by hand, without a window: what
// each command byte does to its lane, what is refused and how it is reported.
#include "line/BVSerCom.h"
#include "range/base/RangeObjects.h"

#include "tests/range/DispatchRig.h"
#include "tests/range/RangeFolder.h"
#include "tests/range/UnitMessage.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using bvtest::UnitMessage;

namespace {

// A language file of the few texts the dispatcher shows.
void WriteLanguageFile(const std::string& path)
{
    std::string text = "BVRange\r\n"
                       "IDS_WRN_ILLEGAL_MSG;;;;Ugyldig;Ugyldig;Ogiltigt;Illegal message;Falsch\r\n"
                       "IDS_INFO_MOTOR_ONE;;;;M;M;M;Band advance, lane;B\r\n"
                       "IDS_INFO_MOTOR_ALL;;;;M;M;M;Band advance, all lanes;B\r\n"
                       "IDS_INFO_ZOOM2;;;;Z;Z;Z;Zoom: best;Z\r\n";
    for (char& c : text)
        c = static_cast<char>(c ^ CLanguageTable::kScrambleKey);
    bvtest::TempFolder::Write(path, text);
}

class DispatcherTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        WriteLanguageFile("BVRange.bvt");
        objects = std::make_unique<RangeObjects>();
        ASSERT_EQ(objects->language.Load(".\\BVRange.bvt", "EN"), 3);
        rig = std::make_unique<bvtest::DispatchRig>(*objects);
        PortTable& ports = objects->ports;
        ports[0].type = 1;
        ports[0].firstLane = 1;
        ports[0].lastLane = 50;
        ports[1].type = 2;
        ports[1].firstLane = 51;
        ports[1].lastLane = 100;
        objects->lanes.AssignChannels(ports);
    }


    LaneBlock& Lane(int lane) { return objects->lanes[lane]; }
    const std::string& Warning() const { return rig->services.warning; }
    const std::string& Info() const { return rig->services.info; }
    static std::string Log() { return bvtest::TempFolder::Read("BVLog.txt"); }

    std::unique_ptr<RangeObjects> objects;
    std::unique_ptr<bvtest::DispatchRig> rig;
};

}  // namespace

TEST_F(DispatcherTest, LaneFieldsFromTheTargets)
{
    Lane(5).pendingMode = 3;
    Lane(6).pendingMode = 3;
    rig->Dispatch(0, UnitMessage('L', 5, 3, {'6'}));
    rig->Dispatch(0, UnitMessage('L', 5, 4, {'8'}));
    rig->Dispatch(0, UnitMessage('L', 5, 7, {'7'}));
    Lane(8).liftPosition = '5';
    rig->Dispatch(0, UnitMessage('L', 5, 8, {'9'}));
    rig->Dispatch(0, UnitMessage(0x88, 10, 9, {0, 2}));
    rig->Dispatch(0, UnitMessage(0xB2, 5, 5));
    rig->Dispatch(0, UnitMessage('N', 16, 6));
    rig->Dispatch(1, UnitMessage(0x88, 10, 100, {0, 3}));

    EXPECT_EQ(Lane(3).liftPosition, '3');
    EXPECT_EQ(Lane(4).liftPosition, '5');
    EXPECT_EQ(Lane(7).liftPosition, '4');
    EXPECT_EQ(Lane(8).liftPosition, 0);
    EXPECT_EQ(Lane(9).sensitivity, 3);
    EXPECT_EQ(Lane(5).pendingMode, 0);
    EXPECT_EQ(Lane(6).pendingMode, 0);
    EXPECT_EQ(Lane(100).sensitivity, 4);
    for (int lane : {3, 4, 5, 6, 7, 8, 9, 100})
        EXPECT_EQ(Lane(lane).lineStatus, LineStatus::kAnswers) << lane;
    EXPECT_EQ(Lane(10).lineStatus, LineStatus::kNoContact);
    EXPECT_EQ(rig->calls(), (std::vector<std::string>{"light 6"}));
}

// A lane's first report since its line opened asks its unit for what it
// holds beyond the card, once, and only when the unit is known to shoot the
// lane's relay of the open competition: one not heard of yet (targets
// unknown after the lines opened), or on another card, would answer with
// shots of that card. A shot message tells what its unit holds and asks for
// nothing more. Lines opened afresh ask again.
TEST_F(DispatcherTest, EachLanesFirstReportAsksPastItsCard)
{
    bvtest::MakeRangeFolder({});
    ASSERT_EQ(objects->comp.Open(1, 1), 0);
    auto onCard = [&](int lane, int relay, int competition) {
        Lane(lane).active.relay = 1;
        Lane(lane).targetRelay = static_cast<int16_t>(relay);
        Lane(lane).targetCompetition = static_cast<int16_t>(competition);
    };
    for (int lane : {3, 4, 5, 7, 9, 60})
        Lane(lane).active.relay = 1;
    onCard(3, 1, 1);
    onCard(4, 2, 1);  // another relay
    onCard(5, 1, 7);  // another competition
    onCard(60, 1, 1);
    onCard(8, 1, 1);
    Lane(8).active.relay = 0;  // no card on the lane
    Lane(9).enabled = 1;
    for (int lane : {3, 4, 5, 7, 8})
        rig->Dispatch(0, UnitMessage(0xB2, 5, lane));
    rig->Dispatch(0, UnitMessage(0xB2, 5, 3));
    rig->Dispatch(1, UnitMessage(0xB2, 5, 60));
    rig->Dispatch(0, UnitMessage(0xB2, 5, 60));  // not its channel
    EXPECT_EQ(rig->receivers.askedPastCard, (std::vector<int>{3, 60}));

    // Lane 7's unit tells its card: relay 1 of competition 1; its next
    // report asks. Lane 9's first report is a shot.
    rig->Dispatch(0, UnitMessage(0xB3, 15, 7, {0, 1, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(Lane(7).targetRelay, 1);
    onCard(9, 1, 1);
    rig->Dispatch(0, UnitMessage('C', 16, 9));
    rig->Dispatch(0, UnitMessage(0xB2, 5, 9));
    EXPECT_EQ(rig->receivers.askedPastCard, (std::vector<int>{3, 60, 7}));

    objects->lanes.AssignChannels(objects->ports);
    rig->Dispatch(0, UnitMessage(0xB2, 5, 3));  // not heard of since
    onCard(3, 1, 1);
    rig->Dispatch(0, UnitMessage(0xB2, 5, 3));
    EXPECT_EQ(rig->receivers.askedPastCard, (std::vector<int>{3, 60, 7, 3}));
}

// A message its line threw away unanswered (the second frame of a burst,
// while the unit may have taken the burst's acknowledgement for its own)
// has its unit asked at once for what it holds beyond the card, as a lane's
// first report does: once each time the line's count of such messages
// moves, and only where the unit is known to shoot the lane's card.
TEST_F(DispatcherTest, AMessageThrownAwayAsksItsUnitPastTheCard)
{
    bvtest::MakeRangeFolder({});
    ASSERT_EQ(objects->comp.Open(1, 1), 0);
    PortRecord& port = objects->ports[0];
    port.line = std::make_unique<CBVSerCom>();
    port.state = PortState::Open;
    for (int lane : {3, 4}) {
        ASSERT_EQ(port.line->AddLane(lane), 0);
        Lane(lane).active.relay = 1;
        Lane(lane).targetRelay = 1;
        Lane(lane).targetCompetition = 1;
        Lane(lane).reported = 1;  // their first reports are past
    }
    Lane(4).targetRelay = 2;  // its unit on another card
    LaneSlot& three = *port.line->GetLaneSlot(3);
    LaneSlot& four = *port.line->GetLaneSlot(4);
    auto dispatch = [&] { rig->dispatcher.DispatchMessages(); };

    dispatch();
    EXPECT_TRUE(rig->receivers.askedPastCard.empty());
    ++three.thrownMessages;
    dispatch();
    dispatch();
    EXPECT_EQ(rig->receivers.askedPastCard, (std::vector<int>{3}));
    three.thrownMessages += 2;
    ++four.thrownMessages;
    dispatch();
    EXPECT_EQ(rig->receivers.askedPastCard, (std::vector<int>{3, 3}));
    port.line.reset();
}

TEST_F(DispatcherTest, LaneStateOfTheTarget)
{
    // The lane's channel has a line without a bus: what goes to the lane
    // waits in its send queue.
    objects->ports[0].line = std::make_unique<CBVSerCom>();
    objects->ports[0].line->AddLane(12);
    objects->ports[0].state = PortState::Open;
    Lane(12).enabled = 1;
    auto sent = [&] { return objects->ports[0].line->QueueCount(QueueKind::Send); };

    LineMessage m = UnitMessage(0xB3, 15, 12, {0x80, 2, 0x01, 0x02, 5, 0, 3, 0x21});
    m.data[16] = 77;  // not part of a 15-byte message
    rig->Dispatch(0, m);
    EXPECT_EQ(Lane(12).targetRelay, 0x0102);
    EXPECT_EQ(Lane(12).targetState, 2);
    EXPECT_EQ(Lane(12).targetCompetition, 3);
    EXPECT_EQ(Lane(12).targetField16, 0);
    // The target asked for the card overview: it went to the lane.
    const size_t overview = sent();
    EXPECT_GT(overview, 0u);
    EXPECT_TRUE(rig->calls().empty());

    m.data[0] = 16;
    m.data[5] = 0;
    rig->Dispatch(0, m);
    EXPECT_EQ(Lane(12).targetField16, 77);
    EXPECT_EQ(sent(), overview);
}

TEST_F(DispatcherTest, HandedOnToTheirOwners)
{
    Lane(6).seriesSum = 55;
    Lane(6).total = 55;
    LineMessage shot = UnitMessage('C', 50, 2, {0x20});
    rig->Dispatch(0, shot);
    rig->Dispatch(0, UnitMessage('Y', 24, 3));
    rig->Dispatch(0, UnitMessage(0x86, 10, 4));
    rig->Dispatch(0, UnitMessage(0x87, 26, 4));
    rig->Dispatch(0, UnitMessage(0xA1, 6, 5, {0, 4}));
    rig->Dispatch(0, UnitMessage(0xA2, 10, 6));
    Lane(100).card.relay = 300;
    rig->Dispatch(1, UnitMessage(0xB4, 12, 100, {0, 0x01, 0x2C, 0, 17}));
    rig->Dispatch(0, UnitMessage('P', 5, 7));
    rig->Dispatch(0, UnitMessage(0x90, 4, 7));
    rig->Dispatch(0, UnitMessage(0x94, 6, 7));
    EXPECT_EQ(rig->calls(), (std::vector<std::string>{"shot 2", "print 3", "unit 134", "unit 135", "text 5 4 0",
                                                      "missing 100"}));
    EXPECT_EQ(Lane(7).lineStatus, LineStatus::kAnswers);
    // The lanes' own work is done in place: lane 6's sums again from its
    // (empty) shots, and lane 100's gaps up to its target's 17 shots marked.
    EXPECT_EQ(Lane(6).seriesSum, 0);
    EXPECT_EQ(Lane(6).total, 0);
    for (int s = 0; s < 17; ++s)
        EXPECT_EQ(Lane(100).shots.shots[s].state, CDataComp::kSlotSkipped) << s;
    EXPECT_EQ(Lane(100).shots.shots[17].state, CDataComp::kSlotFree);
}

TEST_F(DispatcherTest, LaneNoticeInTheStatusBar)
{
    rig->Dispatch(0, UnitMessage(0x93, 8, 5));
    EXPECT_EQ(Warning(), "Lane=5 Msg=93 ");
}

TEST_F(DispatcherTest, RefusedMessagesLeaveTheLanesAlone)
{
    struct Case {
        const char* what;
        int channel;
        LineMessage m;
        const char* log;
    };
    const Case cases[] = {
        {"lane 101", 1, UnitMessage(0x88, 10, 101, {0, 1}), "Illegal Lane"},
        {"lane 0", 0, UnitMessage(0x88, 10, 0, {0, 1}), "Illegal Lane"},
        {"lane of the other channel", 0, UnitMessage(0x88, 10, 60, {0, 1}), "Inactive Lane for this port"},
    };
    for (const Case& k : cases) {
        rig->Dispatch(k.channel, k.m);
        EXPECT_NE(Log().find(k.log), std::string::npos) << k.what;
    }
    // A lane that the channel's range holds but another type of channel serves.
    objects->ports[0].lastLane = 60;
    rig->Dispatch(0, UnitMessage(0x88, 10, 60, {0, 1}));
    EXPECT_NE(Log().find("Illegal Com port 1 vs 2"), std::string::npos);
    for (int lane : {1, 60, 100}) {
        EXPECT_EQ(Lane(lane).sensitivity, 0) << lane;
        EXPECT_EQ(Lane(lane).lineStatus, LineStatus::kNoContact) << lane;
    }
    EXPECT_TRUE(rig->calls().empty());
}

TEST_F(DispatcherTest, OurOwnCommandsReadBackAreDroppedQuietly)
{
    LineMessage mode = UnitMessage('r', 27, 0);
    mode.data[1] = 0xBC;
    rig->Dispatch(0, mode);
    LineMessage state = UnitMessage(0xB3, 15, 5);
    state.data[1] = 0xBC;
    rig->Dispatch(0, state);
    EXPECT_EQ(Log().find("Illegal"), std::string::npos);
    EXPECT_EQ(Lane(5).lineStatus, LineStatus::kNoContact);

    // A shot sent to all still reaches its lane.
    LineMessage shot = UnitMessage('C', 16, 5);
    shot.data[1] = 0xBC;
    rig->Dispatch(0, shot);
    EXPECT_EQ(rig->calls(), (std::vector<std::string>{"shot 5"}));
}

TEST_F(DispatcherTest, TooShortIsShownAndLogged)
{
    rig->Dispatch(0, UnitMessage(0x88, 9, 5, {0, 1}));
    EXPECT_EQ(Lane(5).sensitivity, 0);
    // The lane did answer.
    EXPECT_EQ(Lane(5).lineStatus, LineStatus::kAnswers);
    EXPECT_EQ(Warning(), "Illegal message");
    EXPECT_NE(Log().find("Msg(88) too short (9) at lane 5"), std::string::npos);

    rig->Dispatch(0, UnitMessage(0x55, 200, 6));
    EXPECT_NE(Log().find("Msg(55) too short (200) at lane 6"), std::string::npos);

    // A shot with its data needs all of it.
    rig->Dispatch(0, UnitMessage('C', 16, 7, {0x20}));
    EXPECT_NE(Log().find("Msg(43) too short (16) at lane 7"), std::string::npos);
    EXPECT_TRUE(rig->calls().empty());
}

TEST_F(DispatcherTest, StopTextTogglesOnEveryActiveLane)
{
    for (int lane : {3, 4, 100})
        Lane(lane).enabled = 1;
    Lane(4).lastText = "10.9";
    Lane(5).lastText = "";  // not active
    rig->range.commands.OnToggleStop();
    EXPECT_EQ(Lane(3).lastText, "STOP");
    EXPECT_EQ(Lane(4).lastText, "");
    EXPECT_EQ(Lane(100).lastText, "STOP");
    EXPECT_EQ(Lane(5).lastText, "");
    rig->range.commands.OnToggleStop();
    EXPECT_EQ(Lane(3).lastText, "");
    EXPECT_EQ(Lane(4).lastText, "STOP");
}

TEST_F(DispatcherTest, CommandsTellTheOfficerInTheStatusBar)
{
    rig->range.commands.SendMotor(5, 1);
    EXPECT_EQ(Info(), "Band advance, lane 5");
    rig->range.commands.SendMotor(0, 1);
    EXPECT_EQ(Info(), "Band advance, all lanes");
    rig->range.commands.SendZoom(0, 2);
    EXPECT_EQ(Info(), "Zoom: best");
}
