// Off-screen pictures saved as PNG files, checked by pngcheck and read back.
#include "platform/files/FileSystem.h"
#include "platform/files/WriteRefusals.h"
#include "platform/ui/draw/BitmapDC.h"

#include "tests/platform/ui/DrawTestSupport.h"
#include "QtApp.h"
#include "TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace platform;

// The suite builds the Qt application once, before any test; folder.File turns a bare name into a
// path inside the test's temporary folder.
class BitmapDCTest : public bvtest::InTempFolder {
protected:
    static void SetUpTestSuite() { bvtest::QtApp(); }

    // pngcheck's verbose report; exitCode 0 when it found no fault.
    std::string Check(const std::string& name, int* exitCode, const char* options = "-v")
    {
        // pngcheck runs through the shell with stderr merged into the text returned. The path is
        // quoted in single quotes, and exitCode may be nullptr when only the report is wanted.
        return bvtest::RunCommand(std::string("pngcheck ") + options + " '" + folder.File(name) + "' 2>&1", exitCode);
    }
    QImage Read(const std::string& name)
    {
        // Converting to RGB32 lets a file read back compare equal to Picture() converted the same
        // way, whatever format the file decodes to.
        return QImage(QString::fromStdString(folder.File(name))).convertToFormat(QImage::Format_RGB32);
    }
    static void DrawCard(CBitmapDC& bitmap)
    {
        bitmap.Clear(Rgb(255, 255, 255));
        bitmap.SetMapMode(MM_ISOTROPIC);  // 0.1 mm, y upwards, as a card sheet
        bitmap.SelectBrush(DrawBrush::SolidOf(Rgb(0xBF, 0xBF, 0xBF)));
        // At 0.1 mm per unit, the disc spans 10 to 60 mm each way. At 96 pixels to the inch, that
        // is about 37.8 to 226.8 pixels, with its centre at 35 mm, about 132.3 pixels.
        bitmap.Ellipse(100, -100, 600, -600);
        bitmap.SelectFont(bitmap.PointFont(120, "Arial", 700));
        bitmap.SetBkMode(TRANSPARENT);
        bitmap.TextOut(100, -700, "Felt 1");
        bitmap.SelectPen({PenStyle::Solid, 4, Rgb(0, 0, 255)});
        bitmap.MoveTo(0, -50);
        // The line lies 5 mm down, 5 / 25.4 * 96 ≈ 18.9, so it is probed at pixel row 19.
        bitmap.LineTo(700, -50);
    }
    // These are files matching ~bv*.TMP left in the working folder; every test that checks them
    // expects none after its saves.
    std::vector<std::string> Leftovers() { return FindFiles(".", "~bv*.TMP"); }
};

TEST_F(BitmapDCTest, PlainAndInterlacedPicturesCarryTheirChunksAndTheSamePixels)
{
    CBitmapDC bitmap;
    ASSERT_TRUE(bitmap.Create(301, 201));  // odd sizes: bitmap rows are padded, PNG rows are not
    DrawCard(bitmap);
    // The arguments after the path are: interlaced, whether a transparent colour is marked, and
    // that colour. The backslash path names the same file that folder.File("Plain.png") reads back
    // below.
    ASSERT_TRUE(bitmap.SaveAsPng(".\\Plain.png", false, false, 0));
    ASSERT_TRUE(bitmap.SaveAsPng(".\\Interlaced.png", true, false, 0));

    for (const char* name : {"Plain.png", "Interlaced.png"}) {
        SCOPED_TRACE(name);
        int exitCode = -1;
        std::string report = Check(name, &exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        for (const char* chunk : {"chunk IHDR", "chunk tEXt", "chunk tIME", "chunk IDAT", "chunk IEND"})
            EXPECT_NE(report.find(chunk), std::string::npos) << chunk << "\n" << report;
        // None of these chunks may appear, so the file holds plain 24-bit colour with no palette,
        // gamma or transparency.
        for (const char* chunk : {"gAMA", "tRNS", "PLTE", "zTXt"})
            EXPECT_EQ(report.find(chunk), std::string::npos) << chunk << "\n" << report;
        EXPECT_NE(report.find("301 x 201 image, 24-bit RGB"), std::string::npos) << report;
        std::string texts = Check(name, &exitCode, "-t");
        // With -t, pngcheck prints the text chunks; the tEXt chunk must carry the expected keyword
        // followed by its text.
        EXPECT_NE(texts.find("www.brevandi.no:\n    grafiske filer"), std::string::npos) << texts;
    }
    EXPECT_NE(Check("Plain.png", nullptr).find("non-interlaced"), std::string::npos);
    EXPECT_EQ(Check("Interlaced.png", nullptr).find("non-interlaced"), std::string::npos);
    // "non-interlaced" contains "interlaced", so the interlaced file needs both the absence above
    // and the presence here.
    EXPECT_NE(Check("Interlaced.png", nullptr).find("interlaced"), std::string::npos);

    QImage drawn = bitmap.Picture().convertToFormat(QImage::Format_RGB32);
    QImage plain = Read("Plain.png");
    QImage interlaced = Read("Interlaced.png");
    ASSERT_EQ(plain.size(), QSize(301, 201));
    EXPECT_TRUE(plain == interlaced);
    // Plain, interlaced and the in-memory picture must match pixel for pixel.
    EXPECT_TRUE(plain == drawn);
    // Spot checks: top left is the white background, the grey disc and the
    // blue line lie where 0.1 mm at 96 pixels to the inch puts them.
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(13, 13), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(132, 132), qRgb(0xBF, 0xBF, 0xBF));  // centre of the disc, 35 mm in
    EXPECT_EQ(plain.pixel(150, 19), qRgb(0, 0, 255));          // the line 5 mm down
}

