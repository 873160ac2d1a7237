#pragma once
// The help page of the form shown at a place. Each form's help has the
// number of the form's dialog template, so F1 in the form and the frame's
// help for the place find the same page.
#include "results/screens/frame/FormLayout.h"

#include <cstdint>

namespace results {

// The topic the help file opens at when no form has one of its own.
inline constexpr uint32_t kHelpDefaultTopic = 0;
// The help command that asks the frame for the page of the place shown.
inline constexpr int kHelpPlaceCommand = 4;

// The page of a form: its template's number; the default topic for a strip
// or the placeholder.
uint32_t HelpTopicOfForm(FormId form);
// The page of the form the frame shows at that place for the node chosen:
// the form the frame's layout puts in the lower pane, or in the only one.
// The default topic where it shows none.
uint32_t HelpTopicForPlace(const NavState& at);

}  // namespace results
