// The import file cut into rows and fields: line ends of both kinds, lines
// that hold no shooter, the lines the rows stand on, what marks a row unfit
// (fields past the eleventh, a field too long, a NUL), Windows-1252 bytes,
// and the same rows wherever the file's blocks are cut.
#include "results/screens/import/ImportFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importfiletest {

using namespace results;
using namespace std::string_literals;

// A row as "field1|field2|...|field11", then what the reader saw:
// " @line", " /fields" when not eleven, " +fields past the eleventh with
// text", " long", " NUL".
std::string Joined(const ImportLine& row)
{
    // Fields are joined with '|'. Markers are added only when they differ from a sound row, so a
    // well-formed row shows just its fields and its line.
    std::string text;
    for (size_t i = 0; i < row.fields.size(); ++i)
        text += (i ? "|" : "") + row.fields[i];
    text += " @" + std::to_string(row.line);
    // The fields are always eleven, padded or cut. fieldCount keeps the real count: "Bane;a;b"
    // shows " /3".
    if (row.fieldCount != kImportFieldCount)
        text += " /" + std::to_string(row.fieldCount);
    // Only fields past the eleventh that hold text count here. "…;10;" closed by ';' shows " /12"
    // with no '+'.
    if (row.extraFields > 0)
        text += " +" + std::to_string(row.extraFields);
    if (row.longField)
        text += " long";
    if (row.nul)
        text += " NUL";
    return text;
}

std::vector<std::string> Joined(const std::vector<ImportLine>& rows)
{
    std::vector<std::string> lines;
    for (const ImportLine& row : rows)
        lines.push_back(Joined(row));
    return lines;
}

// One file's raw bytes and the rows it must give, in Joined form.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
};

std::vector<Case> Cases()
{
    // 400 characters is past the 299 a field keeps, so the row is cut and marked long.
    const std::string longName(400, 'x');
    return {
        {"CR LF",
         "Bane;12.06.2027;08:00;1;2;1;Ola;Nordmann;;Senior;A\r\nFelt;12.06.2027;9:00;2;3;1;Per;Hansen;;Junior;\r\n",
         {"Bane|12.06.2027|08:00|1|2|1|Ola|Nordmann||Senior|A @1", "Felt|12.06.2027|9:00|2|3|1|Per|Hansen||Junior| @2"}},
        {"LF, no line end at the end", "Bane;1;2;3;4;5;6;7;8;9;10\nBane;a;b\n\nFelt;x",
         {"Bane|1|2|3|4|5|6|7|8|9|10 @1", "Bane|a|b|||||||| @2 /3", "Felt|x||||||||| @4 /2"}},
        {"empty lines, a heading and a last line without ';' are no rows",
         "\r\n\r\nOvelse Dato Tid\r\n\nBane;1\r\n\r\n  \r\nslutt",
         {"Bane|1||||||||| @5 /2"}},
        {"a lone CR ends a row", "Bane;1\rFelt;2\r", {"Bane|1||||||||| @1 /2", "Felt|2||||||||| @2 /2"}},
        {"fields past the eleventh are counted on their row, not read as another row",
         "Bane;d;t;1;2;3;Ola;N;x;Senior;A;Rest\r\nBane;d;t;1;2;3;Kari;O;x;Senior;B;Felt;d2;;t2;4\r\n",
         {"Bane|d|t|1|2|3|Ola|N|x|Senior|A @1 /12 +1", "Bane|d|t|1|2|3|Kari|O|x|Senior|B @2 /16 +4"}},
        {"a ';' inside a name shifts the fields after it",
         "Bane;d;t;1;2;3;Ola;Jr;Nordmann;;Senior;A\r\n",
         {"Bane|d|t|1|2|3|Ola|Jr|Nordmann||Senior @1 /12 +1"}},
        {"eleven fields closed by ';', or blanks after it, then the line end",
         "Bane;1;2;3;4;5;6;7;8;9;10;\r\nBane;1;2;3;4;5;6;7;8;9;10; ;\t\r\n",
         {"Bane|1|2|3|4|5|6|7|8|9|10 @1 /12", "Bane|1|2|3|4|5|6|7|8|9|10 @2 /13"}},
        {"an empty event name still makes a row", ";1;2\r\n", {"|1|2|||||||| @1 /3"}},
        {"fields keep their first 299 characters, and mark their row", "Bane;" + longName + ";t\n",
         {"Bane|" + std::string(299, 'x') + "|t|||||||| @1 /3 long"}},
        {"a NUL is not kept and marks its row, wherever it stands",
         "Bane;d;t;1;2;3;Ola\0Per;N\r\nBane;1\r\nBane;1;2;3;4;5;6;7;8;9;10;x\0\r\n"s,
         {"Bane|d|t|1|2|3|OlaPer|N||| @1 /8 NUL", "Bane|1||||||||| @2 /2", "Bane|1|2|3|4|5|6|7|8|9|10 @3 /12 +1 NUL"}},
        {"Windows-1252 bytes and blanks pass as they are", "B\xe6ne; \xd8se ;\xe5\r\n",
         {"B\xe6ne| \xd8se |\xe5|||||||| @1 /3"}},
        {"no bytes", "", {}},
    };
}

TEST(ImportFileTest, BytesBecomeRowsOfElevenFields)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The whole buffer read at once. Lines count from 1, empty lines included, so in the
        // heading case the one row stands at @5.
        EXPECT_EQ(Joined(ReadImportRows(c.bytes)), c.rows);
    }
}

TEST(ImportFileTest, WhereTheBlocksAreCutChangesNoRow)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Every cut, from 0 (an empty first block) to the full size (an empty second block), must
        // give the same rows. A cut between the CR and the LF of "\r\n" must not count an extra
        // line end, or the @ line numbers would shift.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            CImportReader reader;
            reader.Feed(std::string_view(c.bytes).substr(0, cut));
            reader.Feed(std::string_view(c.bytes).substr(cut));
            // Finish gives the last line even without a line end, such as "Felt;x" at @4.
            reader.Finish();
            ASSERT_EQ(Joined(reader.Rows()), c.rows) << "cut at " << cut;
        }
        CImportReader bytewise;
        // One byte per block: every cut at once, in a single reader.
        for (char b : c.bytes)
            bytewise.Feed(std::string_view(&b, 1));
        bytewise.Finish();
        EXPECT_EQ(Joined(bytewise.Rows()), c.rows);
    }
}

}  // namespace importfiletest
