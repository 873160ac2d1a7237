#include "platform/ui/draw/PngWriter.h"

#include "platform/ui/draw/RunPacking.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

namespace platform {

namespace {

PngErrorReporter g_reporter = nullptr;
std::atomic<long> g_encoded{0};

void Report(const char* format, ...)
{
    if (g_reporter == nullptr)
        return;
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    g_reporter(message);
}

// libpng refuses wider or taller pictures by default; checking first keeps
// a wild header from asking for gigabytes of rows.
constexpr int64_t kLargestSide = 1000000;

int64_t Stride(int64_t bitsPerPixel, int64_t width)
{
    return (bitsPerPixel * width + 31) / 32 * 4;
}

uint32_t ReadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One channel through its colour mask, stretched to 8 bits: a 5-bit channel
// moves up by 3, an 8-bit one stays, a wider one keeps its top 8 bits.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int run = std::countr_one(mask >> shift);
    uint32_t value = (pixel & mask) >> shift;
    return static_cast<uint8_t>(run <= 8 ? value << (8 - run) : value >> (run - 8));
}

// Everything libpng needs, made ready before its error return is armed.
struct Prepared {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    const png_const_bytep* rows = nullptr;
    const png_color* palette = nullptr;
    int paletteCount = 0;
    const png_byte* transparencyAlpha = nullptr;
    int transparencyCount = 0;
    const png_color_16* transparentColour = nullptr;
    png_text* texts = nullptr;
    int textCount = 0;
    bool swap16 = false;
    bool bgrx = false;  // rows of blue, green, red and a byte to drop, as a 32-bit bitmap holds them
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void WriteBytes(png_structp png, png_bytep data, size_t length)
{
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    // A full disk must fail the picture, not leave a cut one behind as if
    // all went well.
    if (std::fwrite(data, 1, length, file) != length)
        png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// The quick packing of a 32-bit picture, written without libpng: the card
// pictures are made by the thousand, and libpng's row by row transforms
// and deflate calls cost a third of each. The rows are laid out as PNG
// wants them (filter byte 0, then grey, or red, green and blue; Adam7's
// passes in turn) and packed in one call.
class ChunkWriter {
public:
    explicit ChunkWriter(std::FILE* file) : m_file(file) {}
    bool ok() const { return m_ok; }
    void Signature()
    {
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Put(kSignature, sizeof kSignature);
    }
    void Chunk(const char* type, const unsigned char* data, size_t length)
    {
        unsigned char head[8];
        Be32(head, static_cast<uint32_t>(length));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (length > 0)  // a null buffer would restart the check
            crc = crc32_z(crc, data, length);
        unsigned char tail[4];
        Be32(tail, static_cast<uint32_t>(crc));
        Put(head, 8);
        Put(data, length);
        Put(tail, 4);
    }
    static void Be32(unsigned char* at, uint32_t value)
    {
        at[0] = static_cast<unsigned char>(value >> 24);
        at[1] = static_cast<unsigned char>(value >> 16);
        at[2] = static_cast<unsigned char>(value >> 8);
        at[3] = static_cast<unsigned char>(value);
    }

private:
    void Put(const unsigned char* data, size_t length)
    {
        if (m_ok && length > 0 && std::fwrite(data, 1, length, m_file) != length)
            m_ok = false;
    }
    std::FILE* m_file;
    bool m_ok = true;
};

// What the quick writer takes: RGB from 32-bit rows, plain texts, no gamma.
bool QuickWritable(const PngJob& job, const Prepared& d)
{
    if (!job.unfiltered || !d.bgrx || job.gamma > 0)
        return false;
    for (int i = 0; i < d.textCount; ++i)
        if (d.texts[i].compression != PNG_TEXT_COMPRESSION_NONE || d.texts[i].key == nullptr)
            return false;
    return true;
}

// The quick packing's strategy at a level asked for: runs of one byte only,
// smaller than the library's fast levels pack a card sheet.
constexpr int kQuickStrategy = Z_RLE;

// Adam7's passes: first column and row, and their steps.
struct Pass {
    size_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};

// The bytes the passes take from a picture of width x height, each row with
// its filter byte.
size_t RawSize(const Pass* passes, int passCount, size_t width, size_t height, size_t bytesPerPixel)
{
    size_t size = 0;
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        if (pass.x0 >= width || pass.y0 >= height)
            continue;
        const size_t columns = (width - pass.x0 + pass.dx - 1) / pass.dx;
        const size_t rows = (height - pass.y0 + pass.dy - 1) / pass.dy;
        size += rows * (1 + bytesPerPixel * columns);
    }
    return size;
}

// One pass's pixels of one row in one byte a pixel, after its filter byte;
// `differs` gathers where blue, green and red part. The step is a constant,
// so that the compiler can unroll and vectorise each pass's loop.
template <size_t Step>
unsigned char* GreyPixels(const unsigned char* row, size_t first, size_t width, unsigned char* to, uint32_t& differs)
{
    *to++ = 0;  // no filter
    uint32_t apart = 0;
    for (size_t x = first; x < width; x += Step) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * x, 4);
        // Blue against green, green against red.
        apart |= (pixel ^ (pixel >> 8)) & 0xFFFF;
        *to++ = static_cast<unsigned char>(pixel);
    }
    differs |= apart;
    return to;
}

