// The lines of the exports: what each field holds and how a text is made a
// field.
#include "results/lists/exports/ExportLines.h"

#include "foundation/text/TextUtil.h"
#include "results/lists/base/ListBuild.h"

namespace results {

// Keeps a text inside a single field and line: "a;b\r\nc" becomes "a,b  c".
std::string ExportField(std::string text)
{
    for (char& c : text) {
        if (c == ';')
            c = ',';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// A field starting with '=', '+', '-', '@' or a tab gets an apostrophe in front, so a spreadsheet
// opening the file shows it as text and does not read it as a formula: "=SUM" becomes "'=SUM".
std::string SheetField(std::string text)
{
    text = ExportField(std::move(text));
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t'))
        text.insert(0, 1, '\'');
    return text;
}

std::string ExportLine(const ExportRelayInfo& relay, int target, const ShooterRow* shooter)
{
    const int date = relay.date;
    // The date is read as YYYYMMDD digits and written as day.month.year.
    std::string line = SheetField(relay.eventName) + ";" +
                       Format("%02d.%02d.%d;", date % 100, date % 10000 / 100, date / 10000) +
                       SheetField(relay.time) + ";" + Format("%d;%d;", relay.index, target);
    if (shooter) {
        std::string name = shooter->name;
        CTextUtil::Trim(name, " ", static_cast<uint16_t>(name.size()));
        line += Format("%d;", shooter->club) + SheetField(name) + ";;" + SheetField(shooter->clubName) + ";" +
                SheetField(shooter->className) + ";" + SheetField(shooter->category);
    } else {
        // Five separators for an empty target, as many as the shooter fields use, so every line
        // has the same number of fields.
        line += ";;;;;";
    }
    return line + "\r\n";
}

std::string StartListLine(const ShooterRow& shooter, const std::string& className, int target, int relayNumber,
                          const std::string& time)
{
    // An empty bib is written as 0; the name is cut to 18 bytes and the club to 15 before the
    // field rules apply.
    const std::string bib = shooter.bib.empty() ? std::string("0") : shooter.bib;
    return ExportField(bib) + ";" + Format("%d;", shooter.startNr) + ExportField(shooter.name.substr(0, 18)) +
           ";0;0;" + ExportField(className) + ";2;0;" + ExportField(shooter.clubName.substr(0, 15)) + ";0;" +
           Format("%d;%02d;", target, relayNumber) + ExportField(time) + ";0;0;0\r\n";
}

}  // namespace results
