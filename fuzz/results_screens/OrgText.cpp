// Any bytes as Org.txt. Whatever the bytes, every element read fits its
// record (organisation 1..255, kind 1..7, a text of at most 30 characters
// without tab or line feed), no more elements come out than the bytes have
// line feeds, a stop names a line, and the elements written out as lines
// read back as the same elements.
#include "fuzz/FuzzScratch.h"
#include "foundation/text/FieldText.h"
#include "results/screens/registers/OrgFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace results;
using fuzz::Check;

namespace {

// A text cut at 30 characters may end in a blank or a carriage return,
// which its line loses when it is read again.
std::string Kept(const OrgRecord& r)
{
    std::string text = FieldText(r.text, sizeof r.text);
    text.erase(text.find_last_not_of(" \t\r") + 1);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const OrgTextRead read = ReadOrgText(bytes);

    const size_t lineFeeds = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    Check(read.records.size() <= lineFeeds);                              // an element without its line
    Check(read.badLine >= 0 && static_cast<size_t>(read.badLine) <= lineFeeds + 1);  // a stop past the end

    std::string written;
    for (const OrgRecord& r : read.records) {
        Check(r.org >= 1 && r.kind >= 1 && r.kind <= kRegionC);  // a key no record may have
        const std::string text = FieldText(r.text, sizeof r.text);
        Check(text.size() <= static_cast<size_t>(kOrgPartChars));  // text not cut
        Check(text.find_first_of("\t\n") == std::string::npos);    // a separator inside the text
        written += OrgLine(r);
    }
    const OrgTextRead again = ReadOrgText(written);
    Check(again.badLine == 0);  // our own lines refused
    Check(again.records.size() == read.records.size());
    for (size_t i = 0; i < again.records.size(); ++i) {
        const OrgRecord& a = read.records[i];
        const OrgRecord& b = again.records[i];
        Check(a.org == b.org && a.kind == b.kind && a.item == b.item && Kept(a) == Kept(b));  // not read back
    }
    return 0;
}