TEST_F(BitmapDCTest, TransparentColourGivesTransparencyChunk)
{
    CBitmapDC bitmap;
    ASSERT_TRUE(bitmap.Create(20, 10));
    bitmap.Clear(Rgb(255, 255, 255));
    bitmap.FillSolidRect({0, 0, 10, 10}, Rgb(255, 0, 0));
    // White is marked transparent, and the red left half stays opaque.
    ASSERT_TRUE(bitmap.SaveAsPng(".\\Clear.png", false, true, Rgb(255, 255, 255)));
    int exitCode = -1;
    std::string report = Check("Clear.png", &exitCode);
    EXPECT_EQ(exitCode, 0) << report;
    EXPECT_NE(report.find("chunk tRNS"), std::string::npos) << report;
    // pngcheck shows the marked colour as 16-bit samples, 0x00ff each for white in 8-bit RGB.
    EXPECT_NE(report.find("red = 0x00ff, green = 0x00ff, blue = 0x00ff"), std::string::npos) << report;
    QImage image(QString::fromStdString(folder.File("Clear.png")));
    // Reading back, the white right half gets alpha 0.
    EXPECT_EQ(qAlpha(image.pixel(15, 5)), 0);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(BitmapDCTest, SavedAgainAfterMoreDrawingAndOneColumnWide)
{
    CBitmapDC column;
    // A picture one pixel wide, saved interlaced, leaves some of the seven Adam7 passes with no
    // pixels at all.
    ASSERT_TRUE(column.Create(1, 7));
    column.Clear(Rgb(0, 0, 255));
    // Only row 3 turns yellow; rows 2 and 4 stay blue.
    column.FillSolidRect({0, 3, 1, 4}, Rgb(255, 255, 0));
    ASSERT_TRUE(column.SaveAsPng(".\\Column.png", true, false, 0));
    int exitCode = -1;
    std::string report = Check("Column.png", &exitCode);
    EXPECT_EQ(exitCode, 0) << report;
    QImage image = Read("Column.png");
    ASSERT_EQ(image.size(), QSize(1, 7));
    EXPECT_EQ(image.pixel(0, 2), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 3), qRgb(255, 255, 0));

    column.Clear(Rgb(0, 255, 0));
    // Saving to the same name again must replace the earlier file with the new pixels.
    ASSERT_TRUE(column.SaveAsPng(".\\Column.png", true, false, 0));
    EXPECT_EQ(Read("Column.png").pixel(0, 3), qRgb(0, 255, 0));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(BitmapDCTest, CopiesAPictureInWholeWhateverTheClip)
{
    QImage window(4, 3, QImage::Format_RGB32);
    window.fill(qRgb(10, 20, 30));
    window.setPixel(3, 2, qRgb(200, 0, 0));
    CBitmapDC copy;
    // CopyFrom fails until Create has made a picture.
    EXPECT_FALSE(copy.CopyFrom(window));  // nothing to copy onto yet
    ASSERT_TRUE(copy.Create(6, 4));
    copy.Clear(Rgb(255, 255, 255));
    copy.IntersectClipRect(0, 0, 1, 1);
    // Despite the 1x1 clip, the whole 4x3 window is copied at (1,1): window pixel (3,2) lands on
    // (4,3), and column 5 stays white.
    ASSERT_TRUE(copy.CopyFrom(window, 1, 1));
    QImage picture = copy.Picture();
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(4, 3), qRgb(200, 0, 0));
    EXPECT_EQ(picture.pixel(5, 3), qRgb(255, 255, 255));
}

