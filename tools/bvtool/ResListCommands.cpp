// bvtool res list, res export and res club: BVRes's lists made as the
// report form makes them (into an RTF, HTML, text or PDF file, or their
// model printed), the exports of the entries, and a club written into the
// club register.
#include "ResCommands.h"

#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/draw/DefaultPrinter.h"
#include "platform/ui/draw/PrintJob.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/DataList.h"
#include "results/lists/base/ListPaths.h"
#include "results/registers/DataClub.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace bvtool::res {

using namespace results;

namespace {

// Questions are answered as the caller said (No unless --yes); what a box
// would say goes to standard error; the print dialog picks the PDF file.
class ToolPrompter : public platform::Prompter {
public:
    // Whether questions are answered Yes/OK (set from --yes) or No/Cancel.
    bool yes = false;
    std::string pdfPath;  // system path

    // Prints the box's text to standard error and answers from yes. Box types other than Yes/No
    // and OK/Cancel get IDOK.
    int Message(const platform::MessageRequest& request) override
    {
        std::fprintf(stderr, "%s\n", ToScreen(request.text).c_str());
        switch (request.buttons) {
        case platform::MessageButtons::YesNo:
        case platform::MessageButtons::YesNoCancel:
            return yes ? platform::IDYES : platform::IDNO;
        case platform::MessageButtons::OkCancel:
            return yes ? platform::IDOK : platform::IDCANCEL;
        default:
            return platform::IDOK;
        }
    }
    void Beep(platform::BeepKind) override {}
    bool ChooseFile(const platform::FileRequest&, std::string&) override { return false; }
    bool ChooseFolder(const platform::FolderRequest&, std::string&) override { return false; }
    bool ChooseColour(platform::ColourRequest&) override { return false; }
    // The print dialog answers with pdfPath. With no path set, it acts as if the choice were
    // cancelled.
    bool ChoosePrinter(platform::PrinterChoice& choice) override
    {
        if (pdfPath.empty())
            return false;
        choice.pdfPath = pdfPath;
        return true;
    }
};

// "A-B" or "A": a range of whole numbers.
bool Range(const std::string& text, long high, long& first, long& last, const std::string& what, std::string& error)
{
    // For "A" there is one part, so parts.back() is parts[0] and last equals first: "3" gives 3
    // and 3. "3-7" gives 3 and 7. "7-3" fails because last must not be below first. "1-2-3" fails
    // with the A-B message, since Number has set no error.
    auto parts = SplitList(text, '-');
    if (parts.size() > 2 || !Number(parts[0], 0, high, first, what, error) ||
        !Number(parts.back(), first, high, last, what, error)) {
        if (error.empty())
            error = what + " is A-B, not '" + text + "'";
        return false;
    }
    return true;
}

// A series entry: decimal or 0x...
bool SeriesEntry(const std::string& text, int32_t& value, std::string& error)
{
    char* end = nullptr;
    const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    // A "0x" or "0X" prefix selects base 16. An empty text gets -1, so the check below refuses it.
    long v = text.empty() ? -1 : std::strtol(text.c_str(), &end, hex ? 16 : 10);
    // Values from 0 to 0xFFFF are accepted, and trailing characters are refused.
    if (text.empty() || *end != '\0' || v < 0 || v > 0xFFFF) {
        error = "a series entry is a number (decimal or 0x..), not '" + text + "'";
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// "YYYY-MM-DD HH:MM" as the clock's time.
bool ParseNow(const std::string& text, platform::LocalTime& now)
{
    int y, mo, d, h, mi;
    char tail;
    // The %c picks up any character after the minutes, which makes sscanf return 6, so only an
    // exact "YYYY-MM-DD HH:MM" gives 5.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5)
        return false;
    namespace chr = std::chrono;
    // ymd.ok() refuses days the month does not have, such as day 30 of February or day 31 of
    // April.
    chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(mo)}, chr::day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59)
        return false;
    // Seconds are set to 0, and the weekday comes from the checked date in the C encoding, where
    // Sunday is 0.
    now = {y, mo, d, h, mi, 0, 0, static_cast<int>(chr::weekday{chr::sys_days{ymd}}.c_encoding())};
    return true;
}

// A file the list object wrote, as the caller finds it.
std::string Shown(const std::string& dir, const std::string& systemPath)
{
    // An absolute native path is shown as it is. A relative one is put after dir, without its
    // "./", so dir "comp" and "./Print/a.pdf" give "comp/Print/a.pdf".
    std::string native = platform::NativePath(systemPath);
    if (!native.empty() && native[0] == '/')
        return native;
    if (native.rfind("./", 0) == 0)
        native.erase(0, 2);
    return dir + (dir.empty() || dir.back() == '/' ? "" : "/") + native;
}

// Gives one tab-led field per cell of the row, and an empty string for a null row.
std::string CellFields(const ReportRow* row)
{
    std::string out;
    if (row)
        for (const ReportCell& cell : row->cells)
            out += '\t' + Field(cell.text);
    return out;
}

// Prints the list model as tab-separated lines. First comes one "list" line with the kind and the
// number of definitions. Then each definition, numbered from 1, gets a "def" line, its "head" and
// "foot" lines from their first rows, and one "row" line per body row.
void PrintModel(CDataList& list, const ListRequest& request)
{
    std::printf("list\t%d\t%zu\n", request.kind, list.report.aListDef.size());
    for (size_t d = 1; d <= list.report.aListDef.size(); ++d) {
        const ListDef& def = list.report.aListDef[d - 1];
        const ReportRow* head = def.headerRows.empty() ? nullptr : &def.headerRows.front();
        const ReportRow* foot = def.footerRows.empty() ? nullptr : &def.footerRows.front();
        // Header cells are numbered from 1. A missing header row or cell gives an empty text.
        auto headCell = [&](size_t c) { return head && head->cells.size() >= c ? head->cells[c - 1].text : ""; };
        std::string codes;
        for (const ReportColumn& column : def.bodyColumns) {
            if (!codes.empty())
                codes += ',';
            codes += std::to_string(column.columnCode);
        }
        std::printf("def\t%zu\t%s\t%s\t%zu\t%zu\t%s\n", d, Field(headCell(5)).c_str(), Field(headCell(6)).c_str(),
                    def.bodyColumns.size(), def.bodyRows.size(), codes.c_str());
        std::printf("head\t%zu%s\n", d, CellFields(head).c_str());
        std::printf("foot\t%zu%s\n", d, CellFields(foot).c_str());
        for (size_t r = 1; r <= def.bodyRows.size(); ++r)
            std::printf("row\t%zu\t%zu\t%u%s\n", d, r, def.bodyRows[r - 1].style,
                        CellFields(&def.bodyRows[r - 1]).c_str());
    }
}

// The event of --event E, else the first in use; 0 when there is none.
bool ChooseEvent(CDataList& list, const Options& o, int& event, std::string& error)
{
    // With --event, that event must exist in the competition. Without it, event stays 0 when no
    // event exists.
    CCompetition& comp = list.Competition();
    event = 0;
    if (o.Has("--event")) {
        long e;
        if (!Number(o.Get("--event"), 1, 999, e, "an event", error))
            return false;
        if (!comp.GetEvent(static_cast<int>(e))) {
            error = "no event " + o.Get("--event") + " in competition " + std::to_string(comp.competition);
            return false;
        }
        event = static_cast<int>(e);
        return true;
    }
    // The loop condition stops at the first event found, so the lowest-numbered one is chosen.
    for (int e = 1; e <= comp.EventSlots() && event == 0; ++e)
        if (comp.GetEvent(e))
            event = e;
    return true;
}

bool TargetRange(CDataList& list, ListRequest& request, const Options& o, int event, std::string& error)
{
    CBVConfig& c = list.Competition().Comp();
    // The event's stored first and last targets are the defaults, and with no event both are 0.
    // --targets replaces both.
    long first = event ? ::ReadItem(c, CompItems::EventFirstTarget(event)) : 0;
    long last = event ? ::ReadItem(c, CompItems::EventLastTarget(event)) : 0;
    if (o.Has("--targets") && !Range(o.Get("--targets"), 999, first, last, "--targets", error))
        return false;
    request.firstTarget = static_cast<uint16_t>(first);
    request.lastTarget = static_cast<uint16_t>(last);
    return true;
}

// Fills the request as the report form does.
bool FillRequest(CDataList& list, ListRequest& q, const Options& o, std::string& error)
{
    // The selection is reset first, so nothing from an earlier request carries over.
    q.ResetSelection();
    long value;
    if (!Number(o.Get("--kind"), -32768, 32767, value, "a list kind", error))
        return false;
    q.kind = static_cast<int16_t>(value);
    int event = 0;
    if (!ChooseEvent(list, o, event, error) || !TargetRange(list, q, o, event, error))
        return false;
    q.event = static_cast<uint16_t>(event);

    // By default the relays run from 1 to the highest relay number among the event's relays:
    // numbers 1, 2 and 5 give 1-5. With no event the range is 1-0.
    long firstRelay = 1, lastRelay = 0;
    if (CDataEvent* e = list.Competition().GetEvent(event)) {
        const int relays = ::ReadItem(list.Competition().Comp(), CompItems::EventRelays(event));
        for (int r = 1; r <= relays; ++r)
            lastRelay = std::max<long>(lastRelay, ::ReadItem(e->Settings(), EventItems::RelayNumber(r)));
    }
    if (o.Has("--relays") && !Range(o.Get("--relays"), 999, firstRelay, lastRelay, "--relays", error))
        return false;
    q.firstRelay = static_cast<uint16_t>(firstRelay);
    q.lastRelay = static_cast<uint16_t>(lastRelay);

    // Each class must be from 1 to 255. Giving --classes or --letters turns filtersActive on.
    if (o.Has("--classes")) {
        for (const std::string& c : SplitList(o.Get("--classes"))) {
            if (!Number(c, 1, 255, value, "a class", error))
                return false;
            q.classFilter.push_back(static_cast<uint8_t>(value));
        }
        q.filtersActive = 1;
    }
    if (o.Has("--letters")) {
        // The letters are converted with ToFile and cut to kLetterFilterSize bytes.
        q.letterFilter = ToFile(o.Get("--letters")).substr(0, kLetterFilterSize);
        q.filtersActive = 1;
    }
    if (o.Has("--series"))
        for (const std::string& s : SplitList(o.Get("--series"))) {
            int32_t entry;
            if (!SeriesEntry(s, entry, error))
                return false;
            q.seriesFilter.push_back(entry);
        }
    struct NumberOption {
        const char* name;
        long low, high;
        std::function<void(long)> set;
    };
    // Each given option is checked against its own range and stored through its setter. The first
    // one out of range stops the fill with its error.
    for (const NumberOption& n : {
             NumberOption{"--variant", 0, 65535, [&](long v) { q.variant = static_cast<uint16_t>(v); }},
             NumberOption{"--team", 0, 0x7FFFFFFF, [&](long v) { q.treeSelection = static_cast<int32_t>(v); }},
             NumberOption{"--font-size", 8, 16, [&](long v) { q.fontSize = static_cast<int32_t>(v); }},
             NumberOption{"--sheet-series", 0, 999, [&](long v) { q.seriesPerSheet = static_cast<int32_t>(v); }},
         }) {
        if (!o.Has(n.name))
            continue;
        if (!Number(o.Get(n.name), n.low, n.high, value, n.name, error))
            return false;
        n.set(value);
    }
    q.commonList = o.Has("--common") ? 1 : 0;
    q.completeFinal = o.Has("--complete-final") ? 1 : 0;
    q.timeProtest = o.Has("--time-protest") ? 1 : 0;
    q.resultFields = o.Has("--result-fields") ? 1 : 0;
    // --with-prizes sets both the request's selection and the list's resultListChoice.
    q.selection = o.Has("--with-prizes") ? 1 : 0;
    list.resultListChoice.withPrizes = o.Has("--with-prizes");
    list.resultListChoice.web = o.Has("--web");
    q.splitList = o.Has("--split") ? 1 : 0;
    q.email = o.Has("--email") ? 1 : 0;
    q.aimingMark = o.Has("--aiming-mark") ? 1 : 0;
    q.file.compact = o.Has("--compact") ? 1 : 0;
    q.file.header = o.Has("--header") ? 1 : 0;
    q.file.footer = o.Has("--footer") ? 1 : 0;
    return true;
}

// The default printer of --printer and --offsets (millimetres).
bool UsePrinter(const Options& o, double& leftMm, double& topMm, bool& landscape, std::string& error)
{
    // The offsets and orientation are returned even when the printer is "none", because the PDF
    // page margins use them too.
    leftMm = topMm = 0;
    landscape = false;
    if (o.Has("--offsets")) {
        auto parts = SplitList(o.Get("--offsets"));
        long l, t;
        // Exactly two values are needed, each from 0 to 50 mm.
        if (parts.size() != 2 || !Number(parts[0], 0, 50, l, "an offset (mm)", error) ||
            !Number(parts[1], 0, 50, t, "an offset (mm)", error)) {
            if (error.empty())
                error = "--offsets is L,T in millimetres";
            return false;
        }
        leftMm = static_cast<double>(l);
        topMm = static_cast<double>(t);
    }
    const std::string printer = o.Has("--printer") ? o.Get("--printer") : "a4";
    if (printer == "none") {
        platform::SetDefaultPrinter(std::nullopt);
        return true;
    }
    if (printer != "a4" && printer != "a4-landscape") {
        error = "--printer is none, a4 or a4-landscape";
        return false;
    }
    constexpr int kDpi = 600;
    // Millimetres become 600-dpi pixels, rounded: 10 mm gives 10 * 600 / 25.4 + 0.5 = 236.7, which
    // is truncated to 236.
    auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4 + 0.5); };
    platform::PrinterDescription a4 = platform::A4Printer(kDpi, px(leftMm), px(topMm));
    // Landscape swaps the width and height, the resolutions and the offsets of the A4 description.
    if (printer == "a4-landscape") {
        landscape = true;
        platform::DeviceCaps& c = a4.caps;
        std::swap(c.physicalWidth, c.physicalHeight);
        std::swap(c.horzRes, c.vertRes);
        std::swap(c.physicalOffsetX, c.physicalOffsetY);
    }
    platform::SetDefaultPrinter(a4);
    return true;
}

