// The PNG writer on bitmaps made by hand: every pixel format it takes comes
// out with the right colours, every bad header is refused with its message,
// and the options become the chunks pngcheck sees.
#include "platform/ui/draw/PngWriter.h"

#include "tests/platform/ui/DrawTestSupport.h"
#include "QtApp.h"
#include "TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Gathers every message the PNG error reporter passes on; SetUp and the bad-bitmap loop clear it
// so that each check sees only its own call's messages.
std::vector<std::string> g_messages;
// Copies the text into a std::string at once, so the stored message does not depend on the
// reporter's buffer after the call returns.
void Collect(const char* message) { g_messages.emplace_back(message); }

// A bitmap in memory: header (with colour table or masks after it) and
// pixel rows, built from rows given top down.
struct Dib {
    // BitmapInfoHeader bytes followed by 4 bytes per colour-table entry or mask, zero-filled apart
    // from what MakeDib writes.
    std::vector<uint8_t> header;
    // Pixel rows stored bottom up, each padded to a multiple of 4 bytes.
    std::vector<uint8_t> bits;
    // Points into the vector's storage, so anything that resizes header makes earlier pointers,
    // such as a PngJob's, dangle.
    BitmapInfoHeader* Header() { return reinterpret_cast<BitmapInfoHeader*>(header.data()); }
};

// Writes value low byte first into existing bytes without growing the vector; for example, 0x1234
// with 2 bytes puts 0x34 at at and 0x12 at at+1.
void PutLe(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Pixels are palette indexes, grey levels, 16-bit words, 0xRRGGBB (24 bits)
// or 32-bit words, by the depth.
Dib MakeDib(int bits, const std::vector<std::vector<uint32_t>>& topDown, uint32_t compression = BI_RGB,
            const std::vector<uint32_t>& after = {}, uint32_t coloursUsed = 0)
{
    Dib dib;
    // Width comes from the first row, and every row is taken to be that long; at(0) throws when no
    // rows are given.
    int width = static_cast<int>(topDown.at(0).size());
    int height = static_cast<int>(topDown.size());
    dib.header.assign(sizeof(BitmapInfoHeader) + 4 * after.size(), 0);
    // Only the fields set below are chosen here; the rest keep whatever BitmapInfoHeader itself
    // starts them at.
    BitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<uint16_t>(bits);
    h.biCompression = compression;
    h.biClrUsed = coloursUsed;
    std::memcpy(dib.header.data(), &h, sizeof h);
    // Each extra word follows the header as 4 little-endian bytes, so a palette entry 0xFF0000
    // becomes the bytes 00 00 FF 00, read as blue, green, red, unused, which gives pure red.
    for (size_t i = 0; i < after.size(); ++i)
        PutLe(dib.header, sizeof h + 4 * i, after[i], 4);

    // Row bytes are rounded up to a 4-byte boundary: 24 bits by 3 pixels gives (72+31)/32*4 = 12
    // bytes, and 1 bit by 3 pixels gives (3+31)/32*4 = 4 bytes.
    size_t stride = (static_cast<size_t>(bits) * static_cast<size_t>(width) + 31) / 32 * 4;
    dib.bits.assign(stride * static_cast<size_t>(height), 0xEE);  // padding that must not show
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom up, so with height 2 the first given row lands at offset stride
        // and the second at offset 0.
        size_t base = stride * static_cast<size_t>(height - 1 - row);
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            uint32_t v = topDown[static_cast<size_t>(row)][x];
            if (bits < 8) {
                // Sub-byte pixels fill each byte from the high bits down: at 4 bits, x=0 uses
                // shift 4 (mask 0xF0) and x=1 uses shift 0 (mask 0x0F); at 1 bit, x=2 uses shift
                // 5.
                size_t bit = x * static_cast<size_t>(bits);
                uint8_t& byte = dib.bits[base + bit / 8];
                int shift = 8 - bits - static_cast<int>(bit % 8);
                uint8_t mask = static_cast<uint8_t>(((1 << bits) - 1) << shift);
                // Clears only this pixel's bits, so the 0xEE padding stays in the unused low bits
                // of the last byte.
                byte = static_cast<uint8_t>((byte & ~mask) | ((v << shift) & mask));
            } else if (bits == 24) {
                // 0xRRGGBB goes out in blue, green, red byte order, so 0x112233 is stored as 33 22
                // 11.
                dib.bits[base + 3 * x] = static_cast<uint8_t>(v);
                dib.bits[base + 3 * x + 1] = static_cast<uint8_t>(v >> 8);
                dib.bits[base + 3 * x + 2] = static_cast<uint8_t>(v >> 16);
            } else {
                // 8-, 16- and 32-bit pixels are written whole, little endian, in bits/8 bytes.
                PutLe(dib.bits, base + x * static_cast<size_t>(bits / 8), v, bits / 8);
            }
        }
    }
    return dib;
}

