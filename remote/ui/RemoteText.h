#pragma once
// The program's texts: BVRemote.bvt in the working folder, in the language
// the profile names (English when it names none).
#include "foundation/settings/LanguageTable.h"
#include "platform/files/ProfileStore.h"

#include <string>
#include <vector>

namespace RemoteText {

inline constexpr const char* kFile = ".\\BVRemote.bvt";

// The profile in use (the user's BVRemote.ini unless a test set another).
platform::ProfileStore& Profile();
void SetProfile(platform::ProfileStore* profile);
// Context / Language, "EN" when missing or empty.
std::string LanguageCode();
// Loads the table for the profile's language (or the code given) and puts it in use.
void Load(const std::string& code = {});
// As Load, for a run from the command line: without the language file in
// the working folder, the first of the files given that has the texts.
void LoadForCommand(const std::vector<std::string>& elsewhere);

// What a page or the command line says of a file of a range folder that
// cannot be read (RangeFolderFault): the file with its fault, and what the
// secretary can do. One line for the command line, else a box's paragraphs.
std::string DamagedFile(const std::string& fileAndFault, bool oneLine = false);

}  // namespace RemoteText
