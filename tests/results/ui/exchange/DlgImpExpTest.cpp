// The media dialog opened from the exchange form: the relay's names out to a
// medium folder, equal to the BV folder's files and with sponsor.txt inside
// it; the results the range wrote there merged into BV and imported by the
// worker once, and kept on the medium while BV cannot take them; the relay
// number, not the navigation's index, and the one typed before a button is
// pressed.
#include "ExchangeFormFixture.h"
#include "ModalDriver.h"

#include "platform/files/ArchiveFlag.h"
#include "results/data/DataEvent.h"
#include "results/ui/exchange/DlgImpExp.h"
#include "results/ui/exchange/FormExchange.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace bvtest {
namespace dlgimpexptest {

using namespace results;
namespace fs = std::filesystem;
using D = CDlgImpExp;

// Event 1 on targets 1-3, exchange by BV2000 files "H1"; two shooters on
// relay 1, marked for the range; relay index 2 numbered 5.
const char* const kCompetition = R"(res comp . 1 --name Media --exch-on 1
res event . 1 --name Luft --series 3:3 --relays 2 --targets 1-3 --exch 1 --prefix H1
res relay . 1 2 --number 5
res shooter . 101 'Kari Nordmann'
res shooter . 102 'Ola Nordmann'
res entry . 1 1 1 101 --changed 1
res entry . 1 1 3 102 --changed 1
)";

std::vector<std::string> Files(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The card's stored shot values of series 1, in order.
std::vector<std::string> SeriesOne(int relay, int target)
{
    const ToolRun card = RunTool("res card . 1 " + std::to_string(relay) + " " + std::to_string(target));
    EXPECT_EQ(card.status, 0) << card.err;
    std::vector<std::string> values;
    std::istringstream in(card.out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() >= 5 && f[0] == "shot" && f[1] == "1")
            values.push_back(f[4]);
    }
    return values;
}

std::string ReadItem(const std::string& file, const std::string& section, const std::string& key)
{
    const ToolRun run = RunTool("ini get " + file + " " + section + " " + key);
    return run.status == 0 && !run.out.empty() ? run.out.substr(0, run.out.size() - 1) : "none";
}

class DlgImpExpTest : public ExchangeFormTest {
protected:
    void SetUp() override
    {
        ExchangeFormTest::SetUp();
        MakeCompetition(kCompetition);
        medium = folder.Path() + "/medium";
        fs::create_directories(medium);
        TempFolder::Write("sponsor.txt", "Sparebanken Vest\r\n");
    }
    // Opens the dialog from the form at relay index `relay` and runs `act`
    // in it; it is closed with "Lukk" afterwards.
    void Run(int relay, const std::function<void(D&)>& act)
    {
        At(LEVEL_RELAY, 1, relay);
        if (!placed) {
            Place(form, FORMID_EXCHANGE);
            placed = true;
        }
        form.LoadData();
        bool ran = false;
        modals.Next(D::IDD, [&](platform::Dialog& d) {
            act(static_cast<D&>(d));
            ran = true;
            d.OnOK();
        });
        form.item(CFormExchange::IDC_MEDIA).click();
        EXPECT_TRUE(ran);
    }
    static void Press(D& d, int button, const std::string& relay)
    {
        d.item(D::IDC_RELAY).setText(relay);
        d.item(button).click();
    }

    std::string medium;
    CFormExchange form{host};
    bool placed = false;
    ModalDriver modals;
};

