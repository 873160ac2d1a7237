#pragma once
// A zlib stream of bytes that are mostly long runs of one value, such as the
// rows of a card picture: white, with thin grey drawing. Each run becomes
// copies of the byte before it, everything else stays as it is, all in one
// block of deflate's fixed codes. Packing that looks for nothing but runs
// is found by scanning eight bytes at a time, several times faster than the
// compression library's own run strategy, for files a little larger.
#include <cstddef>
#include <vector>

namespace platform {

// Replaces `out` with the zlib stream (header, one deflate block, check sum)
// of the size bytes at raw; any reader of zlib streams unpacks it.
void PackRuns(const unsigned char* raw, size_t size, std::vector<unsigned char>& out);

}  // namespace platform