// Each picture that could not go is noted with its file and the system's
// reason, as every refused write is, so that whoever made it names it.
TEST_F(BitmapDCTest, NothingIsWrittenWhereThePictureCannotGo)
{
    // The watch collects refused writes made while it lives; the list checked at the end holds
    // only the two real write attempts.
    WriteRefusalWatch watch;
    CBitmapDC never;
    // A picture never created is refused before any file is touched, and it is not noted as a
    // refusal.
    EXPECT_FALSE(never.SaveAsPng(".\\Never.png", false, false, 0)) << "not created";
    EXPECT_FALSE(FileExists(".\\Never.png"));

    CBitmapDC bitmap;
    ASSERT_TRUE(bitmap.Create(10, 10));
    bitmap.Clear(Rgb(255, 255, 255));
    // A missing folder is reported as ENOENT and is not created.
    EXPECT_FALSE(bitmap.SaveAsPng(".\\Missing\\Card.png", false, false, 0));
    EXPECT_FALSE(FolderExists(".\\Missing"));

    // CreateFolder returns 0 on success; a folder then stands where the file should go, which is
    // reported as EISDIR.
    ASSERT_EQ(CreateFolder(".\\Card.png"), 0);
    EXPECT_FALSE(bitmap.SaveAsPng(".\\Card.png", false, false, 0)) << "a folder of that name";
    EXPECT_TRUE(FolderExists(".\\Card.png"));
    EXPECT_TRUE(Leftovers().empty());

    // A null stream gives false and adds nothing to the watch.
    EXPECT_FALSE(bitmap.WritePng(nullptr, false, false, 0));
    EXPECT_EQ(watch.Refusals(), (std::vector<WriteRefusal>{{".\\Missing\\Card.png", ENOENT}, {".\\Card.png", EISDIR}}));
}

// A write that fails halfway (here: the file-size limit, as a full disk would)
// leaves the earlier picture as it was and no half file beside it.
TEST_F(BitmapDCTest, FailedWriteKeepsTheEarlierPicture)
{
    bvtest::TempFolder::Write(folder.File("Card.png"), "earlier picture");
    CBitmapDC bitmap;
    ASSERT_TRUE(bitmap.Create(120, 120));
    std::mt19937 random(7);
    // Seeded random colours in 2x2 blocks keep the packed data large enough to go past the
    // 4096-byte limit set below.
    for (int y = 0; y < 120; y += 2)
        for (int x = 0; x < 120; x += 2)
            bitmap.FillSolidRect({x, y, x + 2, y + 2}, random() & 0xFFFFFF);

    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // With SIGXFSZ ignored, a write beyond the size limit fails with EFBIG instead of ending the
    // process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    WriteRefusalWatch watch;
    bool saved = bitmap.SaveAsPng(".\\Card.png", false, false, 0);
    // The limit and the handler are restored at once, so the checks and the final save below run
    // without them.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(watch.Take(), (std::vector<WriteRefusal>{{".\\Card.png", EFBIG}}));
    // The earlier file's contents survive the failed save.
    EXPECT_EQ(bvtest::TempFolder::Read(folder.File("Card.png")), "earlier picture");
    EXPECT_TRUE(Leftovers().empty());

    // Once the limit is lifted, the same picture saves in full.
    ASSERT_TRUE(bitmap.SaveAsPng(".\\Card.png", false, false, 0));
    EXPECT_EQ(Read("Card.png").size(), QSize(120, 120));
}

