#pragma once
// The entries form on its own, on a competition made with bvtool: a host in
// place of the frame, a scripted prompter for beeps and messages, a driver
// for the query box, and the grid driven by row and column as the user
// drives it. What the saves wrote is read back with bvtool.
#include "GridDriver.h"
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "TempFolder.h"
#include "TextLines.h"
#include "tests/results/ui/StandaloneHost.h"

#include "foundation/ui/grid/GridList.h"
#include "platform/files/ProfileStore.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/Competition.h"
#include "results/screens/entries/EntryColumns.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/forms/FormStart.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace startformtest {

// Competition 1 of organisation type 2: classes Senior, Junior, Veteran (the
// event takes the first two), categories A and B, remarks D and F, three
// clubs and two persons in the register. Event 1 has targets 1 to 6 on two
// relays; target 1 of relay 1 holds Ola Nordmann (1001, Vang, Senior) with a
// comment and a remark the import set, target 3 Per Hansen (1002, Vang).
inline const std::string kCompetition = R"(res comp . 1 --name Cup --org 2 --classes Senior,Junior,Veteran --categories A,B
res event . 1 --name Bane --relays 2 --days 20270612 --targets 1-6 --classes-used 1,2
cfg set Comp1/Event1.bvc 7 1 680 1
cfg set Comp1/Event1.bvc 7 2 680 1
cfg set Comp1/Comp.bvc 2 1 5 2
cfg set Comp1/Comp.bvc 39 1 501 D
cfg set Comp1/Comp.bvc 39 2 501 F
res club . 2 1 Vang
res club . 2 2 Lillehammer
res club . 2 3 Hamar
res persons put . 2 1 'Ola Nordmann' --class Senior
res persons put . 2 3 'Kari Berg' --class Junior --bib B7
res shooter . 1001 'Ola Nordmann' --club 1 --class 1
res shooter . 1002 'Per Hansen' --club 1 --class 1
res entry . 1 1 1 1001 --class 1 --comments Protest --state 2
res entry . 1 1 3 1002 --class 1
)";

inline std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
}

// Many bvtool commands in one run, each of which must succeed.
inline void ToolAll(const std::vector<std::string>& lines)
{
    const bvtest::ToolRun run = bvtest::RunToolBatch(lines);
    EXPECT_EQ(run.status, 0) << run.err;
}

// The competition these bvtool lines make, laid into the working folder: it
// is made once in the program's run and copied for each test after, so that
// every test starts from the same files without bvtool's start and leak
// check of its own.
inline void LayCompetition(const std::string& lines)
{
    bvtest::BatchMadeOnce("competition.txt", lines);
}

using bvtest::Lines;

// The three registers as bvtool lists them: the event's entries of relay 1,
// the competition's shooters, the persons of organisation 2 (without the
// date they were last used).
inline const std::string kEntries = "res entries . 1 --relay 1";
inline const std::string kShooters = "res shooters .";
inline const std::string kPersons = "res persons list . 2";
// The persons as bvtool lists them, without the date.
inline std::vector<std::string> PersonsListed(const std::string& listed)
{
    std::vector<std::string> persons;
    for (std::string line : Lines(listed)) {
        // record, name, club, class, date, bib: the date goes.
        size_t at = 0;
        for (int field = 0; field < 4 && at != std::string::npos; ++field)
            at = line.find('\t', at + 1);
        const size_t end = at == std::string::npos ? at : line.find('\t', at + 1);
        if (at != std::string::npos && end != std::string::npos)
            line.erase(at, end - at);
        persons.push_back(line);
    }
    return persons;
}
inline std::vector<std::string> Entries() { return Lines(Tool(kEntries)); }
inline std::vector<std::string> Shooters() { return Lines(Tool(kShooters)); }
inline std::vector<std::string> Persons() { return PersonsListed(Tool(kPersons)); }

// bvtool's outputs of reads with nothing between them, taken in one run:
// each must succeed.
inline std::vector<std::string> ToolReads(const std::vector<std::string>& reads)
{
    std::vector<std::string> outs;
    const std::vector<bvtest::ToolRun> runs = bvtest::RunToolApart(reads);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].status, 0) << reads[i] << ": " << runs[i].err;
        outs.push_back(runs[i].out);
    }
    return outs;
}

// The three registers as Entries(), Shooters() and Persons() give them,
// read one after the other in one bvtool run.
struct Registers {
    std::vector<std::string> entries, shooters, persons;
};
inline Registers ReadRegisters()
{
    const std::vector<std::string> outs = ToolReads({kEntries, kShooters, kPersons});
    return {Lines(outs.at(0)), Lines(outs.at(1)), PersonsListed(outs.at(2))};
}

