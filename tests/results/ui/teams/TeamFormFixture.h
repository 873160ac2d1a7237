#pragma once
// The two team forms on their own, on the lists fixture's competition 1
// (organisation type 1): team shooting 1 "Lagkonkurranse" (one event row on
// event 1's "Sum", four entered teams of clubs 11 to 14, team 1 with an
// empty slot 2, team 4 with a member of event 2) and team shooting 2 "Beste
// lag" (automatic, no teams, a row on classes 1-3 with a rule). A host in
// place of the frame, a scripted prompter, the grids driven by row and
// column; what the forms wrote is read back with bvtool and the data classes,
// and the tree as the refresh builds it from the files.
#include "GridDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/screens/frame/MemoryNavTree.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/files/BVConfig.h"
#include "foundation/grid/GridComboCore.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/files/ProfileStore.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataTeam.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/frame/TreeContent.h"
#include "results/ui/base/ResForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace teamformtest {

using namespace results;

inline std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

// An item of Team.bvc as bvtool reads it from the file.
inline std::string TeamItem(int section, int index, int key)
{
    std::string out = Tool("cfg get Comp1/Team.bvc " + std::to_string(section) + " " + std::to_string(index) + " " +
                           std::to_string(key));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// A text item of Team.bvc (code bytes as they are), read by a reader of
// its own.
inline std::string TeamText(const ConfigTextItem& item)
{
    CBVConfig team;
    if (team.Open(".\\Comp1\\Team.bvc", 0) != 0)
        return "<unreadable>";
    return ::ReadItem(team, item);
}

inline int TeamNumber(const ConfigIntItem& item)
{
    CBVConfig team;
    if (team.Open(".\\Comp1\\Team.bvc", 0) != 0)
        return -99;
    return ::ReadItem(team, item);
}

// Member slots (s, g) (slot s of team g) of team shooting t as Team.bvd
// holds them, read by a reader of its own in one run: start number and
// event of each, {0, 0} where there is none.
inline std::vector<std::pair<int, int>> Members(int t, const std::vector<std::pair<int, int>>& slots)
{
    // As bvtool reads Team.bvd: team shooting, slot, team, start number, event.
    const bvtest::ToolRun run = bvtest::RunTool("res members . " + std::to_string(t));
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::pair<int, int>> members;
    for (auto [s, g] : slots) {
        const std::string key = std::to_string(t) + "\t" + std::to_string(s) + "\t" + std::to_string(g) + "\t";
        std::pair<int, int> member{0, 0};
        for (const std::string& line : bvtest::Lines(run.out)) {
            if (line.rfind(key, 0) != 0)
                continue;
            const std::string rest = line.substr(key.size());
            const size_t tab = rest.find('\t');
            member = {std::stoi(rest.substr(0, tab)), std::stoi(rest.substr(tab + 1))};
            break;
        }
        members.push_back(member);
    }
    return members;
}
// Member slot s of team g of team shooting t.
inline std::pair<int, int> Member(int t, int s, int g) { return Members(t, {{s, g}})[0]; }

class TeamFormTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        form.reset();
        platform::SetPrompter(nullptr);
    }

    // Competition 1 opened as the program opens it, the tree on team g of
    // team shooting t (g 0: on the team shooting, t 0 too: on the branch),
    // the form placed there as the frame places it.
    template <typename Form>
    Form& Place(int t, int g, int tab)
    {
        if (!host.comp.Comp().IsOpen()) {
            host.comp.SetProfile(&profile);
            EXPECT_EQ(host.comp.Open(), 0);
            host.comp.RefreshEvents();
        }
        At(t, g, tab);
        auto* made = new Form(host);
        form.reset(made);
        form->resize(760, 420);
        form->SendInitialUpdate();
        form->SetFormId(tab == TAB_ENTRIES ? FORMID_TEAMREG : FORMID_DEFTEAM);
        form->SendInitialUpdate();
        form->LoadData();
        bvtest::Activate(form.get());
        return *made;
    }
    void At(int t, int g, int tab = TAB_ENTRIES)
    {
        auto& ctx = host.comp.context;
        ctx[kCtxTab] = tab;
        ctx[kCtxEvent] = EVENT_TEAMS;
        ctx[kCtxDay] = t;
        ctx[kCtxRelay] = g;
        ctx[kCtxTreeLevel] = g > 0 ? LEVEL_RELAY : t > 0 ? LEVEL_DAY : LEVEL_EVENT;
    }

    platform::Control Item(int id) { return form->item(id); }

    // The team shootings' branch as the refresh builds it from the files:
    // each team shooting's number and name, and under it its teams' numbers
    // and names, in the order shown.
    std::vector<std::string> TeamBranch()
    {
        host.comp.Team().Refresh();
        refreshtest::MemoryNavTree tree;
        CTreeContent content(host.comp, tree);
        content.UpdateCompetition();
        content.UpdateTeams();
        std::vector<std::string> rows;
        for (const auto& comp : tree.Root().children)
            for (const auto& branch : comp->children)
                for (const auto& shooting : branch->children) {
                    rows.push_back(std::to_string(shooting->key) + " " + shooting->text);
                    for (const auto& team : shooting->children)
                        rows.push_back("  " + std::to_string(team->key) + " " + team->text);
                }
        return rows;
    }

    // The open editor's list, as its texts.
    static std::vector<std::string> ChoiceTexts(const CGridList& grid, int column)
    {
        std::vector<std::string> texts;
        const CGridColumn* def = grid.Column(column);
        for (int i = 0; def && i < def->m_choiceCount; ++i)
            texts.emplace_back(def->ChoiceText(i));
        return texts;
    }

    // Ticks exactly the choices with these texts in a several-choice cell:
    // each choice is reached with the arrow keys and flipped with Space
    // where its tick is not as wanted; Enter ends the edit.
    static void TickInGrid(CGridList& grid, int row, int column, const std::vector<std::string>& wanted)
    {
        QWidget* editor = bvtest::OpenGridEditor(grid, row, column);
        ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
        auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
        ASSERT_NE(combo, nullptr);
        CGridColumn& def = *grid.Column(column);
        QTest::keyClick(editor, Qt::Key_Down);  // opens the list
        for (int i = 0; i < def.m_choiceCount; ++i) {
            for (int guard = 0; combo->ListSelection() != i && guard < 200; ++guard)
                QTest::keyClick(editor, combo->ListSelection() < i ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(combo->ListSelection(), i);
            const bool tick =
                std::find(wanted.begin(), wanted.end(), std::string(def.ChoiceText(i))) != wanted.end();
            if ((def.m_checks[static_cast<size_t>(i)] != 0) != tick)
                QTest::keyClick(editor, Qt::Key_Space);
        }
        bvtest::EnterGridEdit(grid, editor);
        EXPECT_EQ(grid.EditorWindow(), nullptr);
    }

    // Picks the choice with this text in a cell's list; `meanwhile` runs
    // with the list open, before the pick.
    static void ChooseTextInGrid(CGridList& grid, int row, int column, const std::string& text,
                                 const std::function<void()>& meanwhile = {})
    {
        QWidget* editor = bvtest::OpenGridEditor(grid, row, column);
        ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
        const int wanted = grid.Column(column)->FindText(text);
        ASSERT_GE(wanted, 0) << text;
        auto* combo = dynamic_cast<CGridComboCore*>(grid.Editor());
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(editor, Qt::Key_Down);
        if (meanwhile)
            meanwhile();
        for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
            QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->ListSelection(), wanted);
        bvtest::EnterGridEdit(grid, editor);
        EXPECT_EQ(grid.EditorWindow(), nullptr);
    }

    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> log = prompter.Log();
        prompter.Clear();
        return log;
    }

    QApplication& app = bvtest::QtApp();
    std::string work;
    platform::ScriptedPrompter prompter;
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    std::unique_ptr<CResForm> form;
};

}  // namespace teamformtest