// A picture is written again only when its file does not already hold it:
// the pixels, the interlacing and a complete file of ours decide.
TEST_F(BitmapDCTest, APictureItsFileAlreadyHoldsIsNotWrittenAgain)
{
    CBitmapDC bitmap;
    ASSERT_TRUE(bitmap.Create(120, 90));
    bitmap.SetPngPacking(CBitmapDC::PngPacking::Quick);
    DrawCard(bitmap);
    // The file's inode: a written picture replaces the file.
    auto inode = [&] {
        struct stat st{};
        return ::stat(folder.File("Card.png").c_str(), &st) == 0 ? st.st_ino : 0;
    };
    using Saved = CBitmapDC::Saved;
    struct Step {
        const char* name;
        std::function<void()> before;
        bool interlaced;
        Saved expected;
    };
    // Changing only the interlacing still rewrites the file, since the stored form differs.
    const Step steps[] = {
        {"no file yet", [] {}, true, Saved::Written},
        {"the same picture", [] {}, true, Saved::Unchanged},
        {"the same picture not interlaced", [] {}, false, Saved::Written},
        {"one pixel changed",
         [&] {
             // DrawCard left the isotropic mapping in place; pixel mapping with origin 0 makes
             // (5,5) a device pixel.
             bitmap.SetMapMode(MM_TEXT);
             bitmap.SetViewportOrg(0, 0);
             bitmap.FillSolidRect({5, 5, 6, 6}, Rgb(1, 2, 3));
         },
         false, Saved::Written},
        {"the file cut short",
         [&] { std::filesystem::resize_file(folder.File("Card.png"), std::filesystem::file_size(folder.File("Card.png")) / 2); },
         false, Saved::Written},
        {"a file of another program", [&] { bvtest::TempFolder::Write(folder.File("Card.png"), "earlier picture"); },
         false, Saved::Written},
        {"the same picture again", [] {}, false, Saved::Unchanged},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        const auto before = inode();
        EXPECT_EQ(bitmap.SaveAsPngIfChanged(".\\Card.png", step.interlaced, false, 0), step.expected);
        // The file must be replaced exactly when a write is expected.
        EXPECT_EQ(inode() == before, step.expected == Saved::Unchanged);
        int exitCode = -1;
        const std::string report = Check("Card.png", &exitCode, "-v");
        EXPECT_EQ(exitCode, 0) << report;
        // Each file, whether written or kept, must show a "Picture digest" entry in pngcheck's
        // verbose report.
        EXPECT_NE(report.find("Picture digest"), std::string::npos) << report;
        EXPECT_EQ(Read("Card.png"), bitmap.Picture().convertToFormat(QImage::Format_RGB32));
    }
    // After the last steps, the file still holds the pixel changed in the fourth step.
    EXPECT_EQ(Read("Card.png").pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_TRUE(Leftovers().empty());
}

}  // namespace

namespace {

// A card sheet's size, with noise of every colour all over it so that
// little of it is a run of one colour: the quick packing reads back as one
// stream, pixel for pixel, plain and interlaced.
TEST_F(BitmapDCTest, AQuickPictureOfACardSheetsSizeReadsBackPixelForPixel)
{
    CBitmapDC bitmap;
    ASSERT_TRUE(bitmap.Create(800, 1130));
    bitmap.SetPngPacking(CBitmapDC::PngPacking::Quick);
    DrawCard(bitmap);
    // Pixel mapping makes the random points below land on device pixels.
    bitmap.SetMapMode(MM_TEXT);
    bitmap.SetViewportOrg(0, 0);
    std::mt19937 random(7);
    // 4000 single pixels of random colour break up the runs of one colour in the picture.
    for (int i = 0; i < 4000; ++i) {
        const int x = static_cast<int>(random() % 800), y = static_cast<int>(random() % 1130);
        bitmap.FillSolidRect({x, y, x + 1, y + 1}, Rgb(random() % 256, random() % 256, random() % 256));
    }
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        ASSERT_TRUE(bitmap.SaveAsPng(".\\Sheet.png", interlaced, false, 0));
        int exitCode = -1;
        const std::string report = Check("Sheet.png", &exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        EXPECT_NE(report.find("800 x 1130 image, 24-bit RGB"), std::string::npos) << report;
        // Each saved form must read back equal to the picture in memory.
        EXPECT_EQ(Read("Sheet.png"), bitmap.Picture().convertToFormat(QImage::Format_RGB32));
    }
}

}  // namespace
