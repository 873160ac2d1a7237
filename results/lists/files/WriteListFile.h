#pragma once
// The list file of the list context's report as it stands, in the format
// the file options ask for: an HTML page (HTML option, the web's
// font size), a text file (textFile) or an RTF document (compact as the
// options say). Written whole with platform::WriteFileAtomically: a reader
// never finds half a list, and a file that cannot be written leaves the one
// before it in place.
#include <string>

namespace results {

class ListContext;
struct ListFileOptions;

std::string ListFileBytes(ListContext& list, const ListFileOptions& file, bool textFile, bool header, bool footer,
                          bool pressList);
// Always: the file is written anew. UnlessSame: a file that holds the very
// bytes already is left as it is (a web page remade as it was).
enum class ListFileWrite { Always, UnlessSame };

// Writes the file, then empties the report. 0; or -1 when the file cannot
// be written, which is reported and leaves the report as it is.
int WriteListFile(ListContext& list, const ListFileOptions& file, bool textFile, bool header, bool footer,
                  const std::string& path, bool pressList, ListFileWrite how = ListFileWrite::Always);

}  // namespace results
