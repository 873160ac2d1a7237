// The start lists printed from the entries (the roll call and the relay
// list) with every text of their page frame as long as its field takes it,
// on printers that cannot print near the sheet's edges, at the resolutions
// printers have, and into the PDF file the print dialog offers. Each page is
// read back by pdftotext (where every word stands) and pdftoppm (where its
// ink is): every word lies inside the printable area, and its first and
// last letters show whole. A cell's edge clips what runs past it, so a
// right-aligned heading too long for its cell lost its first letter.
#include "tests/results/lists/ListsFixture.h"

#include "GreyPage.h"
#include "QtApp.h"
#include "RunCommand.h"

#include "platform/system/Numbers.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/draw/PrintJob.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace startlistonpapertest {

using namespace results;
using namespace liststest;

// A word as pdftotext places it, in points from the sheet's top left corner.
struct Word {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct Sheet {
    double width = 0;  // points
    std::vector<Word> words;
};

// The first page's words.
Sheet FirstPage(const std::string& pdf)
{
    const std::string xhtml = bvtest::RunCommand("pdftotext -bbox -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    Sheet sheet;
    std::smatch m;
    if (std::regex_search(xhtml, m, std::regex(R"re(<page width="([0-9.]+)")re")))
        sheet.width = platform::ParseNumber(m[1].str());
    const std::regex word(
        R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)" xMax="(-?[0-9.]+)" yMax="(-?[0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), word); it != std::sregex_iterator(); ++it)
        sheet.words.push_back({(*it)[5].str(), platform::ParseNumber((*it)[1].str()),
                               platform::ParseNumber((*it)[2].str()), platform::ParseNumber((*it)[3].str()),
                               platform::ParseNumber((*it)[4].str())});
    return sheet;
}

// The first page rendered in grey at kDotsPerInch.
constexpr int kDotsPerInch = 150;
using Image = bvtest::GreyPage;

Image Render(const std::string& pdf)
{
    const std::string stem = pdf + "-page";
    bvtest::RunCommand("pdftoppm -gray -r " + std::to_string(kDotsPerInch) + " -f 1 -l 1 -singlefile '" + pdf +
                       "' '" + stem + "'");
    return bvtest::ReadGreyPage(stem + ".pgm");
}

// What is wrong with a word on the page: outside the printable area (left
// and right, points from the sheet's edges), or its first or last letter
// missing ink where pdftotext puts the letter (the clip took it; the file
// keeps the whole text behind the clip). A letter's ink starts and ends
// within a fifth of the text's height of its place.
std::string Fault(const Word& w, const Image& image, double pointsPerPixel, double left, double right,
                  double sheetWidth)
{
    if (w.xMin < left - 0.5 || w.xMax > sheetWidth - right + 0.5)
        return "outside the printable area";
    const int top = static_cast<int>(w.yMin / pointsPerPixel), bottom = static_cast<int>(w.yMax / pointsPerPixel);
    const int from = static_cast<int>(w.xMin / pointsPerPixel) - 1, to = static_cast<int>(w.xMax / pointsPerPixel) + 1;
    int first = -1, last = -1;
    for (int x = from; x <= to; ++x)
        for (int y = top; y <= bottom; ++y)
            if (image.Dark(x, y)) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    if (first < 0)
        return "no ink";
    const double slack = 0.2 * (w.yMax - w.yMin);
    if (first * pointsPerPixel > w.xMin + slack)
        return "its first letter is cut";
    if (last * pointsPerPixel < w.xMax - slack)
        return "its last letter is cut";
    if (first * pointsPerPixel < left - 0.5)
        return "ink outside the printable area";
    return {};
}

class StartListOnPaperTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        bvtest::QtApp();
        platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        platform::SetPrompter(nullptr);
        ListTest::TearDown();
    }

    platform::ScriptedPrompter prompter;
};

