#include "results/data/ImportSource.h"

#include <cstdio>
#include <limits>
#include <vector>

namespace results {

ImportRead CImportSource::Open(const std::string& systemPath, int64_t limit)
{
    m_file.Close();
    m_size = 0;
    m_read = 0;
    m_limit = limit;
    if (m_file.OpenExisting(systemPath, platform::NativeFile::Access::Read) != 0)
        return ImportRead::CannotOpen;
    m_size = m_file.Size();
    if (m_size < 0) {
        m_file.Close();
        return ImportRead::CannotOpen;
    }
    return m_size > limit ? ImportRead::TooLarge : ImportRead::Done;
}

ImportRead CImportSource::ReadAll(const std::function<bool(std::string_view block)>& take, int64_t upTo)
{
    m_read = 0;
    if (!m_file.IsOpen())
        return ImportRead::CannotOpen;
    std::vector<char> block(kBlock);
    for (;;) {
        size_t want = block.size();
        if (upTo >= 0 && upTo - m_read < static_cast<int64_t>(want))
            want = static_cast<size_t>(upTo - m_read);
        if (want == 0)
            return ImportRead::Done;
        const long got = m_file.ReadAt(block.data(), want, m_read);
        if (got < 0)
            return ImportRead::ReadError;
        if (got == 0)
            return ImportRead::Done;
        // A file still being written grows while read: never past the limit.
        if (m_read + got > m_limit)
            return ImportRead::TooLarge;
        m_read += got;
        if (!take({block.data(), static_cast<size_t>(got)}))
            return ImportRead::Stopped;
    }
}

int64_t ImportNumber(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string MegabytesText(int64_t bytes)
{
    const int64_t tenths = (bytes * 10 + (1 << 20) / 2) / (1 << 20);
    char text[40];
    std::snprintf(text, sizeof text, "%lld,%lld MB", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
    return text;
}

}  // namespace results