TEST_F(DlgImpExpTest, NamesGoOutAndResultsComeBackToBeImportedOnce)
{
    // The worker puts the names into BV.
    ASSERT_EQ(RunTool("res exchange .").out, "run\t1\t1\t0\t2\n");
    ASSERT_TRUE(fs::exists("BV/H1R00101.TXT"));  // the worker spells them so

    Run(1, [&](D& d) {
        EXPECT_EQ(d.Caption(), "Luft");
        EXPECT_EQ(d.item(D::IDC_RELAY).text(), "1");
        prompter.AnswerFolder(medium);
        d.item(D::IDC_EXPORT).click();
        SaveScreen(d, "bvres-media.png");
    });
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{"Folder [Finn ekstern folder] from  -> " + medium}));
    EXPECT_EQ(Files(medium), (std::vector<std::string>{"H1R00101.txt", "H1R00103.txt", "N00101.txt", "N00102.txt",
                                                       "sponsor.txt"}));
    for (const char* name : {"H1R00101", "H1R00103", "N00101", "N00102"})
        EXPECT_EQ(TempFolder::Read("medium/" + std::string(name) + ".txt"),
                  TempFolder::Read("BV/" + std::string(name) + ".TXT"))
            << name;
    EXPECT_EQ(TempFolder::Read("medium/sponsor.txt"), "Sparebanken Vest\r\n");
    EXPECT_EQ(Comp().GetEvent(1)->mediaFolder, medium);

    // The range shoots lane 1 and writes its file on the medium.
    ASSERT_EQ(RunTool("ini set medium/H1R00101.txt Res Ser1 '91 92 93'").status, 0);
    ASSERT_TRUE(platform::HasArchiveFlag(medium + "/H1R00101.txt"));
    auto import = [&] {
        Run(1, [&](D& d) {
            prompter.AnswerFolder(medium);
            d.item(D::IDC_IMPORT).click();
        });
        // It starts where the last choice was.
        EXPECT_EQ(TakePrompts(),
                  (std::vector<std::string>{"Folder [Finn ekstern folder] from " + medium + " -> " + medium}));
    };
    import();
    EXPECT_EQ(ReadItem("BV/H1R00101.TXT", "Res", "Ser1"), "91 92 93");
    // Run, event, files read in: the medium's results.
    EXPECT_EQ(RunTool("res exchange .").out.substr(0, 10), "run\t1\t1\t1\t");
    EXPECT_EQ(SeriesOne(1, 1), (std::vector<std::string>{"91", "92", "93"}));
    EXPECT_FALSE(platform::HasArchiveFlag(medium + "/H1R00101.txt"));

    // The medium's file was taken: a second import leaves BV as it is.
    const std::string before = TempFolder::Read("BV/H1R00101.TXT");
    const bool marked = platform::HasArchiveFlag("BV/H1R00101.TXT");
    import();
    EXPECT_EQ(TempFolder::Read("BV/H1R00101.TXT"), before);
    EXPECT_EQ(platform::HasArchiveFlag("BV/H1R00101.TXT"), marked);
    EXPECT_EQ(SeriesOne(1, 1), (std::vector<std::string>{"91", "92", "93"}));

    // Shot again, while the BV file cannot be written (run as root, a mode
    // bit would not stop the write; a folder in its place does): the medium
    // keeps its mark, and the next import takes it.
    ASSERT_EQ(RunTool("ini set medium/H1R00101.txt Res Ser1 '81 82 83'").status, 0);
    fs::rename("BV/H1R00101.TXT", "kept.txt");
    fs::create_directories("BV/H1R00101.TXT");
    import();
    EXPECT_TRUE(platform::HasArchiveFlag(medium + "/H1R00101.txt"));
    fs::remove("BV/H1R00101.TXT");
    fs::rename("kept.txt", "BV/H1R00101.TXT");
    import();
    EXPECT_FALSE(platform::HasArchiveFlag(medium + "/H1R00101.txt"));
    EXPECT_EQ(ReadItem("BV/H1R00101.TXT", "Res", "Ser1"), "81 82 83");
}

TEST_F(DlgImpExpTest, TheDialogTakesTheRelayNumberAndTheOneTypedBeforeAButton)
{
    Run(2, [&](D& d) {
        EXPECT_EQ(d.item(D::IDC_RELAY).text(), "5");  // index 2 is relay number 5
        // Out of range: the range message, no folder question.
        prompter.AnswerMessage(platform::IDOK);
        Press(d, D::IDC_EXPORT, "0");
        ASSERT_EQ(TakePrompts().size(), 1u);
        // A relay typed without start numbers: only the sponsor file goes.
        prompter.AnswerFolder(medium);
        Press(d, D::IDC_EXPORT, "2");
        EXPECT_EQ(d.Relay(), 2);
    });
    EXPECT_EQ(TakePrompts(), (std::vector<std::string>{"Folder [Finn ekstern folder] from  -> " + medium}));
    EXPECT_EQ(Files(medium), (std::vector<std::string>{"sponsor.txt"}));
}

}  // namespace dlgimpexptest
}  // namespace bvtest
