// The display's window on a range (or its own picture) where a file is of
// the wrong kind: a folder or a FIFO in its place, a file of 4 GiB, or one
// the user may not read (run as the user nobody, whom its mode binds). The
// picture names the file once by what it is, with what to do, in the
// display's language, shows nothing else and waits on nothing; the log has
// it once; nothing is written. Put back whole, the range shows again.
#include "AsNobody.h"
#include "FileDamage.h"
#include "FolderSums.h"
#include "RangeOnScreenFixture.h"
#include "TextLines.h"

#include <filesystem>
#include <string>

namespace wrong_kind_window {

using namespace bvtest;
namespace fs = std::filesystem;

// What to do, as the picture says it: none of them is a damaged file, to
// come back from a backup.
constexpr const char* kNotAFile =
    "Something other than a file stands in the file's place. BVVis shows nothing from it.\n"
    "Remove what stands in the file's place and put the file itself there";
constexpr const char* kTooLarge =
    "The file is larger than the right file ever grows, so it is not the right file. BVVis shows nothing from it.\n"
    "Put the right file in its place";

struct Case {
    const char* file;  // below the display's folder; the range folder is R1
    WrongKind kind;
    size_t recordSize;
    const char* named;  // the file and its fault as the log names it
    const char* language = "EN";
    const char* shown = nullptr;  // as the picture names it, where the language words the fault
    const char* todo = kNotAFile;
};

const Case kCases[] = {
    {"R1/Comp1/Card.BVD", WrongKind::Folder, CDataComp::kCardSize, "R1\\Comp1\\Card.BVD: not a file"},
    {"R1/Comp1/Card.BVD", WrongKind::Folder, CDataComp::kCardSize, "R1\\Comp1\\Card.BVD: not a file", "NO",
     "R1\\Comp1\\Card.BVD: er ikke en fil",
     "Noe annet enn en fil står i filens sted. BVVis viser ingenting fra den.\nFjern det "
     "som står i filens sted"},
    {"R1/Comp1/Active.BVD", WrongKind::Fifo, CDataComp::kActiveSize, "R1\\Comp1\\Active.BVD: not a file"},
    {"R1/Comp1/Shot.BVD", WrongKind::Huge, CDataComp::kShotSize,
     "R1\\Comp1\\Shot.BVD: damaged (larger than 65535 records)", "EN", nullptr, kTooLarge},
    {"R1/Comp1/Name.BVD", WrongKind::NoRight, CDataComp::kNameSize, "R1\\Comp1\\Name.BVD: no right to read it",
     "EN", nullptr, "BVVis may not read the file, and shows nothing from it."},
    {"R1/BVLeder.bvc", WrongKind::Fifo, CBVConfig::kRecordSize, "R1\\BVLeder.bvc: not a file"},
    {"Pict1.bvc", WrongKind::Huge, CBVConfig::kRecordSize, ".\\Pict1.bvc: damaged (larger than 998001 records)",
     "EN", nullptr, kTooLarge},
};

class WrongKindWindowTest : public RangeOnScreenTest {
protected:
    // In "whole": three lanes; profile 1 shows picture 1, their faces.
    void SetUp() override
    {
        RangeOnScreenTest::SetUp();
        MakeShownRange({});
    }
};

TEST_F(WrongKindWindowTest, ThePictureNamesTheFileByWhatItIs)
{
    if (RanAgainAsNobody())
        return;
    const std::string top = folder.Path();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.named) + " " + c.language);
        WorkInACopy(top, "whole");
        const std::string whole = TempFolder::Read(c.file);
        PutWrongKind(c.file, c.kind, c.recordSize);
        const auto before = FilesBelow(".");

        ASSERT_TRUE(StartDisplay(c.language));
        const std::string told = std::string(std::string(c.language) == "NO" ? "Kan ikke lese filen" : "Cannot read the file") +
                                 "\n" + (c.shown ? c.shown : c.named) + "\n" + c.todo;
        ASSERT_TRUE(RunUntil([&] { return Message().find(told) != std::string::npos; }, 5000)) << Message();
        ASSERT_TRUE(RunTicks(3));
        EXPECT_EQ(Message().rfind(told, 0), 0u) << Message();
        EXPECT_FALSE(PanelsShown());
        EXPECT_TRUE(prompter.Log().empty()) << "no box waits for a click";
        EXPECT_EQ(Occurrences(Log(), std::string("Can't read ") + c.named), 1u) << Log();
        EXPECT_EQ(ChangedFiles(before, FilesBelow(".")), std::vector<std::string>{});

        // Put back whole, the range shows again by itself.
        fs::remove_all(c.file);
        TempFolder::Write(c.file, whole);
        EXPECT_TRUE(RunUntil([&] { return PanelsShown(); }, 5000)) << Message();
        EXPECT_EQ(Message(), "");

        CloseDisplay();
        fs::current_path(top);
    }
}

}  // namespace wrong_kind_window