// The job points into dib's vectors, so dib must outlive the job and must not be resized while the
// job is in use.
PngJob JobFor(Dib& dib, int colourType)
{
    PngJob job;
    job.header = dib.Header();
    job.bits = dib.bits.data();
    job.colourType = colourType;
    return job;
}

class PngWriterTest : public bvtest::InTempFolder {
protected:
    // Run once for the whole suite, before any test reads a written file back through QImage.
    static void SetUpTestSuite() { bvtest::QtApp(); }
    void SetUp() override
    {
        g_messages.clear();
        // Sends every reported error to Collect for the current test.
        SetPngErrorReporter(Collect);
    }
    // Removes the reporter so that nothing reaches g_messages after the test ends.
    void TearDown() override { SetPngErrorReporter(nullptr); }

    // Opens the file for binary writing and returns what DibToPng returns, which the tests treat
    // as 1 on success and 0 on refusal.
    int Write(const PngJob& job, const std::string& name)
    {
        std::FILE* file = std::fopen(folder.File(name).c_str(), "wb");
        int rc = DibToPng(job, file);
        std::fclose(file);
        return rc;
    }
    // Runs pngcheck verbosely with stderr merged into the returned text; the path sits inside
    // single quotes on the shell line.
    std::string Check(const std::string& name, int* exitCode)
    {
        return bvtest::RunCommand("pngcheck -v '" + folder.File(name) + "' 2>&1", exitCode);
    }
};

