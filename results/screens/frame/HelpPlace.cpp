#include "results/screens/frame/HelpPlace.h"

namespace results {
namespace {

// Each form's help page: the number of its dialog template.
struct FormTopic {
    FormId form;
    uint32_t topic;
};
constexpr FormTopic kFormTopics[] = {
    {FORMID_START, 103},    {FORMID_RES, 104},      {FORMID_DEFCOMP, 106},  {FORMID_DEFEVENT, 107},
    {FORMID_ADMUSER, 108},  {FORMID_DEFDAY, 109},   {FORMID_DEFRELAY, 110}, {FORMID_ADMCLUB, 111},
    {FORMID_ADMORG, 112},   {FORMID_PRIZE, 113},    {FORMID_PRIZEB, 114},   {FORMID_REPORT, 115},
    {FORMID_EXCHANGE, 116}, {FORMID_PERSON, 119},   {FORMID_RANK, 121},     {FORMID_DEFTEAM, 150},
    {FORMID_TEAMREG, 153},  {FORMID_PRIZET, 155},   {FORMID_RANKT, 157},    {FORMID_WEBDEF, 159},
    {FORMID_BACKUP, 162},   {FORMID_PRESS, 165},
};

}  // namespace

uint32_t HelpTopicOfForm(FormId form)
{
    for (const FormTopic& t : kFormTopics)
        if (t.form == form)
            return t.topic;
    return kHelpDefaultTopic;
}

uint32_t HelpTopicForPlace(const NavState& at)
{
    // The form of the node chosen is the lower one where the frame places
    // two (the event's under the competition's, the card under the start
    // list, a sub-tab's form under its strip), else the one form shown.
    const PaneLayout layout = SwitchLayout(at);
    const uint32_t lower = HelpTopicOfForm(layout.lower);
    return lower != kHelpDefaultTopic ? lower : HelpTopicOfForm(layout.upper);
}

}  // namespace results
