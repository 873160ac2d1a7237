/*
 * Makes simulated shot records for a lane. Each value comes from RandomStep, which moves from a
 * centre value toward a random point by a shrinking fraction. Values typed into m_fields then
 * replace the drawn ones, and the shot is scored on the target's geometry. Per-lane state
 * (counter, band, bandCount) carries over from one shot to the next. Draw uses the injected
 * uniform source when one is given; otherwise it uses an mt19937 seeded from the monotonic clock
 * XOR the tick count.
 */
#include "range/shots/ShotSimulator.h"

#include "foundation/comp/ShotTime.h"
#include "foundation/targets/TargetTypes.h"
#include "range/shots/ShotMessage.h"
#include "platform/system/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

ShotSimulator::ShotSimulator(Uniform uniform)
    : m_uniform(std::move(uniform)),
      m_generator(static_cast<std::mt19937::result_type>(platform::MonotonicUs() ^ platform::TickCount()))
{
}

double ShotSimulator::Draw()
{
    // The generator's output is mapped to 0..1 as (g - min) / (max - min).
    double u = m_uniform ? m_uniform()
                         : static_cast<double>(m_generator() - std::mt19937::min()) /
                               static_cast<double>(std::mt19937::max() - std::mt19937::min());
    // A source that strays outside 0..1 must not throw a shot off the target.
    return std::clamp(u, 0.0, 1.0);
}

// d is the product of n/10 draws, so a larger n makes d smaller on average and keeps the result
// nearer x. With n = 40, four draws give d. If v lands above x, the result moves the fraction d of
// the way from x up to high; otherwise it moves that fraction down toward low.
double ShotSimulator::RandomStep(double x, double low, double high, int n)
{
    double d = 1.0;
    for (int i = 0; i < n / 10; ++i)
        d *= Draw();
    double v = low + Draw() * (high - low);
    double r = v >= x ? x + d * (high - x) : x - d * (x - low);
    return std::clamp(r, low, high);
}

void ShotSimulator::NextSeries(int lane)
{
    Lane& l = LaneState(lane);
    // The low seven bits count series; the top bit is set when the new count is odd. From 0x81 the
    // next band is 0x02, then 0x83.
    uint8_t next = static_cast<uint8_t>((l.band & 0x7F) + 1);
    l.band = static_cast<uint8_t>(next | ((next & 1) ? 0x80 : 0));
    l.changed = platform::Now();
}

