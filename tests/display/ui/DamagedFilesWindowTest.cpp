// The display's window on a range whose files, or its own, stop reading: cut
// off part-way into a record, or with a damaged header. The picture names
// the file once, with what to do, in the display's language, and shows
// nothing else (no panels of what was read before, no lane with 0 points in
// place of its shots); no box waits for a click at the audience screen. Put
// back, the picture shows the range again by itself; cut again while it is
// shown, the figures give way to the message at once. A settings file of the
// display that does not read is named in the select dialog.
#include "FileDamage.h"
#include "FolderSums.h"
#include "RangeOnScreenFixture.h"
#include "ScreenPictures.h"
#include "TextLines.h"

#include "platform/system/Codepage.h"

#include <filesystem>
#include <string>

namespace damaged_files_window {

using namespace bvtest;
namespace fs = std::filesystem;

using Damage = bvtest::FileDamage;

struct Case {
    const char* name;
    const char* file;  // below the display's folder; the range folder is R1
    Damage damage;
    size_t recordSize;
    const char* named;  // the file and its fault as the log names it
    const char* language = "EN";
    const char* shown = nullptr;  // as the picture names it, where the language words the fault
};

std::string Shown(const Case& c) { return c.shown ? c.shown : c.named; }

const Case kCases[] = {
    {"Cards", "R1/Comp1/Card.BVD", Damage::CutMidRecord, CDataComp::kCardSize,
     "R1\\Comp1\\Card.BVD: truncated (last record 27 of 54 bytes)"},
    {"CardsInNorwegian", "R1/Comp1/Card.BVD", Damage::CutMidRecord, CDataComp::kCardSize,
     "R1\\Comp1\\Card.BVD: truncated (last record 27 of 54 bytes)", "NO",
     "R1\\Comp1\\Card.BVD: avkortet (siste post 27 av 54 byte)"},
    {"Lanes", "R1/Comp1/Active.BVD", Damage::CutMidRecord, CDataComp::kActiveSize,
     "R1\\Comp1\\Active.BVD: truncated (last record 6 of 12 bytes)"},
    {"Names", "R1/Comp1/Name.BVD", Damage::CutMidRecord, CDataComp::kNameSize,
     "R1\\Comp1\\Name.BVD: truncated (last record 58 of 116 bytes)"},
    {"Shots", "R1/Comp1/Shot.BVD", Damage::CutMidRecord, CDataComp::kShotSize,
     "R1\\Comp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)"},
    {"ShotsHeader", "R1/Comp1/Shot.BVD", Damage::Garbage, 0, "R1\\Comp1\\Shot.BVD: damaged header (version 30840"},
    {"Competition", "R1/Comp1/Comp.BVC", Damage::CutMidRecord, CBVConfig::kRecordSize,
     "R1\\Comp1\\Comp.BVC: truncated (last record 18 of 36 bytes)"},
    {"RangeSettings", "R1/BVLeder.bvc", Damage::CutMidRecord, CBVConfig::kRecordSize,
     "R1\\BVLeder.bvc: truncated (last record 18 of 36 bytes)"},
    {"Programs", "R1/Program2.BVC", Damage::CutMidRecord, CBVConfig::kRecordSize,
     "R1\\Program2.BVC: truncated (last record 18 of 36 bytes)"},
    {"Picture", "Pict1.bvc", Damage::CutMidRecord, CBVConfig::kRecordSize,
     ".\\Pict1.bvc: truncated (last record 18 of 36 bytes)"},
    {"PictureHeader", "Pict1.bvc", Damage::Garbage, 0, ".\\Pict1.bvc: damaged header (version 30840"},
    {"PictureHeaderInNorwegian", "Pict1.bvc", Damage::Garbage, 0, ".\\Pict1.bvc: damaged header (version 30840",
     "NO", ".\\Pict1.bvc: skadet filhode (versjon 30840"},
};

// What the picture says, line by line, in the display's language.
std::string Told(const Case& c)
{
    if (std::string(c.language) == "NO")
        return "Kan ikke lese filen\n" + Shown(c);
    return "Cannot read the file\n" + Shown(c);
}
std::string WhatToDo(const Case& c)
{
    if (std::string(c.language) == "NO")
        return "Filen er skadet. BVVis viser ingenting fra den.\n"
               "Legg inn filen fra en sikkerhetskopi: BVVis viser den igjen så snart den kan leses.";
    return "The file is damaged. BVVis shows nothing from it.\n"
           "Put the file back from a backup: BVVis shows it again as soon as it reads.";
}

class DamagedFilesWindowTest : public RangeOnScreenTest {
protected:
    // In "whole": three lanes, whose competition shoots program 101 of
    // Program2.BVC; profile 1 shows picture 1, their faces with places.
    void SetUp() override
    {
        RangeOnScreenTest::SetUp();
        MakeShownRange({.more = [](RangeFolder& range) {
            CBVConfig second;  // program 101: two series of ten shots
            ASSERT_EQ(second.Open("R1\\Program2.BVC", 1), 0);
            second.WriteInt(25, 1, 2, 10);
            second.WriteInt(25, 1, 3, 10);
            second.WriteInt(29, 1, 550, 10);
            WriteItem(range.data.CompConfig(), CompSettings::kProgram, 101);
        }});
    }

