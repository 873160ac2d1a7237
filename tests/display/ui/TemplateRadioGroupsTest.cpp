// Every screen template of BVVis is listed, and its windows get the radio
// groups the template marks, one radio ticked in each.
#include "TemplateChecks.h"

#include "display/ui/BVVisApp.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramTemplates, EveryTemplateOfBVVisKeepsItsRadioGroups)
{
    // The program's application object links in every screen it can open,
    // the settings dialog's pages among them, as it does in BVVis itself.
    const CBVVisApp bvvis;
    bvtest::ExpectEveryTemplateKeepsItsRadioGroups("display");
}

}  // namespace