ShotRecord ShotSimulator::MakeShot(const ShotInput& in, const CTargetTypes& types, const platform::LocalTime& now)
{
    ShotRecord r;
    // Zeroed first, so every field not set below, such as data45 on most shots, stays 0.
    std::memset(&r, 0, sizeof r);
    Lane& lane = LaneState(in.lane);

    // A poor shooter's signals and shots spread wider.
    bool fair = in.kind == 2;
    // n = 40 folds four draws into d and n = 70 folds seven, so kind 2 strays further from 31 than
    // the others.
    r.sensorA = static_cast<uint8_t>(RandomStep(31, 0, 100, fair ? 40 : 70));
    r.sensorB = static_cast<uint8_t>(RandomStep(31, 0, 100, fair ? 30 : 60));
    r.sensorC = static_cast<uint8_t>(RandomStep(31, 0, 100, fair ? 40 : 70));
    r.sensorD = static_cast<uint8_t>(RandomStep(32, 0, 100, fair ? 40 : 60));
    if (types.GetDistance(in.targetType) >= 100)
        r.sensorD = 255;  // long-range targets have no fourth sensor

    // A tenth beyond the face, in micrometres.
    double reach = static_cast<double>(static_cast<int32_t>(types.GetFaceRadius(in.targetType) * 1100));
    // A smaller n means fewer draws in d and a wider spread: kind 3 (26) scatters most, kind 2
    // (37) less, and the rest (48) least.
    int spread = in.kind == 2 ? 37 : in.kind == 3 ? 26 : 48;
    r.x = static_cast<int32_t>(RandomStep(0, -reach, reach, spread));
    r.y = static_cast<int32_t>(RandomStep(0, -reach, reach, spread));

    // Wraps within 0..15, so 15 is followed by 0.
    lane.counter = static_cast<uint8_t>((lane.counter + 1) & 0x0F);
    r.data43 = lane.counter;
    r.data44 = lane.band;

    uint16_t flags = 0;
    // bandCount counts shots since the last band mark. With bandFrequency 3, shot 1 carries
    // bandLength in data45, shot 3 sets 0x100 and resets the count, and shot 4 carries data45
    // again. A frequency of 0 sets neither.
    ++lane.bandCount;
    if (in.bandFrequency != 0) {
        if (lane.bandCount == 1)
            r.data45 = static_cast<int16_t>(in.bandLength);
        if (lane.bandCount >= in.bandFrequency) {
            lane.bandCount = 0;
            flags |= 0x100;
        }
    }
    if (in.kind == 3) {
        if (RandomStep(5, 0, 10, 0) > 8)
            flags |= 0x200;
        if (RandomStep(50, 0, 100, 0) > 80)
            flags |= 0x08;
    }
    r.flags = flags;

    r.shotAt = static_cast<int32_t>(RandomStep(250, -30, 1500, 50));
    // The draw is cut to whole degrees before scaling to hundredths, so 20.7 becomes 2000.
    r.temperature = static_cast<int16_t>(static_cast<int>(RandomStep(20, 18, 22, 50)) * 100);

    StampShot(r, now, ShotStamp::DateAndTime);
    // Runs after every drawn value, so typed fields win. The radius and score below then follow
    // the typed x and y.
    ApplyFields(r);

    r.radius = ShotRadius(r.x, r.y);
    // Valued as it would lie on the real target: the coordinates scaled from
    // the simulated distance to the real one.
    double scale = in.distance != 0 ? static_cast<double>(in.simulatedDistance) / in.distance : 1.0;
    // With simulatedDistance 50 and distance 100 the scale is 0.5, so x = 4000 µm is scored as 2.0
    // mm. A distance of 0 keeps the scale at 1.
    r.value = static_cast<int16_t>(types.Score(r.x * scale / 1000.0, r.y * scale / 1000.0, in.targetType,
                                               types.GetBulletRadius(in.targetType), in.valueSystem));
    r.state = CDataComp::kSlotNoPosition;
    r.data41 = static_cast<uint8_t>(in.lane);
    r.shotNumber = 0;
    r.series = static_cast<uint8_t>(in.series & 0x7F);
    return r;
}

namespace {

// A number as typed, with a decimal point or comma; false when the field is
// empty or holds no number.
bool TypedNumber(const std::string& text, double& value)
{
    // A comma becomes a point, so "2,5" reads as 2.5. The field fails when ParseNumber consumed
    // nothing or gave an infinite or NaN value.
    std::string t = text;
    for (char& c : t)
        if (c == ',')
            c = '.';
    size_t used = 0;
    value = platform::ParseNumber(t, &used);
    return used > 0 && std::isfinite(value);
}

template <typename T>
T Held(double v, double low, double high)
{
    // The value is clamped as a double before the cast, so a value out of range never overflows
    // the target type.
    return static_cast<T>(std::clamp(v, low, high));
}

}  // namespace

// Only fields that hold a number are applied. Example: x typed as "2,5" becomes 2500. The change
// field is scaled ×100, the temperature ×100 within int16 limits, and the run goes to data43.
void ShotSimulator::ApplyFields(ShotRecord& r) const
{
    const Fields& f = m_fields;
    double v = 0;
    // One metre beyond the centre is further than any face.
    constexpr double kReach = 1000000;
    if (TypedNumber(f.x, v))
        r.x = Held<int32_t>(std::round(v * 1000), -kReach, kReach);
    if (TypedNumber(f.y, v))
        r.y = Held<int32_t>(std::round(v * 1000), -kReach, kReach);
    if (f.frameShot)
        r.flags |= 0x08;
    if (f.turned)
        r.flags |= 0x04;
    // Sensor i takes time field i; a value above 255 is held at 255.
    uint8_t* sensors[] = {&r.sensorA, &r.sensorB, &r.sensorC, &r.sensorD};
    const std::string* times[] = {&f.timeA, &f.timeB, &f.timeC, &f.timeD};
    for (int i = 0; i < 4; ++i)
        if (TypedNumber(*times[i], v))
            *sensors[i] = Held<uint8_t>(v, 0, 255);
    if (TypedNumber(f.change, v))
        r.shotAt = Held<int32_t>(std::round(v * 100), -2e9, 2e9);
    if (TypedNumber(f.temperature, v))
        r.temperature = Held<int16_t>(std::round(v * 100), -12700, 12699);
    if (TypedNumber(f.run, v))
        r.data43 = Held<uint8_t>(v, 0, 255);
}
