#pragma once
// What every producer of a list makes its list in: a competition of its
// own, with its own settings files, event objects and result cards, the
// rows the producers collect, the report they describe their list in with
// its page frame, the log and the reporter, and what they leave for the
// caller (the files written). The list object (DataList.h) is one, with
// the face the screens, bvtool and the worker call; the producers see only
// this, and the request they are given with it.
//
// Each context belongs to one thread: the program's screens and the
// background worker never share one. What must reach the user (a file that
// cannot be written, an export done) goes to the reporter: the screens show
// it, the worker logs it.
#include "foundation/files/BVLog.h"
#include "platform/files/WriteRefusals.h"
#include "results/data/Competition.h"
#include "results/lists/base/ListCards.h"
#include "results/lists/base/ListRequest.h"
#include "results/lists/base/ListRows.h"
#include "results/lists/base/ListSources.h"
#include "results/lists/base/SortedOrders.h"
#include "results/print/Report.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DrawTarget;
}

namespace results {

class CDataClub;
class RelayWebFlags;

class ListContext {
public:
    enum class Message { Info, Error };
    using Reporter = std::function<void(const std::string& text, Message kind)>;

    ListContext();
    ~ListContext();
    ListContext(const ListContext&) = delete;
    ListContext& operator=(const ListContext&) = delete;

    // ---- the competition ----------------------------------------------------
    // Opens the context's own competition: the one User.bvc names (number
    // 0), which it then follows when the program changes competition, or the
    // given one. 0, or the competition's failure. The lists open the
    // program's competition themselves when none was opened. Opened to read
    // (a list or a ranking looked at from outside the program), it makes
    // and writes nothing, and follows the program's competition the same way.
    int OpenCompetition(int number = 0, FileAccess access = FileAccess::Write);
    CCompetition& Competition() { return m_comp; }
    // The competition User.bvc names, when the context follows the program's.
    void FollowProgramCompetition();
    // Before rows are collected: the competition the program has open (when
    // the context follows it), every file of it read again where it changed
    // (ListSources.h), the cards read afresh, and the club register of its
    // organisation type.
    void PrepareRows();
    // Counts PrepareRows: a list, ranking, export or run of pages each
    // start with one, so two lists in a row have numbers one apart.
    uint64_t Preparations() const { return m_preparations; }
    // What the context holds of the competition's files and the club
    // register now (ListSources.h).
    SourcesSeen SeenNow();

    // ---- messages -----------------------------------------------------------
    // Where messages go; by default to the log.
    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }
    void Report(const std::string& text, Message kind);
    CBVLog& Log() { return m_log; }

    // The files the list's work cannot write, gathered while one of these
    // lives and told in one message when the outermost ends: a run of pages
    // or a list with its club files is one failure to the user, not one a
    // file. `then` says what becomes of the work.
    class RefusedFiles {
    public:
        RefusedFiles(ListContext& list, std::string then);
        ~RefusedFiles();
        RefusedFiles(const RefusedFiles&) = delete;
        RefusedFiles& operator=(const RefusedFiles&) = delete;

    private:
        ListContext& m_list;
        RefusedFiles* m_outer;
        std::string m_then;
        std::vector<platform::WriteRefusal> m_inner;  // from gatherings inside
        std::optional<platform::WriteRefusalWatch> m_watch;
    };
    // A file of the list's work not written (the system's error): told with
    // the others at the end of the gathering, or at once outside one.
    void NotWritten(const std::string& path, int error);
    // The worker's: what the gatherings found goes on to the thread's own
    // watch (the worker's pass tells it once) instead of the reporter.
    bool refusalsToCaller = false;

    // ---- the club register --------------------------------------------------
    // The program's club register, shared with its screens; not owned. Without
    // it the context keeps a register of its own.
    void SetClubRegister(CDataClub* clubs) { m_sharedClubs = clubs; }
    // The club register of the competition's organisation type.
    CDataClub& Clubs();

    // ---- rows -----------------------------------------------------------------
    std::vector<ShooterRow> shooterRows;
    std::vector<ResultRow> resultRows;  // refer to shooter rows, or to team rows while teamResults is set
    std::vector<TeamRow> teamRows;
    bool teamResults = false;
    // The orders the rankings found, taken again for the same figures.
    SortedOrders sortedOrders;
    void ClearRows();
    // The entry at (relay index, target) of the request's event as a new
    // shooter row, within the request's filters when they are active; its
    // index, or -1.
    int FindShooterRow(const ListRequest& request, int relay, int target);

    // ---- result cards -------------------------------------------------------
    // The context's own result card object of the event, bound to the event's
    // result file; null for an event number below 1.
    CDataRes* GetResultCard(int event);
    // The card object of event e on (relay, target), loaded only when it
    // holds another event or card.
    CDataRes* CardOn(int event, int relay, int target);
    // Every card read afresh from here on: the cards may have changed since.
    void ClearCards();

    // ---- the report and the page frame of its definitions (PageFrame.h) ------
    // The model of the list being made: printed, previewed, written or left.
    CReport report;
    ListDef& Def(int d) { return report.Def(d); }
    // The margins of BVRes.ini, read once a list (PrepareRows): a file
    // made or changed meanwhile counts from the next list.
    void ReadMargins();
    void SetupHeader(int d, int captions);
    void SetupFooter(int d);
    // The body of definition d in `columns` columns, its text at fontSize points.
    void SetupBody(int columns, int d, int fontSize);
    void BuildPageHeader(const std::string& title1, const std::string& title2, int d, int captions);

    // ---- what the producers print on and hand on ----------------------------
    // When set, what is printed (a list, the forms, the graphic cards) goes
    // on this target without a dialog (a tool's PDF file, a benchmark's
    // recorder). Not owned.
    platform::DrawTarget* printTarget = nullptr;
    // The files of the last list: the pictures of the graphic cards, and the
    // per-club files with their link page (system paths).
    std::vector<std::string> picturesWritten;
    std::vector<std::string> clubFilesWritten;
    // The main frame's refresh of its navigation: the relay lists call it
    // with kRefreshRelay when they marked a locked relay as listed. Empty
    // until the main frame sets it.
    static constexpr int kRefreshRelay = 5;
    std::function<void(int level)> frameRefresh;
    // The program's relay web flags, where the page writer finds the relays
    // this computer imported; the context's own competition's when none.
    RelayWebFlags* relayFlags = nullptr;
    // The worker's stop request, looked at between pages and between files
    // sent; none for the screens.
    const std::atomic<int>* stopFlag = nullptr;
    bool StopRequested() const { return stopFlag && stopFlag->load() != 0; }
    // Told of every page or picture written (its system path) and every file
    // sent ("StartFrame.htm", "data/NAME"), for the tools.
    std::function<void(const std::string& path)> onPageWritten;
    std::function<void(const std::string& name)> onFileSent;

private:
    CBVLog m_log;
    CCompetition m_comp;
    ListCards m_cardEvents{m_comp};
    std::vector<std::unique_ptr<CDataRes>> m_cards;  // event e at e - 1
    std::unique_ptr<CDataClub> m_clubs;
    CDataClub* m_sharedClubs = nullptr;
    Reporter m_reporter;
    RefusedFiles* m_gathering = nullptr;
    bool m_followUser = true;
    uint64_t m_preparations = 0;
    // left, top, right, bottom of BVRes.ini, when read since PrepareRows.
    std::optional<std::array<int, 4>> m_margins;
};

}  // namespace results
