/*
 * Builds the paths of a competition's list files under its Print folder and accepts a name the
 * user typed only when IsPlainFileName passes it. ListFilePath checks the name before it makes any
 * folder.
 */
#include "results/lists/base/ListPaths.h"

#include "platform/files/FileSystem.h"

namespace results {

std::string PrintFolder(int competition) { return ".\\Comp" + std::to_string(competition) + "\\Print"; }

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

bool ListFilePath(int competition, const std::string& typedName, ListFileFormat format, std::string& path)
{
    if (!IsPlainFileName(typedName))
        return false;
    const std::string folder = PrintFolder(competition);
    platform::CreateFolders(folder);
    // Any format other than Html or Text gets ".rtf": name "Results" in competition 2 as Html
    // gives ".\Comp2\Print\Results.htm".
    const char* extension = format == ListFileFormat::Html ? ".htm" : format == ListFileFormat::Text ? ".txt" : ".rtf";
    path = folder + "\\" + typedName + extension;
    return true;
}

}  // namespace results
