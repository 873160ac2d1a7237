// Every kind of list printed into a PDF file by bvtool from the lists'
// fixture and looked at on paper: each page rendered by pdftoppm and its
// words placed by pdftotext. No letter touches a rule (the page header's,
// an underline, a card's frame: the ring of an "Å" above, the tail of a "j"
// below), and no word is cut at its column's edge: its first and its last
// letter show. The settlement's first page and its accounts are pictured
// (ScreenPictures.h).
#include "GreyPage.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/results/lists/FixtureFolder.h"

#include "platform/system/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace listsonpapertest {

using namespace liststest;

// Pages are rendered at 150 pixels per inch, grey.
constexpr int kDotsPerInch = 150;

using PageImage = bvtest::GreyPage;

// Every page of the PDF file rendered in one run of pdftoppm, in order
// (it numbers the files stem-1.pgm or stem-01.pgm ..., as wide as the last).
std::vector<PageImage> Render(const std::string& pdf, const std::string& stem)
{
    bvtest::RunCommand("pdftoppm -gray -r " + std::to_string(kDotsPerInch) + " " + Quote(pdf) + " " + Quote(stem));
    const std::filesystem::path folder = std::filesystem::path(stem).parent_path();
    const std::string prefix = std::filesystem::path(stem).filename().string() + "-";
    std::vector<std::pair<int, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".pgm"))
            files.emplace_back(std::atoi(name.c_str() + prefix.size()), entry.path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<PageImage> pages;
    for (const auto& [number, path] : files) {
        pages.push_back(bvtest::ReadGreyPage(path));
        std::filesystem::remove(path);
    }
    return pages;
}

// A word as pdftotext places it, in points from the page's top left corner.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct PageWords {
    double width = 0;
    std::vector<Word> words;
};

// The number of an attribute written `name="digits"` where `at` points,
// and `at` past it; false when the line holds something else there.
bool Attribute(const std::string& line, size_t& at, const char* name, double& value)
{
    const std::string start = std::string(name) + "=\"";
    if (line.compare(at, start.size(), start) != 0)
        return false;
    const size_t from = at + start.size();
    size_t end = from;
    while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.'))
        ++end;
    if (end == from || end >= line.size() || line[end] != '"')
        return false;
    value = platform::ParseNumber(line.substr(from, end - from));
    at = end + 1;
    return true;
}

// pdftotext's lines: `<page width="W" ...>` starts a page, and
// `<word xMin="X" yMin="Y" xMax="X" yMax="Y">TEXT</word>` places a word
// (the text up to the line's last end tag).
std::vector<PageWords> WordsOf(const std::string& pdf)
{
    const std::string xhtml = bvtest::RunCommand("pdftotext -bbox " + Quote(pdf) + " - 2>/dev/null");
    std::vector<PageWords> pages;
    std::istringstream lines(xhtml);
    std::string line;
    while (std::getline(lines, line)) {
        if (size_t at = line.find("<page "); at != std::string::npos) {
            at += 6;
            double width = 0;
            if (Attribute(line, at, "width", width)) {
                pages.push_back({width, {}});
                continue;
            }
        }
        const size_t start = line.find("<word ");
        const size_t end = line.rfind("</word>");
        if (start == std::string::npos || end == std::string::npos || pages.empty())
            continue;
        Word w;
        size_t at = start + 6;
        if (Attribute(line, at, "xMin", w.xMin) && line[at++] == ' ' && Attribute(line, at, "yMin", w.yMin) &&
            line[at++] == ' ' && Attribute(line, at, "xMax", w.xMax) && line[at++] == ' ' &&
            Attribute(line, at, "yMax", w.yMax) && line[at++] == '>' && at <= end) {
            w.text = line.substr(at, end - at);
            pages.back().words.push_back(std::move(w));
        }
    }
    return pages;
}

// Rows of a page that hold a rule: a dark run across a third of the page
// or more; consecutive rows are one rule, from `top` to `bottom`.
struct Rule {
    int top, bottom, left, right;
};
std::vector<Rule> RulesOf(const PageImage& page)
{
    std::vector<Rule> rules;
    for (int y = 0; y < page.height; ++y) {
        int run = 0, best = 0, bestLeft = 0, left = 0;
        for (int x = 0; x < page.width; ++x) {
            if (!page.Dark(x, y)) {
                run = 0;
                continue;
            }
            if (run++ == 0)
                left = x;
            if (run > best) {
                best = run;
                bestLeft = left;
            }
        }
        if (best * 3 < page.width)
            continue;
        if (!rules.empty() && rules.back().bottom == y - 1)
            rules.back().bottom = y;
        else
            rules.push_back({y, y, bestLeft, bestLeft + best});
    }
    return rules;
}

