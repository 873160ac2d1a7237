#pragma once
// Test archives made in the test's own process: each entry as the test
// spells it (any name, date, method, attributes and the UTF-8 mark) through
// the zip half of the library the backup writer uses, which checks nothing,
// so an archive may hold what no careful writer would put in one. A test
// that needs a damaged archive makes a sound one and spoils its bytes with
// the offsets below.
#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bvtest {

struct ZipItem {
    std::string name;  // the bytes the archive lists
    std::string data;
    bool deflated = false;
    std::array<int, 6> date = {2024, 1, 1, 12, 0, 0};  // year, month, day, hour, minute, second
    uint32_t external = 0600u << 16;                    // a Unix mode in the high half, DOS bits below
    int madeBy = (3 << 8) | 20;                         // made on Unix, zip 2.0
    bool utf8 = false;                                  // the name marked as UTF-8
};

// Writes an archive of the items in their order; an empty list makes an
// empty archive (no entry, only the end record).
inline void MakeZip(const std::string& path, const std::vector<ZipItem>& items)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr) << path;
    for (const ZipItem& item : items) {
        zip_fileinfo info {};
        info.tmz_date.tm_year = static_cast<uInt>(item.date[0]);
        info.tmz_date.tm_mon = static_cast<uInt>(item.date[1] - 1);
        info.tmz_date.tm_mday = static_cast<uInt>(item.date[2]);
        info.tmz_date.tm_hour = static_cast<uInt>(item.date[3]);
        info.tmz_date.tm_min = static_cast<uInt>(item.date[4]);
        info.tmz_date.tm_sec = static_cast<uInt>(item.date[5]);
        info.external_fa = item.external;
        const int method = item.deflated ? Z_DEFLATED : 0;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, static_cast<uLong>(item.madeBy), item.utf8 ? 0x800 : 0, 0),
                  ZIP_OK)
            << item.name;
        ASSERT_EQ(zipWriteInFileInZip(zip, item.data.data(), static_cast<unsigned>(item.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

inline std::string ZipBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void SetZipBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the k-th (from 0) directory entry starts; npos when there is none.
inline size_t CentralEntryAt(const std::string& bytes, int k)
{
    size_t at = std::string::npos;
    for (int i = 0; i <= k; ++i) {
        at = bytes.find(std::string("PK\x01\x02", 4), at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos)
            break;
    }
    return at;
}

// Numbers in an archive are little-endian, 2, 4 or 8 bytes wide.
inline uint32_t GetLe(const std::string& bytes, size_t at, int width)
{
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

inline void PutLe(std::string& bytes, size_t at, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string Le(uint64_t value, int width)
{
    std::string bytes(static_cast<size_t>(width), '\0');
    PutLe(bytes, 0, value, width);
    return bytes;
}

// Where the k-th entry's data starts: past its local header, found through
// the directory.
inline size_t EntryDataAt(const std::string& bytes, int k)
{
    const size_t central = CentralEntryAt(bytes, k);
    const size_t local = GetLe(bytes, central + 42, 4);
    return local + 30 + GetLe(bytes, local + 26, 2) + GetLe(bytes, local + 28, 2);
}

// The checksum an entry carries (bit by bit: test archives are small).
inline uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace bvtest
