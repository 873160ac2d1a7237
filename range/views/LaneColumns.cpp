#include "range/views/LaneColumns.h"

#include "foundation/settings/LanguageTable.h"
#include "foundation/targets/TargetTypes.h"
#include "platform/system/Codepage.h"

#include <algorithm>
#include <array>

namespace LaneColumns {
namespace {

// The further columns of views 1 to 6, from position 4 on.
const std::array<std::vector<uint8_t>, kLastView> kViewCodes = {{
    {kName, kClub, kClass, kCategory, kTotal, kStatusText},
    {kClass, kCategory, kProgram, kSensitivity, kTargetType, kBand},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kSeriesSum, kTotal},
    {kName, kSeriesSum, kTotal, kPlace},
    {kSeriesSum, kTotal, kClass, kLiftProne, kLiftKneel, kLiftStand},
    {},
}};

// The columns each view is for (the custom view: its own column).
const std::array<std::vector<uint8_t>, kLastView> kViewIsFor = {{
    {kName},
    {kProgram, kSensitivity, kTargetType},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    {kSeriesSum, kTotal, kPlace},
    {kLiftProne, kLiftKneel, kLiftStand},
    {},
}};

struct Known {
    uint8_t code;
    const char* key;
    const char* sample;  // UTF-8
    bool right;
};

const Known kKnown[] = {
    {kName, "IDS_LIST_NAME_H4", "Kristine Aleksandersen", false},
    {kClub, "IDS_LIST_NAME_H5", "Gjøvik og Toten Skl", false},
    {kClass, "IDS_LIST_NAME_H6", "Women", false},
    {kCategory, "IDS_LIST_NAME_H7", "KNL", false},
    {kSeriesSum, "IDS_LIST_SHOT_H4", "444.44", true},
    {kTotal, "IDS_LIST_SUM_H5", "1444.44", true},
    {kPlace, "IDS_LIST_SUM_H6", "44", true},
    {kProgram, "IDS_LIST_PROG_H4", "DFS 200/200m", false},
    {kTargetType, "IDS_LIST_PROG_H6", nullptr, false},
    {kSensitivity, "IDS_LIST_PROG_H5", "Egendefinert", false},
    {kBand, "IDS_LIST_PROG_H7", "44/44", false},
    {kLiftProne, "IDS_LIST_HEIS_H6", "X", false},
    {kLiftKneel, "IDS_LIST_HEIS_H7", "X", false},
    {kLiftStand, "IDS_LIST_HEIS_H8", "X", false},
    {kStatusText, "IDS_LIST_NAME_H8", "FINISHED", false},
    {kLane, "IDS_LIST_H0", "X 44", true},
    {kRelay, "IDS_LIST_H1", "4444", true},
    {kShots, "IDS_LIST_H3", "44", true},
    {kSeriesName, "IDS_LIST_H2", "Prøveskudd Nr.1", false},
};

}  // namespace

std::vector<uint8_t> ViewCodes(int view, uint8_t previousAtFour)
{
    std::vector<uint8_t> codes = {kLane, kRelay, kSeriesName, kShots};
    if (view < kFirstView || view > kLastView)
        return codes;
    const std::vector<uint8_t>& more = kViewCodes[static_cast<size_t>(view - 1)];
    codes.reserve(codes.size() + more.size() + 1);
    codes.insert(codes.end(), more.begin(), more.end());
    // The custom view has no columns of its own; it keeps the one it found.
    if (view == 6 && previousAtFour != 0)
        codes.push_back(previousAtFour);
    return codes;
}

bool ShowsPlace(const std::vector<uint8_t>& codes)
{
    for (size_t i = kFixedColumns; i < codes.size(); ++i)
        if (codes[i] == kPlace)
            return true;
    return false;
}

Column ColumnOf(uint8_t code, const ColumnContext& context)
{
    Column c;
    c.code = code;
    auto text = [&](const char* key) { return context.language ? context.language->GetText(key) : std::string(); };
    if (IsShot(code)) {
        c.header = std::to_string(code);
        c.sample = "10,44*";
        c.right = true;
        return c;
    }
    for (const Known& k : kKnown) {
        if (k.code != code)
            continue;
        const char* key = k.key;
        if (code == kRelay && context.startNumbers)
            key = "IDS_LIST_H1B";
        c.header = text(key);
        c.sample = k.sample ? platform::Ansi(k.sample) : std::string();
        c.right = k.right;
        break;
    }
    if (code == kTargetType && context.types)
        c.sample = context.types->GetName(255);
    // Without band motors the band settings mean nothing: the column goes.
    if (code == kBand && !context.motor) {
        c.header.clear();
        c.sample.clear();
    }
    return c;
}

int ColumnWidth(const Column& column, const std::function<int(std::string_view)>& textWidth)
{
    if (column.code == kLane)
        return kLaneWidth;
    if (column.header.empty())
        return 0;
    return std::max(textWidth(column.header) + 12, textWidth(column.sample) + 3);
}

std::string HeaderIn(const std::string& header, int width, const std::function<int(std::string_view)>& textWidth)
{
    const int room = width - 12;
    if (header.empty() || textWidth(header) <= room)
        return header;
    for (size_t n = header.size() - 1; n >= 1; --n) {
        std::string shortened = header.substr(0, n);
        while (!shortened.empty() && (shortened.back() == ' ' || shortened.back() == '.'))
            shortened.pop_back();
        if (shortened.empty())
            continue;
        shortened += '.';
        if (textWidth(shortened) <= room)
            return shortened;
    }
    if (textWidth(header.substr(0, 1)) <= room)
        return header.substr(0, 1);
    return {};
}

