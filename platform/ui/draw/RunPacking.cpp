#include "platform/ui/draw/RunPacking.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Deflate's fixed code of each literal and length symbol (0-287), its bits
// turned round for the stream's least-significant-first order.
struct Code {
    uint16_t bits;
    uint8_t length;
};

uint16_t Reversed(unsigned value, int length)
{
    unsigned out = 0;
    for (int i = 0; i < length; ++i)
        out |= ((value >> i) & 1u) << (length - 1 - i);
    return static_cast<uint16_t>(out);
}

std::array<Code, 288> FixedCodes()
{
    std::array<Code, 288> codes{};
    for (unsigned s = 0; s < 288; ++s) {
        if (s < 144)
            codes[s] = {Reversed(0x30 + s, 8), 8};
        else if (s < 256)
            codes[s] = {Reversed(0x190 + (s - 144), 9), 9};
        else if (s < 280)
            codes[s] = {Reversed(s - 256, 7), 7};
        else
            codes[s] = {Reversed(0xC0 + (s - 280), 8), 8};
    }
    return codes;
}

// A copy of length 3 to 258 at distance 1: its symbol's code with the extra
// bits behind it, and the distance code 0 (five zero bits).
struct Copy {
    uint32_t bits;
    uint8_t length;
};

std::array<Copy, 259> CopyCodes(const std::array<Code, 288>& codes)
{
    static constexpr uint16_t kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint8_t kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<Copy, 259> copies{};
    for (int length = 3; length <= 258; ++length) {
        int i = 28;
        while (kBase[i] > length)
            --i;
        const Code& symbol = codes[static_cast<size_t>(257 + i)];
        const uint32_t extra = static_cast<uint32_t>(length - kBase[i]);
        copies[static_cast<size_t>(length)] = {
            symbol.bits | (extra << symbol.length),  // then the distance's five zero bits
            static_cast<uint8_t>(symbol.length + kExtra[i] + 5)};
    }
    return copies;
}

class BitWriter {
public:
    explicit BitWriter(unsigned char* at) : m_at(at) {}
    void Put(uint32_t bits, int length)
    {
        m_buffer |= static_cast<uint64_t>(bits) << m_count;
        m_count += length;
        if (m_count >= 32) {
            const uint32_t word = static_cast<uint32_t>(m_buffer);
            for (int i = 0; i < 4; ++i)
                *m_at++ = static_cast<unsigned char>(word >> (8 * i));
            m_buffer >>= 32;
            m_count -= 32;
        }
    }
    // Out to the byte boundary; where the stream ends.
    unsigned char* Finish()
    {
        while (m_count > 0) {
            *m_at++ = static_cast<unsigned char>(m_buffer);
            m_buffer >>= 8;
            m_count -= 8;
        }
        return m_at;
    }

private:
    unsigned char* m_at;
    uint64_t m_buffer = 0;
    int m_count = 0;
};

// The stream's check sum (Adler-32) kept as the bytes are packed: a run
// adds to it at once, where going over the bytes again took as long as
// finding the runs. The two sums are brought down to the modulus only every
// few megabytes: a run adds to them by a multiply, not by the divisions of
// taking the modulus, and 64 bits hold what that many bytes can add.
class RunningSum {
public:
    void Byte(unsigned value)
    {
        m_a += value;
        m_b += m_a;
        if (++m_unreduced == kReduceEvery)
            Reduce();
    }
    // `count` more bytes of `value`: a grows by count x value, b by count x
    // a and value x (1 + 2 + ... + count).
    void Run(unsigned value, uint64_t count)
    {
        if (count == 0)
            return;
        if (count <= kReduceEvery - m_unreduced) {
            m_b += count * m_a + value * (count * (count + 1) / 2);
            m_a += count * value;
            m_unreduced += count;
            if (m_unreduced == kReduceEvery)
                Reduce();
            return;
        }
        // A run of megabytes: counted by the modulus.
        Reduce();
        const uint64_t n = count % kBase;
        const uint64_t triangle = (count % (2 * kBase)) * ((count + 1) % (2 * kBase)) / 2 % kBase;
        m_b = (m_b + n * m_a + value * triangle) % kBase;
        m_a = (m_a + n * value) % kBase;
    }
    uint32_t Sum()
    {
        Reduce();
        return static_cast<uint32_t>(m_b << 16 | m_a);
    }

private:
    static constexpr uint64_t kBase = 65521;
    // From sums below the modulus, this many bytes raise a to below 2^31 and
    // b to below 2^52 (255 x 2^22 x 2^22 / 2, and 2^22 x 65520): far from 2^64.
    static constexpr uint64_t kReduceEvery = uint64_t{1} << 22;
    void Reduce()
    {
        m_a %= kBase;
        m_b %= kBase;
        m_unreduced = 0;
    }
    uint64_t m_a = 1;
    uint64_t m_b = 0;
    uint64_t m_unreduced = 0;
};

// How many bytes from `from` on (before `end`) equal `value`.
size_t RunLength(const unsigned char* from, const unsigned char* end, unsigned char value)
{
    const uint64_t eight = 0x0101010101010101ull * value;
    const unsigned char* p = from;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (const uint64_t differs = word ^ eight; differs != 0)
            return static_cast<size_t>(p - from) + static_cast<size_t>(__builtin_ctzll(differs) / 8);
        p += 8;
    }
    while (p < end && *p == value)
        ++p;
    return static_cast<size_t>(p - from);
}

}  // namespace

void PackRuns(const unsigned char* raw, size_t size, std::vector<unsigned char>& out)
{
    static const std::array<Code, 288> kCodes = FixedCodes();
    static const std::array<Copy, 259> kCopies = CopyCodes(kCodes);
    // At most nine bits a byte, the header, the block's own bits and the sum.
    // Kept from stream to stream and never shrunk: made larger again, the
    // vector would clear a megabyte each time.
    thread_local std::vector<unsigned char> room;
    if (room.size() < size + size / 8 + 16)
        room.resize(size + size / 8 + 16);
    unsigned char* at = room.data();
    *at++ = 0x78;  // deflate, a window of 32 KB
    *at++ = 0x01;  // the fastest level; header check sum
    BitWriter bits(at);
    bits.Put(0b011, 3);  // the last block, fixed codes
    const unsigned char* p = raw;
    const unsigned char* end = raw + size;
    RunningSum sum;
    while (p < end) {
        const unsigned char value = *p++;
        bits.Put(kCodes[value].bits, kCodes[value].length);
        size_t run = RunLength(p, end, value);
        p += run;
        sum.Byte(value);
        sum.Run(value, run);
        while (run >= 3) {
            const size_t length = run < 258 ? run : 258;  // what stays below 3 goes as literals
            bits.Put(kCopies[length].bits, kCopies[length].length);
            run -= length;
        }
        for (; run > 0; --run)
            bits.Put(kCodes[value].bits, kCodes[value].length);
    }
    bits.Put(kCodes[256].bits, kCodes[256].length);  // end of block
    at = bits.Finish();
    const uint32_t check = sum.Sum();
    for (int shift = 24; shift >= 0; shift -= 8)
        *at++ = static_cast<unsigned char>(check >> shift);
    out.assign(room.data(), at);
}

}  // namespace platform
