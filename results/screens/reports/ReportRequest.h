#pragma once
// The report form's request: what its controls hold, checked and written
// into the list object's request before a list is made; and the cards' print
// options it keeps.
#include "results/lists/base/ListRequest.h"

#include <cstdint>
#include <string>
#include <vector>

class CBVConfig;

namespace results {

// What the form's fields and ticked list items hold when a command runs.
struct ReportChoices {
    int kind = kListStatistics;
    int variant = 0;
    int firstRelay = 1, lastRelay = 1;
    int firstTarget = 1, lastTarget = 1;
    int fontSize = 12;
    int day = 0;  // the navigation's day: the team shooting under the team branch
    bool commonList = false;
    bool completeFinal = false;
    bool resultFields = false;
    bool timeProtest = false;
    bool blackTarget = false;
    int seriesPerPage = 8;
    std::vector<int32_t> series;       // the ticked items of the first list (their data)
    std::vector<int> classes;          // the ticked classes
    std::vector<std::string> letters;  // the ticked category letters, as the list shows them
};

// Message ids of the checks.
inline constexpr int kMsgBadRelay = 11008;      // "Ugyldig verdi på lag!"
inline constexpr int kMsgBadTarget = 11009;     // "Ugyldig verdi på skive!"
inline constexpr int kMsgNoSeries = 11010;      // "Ingen serier er valgt!"
inline constexpr int kMsgNoClasses = 11011;     // "Ingen klasser er valgt!"
// Ours: ticked category letters that the request has no room for.
inline constexpr int kMsgTooManyLetters = 16296;

// Writes `choices` into `request` (its selection reset first by the caller)
// and checks them for the kind: 0, or the message id of the first fault.
// The request's kind is left to the command.
int FillReportRequest(const ReportChoices& choices, ListRequest& request);

// The graphic cards' print options, which the office keeps for every
// competition in User.bvc: series on one sheet, and a black aiming mark.
int ReadSeriesPerPage(CBVConfig& user);
bool ReadBlackTarget(CBVConfig& user);
void StoreSeriesPerPage(CBVConfig& user, int series);
void StoreBlackTarget(CBVConfig& user, bool on);

}  // namespace results
