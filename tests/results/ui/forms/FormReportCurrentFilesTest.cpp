// The report form's lists made from the files as they are now: the
// settlement, the results by class, the combined prize list and the press
// list of competition 8, printed and written from the form after a stake,
// a prize list's classes or a shoot-off changed, held against bvtool's
// lists of the same request at that moment. The changes are made with
// bvtool, as another computer or program makes them, and on the prize
// tab's forms of the same program.
#include "ReportFormFixture.h"

#include "GridDriver.h"

#include "foundation/ui/grid/GridList.h"
#include "results/screens/rankings/RankColumns.h"
#include "results/ui/prizes/FormPrize.h"
#include "results/ui/prizes/FormPrizeB.h"
#include "results/ui/rankings/FormRank.h"

#include <QTest>

#include <functional>
#include <map>
#include <sstream>

namespace bvtest {
namespace formreporttest {

namespace fs = std::filesystem;

// Where two texts part: the first line that differs in both, or empty.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(x, p)), moreToo = static_cast<bool>(std::getline(y, q));
        if (!more && !moreToo)
            return "";
        if (p != q || more != moreToo)
            return "line " + std::to_string(line) + ": [" + p + "] / [" + q + "]";
    }
}

class FormReportCurrentFilesTest : public FormReportTest {
protected:
    void SetUp() override
    {
        FormReportTest::SetUp();
        // The press list of competition 8: class list 1's Seniors (three
        // rows) and the combined list "Senior" (all) of event 1, and event
        // 2's class list 1 of Seniors (all), a list named as event 1's.
        std::vector<std::string> sets;
        for (const char* item : {"Prize1.bvc 35 1 2 1", "Prize1.bvc 37 1 2 3", "Prize1.bvc 36 2 1 1",
                                 "Prize1.bvc 38 2 1 99", "Prize2.bvc 35 1 2 1", "Prize2.bvc 37 1 2 99"})
            sets.push_back(std::string("cfg set Comp8/") + item);
        const ToolRun set = RunToolBatch(sets);
        ASSERT_EQ(set.status, 0) << set.err;
        Open(8, LEVEL_COMP, 0);
    }
    void TearDown() override
    {
        prizeTab.reset();
        FormReportTest::TearDown();
    }

    // One list of the report form: made at a place of the tree, written as a
    // file or printed into a PDF file.
    struct List {
        const char* name;
        int kind;
        int level, event;
        int tickedRow;         // of the first list; -1 none
        const FileForm* file;  // null: printed
    };
    // Class list 1 and the combined list "Senior" are the first list's rows
    // 0 and 1 on event 1.
    static constexpr List kLists[] = {
        {"settlement file", kListSettlement, LEVEL_COMP, 0, -1, &kCompactOnly},
        {"settlement printed", kListSettlement, LEVEL_COMP, 0, -1, nullptr},
        {"press list", kListPressList, LEVEL_COMP, 0, -1, &kCompactOnly},
        {"results by class", kListResultsByClass, LEVEL_EVENT, 1, 0, &kRtf},
        {"combined prize list", kListResultsCombined, LEVEL_EVENT, 1, 1, &kRtf},
    };

    // The list as the form makes it: its bytes or page text, and bvtool's
    // options for the same request.
    struct Made {
        std::string made, options;
    };
    Made MakeList(const List& l)
    {
        At(l.level, l.event);
        form->LoadData();
        if (form->Kind() != l.kind)
            Choose(l.kind);
        EXPECT_EQ(form->Kind(), l.kind);
        if (l.tickedRow >= 0)
            Item(F::IDC_SERIES_LIST).setItemCheck(l.tickedRow, true);
        if (!l.file) {
            const std::string pdf = folder.File("form.pdf");
            fs::remove(pdf);
            prompter.AnswerPrinter(true, {.pdfPath = pdf});
            Item(F::IDC_PRINT).click();
            EXPECT_TRUE(fs::exists(pdf)) << l.name;
            return {PdfText(pdf), ToolOptions(8, host.listRequest, host.comp)};
        }
        const std::string options = WriteFile(*l.file);
        const std::string written = TempFolder::Read(std::string("Comp8/Print/form") + l.file->extension);
        EXPECT_FALSE(written.empty()) << l.name;
        return {written, options};
    }
    static std::string PdfText(const std::string& pdf) { return Pdf("pdftotext -layout", pdf + "' '-"); }
    // Every list, by name, each held against bvtool's of the same request;
    // bvtool makes its lists in one run after the form's.
    std::map<std::string, std::string> MakeEveryList()
    {
        std::map<std::string, std::string> made;
        std::vector<std::pair<std::string, std::string>> lists;
        for (const List& l : kLists) {
            const Made m = MakeList(l);
            made[l.name] = m.made;
            lists.emplace_back(m.options, ToolFile(l));
        }
        ToolAll(lists);
        for (const List& l : kLists) {
            const std::string tool = ToolFile(l);
            const std::string theirs = l.file ? TempFolder::Read("Comp8/Print/" + tool) : PdfText(tool);
            EXPECT_EQ(FirstDifference(made[l.name], theirs), "") << l.name << ": " << lists[&l - kLists].first;
        }
        // Nothing to tell: the printer's choice is the only question.
        for (const std::string& prompt : TakePrompts())
            EXPECT_TRUE(prompt.starts_with("Printer")) << prompt;
        return made;
    }
    // Where bvtool's list goes: a printed list's PDF file in the test's
    // folder, a file by name into the competition's Print folder.
    std::string ToolFile(const List& l) const
    {
        const std::string name = std::string("bvtool-") + std::to_string(&l - kLists);
        return l.file ? name + l.file->extension : folder.File(name + ".pdf");
    }

