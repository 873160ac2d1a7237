/*
 * Runs a record save in a loop until it stops reporting a conflict. When a save reports fields
 * that both offices changed, or a record removed elsewhere, it asks the user a Ja/Nei question.
 * The answer is fed into the next save: field answers go into `answers`, and a Ja to a removal
 * sets `overRemoved`.
 */
#include "results/ui/base/WriteOverQuestion.h"

#include "platform/ui/Prompter.h"

namespace results {

bool AskWriteOver(const std::string& text)
{
    return platform::MessageBox(text, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo, 1) ==
           platform::IDYES;
}

MergeSaveResult SaveAskingOver(const std::string& what,
                               const std::function<MergeSaveResult(const MergeAnswers& answers, bool overRemoved)>& save)
{
    MergeAnswers answers;
    bool overRemoved = false;
    for (;;) {
        // Each pass saves again with every answer gathered so far. The loop ends on any outcome
        // other than Changed or Removed, or when the user says Nei to a removal.
        const MergeSaveResult saved = save(answers, overRemoved);
        if (saved.outcome != MergeSave::Changed && saved.outcome != MergeSave::Removed)
            return saved;
        const bool mine = AskWriteOver(TextRecordSavedElsewhere(what, saved.conflicts));
        if (saved.outcome == MergeSave::Removed) {
            if (!mine)
                return saved;
            overRemoved = true;
        } else {
            // Stores the answer for exactly the conflicts this save reported, so the next save no
            // longer stops on them.
            answers.Answer(saved.conflicts, mine);
        }
    }
}

}  // namespace results
