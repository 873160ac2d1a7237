// The software loader's template is listed, and its window gets the radio
// groups the template marks, one radio ticked in each.
#include "TemplateChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramTemplates, TheLoadersTemplateKeepsItsRadioGroups)
{
    bvtest::ExpectEveryTemplateKeepsItsRadioGroups("line");
}

}  // namespace
