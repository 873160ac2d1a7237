// A file that cannot be read, named with its fault: in English for the logs
// and the tools, and in the program's language in the boxes, with the
// fault's numbers wherever the language puts them.
#include "foundation/comp/FileFaults.h"

#include "foundation/settings/LanguageTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The texts of a language that puts its numbers in its own places.
std::string Words(const char* key)
{
    static const std::map<std::string, std::string> words = {
        {"IDS_FAULT_MISSING", "mangler"},
        {"IDS_FAULT_NO_HEADER", "avkortet (mangler helt filhode)"},
        {"IDS_FAULT_DAMAGED_HEADER", "skadet filhode (postlengde %d, versjon %d)"},
        {"IDS_FAULT_NEWER", "versjon %d er nyere"},
        {"IDS_FAULT_RECORD_SIZE", "feil postlengde %d"},
        {"IDS_FAULT_SHOTS_CUT", "kort %d %d, post %d: skuddene finnes ikke"},
    };
    auto it = words.find(key);
    return it == words.end() ? std::string() : it->second;
}

TEST(FaultWords, ABoxNamesTheFaultInTheProgramsLanguage)
{
    struct Case {
        std::string named;  // as the logs name it
        std::string boxed;  // as the box shows it
    };
    const Case cases[] = {
        {"Comp1\\Card.BVD: " + FaultText(FaultKind::DamagedHeader, {-11758, 3238}),
         "Comp1\\Card.BVD: skadet filhode (postlengde -11758, versjon 3238)"},
        {"range\\Comp1\\Shot.BVD: " + FaultText(FaultKind::ShotsCut, {1, 2, 17}),
         "range\\Comp1\\Shot.BVD: kort 1 2, post 17: skuddene finnes ikke"},
        {"BVLeder.bvc: newer version 71", "BVLeder.bvc: versjon 71 er nyere"},
        {"Comp1: missing", "Comp1: mangler"},
        {".\\Pict1.bvc: truncated (no whole header)", ".\\Pict1.bvc: avkortet (mangler helt filhode)"},
        // A drive's colon is no separator; the fault follows the last one.
        {"C:\\Skyting\\Bane: 1\\Comp1\\Comp.BVC: wrong record size 99",
         "C:\\Skyting\\Bane: 1\\Comp1\\Comp.BVC: feil postlengde 99"},
        // A fault alone, without a file's name.
        {"newer version 2", "versjon 2 er nyere"},
        // A language without the key keeps the English words.
        {"Program.BVC: older version 3", "Program.BVC: older version 3"},
        // What is no fault of ours stays as it is.
        {"Program.BVC: newer version x", "Program.BVC: newer version x"},
        {"BV: the folder is gone", "BV: the folder is gone"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultInWords(c.named, Words), c.boxed) << c.named;
    // The logs' words are the table's.
    EXPECT_EQ(FaultText(FaultKind::DamagedHeader, {30840, 30840}), "damaged header (version 30840, record size 30840)");
    EXPECT_EQ(FaultText(FaultKind::Missing), "missing");
}

// Each program's language file words every fault its boxes or screens show, in every
// language with the fault's numbers, and in English just as the logs do.
TEST(FaultWords, TheLanguageFilesWordEveryFault)
{
    const char* codes[] = {"NO", "DK", "SE", "EN", "DE"};
    auto numbers = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + 2))
            ++n;
        return n;
    };
    struct File {
        const char* name;
        bool shotsCut;  // its boxes show a card's shots cut off
    };
    for (const File& file : {File{"BVRange", false}, File{"BVRemote", true}, File{"BVView", true}}) {
        for (int c = 0; c < 5; ++c) {
            CLanguageTable table;
            ASSERT_EQ(table.Load(std::string(BV_BINARY_DIR) + "/lang/" + file.name + ".bvt", codes[c]), c);
            for (const FaultWording& wording : kFaultWordings) {
                if (std::string(wording.key) == "IDS_FAULT_SHOTS_CUT" && !file.shotsCut)
                    continue;
                SCOPED_TRACE(std::string(file.name) + " " + codes[c] + " " + wording.key);
                const std::string text = table.GetText(wording.key);
                ASSERT_FALSE(text.empty());
                EXPECT_EQ(numbers(text), numbers(wording.english));
                if (std::string(codes[c]) == "EN")
                    EXPECT_EQ(text, wording.english);
            }
        }
    }
}

}  // namespace