// The first row of class 1's prize list on event 1 as bvtool ranks it once
// the steps before it have run, all in one bvtool run.
inline std::string RankRowAfter(std::vector<std::string> steps)
{
    steps.push_back("res rank . 1 class 1 1");
    for (const std::string& line : Lines(ToolReads(steps).back()))
        if (line.rfind("row\t", 0) == 0)
            return line;
    return {};
}

// What the user does in one cell of a row: types a text, picks the choice
// with a code, or ticks choices by their letters.
struct Type {
    int column;
    std::string text;
};
struct Choose {
    int column;
    int code;
};
struct Tick {
    int column;
    std::string letters;
};
using Step = std::variant<Type, Choose, Tick>;

class StartFormTest : public bvtest::InTempFolder {
protected:
    using F = results::CFormStart;

    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        LayCompetition(kCompetition + MoreCompetition());
    }
    // bvtool commands a suite adds to the competition, one a line.
    virtual std::string MoreCompetition() const { return {}; }
    void TearDown() override
    {
        form.reset();
        platform::SetPrompter(nullptr);
        EXPECT_TRUE(driver.Done()) << "a dialog the test expected never opened";
    }

    // The form as the frame places it on the entries tab at relay 1.
    F& Open(int tab = results::TAB_ENTRIES)
    {
        host.comp.SetProfile(&profile);
        EXPECT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
        auto& ctx = host.comp.context;
        ctx[results::kCtxTab] = tab;
        ctx[results::kCtxEvent] = 1;
        ctx[results::kCtxDay] = 1;
        ctx[results::kCtxRelay] = 1;
        ctx[results::kCtxTarget] = 1;
        ctx[results::kCtxTreeLevel] = results::LEVEL_RELAY;
        form = std::make_unique<F>(host);
        form->resize(760, 300);
        form->SendInitialUpdate();
        form->SetFormId(results::FORMID_START);
        form->SendInitialUpdate();
        form->LoadData();
        bvtest::Activate(form.get());
        return *form;
    }

    CGridList& Grid() { return form->Grid(); }

    // The cells of a row, one after the other with Tab, the last ended with
    // Shift+Enter, which ends the edit and so saves the row.
    void EditRow(int row, const std::vector<Step>& steps)
    {
        CGridList& g = Grid();
        QWidget* editor = nullptr;
        for (const Step& step : steps) {
            const int column = std::visit([](const auto& s) { return s.column; }, step);
            if (!editor) {
                editor = bvtest::OpenGridEditor(g, row, column);
            } else {
                for (int guard = 0; g.m_currentColumn != column && editor && guard < 12; ++guard) {
                    QTest::keyClick(editor, Qt::Key_Tab);
                    editor = g.EditorWindow();
                }
            }
            ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
            ASSERT_EQ(g.m_currentColumn, column);
            if (const auto* t = std::get_if<Type>(&step)) {
                for (int i = 0; i < 40; ++i)
                    QTest::keyClick(editor, Qt::Key_Backspace);
                QTest::keyClicks(editor, QString::fromLatin1(t->text.c_str()));
            } else if (const auto* c = std::get_if<Choose>(&step)) {
                const int wanted = g.Column(column)->FindCode(c->code);
                ASSERT_GE(wanted, 0) << "code " << c->code;
                auto* combo = dynamic_cast<CGridComboCore*>(g.Editor());
                ASSERT_NE(combo, nullptr);
                if (!combo->Dropped())
                    QTest::keyClick(editor, Qt::Key_Down);
                for (int guard = 0; combo->ListSelection() != wanted && guard < 200; ++guard)
                    QTest::keyClick(editor, combo->ListSelection() < wanted ? Qt::Key_Down : Qt::Key_Up);
                ASSERT_EQ(combo->ListSelection(), wanted);
            } else if (const auto* k = std::get_if<Tick>(&step)) {
                QTest::keyClicks(editor, QString::fromLatin1(k->letters.c_str()));
            }
        }
        if (editor)
            QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_EQ(g.EditorWindow(), nullptr);
    }

    // The last status text the form showed.
    std::string Status() const
    {
        for (auto it = host.statusTexts.rbegin(); it != host.statusTexts.rend(); ++it)
            if (!it->empty())
                return *it;
        return {};
    }

    QApplication& app = bvtest::QtApp();
    platform::ScriptedPrompter prompter;
    bvtest::ModalDriver driver;
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    std::unique_ptr<F> form;
};

}  // namespace startformtest