TEST_F(StartListOnPaperTest, EveryHeadingPrintsWholeInsideThePrintableArea)
{
    if (!bvtest::HaveTool("pdftotext") || !bvtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler's pdftotext and pdftoppm are needed";

    // Every text of the frame as long as its field holds (31 characters,
    // the sponsors' 62), as a club types them.
    CBVConfig& c = comp.Comp();
    ::WriteItem(c, CompItems::kName, "Landsskytterstevnet i Trondheim");
    ::WriteItem(c, CompItems::kTitle2, platform::Ansi("Fredag 14. - søndag 16. august"));
    ::WriteItem(comp.User(), UserItems::kOrganiser, "Sportsskytterlaget Nordre Aasen");
    WriteItem(c, CompItems::kSponsor1,
              platform::Ansi("Sparebanken Midt-Norge i Trøndelag og Nordmøre, takk for alt"));
    WriteItem(c, CompItems::kSponsor2, platform::Ansi("Byåsen Bakeri og Konditori AS, Elgeseter Sport og Fritid AS"));
    AddEvent(1, "Feltskyting grovfelt og finfelt", 1, 1, 1, 6);
    Relay(1, 1, 1, 1, "10:30");
    ::WriteItem(comp.GetEvent(1)->Settings(), EventItems::DayDate(1), 20261231);  // a Thursday, the longest day
    Club(11, "Ørland og Bjugn Skytterlag");
    const char* names[] = {"Åse Ødegård", "Jon Kristian Wølner-Hansen", "Marit Bø"};
    for (int s = 1; s <= 3; ++s) {
        Shooter(s, names[s - 1], 11, s);
        Entry(1, 1, s, s);
    }

    struct Printer {
        const char* what;
        bool dialog;  // the print dialog's PDF file; otherwise a printer's paper
        platform::PdfPage page;
    };
    const Printer printers[] = {
        {"the print dialog's PDF file", true, {}},
        {"300 dpi, 4.2 mm unprintable", false, {.dotsPerInch = 300, .leftMm = 4.2, .topMm = 4.2, .rightMm = 4.2, .bottomMm = 4.2}},
        {"600 dpi, 6 mm left, 5 mm top", false, {.dotsPerInch = 600, .leftMm = 6, .topMm = 5, .rightMm = 4, .bottomMm = 12}},
        {"1200 dpi landscape, 5 mm", false,
         {.dotsPerInch = 1200, .landscape = true, .leftMm = 5, .topMm = 5, .rightMm = 5, .bottomMm = 5}},
    };
    struct Kind {
        const char* what;
        int kind;
    };
    const Kind lists[] = {{"roll call", kListRollCall}, {"relay list", kListRelayList}};

    constexpr double kPointsPerMm = 72 / 25.4;
    const double pointsPerPixel = 72.0 / kDotsPerInch;
    int printed = 0;
    for (const Printer& printer : printers) {
        for (const Kind& made : lists) {
            SCOPED_TRACE(testing::Message() << made.what << " on " << printer.what);
            const std::string pdf = folder.File("list" + std::to_string(++printed) + ".pdf");
            platform::PrintJob job;
            prompter.Clear();
            if (printer.dialog) {
                prompter.AnswerPrinter(true, {.pdfPath = pdf});
                List().printTarget = nullptr;
            } else {
                ASSERT_TRUE(job.UsePdfFile(pdf, printer.page));
                List().printTarget = job.Target();
            }
            request = ListRequest();
            request.kind = static_cast<int16_t>(made.kind);
            request.event = 1;
            request.firstRelay = request.lastRelay = 1;
            request.firstTarget = 1;
            request.lastTarget = 6;
            ASSERT_EQ(List().MakeList(request, kOutputPrint), 1);
            List().printTarget = nullptr;

            const Sheet sheet = FirstPage(pdf);
            const Image image = Render(pdf);
            ASSERT_FALSE(sheet.words.empty());
            ASSERT_GT(image.width, 0);
            std::vector<std::string> faults;
            for (const Word& w : sheet.words) {
                const std::string fault = Fault(w, image, pointsPerPixel, printer.page.leftMm * kPointsPerMm,
                                                printer.page.rightMm * kPointsPerMm, sheet.width);
                if (!fault.empty())
                    faults.push_back("'" + w.text + "': " + fault);
            }
            EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
            // The checks saw the heading: the organiser and the competition.
            for (const char* text : {"Arrangør:Sportsskytterlaget", "Landsskytterstevnet"})
                EXPECT_EQ(std::count_if(sheet.words.begin(), sheet.words.end(),
                                        [&](const Word& w) { return w.text == text; }),
                          1)
                    << text;
        }
    }
}

}  // namespace startlistonpapertest
