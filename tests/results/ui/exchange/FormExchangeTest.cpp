// The exchange form on its own: the two switches, the interval, the event's
// range system, prefix, lane text, start score and KME folder as bvtool reads
// them back, what the form shows and lets be edited at each place of the
// tree, and the exchange log's two lists.
#include "ExchangeFormFixture.h"

#include "platform/system/Codepage.h"
#include "platform/ui/ControlWidgets.h"
#include "results/data/ResStrings.h"
#include "results/exchange/ExchLog.h"
#include "results/ui/exchange/FormExchange.h"

#include <QLineEdit>

#include <string>
#include <vector>

namespace bvtest {
namespace formexchangetest {

using namespace results;
using F = CFormExchange;

// Event 1 BV2000 "B1" with two sub-events, 2 Q-NET "H1", 3 KME with team id
// 7 and 4 KME "K4"; event 5, not in use any more, kept "C3".
const char* const kCompetition = R"(res comp . 1 --name Utveksling
res event . 1 --name Luft --series 10,10 --relays 2 --exch 1 --prefix B1
cfg set Comp1/Comp.bvc 3 1 16 2
cfg set Comp1/Event1.bvc 9 1 500 Grunnlag
cfg set Comp1/Event1.bvc 9 2 500 Finale
res event . 2 --name Felt --exch 2 --prefix H1
res event . 3 --name Orion --exch 4 --prefix 7
res event . 4 --name Orion2 --exch 4 --prefix K4
res event . 5 --name Gammel --exch 1 --prefix C3
cfg set Comp1/Comp.bvc 3 5 680 0
)";

// The line the scripted prompter logs for one message box showing the given text. Tests compare
// TakePrompts() with a one-entry vector of it whenever the form refuses a typed value.
std::string Box(const std::string& text) { return "Message Stop Ok default 0 [] " + text + " -> 1"; }

// Each test starts with the five-event competition from kCompetition already made and opened. The
// form is built on host, so it reads host.comp and its switch reaches host.worker.
class FormExchangeTest : public ExchangeFormTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the scripted prompter is installed before the competition
        // is made and opened.
        ExchangeFormTest::SetUp();
        MakeCompetition(kCompetition);
    }
    // Moves the form to a place in the tree the way the frame does.
    void PlaceAt(int level, int event)
    {
        // The context must be set before Place, because Place's second initial update is where the
        // form reads which level and event it is at.
        At(level, event);
        Place(form, FORMID_EXCHANGE);
    }
    // Typed into an edit and the edit left.
    void Type(int id, const std::string& text)
    {
        // Setting the text alone stores nothing.
        form.item(id).setText(text);
        // The KillFocus notify is what makes the form check and store the edit's text, as leaving
        // the edit does.
        form.SendNotify(id, platform::Notify::KillFocus);
    }
    bool Shown(int id) { return form.item(id).visible(); }

    // Built with host, so the form's competition is host.comp and its worker is host.worker.
    F form{host};
};

