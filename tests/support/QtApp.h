#pragma once
// The one application object of a test executable that shows screens. It is
// made on first use, with the kit's font and texts as the programs have
// them, and lives until the process ends.
#include "platform/ui/KitFont.h"
#include "platform/ui/KitTexts.h"

#include <QApplication>

namespace bvtest {

inline QApplication& QtApp()
{
    static int argc = 1;
    static char name[] = "bvtest";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        platform::UseKitFont();
        platform::UseKitTexts();
        return made;
    }();
    return *app;
}

}  // namespace bvtest
