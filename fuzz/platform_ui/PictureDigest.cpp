// Any bytes as a picture file of the web folder (anyone may put one there):
// looking for the digest it carries never reads past the file nor fails
// badly, and what it finds is a text the file holds, between its head and
// its first image data.
#include "platform/ui/draw/BitmapDC.h"
#include "fuzz/FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::ScratchFolder folder("fuzz_PictureDigest");
    const std::string path = folder.File("Felt_1_1.png");
    if (!fuzz::WriteWholeFile(path, data, size))
        return 0;
    const std::string digest = platform::CBitmapDC::StoredDigest(path);
    if (!digest.empty()) {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        fuzz::Check(bytes.find("Picture digest" + std::string(1, '\0') + digest) != std::string_view::npos);
        fuzz::Check(bytes.ends_with(std::string_view("\0\0\0\0IEND\xAE\x42\x60\x82", 12)));
    }
    return 0;
}