TEST_F(FormExchangeTest, TheTwoSwitchesReadNowAndTheIntervalStoreAtOnce)
{
    PlaceAt(LEVEL_COMP, 1);
    EXPECT_EQ(form.item(F::IDC_INTERVAL).text(), "15");  // the worker's default
    EXPECT_EQ(form.item(F::IDC_TAKE_PART).check(), 0);

    // The first click checks the box, and the profile, the context and the worker all follow it.
    // The second click undoes all three.
    form.item(F::IDC_TAKE_PART).click();
    EXPECT_EQ(ProfileValue("ExchangeOff"), "1");
    EXPECT_EQ(Comp().context[kCtxExchangeOff], 1);
    EXPECT_EQ(host.worker.takePart.load(), 1);  // the running worker's own copy
    form.item(F::IDC_TAKE_PART).click();
    EXPECT_EQ(ProfileValue("ExchangeOff"), "0");
    EXPECT_EQ(host.worker.takePart.load(), 0);

    // The competition switch toggles item 2 1 680 between 1 and 0. "Utveksle nå" sets item 2 1 1
    // while the switch is on.
    form.item(F::IDC_COMP_ON).click();
    EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 680), "1");
    form.item(F::IDC_READ_NOW).click();
    EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 1), "1");
    form.item(F::IDC_COMP_ON).click();
    EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 680), "0");

    // Typed: held to 2..120 and shown so once the edit is left.
    const std::pair<const char*, const char*> typed[] = {{"0", "2"}, {"500", "120"}, {"", "2"}, {"30", "30"}};
    // Traced: "0" is raised to 2, "500" is lowered to 120, an empty edit becomes 2, and "30"
    // stays. In each case the edit is rewritten to the stored value.
    for (auto [text, held] : typed) {
        Type(F::IDC_INTERVAL, text);
        EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 520), held) << text;
        EXPECT_EQ(form.item(F::IDC_INTERVAL).text(), held) << text;
    }
    // Each step of the spin is stored without the edit being left; it stops at the range's ends.
    auto& spin = *static_cast<platform::SpinCtrl*>(form.item(F::IDC_SPIN).widget());
    // Starting from the typed 30: one step up stores 31, and two steps down store 29.
    spin.Step(1);
    EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 520), "31");
    spin.Step(-1);
    spin.Step(-1);
    EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 520), "29");
    // Once the interval is at the top end, a step up leaves 120 stored.
    Type(F::IDC_INTERVAL, "120");
    spin.Step(1);
    EXPECT_EQ(Cfg("Exch.bvc", 2, 1, 520), "120");
    // Holding the interval to its range never raises a box.
    EXPECT_TRUE(TakePrompts().empty());
}

// The cases share one competition and run in order, so later cases see earlier stores. Event 4's
// first "7" is refused while event 3 holds it. After event 3 takes "12", the same "7" is free.
TEST_F(FormExchangeTest, APrefixIsStoredOnlyWhenTheRangeSystemCanUseItAndNoOtherEventHasIt)
{
    struct Case {
        int event;
        const char* typed;
        std::string message;  // empty: stored
        const char* stored;
    };
    const Case cases[] = {
        {1, "", TextFieldEmpty(), "B1"},
        {1, "h1", "h1 " + TextAlreadyExists(), "B1"},  // event 2's, letter case aside
        {1, "A:", TextBadPrefix(), "B1"},
        {1, "1", TextBadPrefix(), "B1"},               // BV2000: a letter and a digit
        {2, "A:", TextBadPrefix(), "H1"},
        {2, "k4", "k4 " + TextAlreadyExists(), "H1"},
        {1, "C3", "", "C3"},                           // event 5 is not in use
        {4, "7", "7 " + TextAlreadyExists(), "K4"},
        {3, "12", "", "12"},
        {4, "7", "", "7"},                             // a KME team id, free again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.event << " '" << c.typed << "'");
        PlaceAt(LEVEL_EVENT, c.event);
        // A box is expected only for a refused prefix, and its OK answer is queued before typing.
        if (!c.message.empty())
            prompter.AnswerMessage(platform::IDOK);
        Type(F::IDC_PREFIX, c.typed);
        // A refused prefix leaves both the stored item and the edit at the event's previous
        // prefix.
        EXPECT_EQ(Cfg("Exch.bvc", 12, c.event, 630), c.stored);
        EXPECT_EQ(form.item(F::IDC_PREFIX).text(), c.stored);
        EXPECT_EQ(TakePrompts(), c.message.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{Box(c.message)});
    }
}

