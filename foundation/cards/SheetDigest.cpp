#include "foundation/cards/SheetDigest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

// Raised whenever the drawing of a sheet changes: pictures an earlier
// program drew from the same card are then drawn anew.
constexpr uint32_t kSheetDrawing = 1;

// Two lanes of 64 bits, each word multiplied in and shifted down, each lane
// with its own odd constant: a changed word changes both, and no two cards
// of a competition meet by chance in 128 bits.
class Digest {
public:
    void Bytes(const void* data, size_t length)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        Word(length);
        for (; length >= 8; p += 8, length -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            Word(word);
        }
        uint64_t last = 0;
        std::memcpy(&last, p, length);
        Word(last);
    }
    void Text(std::string_view text) { Bytes(text.data(), text.size()); }
    template <typename T>
    void Value(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof value);
        Word(word);
    }
    std::string Hex() const
    {
        char text[33];
        std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(Final(m_a)),
                      static_cast<unsigned long long>(Final(m_b)));
        return text;
    }

private:
    void Word(uint64_t word)
    {
        m_a = Mix(m_a ^ word, 0x9E3779B97F4A7C15ull);
        m_b = Mix(m_b + word, 0xC2B2AE3D27D4EB4Full);
    }
    static uint64_t Mix(uint64_t h, uint64_t odd)
    {
        h *= odd;
        return h ^ (h >> 31);
    }
    static uint64_t Final(uint64_t h)
    {
        h = Mix(h, 0xFF51AFD7ED558CCDull);
        return Mix(h, 0xC4CEB9FE1A85EC53ull);
    }
    uint64_t m_a = 0x243F6A8885A308D3ull;
    uint64_t m_b = 0x13198A2E03707344ull;
};

}  // namespace

std::string SheetDigest(const CardPrintSettings& settings, const PrintCard& card, int sheet, int width, int height)
{
    Digest d;
    d.Value(kSheetDrawing);
    d.Value(sheet);
    d.Value(width);
    d.Value(height);

    // The settings a sheet shows or is laid out by. The document's name,
    // the dialog and the output folder reach no pixel.
    d.Value(settings.trueSize);
    for (const std::string* text : {&settings.language, &settings.headerA, &settings.headerB, &settings.headerC,
                                    &settings.headerD, &settings.footer1, &settings.footer2, &settings.decimalSign,
                                    &settings.titlePrefix})
        d.Text(*text);
    d.Value(settings.layout);
    d.Value(settings.margin);
    d.Value(settings.seriesPerSheet);
    d.Value(settings.greyBlack);
    d.Bytes(settings.zoomLevels.data(), settings.zoomLevels.size());
    for (const std::string& caption : settings.captions)
        d.Text(caption);
    d.Value(settings.startNumberMode);

    // Every field of the card but the link to the next one, field by field:
    // the padding between them holds whatever it holds.
    d.Value(card.lane);
    d.Value(card.relay);
    for (const char* text : {card.name, card.club, card.cls, card.category})
        d.Bytes(text, PrintCard::kTextSize);
    d.Value(card.targetType);
    d.Value(card.bulletRadius);
    d.Value(card.scaleDenominator);
    d.Value(card.scaleNumerator);
    d.Value(card.reserved);
    d.Value(card.equipment);
    d.Value(card.startScore);
    d.Bytes(card.valueSystem, sizeof card.valueSystem);
    d.Bytes(card.shotCount, sizeof card.shotCount);
    d.Bytes(card.seriesSum, sizeof card.seriesSum);
    d.Bytes(card.runningTotal, sizeof card.runningTotal);
    d.Bytes(card.seriesTarget, sizeof card.seriesTarget);
    d.Bytes(card.seriesName, sizeof card.seriesName);
    d.Bytes(card.matchSeries, sizeof card.matchSeries);
    d.Value(card.totalSum);
    d.Value(card.totalShots);
    for (const PrintShot& shot : card.shots) {
        d.Value(shot.series);
        d.Value(shot.number);
        d.Value(shot.notCounted);
        d.Value(shot.run);
        d.Value(shot.value);
        d.Value(shot.x);
        d.Value(shot.y);
        d.Value(shot.time);
    }
    d.Value(card.shotEntries);
    d.Value(card.showTimes);
    d.Value(card.resultState);
    d.Bytes(card.comment, sizeof card.comment);
    d.Value(card.reserved2);
    return d.Hex();
}