// Rows kept clear of ink above and below a rule: at the preview's
// resolution a narrower gap closes and the letter stands on the rule.
constexpr int kClearRows = 2;

// Ink in the rows just above or below a rule: a letter touching or crossing
// the rule. Ink that runs on as a line of its own (a frame's side, a
// column's line) is none, unless it stands within a word's place: the stem
// of a "p" or a "g" that crosses the rule runs on too.
std::vector<std::string> Touches(const PageImage& page, const PageWords& words, int number)
{
    std::vector<std::string> faults;
    const double scale = words.width > 0 ? page.width / words.width : 0;
    auto inWord = [&](int x, int y) {
        for (const Word& w : words.words)
            if (x >= w.xMin * scale && x <= w.xMax * scale && y >= w.yMin * scale && y <= w.yMax * scale)
                return true;
        return false;
    };
    for (const Rule& rule : RulesOf(page)) {
        for (int side : {-1, 1}) {
            bool found = false;
            for (int gap = 1; gap <= kClearRows && !found; ++gap) {
                const int y = side < 0 ? rule.top - gap : rule.bottom + gap;
                for (int x = rule.left; x < rule.right && !found; ++x) {
                    if (!page.Dark(x, y))
                        continue;
                    bool line = true;
                    for (int k = 1; k <= 4 && line; ++k)
                        line = page.Dark(x, y + side * k);
                    if (!line || inWord(x, y)) {
                        faults.push_back("page " + std::to_string(number) + ": a letter touches the rule at " +
                                         std::to_string(x) + "," + std::to_string(y));
                        found = true;
                    }
                }
            }
        }
    }
    return faults;
}

// A word whose first or last letter shows no ink where pdftotext puts it:
// the column's edge cut it (the PDF keeps the whole text behind the clip).
std::vector<std::string> CutWords(const PageImage& image, const PageWords& page, int number)
{
    std::vector<std::string> faults;
    const double scale = image.width / page.width;
    for (const Word& w : page.words) {
        if (w.text.size() < 2)
            continue;
        const int left = static_cast<int>(w.xMin * scale), right = static_cast<int>(w.xMax * scale);
        const int top = static_cast<int>(w.yMin * scale), bottom = static_cast<int>(w.yMax * scale);
        const double letter = static_cast<double>(right - left) / static_cast<double>(w.text.size());
        auto ink = [&](int from, int to) {
            for (int x = from; x <= to; ++x)
                for (int y = top; y <= bottom; ++y)
                    if (image.Dark(x, y))
                        return true;
            return false;
        };
        if (!ink(static_cast<int>(right - 0.9 * letter), right) || !ink(left, static_cast<int>(left + 0.9 * letter)))
            faults.push_back("page " + std::to_string(number) + ": '" + w.text + "' is cut");
    }
    return faults;
}

struct ListCase {
    const char* name;
    const char* options;
};
const ListCase kLists[] = {
    {"statistics", "--kind 0 --comp 1"},
    {"entries", "--kind 1 --comp 1"},
    {"settlement", "--kind 2 --comp 1"},
    {"settlement of rifle clubs", "--kind 2 --comp 5"},
    {"giro forms", "--kind 3 --comp 8"},
    {"address labels", "--kind 4 --comp 8"},
    {"press list", "--kind 5 --comp 1"},
    {"roll call", "--kind 6 --comp 7 --event 1 --yes"},
    {"roll call with result fields", "--kind 6 --comp 7 --event 2 --result-fields"},
    {"relay list", "--kind 7 --comp 7 --event 1 --yes"},
    {"shooting cards", "--kind 8 --comp 7 --event 1"},
    {"graphic shooting cards", "--kind 9 --comp 7 --event 1"},
    {"results by class", "--kind 10 --comp 1 --classes 1,2,3 --series 1,5,6"},
    {"combined results", "--kind 11 --comp 1 --series 1,2 --with-prizes"},
    {"class lists", "--kind 12 --comp 4 --classes 1,3,2 --series 1,0x101"},
    {"a common class list", "--kind 13 --comp 4 --common --classes 1,2 --series 0x101"},
    {"team shooting", "--kind 14 --comp 1 --team 1"},
    {"time schedule", "--kind 15 --comp 1"},
};

class ListsOnPaperTest : public bvtest::InTempFolder {
protected:
    // The fixture and every list printed from it, once for the suite (the
    // tests only read the PDF files), in one bvtool batch: a start of
    // bvtool costs more than most lists.
    static void SetUpTestSuite()
    {
        s_suite = std::make_unique<bvtest::TempFolder>();
        const std::string work = s_suite->File("work");
        s_printed = MakeFixture(work, &s_errors);
        if (s_printed != 0)
            return;
        std::vector<std::string> lines;
        for (const ListCase& list : kLists)
            lines.push_back("res list " + Quote(work) + " " + list.options + " " + kNow + " --out " +
                            Quote(PdfOf(list)));
        const bvtest::ToolRun run = bvtest::RunToolBatch(lines);
        s_printed = run.status;
        s_errors = run.err;
    }
    static void TearDownTestSuite() { s_suite.reset(); }

