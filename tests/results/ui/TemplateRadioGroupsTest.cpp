// Every screen template of BVRes is listed, and its windows get the radio
// groups the template marks, one radio ticked in each.
#include "TemplateChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramTemplates, EveryTemplateOfBVResKeepsItsRadioGroups)
{
    bvtest::ExpectEveryTemplateKeepsItsRadioGroups("results");
}

}  // namespace