    // The names of the lists that differ between two makings.
    static std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after)
    {
        std::vector<std::string> names;
        for (const List& l : kLists)
            if (before.at(l.name) != after.at(l.name))
                names.emplace_back(l.name);
        return names;
    }

    struct Change {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> changed;  // the lists that show it
    };
    // Each change in turn, every list made and held against bvtool's after
    // it; each shows in the lists that carry what was changed.
    void MakeEachChange(const std::vector<Change>& changes)
    {
        std::map<std::string, std::string> before = MakeEveryList();
        for (const Change& c : changes) {
            SCOPED_TRACE(c.name);
            c.make();
            const std::map<std::string, std::string> after = MakeEveryList();
            EXPECT_EQ(Changed(before, after), c.changed);
            before = after;
        }
    }

    static void Run(const std::string& command)
    {
        const ToolRun run = RunTool(command);
        ASSERT_EQ(run.status, 0) << command << ": " << run.err;
    }
    // Commands one after the other, as another program makes them, in one
    // bvtool run.
    static void RunAll(const std::vector<std::string>& commands)
    {
        const ToolRun run = RunToolBatch(commands);
        ASSERT_EQ(run.status, 0) << testing::PrintToString(commands) << ": " << run.err;
    }

    // A form of the prize tab on the same program, on event 1.
    template <class Form>
    Form& PlacePrizeForm(int formId)
    {
        At(LEVEL_EVENT, 1);
        auto made = std::make_unique<Form>(host);
        Form& placed = *made;
        prizeTab = std::move(made);
        prizeTab->resize(1100, 420);
        prizeTab->SendInitialUpdate();
        prizeTab->SetFormId(formId);
        prizeTab->SendInitialUpdate();
        prizeTab->show();
        QApplication::setActiveWindow(prizeTab.get());
        QApplication::processEvents();
        return placed;
    }
    // The grid row of the shooter on the ranking form.
    static int RowOf(CGridList& grid, const std::string& name)
    {
        for (int r = 0; r < grid.m_rowCount; ++r)
            if (grid.GetItemText(r, RANK_NAME) == name)
                return r;
        ADD_FAILURE() << name;
        return 0;
    }

    std::unique_ptr<CResForm> prizeTab;
};

// Class list 1 of event 1 pays 1/3 of a stake of 50.00 a Senior; the
// combined list "Senior" takes Seniors only; Per Hansen won the Seniors'
// shoot-off on class list 1 before Ola Nordmann.
TEST_F(FormReportCurrentFilesTest, ChangesMadeWithBvtoolAreInTheNextListsPrintedAndWritten)
{
    MakeEachChange({
        {"the stake of class list 1 changed",
         [] { Run("res prize . 1 class 1 Stake=6000"); },
         {"settlement file", "settlement printed"}},
        {"Junior added to the combined list Senior",
         [] { Run("res prize . 1 group 2 Classes=1,2"); },
         {"settlement file", "settlement printed", "press list", "combined prize list"}},
        {"the Seniors' shoot-off turned round",
         [] { RunAll({"res shootoff . 1 10 1 1 1 1", "res shootoff . 1 10 1 1 3 2"}); },
         {"settlement file", "settlement printed", "press list", "results by class"}},
    });
}

TEST_F(FormReportCurrentFilesTest, ChangesMadeOnThePrizeTabAreInTheNextListsPrintedAndWritten)
{
    MakeEachChange({
        {"the stake of class list 1 typed on the class prize form",
         [this] {
             auto& prizes = PlacePrizeForm<CFormPrize>(FORMID_PRIZE);
             TypeIntoGrid(prizes.Grid(), 0, 3, "70");
         },
         {"settlement file", "settlement printed"}},
        {"Junior ticked for the combined list Senior on the combined lists form",
         [this] {
             auto& combined = PlacePrizeForm<CFormPrizeB>(FORMID_PRIZEB);
             TickInGrid(combined.Lists(), 1, 2, {1, 2});
         },
         {"settlement file", "settlement printed", "press list", "combined prize list"}},
        {"the Seniors' shoot-off typed on the ranking form",
         [this] {
             auto& rank = PlacePrizeForm<CFormRank>(FORMID_RANK);
             rank.item(CFormRank::IDC_GROUPS).choose(0);  // class list 1, Senior
             CGridList& grid = rank.Grid();
             TypeIntoGrid(grid, RowOf(grid, "Per Hansen"), RANK_SHOOTOFF, "2");
             TypeIntoGrid(grid, RowOf(grid, "Ola Nordmann"), RANK_SHOOTOFF, "1");
         },
         {"settlement file", "settlement printed", "press list", "results by class"}},
    });
}

}  // namespace formreporttest
}  // namespace bvtest
