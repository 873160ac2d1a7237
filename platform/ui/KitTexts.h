#pragma once
// The texts the window kit shows of its own, in the programs' five
// languages: the buttons of message boxes, the messages of its checks of
// typed values, the print preview's tools, and every text of the system's
// dialogs that the prompter opens (files, folders, colours, printers, the
// printer's properties) and of the questions those ask, and the menus of the
// edits. They follow the language of the text table in
// use (platform/system/TextTable.h): Norwegian in BVRes, the profile's
// language in BVLeder, BVVis and BVRemote.
//
// A row is named by a context and the English text, as the dialogs ask for
// their texts: the kit's own rows have the context "Kit", the rows of a
// system dialog the name it asks under ("QFileDialog").
#include "platform/system/TextTable.h"

#include <QString>

#include <array>
#include <span>
#include <string>

namespace platform {

struct KitTextRow {
    const char* context;
    const char* english;
    // UTF-8, by TextLanguage: Norwegian, Danish, Swedish, English, German.
    std::array<const char*, kTextLanguageCount> texts;
};

std::span<const KitTextRow> KitTextRows();

// The text of a row in the language in use; the English text itself when
// the table has no such row.
QString KitText(const char* context, const char* english);
// The same for the kit's own rows, in Windows-1252 as the core's texts are.
std::string KitText(const char* english);

// Puts the table in use for the system's dialogs: every program and test
// program calls it once, right after making its application object.
void UseKitTexts();

}  // namespace platform