TEST_F(PngWriterTest, EveryPixelFormatKeepsItsColours)
{
    struct Case {
        const char* name;
        int bits;
        uint32_t compression;
        std::vector<uint32_t> after;  // colour table or masks
        uint32_t coloursUsed;
        int colourType;
        std::vector<std::vector<uint32_t>> pixels;
        std::vector<std::vector<QRgb>> expected;
    };
    // Every case is 3 by 2. In 5-5-5, 0x4210 holds 0x10 in each channel, which becomes 0x80 once
    // the top 5 bits are moved up; in 10-10-10, 0x20080200 holds 0x200 per channel, and its top 8
    // bits give 0x80.
    const std::vector<Case> cases = {
        {"16 bits, 5-5-5", 16, BI_RGB, {}, 0, PNG_RGB,
         {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x0000, 0x4210}},
         {{qRgb(0xF8, 0, 0), qRgb(0, 0xF8, 0), qRgb(0, 0, 0xF8)},
          {qRgb(0xF8, 0xF8, 0xF8), qRgb(0, 0, 0), qRgb(0x80, 0x80, 0x80)}}},
        {"16 bits, 5-6-5 masks", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0, PNG_RGB,
         {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x0000, 0x8410}},
         {{qRgb(0xF8, 0, 0), qRgb(0, 0xFC, 0), qRgb(0, 0, 0xF8)},
          {qRgb(0xF8, 0xFC, 0xF8), qRgb(0, 0, 0), qRgb(0x80, 0x80, 0x80)}}},
        {"24 bits", 24, BI_RGB, {}, 0, PNG_RGB,
         {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x000001}},
         {{qRgb(0x11, 0x22, 0x33), qRgb(0x44, 0x55, 0x66), qRgb(0x77, 0x88, 0x99)},
          {qRgb(0xAA, 0xBB, 0xCC), qRgb(0xDD, 0xEE, 0xFF), qRgb(0, 0, 1)}}},
        {"32 bits", 32, BI_RGB, {}, 0, PNG_RGB,
         {{0xFF112233, 0x00445566, 0x00778899}, {0x00AABBCC, 0x00DDEEFF, 0x00000001}},
         {{qRgb(0x11, 0x22, 0x33), qRgb(0x44, 0x55, 0x66), qRgb(0x77, 0x88, 0x99)},
          {qRgb(0xAA, 0xBB, 0xCC), qRgb(0xDD, 0xEE, 0xFF), qRgb(0, 0, 1)}}},
        // Channels wider than 8 bits keep their top 8 bits.
        {"32 bits, 10-10-10 masks", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0, PNG_RGB,
         {{0x3FF00000, 0x000FFC00, 0x000003FF}, {0x20080200, 0, 0x3FFFFFFF}},
         {{qRgb(0xFF, 0, 0), qRgb(0, 0xFF, 0), qRgb(0, 0, 0xFF)},
          {qRgb(0x80, 0x80, 0x80), qRgb(0, 0, 0), qRgb(0xFF, 0xFF, 0xFF)}}},
        // Colour table entries are blue, green, red, unused.
        {"8-bit palette", 8, BI_RGB, {0x000000, 0xFF0000, 0x00FF00, 0x302010}, 4, PNG_PALETTE,
         {{1, 2, 3}, {0, 3, 1}},
         {{qRgb(0xFF, 0, 0), qRgb(0, 0xFF, 0), qRgb(0x30, 0x20, 0x10)},
          {qRgb(0, 0, 0), qRgb(0x30, 0x20, 0x10), qRgb(0xFF, 0, 0)}}},
        {"1-bit palette", 1, BI_RGB, {0xFFFFFF, 0x000000}, 0, PNG_PALETTE,
         {{1, 0, 1}, {0, 1, 0}},
         {{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)},
          {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)}}},
        {"4-bit palette", 4, BI_RGB, {0x0000FF, 0x00FF00, 0xFF0000}, 3, PNG_PALETTE,
         {{0, 1, 2}, {2, 1, 0}},
         {{qRgb(0, 0, 0xFF), qRgb(0, 0xFF, 0), qRgb(0xFF, 0, 0)},
          {qRgb(0xFF, 0, 0), qRgb(0, 0xFF, 0), qRgb(0, 0, 0xFF)}}},
        {"8-bit grey", 8, BI_RGB, {}, 0, PNG_GREY,
         {{0x00, 0x80, 0xFF}, {0x40, 0xC0, 0x20}},
         {{qRgb(0, 0, 0), qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0xFF, 0xFF)},
          {qRgb(0x40, 0x40, 0x40), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x20, 0x20, 0x20)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib dib = MakeDib(c.bits, c.pixels, c.compression, c.after, c.coloursUsed);
        // On failure the last reported message is shown beside the return code.
        ASSERT_EQ(Write(JobFor(dib, c.colourType), "p.png"), 1) << (g_messages.empty() ? "" : g_messages.back());
        int exitCode = -1;
        std::string report = Check("p.png", &exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        QImage image(QString::fromStdString(folder.File("p.png")));
        ASSERT_EQ(image.size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.pixel(x, y) | 0xFF000000u, c.expected[static_cast<size_t>(y)][static_cast<size_t>(x)])
                    << x << "," << y;
    }
}

TEST_F(PngWriterTest, SixteenBitGreyKeepsItsByteOrder)
{
    // One row of two 16-bit words stored little endian in the bitmap.
    Dib dib = MakeDib(16, {{0x1234, 0xFF00}});
    ASSERT_EQ(Write(JobFor(dib, PNG_GREY), "g.png"), 1);
    QImage image(QString::fromStdString(folder.File("g.png")));
    // Qt decodes the file as 16-bit grey, so the depth survived; the words read from the scan line
    // must equal the bitmap's words, so the byte order is unchanged.
    ASSERT_EQ(image.format(), QImage::Format_Grayscale16);
    const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(0));
    EXPECT_EQ(row[0], 0x1234);
    EXPECT_EQ(row[1], 0xFF00);
}