// The typed text is 37 characters with its spaces. It is trimmed to 35, the first 30 go to item
// 620, and the remaining "Lykke" goes to 621.
TEST_F(FormExchangeTest, TheLaneTextIsStoredThirtyAndTenAndTheStartScoreByValue)
{
    PlaceAt(LEVEL_EVENT, 1);
    const std::string thirty = "Velkommen til stevnet i hallen";
    ASSERT_EQ(thirty.size(), 30u);
    Type(F::IDC_LANE_TEXT, "  " + thirty + "Lykke  ");
    EXPECT_EQ(CfgEach({"Exch.bvc 12 1 620", "Exch.bvc 12 1 621"}), (std::vector<std::string>{thirty, "Lykke"}));
    EXPECT_EQ(form.item(F::IDC_LANE_TEXT).text(), thirty + "Lykke");
    // Exactly thirty characters fill 620 and leave 621 empty.
    Type(F::IDC_LANE_TEXT, thirty);
    EXPECT_EQ(CfgEach({"Exch.bvc 12 1 620", "Exch.bvc 12 1 621"}), (std::vector<std::string>{thirty, ""}));

    // Four entries. Index 3 names "Finale", the second sub-event set for event 1 in kCompetition.
    platform::Control combo = form.item(F::IDC_START_SCORE);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(3), "Finale");
    EXPECT_EQ(combo.text(), "Ingen startsum");
    // Choosing "Finale" stores 2, its sub-event number. Index 1 stores 99, which reloads as
    // "Startsum fra påmelding".
    combo.choose(3);
    EXPECT_EQ(Cfg("Exch.bvc", 12, 1, 21), "2");
    combo.choose(1);
    EXPECT_EQ(Cfg("Exch.bvc", 12, 1, 21), "99");
    form.LoadData();
    EXPECT_EQ(combo.text(), platform::Ansi("Startsum fra påmelding"));
    // A stored value that matches no sub-event reloads as the first entry.
    ASSERT_EQ(RunTool("cfg set Comp1/Exch.bvc 12 1 21 7").status, 0);
    form.LoadData();
    EXPECT_EQ(combo.text(), "Ingen startsum");  // names no sub-event
}

TEST_F(FormExchangeTest, TheTypeChoosesBetweenTheKmeFieldsAndTheLaneTextWithTheMediaButton)
{
    // Event 2 was made with --exch 2, and the type group's selection reads 2 for it.
    PlaceAt(LEVEL_EVENT, 2);
    auto laneTextShown = [&] {
        EXPECT_EQ(form.item(F::IDC_PREFIX_LABEL).text(), "Filbokstav");
        for (int id : {F::IDC_LANE_TEXT_LABEL, F::IDC_LANE_TEXT, F::IDC_MEDIA})
            EXPECT_TRUE(Shown(id)) << id;
        for (int id : {F::IDC_KME_BROWSE, F::IDC_KME_FOLDER, F::IDC_KME_FINAL})
            EXPECT_FALSE(Shown(id)) << id;
    };
    laneTextShown();
    EXPECT_EQ(form.item(F::IDC_TYPE_NONE).selection(), 2);
    EXPECT_TRUE(form.item(F::IDC_TYPE_KME).enabled());

    // Clicking KME stores 4, the value that --exch 4 gave events 3 and 4. It also relabels the
    // prefix and swaps the lane text group for the folder group.
    form.item(F::IDC_TYPE_KME).click();
    EXPECT_EQ(Cfg("Exch.bvc", 12, 2, 640), "4");
    EXPECT_EQ(form.item(F::IDC_PREFIX_LABEL).text(), "Hold ID");
    EXPECT_EQ(form.item(F::IDC_KME_BROWSE).text(), "Orionmappe");
    for (int id : {F::IDC_KME_BROWSE, F::IDC_KME_FOLDER, F::IDC_KME_FINAL})
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : {F::IDC_LANE_TEXT_LABEL, F::IDC_LANE_TEXT, F::IDC_MEDIA})
        EXPECT_FALSE(Shown(id)) << id;
    form.item(F::IDC_KME_FINAL).click();
    EXPECT_EQ(Cfg("Exch.bvc", 12, 2, 2), "1");

    // Clicking BV2000 stores 1 and brings back the lane text group, labels included.
    form.item(F::IDC_TYPE_BV2000).click();
    EXPECT_EQ(Cfg("Exch.bvc", 12, 2, 640), "1");
    laneTextShown();
}

