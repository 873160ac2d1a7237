// The list object's face: it runs the producer of each list kind, ranking,
// export and web page on its context, and prints, previews or writes what a
// list made.
#include "results/lists/DataList.h"

#include "results/data/ResStrings.h"
#include "results/data/WriteRefusalText.h"
#include "results/lists/base/ListPaths.h"
#include "results/lists/classlists/ClassLists.h"
#include "results/lists/clubfiles/ClubFileWriter.h"
#include "results/lists/clubfiles/ClubSettlementFiles.h"
#include "results/lists/exports/EntryExports.h"
#include "results/lists/files/WriteListFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PageFiles.h"
#include "results/lists/forms/AddressLabels.h"
#include "results/lists/forms/BankGiro.h"
#include "results/lists/overview/EntryList.h"
#include "results/lists/overview/StatisticsList.h"
#include "results/lists/overview/TimeSchedule.h"
#include "results/lists/press/PressList.h"
#include "results/lists/ranking/PrizeRanking.h"
#include "results/lists/ranking/TeamRanking.h"
#include "results/lists/relays/GraphicCards.h"
#include "results/lists/relays/RelayLists.h"
#include "results/lists/resultlists/ResultLists.h"
#include "results/lists/report/CompetitionReport.h"
#include "results/lists/teams/TeamList.h"
#include "results/lists/web/WebListPages.h"
#include "results/lists/web/WebSitePages.h"
#include "results/lists/web/WebUpload.h"

#include <optional>

