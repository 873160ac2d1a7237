// The data check dialog on its own over a competition made with bvtool: its
// findings against bvtool's for every choice of event, relay limit and
// options, the one dialog of the program, and a closed dialog that takes
// no more rows.
#include "tests/results/ui/StandaloneHost.h"
#include "LayoutCheck.h"
#include "tests/results/ui/dialogs/ResDialogFixture.h"
#include "tests/results/ui/dialogs/VerifyFixture.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"
#include "results/data/ResStrings.h"
#include "results/ui/ResTextTable.h"
#include "results/ui/dialogs/DlgVerify.h"

namespace dlgverifytest {

using namespace results;
using D = CDlgVerify;

// Installs the text table, builds the verify competition in the entered folder, opens it with the
// profile and refreshes its events before any test opens the dialog.
class DlgVerifyTest : public bvtest::ResDialogTest {
protected:
    void SetUp() override
    {
        ResDialogTest::SetUp();
        platform::SetTextTable(&texts);
        verifytest::MakeVerifyFolder();
        host.comp.SetProfile(&profile);
        ASSERT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
    }
    void TearDown() override
    {
        // The dialog goes first, then the text table is removed while its object still exists,
        // then the base teardown runs.
        dlg.reset();
        platform::SetTextTable(nullptr);
        ResDialogTest::TearDown();
    }

    D& Open()
    {
        // The static Open fills dlg. The one-dialog test below shows it keeps an open dialog and
        // beeps instead of making another.
        D::Open(dlg, host, nullptr);
        QApplication::processEvents();
        return *dlg;
    }

    // The list's rows as bvtool prints them.
    std::vector<std::string> Rows()
    {
        platform::Control list = dlg->item(D::IDC_FINDINGS);
        std::vector<std::string> rows;
        // Each row is put in bvtool's print form, with the item data first, so it compares
        // directly with ToolRows.
        for (int r = 0; r < list.count(); ++r)
            rows.push_back(verifytest::ToolRow(static_cast<int>(list.itemData(r)), list.itemText(r, D::kColEvent),
                                               list.itemText(r, D::kColRelay), list.itemText(r, D::kColTarget),
                                               list.itemText(r, D::kColText)));
        return rows;
    }

    // Counts only beep-kind questions and ignores message boxes.
    size_t Beeps() const
    {
        size_t n = 0;
        for (const platform::Question& q : prompter.Questions())
            n += q.kind == platform::QuestionKind::Beep;
        return n;
    }

    results::CResTextTable texts;
    bvtest::TempFolder folder;  // entered while the test runs
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    std::unique_ptr<D> dlg;
};

TEST_F(DlgVerifyTest, TheFindingsAreBvtoolsRowForRow)
{
    D& d = Open();
    EXPECT_EQ(d.Caption(), ResString(IDS_VERIFY_TITLE));
    EXPECT_EQ(d.item(D::IDC_COUNT_LABEL).text(), "Antall feil");
    EXPECT_EQ(d.item(D::IDC_RELAY_LIMIT).text(), "999");
    platform::Control events = d.item(D::IDC_EVENT);
    ASSERT_EQ(events.count(), 3);
    EXPECT_EQ(events.itemText(0), "Cup");
    EXPECT_EQ(events.itemData(2), 2);
    // The check ran at opening, over every event.
    EXPECT_EQ(Rows(), verifytest::ToolRows(""));
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(d.item(D::IDC_COUNT).text(), "5");

    struct Case {
        int event;  // item data of the choice, 0 all
        const char* limit;
        bool skipMissing, skipPayment;
        const char* tool;
    };
    // Each case maps the dialog's settings to bvtool's arguments: event data 1, limit "1" and skip
    // missing give " 1 --limit 1 --no-missing".
    const Case cases[] = {
        {2, "999", false, false, " 2"},
        {0, "3", false, false, " --limit 3"},
        {1, "1", true, false, " 1 --limit 1 --no-missing"},
        {0, "999", true, true, " --no-missing --no-payment"},
        {0, "12", false, true, " --limit 12 --no-payment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        events.setSelection(events.findItemData(c.event));
        d.item(D::IDC_RELAY_LIMIT).setText(c.limit);
        d.item(D::IDC_SKIP_MISSING).setCheck(c.skipMissing);
        d.item(D::IDC_SKIP_PAYMENT).setCheck(c.skipPayment);
        d.item(D::IDC_AGAIN).click();
        const std::vector<std::string> tool = verifytest::ToolRows(c.tool);
        // A non-empty tool result keeps an empty list from passing by matching an empty run.
        EXPECT_FALSE(tool.empty());
        EXPECT_EQ(Rows(), tool);
        EXPECT_EQ(d.item(D::IDC_COUNT).text(), std::to_string(tool.size()));
    }
}

TEST_F(DlgVerifyTest, ARelayLimitBelowTheSpinsRangeIsBroughtIntoIt)
{
    D& d = Open();
    // An empty field keeps the limit it had.
    for (auto [typed, kept] : {std::pair{"0", "1"}, {"", "1"}, {"998", "998"}}) {
        d.item(D::IDC_RELAY_LIMIT).setText(typed);
        d.item(D::IDC_AGAIN).click();
        EXPECT_EQ(d.item(D::IDC_RELAY_LIMIT).text(), kept) << typed;
    }
}

TEST_F(DlgVerifyTest, TheProgramHasOneDialogAndASecondOpeningBeeps)
{
    D* first = &Open();
    EXPECT_EQ(first->m_open, 1);
    EXPECT_TRUE(first->isVisible());
    // A second opening while the first is open keeps the same object and gives one stop beep.
    D::Open(dlg, host, nullptr);
    EXPECT_EQ(dlg.get(), first);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(prompter.Questions().back().beep, platform::BeepKind::Stop);

    // Closed, it stays until the next opening makes a new one.
    host.statusTexts.clear();
    first->item(platform::IDOK).click();
    EXPECT_EQ(first->m_open, 0);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(host.statusTexts, std::vector<std::string>{""});
    // After closing, Open makes a new dialog with no beep, and its check reruns to the 5 rows of
    // opening.
    D& second = Open();
    EXPECT_EQ(second.m_open, 1);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(DlgVerifyTest, TheCheckReportsIntoTheDialogOnlyWhileItIsOpen)
{
    D& d = Open();
    CDataEvent* event = host.comp.GetEvent(2);
    ASSERT_NE(event, nullptr);
    // Reporting into the open dialog takes the list from the 5 rows of opening to 7.
    event->Verify(999, 0, &d, host.comp.Shooters());
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_EQ(d.item(D::IDC_COUNT).text(), "7");

    d.item(platform::IDOK).click();
    // Once closed, the dialog takes no more rows and its error count stays at 7.
    event->Verify(999, 0, &d, host.comp.Shooters());
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_EQ(d.m_errorCount, 7);
}

// The dialog as its picture shows it: bvtool's findings, every control whole.
TEST_F(DlgVerifyTest, TheDialogShowsItsFindingsWhole)
{
    D& d = Open();
    // At least 560 by 420 before the layout check and the picture.
    d.resize(d.sizeHint().expandedTo(QSize(560, 420)));
    QApplication::processEvents();
    EXPECT_EQ(Rows(), verifytest::ToolRows(""));
    EXPECT_EQ(d.item(D::IDC_COUNT).text(), "5");
    EXPECT_TRUE(bvtest::LaysOutWhole(&d));
    SaveScreen(d, "bvres-verify.png");
}

}  // namespace dlgverifytest