TEST_F(FormExchangeTest, TheKmeFolderGoesInPiecesToTheEventAndToTheTeamIdsCopy)
{
    // The chooser takes only a folder that is there.
    std::string folder = this->folder.Path() + "/orion-";
    // The path is padded to 65 characters, which splits into pieces of 30, 30 and 5 and leaves the
    // fourth piece empty. The assert makes sure padding, not the temp path, sets that length.
    ASSERT_LT(folder.size(), 60u);
    while (folder.size() < 65)
        folder += static_cast<char>('a' + folder.size() % 26);
    std::filesystem::create_directories(folder);
    // Event 3's team id is 7; event 4's "K4" is none, and key 0 stays unwritten.
    const std::pair<int, int> events[] = {{3, 7}, {4, 0}};
    // Event 3's prefix "7" is copied under team id 7 in Common/User.bvc. Event 4's "K4" gives no
    // team id, so only the event's own items are checked for it.
    for (auto [event, team] : events) {
        SCOPED_TRACE(event);
        PlaceAt(LEVEL_EVENT, event);
        prompter.AnswerFolder(folder);
        form.item(F::IDC_KME_BROWSE).click();
        EXPECT_EQ(TakePrompts(),
                  (std::vector<std::string>{"Folder [Finn standplassmappe for Orion] from  -> " + folder}));
        EXPECT_EQ(form.item(F::IDC_KME_FOLDER).text(), folder);
        const std::string pieces[] = {folder.substr(0, 30), folder.substr(30, 30), folder.substr(60), ""};
        // The event's four pieces, the team id's copy of each, and key 578 empty.
        std::vector<std::string> items, expected;
        for (int k = 0; k < 4; ++k) {
            items.push_back("Exch.bvc 1 " + std::to_string(event) + " " + std::to_string(570 + k));
            expected.push_back(pieces[k]);
            if (team != 0) {
                items.push_back("Common/User.bvc 2 " + std::to_string(team) + " " + std::to_string(570 + k));
                expected.push_back(pieces[k]);
            }
        }
        items.push_back("Exch.bvc 1 " + std::to_string(event) + " 578");
        expected.push_back("");
        // No team id 0 has a copy.
        items.push_back("Common/User.bvc 2 0 570");
        expected.push_back("none");
        EXPECT_EQ(CfgEach(items), expected);
        // Reloading rebuilds the full folder path from the stored pieces.
        form.LoadData();
        EXPECT_EQ(form.item(F::IDC_KME_FOLDER).text(), folder);
    }
    // Cancelled: nothing changes.
    prompter.AnswerFolder("");
    form.item(F::IDC_KME_BROWSE).click();
    EXPECT_EQ(form.item(F::IDC_KME_FOLDER).text(), folder);
    EXPECT_EQ(Cfg("Exch.bvc", 1, 4, 570), folder.substr(0, 30));
}

TEST_F(FormExchangeTest, AtTheCompetitionAndTheTeamNodeTheEventFieldsStayShut)
{
    // A start score is set beforehand, so the check can show it is left alone.
    ASSERT_EQ(RunTool("cfg set Comp1/Exch.bvc 12 1 21 99").status, 0);
    // The competition level and the team node behave the same way, so both run through one body.
    for (auto [level, event] : {std::pair{LEVEL_COMP, 1}, std::pair{LEVEL_EVENT, EVENT_TEAMS}}) {
        SCOPED_TRACE(event);
        PlaceAt(level, event);
        for (int id : {F::IDC_TYPE_NONE, F::IDC_TYPE_BV2000, F::IDC_TYPE_QNET, F::IDC_TYPE_SIUS, F::IDC_TYPE_KME})
            EXPECT_FALSE(form.item(id).enabled()) << id;
        EXPECT_EQ(form.item(F::IDC_PREFIX).text(), "");
        EXPECT_TRUE(static_cast<QLineEdit*>(form.item(F::IDC_PREFIX).widget())->isReadOnly());
        EXPECT_TRUE(form.item(F::IDC_INTERVAL).enabled());
        // At these places the lane text, prefix and start score are all ignored. Items 630 and 21
        // keep their earlier values, 620 stays unwritten, and no box appears.
        Type(F::IDC_LANE_TEXT, "Ingen steder");
        Type(F::IDC_PREFIX, "Z9");
        form.item(F::IDC_START_SCORE).choose(0);
        EXPECT_EQ(CfgEach({"Exch.bvc 12 1 630", "Exch.bvc 12 1 21", "Exch.bvc 12 1 620"}),
                  (std::vector<std::string>{"B1", "99", "none"}));
    }
    EXPECT_TRUE(TakePrompts().empty());
    // An event's fields open again with the event.
    At(LEVEL_EVENT, 1);
    form.LoadData();
    EXPECT_TRUE(form.item(F::IDC_TYPE_BV2000).enabled());
    EXPECT_EQ(form.item(F::IDC_PREFIX).text(), "B1");
}

