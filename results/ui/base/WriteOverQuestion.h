#pragma once
// The question before an edit is stored over what another office saved in
// the same record while it was typed, for every form that writes whole
// records: Ja stores the user's values, Nei (the default, as Enter gives
// it) keeps the other office's.
#include "results/screens/merge/RecordMerge.h"

#include <functional>
#include <string>

namespace results {

// True when the user answers Ja to the question's text.
bool AskWriteOver(const std::string& text);

// Stores a register's record with `save`, given the answers so far and
// whether to write over a record removed there, and asks about each field
// both changed, or the removal, that stands in its way until none is left
// or the user keeps the removal. `what` names the record in the question
// ("Foreningen Vang"). The last save's result.
MergeSaveResult SaveAskingOver(const std::string& what,
                               const std::function<MergeSaveResult(const MergeAnswers& answers, bool overRemoved)>& save);

}  // namespace results
