// The map-event dialog in its modal run: the file's name shown, the events
// in use offered in event order with nothing chosen, and what the caller
// reads after OK with and without a choice and after Cancel.
#include "tests/results/screens/import/ImportFixture.h"
#include "tests/results/ui/dialogs/ResDialogFixture.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "results/data/Competition.h"
#include "results/ui/dialogs/DlgMapEvent.h"

namespace dlgmapeventtest {

using results::CDlgMapEvent;
using D = CDlgMapEvent;
using platform::IDCANCEL;
using platform::IDOK;

class MapEventTest : public bvtest::ResDialogTest {
protected:
    void SetUp() override
    {
        ResDialogTest::SetUp();
        importtest::MakeImportFolder();
        // A fourth event in use, after the one no longer in use.
        importtest::Tool("res event . 4 --name 'Gevær 15m' --series 5:0 --relays 1 --days 20270613");
        comp.SetProfile(&profile);
        ASSERT_EQ(comp.Open(), 0);
    }

    // The events offered: name and the event number each stands for.
    static std::vector<std::string> Offered(platform::Dialog& d)
    {
        std::vector<std::string> offered;
        const platform::Control list = d.item(D::IDC_EVENT);
        for (int i = 0; i < list.count(); ++i)
            offered.push_back(list.itemText(i) + " " + std::to_string(list.itemData(i)));
        return offered;
    }

    bvtest::TempFolder folder;
    platform::MemoryProfileStore profile;
    results::CCompetition comp;
};

TEST_F(MapEventTest, OffersTheEventsInUseAndGivesBackTheOneChosen)
{
    struct Way {
        const char* name;
        int choose;  // -1: nothing chosen
        int button;
        int result;
        int event;
    };
    const Way ways[] = {
        {"OK on the second", 1, IDOK, IDOK, 2},
        {"OK on the last", 2, IDOK, IDOK, 4},
        {"OK without a choice", -1, IDOK, IDOK, 7},
        {"Cancel after a choice", 0, IDCANCEL, IDCANCEL, 7},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        driver.Next(D::IDD, [&w](platform::Dialog& d) {
            EXPECT_EQ(platform::Cp1252ToUtf8(d.Caption()), "Sammenknytting av øvelse ved import");
            EXPECT_EQ(d.item(D::IDC_LABEL).text(), "Velg hold for import");
            EXPECT_EQ(d.item(D::IDC_NAME).text(), "Gev\xe6r 15m");
            EXPECT_EQ(Offered(d), (std::vector<std::string>{"Bane 1", "Felt 2", "Gev\xe6r 15m 4"}));
            EXPECT_EQ(d.item(D::IDC_EVENT).selection(), -1);
            if (w.choose >= 0)
                d.item(D::IDC_EVENT).choose(w.choose);
            d.item(w.button).click();
        });
        CDlgMapEvent d(comp);
        d.m_text = "Gev\xe6r 15m";
        d.m_event = 7;
        EXPECT_EQ(d.DoModal(), w.result);
        EXPECT_EQ(d.m_event, w.event);
    }
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(MapEventTest, ShowsTheFilesNameAboveTheChoices)
{
    driver.Next(D::IDD, [](platform::Dialog& d) {
        d.item(D::IDC_EVENT).choose(1);
        const QRect name = d.item(D::IDC_NAME).widget()->geometry();
        const QRect list = d.item(D::IDC_EVENT).widget()->geometry();
        const QRect label = d.item(D::IDC_LABEL).widget()->geometry();
        EXPECT_LE(name.bottom(), label.top());
        EXPECT_LE(label.bottom(), list.top());
        EXPECT_TRUE(d.item(D::IDC_NAME).widget()->property("readOnly").toBool());
        SaveScreen(d, "bvres-mapevent.png");
        d.OnCancel();
    });
    CDlgMapEvent d(comp);
    d.m_text = "Bane 15m liggende";
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

}  // namespace dlgmapeventtest
