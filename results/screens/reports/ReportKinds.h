#pragma once
// Which list kinds the report form offers where the tree stands, the kind it
// opens on, and what each kind shows of the form: its choice lists, its relay
// and target ranges, its outputs and its options.
#include "results/lists/base/ListRequest.h"

#include <array>
#include <vector>

namespace results {

// Where the report form stands: the navigation state it reads.
struct ReportPlace {
    int treeLevel = 1;      // LEVEL_COMP .. LEVEL_RELAY
    int event = 0;          // an event number, or EVENT_TEAMS
    int exchEventType = 0;  // the current event's ExchangeType; graphic cards need BV2000 or SIUS
};

struct KindChoice {
    std::array<bool, kListKindCount> enabled{};
    int kind = kListStatistics;  // the stored kind, corrected for the place
};

// The kinds enabled at `place`, and `stored` corrected so that the form
// never opens on a kind it cannot make there.
KindChoice ChooseKinds(const ReportPlace& place, int stored);

// The report form's controls that a kind may show besides its ranges and lists.
enum ReportControl : int {
    kCtlSeriesPerPageLabel = 1190,
    kCtlSeriesPerPage = 1192,
    kCtlSeriesPerPageSpin = 1219,
    kCtlBlackTarget = 1230,
    kCtlSplit = 1234,
    kCtlEmail = 1236,
    kCtlCompleteFinal = 1237,
    kCtlResultFields = 1239,
    kCtlTimeProtest = 1229,
};

struct KindArrangement {
    bool lists = false;    // the choice lists (else the variant radios for team shooting)
    bool relays = false;   // the relay range shown
    bool targets = false;  // the target range shown
    bool view = true, print = true, file = true;
    std::vector<int> shown;  // ReportControl ids shown, in rising order
    int splitText = 0;       // the split box's caption, when shown
    int emailText = 0;       // the e-mail box's caption, when shown
    bool wholeRelayRange = false;  // the relay range preset to 1..999
};

// What `kind` shows. The organisation type decides the result lists' time
// and final boxes, the event's result type the roll call's result fields.
KindArrangement ArrangeForKind(int kind, int orgType, int eventResultType);

// The relay range a kind that shows it starts with: the current relay's
// number at relay level on an event, else 1; hidden, the whole 1..999.
struct NumberRange {
    int first = 1;
    int last = 1;
    bool operator==(const NumberRange&) const = default;
};
NumberRange RelayPreset(const ReportPlace& place, int relayNumber, bool shown);
// The target range: the event's own on an event, else 1..1.
NumberRange TargetPreset(const ReportPlace& place, NumberRange eventTargets);

}  // namespace results