    static std::string PdfOf(const ListCase& list) { return s_suite->File(std::string(list.name) + ".pdf"); }
    // The list printed into a PDF file; its path.
    static std::string Print(const ListCase& list)
    {
        EXPECT_EQ(s_printed, 0) << list.options << ": " << s_errors;
        EXPECT_TRUE(std::filesystem::exists(PdfOf(list))) << list.options;
        return PdfOf(list);
    }

private:
    static inline std::unique_ptr<bvtest::TempFolder> s_suite;
    static inline int s_printed = -1;
    static inline std::string s_errors;
};

TEST_F(ListsOnPaperTest, NoLetterTouchesARuleAndNoWordIsCut)
{
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        const std::string pdf = Print(list);
        const std::vector<PageWords> pages = WordsOf(pdf);
        ASSERT_FALSE(pages.empty()) << "no page";
        std::vector<std::string> faults;
        const std::vector<PageImage> images = Render(pdf, folder.File("page"));
        ASSERT_EQ(images.size(), pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            const int number = static_cast<int>(p) + 1;
            const PageImage& image = images[p];
            ASSERT_GT(image.width, 0);
            for (std::string& fault : Touches(image, pages[p], number))
                faults.push_back(std::move(fault));
            for (std::string& fault : CutWords(image, pages[p], number))
                faults.push_back(std::move(fault));
        }
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
}

// The checks see what they are made for: a rule with a letter on it, and a
// word whose end the column's edge took.
TEST_F(ListsOnPaperTest, TheChecksFindALetterOnARuleAndACutWord)
{
    // A page of 40 x 20 pixels: a rule across it at row 10, an "Å" whose
    // ring sits on the rule, and a word of which only the first half shows.
    PageImage page{40, 20, std::vector<unsigned char>(40 * 20, 255)};
    auto ink = [&](int x, int y) { page.grey[static_cast<size_t>(y) * 40 + static_cast<size_t>(x)] = 0; };
    for (int x = 0; x < 40; ++x)
        ink(x, 10);
    const PageWords none{40.0, {}};
    EXPECT_TRUE(Touches(page, none, 1).empty());
    ink(5, 11);  // the ring's foot under the rule
    ink(5, 12);
    EXPECT_EQ(Touches(page, none, 1), std::vector<std::string>{"page 1: a letter touches the rule at 5,11"});
    for (int y = 9; y >= 0; --y)
        ink(20, y);  // a column's line running up from the rule is none
    EXPECT_EQ(Touches(page, none, 1).size(), 1u);
    // ... but the stem of a "p" crossing the rule, where a word stands, is.
    const PageWords title{40.0, {{18, 2, 26, 9.5, "Regnskap"}}};
    EXPECT_EQ(Touches(page, title, 1), (std::vector<std::string>{"page 1: a letter touches the rule at 20,9",
                                                                  "page 1: a letter touches the rule at 5,11"}));

    PageWords words{40.0, {{2, 1, 12, 5, "Senior"}}};
    for (int x = 2; x <= 7; ++x)
        ink(x, 3);
    EXPECT_EQ(CutWords(page, words, 1), std::vector<std::string>{"page 1: 'Senior' is cut"});
    for (int x = 8; x <= 12; ++x)
        ink(x, 3);
    EXPECT_TRUE(CutWords(page, words, 1).empty());
}

// The settlement's first page (a prize list) and its last (the accounts),
// pictured as printed.
TEST_F(ListsOnPaperTest, TheSettlementIsPictured)
{
    const std::string pdf = Print(kLists[2]);
    const int pages = static_cast<int>(WordsOf(pdf).size());
    ASSERT_GT(pages, 1);
    for (const auto& [page, name] : {std::pair{1, "bvres-settlement-first-page"}, std::pair{pages, "bvres-accounts"}}) {
        const std::string p = std::to_string(page);
        bvtest::RunCommand("pdftoppm -png -r 100 -f " + p + " -l " + p + " -singlefile " + Quote(pdf) + " " +
                           Quote(bvtest::ScreenPicture(name)));
        EXPECT_TRUE(std::filesystem::exists(bvtest::ScreenPicture(std::string(name) + ".png"))) << name;
    }
    EXPECT_NE(bvtest::RunCommand("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) + " " +
                                 Quote(pdf) + " -").find("Regnskap"),
              std::string::npos);
}

}  // namespace listsonpapertest
