// bvtool dump: a record file (.bvd, .bvc) as it lies on the disk: the header
// and every record in hex, with the text beside it readable.
#include "Command.h"

#include "foundation/files/BVFileEx.h"
#include "platform/system/Codepage.h"
#include "platform/files/FileSystem.h"

#include <cstdio>
#include <cstring>

namespace bvtool {
namespace {

// One byte of the text column: letters of the code page as themselves,
// control bytes and undefined ones as '.'.
std::string Readable(unsigned char c)
{
    // Bytes below 0x20 and 0x7F print as '.'; from 0x80 up, every byte prints except the five
    // listed here.
    bool printable = (c >= 0x20 && c < 0x7F) || c >= 0xA0 ||
                     (c >= 0x80 && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D);
    // Each printable byte is passed through ToScreen on its own, so the text column gets one
    // converted character per byte.
    return printable ? ToScreen(std::string(1, static_cast<char>(c))) : ".";
}

// Prints length bytes starting at index from, 16 per line; the caller must keep from + length
// within bytes. For length 20 there are two lines, and the second shows 4 bytes followed by 12
// empty slots.
void DumpBytes(const std::string& bytes, size_t from, size_t length)
{
    for (size_t line = 0; line < length; line += 16) {
        // The offset counts from the start of this block, not from the start of the file.
        std::printf("  %04zx ", line);
        std::string text;
        for (size_t i = line; i < line + 16; ++i) {
            if (i < length) {
                unsigned char c = static_cast<unsigned char>(bytes[from + i]);
                std::printf(" %02x", c);
                text += Readable(c);
            } else {
                // Three spaces take the place of each missing byte, so the text column of a short
                // last line stays in line with the lines above.
                std::printf("   ");
            }
        }
        std::printf("  %s\n", text.c_str());
    }
}

int RunDump(const Args& args)
{
    if (args.size() != 1)
        return Fail("usage: bvtool dump FILE");
    std::string bytes;
    if (!platform::ReadWholeFile(ToFile(args[0]), bytes))
        return Fail("cannot read " + args[0]);
    RecordFileHeader header;
    // The size check comes first, so the memcpy below never reads past the end of the buffer.
    if (bytes.size() < sizeof header)
        return Fail(args[0] + " is too short for a record file header (" + std::to_string(bytes.size()) + " bytes)");
    // The raw bytes are copied into the struct, so RecordFileHeader must match the file's layout
    // byte for byte.
    std::memcpy(&header, bytes.data(), sizeof header);
    std::printf("file: %s\n", args[0].c_str());
    std::printf("change counter: %d\n", header.changeCounter);
    std::printf("record size: %d\n", header.recordSize);
    std::printf("version: %d\n", header.version);
    // Flushing here means the header lines are already out before any failure message that
    // follows.
    std::fflush(stdout);
    // A record size of zero or less would make the division below meaningless.
    if (header.recordSize <= 0)
        return Fail("record size " + std::to_string(header.recordSize) + ": the records cannot be told apart");
    size_t size = static_cast<size_t>(header.recordSize);
    // For example, 250 bytes after the header with a record size of 100 give 2 records and 50
    // stray bytes.
    size_t count = (bytes.size() - sizeof header) / size;
    size_t stray = (bytes.size() - sizeof header) % size;
    std::printf("records: %zu\n", count);
    if (stray)
        std::printf("stray bytes after the last record: %zu\n", stray);
    for (size_t n = 0; n < count; ++n) {
        size_t at = sizeof header + n * size;
        // Records are numbered from 1, and the offset counts from the start of the file.
        std::printf("\nrecord %zu (offset %zu)\n", n + 1, at);
        DumpBytes(bytes, at, size);
    }
    if (stray) {
        std::printf("\nstray bytes (offset %zu)\n", sizeof header + count * size);
        DumpBytes(bytes, sizeof header + count * size, stray);
    }
    return 0;
}

// Register runs during static initialisation; the bool exists only so that the call is made.
[[maybe_unused]] const bool registeredDump = Register(
    {"dump", "bvtool dump FILE",
     "shows a record file (.bvd, .bvc): header, then every record in hex with its text", &RunDump});

}  // namespace
}  // namespace bvtool