// The rows as PNG wants them in one byte a pixel, when every pixel is grey
// (blue, green and red alike): filter byte 0 before each, Adam7's passes in
// turn. The picture is read once, row after row, each row's pixels going to
// the passes that take them, each pass written straight on in its own part
// of the buffer; false, and nothing to use, at the first row that is not
// grey.
bool LayOutGrey(const Prepared& d, const Pass* passes, int passCount, unsigned char* raw)
{
    const size_t width = static_cast<size_t>(d.width), height = static_cast<size_t>(d.height);
    unsigned char* at[7];
    for (int p = 0; p < passCount; ++p) {
        at[p] = raw;
        raw += RawSize(passes + p, 1, width, height, 1);
    }
    for (size_t y = 0; y < height; ++y) {
        const unsigned char* row = d.rows[y];
        uint32_t differs = 0;
        for (int p = 0; p < passCount; ++p) {
            const Pass& pass = passes[p];
            if (pass.x0 >= width || y < pass.y0 || (y - pass.y0) % pass.dy != 0)
                continue;
            switch (pass.dx) {
            case 1:
                at[p] = GreyPixels<1>(row, pass.x0, width, at[p], differs);
                break;
            case 2:
                at[p] = GreyPixels<2>(row, pass.x0, width, at[p], differs);
                break;
            case 4:
                at[p] = GreyPixels<4>(row, pass.x0, width, at[p], differs);
                break;
            default:
                at[p] = GreyPixels<8>(row, pass.x0, width, at[p], differs);
                break;
            }
        }
        if (differs != 0)
            return false;
    }
    return true;
}

// The rows as PNG wants them in red, green and blue, filter byte 0 before
// each, Adam7's passes in turn.
void LayOutColour(const Prepared& d, const Pass* passes, int passCount, unsigned char* to)
{
    const size_t width = static_cast<size_t>(d.width), height = static_cast<size_t>(d.height);
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        if (pass.x0 >= width || pass.y0 >= height)
            continue;
        for (size_t y = pass.y0; y < height; y += pass.dy) {
            *to++ = 0;  // no filter
            const unsigned char* row = d.rows[y];
            for (size_t x = pass.x0; x < width; x += pass.dx) {
                const unsigned char* pixel = row + 4 * x;
                to[0] = pixel[2];
                to[1] = pixel[1];
                to[2] = pixel[0];
                to += 3;
            }
        }
    }
}

// The laid-out rows as one zlib stream, on this thread; its bytes, or
// null. Without a level asked for, runs are all it looks for (RunPacking.h):
// a card sheet is mostly white, its drawing grey on white, and looking for
// nothing else packs it in a fraction of the library's time. A level asked
// for is the library's, with its run strategy. The buffer is kept from
// picture to picture and never shrinks: growing it again would clear
// megabytes each time.
const unsigned char* Pack(const unsigned char* raw, size_t size, int level, size_t& packed)
{
    thread_local std::vector<unsigned char> stream;
    if (level == 0) {
        PackRuns(raw, size, stream);
        packed = stream.size();
        return stream.data();
    }
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, 15, 8, kQuickStrategy) != Z_OK)
        return nullptr;
    const size_t bound = deflateBound(&zs, static_cast<uLong>(size));
    if (stream.size() < bound)
        stream.resize(bound);
    zs.next_in = const_cast<unsigned char*>(raw);
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = stream.data();
    zs.avail_out = static_cast<uInt>(stream.size());
    const int rc = deflate(&zs, Z_FINISH);
    packed = stream.size() - zs.avail_out;
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? stream.data() : nullptr;
}

