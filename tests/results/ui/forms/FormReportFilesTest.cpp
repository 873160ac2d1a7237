// The report form's outputs against bvtool's lists of the same request:
// "Til fil" for every kind that writes a file, in each form the file name
// dialog offers; the pictures of the graphic cards; the club files of a split
// settlement; the preview's pages.
#include "ReportFormFixture.h"

#include "FolderSums.h"
#include "ScreenPictures.h"

#include "platform/ui/draw/PrintPreview.h"
#include "results/data/Competition.h"

#include <QImage>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace bvtest {
namespace formreporttest {

namespace fs = std::filesystem;

class FormReportFilesTest : public FormReportTest {
protected:
    void OpenAt(int comp, int level, int event, int day, int relay, int kind)
    {
        Open(comp, level, event, day, relay, kind);
        // At the competition's level the form opens on statistics whatever
        // was stored; the office then chooses the running order.
        if (form->Kind() != kind)
            Choose(kind);
        ASSERT_EQ(form->Kind(), kind);
    }
};

TEST_F(FormReportFilesTest, EveryKindThatWritesAFileWritesBvtoolsFileInEachForm)
{
    struct Case {
        int kind;
        int comp, level, event, day, relay;
        bool tickFirstSeries, tickClasses;
        std::vector<FileForm> forms;
    };
    const std::vector<FileForm> all = {kRtf, kText, kHtml, kCompact};
    const Case cases[] = {
        {kListStatistics, 1, LEVEL_COMP, 0, 1, 1, false, false, all},
        {kListParticipants, 1, LEVEL_EVENT, 1, 1, 1, false, false, all},
        {kListSettlement, 8, LEVEL_COMP, 0, 1, 1, false, false, {kCompactOnly}},
        {kListPressList, 7, LEVEL_EVENT, 1, 1, 1, false, false, {kCompactOnly}},
        {kListRollCall, 7, LEVEL_RELAY, 1, 1, 1, false, false, all},
        {kListRelayList, 7, LEVEL_EVENT, 1, 1, 1, false, false, all},
        {kListShootingCards, 7, LEVEL_RELAY, 1, 1, 3, false, false, {kCard, kCardHtml}},
        {kListResultsByClass, 1, LEVEL_EVENT, 1, 1, 1, true, false, all},
        {kListResultsCombined, 1, LEVEL_EVENT, 1, 1, 1, true, false, all},
        {kListOtherLists, 1, LEVEL_EVENT, 1, 1, 1, true, true, all},
        {kListTeamShooting, 1, LEVEL_DAY, EVENT_TEAMS, 1, 1, false, false, all},
        {kListRunningOrder, 1, LEVEL_COMP, 0, 1, 1, false, false, all},
    };
    // The form's files are kept and held against bvtool's at the end, which
    // makes them all in one run.
    struct Made {
        std::string trace, options, name, path, written;
    };
    std::vector<Made> made;
    for (const Case& c : cases) {
        for (const FileForm& f : c.forms) {
            const std::string trace = (testing::Message() << "kind " << c.kind << ", " << f.name).GetString();
            SCOPED_TRACE(trace);
            // Without a Print folder: the form makes it.
            OpenAt(c.comp, c.level, c.event, c.day, c.relay, c.kind);
            const std::string print = "Comp" + std::to_string(c.comp) + "/Print/";
            fs::remove_all(print);
            if (c.tickFirstSeries)
                Item(F::IDC_SERIES_LIST).setItemCheck(0, true);
            for (int row = 0; c.tickClasses && row < Item(F::IDC_CLASS_LIST).count(); ++row)
                Item(F::IDC_CLASS_LIST).setItemCheck(row, true);
            const std::string options = WriteFile(f);
            const std::string written = TempFolder::Read(print + "form" + f.extension);
            ASSERT_FALSE(written.empty()) << testing::PrintToString(TakePrompts());
            EXPECT_TRUE(TakePrompts().empty());
            const std::string name = "bvtool-" + std::to_string(made.size()) + f.extension;
            made.push_back({trace, options, name, print + name, written});
        }
    }
    std::vector<std::pair<std::string, std::string>> lists;
    for (const Made& m : made)
        lists.emplace_back(m.options, m.name);
    ToolAll(lists);
    for (const Made& m : made) {
        SCOPED_TRACE(m.trace);
        EXPECT_TRUE(m.written == TempFolder::Read(m.path)) << m.options;
    }
}

TEST_F(FormReportFilesTest, GraphicCardsGoAsBvtoolsPicturesIntoThePrintFolder)
{
    OpenAt(7, LEVEL_RELAY, 1, 1, 1, kListGraphicCards);
    ModalDriver driver;
    driver.Next(CDlgFileName::IDD, [](platform::Dialog& d) { d.OnOK(); });
    Item(F::IDC_FILE).click();
    const std::string options = ToolOptions(7, host.listRequest, host.comp);
    fs::rename("Comp7/Print", "form-pictures");
    const ToolRun run = RunTool("res list . " + options + " " + liststest::kNow + " --png");
    ASSERT_EQ(run.status, 0) << run.err;
    // The same pictures under the same names; each file's time chunk says
    // when it was written.
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator("Comp7/Print"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), static_cast<size_t>(std::distance(fs::directory_iterator("form-pictures"), {})));
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const QImage made("form-pictures/" + QString::fromStdString(name));
        EXPECT_FALSE(made.isNull()) << name;
        EXPECT_TRUE(made == QImage("Comp7/Print/" + QString::fromStdString(name))) << name;
    }
}

TEST_F(FormReportFilesTest, ASplitSettlementWritesTheClubFilesAfterSayingSo)
{
    OpenAt(8, LEVEL_COMP, 0, 1, 1, kListSettlement);
    Item(F::IDC_SPLIT).click();
    prompter.AnswerMessage(platform::IDOK);
    WriteFile(kCompactOnly);
    const std::vector<std::string> prompts = TakePrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find(ResString(11036)), std::string::npos) << prompts[0];
    const std::map<std::string, std::string> made = FolderSums("Comp8/Print");
    EXPECT_GT(made.size(), 2u);  // the club files beside the list
    fs::rename("Comp8/Print", "form-files");
    // bvtool's own files under the form's names.
    Tool("--comp 8 --kind 2 --relays 1-999 --targets 1-1 --split --compact", "form.rtf");
    EXPECT_EQ(FolderSums("Comp8/Print"), made);
}

TEST_F(FormReportFilesTest, ThePreviewOpensWithBvtoolsPages)
{
    OpenAt(7, LEVEL_RELAY, 1, 1, 1, kListShootingCards);
    Item(F::IDC_VIEW).click();
    platform::PrintPreview* preview = host.list.report.Preview();
    ASSERT_NE(preview, nullptr);
    preview->resize(900, 1100);
    preview->Refresh();
    const std::string pdf = folder.File("bvtool.pdf");
    Tool(ToolOptions(7, host.listRequest, host.comp), pdf);
    const std::string info = Pdf("pdfinfo", pdf);
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(preview->PageCount(), std::stoi(info.substr(at + 6)));
    EXPECT_GT(preview->PageCount(), 1);
    EXPECT_TRUE(preview->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-preview.png"))));
    preview->close();
}

}  // namespace formreporttest
}  // namespace bvtest