// Each case spoils one thing in an otherwise valid 2 by 2, 24-bit RGB job and expects exactly that
// message.
TEST_F(PngWriterTest, BadBitmapsAreRefusedWithTheirReason)
{
    struct Case {
        const char* expected;
        std::function<void(Dib&, PngJob&)> spoil;
    };
    const std::vector<Case> cases = {
        {"DIB has BITMAPCOREHEADER.\n\rUnsupported DIB type.", [](Dib& d, PngJob&) { d.Header()->biSize = 12; }},
        {"Invalid DIB BITMAPINFOHEADER", [](Dib& d, PngJob&) { d.Header()->biSize = 64; }},
        {"DIB Compression Type: 1, not supported.", [](Dib& d, PngJob&) { d.Header()->biCompression = 1; }},
        {"DIB Compression Type: 2, not supported.", [](Dib& d, PngJob&) { d.Header()->biCompression = 2; }},
        {"Illegal # of transparent entries in palette: 257.", [](Dib&, PngJob& j) { j.transparencyCount = 257; }},
        {"Illegal # of transparent entries in palette: -1.", [](Dib&, PngJob& j) { j.transparencyCount = -1; }},
        {"Bit depth of 8 is invalid\nfor color type 2.", [](Dib& d, PngJob&) { d.Header()->biBitCount = 8; }},
        {"Bit depth of 24 is invalid\nfor color type 3.", [](Dib&, PngJob& j) { j.colourType = PNG_PALETTE; }},
        {"Bit depth of 24 is invalid\nfor color type 0.", [](Dib&, PngJob& j) { j.colourType = PNG_GREY; }},
        {"Invalid biClrUsed field value: 3",
         [](Dib& d, PngJob& j) {
             // One bit allows only two palette entries, so a count of 3 is out of range.
             d.Header()->biBitCount = 1;
             d.Header()->biClrUsed = 3;
             j.colourType = PNG_PALETTE;
         }},
        {"Invalid color type: 4", [](Dib&, PngJob& j) { j.colourType = 4; }},
        {"Invalid DIB Compression Type: 3.", [](Dib& d, PngJob&) { d.Header()->biCompression = 3; }},
        {"Invalid DIB Compression Type: 4.",
         [](Dib& d, PngJob&) {
             // Compression 4 is refused even with a 32-bit depth.
             d.Header()->biBitCount = 32;
             d.Header()->biCompression = 4;
         }},
        // Sizes a bitmap cannot have, or that would ask for gigabytes.
        {"Invalid DIB BITMAPINFOHEADER", [](Dib& d, PngJob&) { d.Header()->biWidth = 0; }},
        {"Invalid DIB BITMAPINFOHEADER", [](Dib& d, PngJob&) { d.Header()->biHeight = 0; }},
        {"Invalid DIB BITMAPINFOHEADER", [](Dib& d, PngJob&) { d.Header()->biHeight = -2000000; }},
        {"Invalid DIB BITMAPINFOHEADER", [](Dib& d, PngJob&) { d.Header()->biWidth = 2000000; }},
        {"Invalid DIB BITMAPINFOHEADER", [](Dib&, PngJob& j) { j.bits = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Cleared for each case so that the single message checked belongs to this case alone.
        g_messages.clear();
        Dib dib = MakeDib(24, {{1, 2}, {3, 4}});
        PngJob job = JobFor(dib, PNG_RGB);
        c.spoil(dib, job);
        EXPECT_EQ(Write(job, "bad.png"), 0);
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], c.expected);
        // The writer must leave the opened file empty rather than write a partial PNG.
        EXPECT_EQ(bvtest::TempFolder::Read(folder.File("bad.png")), "") << "nothing written";
    }
}

