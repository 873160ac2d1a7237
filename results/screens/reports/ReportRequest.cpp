/*
 * Copies the report form's choices into the list object's request and checks them for the kind.
 * The first failing check returns its message id, and 0 means the request may be made.
 * FillReportRequest adds to the request's filters rather than replacing them, so the caller must
 * reset the selection first. The graphic cards' print options are read from and written to the
 * user configuration.
 */
#include "results/screens/reports/ReportRequest.h"

#include "results/data/CompetitionItems.h"

namespace results {
namespace {

bool UsesRelays(int kind)
{
    return kind == kListRollCall || kind == kListRelayList || kind == kListShootingCards ||
           kind == kListGraphicCards || kind == kListOtherLists;
}

bool UsesTargets(int kind) { return kind == kListShootingCards || kind == kListGraphicCards; }

bool UsesChoiceLists(int kind)
{
    return kind == kListResultsByClass || kind == kListResultsCombined || kind == kListOtherLists;
}

}  // namespace

int FillReportRequest(const ReportChoices& choices, ListRequest& request)
{
    // A size outside 8..16 leaves the request's size as it was.
    if (choices.fontSize >= 8 && choices.fontSize <= 16)
        request.fontSize = choices.fontSize;
    // Every value is written before any check. A request that then fails still holds them, and
    // only the returned id tells the caller.
    request.firstRelay = static_cast<uint16_t>(choices.firstRelay);
    request.lastRelay = static_cast<uint16_t>(choices.lastRelay);
    request.firstTarget = static_cast<uint16_t>(choices.firstTarget);
    request.lastTarget = static_cast<uint16_t>(choices.lastTarget);
    request.variant = static_cast<uint16_t>(choices.variant);
    request.commonList = choices.commonList ? 1 : 0;
    request.treeSelection = choices.day;
    request.completeFinal = choices.completeFinal ? 1 : 0;
    request.resultFields = choices.resultFields ? 1 : 0;
    request.timeProtest = choices.timeProtest ? 1 : 0;
    // Only graphic cards carry the aiming mark and series per sheet; for other kinds these fields
    // are left untouched.
    if (choices.kind == kListGraphicCards) {
        request.aimingMark = choices.blackTarget ? 1 : 0;
        request.seriesPerSheet = choices.seriesPerPage;
    }

    // The checks read the typed values, not the 16-bit copies, so that a
    // negative number is not taken for a large one.
    if ((choices.firstRelay <= 0 || choices.lastRelay < choices.firstRelay) && UsesRelays(choices.kind))
        return kMsgBadRelay;
    if (choices.firstTarget <= 0 || choices.lastTarget < choices.firstTarget)
        return UsesTargets(choices.kind) ? kMsgBadTarget : 0;
    if (!UsesChoiceLists(choices.kind))
        return 0;

    request.filtersActive = 1;
    // The series are appended, not assigned: only the caller's reset keeps series from an earlier
    // command out.
    request.seriesFilter.insert(request.seriesFilter.end(), choices.series.begin(), choices.series.end());
    if (request.seriesFilter.empty())
        return kMsgNoSeries;
    for (int c : choices.classes)
        request.classFilter.push_back(static_cast<uint8_t>(c));
    // Combined results may run without classes; every other choice-list kind needs at least one.
    if (request.classFilter.empty() && choices.kind != kListResultsCombined)
        return kMsgNoClasses;
    // The ticked letters are joined into one string, so "A" and "B" give "AB". The joined string
    // is written only when it fits.
    std::string letters;
    for (const std::string& letter : choices.letters)
        letters += letter;
    // Cut, the filter would admit entries the user meant to leave out.
    if (letters.size() > kLetterFilterSize)
        return kMsgTooManyLetters;
    request.letterFilter = letters;
    return 0;
}

int ReadSeriesPerPage(CBVConfig& user) { return ::ReadItem(user, UserItems::kSeriesPerPage); }

// Any nonzero stored value reads as on; StoreBlackTarget writes 1 or 0.
bool ReadBlackTarget(CBVConfig& user) { return ::ReadItem(user, UserItems::kBlackTarget) != 0; }

void StoreSeriesPerPage(CBVConfig& user, int series) { ::WriteItem(user, UserItems::kSeriesPerPage, series); }

void StoreBlackTarget(CBVConfig& user, bool on) { ::WriteItem(user, UserItems::kBlackTarget, on ? 1 : 0); }

}  // namespace results