    // The picture names the file once with what to do, and shows nothing else.
    void ExpectNamedAlone(const Case& c)
    {
        const std::string told = Told(c);
        ASSERT_TRUE(RunUntil([&] { return Message().find(told) != std::string::npos; }, 5000)) << Message();
        ASSERT_TRUE(RunTicks(3));
        EXPECT_EQ(Message().rfind(told, 0), 0u) << Message();
        EXPECT_EQ(Occurrences(Message(), Shown(c)), 1u) << Message();
        if (c.damage != Damage::Garbage)
            EXPECT_EQ(Message(), told + "\n" + WhatToDo(c));
        EXPECT_TRUE(OnlyTheMessage());
        EXPECT_TRUE(prompter.Log().empty()) << "no box waits for a click";
    }
    // The screen as the audience sees it, for the manual's pictures.
    void SaveScreen(const std::string& name)
    {
        EXPECT_TRUE(frame->PictureView()->Picture().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }
    ModalDriver driver;
};

TEST_F(DamagedFilesWindowTest, ThePictureNamesTheFileOnceAndShowsNothingFromIt)
{
    const std::string top = folder.Path();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WorkInACopy(top, "whole");
        const std::string whole = TempFolder::Read(c.file);
        DamageFile(c.file, c.damage, c.recordSize);
        const auto before = FilesBelow(".");

        ASSERT_TRUE(StartDisplay(c.language));
        ExpectNamedAlone(c);
        if (std::string(c.name).starts_with("Cards"))
            SaveScreen(std::string(c.language) == "NO" ? "display-damaged-file-no.png" : "display-damaged-file.png");
        EXPECT_EQ(Occurrences(Log(), std::string("Can't read ") + c.named), 1u) << Log();
        EXPECT_EQ(ChangedFiles(before, FilesBelow(".")), std::vector<std::string>{});

        // Put back, the range shows again by itself.
        TempFolder::Write(c.file, whole);
        EXPECT_TRUE(RunUntil([&] { return PanelsShown(); }, 5000)) << Message();
        EXPECT_EQ(Message(), "");

        // Cut again while its figures are on the screen: they go.
        DamageFile(c.file, c.damage, c.recordSize);
        ExpectNamedAlone(c);

        CloseDisplay();
        fs::current_path(top);
    }
}

// The display's own settings that do not read keep every profile from
// showing: the select dialog names the file, at the start and after each
// try to start a profile, and no box waits for a click.
TEST_F(DamagedFilesWindowTest, TheSelectDialogNamesADamagedSettingsFile)
{
    const std::string top = folder.Path();
    const Case cases[] = {
        {"Settings", "BVVis.bvc", Damage::CutMidRecord, CBVConfig::kRecordSize,
         ".\\BVVis.bvc: truncated (last record 18 of 36 bytes)"},
        {"SettingsHeader", "BVVis.bvc", Damage::Garbage, 0, ".\\BVVis.bvc: damaged header (version 30840"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkInACopy(top, "whole");
        DamageFile(c.file, c.damage, c.recordSize);
        const auto before = FilesBelow(".");
        std::vector<std::string> notices;
        driver.Next(CDlgSelect::IDD, [&](platform::Dialog& d) {
            // Five of the dialog's seconds: the notice stays while it counts.
            EXPECT_TRUE(TimerTicks(&d).RunRounds(5));
            notices.push_back(platform::Cp1252ToUtf8(static_cast<CDlgSelect&>(d).NoticeText()));
            d.item(CDlgSelect::IDC_START).click();
        });
        driver.Next(CDlgSelect::IDD, [&](platform::Dialog& d) {
            notices.push_back(platform::Cp1252ToUtf8(static_cast<CDlgSelect&>(d).NoticeText()));
            d.item(CDlgSelect::IDC_EXIT).click();
        });
        Start(20);
        ASSERT_TRUE(RunUntil([&] { return frame->Closed(); }, 20000));
        ASSERT_EQ(notices.size(), 2u);
        for (const std::string& notice : notices) {
            EXPECT_EQ(notice.rfind(Told(c), 0), 0u) << notice;
            EXPECT_EQ(Occurrences(notice, c.named), 1u) << notice;
            if (c.damage != Damage::Garbage)
                EXPECT_EQ(notice, Told(c) + "\n" + WhatToDo(c));
        }
        EXPECT_EQ(frame->Data().current, nullptr) << "no picture was shown";
        EXPECT_TRUE(prompter.Log().empty());
        EXPECT_EQ(Occurrences(Log(), std::string("Can't read ") + c.named), 1u) << Log();
        EXPECT_EQ(ChangedFiles(before, FilesBelow(".")), std::vector<std::string>{});
        CloseDisplay();
        fs::current_path(top);
    }
}

}  // namespace damaged_files_window