// A file that does not take the bytes fails the picture instead of leaving a
// cut one as if all went well.
TEST_F(PngWriterTest, AFileThatCannotBeWrittenFailsThePicture)
{
    // Creates an empty file and then opens it only for reading, so every write to the stream
    // fails.
    bvtest::TempFolder::Write(folder.File("ro.png"), "");
    Dib dib = MakeDib(24, {{1, 2}, {3, 4}});
    std::FILE* file = std::fopen(folder.File("ro.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(DibToPng(JobFor(dib, PNG_RGB), file), 0);
    std::fclose(file);
    ASSERT_FALSE(g_messages.empty());
    // The failure surfaces as the library error message, while DibToPng returns 0 above.
    EXPECT_EQ(g_messages.back(), "Pnglib error [from setjmp()].");
}

TEST_F(PngWriterTest, OptionsBecomeChunks)
{
    const PngText text{-1, "www.brevandi.no", "grafiske filer"};
    const PngColour16 white{0, 255, 255, 255, 0};
    const PngColour16 green{0, 0, 255, 0, 0};
    // One alpha per palette entry: entry 0 fully transparent, entry 1 half.
    const uint8_t alphas[] = {0, 128};
    struct Case {
        const char* name;
        std::function<Dib()> dib;
        int colourType;
        std::function<void(PngJob&)> options;
        std::vector<std::string> present, absent;
        std::function<void(const QImage&)> decoded;
    };
    // One row: white, then black.
    auto rgb = [] { return MakeDib(24, {{0xFFFFFF, 0x000000}}); };
    // Index 0 is green (bytes 00 FF 00) and index 1 is blue (bytes FF 00 00), with 2 colours used.
    auto palette = [] { return MakeDib(8, {{0, 1}}, BI_RGB, {0x00FF00, 0x0000FF}, 2); };
    const std::vector<Case> cases = {
        {"plain", rgb, PNG_RGB, [](PngJob&) {}, {"chunk IHDR", "chunk IDAT", "chunk IEND", "non-interlaced"},
         {"tEXt", "tIME", "gAMA", "tRNS", "PLTE"}, nullptr},
        {"text, time and gamma", rgb, PNG_RGB,
         [&](PngJob& j) {
             // One text entry plus a time stamp, gamma and the highest compression level, each
             // checked as its own chunk in the report.
             j.textCount = 1;
             j.texts = &text;
             j.timeFlag = 1;
             j.gamma = 0.45455;
             j.compressionLevel = 9;
         },
         {"chunk tEXt", "keyword: www.brevandi.no", "chunk tIME", "UTC", "chunk gAMA", "0.4545"}, {"zTXt"}, nullptr},
        {"transparent colour", rgb, PNG_RGB, [&](PngJob& j) { j.transparentColour = &white; },
         {"chunk tRNS", "red = 0x00ff, green = 0x00ff, blue = 0x00ff"}, {},
         [](const QImage& image) {
             // The white pixel matches the transparent colour and loses its alpha; the black one
             // stays opaque.
             EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
             EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
         }},
        {"palette transparency", palette, PNG_PALETTE,
         [&](PngJob& j) {
             j.paletteTransparency = alphas;
             j.transparencyCount = 2;
         },
         {"chunk PLTE", "chunk tRNS"}, {},
         [](const QImage& image) {
             EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
             EXPECT_EQ(qAlpha(image.pixel(1, 0)), 128);
         }},
        // A palette picture marks the entries of its transparent colour.
        {"palette with a transparent colour", palette, PNG_PALETTE, [&](PngJob& j) { j.transparentColour = &green; },
         {"chunk PLTE", "chunk tRNS"}, {},
         [](const QImage& image) {
             // Only the green entry matches the transparent colour, so pixel 0 is transparent but
             // still green, and the blue pixel stays opaque.
             EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
             EXPECT_EQ(qGreen(image.pixel(0, 0)), 255);
             EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
         }},
        {"interlaced", rgb, PNG_RGB, [](PngJob& j) { j.interlace = 1; }, {"interlaced", "rows per pass"},
         {"non-interlaced"}, nullptr},
    };
    // Each case builds a fresh bitmap, applies its options, writes, runs pngcheck and then looks
    // for the listed strings in its report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib dib = c.dib();
        PngJob job = JobFor(dib, c.colourType);
        c.options(job);
        ASSERT_EQ(Write(job, "o.png"), 1);
        int exitCode = -1;
        std::string report = Check("o.png", &exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        // A listed string is present when it appears anywhere in pngcheck's output, so short
        // strings such as "interlaced" also match longer lines.
        for (const std::string& s : c.present)
            EXPECT_NE(report.find(s), std::string::npos) << s << "\n" << report;
        for (const std::string& s : c.absent)
            EXPECT_EQ(report.find(s), std::string::npos) << s << "\n" << report;
        // Only the transparency cases decode the file and check alpha.
        if (c.decoded)
            c.decoded(QImage(QString::fromStdString(folder.File("o.png"))));
    }
}

// The quick way (32-bit rows, unfiltered) writes a picture of greys only in
// one byte a pixel and any other in red, green and blue; a bitmap stored top
// down (a negative height) comes out as the same picture. pngcheck reads
// each, and each pixel reads back as it was. Every call is counted.
TEST_F(PngWriterTest, QuickPicturesAreGreyWhereEveryPixelIsAndTopDownBitmapsReadTheSame)
{
    // 20 x 12, greys in a pattern; the colour, when there is one, at the last pixel.
    auto pixels = [](uint32_t last) {
        // Grey level is (13x + 7y) mod 256 in every channel; for example, x=3, y=2 gives 53, so
        // the pixel is 0x353535.
        std::vector<std::vector<uint32_t>> rows(12, std::vector<uint32_t>(20));
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                rows[y][x] = 0x010101u * static_cast<uint32_t>((x * 13 + y * 7) % 256);
        // Only the bottom-right pixel changes, so a single non-grey value must be enough to force
        // RGB output.
        rows.back().back() = last;
        return rows;
    };
    const PngColour16 white{0, 255, 255, 255, 0};
    struct Case {
        const char* name;
        uint32_t last;
        bool interlaced;
        bool topDown;
        const PngColour16* transparent;
        const char* kind;  // as pngcheck names it
    };
    // The last case has only greys but still comes out as RGB because it has a transparent colour.
    const Case cases[] = {
        {"grey", 0x404040, false, false, nullptr, "8-bit grayscale, non-interlaced"},
        {"grey, interlaced", 0x404040, true, false, nullptr, "8-bit grayscale, interlaced"},
        {"grey, top down", 0x404040, true, true, nullptr, "8-bit grayscale, interlaced"},
        {"one pixel not grey", 0x404041, false, false, nullptr, "24-bit RGB, non-interlaced"},
        {"one pixel not grey, interlaced and top down", 0x414040, true, true, nullptr, "24-bit RGB, interlaced"},
        // The transparent colour is given in red, green and blue.
        {"grey with a transparent colour", 0x404040, false, false, &white, "24-bit RGB, non-interlaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint32_t>> rows = pixels(c.last);
        Dib dib = MakeDib(32, rows);
        // Row y of the flipped buffer takes row 11-y, so with a negative height the rows now run
        // top down and show the same picture.
        if (c.topDown) {
            // The same rows in the other order, under a negative height.
            const size_t stride = 20 * 4;
            std::vector<uint8_t> flipped(dib.bits.size());
            for (size_t y = 0; y < 12; ++y)
                std::memcpy(flipped.data() + y * stride, dib.bits.data() + (11 - y) * stride, stride);
            dib.bits = flipped;
            dib.Header()->biHeight = -12;
        }
        PngJob job = JobFor(dib, PNG_RGB);
        // Selects the quick path that the tests above describe.
        job.unfiltered = 1;
        job.interlace = c.interlaced ? 1 : 0;
        job.transparentColour = c.transparent;
        // The counter is read before and after the call, so the check is on exactly one increment
        // per successful write.
        const long before = PngsEncoded();
        ASSERT_EQ(Write(job, "q.png"), 1);
        EXPECT_EQ(PngsEncoded(), before + 1);
        int exitCode = -1;
        const std::string report = Check("q.png", &exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        EXPECT_NE(report.find(c.kind), std::string::npos) << report;
        QImage image(QString::fromStdString(folder.File("q.png")));
        ASSERT_EQ(image.size(), QSize(20, 12));
        // Alpha is masked off and each pixel must equal its given 0xRRGGBB, whether the file came
        // out grey or RGB.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, rows[static_cast<size_t>(y)][static_cast<size_t>(x)])
                    << x << "," << y;
    }
}

}  // namespace
