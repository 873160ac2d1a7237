#pragma once
// The list object of BVRes: the face of its lists, list files, exports,
// rankings and web pages. The screens, bvtool and the worker fill in a
// request (ListRequest.h) and hand it to MakeList with an output, or call
// the prize forms' rankings, the exports and the web pages. Each chapter is
// a producer of its own folder (ListProducer.h), run here on the object's
// context (ListContext.h): it collects rows there, describes its list in
// the report and leaves there what it wrote; the object then prints the
// report, previews it or writes it as an RTF, HTML or text file.
//
// The request is the caller's, and comes back as the producers left it: the
// report form's choices stay from one list to the next.
#include "results/lists/base/ListContext.h"
#include "results/lists/ranking/RankingOutcome.h"
#include "results/lists/settlement/SettlementBooks.h"
#include "results/lists/web/WebFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace results {

class CDataList : public ListContext {
public:
    // ---- lists --------------------------------------------------------------
    // What MakeList's result lists (kinds 10 and 11) are made with: the
    // report form asks for neither; the tools may ask for the prize column
    // (without a settlement) or the web pages' columns.
    struct ResultListChoice {
        bool withPrizes = false;
        bool web = false;
    } resultListChoice;

    // Makes the list of request.kind for the output (ListOutput). The current
    // definition afterwards: 0 when no list was made (the report form then
    // says "Fant ingen data for rapport!"), else 1 or the last definition
    // printed. With kOutputModel the list stays in the report for the
    // caller, who empties it.
    int MakeList(ListRequest& request, int output);
    // Names the list file of output 3 as the report form does: the name the
    // user typed in the competition's Print folder, with the extension of the
    // request's file options' format, into request.fileName. A name holding
    // a path separator, a drive or ".." is refused: reported, and false.
    bool NameListFile(ListRequest& request, const std::string& typedName);

    // ---- the prize forms' rankings (ranking/PrizeRanking.h, TeamRanking.h) --
    // Class prize list `list` for the shooters of a class (rank list kind
    // 10), or combined prize list `list` (kind 11); the entered teams of
    // team competition `team`. The rows, sorted, placed and paid, stay in
    // the object; `ranking` tells what was decided. Nothing is printed.
    void MakeRanking(int event, int listKind, int list, int classNr);
    void MakeTeamRanking(int team);
    RankingOutcome ranking;

    // ---- exports (exports/EntryExports.h) ------------------------------------
    // The entries within the request's filters. .\export.txt: every target
    // of every relay of every event in use.
    int ExportShooters(ListRequest& request);
    // .\export<r>.txt: relay number r of the request's event.
    int ExportRelay(ListRequest& request, int relayNumber);
    // Startlst.csv of relay number r in the request's event's outside-system
    // folder, the request's targets.
    int ExportSiusStartList(ListRequest& request, int relayNumber);
    // The path the last export wrote (a system path).
    const std::string& LastExport() const { return m_lastExport; }

    // ---- web pages and their upload (web/) ----------------------------------
    // The pages of event `number`, or of every team competition when bit
    // 0x80 is set; aweb 1 for the slide show, 0 for the framed site; prize 1
    // puts the prize column in the result lists. The pages' lists are made
    // on the request, which comes back with its kind, event and tree
    // selection as they were.
    // Each of the three: true when every page was written (not stopped).
    bool MakeWebPages(ListRequest& request, int number, int aweb, int prize);
    // Every slide-show page, pageCount of them in the cycle.
    bool MakeFramePages(uint16_t pageCount);
    // The framed site's start frame, blank page, banner and contents.
    bool MakeWebIndex();
    // One upload run of the framed site; what it did. What was sent is
    // remembered from run to run.
    using UploadOutcome = WebUploadOutcome;
    UploadOutcome UploadWeb();

private:
    // What the competition report of the settlement paid, kept for the giro
    // forms when they are the next list: made of the same files with the
    // same choices, they print these payments instead of making the whole
    // report again.
    struct KeptSettlement {
        uint64_t preparation = 0;  // the settlement's (ListContext::Preparations)
        SourcesSeen seen;          // the files it was made of
        ListRequest request;       // the choices it was made with
        std::vector<PaymentRow> paymentRows;
    };
    bool GiroFormsFromKept(const KeptSettlement& kept, ListRequest& request);

    std::optional<KeptSettlement> m_keptSettlement;
    std::string m_lastExport;
    UploadTable m_uploaded;  // what the web upload sent, kept from run to run
};

}  // namespace results
