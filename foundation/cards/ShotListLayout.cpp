/*
 * Lays out a shot log: it plans the page and height of every head, series heading and row, and
 * builds the texts of each row from its shot record. ShotListSettings carries the captions and
 * remark texts, with defaults from its constructor and titles from SetTitles. PageOf fixes margins
 * and column edges from the paper size and printer offsets, and Headings, HeadingTenths and
 * HeadingInRoom fit the column captions between those edges. PlanOf groups the rows by series, and
 * Row takes the slot, series, row number and first slot that a planned row carries; heights are in
 * tenths of a millimetre.
 */
#include "foundation/cards/ShotListLayout.h"

#include "foundation/comp/RunNumber.h"

#include "foundation/text/TextUtil.h"
#include "platform/system/Codepage.h"
#include "platform/system/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// ShotRecord flags the log reads beyond those CDataComp names.
constexpr uint16_t kFlagHardware = 0x0020;    // hardware data in the target data byte
// Row prefixes the band number with ">" when this flag is set.
constexpr uint16_t kFlagBandMarker = 0x0100;
// Row adds the small-advance remark when this flag is set.
constexpr uint16_t kFlagShortAdvance = 0x0200;

constexpr int kRowStep = 35;       // 3.5 mm
constexpr int kHeadingGap = 17;    // 1.7 mm before a series heading
constexpr int kFirstRow = 275;     // 27.5 mm: below the head

}  // namespace

// Defaults for every caption and remark text; series 1 to 20 get "Serie" names, which SeriesName
// returns unless they are emptied.
ShotListSettings::ShotListSettings()
{
    documentName = "Log";
    valueCaption = "Val";
    xCaption = "X";
    yCaption = "Y";
    temperatureCaption = platform::Ansi("°C");
    sensorCaption = "A:B:C:D";
    timeCaption = "Time";
    commentCaption = "Comment";
    hardwareCaption = "HW";
    bandCaption = "Band";
    turnCaption = "Turn";
    turnedText = "Turned";
    shotAtCaption = "Shot at";
    dateCaption = "Date";
    relayCaption = "Relay";
    laneCaption = "Lane";
    manualText = "Gen";
    simulatedText = "Sim";
    frameText = "Frameshot";
    smallAdvanceText = "Small advance";
    pressureTexts = {"Wrong pressure", "Suspicius pressure", "Not optimal pressure"};
    resultTexts = {"DNF", "DNS", "DSQ", "NOE"};
    decimalSign = ".";
    for (int s = 1; s <= 20; ++s)
        seriesNames[s - 1] = platform::StringFormat("Serie %d", s);
}

// Fills the five head texts in argument order.
void ShotListSettings::SetTitles(std::string_view competition, std::string_view date, std::string_view owner,
                                 std::string_view rangeName, std::string_view target)
{
    headText1 = competition;
    headText2 = date;
    headText3 = owner;
    headText4 = rangeName;
    headText5 = target;
}

// A series outside 1 to kSeriesNames, or one whose name was emptied, shows its bare number.
std::string ShotListSettings::SeriesName(int series) const
{
    if (series < 1 || series > kSeriesNames)
        return platform::StringFormat("%d", series);
    if (seriesNames[series - 1].empty())
        return platform::StringFormat("%d", series);
    return seriesNames[series - 1];
}

