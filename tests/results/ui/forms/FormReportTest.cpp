// The report form on the lists fixture: the kinds it offers where the tree
// stands, the ranges it presets, its checks through the prompter, and its
// outputs compared with bvtool's lists of the same request.
#include "ReportFormFixture.h"
#include "ScreenPictures.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace bvtest {
namespace formreporttest {

// Each case moves the tree to a level and event with a stored kind, reloads, and checks three
// things: one '1' or '0' per kind button for whether it is enabled, the kind the form settles on,
// and the kind saved to the profile. For example, kListBankGiro stored at the competition level
// falls back to kListStatistics, while a stored kListSettlement is kept.
TEST_F(FormReportTest, TheKindsOfferedAndTheKindItOpensOnFollowTheTree)
{
    struct Case {
        int level, event, stored;
        const char* enabled;
        int kind;
    };
    // Competition 7: event 1 exchanges with the targets, event 2 does not.
    const Case cases[] = {
        {LEVEL_COMP, 0, kListBankGiro, "1111110000000001", kListStatistics},
        {LEVEL_COMP, 0, kListSettlement, "1111110000000001", kListSettlement},
        {LEVEL_EVENT, 1, kListGraphicCards, "1111111111111100", kListGraphicCards},
        {LEVEL_EVENT, 2, kListGraphicCards, "1111111111111100", kListShootingCards},
        {LEVEL_RELAY, 1, kListRunningOrder, "1111111111111100", kListStatistics},
        {LEVEL_EVENT, EVENT_TEAMS, kListResultsByClass, "1100000000000000", kListStatistics},
        {LEVEL_DAY, EVENT_TEAMS, kListStatistics, "1100000000000010", kListTeamShooting},
    };
    // The form is opened once, and the cases run in order on it through At and LoadData. Each case
    // therefore starts from the state the case before it left.
    Open(7, LEVEL_COMP, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " event " << c.event << " stored " << c.stored);
        // Day and relay stay at 1; the last argument is the kind stored in the context before the
        // reload.
        At(c.level, c.event, 1, 1, c.stored);
        form->LoadData();
        std::string enabled;
        for (int k = 0; k < kListKindCount; ++k)
            enabled += Item(F::IDC_KIND_FIRST + k).enabled() ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(form->Kind(), c.kind);
        // The first kind control's selection also reports the chosen kind, so the buttons and the
        // selection agree.
        EXPECT_EQ(Item(F::IDC_KIND_FIRST).selection(), c.kind);
        // After SaveContext, bvtool's ini reader must return the kind the form chose, not the one
        // that was stored. Its output ends with a newline, hence the "\n".
        host.comp.SaveContext();
        EXPECT_EQ(RunTool("ini get " + liststest::Quote(profile->Path()) + " Context ReportSel").out,
                  std::to_string(c.kind) + "\n");
    }
    // Team shooting: the variants instead of the choice lists.
    At(LEVEL_DAY, EVENT_TEAMS, 1, 1, kListTeamShooting);
    // At the day level of team shootings only the first variant buttons show, up to index 2; index
    // 3 and the series list stay hidden.
    form->LoadData();
    EXPECT_TRUE(Item(F::IDC_VARIANT_FIRST + 2).visible());
    EXPECT_FALSE(Item(F::IDC_VARIANT_FIRST + 3).visible());
    EXPECT_FALSE(Item(F::IDC_SERIES_LIST).visible());
}

