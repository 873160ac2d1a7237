// A competition secretary's day, end to end: from an empty working folder to
// the backup, through BVRes's own screens; afterwards the files are read
// from outside, with bvtool and the tools a reader of the lists would use.
#include "tests/results/ui/day/DayFixture.h"

#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"
#include "results/exchange/BVResThread.h"
#include "tests/results/lists/FixtureFolder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace bvtest {
namespace day {

namespace fs = std::filesystem;

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        f.push_back(field);
    return f;
}

class SecretaryDayTest : public DayFixture {
protected:
    // The names of the shooters that a text holds.
    std::set<std::string> NamesIn(const std::string& text) const
    {
        std::set<std::string> names;
        for (const Shooter& s : shooters)
            if (text.find(s.name) != std::string::npos)
                names.insert(s.name);
        return names;
    }
    // A list BVRes printed against bvtool's model of the same request: every
    // model row that names a shooter has the name and its numbers (places,
    // totals, sums of money) in the PDF's text.
    void ExpectPdfHoldsModel(const Printed& printed)
    {
        SCOPED_TRACE(printed.pdf);
        const std::string text = PrintedText(printed.pdf);
        ASSERT_FALSE(text.empty());
        int rows = 0;
        for (const std::string& line : Lines(printed.model)) {
            const std::vector<std::string> f = Fields(line);
            if (f.empty() || f[0] != "row" || NamesIn(line).empty())
                continue;
            ++rows;
            for (size_t i = 4; i < f.size(); ++i) {
                std::string cell = platform::Cp1252ToUtf8(f[i]);
                cell.erase(0, cell.find_first_not_of(' '));
                // Places, totals and sums of money; a run of shot values
                // (five digits and more) is spread over the page.
                const bool number = !cell.empty() && cell.size() <= 7 &&
                                    std::all_of(cell.begin(), cell.end(), [](char c) {
                                        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',';
                                    }) &&
                                    (cell.size() <= 4 || cell.find_first_of(".,") != std::string::npos);
                if (number || NamesIn(cell).size() == 1)
                    EXPECT_NE(text.find(cell), std::string::npos) << "'" << cell << "' of " << line;
            }
        }
        EXPECT_GT(rows, 0) << printed.model;
    }
};

