#pragma once
// The prize tab's ranking forms and press list placed alone, as the frame
// places them, on a competition in the test's folder: the lists fixture's
// competition 1 or one made with bvtool. Grids are read by row and column
// and held against bvtool's reading of the same files.
#include "GridDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/ui/base/ResForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rankformtest {

using namespace results;

// A line of bvtool's output split at its tabs.
inline std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

class RankFormTest : public bvtest::InTempFolder {
protected:
    void SetUp() override
    {
        bvtest::QtApp();
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        form.reset();
        platform::SetPrompter(nullptr);
    }
    // The lists fixture in the test's folder, competition 1 the program's.
    void UseFixture()
    {
        const std::string work = folder.File("work");
        std::string log;
        ASSERT_EQ(liststest::MakeFixture(work, &log), 0) << log;
        std::filesystem::current_path(work);
        Tool("cfg set Common/User.bvc 1 1 530 1");
    }
    static std::string Tool(const std::string& args)
    {
        const bvtest::ToolRun run = bvtest::RunTool(args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        return run.out;
    }
    void At(int level, int event, int day = 1)
    {
        host.comp.context[kCtxTreeLevel] = level;
        host.comp.context[kCtxEvent] = event;
        host.comp.context[kCtxDay] = day;
        host.comp.context[kCtxRelay] = 1;
    }
    // The form made, given its two initial updates with its id set between
    // them, and shown.
    template <class Form>
    Form& Place(int formId, int level, int event, int day = 1)
    {
        if (!host.comp.Comp().IsOpen()) {
            host.comp.SetProfile(&profile);
            EXPECT_EQ(host.comp.Open(), 0);
            host.comp.RefreshEvents();
        }
        At(level, event, day);
        auto made = std::make_unique<Form>(host);
        Form& placed = *made;
        form = std::move(made);
        form->resize(900, 320);
        form->SendInitialUpdate();
        form->SetFormId(formId);
        form->SendInitialUpdate();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        grid = &placed.Grid();
        return placed;
    }
    std::string Cell(int row, int column) const { return platform::Cp1252ToUtf8(grid->GetItemText(row, column)); }
    // Column `column` of every row the grid can reach.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> cells;
        for (int r = 0; r < grid->m_rowCount; ++r)
            cells.push_back(Cell(r, column));
        return cells;
    }
    // A check cell ticked with one click, as the office ticks it.
    void Tick(int row, int column)
    {
        bvtest::ClickGridCell(*grid, row, column);
        EXPECT_EQ(grid->EditorWindow(), nullptr);
    }
    void SaveScreen(const char* name)
    {
        grid->SelectItem(-1);
        form->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(std::string("bvres-") + name + ".png"))));
    }

    platform::ScriptedPrompter prompter;
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    std::unique_ptr<CResForm> form;
    CGridList* grid = nullptr;
};

}  // namespace rankformtest
