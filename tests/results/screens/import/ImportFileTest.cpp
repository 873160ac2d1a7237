// The import file cut into rows and fields: line ends of both kinds, lines
// that hold no shooter, the row a ';' after the eleventh field starts, long
// fields, Windows-1252 bytes, and the same rows wherever the file's blocks
// are cut.
#include "results/screens/import/ImportFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importfiletest {

using namespace results;

// A row as "field1|field2|...|field11".
std::string Joined(const ImportFields& row)
{
    std::string text;
    for (size_t i = 0; i < row.size(); ++i)
        text += (i ? "|" : "") + row[i];
    return text;
}

std::vector<std::string> Joined(const std::vector<ImportFields>& rows)
{
    std::vector<std::string> lines;
    for (const ImportFields& row : rows)
        lines.push_back(Joined(row));
    return lines;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
};

std::vector<Case> Cases()
{
    const std::string longName(400, 'x');
    return {
        {"CR LF",
         "Bane;12.06.2027;08:00;1;2;1;Ola;Nordmann;;Senior;A\r\nFelt;12.06.2027;9:00;2;3;1;Per;Hansen;;Junior;\r\n",
         {"Bane|12.06.2027|08:00|1|2|1|Ola|Nordmann||Senior|A", "Felt|12.06.2027|9:00|2|3|1|Per|Hansen||Junior|"}},
        {"LF, no line end at the end", "Bane;1;2;3;4;5;6;7;8;9;10\nBane;a;b\n\nFelt;x",
         {"Bane|1|2|3|4|5|6|7|8|9|10", "Bane|a|b||||||||", "Felt|x|||||||||"}},
        {"empty lines, a heading and a last line without ';' are no rows",
         "\r\n\r\nOvelse Dato Tid\r\n\nBane;1\r\n\r\n  \r\nslutt",
         {"Bane|1|||||||||"}},
        {"a lone CR ends a row", "Bane;1\rFelt;2\r", {"Bane|1|||||||||", "Felt|2|||||||||"}},
        {"a twelfth field starts the next row, and is no row alone",
         "Bane;d;t;1;2;3;Ola;N;x;Senior;A;Rest\r\nBane;d;t;1;2;3;Kari;O;x;Senior;B;Felt;d2;t2;4\r\n",
         {"Bane|d|t|1|2|3|Ola|N|x|Senior|A", "Bane|d|t|1|2|3|Kari|O|x|Senior|B", "Felt|d2|t2|4|||||||"}},
        {"eleven fields closed by ';' then the line end", "Bane;1;2;3;4;5;6;7;8;9;10;\r\n",
         {"Bane|1|2|3|4|5|6|7|8|9|10"}},
        {"an empty event name still makes a row", ";1;2\r\n", {"|1|2||||||||"}},
        {"fields keep their first 299 characters", "Bane;" + longName + ";t\n",
         {"Bane|" + std::string(299, 'x') + "|t||||||||"}},
        {"Windows-1252 bytes and blanks pass as they are", "B\xe6ne; \xd8se ;\xe5\r\n",
         {"B\xe6ne| \xd8se |\xe5||||||||"}},
        {"no bytes", "", {}},
    };
}

TEST(ImportFileTest, BytesBecomeRowsOfElevenFields)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Joined(ReadImportRows(c.bytes)), c.rows);
    }
}

TEST(ImportFileTest, WhereTheBlocksAreCutChangesNoRow)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            CImportReader reader;
            reader.Feed(std::string_view(c.bytes).substr(0, cut));
            reader.Feed(std::string_view(c.bytes).substr(cut));
            reader.Finish();
            ASSERT_EQ(Joined(reader.Rows()), c.rows) << "cut at " << cut;
        }
        CImportReader bytewise;
        for (char b : c.bytes)
            bytewise.Feed(std::string_view(&b, 1));
        bytewise.Finish();
        EXPECT_EQ(Joined(bytewise.Rows()), c.rows);
    }
}

}  // namespace importfiletest
