// Qt's application object sets the C library's locale from the environment
// as it starts, so under LANG=nb_NO.UTF-8 every printf and strtod of the
// process would take a decimal comma: ours, and the libraries' alike (a
// benchmark refusing --benchmark_min_time=0.001). The kit puts the numbers
// back (platform/system/Numbers.h) from inside the application object's
// constructor, before any code of the program runs, in every program, test
// and benchmark that makes one.
#include "platform/system/Numbers.h"

#include <QCoreApplication>

namespace {

void KeepSystemNumberRulesAtStart() { platform::KeepSystemNumberRules(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(KeepSystemNumberRulesAtStart)

// The kit is a static library: every program linked with it is linked as
// needing this symbol (platform/CMakeLists.txt), which brings this file and
// its start-up routine into the program even where nothing calls it.
extern "C" const char bvKitLocaleAnchor = 0;