namespace results {
namespace {

// What MakeList does around a kind's producer.
struct KindRule {
    bool startsFresh;   // variant and definitions set to 0 before the producer
    bool printsItself;  // the producer prints for every output (giro forms, labels)
};

constexpr KindRule kKindRules[kListKindCount] = {
    /* 0 statistics     */ {false, false},
    /* 1 participants   */ {false, false},
    /* 2 settlement     */ {true, false},
    /* 3 bank giro      */ {false, true},
    /* 4 address labels */ {true, true},
    /* 5 press list     */ {true, false},
    /* 6 roll call      */ {false, false},
    /* 7 relay list     */ {false, false},
    /* 8 shooting cards */ {false, false},
    /* 9 graphic cards  */ {false, false},
    /* 10 by class      */ {false, false},
    /* 11 combined      */ {false, false},
    /* 12 auto lists    */ {false, false},
    /* 13 other lists   */ {false, false},
    /* 14 team shooting */ {false, false},
    /* 15 time schedule */ {false, false},
};

// Runs the producer of the kind. The competition report stays in
// `settlement`: its books give the per-club files after the list file.
void Produce(CDataList& list, ListRequest& request, int kind, int output,
             std::optional<CompetitionReport>& settlement)
{
    const CDataList::ResultListChoice& choice = list.resultListChoice;
    switch (kind) {
    case kListStatistics:
        StatisticsList(list, request).Make();
        break;
    case kListParticipants:
        EntryList(list, request).Make();
        break;
    case kListSettlement:
        // Its payments stay in the books: the giro forms may follow.
        settlement.emplace(list, request, true);
        settlement->Make();
        break;
    case kListBankGiro:
        BankGiro(list, request).Make();
        break;
    case kListAddressLabels:
        AddressLabels(list, request).Make();
        break;
    case kListPressList:
        PressList(list, request).Make();
        break;
    case kListRollCall:
    case kListRelayList:
    case kListShootingCards:
        RelayLists(list, request).MakeKind(kind, output);
        break;
    case kListResultsByClass:
    case kListResultsCombined:
        ResultLists(list, request).Make(kind, {.withPrizes = choice.withPrizes, .web = choice.web});
        break;
    case kListAutoResultLists:
    case kListOtherLists:
        ClassLists(list, request).Make(true);
        break;
    case kListTeamShooting:
        TeamList(list, request).Make(false, false);
        break;
    case kListRunningOrder:
        TimeSchedule(list, request).Make();
        break;
    default:
        break;
    }
}

}  // namespace

// ---- lists ----------------------------------------------------------------------

int CDataList::MakeList(ListRequest& request, int output)
{
    // A list with its club files or pictures that the disk refuses is told once.
    RefusedFiles refused(*this, TextFileNotWritten());
    // Nothing of an earlier list may come along: a printout that was
    // cancelled, or a file that could not be written, left its model.
    ClearRows();
    report.Reset();
    report.m_currentDef = 0;
    report.m_defCount = 0;
    report.m_lastPrinted = 0;
    report.m_continuePrinting = 0;
    PrepareRows();
    // What a settlement left is for the list right after it only.
    std::optional<KeptSettlement> kept = std::move(m_keptSettlement);
    m_keptSettlement.reset();

    if (request.fileName.size() > kMaxListFileName)
        request.fileName.resize(kMaxListFileName);
    report.m_previewFlag = output == kOutputPreview;

    const int kind = request.kind;
    if (kind < 0 || kind >= kListKindCount)
        return 0;
    // The graphic cards go to the card printer, or as pictures into the
    // competition's Print folder; the model is not used.
    if (kind == kListGraphicCards) {
        report.m_currentDef = GraphicCards(*this, request).Print(output == kOutputFile, false) > 0 ? 1 : 0;
        return report.m_currentDef;
    }
    const KindRule& rule = kKindRules[kind];
    // One file per club is a file output's: a preview or printout of the
    // entry list or the report shows them whole (a model shows what the
    // file output would write).
    if ((output == kOutputPreview || output == kOutputPrint) &&
        (kind == kListParticipants || kind == kListSettlement))
        request.splitList = 0;
    if (rule.startsFresh) {
        request.variant = 0;
        report.m_defCount = 0;
    }
    std::optional<CompetitionReport> settlement;
    if (kind == kListBankGiro && output != kOutputModel && kept && GiroFormsFromKept(*kept, request)) {
        // printed from the settlement's payments
    } else if (kind == kListSettlement && !request.splitList) {
        KeptSettlement made{Preparations(), SeenNow(), request, {}};
        Produce(*this, request, kind, output, settlement);
        made.paymentRows = std::move(settlement->Books().paymentRows);
        m_keptSettlement = std::move(made);
    } else {
        Produce(*this, request, kind, output, settlement);
    }

    if (rule.printsItself) {
        report.m_currentDef = 1;
        return report.m_currentDef;
    }
    if (report.m_currentDef != 1)
        return report.m_currentDef;
    switch (output) {
    case kOutputFile: {
        const ListFileOptions& o = request.file;
        // Split, the entry list goes into the club files instead of the one
        // file; the settlement's report is written whole, then its sheets
        // club by club.
        clubFilesWritten.clear();
        if (request.splitList && kind == kListParticipants) {
            ClubFileWriter(*this, request).Write();
        } else {
            const bool written = WriteListFile(*this, o, o.textFile != 0, o.header != 0, o.footer != 0,
                                               request.fileName, kind == kListPressList) == 0;
            if (written && request.splitList && settlement)
                ClubSettlementFiles(*this, request, settlement->Books()).Write();
        }
        request.splitList = 0;
        break;
    }
    case kOutputPreview:
    case kOutputPrint:
        if (output == kOutputPrint && printTarget != nullptr)
            report.PrintTo(*printTarget);
        else
            report.Print();
        break;
    default:
        break;  // the model stays for the caller
    }
    return report.m_currentDef;
}

bool CDataList::GiroFormsFromKept(const KeptSettlement& kept, ListRequest& request)
{
    // The report sets its own selection; the list kind and the file name
    // are no choice of its.
    ListRequest asked = request;
    asked.kind = kept.request.kind;
    asked.fileName = kept.request.fileName;
    asked.selection = kept.request.selection;
    if (kept.preparation + 1 != Preparations() || !(asked == kept.request) || !kept.seen.SameAs(SeenNow()))
        return false;
    BankGiro(*this, request).Print(kept.paymentRows);
    request.selection = 1;  // as the report leaves it
    return true;
}

bool CDataList::NameListFile(ListRequest& request, const std::string& typedName)
{
    ListFileFormat format = request.file.html       ? ListFileFormat::Html
                            : request.file.textFile ? ListFileFormat::Text
                                                    : ListFileFormat::Rtf;
    // The file goes into the Print folder of the competition the list is made of.
    FollowProgramCompetition();
    std::string path;
    if (!ListFilePath(Competition().competition, typedName, format, path)) {
        Report(ResString(IDS_WRITE_ERROR), Message::Error);
        return false;
    }
    request.fileName = path;
    return true;
}

// ---- rankings ----------------------------------------------------------------------

// A ranking sets the event and filters it ranks on itself, and no choice of
// a report form is its concern: each runs on a request of its own.
void CDataList::MakeRanking(int event, int listKind, int list, int classNr)
{
    ListRequest request;
    ranking = PrizeRanking(*this, request).Make(event, listKind, list, classNr);
}

void CDataList::MakeTeamRanking(int team)
{
    ListRequest request;
    ranking = TeamRanking(*this, request).Make(team);
}

// ---- exports ------------------------------------------------------------------------

int CDataList::ExportShooters(ListRequest& request)
{
    RefusedFiles refused(*this, TextFileNotWritten());
    EntryExports exports(*this, request);
    const int rc = exports.Shooters();
    m_lastExport = exports.Path();
    return rc;
}

int CDataList::ExportRelay(ListRequest& request, int relayNumber)
{
    RefusedFiles refused(*this, TextFileNotWritten());
    EntryExports exports(*this, request);
    const int rc = exports.Relay(relayNumber);
    m_lastExport = exports.Path();
    return rc;
}

int CDataList::ExportSiusStartList(ListRequest& request, int relayNumber)
{
    RefusedFiles refused(*this, TextFileNotWritten());
    EntryExports exports(*this, request);
    const int rc = exports.SiusStartList(relayNumber);
    // A start list without the outside system's folder was never tried.
    if (!exports.Path().empty())
        m_lastExport = exports.Path();
    return rc;
}

// ---- web pages ----------------------------------------------------------------------

bool CDataList::MakeWebPages(ListRequest& request, int number, int aweb, int prize)
{
    bool made = false;
    {
        RefusedFiles refused(*this, TextPagesNotMade());
        // The folders flushed once for the pass, not after every page: the
        // worker makes every page again when it starts.
        platform::GatheredFolderFlushes flushes;
        made = WebListPages(*this, request).Make(number, aweb, prize);
    }
    // The framed site goes to the organiser's server after every run of
    // pages, when this computer sends it.
    CCompetition& comp = Competition();
    if (comp.ftpOn && comp.context[kCtxWebExchange] && !StopRequested())
        UploadWeb();
    return made;
}

bool CDataList::MakeFramePages(uint16_t pageCount)
{
    RefusedFiles refused(*this, TextPagesNotMade());
    platform::GatheredFolderFlushes flushes;
    return WebSitePages(*this).MakeFramePages(pageCount);
}

bool CDataList::MakeWebIndex()
{
    RefusedFiles refused(*this, TextPagesNotMade());
    platform::GatheredFolderFlushes flushes;
    return WebSitePages(*this).MakeIndex();
}

CDataList::UploadOutcome CDataList::UploadWeb() { return WebUpload(*this, m_uploaded).Run(); }

}  // namespace results
