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

// The topic of the form at that place: by main tab, on the set-up tab by
// tree level (the branch of team shootings has one form), on the prize and
// administration tabs by sub-tab (the backup form's fifth among them). The
// default topic outside the table.
uint32_t HelpTopicForPlace(const NavState& at);

}  // namespace results