// Compares the end of text, folded to lower case, with end, so end must be written in lower case:
// "List.PDF" matches ".pdf".
bool EndsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

}  // namespace

// With --comp N, the folder Comp N must already hold Comp.bvc. Without --comp, 0 is passed to
// OpenCompetition. A competition that is not there gets NoCompetition's message, and any other
// failure gets a generic one.
bool OpenListCompetition(CDataList& list, const Options& o, std::string& error, FileAccess access)
{
    long comp = 0;
    if (o.Has("--comp")) {
        if (!Number(o.Get("--comp"), 1, 999, comp, "a competition", error))
            return false;
        if (!platform::FileExists(".\\Comp" + std::to_string(comp) + "\\Comp.bvc")) {
            error = "no competition " + std::to_string(comp);
            return false;
        }
    }
    if (const int rc = list.OpenCompetition(static_cast<int>(comp), access); rc == CCompetition::kNotThere) {
        error = NoCompetition(list.Competition().competition);
        return false;
    } else if (rc != 0 || !list.Competition().Comp().IsOpen()) {
        error = "cannot open competition " + std::to_string(list.Competition().competition);
        return false;
    }
    return true;
}

// Checks every option, fixes the output format from --out, sets up the clock, printer and
// prompter, then opens the competition read-only and makes the list. It prints "file" and "pages"
// lines, returns 1 when any error was reported and returns 2 when there was no list data and no
// error.
int RunList(const Args& args)
{
    std::string error;
    Options o;
    if (args.size() < 2)
        return Fail("usage: bvtool res list DIR --kind N [--out FILE|-] [options] (see 'bvtool help')");
    if (!ParseOptions(args, 2,
                      {"--kind", "--out", "--comp", "--event", "--relays", "--targets", "--classes", "--letters",
                       "--series", "--variant", "--team", "--font-size", "--sheet-series", "--now", "--printer",
                       "--offsets"},
                      {"--common", "--complete-final", "--time-protest", "--result-fields", "--with-prizes", "--split",
                       "--email", "--png", "--aiming-mark", "--compact", "--header", "--footer", "--yes", "--web"},
                      o, error))
        return Fail(error);
    if (!o.Has("--kind"))
        return Fail("res list needs --kind N");
    if (!o.Has("--out") && !o.Has("--png"))
        return Fail("res list needs --out FILE|- (or --png)");

    // What the output is, from the file's name.
    const std::string out = o.Has("--out") ? o.Get("--out") : std::string();
    // kPictures is left only when --out is absent, which the checks below allow only with --png.
    enum { kModel, kPdf, kRtf, kHtml, kText, kPictures } format = kPictures;
    if (out == "-")
        format = kModel;
    else if (EndsWith(out, ".pdf"))
        format = kPdf;
    else if (EndsWith(out, ".rtf"))
        format = kRtf;
    else if (EndsWith(out, ".htm") || EndsWith(out, ".html"))
        format = kHtml;
    else if (EndsWith(out, ".txt"))
        format = kText;
    else if (!out.empty())
        return Fail("--out is a .rtf, .htm, .html, .txt or .pdf file, or -");
    // Graphic cards are drawn: on paper (a PDF file) or as pictures.
    const bool graphicCards = o.Get("--kind") == std::to_string(kListGraphicCards);
    // --png is allowed only for graphic cards, and only without --out.
    if (o.Has("--png") && (!graphicCards || o.Has("--out")))
        return Fail("--png makes the pictures of kind 9, without --out");
    if (graphicCards && format != kPdf && format != kPictures)
        return Fail("kind 9 is printed into a .pdf file (--out) or saved as pictures (--png)");
    // One file per club: RTF or HTML club files beside FILE (kind 2) or
    // instead of it (kind 1); printed, the lists come whole. Other kinds
    // take the box as the report form leaves it.
    const bool splitKind = o.Get("--kind") == std::to_string(kListParticipants) ||
                           o.Get("--kind") == std::to_string(kListSettlement);
    if (o.Has("--split") && splitKind && format != kRtf && format != kHtml && format != kPdf)
        return Fail("--split writes club files of kinds 1 and 2: --out is a .rtf or .htm file (or .pdf)");
    // Giro forms and address labels are only ever printed.
    const bool sheets = o.Get("--kind") == std::to_string(kListBankGiro) ||
                        o.Get("--kind") == std::to_string(kListAddressLabels);
    if (sheets && format != kPdf)
        return Fail("kinds 3 and 4 are printed into a .pdf file (--out)");
    // A name without a folder goes into the competition's Print folder, as
    // the report form names it; a path is taken as it stands.
    const bool typedName = format != kModel && !out.empty() && out.find('/') == std::string::npos;
    std::string outPath;
    if (!out.empty() && format != kModel && !typedName)
        outPath = std::filesystem::absolute(out).lexically_normal().string();

    // Static so that the pointer given to SetClock stays valid after RunList returns. The same
    // holds for the prompter below.
    static platform::ManualClock clock;
    if (o.Has("--now")) {
        if (!ParseNow(o.Get("--now"), clock.now))
            return Fail("--now is \"YYYY-MM-DD HH:MM\", not '" + o.Get("--now") + "'");
        platform::SetClock(&clock);
    }
    double leftMm, topMm;
    bool landscape;
    // The printer is set before the folder is entered, and a bad --printer or --offsets stops the
    // run before anything is opened.
    if (!UsePrinter(o, leftMm, topMm, landscape, error))
        return Fail(error);
    if (!EnterFolder(args[1], error))
        return Fail(error);

    static ToolPrompter prompter;
    prompter.yes = o.Has("--yes");
    platform::SetPrompter(&prompter);

    CDataList list;
    bool failed = false;
    // Every message goes to standard error, and any message of kind Error makes the exit code 1.
    list.SetReporter([&failed](const std::string& text, CDataList::Message kind) {
        std::fprintf(stderr, "%s\n", ToScreen(text).c_str());
        failed = failed || kind == CDataList::Message::Error;
    });
    ListRequest request;
    if (!OpenListCompetition(list, o, error, FileAccess::Read) || !FillRequest(list, request, o, error))
        return Fail(error);
    request.file.html = format == kHtml ? 1 : 0;
    request.file.textFile = format == kText ? 1 : 0;
    // The result lists (and the press list made of them) measure their
    // columns with the kit's fonts.
    if (request.kind == kListResultsByClass || request.kind == kListResultsCombined ||
        request.kind == kListPressList || request.kind == kListSettlement)
        StartQt();

    int output = kOutputFile;
    std::unique_ptr<platform::PrintJob> pdf;
    if (format == kModel) {
        output = kOutputModel;
    } else if (format == kPdf) {
        StartQt();
        // A typed PDF name must be a plain file name. It goes into the competition's Print folder,
        // which is created when needed, joined with a backslash.
        if (typedName) {
            if (!IsPlainFileName(ToFile(out)))
                return Fail(ToScreen(ResString(IDS_WRITE_ERROR)));
            outPath = PrintFolder(list.Competition().competition);
            platform::CreateFolders(outPath);
            outPath += '\\' + ToFile(out);
        } else {
            outPath = ToFile(outPath);
        }
        pdf = std::make_unique<platform::PrintJob>();
        // The right and bottom margins repeat the left and top offsets.
        platform::PdfPage page{.dotsPerInch = 600, .landscape = landscape, .leftMm = leftMm, .topMm = topMm,
                               .rightMm = leftMm, .bottomMm = topMm};
        if (!pdf->UsePdfFile(outPath, page))
            return Fail("cannot print into " + out);
        list.printTarget = pdf->Target();
        output = kOutputPrint;
    } else if (format == kPictures) {
        StartQt();
    } else if (typedName) {
        // The extension is cut off and NameListFile picks the file name. If it fails, the run
        // returns 1, and any message is left to the reporter.
        std::string name = ToFile(out.substr(0, out.rfind('.')));
        if (!list.NameListFile(request, name))
            return 1;
        outPath = request.fileName;
    } else {
        request.fileName = ToFile(outPath);
        outPath = request.fileName;
    }

    const int made = list.MakeList(request, output);
    // No list data gives exit code 2, unless an error was also reported, which gives 1.
    if (made == 0) {
        std::fprintf(stderr, "bvtool: %s\n", ToScreen(ResString(IDS_NO_LIST_DATA)).c_str());
        return failed ? 1 : 2;
    }
    if (format == kModel) {
        PrintModel(list, request);
        // The report is reset once it has been printed.
        list.report.Reset();
    } else if (format == kPdf) {
        int pages = pdf->Target()->PagesPrinted();
        // Giro forms for nobody are a document without pages: no file.
        if (sheets && pages == 0) {
            std::printf("pages\t0\n");
            return failed ? 1 : 0;
        }
        // A PDF job that left no file at outPath counts as a failure.
        if (!platform::FileExists(outPath))
            return Fail("nothing printed into " + out);
        std::printf("file\t%s\n", Shown(args[1], outPath).c_str());
        std::printf("pages\t%d\n", pages);
    } else if (format == kPictures) {
        for (const std::string& picture : list.picturesWritten)
            std::printf("file\t%s\n", Shown(args[1], picture).c_str());
    } else if (!failed || !list.clubFilesWritten.empty()) {
        // Split, kind 1 writes no FILE and kind 2 writes its club files only
        // after FILE; what the club files wrote follows.
        const bool split = o.Has("--split") && splitKind;  // into a list file
        // With --split, kind 1 prints no FILE line. Kind 2 prints it even after an error, because
        // its club files come after FILE.
        if (split ? request.kind == kListSettlement : !failed)
            std::printf("file\t%s\n", Shown(args[1], request.fileName).c_str());
        for (const std::string& path : list.clubFilesWritten)
            std::printf("file\t%s\n", Shown(args[1], path).c_str());
    }
    // The competition report's settlement writes the clubs' e-mail addresses beside it.
    if (request.kind == kListSettlement && request.email && !request.splitList &&
        platform::FileExists(".\\email.txt"))
        std::printf("file\t%s\n", Shown(args[1], ".\\email.txt").c_str());
    // Exit code 1 means some error was reported, even though output was written.
    return failed ? 1 : 0;
}