int WriteQuick(std::FILE* file, const PngJob& job, const Prepared& d)
{
    const Pass* passes = job.interlace ? kAdam7 : kWhole;
    const int passCount = job.interlace ? 7 : 1;
    // Kept from picture to picture: fresh megabytes each time cost more in
    // page faults than the packing itself.
    thread_local std::vector<unsigned char> raw;
    const size_t width = static_cast<size_t>(d.width), height = static_cast<size_t>(d.height);
    // A grey picture in one byte a pixel, a third of the bytes to pack; a
    // transparent colour is one of red, green and blue, so that stays so.
    size_t rawSize = RawSize(passes, passCount, width, height, 1);
    if (raw.size() < rawSize)
        raw.resize(rawSize);
    const bool grey = d.transparentColour == nullptr && LayOutGrey(d, passes, passCount, raw.data());
    if (!grey) {
        rawSize = RawSize(passes, passCount, width, height, 3);
        if (raw.size() < rawSize)
            raw.resize(rawSize);
        LayOutColour(d, passes, passCount, raw.data());
    }
    size_t packedSize = 0;
    const unsigned char* packed = Pack(raw.data(), rawSize, job.compressionLevel, packedSize);
    if (packed == nullptr) {
        Report("Couldn't allocate enough memory");
        return 0;
    }

    ChunkWriter out(file);
    out.Signature();
    unsigned char ihdr[13];
    ChunkWriter::Be32(ihdr, static_cast<uint32_t>(d.width));
    ChunkWriter::Be32(ihdr + 4, static_cast<uint32_t>(d.height));
    ihdr[8] = 8;
    ihdr[9] = grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    ihdr[10] = 0;
    ihdr[11] = 0;
    ihdr[12] = job.interlace ? 1 : 0;
    out.Chunk("IHDR", ihdr, sizeof ihdr);
    if (d.transparentColour != nullptr) {
        unsigned char trns[6];
        const uint16_t channels[3] = {d.transparentColour->red, d.transparentColour->green, d.transparentColour->blue};
        for (int i = 0; i < 3; ++i) {
            trns[2 * i] = static_cast<unsigned char>(channels[i] >> 8);
            trns[2 * i + 1] = static_cast<unsigned char>(channels[i]);
        }
        out.Chunk("tRNS", trns, sizeof trns);
    }
    if (job.timeFlag) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        const int year = utc.tm_year + 1900;
        const unsigned char time[7] = {static_cast<unsigned char>(year >> 8), static_cast<unsigned char>(year),
                                       static_cast<unsigned char>(utc.tm_mon + 1), static_cast<unsigned char>(utc.tm_mday),
                                       static_cast<unsigned char>(utc.tm_hour), static_cast<unsigned char>(utc.tm_min),
                                       static_cast<unsigned char>(std::min(utc.tm_sec, 60))};
        out.Chunk("tIME", time, sizeof time);
    }
    for (int i = 0; i < d.textCount; ++i) {
        std::string text = d.texts[i].key;
        text += '\0';
        if (d.texts[i].text != nullptr)
            text += d.texts[i].text;
        out.Chunk("tEXt", reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    out.Chunk("IDAT", packed, packedSize);
    out.Chunk("IEND", nullptr, 0);
    if (!out.ok()) {
        Report("Pnglib error [from setjmp()].");
        return 0;
    }
    return 1;
}

// Kept apart from the C++ objects of the caller: libpng leaves by longjmp.
int WriteThroughLibpng(std::FILE* file, const PngJob& job, const Prepared& d)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr) {
        Report("Couldn't allocate enough memory");
        return 0;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        Report("Pnglib couldn't create an info structure.");
        return 0;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Report("Pnglib error [from setjmp()].");
        return 0;
    }
    png_set_write_fn(png, file, WriteBytes, FlushNothing);
    if (job.compressionLevel != 0)
        png_set_compression_level(png, job.compressionLevel);
    if (job.unfiltered)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(d.width), static_cast<png_uint_32>(d.height), d.bitDepth,
                 d.colourType, job.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (d.paletteCount > 0 && d.colourType != PNG_COLOR_TYPE_GRAY && d.colourType != PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_PLTE(png, info, d.palette, d.paletteCount);
    if (job.gamma > 0)
        png_set_gAMA(png, info, job.gamma);
    if (d.textCount > 0)
        png_set_text(png, info, d.texts, d.textCount);
    if (job.timeFlag) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        png_time modified;
        png_convert_from_struct_tm(&modified, &utc);
        png_set_tIME(png, info, &modified);
    }
    if (d.transparentColour != nullptr || (d.transparencyCount > 0 && d.transparencyAlpha != nullptr))
        png_set_tRNS(png, info, d.transparencyAlpha, d.transparencyCount, d.transparentColour);
    png_write_info(png, info);
    if (d.swap16)
        png_set_swap(png);
    if (d.bgrx) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    int passes = job.interlace ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < d.height; ++y)
            png_write_row(png, d.rows[y]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 1;
}