TEST_F(FormExchangeTest, TheLogListsShowTheirKindsNewestFirstAndSlettLoggEmptiesThem)
{
    {
        // The log object lives only inside this block, so it is gone before the form reads the
        // file.
        CExchLog log;
        ASSERT_LE(log.Open(".\\Comp1\\Exch.bvd"), 0);
        ASSERT_EQ(log.Append(kExchLogCount, 1, "10 skyttere lest inn fra lag 1"), 0);
        ASSERT_EQ(log.Append(kExchLogTarget, 2, platform::Ansi("Skudd fjernet på: 1:3")), 0);
        // Kind 7 belongs to neither list, so the activity list holds only the two count records.
        ASSERT_EQ(log.Append(7, 1, "intern"), 0);
        ASSERT_EQ(log.Append(kExchLogCount, 2, "3 skyttere lagt ut for lag 2"), 0);
    }
    PlaceAt(LEVEL_COMP, 1);
    platform::Control activity = form.item(F::IDC_ACTIVITY_LIST);
    platform::Control errors = form.item(F::IDC_ERROR_LIST);
    // Newest first, so row 0 is event 2's later record and row 1 is event 1's.
    ASSERT_EQ(activity.count(), 2);
    EXPECT_EQ(activity.itemText(0, 1), "Felt");
    EXPECT_EQ(activity.itemText(0, 2), "3 skyttere lagt ut for lag 2");
    EXPECT_EQ(activity.itemData(0), 4);
    EXPECT_EQ(activity.itemText(1, 1), "Luft");
    EXPECT_EQ(activity.itemData(1), 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.itemText(0, 2), platform::Ansi("Skudd fjernet på: 1:3"));
    const std::string time = activity.itemText(0, 0);
    EXPECT_EQ(time.size(), 14u) << time;  // "MM.DD hh:mm:ss"
    EXPECT_EQ(time[2], '.');
    EXPECT_EQ(time[8], ':');
    const ToolRun listed = RunTool("res log .");
    EXPECT_NE(listed.out.find("3 skyttere lagt ut for lag 2"), std::string::npos);

    // Unchanged, the lists are not rebuilt.
    activity.setItemText(0, 2, "sett");
    form.FillLog();
    EXPECT_EQ(activity.itemText(0, 2), "sett");

    // "Slett logg" empties the file as well as both lists.
    form.item(F::IDC_CLEAR_LOG).click();
    EXPECT_EQ(activity.count(), 0);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(RunTool("res log .").out, "");
}

TEST_F(FormExchangeTest, OnTheScreenForBv2000AndForKme)
{
    {
        CExchLog log;
        ASSERT_LE(log.Open(".\\Comp1\\Exch.bvd"), 0);
        log.Append(kExchLogCount, 1, "10 skyttere lagt ut for lag 1");
        log.Append(kExchLogCount, 1, "10 skyttere lest inn fra lag 1");
        log.Append(kExchLogTarget, 1, platform::Ansi("Skuddverdier er endret på  1:3"));
    }
    PlaceAt(LEVEL_EVENT, 1);
    form.resize(760, 520);
    Type(F::IDC_LANE_TEXT, "Velkommen til stevnet");
    SaveScreen(form, "bvres-exchange-bv2000.png");
    PlaceAt(LEVEL_EVENT, 3);
    // The chooser only takes a folder that exists, so the folder is made first.
    std::filesystem::create_directories("Orion/Standplass");
    prompter.AnswerFolder(folder.Path() + "/Orion/Standplass");
    form.item(F::IDC_KME_BROWSE).click();
    SaveScreen(form, "bvres-exchange-kme.png");
}

}  // namespace formexchangetest
}  // namespace bvtest