// "shooters" takes its options from args[3]. "relay R" and "sius R" first need a relay number from
// 1 to 999, and their options start at args[4].
int RunExport(const Args& args)
{
    std::string error;
    Options o;
    if (args.size() < 3)
        return Fail("usage: bvtool res export DIR shooters|relay R|sius R [--comp N] [--event E] [--targets A-B]");
    const std::string what = args[2];
    size_t from = 3;
    long relay = 0;
    if (what == "relay" || what == "sius") {
        if (args.size() < 4 || !Number(args[3], 1, 999, relay, "a relay number", error))
            return Fail(error.empty() ? "res export " + what + " needs a relay number" : error);
        from = 4;
    } else if (what != "shooters") {
        return Fail("res export makes shooters, relay R or sius R, not '" + what + "'");
    }
    if (!ParseOptions(args, from, {"--comp", "--event", "--targets"}, {}, o, error) || !EnterFolder(args[1], error))
        return Fail(error);
    CDataList list;
    bool failed = false;
    list.SetReporter([&failed](const std::string& text, CDataList::Message kind) {
        std::fprintf(stderr, "%s\n", ToScreen(text).c_str());
        failed = failed || kind == CDataList::Message::Error;
    });
    int event = 0;
    if (!OpenListCompetition(list, o, error))
        return Fail(error);
    // Events are refreshed before ChooseEvent looks them up.
    list.Competition().RefreshEvents();
    ListRequest request;
    if (!ChooseEvent(list, o, event, error) || !TargetRange(list, request, o, event, error))
        return Fail(error);
    request.event = static_cast<uint16_t>(event);
    // On failure the run returns 1 without a message of its own. The reporter has already printed
    // whatever the list object said.
    const int rc = what == "shooters" ? list.ExportShooters(request)
                   : what == "relay"  ? list.ExportRelay(request, static_cast<int>(relay))
                                      : list.ExportSiusStartList(request, static_cast<int>(relay));
    if (rc != 0 || failed)
        return 1;
    std::printf("file\t%s\n", Shown(args[1], list.LastExport()).c_str());
    return 0;
}