// Each kind is chosen in turn on competition 2's event 1. Only the controls in `shown` are checked
// for visibility, and the other fields hold for every kind.
TEST_F(FormReportTest, EachKindShowsItsRangesListsAndOutputs)
{
    Open(2, LEVEL_EVENT, 1);
    struct Case {
        int kind;
        bool relays, targets, lists, view, print, file;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {kListStatistics, false, false, false, true, true, true, {}},
        {kListShootingCards, true, true, false, true, true, true, {}},
        {kListGraphicCards, true, true, false, false, true, true,
         {F::IDC_SERIES_PAGE, F::IDC_BLACK_TARGET}},
        {kListBankGiro, false, false, false, false, true, false, {}},
        {kListAddressLabels, false, false, false, false, true, false, {}},
        {kListResultsByClass, false, false, true, true, true, true, {F::IDC_TIME_PROTEST}},
        {kListResultsCombined, false, false, true, true, true, true, {F::IDC_COMPLETE_FINAL}},
        {kListAutoResultLists, false, false, false, false, false, false, {}},
        {kListPressList, false, false, false, false, false, true, {}},
        {kListOtherLists, true, false, true, true, true, true, {F::IDC_COMMON_LIST}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Choose(c.kind);
        // Choosing a kind writes it into the context straight away, before any output is made.
        EXPECT_EQ(host.comp.context[kCtxReportSel], c.kind);
        EXPECT_EQ(Item(F::IDC_FROM_RELAY).visible(), c.relays);
        EXPECT_EQ(Item(F::IDC_TO_TARGET).visible(), c.targets);
        EXPECT_EQ(Item(F::IDC_SERIES_LIST).visible(), c.lists);
        EXPECT_EQ(Item(F::IDC_VIEW).enabled(), c.view);
        EXPECT_EQ(Item(F::IDC_PRINT).enabled(), c.print);
        EXPECT_EQ(Item(F::IDC_FILE).enabled(), c.file);
        for (int id : c.shown)
            EXPECT_TRUE(Item(id).visible()) << id;
    }
    // Other lists take every relay, shown.
    EXPECT_EQ(Item(F::IDC_FROM_RELAY).text(), "1");
    EXPECT_EQ(Item(F::IDC_TO_RELAY).text(), "999");
}

// The relay index of the tree presets both relay bounds. The event's target span presets the
// target bounds.
TEST_F(FormReportTest, RangesArePresetFromTheTreesPlace)
{
    // Competition 7's event 1 uses targets 1-12; its relay index 3 is relay 3.
    Open(7, LEVEL_RELAY, 1, 1, 3, kListShootingCards);
    EXPECT_EQ(Item(F::IDC_FROM_RELAY).text(), "3");
    EXPECT_EQ(Item(F::IDC_TO_RELAY).text(), "3");
    EXPECT_EQ(Item(F::IDC_FROM_TARGET).text(), "1");
    EXPECT_EQ(Item(F::IDC_TO_TARGET).text(), "12");
    // The same relay index at the event level gives the relay range 1 to 1.
    At(LEVEL_EVENT, 1, 1, 3, kListShootingCards);
    form->LoadData();
    EXPECT_EQ(Item(F::IDC_FROM_RELAY).text(), "1");
    EXPECT_EQ(Item(F::IDC_TO_RELAY).text(), "1");
}

// The result-fields box shows only for event 2, and the line written to Comp.bvc must not change
// that.
TEST_F(FormReportTest, TheRollCallOffersResultFieldsWhereTheEventsOwnRuleIsFour)
{
    // Competition 7 ranks event 1 by rule 0, event 2 by rule 4 and event 3
    // by rule 6, each in its Event%d.bvc; Comp.bvc has no say, even with
    // a 4 where an event's rule would be.
    ASSERT_EQ(RunTool("cfg set Comp7/Comp.bvc 3 1 20 4").status, 0);
    Open(7, LEVEL_RELAY, 1, 1, 1, kListRollCall);
    struct Case {
        int event;
        bool shown;
    };
    // After this loop the form stands at event 2, where the box is visible; the file written below
    // depends on that.
    for (const Case& c : {Case{1, false}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.event);
        At(LEVEL_RELAY, c.event, 1, 1, kListRollCall);
        form->LoadData();
        ASSERT_EQ(form->Kind(), kListRollCall);
        EXPECT_EQ(Item(F::IDC_RESULT_FIELDS).visible(), c.shown);
    }
    // Ticked, the roll call of event 2 (the last place) has its fields for
    // the results.
    Item(F::IDC_RESULT_FIELDS).click();
    // WriteFile returns bvtool's option string for the request the form made. That string is then
    // given to the tool, so both files come from the same request.
    const std::string options = WriteFile(kRtf);
    EXPECT_NE(options.find("--result-fields"), std::string::npos) << options;
    Tool(options, "bvtool.rtf");
    const std::string written = TempFolder::Read("Comp7/Print/form.rtf");
    EXPECT_TRUE(written == TempFolder::Read("Comp7/Print/bvtool.rtf"));
    // With the flag removed, the file must differ. This shows the option changes what is written.
    std::string plain = options;
    plain.erase(plain.find(" --result-fields"), std::string(" --result-fields").size());
    Tool(plain, "plain.rtf");
    EXPECT_FALSE(written == TempFolder::Read("Comp7/Print/plain.rtf"));
}

// In each case the chosen kind has one input spoiled, and every output button must answer with
// that case's message alone.
TEST_F(FormReportTest, AFaultyChoiceIsToldByItsOwnMessageAlone)
{
    Open(7, LEVEL_EVENT, 1, 1, 1, kListShootingCards);
    struct Case {
        int kind;
        void (*change)(FormReportTest&);
        int message;
    };
    const Case cases[] = {
        {kListShootingCards, [](FormReportTest& t) { t.Type(F::IDC_FROM_RELAY, 5), t.Type(F::IDC_TO_RELAY, 3); },
         kMsgBadRelay},
        {kListShootingCards, [](FormReportTest& t) { t.Type(F::IDC_FROM_TARGET, 9), t.Type(F::IDC_TO_TARGET, 2); },
         kMsgBadTarget},
        {kListResultsByClass, [](FormReportTest&) {}, kMsgNoSeries},
        {kListOtherLists,
         [](FormReportTest& t) {
             // The first series is ticked, so the series check passes and only the empty class
             // list can fail.
             t.Item(F::IDC_SERIES_LIST).setItemCheck(0, true);
             for (int row = 0; row < t.Item(F::IDC_CLASS_LIST).count(); ++row)
                 t.Item(F::IDC_CLASS_LIST).setItemCheck(row, false);
         },
         kMsgNoClasses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Choose(c.kind);
        c.change(*this);
        // Each output says what to put right, and nothing after it.
        for (int output : {F::IDC_VIEW, F::IDC_PRINT, F::IDC_FILE}) {
            // Prompts left over from the case before are drained, so only this click's prompts are
            // compared.
            TakePrompts();
            prompter.AnswerMessage(platform::IDOK);
            // If the file name dialog opened, the driver would cancel it and report Done. False
            // here means the dialog never appeared.
            ModalDriver driver;  // the file name dialog must not open
            driver.Cancel(CDlgFileName::IDD);
            Item(output).click();
            EXPECT_FALSE(driver.Done()) << output;
            EXPECT_EQ(TakePrompts(), (std::vector<std::string>{Box(c.message)})) << output;
            // A refused output leaves the list request's font size at 12.
            EXPECT_EQ(host.listRequest.fontSize, 12);
        }
    }
    // Across every refusal nothing reached the status pane; the messages went only through the
    // prompter.
    EXPECT_TRUE(host.statusTexts.empty());
}

// Clicking header section 0 toggles the whole class list. With row 0 ticked and row 1 cleared, the
// first click clears every row, and the second ticks every row.
TEST_F(FormReportTest, AHeaderClickTicksOrClearsTheWholeList)
{
    Open(1, LEVEL_EVENT, 1, 1, 1, kListResultsByClass);
    platform::Control classes = Item(F::IDC_CLASS_LIST);
    ASSERT_GT(classes.count(), 1);
    ASSERT_TRUE(classes.itemCheck(0));
    classes.setItemCheck(1, false);
    // The header's sectionClicked signal is invoked by name, which emits it as a real click would.
    QMetaObject::invokeMethod(static_cast<QTreeWidget*>(classes.widget())->header(), "sectionClicked",
                              Q_ARG(int, 0));
    for (int row = 0; row < classes.count(); ++row)
        EXPECT_FALSE(classes.itemCheck(row)) << row;
    QMetaObject::invokeMethod(static_cast<QTreeWidget*>(classes.widget())->header(), "sectionClicked",
                              Q_ARG(int, 0));
    for (int row = 0; row < classes.count(); ++row)
        EXPECT_TRUE(classes.itemCheck(row)) << row;
}

// Competition 7's roll call of relay 1 in event 1, which the tests rename.
constexpr const char* kRollCall = "--comp 7 --kind 6 --event 1 --relays 1-1 --targets 1-12";

// The competition's name contains a slash. The proposed file name turns it into '-', so the file
// lands in the Print folder under that name.
TEST_F(FormReportTest, ToFileWritesWhatBvtoolWritesUnderANameThatStaysInThePrintFolder)
{
    ASSERT_EQ(RunTool("cfg set Comp7/Comp.bvc 3 1 500 'Bane 100m/200m'").status, 0);
    Open(7, LEVEL_RELAY, 1, 1, 1, kListRollCall);
    ModalDriver driver;
    std::string proposed;
    driver.Next(CDlgFileName::IDD, [&](platform::Dialog& d) {
        proposed = d.item(CDlgFileName::IDC_NAME).text();
        d.OnOK();
    });
    Item(F::IDC_FILE).click();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(proposed, "Bane 100m-200m-Opprop lag 1");
    const std::string written = TempFolder::Read("Comp7/Print/Bane 100m-200m-Opprop lag 1.rtf");
    ASSERT_FALSE(written.empty());
    // The dialog's defaults: header and footer.
    Tool(std::string(kRollCall) + " --header --footer", "bvtool.rtf");
    EXPECT_TRUE(written == TempFolder::Read("Comp7/Print/bvtool.rtf"));
    // The file was written with the default font size of 12, and no prompt appeared.
    EXPECT_EQ(host.listRequest.fontSize, 12);
    EXPECT_TRUE(TakePrompts().empty());
}

// A typed name that climbs out with ".." is refused with a single write-error message, and no file
// appears in either folder.
TEST_F(FormReportTest, ATypedNameThatWouldLeaveThePrintFolderIsRefused)
{
    Open(7, LEVEL_RELAY, 1, 1, 1, kListRollCall);
    ModalDriver driver;
    driver.Next(CDlgFileName::IDD, [](platform::Dialog& d) {
        d.item(CDlgFileName::IDC_NAME).setText("../x");
        d.OnOK();
    });
    // The OK for the error box is queued before the click, because the box is asked for during the
    // click.
    prompter.AnswerMessage(platform::IDOK);
    Item(F::IDC_FILE).click();
    EXPECT_TRUE(driver.Done());
    const std::vector<std::string> prompts = TakePrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find(ResString(IDS_WRITE_ERROR)), std::string::npos) << prompts[0];
    EXPECT_FALSE(std::filesystem::exists("Comp7/x.rtf"));
    EXPECT_FALSE(std::filesystem::exists("Comp7/Print/x.rtf"));
}

TEST_F(FormReportTest, PrintIntoAPdfFileGivesBvtoolsPagesAndText)
{
    Open(7, LEVEL_RELAY, 1, 1, 1, kListRollCall);
    const std::string pdf = folder.File("form.pdf");
    // The scripted printer answer sends the print into this PDF instead of a printer.
    prompter.AnswerPrinter(true, {.pdfPath = pdf});
    Item(F::IDC_PRINT).click();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << testing::PrintToString(TakePrompts());
    const std::string tool = folder.File("bvtool.pdf");
    Tool(kRollCall, tool);
    // Keeps only the "Pages:" line of pdfinfo's output, so the two page counts are compared as
    // text.
    auto pages = [](const std::string& info) { return info.substr(info.find("Pages:"), info.find('\n', info.find("Pages:")) - info.find("Pages:")); };
    EXPECT_EQ(pages(Pdf("pdfinfo", pdf)), pages(Pdf("pdfinfo", tool)));
    const std::string text = Pdf("pdftotext -layout", pdf + "' '-");
    EXPECT_NE(text.find("Oppropsliste lag 1"), std::string::npos) << text;
    // The laid-out text of the two PDFs must match exactly, and it must hold the roll call's
    // title.
    EXPECT_EQ(text, Pdf("pdftotext -layout", tool + "' '-"));
    // The wait cursor is gone once printing has ended.
    EXPECT_FALSE(platform::WaitCursorShown());
}

TEST_F(FormReportTest, AChoiceWithoutDataSaysSoInTheStatusPane)
{
    // Relay 2 of event 1 is empty; the empty list is not wanted.
    Open(7, LEVEL_RELAY, 1, 1, 2, kListRollCall);
    // IDNO answers the question whether to include the empty relay. The preview then shows nothing
    // and puts the no-data text in the status pane.
    prompter.AnswerMessage(platform::IDNO);
    Item(F::IDC_VIEW).click();
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{ResString(IDS_NO_LIST_DATA)}));
    // Nor is a file of it.
    ModalDriver driver;
    driver.Next(CDlgFileName::IDD, [](platform::Dialog& d) { d.OnOK(); });
    // The file path asks the same question again after its dialog, so a second IDNO is queued.
    prompter.AnswerMessage(platform::IDNO);
    Item(F::IDC_FILE).click();
    EXPECT_TRUE(driver.Done());
    // The file attempt adds a second status text, and no file is left in the Print folder.
    EXPECT_EQ(host.statusTexts.size(), 2u);
    EXPECT_TRUE(!std::filesystem::exists("Comp7/Print") || std::filesystem::is_empty("Comp7/Print"));
}

TEST_F(FormReportTest, ResultsByClassOnTheScreen)
{
    // Competition 1's event 1 with its first series ticked is saved as a screen picture of the
    // form at 900 by 560.
    Open(1, LEVEL_EVENT, 1, 1, 1, kListResultsByClass);
    form->resize(900, 560);
    form->show();
    ASSERT_GT(Item(F::IDC_SERIES_LIST).count(), 0);
    Item(F::IDC_SERIES_LIST).setItemCheck(0, true);
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture("bvres-report.png"))));
}

}  // namespace formreporttest
}  // namespace bvtest
