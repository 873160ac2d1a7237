#pragma once
// A prize form on the lists fixture, placed as the frame places it: the
// competition opened from User.bvc, the tree at a place, the form's two
// initial updates. Cells are driven by row and column, what was written is
// read back with bvtool.
#include "GridDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/grid/GridComboCore.h"
#include "platform/files/ProfileStore.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/prizes/PrizeColumns.h"
#include "results/ui/base/ResForm.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bvtest::prizetest {

using namespace results;

class PrizeFormTest : public InTempFolder {
protected:
    void SetUp() override
    {
        QtApp();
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

    // Competition 1 open, the tree at `level` on `event` (a team shooting:
    // EVENT_TEAMS and its number as the day), the form placed there with
    // the id the frame gives it.
    template <class Form>
    Form& Place(int formId, int level, int event, int day = 1)
    {
        host.comp.SetProfile(&profile);
        EXPECT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
        At(level, event, day);
        auto made = std::make_unique<Form>(host);
        Form& placed = *made;
        form = std::move(made);
        form->resize(1100, 420);
        form->SendInitialUpdate();
        form->SetFormId(formId);
        form->SendInitialUpdate();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        return placed;
    }
    void At(int level, int event, int day = 1)
    {
        host.comp.context[kCtxTreeLevel] = level;
        host.comp.context[kCtxEvent] = event;
        host.comp.context[kCtxDay] = day;
        host.comp.context[kCtxRelay] = 1;
    }

    // An item of a file of competition 1 as bvtool reads it; "missing" when
    // the file has no such item.
    static std::string CfgGet(const std::string& file, int section, int index, int key)
    {
        return "cfg get Comp1/" + file + " " + std::to_string(section) + " " + std::to_string(index) + " " +
               std::to_string(key);
    }
    static std::string Value(const ToolRun& run)
    {
        if (run.status != 0)
            return "missing";
        return run.out.substr(0, run.out.size() - (run.out.ends_with('\n') ? 1 : 0));
    }
    static std::vector<std::string> WebMarkGets(int n)
    {
        return {CfgGet("WEB.bvc", 2, n, 1), CfgGet("WEB.bvc", 1, 1, 1)};
    }
    static std::string Marks(const std::vector<ToolRun>& runs) { return Value(runs[0]) + " " + Value(runs[1]); }
    static std::string Cfg(const std::string& file, int section, int index, int key)
    {
        return Value(RunTool(CfgGet(file, section, index, key)));
    }
    static std::string Prize(int section, int index, int key) { return Cfg("Prize1.bvc", section, index, key); }
    // WEB.bvc's marks of event n's pages and of the index.
    static std::string WebMarks(int n = 1) { return Marks(RunToolEach(WebMarkGets(n))); }
    // A prize item and the web marks, read in one bvtool run.
    static std::pair<std::string, std::string> PrizeAndWebMarks(int section, int index, int key, int n = 1)
    {
        std::vector<std::string> gets = WebMarkGets(n);
        gets.insert(gets.begin(), CfgGet("Prize1.bvc", section, index, key));
        const std::vector<ToolRun> runs = RunToolEach(gets);
        return {Value(runs[0]), Marks({runs[1], runs[2]})};
    }
    // As PrizeAndWebMarks and then ClearWebMarks, in one bvtool run: for a
    // table of cases, each of which reads what it stored and clears the
    // marks for the next with nothing between.
    static std::pair<std::string, std::string> PrizeAndWebMarksThenClear(int section, int index, int key, int n = 1)
    {
        std::vector<std::string> lines = WebMarkGets(n);
        lines.insert(lines.begin(), CfgGet("Prize1.bvc", section, index, key));
        const size_t reads = lines.size();
        lines.push_back("cfg set Comp1/WEB.bvc 2 " + std::to_string(n) + " 1 0");
        lines.push_back("cfg set Comp1/WEB.bvc 1 1 1 0");
        const ToolRun run = RunToolBatch(lines);
        std::vector<std::string> values = Lines(run.out);
        if (!values.empty() && values.back().empty())
            values.pop_back();
        if (run.status == 0 && values.size() == reads)
            return {values[0], values[1] + " " + values[2]};
        // A read that failed: each read alone, as PrizeAndWebMarks has it.
        const auto alone = PrizeAndWebMarks(section, index, key, n);
        ClearWebMarks(n);
        return alone;
    }
    static void ClearWebMarks(int n = 1)
    {
        const ToolRun run =
            RunToolBatch({"cfg set Comp1/WEB.bvc 2 " + std::to_string(n) + " 1 0", "cfg set Comp1/WEB.bvc 1 1 1 0"});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // A cell made current as a click does; a click on the current cell would
    // open its editor instead.
    static void MakeCurrent(CGridList& grid, int row, int column)
    {
        if (grid.m_currentRow != row || grid.m_currentColumn != column)
            ClickGridCell(grid, row, column);
        ASSERT_EQ(grid.EditorWindow(), nullptr);
        ASSERT_EQ(grid.m_currentRow, row);
    }
    static std::vector<std::string> Row(CGridList& grid, int row)
    {
        std::vector<std::string> texts;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            texts.push_back(grid.GetItemText(row, c));
        return texts;
    }

    void SaveScreen(QWidget& widget, const char* name)
    {
        EXPECT_TRUE(widget.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }

    std::string work;
    platform::ScriptedPrompter prompter;
    platform::MemoryProfileStore profile;
    StandaloneHost host;
    std::unique_ptr<CResForm> form;
};

}  // namespace bvtest::prizetest