bool ViewIsFor(int view, uint8_t code)
{
    if (view < kFirstView || view > kLastView)
        return false;
    // The custom view is for whatever it shows beyond the fixed columns.
    if (view == 6)
        return code != kLane && code != kRelay && code != kSeriesName && code != kShots;
    const std::vector<uint8_t>& own = kViewIsFor[static_cast<size_t>(view - 1)];
    return std::find(own.begin(), own.end(), code) != own.end();
}

std::vector<std::string> ShotShapes(const std::function<std::string(int value)>& valueText)
{
    std::vector<std::string> shapes;
    for (int value = 0; value < 1300; ++value) {
        std::string shape = valueText(value);
        for (char& c : shape)
            if (c >= '0' && c <= '9')
                c = '4';
        if (!shape.empty() && std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

Fitting FitWidths(const std::vector<Column>& columns, const std::vector<int>& widths, const FitRoom& fit,
                  const std::function<int(std::string_view)>& textWidth)
{
    Fitting result{widths, true};
    std::vector<int>& fitted = result.widths;
    const size_t n = std::min(columns.size(), widths.size());
    fitted.resize(n);
    int lastOwn = -1;
    for (size_t i = 0; i < n; ++i)
        if (ViewIsFor(fit.view, columns[i].code))
            lastOwn = static_cast<int>(i);

    // What each column may give: a text column down to a few letters, a
    // number column down to its numbers, a shot column down to its lanes'
    // widest shot text.
    const int fewLetters = textWidth("Mmmmm") + 3;
    const int sliver = textWidth("Mm") + 3;
    int widestShot = 0;
    for (const std::string& shape : fit.shotTexts)
        widestShot = std::max(widestShot, textWidth(shape) + 3);
    std::vector<int> least(n);
    for (size_t i = 0; i < n; ++i) {
        const Column& c = columns[i];
        if (c.code == kLane || fitted[i] == 0)
            least[i] = fitted[i];
        else if (IsShot(c.code) && widestShot > 0)
            least[i] = std::min(fitted[i], widestShot);
        else if (c.right)
            least[i] = std::min(fitted[i], textWidth(c.sample) + 3);
        else
            least[i] = std::min(fitted[i], fewLetters);
    }
    const bool hideable = fit.hideNames;
    auto sum = [&](const std::vector<int>& w, size_t end) {
        int total = 0;
        for (size_t i = 0; i < end; ++i)
            total += w[i];
        return total;
    };
    // The whole view when it can fit at all; else the part up to the last
    // column the view is for, the rest standing beyond the edge.
    std::vector<int> leastOfAll = least;
    if (hideable)
        for (size_t i = 0; i < n; ++i)
            if (!columns[i].right && !ViewIsFor(fit.view, columns[i].code))
                leastOfAll[i] = 0;
    const size_t end = sum(leastOfAll, n) <= fit.room || lastOwn < 0 ? n : static_cast<size_t>(lastOwn) + 1;
    int excess = sum(fitted, end) - fit.room;

    enum class Gives { OtherTexts, Numbers, OwnTexts, OtherTextsWhole };
    for (Gives stage : {Gives::OtherTexts, Gives::Numbers, Gives::OwnTexts, Gives::OtherTextsWhole}) {
        if (stage == Gives::OtherTextsWhole && !hideable)
            break;
        auto gives = [&](size_t i) {
            const bool own = ViewIsFor(fit.view, columns[i].code);
            switch (stage) {
            case Gives::OtherTexts:
            case Gives::OtherTextsWhole: return !columns[i].right && !own;
            case Gives::Numbers: return columns[i].right;
            case Gives::OwnTexts: return !columns[i].right && own;
            }
            return false;
        };
        auto floor = [&](size_t i) { return stage == Gives::OtherTextsWhole ? 0 : least[i]; };
        if (stage == Gives::OtherTextsWhole) {
            // What is left of a name must still read as its first letters; a
            // sliver of a column reads as nothing but looks like a fault, so
            // it goes whole. The widest gives first.
            std::vector<size_t> order;
            for (size_t i = 0; i < end; ++i)
                if (gives(i) && fitted[i] > 0)
                    order.push_back(i);
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fitted[a] > fitted[b]; });
            for (size_t i = 0; i < order.size() && excess > 0; ++i) {
                int& w = fitted[order[i]];
                const int give = w - std::min(excess, w) < sliver ? w : excess;
                w -= give;
                excess -= give;
            }
            continue;
        }
        // The widest gives first, a pixel at a time, so that one long name
        // gives before the short ones and columns alike (the ten shots) stay
        // alike.
        while (excess > 0) {
            size_t widest = end;
            for (size_t i = 0; i < end; ++i)
                if (gives(i) && fitted[i] > floor(i) && (widest == end || fitted[i] > fitted[widest]))
                    widest = i;
            if (widest == end)
                break;
            --fitted[widest];
            --excess;
        }
    }
    result.inSight = lastOwn < 0 || sum(fitted, static_cast<size_t>(lastOwn) + 1) <= fit.room;
    return result;
}

}  // namespace LaneColumns
