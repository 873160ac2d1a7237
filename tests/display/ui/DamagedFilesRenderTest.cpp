// BVVis --render with one file damaged each way a computer leaves one (cut
// short, filled with garbage, made by a newer program): its own settings,
// the profile, the picture, and every file of the range it shows. The run
// names the file once with its fault, in the display's language, and writes
// no picture; the log names it once however many ticks met it, and every
// file is left as it was.
#include "FileDamage.h"
#include "FolderSums.h"
#include "RenderFixture.h"
#include "ScopedEnv.h"
#include "TextLines.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bvtest {
namespace {

namespace fs = std::filesystem;

using Damage = bvtest::FileDamage;

struct Case {
    const char* name;
    const char* file;   // below the display's folder
    Damage damage;
    const char* named;  // the file and its fault as the log names them
    // The line in the display's language, the machine's (LC_ALL) on a fresh
    // profile; none: English, as the log.
    const char* machine = "C";
    const char* shown = nullptr;
    size_t recordSize = 0;  // of a file cut part-way into a record
};

std::string Shown(const Case& c)
{
    return c.shown ? c.shown : std::string("Cannot read the file ") + c.named;
}

const Case kCases[] = {
    {"SettingsCut", "BVVis.bvc", Damage::Cut, ".\\BVVis.bvc: truncated (no whole header)"},
    {"SettingsGarbage", "BVVis.bvc", Damage::Garbage, ".\\BVVis.bvc: damaged header (version 30840"},
    {"ProfilesNewer", "Profil.bvc", Damage::Newer, ".\\Profil.bvc: newer version 2"},
    {"ProfilesGarbage", "Profil.bvc", Damage::Garbage, ".\\Profil.bvc: damaged header (version 30840"},
    {"PictureCut", "Pict1.bvc", Damage::Cut, ".\\Pict1.bvc: truncated (no whole header)"},
    {"PictureNewer", "Pict1.bvc", Damage::Newer, ".\\Pict1.bvc: newer version 2"},
    {"RangeSettingsGarbage", "R1/BVLeder.bvc", Damage::Garbage, "R1\\BVLeder.bvc: damaged header (version 30840"},
    {"RangeSettingsNewer", "R1/BVLeder.bvc", Damage::Newer, "R1\\BVLeder.bvc: newer version 2"},
    {"ProgramsCut", "R1/Program.BVC", Damage::Cut, "R1\\Program.BVC: truncated (no whole header)"},
    {"ProgramsNewer", "R1/Program.BVC", Damage::Newer, "R1\\Program.BVC: newer version 2"},
    {"CompetitionGarbage", "R1/Comp1/Comp.BVC", Damage::Garbage, "R1\\Comp1\\Comp.BVC: damaged header (version 30840"},
    {"CardsCut", "R1/Comp1/Card.BVD", Damage::Cut, "R1\\Comp1\\Card.BVD: truncated (no whole header)"},
    {"CardsNewer", "R1/Comp1/Card.BVD", Damage::Newer, "R1\\Comp1\\Card.BVD: newer version"},
    {"NamesGarbage", "R1/Comp1/Name.BVD", Damage::Garbage, "R1\\Comp1\\Name.BVD: damaged header (version 30840"},
    {"ShotsCut", "R1/Comp1/Shot.BVD", Damage::Cut, "R1\\Comp1\\Shot.BVD: truncated (no whole header)"},
    {"ShotsNewer", "R1/Comp1/Shot.BVD", Damage::Newer, "R1\\Comp1\\Shot.BVD: newer version"},
    {"LanesGarbage", "R1/Comp1/Active.BVD", Damage::Garbage, "R1\\Comp1\\Active.BVD: damaged header (version 30840"},
    {"CardsCutMidRecordInNorwegian", "R1/Comp1/Card.BVD", Damage::CutMidRecord,
     "R1\\Comp1\\Card.BVD: truncated (last record 27 of 54 bytes)", "nb_NO.UTF-8",
     "Kan ikke lese filen R1\\Comp1\\Card.BVD: avkortet (siste post 27 av 54 byte)", CDataComp::kCardSize},
    {"ShotsCutMidRecordInNorwegian", "R1/Comp1/Shot.BVD", Damage::CutMidRecord,
     "R1\\Comp1\\Shot.BVD: truncated (last record 6627 of 13254 bytes)", "nb_NO.UTF-8",
     "Kan ikke lese filen R1\\Comp1\\Shot.BVD: avkortet (siste post 6627 av 13254 byte)", CDataComp::kShotSize},
    {"ProfilesGarbageInNorwegian", "Profil.bvc", Damage::Garbage, ".\\Profil.bvc: damaged header (version 30840",
     "nb_NO.UTF-8", "Kan ikke lese filen .\\Profil.bvc: skadet filhode (versjon 30840"},
};

class DamagedFilesRenderTest : public InTempFolder {
protected:
    // In "whole": the display of event 1, ten faces on range R1 as bvtool
    // makes a range, with a shot on lane 1.
    void SetUp() override
    {
        fs::create_directory("whole");
        fs::current_path("whole");
        ASSERT_EQ(platform::CopyFile(std::string(BV_BINARY_DIR) + "/lang/BVView.bvt", "BVView.bvt"), 0);
        ASSERT_EQ(platform::CreateFolders("R1"), 0);
        RunSteps({{"comp create R1 1 1-10"}, {"cfg set R1/BVLeder.bvc 1 1 680 1"}, {"cfg set R1/Program.BVC 25 1 2 10"}});
        TempFolder::Write("shots.txt", "1 1 1 9.5 1.0 2.0\n");
        RunSteps({{"shots add R1 1 shots.txt", 0, ""}});
        DisplayFiles::Event(1, "Bane 1", "R1");
        std::vector<Slot> faces;
        for (int lane = 1; lane <= 10; ++lane)
            faces.push_back({lane, 1, 0});
        DisplayFiles::Picture(1, "Skiver", faces, {});
        DisplayFiles::Profile({{1, 10}});
        fs::current_path(folder.Path());
    }
    // The display's own profile (its language) stays in the test's folder.
    ScopedEnv configHome{"XDG_CONFIG_HOME", folder.Path()};
};

TEST_F(DamagedFilesRenderTest, NamesTheFileOnceWritesNothingAndFails)
{
    bvtest::WorkInACopy(folder.Path(), "whole");
    const ProgramRun whole = RunBVVis("--render 1 1 out.png --seconds 1");
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_FALSE(TempFolder::Read("out.png").empty());
    // Every case in a copy of its own, all at once: a run is mostly its
    // second of waiting ticks, so side by side the table costs little more
    // than one run.
    struct Run {
        const Case* c;
        std::string work;
        std::map<std::string, FileState> before;
        std::unique_ptr<Background> bvvis;
    };
    std::vector<Run> runs;
    for (const Case& c : kCases) {
        const std::string work = std::string("work-") + c.name;
        bvtest::WorkInACopy(folder.Path(), "whole", work);
        fs::remove("out.png");
        bvtest::DamageFile(c.file, c.damage, c.recordSize);
        Run r{&c, work, FilesBelow("."), nullptr};
        // A second of ordinary ticks on top: the file is met again and again.
        ScopedEnv machine("LC_ALL", c.machine);
        r.bvvis = std::make_unique<Background>("--render 1 1 out.png --seconds 1", "bvvis");
        runs.push_back(std::move(r));
    }
    for (Run& r : runs) {
        const Case& c = *r.c;
        SCOPED_TRACE(c.name);
        fs::current_path(folder.File(r.work));
        const ProgramRun run = r.bvvis->Finish();
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("BVVis: " + Shown(c), 0), 0u) << run.err;
        EXPECT_EQ(bvtest::Occurrences(run.err, "\n"), 1u) << run.err;
        EXPECT_FALSE(fs::exists("out.png"));
        const std::string log = TempFolder::Read("BVLog.txt");
        EXPECT_EQ(bvtest::Occurrences(log, std::string("Can't read ") + c.named), 1u) << log;
        fs::remove("bvvis.err");
        EXPECT_EQ(ChangedFiles(r.before, FilesBelow(".")), std::vector<std::string>{});
    }
    fs::current_path(folder.Path());
}

}  // namespace
}  // namespace bvtest