TEST_F(SecretaryDayTest, FromAnEmptyFolderToTheBackup)
{
    Start([](results::CBVResApp& a) {
        auto frame = std::make_unique<results::CMainFrame>(a);
        frame->configureWorker = [](results::CBVResThread& worker) { worker.passMs = 5; };
        return frame;
    });
    Registers();
    ASSERT_FALSE(HasFailure());
    Screenshot(1);
    NewCompetition();
    ASSERT_FALSE(HasFailure());
    Screenshot(2);
    Entries();
    ASSERT_FALSE(HasFailure());
    Exchange();
    ASSERT_FALSE(HasFailure());
    Screenshot(4);
    Results();
    ASSERT_FALSE(HasFailure());
    Screenshot(5);
    WebPages();
    ASSERT_FALSE(HasFailure());
    BackupAndExit();
    ASSERT_FALSE(HasFailure());

    // ---- From outside, every register read in one bvtool run.
    const std::string rankedList =
        "res rank . 1 class " + std::to_string(firstPrizeList) + " " + std::to_string(kFirstClass);
    const std::vector<std::string> read =
        ToolOuts({"res orgs . 1", "res clubs list . 1", "cfg get Common/User.bvc 1 1 500",
                  "cfg get Common/User.bvc 1 1 560", "res shooters .", "res entries . 1", rankedList});
    ASSERT_EQ(read.size(), 7u);

    // The registers as they were imported and typed.
    const std::vector<std::string> orgs = Lines(read[0]);
    for (const char* line : {"org\t1\tDFS", "org\t3\tNJFF", "caption\tA\tLandsdel", "region\tA\t1\t\xC3\x98stlandet",
                             "region\tB\t7\tHedmark"})
        EXPECT_NE(std::find(orgs.begin(), orgs.end(), line), orgs.end()) << line << ": " << testing::PrintToString(orgs);
    std::set<std::string> clubs, imported;
    for (const std::string& line : Lines(read[1])) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_GE(f.size(), 2u) << line;
        clubs.insert(f[0] + " " + f[1]);
    }
    for (const Club& c : kClubs)
        imported.insert(std::to_string(c.number) + " " + c.name);
    EXPECT_EQ(clubs, imported);
    EXPECT_EQ(read[2], "Vang skytterlag\n");
    EXPECT_EQ(read[3], "Skytterveien 1\n");

    // ---- The shooters and entries as they were typed.
    std::set<std::string> typed, stored;
    for (const Shooter& s : shooters)
        typed.insert(s.name + "|" + std::to_string(s.club) + "|" + std::to_string(s.classNr));
    std::map<std::string, int> startNr;
    for (const std::string& line : Lines(read[4])) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_GE(f.size(), 4u) << line;
        stored.insert(f[1] + "|" + f[2] + "|" + f[3]);
        startNr[f[1]] = std::stoi(f[0]);
    }
    EXPECT_EQ(stored, typed);
    std::set<std::string> entered, expected;
    for (size_t i = 0; i < shooters.size(); ++i) {
        const Shooter& s = shooters[i];
        expected.insert(std::to_string(i / 10 + 1) + "|" + std::to_string(i % 10 + 1) + "|" +
                        std::to_string(startNr[s.name]) + "|" + std::to_string(s.classNr) + "|" +
                        std::to_string(s.paid * 100));
    }
    for (const std::string& line : Lines(read[5])) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_GE(f.size(), 6u) << line;
        entered.insert(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3] + "|" + f[5]);
    }
    EXPECT_EQ(entered, expected);

    // The cards hold what the range fired, with the one correction.
    const std::map<std::pair<int, int>, std::vector<int>> cards = AllCardShots();
    for (int relay = 1; relay <= 2; ++relay)
        for (int target = 1; target <= 10; ++target) {
            std::vector<int> fired;
            for (int s = 1; s <= kSeries; ++s)
                for (int v : ShotsAt(relay, target, kShots))
                    fired.push_back(v);
            if (relay == 1 && target == correctedTarget)
                fired[0] = 50;
            const auto card = cards.find({relay, target});
            EXPECT_EQ(card == cards.end() ? std::vector<int>{} : card->second, fired) << relay << "/" << target;
        }

    // The shoot-off's winner is ranked above the shooter of the same score.
    std::vector<std::string> ranked;
    for (const std::string& line : Lines(read[6]))
        if (line.starts_with("row\t"))
            ranked.push_back(line);
    ASSERT_GT(ranked.size(), static_cast<size_t>(shootOffRow + 1));
    EXPECT_NE(ranked[static_cast<size_t>(shootOffRow)].find(shootOffWinner), std::string::npos)
        << testing::PrintToString(ranked) << ToolOut("res ranks . 1");

    // The printed lists against bvtool's models.
    ASSERT_EQ(printed.size(), 4u);
    for (const Printed& p : printed)
        ExpectPdfHoldsModel(p);

    // LibreOffice reads the lists written as RTF, both in one start of it.
    ASSERT_EQ(rtfFiles.size(), 2u);
    ASSERT_NE(fs::path(rtfFiles[0]).stem(), fs::path(rtfFiles[1]).stem()) << "one text file would hide the other";
    std::string written;
    for (const std::string& rtf : rtfFiles) {
        ASSERT_TRUE(fs::exists(rtf)) << rtf;
        written += " '" + rtf + "'";
    }
    int converted = -1;
    RunCommand("soffice --headless --norestore -env:UserInstallation=file://" + folder.File("lo-profile") +
                   " --convert-to txt:Text --outdir " + folder.File("lo") + written + " >/dev/null 2>&1",
               &converted);
    ASSERT_EQ(converted, 0);
    for (const std::string& rtf : rtfFiles) {
        SCOPED_TRACE(rtf);
        const std::string name = fs::path(rtf).stem().string() + ".txt";
        const std::string text = TempFolder::Read(folder.File("lo") + "/" + name);
        EXPECT_FALSE(NamesIn(text).empty()) << text.substr(0, 400);
    }

    // The backup holds the competition's files byte for byte as they were
    // when it was made (the undo copies of the edits stay out).
    int status = -1;
    const std::string archive = platform::NativePath(".\\backup\\Comp" + std::to_string(competition) + ".zip");
    const std::string tested = RunCommand("unzip -t '" + archive + "'", &status);
    EXPECT_EQ(status, 0) << tested;
    const std::string members = RunPython(R"PY(
import os, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
names = {i.filename.lower(): i for i in z.infolist()}
for f in sorted(os.listdir(sys.argv[2])):
    path = os.path.join(sys.argv[2], f)
    if os.path.isfile(path) and not f.endswith('.undo') and f.lower() != 'web.bvc':
        i = names.get(f.lower())
        print(f, i is not None and z.read(i) == open(path, 'rb').read())
)PY",
                                          archive + " at-backup");
    EXPECT_NE(members.find("Comp.bvc True"), std::string::npos) << members;
    EXPECT_EQ(members.find("False"), std::string::npos) << members;
    // The worker stamps WEB.bvc on each of its web passes, also between the
    // archive and the copy above: the stamp and the file's change counter
    // (its first four bytes) aside, it is as the archive has it.
    RunCommand("unzip -C -p '" + archive + "' WEB.bvc > archived-WEB.bvc", &status);
    ASSERT_EQ(status, 0);
    std::string web[2];
    const char* const webFiles[] = {"archived-WEB.bvc", "at-backup/WEB.bvc"};
    ToolAll({std::string("cfg set ") + webFiles[0] + " 2 1 2 0", std::string("cfg set ") + webFiles[1] + " 2 1 2 0"});
    ASSERT_FALSE(HasFatalFailure());
    for (const std::string file : webFiles) {
        const std::string bytes = TempFolder::Read(file);
        ASSERT_GT(bytes.size(), 4u) << file;
        web[file == "archived-WEB.bvc" ? 0 : 1] = bytes.substr(4);
    }
    EXPECT_EQ(web[0], web[1]);

    // Every page of both webs parses with html5lib, with no complaint beyond
    // the pages' fixed markup (no doctype; contents.htm closes its
    // paragraphs twice, banner.htm a paragraph its heading closed; the list
    // files' attributes follow each other without a blank, and their
    // closing table's first cell stands without a row); the FTP server
    // holds the speaker web as the folder does.
    std::string pages;
    for (const char* site : {"AWeb", "PWeb"})
        for (const auto& [name, bytes] : Tree(site))
            if (name.ends_with(".htm") || name.ends_with(".html"))
                pages += " " + liststest::Quote(std::string(site) + "/" + name);
    ASSERT_FALSE(pages.empty());
    const std::set<std::string> fixedMarkup = {"expected-doctype-but-got-start-tag", "unexpected-end-tag",
                                               "unexpected-character-after-attribute-value",
                                               "unexpected-cell-in-table-body"};
    int checkStatus = -1;
    const std::string errors = RunCommand(
        liststest::Python() + " " + liststest::Quote(liststest::kFixtureDir + "/html_check.py") + " errors" + pages,
        &checkStatus);
    EXPECT_EQ(checkStatus, 0) << errors;
    for (const std::string& line : Lines(errors)) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 3u) << line;
        EXPECT_TRUE(fixedMarkup.count(f[1])) << line;
    }
    const auto sent = Tree(fs::path(ftpRoot) / kFtpFolder), made = Tree("PWeb");
    std::vector<std::string> sentNames, madeNames;
    for (const auto& [name, bytes] : sent)
        sentNames.push_back(name);
    for (const auto& [name, bytes] : made)
        madeNames.push_back(name);
    EXPECT_EQ(sentNames, madeNames);
    EXPECT_TRUE(sent == made) << "the server's files differ from PWeb's";

    // Nothing went so wrong that the log says so at level 90, but for the
    // test's FTP server answering late: that pass is logged as failed and
    // the next one sends, and what the server holds was held against the
    // folder above.
    for (const std::string& line : FaultsButLateAnswers(TempFolder::Read("BVLog.txt")))
        ADD_FAILURE() << "logged at level 90: " << line;
}

}  // namespace day
}  // namespace bvtest