// ORG runs from 1 to 255 and NUMBER from 1 to 65535. The club is written into the register of ORG
// under NUMBER.
int RunClub(const Args& args)
{
    std::string error;
    Options o;
    long org, number;
    if (args.size() < 5)
        return Fail("usage: bvtool res club DIR ORG NUMBER NAME [--address1 T] [--address2 T] [--address3 T] "
                    "[--email T] [--account T]");
    if (!Number(args[2], 1, 255, org, "ORG", error) || !Number(args[3], 1, 65535, number, "a club number", error) ||
        !ParseOptions(args, 5, {"--address1", "--address2", "--address3", "--email", "--account"}, {}, o, error) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    // Common is created under DIR when needed, before the register is loaded.
    if (platform::CreateFolders(".\\Common") != 0)
        return Fail("cannot make the folder Common in " + args[1]);
    CDataClub clubs;
    clubs.LoadClubs(static_cast<int>(org));
    // The record starts zeroed. Every text field is set with its size, and an address, e-mail or
    // account that is not given is written empty.
    ClubRecord c{};
    SetFieldText(c.name, sizeof c.name, ToFile(args[4]));
    auto text = [&](const char* name) { return o.Has(name) ? ToFile(o.Get(name)) : std::string(); };
    SetFieldText(c.address1, sizeof c.address1, text("--address1"));
    SetFieldText(c.address2, sizeof c.address2, text("--address2"));
    SetFieldText(c.address3, sizeof c.address3, text("--address3"));
    SetFieldText(c.email, sizeof c.email, text("--email"));
    SetFieldText(c.account, sizeof c.account, text("--account"));
    if (clubs.Put(&c, static_cast<int>(number), CDataClub::kClubs) != 0)
        return Fail("cannot write Common/Club.BVD");
    return 0;
}

}  // namespace bvtool::res
