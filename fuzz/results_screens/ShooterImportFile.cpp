// Any bytes as a shooter import file; the first byte says where the file's
// blocks are cut. Whatever the bytes, the rows are the same however the
// blocks fall, every field is short and holds no separator, line end or
// NUL, the rows' lines rise, and each row's date is 0 or a day of the
// calendar and its start time either "hh:mm" or the text as read.
#include "fuzz/FuzzScratch.h"
#include "results/screens/import/ImportFile.h"
#include "results/screens/import/ShooterImport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace results;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<ImportLine> rows = ReadImportRows(bytes);

    const size_t cut = bytes.empty() ? 0 : data[0] * bytes.size() / 255;
    CImportReader reader;
    reader.Feed(bytes.substr(0, cut));
    reader.Feed(bytes.substr(cut));
    reader.Finish();
    Check(reader.Rows() == rows);  // the rows depend on where the blocks were cut

    int line = 0;
    for (const ImportLine& r : rows) {
        const ImportFields& row = r.fields;
        Check(r.line > line);  // lines out of order
        line = r.line;
        Check(r.fieldCount >= 2 && r.extraFields <= std::max(0, r.fieldCount - kImportFieldCount));
        for (const std::string& field : row) {
            Check(field.size() <= kImportFieldChars);  // field too long
            Check(field.find_first_of(std::string_view(";\r\n\0", 4)) == std::string::npos);  // separator inside a field
        }
        const int date = ParseImportDate(row[1]);
        const int month = date / 100 % 100;
        const int day = date % 100;
        Check(date == 0 || (date >= 10000 && month >= 1 && month <= 12 && day >= 1 && day <= 31));  // no date
        const std::string time = ImportStartTime(row[2]);
        const bool clock = time.size() == 5 && time[2] == ':' && time < "24:00" && time.substr(3) < "60";
        Check(clock || row[2].find(time) != std::string::npos);  // a time neither read nor kept
    }
    return 0;
}
