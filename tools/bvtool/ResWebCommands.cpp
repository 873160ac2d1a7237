// bvtool res web|upload: BVRes's web pages made as the web screen makes
// them, and the framed site sent to the organiser's FTP server as the page
// writer sends it. Fields are separated by one tab.
#include "ResCommands.h"

#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "results/changes/WebMarks.h"
#include "results/changes/WebSetup.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/DataList.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <iostream>
#include <string>

namespace bvtool::res {

using namespace results;

namespace {

// Opens the list object's competition: --comp N, or User.bvc's.
bool OpenList(CDataList& list, const Options& o, std::string& error)
{
    // n stays 0 when --comp is absent, and that 0 is what OpenCompetition is given.
    long n = 0;
    if (o.Has("--comp") && !Number(o.Get("--comp"), 1, 999, n, "a competition", error))
        return false;
    // A nonzero result is reported as the Common folder not being made; a competition that would
    // not open is caught apart by the IsOpen check.
    if (list.OpenCompetition(static_cast<int>(n)) != 0) {
        error = "cannot make the folder Common";
        return false;
    }
    if (!list.Competition().Comp().IsOpen()) {
        // The message names the competition number the list actually chose, which is the one from
        // User.bvc when --comp was not given.
        error = "cannot open competition " + std::to_string(list.Competition().competition);
        return false;
    }
    return true;
}

// What a message box would say goes to standard error.
void ReportToStderr(CDataList& list)
{
    // The message kind is ignored: every message goes to stderr the same way.
    list.SetReporter([](const std::string& text, CDataList::Message) {
        std::fprintf(stderr, "%s\n", ToScreen(text).c_str());
    });
}

// "YYYY-MM-DD HH:MM" as the clock's time.
bool ParseWebNow(const std::string& text, platform::LocalTime& now)
{
    int y, mo, d, h, mi;
    char tail;
    // Exactly five fields must be read: a sixth (tail) means trailing text, e.g. "… 14:05x" gives
    // 6 and is refused; the day is only checked against 1 to 31.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5 || mo < 1 || mo > 12 ||
        d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return false;
    // Seconds and the remaining fields are set to zero.
    now = {y, mo, d, h, mi, 0, 0, 0};
    return true;
}

// A page as the folder holds it: "PWeb/data/1-Relay-1.htm", already the
// machine's UTF-8 spelling.
std::string Shown(const std::string& systemPath)
{
    std::string native = platform::NativePath(systemPath);
    if (native.rfind("./", 0) == 0)
        native.erase(0, 2);
    return native;
}

}  // namespace

int RunWeb(const Args& args)
{
    std::string error;
    Options o;
    // -1 marks an option that was not given, so only given switches are written to WEB.bvc.
    long aweb = -1, pweb = -1, cards = -1, ftp = -1, pages = -1;
    if (args.size() < 2)
        return Fail("usage: bvtool res web DIR [--comp N] [--aweb 0|1] [--pweb 0|1] [--cards 0|1] [--ftp 0|1] "
                    "[--pages N] [--prize] [--now \"YYYY-MM-DD HH:MM\"]");
    if (!ParseOptions(args, 2, {"--comp", "--aweb", "--pweb", "--cards", "--ftp", "--pages", "--now"}, {"--prize"}, o,
                      error) ||
        (o.Has("--aweb") && !Number(o.Get("--aweb"), 0, 1, aweb, "--aweb", error)) ||
        (o.Has("--pweb") && !Number(o.Get("--pweb"), 0, 1, pweb, "--pweb", error)) ||
        (o.Has("--cards") && !Number(o.Get("--cards"), 0, 1, cards, "--cards", error)) ||
        (o.Has("--ftp") && !Number(o.Get("--ftp"), 0, 1, ftp, "--ftp", error)) ||
        (o.Has("--pages") && !Number(o.Get("--pages"), 0, 65535, pages, "--pages", error)))
        return Fail(error);
    // The clock is static because SetClock keeps its address and is never reset here, so it must
    // outlive RunWeb.
    static platform::ManualClock clock;
    if (o.Has("--now")) {
        if (!ParseWebNow(o.Get("--now"), clock.now))
            return Fail("--now is \"YYYY-MM-DD HH:MM\", not '" + o.Get("--now") + "'");
        platform::SetClock(&clock);
    }
    // Options are checked before the folder is entered, so a bad option changes nothing.
    if (!EnterFolder(args[1], error))
        return Fail(error);
    StartQt();
    CDataList list;
    ListRequest request;  // every page's list is made on it
    if (!OpenList(list, o, error))
        return Fail(error);
    ReportToStderr(list);
    // Every page the disk refuses is told once, when the command ends, and fails it.
    list.refusalsToCaller = true;
    // stdout is flushed after each line, so a program reading it sees every page as it is written.
    list.onPageWritten = [](const std::string& path) {
        std::printf("wrote\t%s\n", Shown(path).c_str());
        std::fflush(stdout);
    };
    list.onFileSent = [](const std::string& name) {
        std::printf("sent\t%s\n", ToScreen(name).c_str());
        std::fflush(stdout);
    };

    // The switches given, as the web screen stores them.
    CCompetition& comp = list.Competition();
    CBVConfig& web = comp.Web();
    // Each parsed value is paired with its WEB.bvc item; the writes stop at the first failure.
    const struct {
        long value;
        const ConfigIntItem& item;
    } switches[] = {{aweb, WebItems::kAWebOn}, {pweb, WebItems::kPWebOn}, {cards, WebItems::kCardsOn},
                    {ftp, WebItems::kFtpOn}, {pages, WebItems::kAWebPageCount}};
    for (const auto& s : switches)
        if (s.value >= 0 && ::WriteItem(web, s.item, static_cast<int>(s.value)) != 0)
            return Fail("cannot write WEB.bvc of competition " + std::to_string(comp.competition));
    // The switches are read back from the file, so an option not given keeps the stored setting.
    comp.awebOn = ::ReadItem(web, WebItems::kAWebOn);
    comp.pwebOn = ::ReadItem(web, WebItems::kPWebOn);
    comp.cardsOn = ::ReadItem(web, WebItems::kCardsOn);
    comp.ftpOn = ::ReadItem(web, WebItems::kFtpOn) != 0;
    const int pageCount = ::ReadItem(web, WebItems::kAWebPageCount);

    // The card question, answered Yes.
    if (comp.cardsOn)
        std::fprintf(stderr, "%s\n", ToScreen(ResString(IDS_WEB_CARDS_ASK)).c_str());
    // Switching web pages on for the competition on this computer.
    WebSetup(comp).SetThisComputer(true);
    // webRebuildAll is set only while the pages are made below and cleared again at the end.
    comp.webRebuildAll = 1;
    if (comp.awebOn)
        MarkFramePages(web, pageCount);
    if (comp.pwebOn)
        list.MakeWebIndex();

    const int events = EventCount(comp.Comp());
    CBVConfig& team = comp.Team();
    const int teams = ::ReadItem(team, TeamItems::kCount);
    // Teams are passed as t + 0x80, e.g. team 2 as 130, in the same argument as event numbers; a
    // team with an empty name is skipped.
    constexpr int kTeamBit = 0x80;
    // With --prize, every event and named team gets one call with the last arguments 0, 1, and
    // PWeb is then switched off both in the file and in comp.
    if (o.Has("--prize")) {
        for (int e = 1; e <= events; ++e)
            if (comp.GetEvent(e))
                list.MakeWebPages(request, e, 0, 1);
        for (int t = 1; t <= teams; ++t)
            if (!::ReadItem(team, TeamItems::Name(t)).empty())
                list.MakeWebPages(request, t + kTeamBit, 0, 1);
        ::WriteItem(web, WebItems::kPWebOn, 0);
        comp.pwebOn = 0;
    } else {
        // Without --prize, an event gets one call for each of AWeb and PWeb that is on, while a
        // team gets one call, with PWeb chosen over AWeb.
        for (int e = 1; e <= events; ++e) {
            if (!comp.GetEvent(e))
                continue;
            if (comp.awebOn)
                list.MakeWebPages(request, e, 1, 0);
            if (comp.pwebOn)
                list.MakeWebPages(request, e, 0, 0);
        }
        for (int t = 1; t <= teams; ++t) {
            if (::ReadItem(team, TeamItems::Name(t)).empty())
                continue;
            if (comp.pwebOn)
                list.MakeWebPages(request, t + kTeamBit, 0, 1);
            else if (comp.awebOn)
                list.MakeWebPages(request, t + kTeamBit, 1, 1);
        }
    }
    comp.webRebuildAll = 0;
    // The slide show's pages, as the worker's next pass makes them.
    if (comp.awebOn)
        list.MakeFramePages(static_cast<uint16_t>(pageCount));
    return 0;
}

int RunUpload(const Args& args)
{
    std::string error;
    Options o;
    // Without --runs the upload runs once.
    long runs = 1;
    if (args.size() < 2)
        return Fail("usage: bvtool res upload DIR [--comp N] [--runs K] [--pause]");
    if (!ParseOptions(args, 2, {"--comp", "--runs"}, {"--pause"}, o, error) ||
        (o.Has("--runs") && !Number(o.Get("--runs"), 1, 100000, runs, "--runs", error)) ||
        !EnterFolder(args[1], error))
        return Fail(error);
    CDataList list;
    if (!OpenList(list, o, error))
        return Fail(error);
    ReportToStderr(list);
    list.onFileSent = [](const std::string& name) {
        std::printf("sent\t%s\n", ToScreen(name).c_str());
        std::fflush(stdout);
    };
    bool anyFailed = false;
    for (long k = 1; k <= runs; ++k) {
        // With --pause, each run after the first waits for one line on stdin; end of input stops
        // the remaining runs.
        if (k > 1 && o.Has("--pause")) {
            std::string line;
            if (!std::getline(std::cin, line))
                break;
        }
        std::printf("run\t%ld\n", k);
        std::fflush(stdout);
        const CDataList::UploadOutcome outcome = list.UploadWeb();
        // One failed run makes the exit code 1, even when later runs succeed.
        anyFailed = anyFailed || outcome.Failed();
        std::printf("done\t%ld\t%d\t%d\n", k, outcome.sent, outcome.failed);
        std::fflush(stdout);
    }
    return anyFailed ? 1 : 0;
}

}  // namespace bvtool::res