namespace ShotListLayout {

// The left margin m is 150 minus the printer offset ox, and 5 once ox reaches 156; the top t is
// 150 minus oy, and 0 once oy reaches 151. Landscape pages hold 45 rows and portrait pages 68.
// Column edges x[0] to x[13] add up kWidths scaled by k from F, with the sum kept in double and
// each edge cut separately, so rounding does not pile up across columns.
Page PageOf(int width, int height, int ox, int oy)
{
    Page page;
    page.W = width - 10;
    page.H = height - 10;
    page.m = ox < 156 ? 150 - ox : 5;
    page.t = oy < 151 ? 150 - oy : 0;
    page.F = page.m + 10;
    page.landscape = page.H < page.W;
    page.rowsPerPage = page.landscape ? 45 : 68;
    double k = static_cast<double>(page.W - page.F) / (page.F + 935);
    double x = page.F + kWidths[0] * k;
    page.x[0] = static_cast<int>(x);
    for (int i = 1; i <= 13; ++i) {
        x += kWidths[i] * k;
        page.x[i] = static_cast<int>(x);
    }
    return page;
}

// Each heading has a position and the room it may fill. Most use their column edge x[i], with room
// back to the previous edge less 1 mm. The date and comment headings start 2 mm past their
// column's left edge, and the comment's room runs to the page width.
std::vector<Heading> Headings(const ShotListSettings& settings, const Page& page)
{
    constexpr int kGap = 10;  // 1 mm between two headings
    const auto& x = page.x;
    const int dateLeft = x[5] + 20;
    const int commentLeft = x[12] + 20;
    // The value has the number column beside it, which has no heading.
    return {
        {settings.valueCaption, x[2], true, x[2] - x[0]},
        {settings.xCaption, x[3], true, x[3] - x[2] - kGap},
        {settings.yCaption, x[4], true, x[4] - x[3] - kGap},
        {"R", x[5], true, x[5] - x[4] - kGap},
        // The date and time columns share one heading.
        {settings.dateCaption, dateLeft, false, x[7] - dateLeft - kGap},
        {settings.turnCaption, x[8], true, x[8] - x[7] - kGap},
        {settings.temperatureCaption, x[9], true, x[9] - x[8] - kGap},
        {settings.sensorCaption, x[10], true, x[10] - x[9] - kGap},
        {settings.hardwareCaption, x[11], true, x[11] - x[10] - kGap},
        {settings.bandCaption, x[12], true, x[12] - x[11] - kGap},
        {settings.commentCaption, commentLeft, false, page.W - commentLeft},
    };
}

// Steps the size down by 5 tenths from largest and returns the first size at which every heading
// fits its room. If none fits above smallest, smallest is returned untested: with 100 and 60 it
// tries 100, 95 … 65 and then gives 60.
int HeadingTenths(const std::vector<Heading>& headings, int largest, int smallest,
                  const std::function<int(std::string_view, int)>& width)
{
    constexpr int kStep = 5;
    for (int tenths = largest; tenths > smallest; tenths -= kStep) {
        const bool all = std::all_of(headings.begin(), headings.end(),
                                     [&](const Heading& h) { return width(h.text, tenths) <= h.room; });
        if (all)
            return tenths;
    }
    return smallest;
}

// Cuts characters off the end until the text fits; a heading with no room comes back empty.
std::string HeadingInRoom(const Heading& heading, const std::function<int(std::string_view text)>& width)
{
    std::string_view text = heading.text;
    while (!text.empty() && width(text) > heading.room)
        text.remove_suffix(1);
    return std::string(text);
}

// Scales micrometres and rounds them to whole micrometres, printed as millimetres with three
// decimals. The sign is written apart so the fraction stays positive: -1234 at scale 1 gives
// "-1.234" and 5 gives "0.005".
std::string Millimetres(int micrometres, double scale, std::string_view sign)
{
    long v = std::lround(micrometres * scale);
    std::string s(sign);
    if (v < 0)
        return platform::StringFormat("-%ld%s%03ld", -v / 1000, s.c_str(), -v % 1000);
    return platform::StringFormat("%ld%s%03ld", v / 1000, s.c_str(), v % 1000);
}

// A shot is listed under the series it counts in, taken from the low seven bits, or under the
// series it was fired in when it counts in none.
int ListedSeries(const ShotRecord& shot)
{
    int counting = shot.countingSeries & 0x7F;
    return counting != 0 ? counting : shot.series & 0x7F;
}

// Texts of one log row for the shot in slot, listed as row r of series n; first is the slot of the
// series' first row, which mode 2 uses for the run number.
RowTexts Row(const ShotListSettings& settings, const CDataComp& values, const CardRecord& card,
             const ShotListRecord& list, int slot, int n, int r, int first)
{
    const ShotRecord& shot = list.shots[slot];
    const std::string sign = settings.decimalSign;
    RowTexts row;
    row.mark = shot.countingSeries != 0 ? "[X]" : "[  ]";
    row.number = platform::StringFormat("%2d", r);
    int fired = shot.series & 0x7F;
    // A shot listed under a series other than the one it was fired in gets up to eight characters
    // of its fired series' name after its number.
    if (fired != n)
        row.number += " " + settings.SeriesName(fired).substr(0, 8);

    std::string value;
    values.ValueText(shot.value, card.valueSystem, value);
    bool marked = (shot.flags & CDataComp::kFlagMarked) != 0;
    row.value = settings.mode == 1 && marked ? "[" + value + "]" : value;

    row.coordinates = (shot.flags & CDataComp::kFlagNoCoordinates) == 0;
    // Century and two-digit year join into four digits, e.g. 20 and 5 give "2005".
    row.date = platform::StringFormat("%d%02d.%02d.%02d", shot.century, shot.year, shot.month, shot.day);
    row.time = platform::StringFormat("%02d:%02d:%02d%s%02d", shot.hour, shot.minute, shot.second, sign.c_str(), shot.hundredths);
    // Without coordinates the row ends here with only the copied and manual remarks, leaving the
    // position, turn, temperature, sensor, hardware and band texts empty.
    if (!row.coordinates) {
        if (shot.flags & CDataComp::kFlagCopied)
            row.remarks += platform::StringFormat("%s (%d) ", settings.copiedText.c_str(), shot.data41);
        row.remarks += settings.manualText + " ";
        return row;
    }
    row.x = Millimetres(shot.x, settings.distanceScale, sign);
    row.y = Millimetres(shot.y, settings.distanceScale, sign);
    row.radius = Millimetres(shot.radius, settings.distanceScale, sign);

    // shotAt is written from its absolute value; each mode below shows the sign in its own way,
    // and mode 1 always shows a minus.
    int v = shot.shotAt;
    std::string time;
    CTextUtil::FormatTime(time, std::abs(v), 100, sign);
    bool turned = false;
    switch (settings.mode) {
    case 1:
        row.turn = "-" + time;
        turned = marked;
        break;
    case 2: {
        // Run number of this shot against the series' first shot; a row with no first slot
        // compares the shot with itself.
        int a = shot.data44, b = first >= 0 ? list.shots[first].data44 : a;
        row.turn = platform::StringFormat("%d", RunNumber(a, b));
        break;
    }
    case 129:
        row.turn = platform::StringFormat("%02d: %s%s", shot.data44 & 127, v < 0 ? "-" : "", time.c_str());
        turned = marked;
        break;
    default:
        row.turn = (v < 0 ? "-" : "") + time;
        break;
    }
    bool hardware = (shot.flags & kFlagHardware) != 0;
    // Temperature is printed in whole degrees, cut from hundredths; there is none from 12700 on or
    // for hardware data.
    if (!hardware && shot.temperature < 12700)
        row.temperature = platform::StringFormat("%d", shot.temperature / 100) + platform::Ansi("°C");
    // 255 marks a sensor without a reading. Sensor A alone prints one value, a missing D prints
    // three and otherwise all four print; no reading from A prints nothing.
    if (shot.sensorA != 255) {
        if (shot.sensorB == 255 && shot.sensorC == 255 && shot.sensorD == 255)
            row.sensors = platform::StringFormat("%3d", shot.sensorA);
        else if (shot.sensorD == 255)
            row.sensors = platform::StringFormat("%3d:%3d:%3d", shot.sensorA, shot.sensorB, shot.sensorC);
        else
            row.sensors = platform::StringFormat("%3d:%3d:%3d:%3d", shot.sensorA, shot.sensorB, shot.sensorC, shot.sensorD);
    }
    // Hardware data shows the low four bits of data17; other shots show data42 and data43 as
    // "a:bb".
    row.hardware = hardware ? platform::StringFormat("%d", shot.data17 & 15) : platform::StringFormat("%d:%02d", shot.data42, shot.data43);
    int band = shot.data45 & 0x7FFF;
    row.band = (shot.flags & kFlagBandMarker) ? platform::StringFormat(">%d", band) : platform::StringFormat("%d", band);

    // Remarks are added in this order, each with a trailing space except the pressure text.
    if (shot.flags & CDataComp::kFlagCopied)
        row.remarks += platform::StringFormat("%s (%d) ", settings.copiedText.c_str(), shot.data41);
    if ((shot.flags & CDataComp::kFlagFromTarget) == 0)
        row.remarks += settings.simulatedText + " ";
    if (turned)
        row.remarks += settings.turnedText + " ";
    if (shot.flags & CDataComp::kFlagFrame)
        row.remarks += settings.frameText + " ";
    if (shot.flags & kFlagShortAdvance)
        row.remarks += settings.smallAdvanceText + " ";
    if (!hardware) {
        // Ratings 75, 50 and 25 pick the first, second and third pressure text; any other rating
        // adds none.
        switch (values.RateSensors(list, slot, card.targetType, card.sensitivity)) {
        case 75:
            row.remarks += settings.pressureTexts[0];
            break;
        case 50:
            row.remarks += settings.pressureTexts[1];
            break;
        case 25:
            row.remarks += settings.pressureTexts[2];
            break;
        default:
            break;
        }
    }
    return row;
}

// Plans series 1 to kMaxSeries in turn, each series' shots in the sequence order gives, up to
// kOrderEnd. The first row opens page 1 with a head line, and a series change adds a heading line
// counted as two rows. Once the counter has passed rowsPerPage, a new page starts with a head line
// and the counter restarts at zero; a series running across the break gets no new heading.
// lastBottom is the y of the last row, and with no rows there are no lines and pages is 1.
Plan PlanOf(const ShotListRecord& list, const uint8_t order[CDataComp::kSlots], int rowsPerPage)
{
    Plan plan;
    int count = 0, y = 0, page = 1, previous = -1;
    bool started = false;
    for (int n = 1; n <= CDataComp::kMaxSeries; ++n) {
        int r = 0, first = -1;
        for (int i = 0; i < CDataComp::kSlots && order[i] != CDataComp::kOrderEnd; ++i) {
            int slot = order[i];
            // Slot numbers from kSlots up are skipped, as are shots listed under another series.
            if (slot >= CDataComp::kSlots || ListedSeries(list.shots[slot]) != n)
                continue;
            int c = count;
            count = c + 1;
            if (c > rowsPerPage) {
                ++page;
                count = 0;
                plan.lines.push_back({Line::kHead, page, 0, n, -1, 0, -1});
                y = kFirstRow;
            }
            if (!started) {
                plan.lines.push_back({Line::kHead, page, 0, n, -1, 0, -1});
                y = kFirstRow;
                started = true;
            }
            if (n != previous) {
                y += kHeadingGap;
                plan.lines.push_back({Line::kHeading, page, y, n, -1, 0, -1});
                y += kRowStep;
                count += 2;
            }
            if (first < 0)
                first = slot;
            // r numbers the rows from 1 within each series.
            plan.lines.push_back({Line::kRow, page, y, n, slot, ++r, first});
            plan.lastBottom = y;
            y += kRowStep;
            previous = n;
        }
    }
    plan.pages = page;
    return plan;
}

}  // namespace ShotListLayout
