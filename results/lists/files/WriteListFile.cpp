/*
 * Produces a list context's report as file bytes and writes them to disk. ListFileBytes chooses
 * the format: HTML when the options ask for it, else plain text when textFile is set, else RTF.
 * WriteListFile writes those bytes whole and empties the report only once the write has succeeded.
 */
#include "results/lists/files/WriteListFile.h"

#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/base/ListContext.h"
#include "results/lists/files/HtmlListFile.h"
#include "results/lists/files/RtfListFile.h"
#include "results/lists/files/TextListFile.h"

#include "platform/files/FileSystem.h"
#include "platform/files/PageFiles.h"
#include "platform/system/Clock.h"

#include <cerrno>
#include <cstdio>

namespace results {
namespace {

std::string HtmlPrintTime()
{
    platform::LocalTime now = platform::Now();
    char text[32];
    // Gives "hh:mm - dd.mm.yyyy" with two-digit hour, minute, day and month.
    std::snprintf(text, sizeof text, "%02d:%02d - %02d.%02d.%d", now.hour, now.minute, now.day, now.month, now.year);
    return text;
}

}  // namespace

std::string ListFileBytes(ListContext& list, const ListFileOptions& file, bool textFile, bool header, bool footer,
                          bool pressList)
{
    CCompetition& comp = list.Competition();
    // HTML is checked first, so it wins over textFile. The font size comes from the web settings
    // when they are open, else from the item's default.
    if (file.html) {
        const int fontSize = comp.Web().IsOpen() ? ::ReadItem(comp.Web(), WebItems::kFontSize)
                                                 : WebItems::kFontSize.defaultValue;
        return HtmlListFile(list.report.aListDef, header, fontSize, HtmlPrintTime());
    }
    if (textFile)
        return TextListFile(list.report.aListDef);
    RtfFileOptions options;
    options.header = header;
    options.footer = footer;
    options.compact = file.compact != 0;
    options.pressList = pressList;
    return RtfListFile(list.report.aListDef, options);
}

int WriteListFile(ListContext& list, const ListFileOptions& file, bool textFile, bool header, bool footer,
                  const std::string& path, bool pressList, ListFileWrite how)
{
    const std::string bytes = ListFileBytes(list, file, textFile, header, footer, pressList);
    // Whole or not at all: a reader never finds half a list, and a file that
    // cannot be written leaves the one before it in place.
    int rc = path.empty()                         ? ENOENT
             : how == ListFileWrite::UnlessSame ? platform::WriteFileUnlessSame(path, bytes)
                                                : platform::WriteFileAtomically(path, bytes);
    if (rc != 0) {
        list.NotWritten(path, rc);
        return -1;
    }
    // The report is reset only after a successful write, so a failure keeps it for another try.
    list.report.Reset();
    return 0;
}

}  // namespace results
