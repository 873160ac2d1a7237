/*
 * Builds the clock message from the computer name, the competition's prefix and the shot clock's
 * state. The mode is 0 while the clock is stopped, and every time is in tenths, with the elapsed
 * time narrowed to 32 bits.
 */
#include "range/exchange/ClockLink.h"

#include "foundation/exchange/ClockMessage.h"
#include "foundation/settings/CompSettings.h"
#include "platform/system/SystemInfo.h"
#include "range/base/RangeObjects.h"

std::string ClockLink::Message()
{
    const CShotClock& clock = m_obj.clock;
    ClockMessage c;
    c.computer = platform::ComputerName();
    c.prefix = m_obj.CompText(CompSettings::kPrefix);
    c.mode = clock.IsRunning() ? clock.GetRunningMode() : 0;
    c.period = clock.GetPeriodTenths();
    c.extra = clock.GetExtraTenths();
    c.elapsed = static_cast<int32_t>(clock.GetElapsedTenths());
    return c.Build();
}
