// The display's window on a range (or its own picture) where a file is of
// the wrong kind: a folder or a FIFO in its place, a file of 4 GiB, or one
// the user may not read (run as the user nobody, whom its mode binds). The
// picture names the file once by what it is, with what to do, in the
// display's language, shows nothing else and waits on nothing; the log has
// it once; nothing is written. Put back whole, the range shows again.
#include "AsNobody.h"
#include "FileDamage.h"
#include "FolderSums.h"
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "TextLines.h"

#include "display/layout/PanelTexts.h"
#include "platform/system/Codepage.h"

#include <algorithm>
#include <cstdio>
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

class WrongKindWindowTest : public VisFrameTest {
protected:
    // In "whole": event 1 on range folder R1, three lanes with a card and
    // shots each; profile 1 shows picture 1, the three faces.
    void SetUp() override
    {
        VisFrameTest::SetUp();
        fs::create_directory("whole");
        fs::current_path("whole");
        fs::rename("../BVView.bvt", "BVView.bvt");
        fs::rename("../BVVis.ini", "BVVis.ini");
        {
            RangeFolder range("R1");
            for (int lane = 1; lane <= 3; ++lane) {
                range.Card(1, lane);
                NameRecord name;
                CDataComp::ClearName(name);
                std::snprintf(name.name, sizeof name.name, "Skytter %d", lane);
                ASSERT_EQ(range.data.StoreName(1, lane, name), 0);
                for (int k = 0; k < lane + 1; ++k)
                    range.Shot(1, lane, 1, 1000 - 100 * k);
            }
        }
        FinalePicture(3, {{VisItems::kShowPlace, 1}});
        Profiles({"Finale"}, {{1, 60}});
        profile.WriteInt("LastStart", "Profile", 1);
        fs::current_path(folder.Path());
    }
    std::string Message() const { return platform::Cp1252ToUtf8(PanelTexts::MessageScreenText(frame->Data())); }
    // Every panel shows its lane's figures.
    bool PanelsShown() const
    {
        const CVisPicture* pic = frame->Data().current;
        if (!pic || pic->HasError() || pic->targets.size() != 3)
            return false;
        return std::ranges::all_of(pic->targets, [](const auto& t) {
            return !t->HasError() && t->values[CVisTarget::kValTotal].number > 0;
        });
    }
    ModalDriver driver;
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

        profile.WriteString("Context", "Language", c.language);
        driver.Next(CDlgSelect::IDD, [](platform::Dialog& dialog) { RunUntil([&] { return !dialog.isVisible(); }); });
        Start(20);
        ASSERT_TRUE(Showing());
        const std::string told = std::string(std::string(c.language) == "NO" ? "Kan ikke lese filen" : "Cannot read the file") +
                                 "\n" + (c.shown ? c.shown : c.named) + "\n" + c.todo;
        ASSERT_TRUE(RunUntil([&] { return Message().find(told) != std::string::npos; }, 5000)) << Message();
        RunFor(300);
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

        frame.reset();
        platform::SetMainWindow(nullptr);
        fs::current_path(top);
    }
}

}  // namespace wrong_kind_window
