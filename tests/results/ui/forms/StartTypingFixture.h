#pragma once
// The start list in BVRes's frame, typed into as a secretary types: keys go
// to whatever has the focus, cells are clicked, and the frame's refresh
// timer runs meanwhile. The frame counts its refreshes, so a test can wait
// for the first one after another program wrote.
#include "GridDriver.h"
#include "EventLoop.h"
#include "tests/results/ui/FrameFixture.h"
#include "tests/results/ui/forms/StartFormFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace starttyping {

using namespace results;

class CountingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    void Refresh(int level) override
    {
        CMainFrame::Refresh(level);
        ++refreshes;
    }
    int refreshes = 0;
};

// The entry of relay 1 at a target among the entries bvtool lists
// ("relay, target, number, class, ..."), empty when there is none.
inline std::string EntryIn(const std::vector<std::string>& entries, int target)
{
    const std::string prefix = "1\t" + std::to_string(target) + "\t";
    for (const std::string& line : entries)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}
inline std::string EntryAt(int target) { return EntryIn(startformtest::Entries(), target); }

// The start number of that entry, 0 when none.
inline int NumberIn(const std::vector<std::string>& entries, int target)
{
    const std::string line = EntryIn(entries, target);
    if (line.empty())
        return 0;
    const size_t at = line.find('\t', line.find('\t') + 1) + 1;
    return std::stoi(line.substr(at));
}
inline int NumberAt(int target) { return NumberIn(startformtest::Entries(), target); }

// The shooter of a start number among the shooters bvtool lists: "name,
// club, class".
inline std::string ShooterIn(const std::vector<std::string>& shooters, int number)
{
    const std::string prefix = std::to_string(number) + "\t";
    for (const std::string& line : shooters)
        if (line.rfind(prefix, 0) == 0) {
            std::string rest = line.substr(prefix.size());
            // name, club, class: the fields after them go.
            size_t end = rest.find('\t');
            for (int field = 0; field < 2 && end != std::string::npos; ++field)
                end = rest.find('\t', end + 1);
            return rest.substr(0, end);
        }
    return {};
}
inline std::string ShooterOf(int number) { return ShooterIn(startformtest::Shooters(), number); }

// What relay 1's targets hold, each as its number and ShooterOf(number),
// the entries and the shooters read in one bvtool run.
struct Stored {
    int number;
    std::string shooter;
};
inline std::vector<Stored> StoredAt(const std::vector<int>& targets)
{
    const startformtest::Registers r = startformtest::ReadRegisters();
    std::vector<Stored> stored;
    for (int target : targets) {
        const int number = NumberIn(r.entries, target);
        stored.push_back({number, ShooterIn(r.shooters, number)});
    }
    return stored;
}

class StartTypingFixture : public bvtest::FrameFixture {
protected:
    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        startformtest::LayCompetition(startformtest::kCompetition);
    }
    void TearDown() override
    {
        if (app)
            Exit();
        platform::SetPrompter(nullptr);
        EXPECT_EQ(prompter.Unanswered(), 0) << testing::PrintToString(prompter.Log());
    }

    // BVRes on the entries tab at relay 1 of event 1, target `target`
    // current, the window active.
    CFormStart& StartOnEntries(int target)
    {
        StoreProfile({{"Tab", TAB_ENTRIES}, {"TreeLevel", LEVEL_RELAY}, {"Event", 1}, {"Day", 1}, {"Relay", 1},
                      {"Target", target}});
        Start([](CBVResApp& a) { return std::make_unique<CountingFrame>(a); });
        Activate();
        auto* form = dynamic_cast<CFormStart*>(Frame().Panes().PlacedForm(FORMID_START));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    CFormStart& Form() { return *dynamic_cast<CFormStart*>(Frame().Panes().PlacedForm(FORMID_START)); }
    CGridList& Grid() { return Form().Grid(); }
    int Refreshes() { return dynamic_cast<CountingFrame&>(Frame()).refreshes; }

    // ---- The secretary's hands: every key goes where the focus is.
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClick(Focus(), key, modifiers);
        QApplication::processEvents();
    }
    static void Type(const char* text)
    {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClicks(Focus(), QString::fromLatin1(text));
        QApplication::processEvents();
    }
    void Click(int row, int column)
    {
        bvtest::ClickGridCell(Grid(), row, column);
        QApplication::processEvents();
    }
    // The open editor's cell, (-1, -1) when none is open.
    std::pair<int, int> EditorAt()
    {
        if (!Grid().EditorWindow() || !Grid().Editor())
            return {-1, -1};
        return {Grid().Editor()->Row(), Grid().Editor()->ColumnNumber()};
    }
    CGridComboCore* Combo() { return dynamic_cast<CGridComboCore*>(Grid().Editor()); }

    // The frame's next refresh (its timer's) has run.
    void NextRefresh()
    {
        const int before = Refreshes();
        ASSERT_TRUE(bvtest::RunEventsUntil([&] { return Refreshes() > before; }, 4 * kRefreshPeriodMs));
    }
    // Another program writes; the refresh after it has seen the change
    // when this returns (none runs while bvtool does).
    void WriteElsewhere(const std::string& toolArgs)
    {
        startformtest::Tool(toolArgs);
        NextRefresh();
    }

    platform::ScriptedPrompter prompter;
};

}  // namespace starttyping
