// The tab strips of the main frame, the placeholder form and the texts the
// templates name by string id.
#include "QtApp.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/system/TextTable.h"
#include "results/data/ResStrings.h"
#include "results/ui/FormFactory.h"
#include "results/ui/ResTextTable.h"
#include "results/ui/forms/FormDummy.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/registers/FormAdmClub.h"
#include "results/ui/registers/FormPerson.h"

#include <gtest/gtest.h>

#include <memory>

namespace bvtest {
namespace formtabtest {

using namespace results;

// Notes what the strips report.
class RecordingHost : public StandaloneHost {
public:
    // Each entry is one report from a strip, kept in arrival order; the tests compare the whole
    // list, so any report they do not expect makes them fail.
    std::vector<std::string> log;
    void FormInit(int id) override { log.push_back("init " + std::to_string(id)); }
    void FormSelChange(int id, int value, std::span<const int32_t> path) override
    {
        // Only the path's length is kept, which is enough to show that a flat strip reports an
        // empty path.
        log.push_back("sel " + std::to_string(id) + " " + std::to_string(value) + " " + std::to_string(path.size()));
    }
    // Expansion reports are dropped, so they never reach log.
    void FormExpanded(int, int, std::span<const int32_t>, bool) override {}
};

// Reads the captions from the strip's tab control, index 0 to TabCount()-1, so a test can compare
// the labels in order.
std::vector<std::string> Tabs(CFormTab& strip)
{
    std::vector<std::string> out;
    for (int i = 0; i < strip.TabCount(); ++i)
        out.push_back(strip.item(CFormTab::IDC_TABS).itemText(i));
    return out;
}

TEST(FormTab, SetTabReplacesAPositionAndAppendsPastTheEnd)
{
    QtApp();
    RecordingHost host;
    CFormTab strip(host);
    strip.SetTab(1, "A");
    // Trace: "A" becomes tab 1; 5 lies past the end, so "B" becomes tab 2; "C" then replaces tab 1
    // and "D" replaces tab 2, which gives {"C", "D"}.
    strip.SetTab(5, "B");  // past the end: appended
    strip.SetTab(1, "C");
    strip.SetTab(2, "D");
    EXPECT_EQ(Tabs(strip), (std::vector<std::string>{"C", "D"}));
    strip.SelectTab(2);
    EXPECT_EQ(strip.SelectedTab(), 2);
    strip.SetTab(2, "E");  // the selection stays where it was
    EXPECT_EQ(strip.SelectedTab(), 2);
    // Neither SetTab nor SelectTab reports to the host; only a user's choice does.
    EXPECT_TRUE(host.log.empty());
}

TEST(FormTab, AStripReportsTheUsersChoiceWithItsIdAndWithout0Nothing)
{
    QtApp();
    struct Case {
        int formId;
        std::vector<std::string> log;
    };
    // Without a form id the strip reports nothing, not even its init; with an id, both the init
    // and the choice carry that id.
    const Case cases[] = {
        {FORMID_NONE, {}},
        {FORMID_PRIZETAB, {"init 13", "sel 13 3 0"}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        CFormTab strip(host);
        strip.SetFormId(c.formId);
        strip.SendInitialUpdate();
        for (int n = 1; n <= 4; ++n)
            strip.SetTab(n, "Fane " + std::to_string(n));
        strip.SelectTab(1);  // the program's own choice is not reported
        // Index 2 is the control's third item, so the report names tab 3, and its path is empty.
        strip.item(CFormTab::IDC_TABS).choose(2);
        EXPECT_EQ(host.log, c.log) << c.formId;
    }
}

TEST(FormTab, TheFactoryMakesStripsForTheSubTabsAndPlaceholdersForFormsToCome)
{
    QtApp();
    RecordingHost host;
    CFormFactory factory;
    struct Case {
        int id;
        bool strip;
    };
    for (Case c : {Case{FORMID_ADMTAB, true}, Case{FORMID_PRIZETAB, true}, Case{FORMID_NONE, false}}) {
        std::unique_ptr<CResForm> form(factory.Create(c.id, host, nullptr));
        EXPECT_EQ(dynamic_cast<CFormTab*>(form.get()) != nullptr, c.strip) << c.id;
        if (!c.strip) {
            ASSERT_NE(dynamic_cast<CFormDummy*>(form.get()), nullptr) << c.id;
            // The placeholder always shows the same fixed text, whatever id it was made for.
            EXPECT_EQ(form->item(CFormDummy::IDC_TEXT).text(), "Ikke utviklet");
        }
    }
    std::unique_ptr<CResForm> clubs(factory.Create(FORMID_ADMCLUB, host, nullptr));
    EXPECT_NE(dynamic_cast<CFormAdmClub*>(clubs.get()), nullptr);
    std::unique_ptr<CResForm> persons(factory.Create(FORMID_PERSON, host, nullptr));
    EXPECT_NE(dynamic_cast<CFormPerson*>(persons.get()), nullptr);
}

TEST(ResTextTable, AnIdsKeyGivesTheProgramsTextInWindows1252)
{
    CResTextTable table;
    // The expected texts are raw Windows-1252 bytes rather than UTF-8, so the non-ASCII letter is
    // written as an escape.
    EXPECT_EQ(table.GetText("IDS_10100"), "&1. P\xE5melding");
    EXPECT_EQ(table.GetText("IDS_10014"), "BVRes versjon 7.27");
    EXPECT_EQ(table.GetText("IDS_57344"), "BVRes");
    // A key with no number, with a malformed or unknown number, with another prefix, or with no
    // prefix gives an empty string rather than an error.
    for (const char* nothing : {"IDS_", "IDS_12x", "IDS_99999", "IDD_100", "10100"})
        EXPECT_EQ(table.GetText(nothing), "") << nothing;
    // The window kit speaks Norwegian in BVRes too.
    EXPECT_EQ(table.Language(), platform::TextLanguage::Norwegian);
}

}  // namespace formtabtest
}  // namespace bvtest