int Write(const PngJob& job, std::FILE* file)
{
    const BitmapInfoHeader* header = job.header;
    if (header == nullptr || job.bits == nullptr || file == nullptr) {
        Report("Invalid DIB BITMAPINFOHEADER");
        return 0;
    }
    if (header->biSize == 12) {
        Report("DIB has BITMAPCOREHEADER.\n\rUnsupported DIB type.");
        return 0;
    }
    if (header->biSize != 40 && header->biSize != 108) {
        Report("Invalid DIB BITMAPINFOHEADER");
        return 0;
    }
    uint32_t compression = header->biCompression;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        Report("DIB Compression Type: %d, not supported.", static_cast<int>(compression));
        return 0;
    }
    if (job.transparencyCount < 0 || job.transparencyCount > 256) {
        Report("Illegal # of transparent entries in palette: %d.", job.transparencyCount);
        return 0;
    }
    // A negative height is a bitmap stored top down, as a picture in memory
    // lies: its rows are taken where they are, without a copy.
    const bool topDown = header->biHeight < 0;
    int64_t width = header->biWidth, height = topDown ? -int64_t{header->biHeight} : header->biHeight;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        Report("Invalid DIB BITMAPINFOHEADER");
        return 0;
    }

    const auto* headerBytes = reinterpret_cast<const uint8_t*>(header);
    int bits = header->biBitCount;
    Prepared d;
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(height);
    const uint8_t* pixels = job.bits;
    int64_t stride = Stride(bits, width);
    std::vector<uint8_t> converted;
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;
    png_color_16 transparent{};

    switch (job.colourType) {
    case PNG_GREY:
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) {
            Report("Bit depth of %d is invalid\nfor color type %d.", bits, job.colourType);
            return 0;
        }
        d.colourType = PNG_COLOR_TYPE_GRAY;
        d.bitDepth = bits;
        // 16-bit samples lie in the bitmap as the machine's little-endian
        // words; PNG keeps them big-endian.
        d.swap16 = bits == 16;
        break;
    case PNG_RGB: {
        if (bits != 16 && bits != 24 && bits != 32) {
            Report("Bit depth of %d is invalid\nfor color type %d.", bits, job.colourType);
            return 0;
        }
        bool masked = compression == BI_BITFIELDS;
        if ((compression != BI_RGB && !masked) || (bits == 24 && masked)) {
            Report("Invalid DIB Compression Type: %d.", static_cast<int>(compression));
            return 0;
        }
        d.colourType = PNG_COLOR_TYPE_RGB;
        d.bitDepth = 8;
        if (bits == 32 && !masked) {
            // libpng reorders and drops the spare byte itself, row by row:
            // no copy of the picture.
            d.bgrx = true;
            break;
        }
        uint32_t redMask = 0, greenMask = 0, blueMask = 0;
        if (masked) {
            redMask = ReadLe32(headerBytes + 40);
            greenMask = ReadLe32(headerBytes + 44);
            blueMask = ReadLe32(headerBytes + 48);
        }
        int64_t rgbStride = Stride(24, width);
        converted.assign(static_cast<size_t>(rgbStride * height), 0);
        for (int64_t row = 0; row < height; ++row) {
            const uint8_t* from = job.bits + row * stride;
            uint8_t* to = converted.data() + row * rgbStride;
            for (int64_t x = 0; x < width; ++x) {
                uint8_t red, green, blue;
                if (bits == 24) {
                    blue = from[3 * x];
                    green = from[3 * x + 1];
                    red = from[3 * x + 2];
                } else {
                    uint32_t pixel = bits == 16 ? static_cast<uint32_t>(from[2 * x] | (from[2 * x + 1] << 8))
                                                : ReadLe32(from + 4 * x);
                    if (masked) {
                        red = MaskedChannel(pixel, redMask);
                        green = MaskedChannel(pixel, greenMask);
                        blue = MaskedChannel(pixel, blueMask);
                    } else if (bits == 16) {
                        // 5 bits each of red, green and blue.
                        red = static_cast<uint8_t>((pixel >> 7) & 0xF8);
                        green = static_cast<uint8_t>((pixel >> 2) & 0xF8);
                        blue = static_cast<uint8_t>((pixel & 0x1F) << 3);
                    } else {
                        red = static_cast<uint8_t>(pixel >> 16);
                        green = static_cast<uint8_t>(pixel >> 8);
                        blue = static_cast<uint8_t>(pixel);
                    }
                }
                to[3 * x] = red;
                to[3 * x + 1] = green;
                to[3 * x + 2] = blue;
            }
        }
        pixels = converted.data();
        stride = rgbStride;
        break;
    }
    case PNG_PALETTE: {
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
            Report("Bit depth of %d is invalid\nfor color type %d.", bits, job.colourType);
            return 0;
        }
        uint32_t most = 1u << bits;
        if (header->biClrUsed > most) {
            Report("Invalid biClrUsed field value: %d", static_cast<int>(header->biClrUsed));
            return 0;
        }
        uint32_t colours = header->biClrUsed != 0 ? header->biClrUsed : most;
        const uint8_t* table = headerBytes + header->biSize;
        palette.resize(colours);
        for (uint32_t i = 0; i < colours; ++i)
            palette[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
        d.colourType = PNG_COLOR_TYPE_PALETTE;
        d.bitDepth = bits;
        d.palette = palette.data();
        d.paletteCount = static_cast<int>(colours);
        if (job.transparencyCount > 0 && job.paletteTransparency != nullptr) {
            d.transparencyAlpha = job.paletteTransparency;
            d.transparencyCount = std::min(job.transparencyCount, static_cast<int>(colours));
        } else if (job.transparentColour != nullptr) {
            // A palette picture marks its transparent colour by the palette
            // entries of that colour.
            const PngColour16& c = *job.transparentColour;
            int last = -1;
            for (uint32_t i = 0; i < colours; ++i) {
                bool same = palette[i].red == c.red && palette[i].green == c.green && palette[i].blue == c.blue;
                alpha.push_back(same ? 0 : 255);
                if (same)
                    last = static_cast<int>(i);
            }
            if (last >= 0) {
                d.transparencyAlpha = alpha.data();
                d.transparencyCount = last + 1;
            }
        }
        break;
    }
    default:
        Report("Invalid color type: %d", job.colourType);
        return 0;
    }

    if (d.colourType != PNG_COLOR_TYPE_PALETTE && job.transparentColour != nullptr) {
        const PngColour16& c = *job.transparentColour;
        transparent.index = c.index;
        transparent.red = c.red;
        transparent.green = c.green;
        transparent.blue = c.blue;
        transparent.gray = c.grey;
        d.transparentColour = &transparent;
    }

    std::vector<png_text> texts;
    for (int i = 0; i < job.textCount && job.texts != nullptr; ++i) {
        png_text t{};
        t.compression = job.texts[i].compression;
        t.key = const_cast<char*>(job.texts[i].key);
        t.text = const_cast<char*>(job.texts[i].text);
        t.text_length = t.text != nullptr ? std::strlen(t.text) : 0;
        texts.push_back(t);
    }
    d.texts = texts.data();
    d.textCount = static_cast<int>(texts.size());

    // PNG row 0 is the top row, the last one of a bitmap stored bottom up.
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = pixels + (topDown ? y : height - 1 - y) * stride;
    d.rows = rows.data();

    return QuickWritable(job, d) ? WriteQuick(file, job, d) : WriteThroughLibpng(file, job, d);
}

}  // namespace

long PngsEncoded() { return g_encoded.load(std::memory_order_relaxed); }

int DibToPng(const PngJob& job, std::FILE* file)
{
    ++g_encoded;
    try {
        return Write(job, file);
    } catch (const std::bad_alloc&) {
        Report("Couldn't allocate enough memory");
        return 0;
    }
}

void SetPngErrorReporter(PngErrorReporter reporter)
{
    g_reporter = reporter;
}

}  // namespace platform
