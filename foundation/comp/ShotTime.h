#pragma once
// The date and time a shot carries on its card. A shot from a target unit
// keeps the unit's time of day and takes only the date from this computer;
// a shot made here (simulated, or written by a tool) takes both.
#include "foundation/comp/DataComp.h"
#include "platform/system/Clock.h"

enum class ShotStamp { Date, DateAndTime };

// Date: the shot already holds the unit's time of day, and gets the date of
// the day it was fired. That is today's, except across midnight: a shot of
// the day's last hour taken in after midnight (handled on the next tick, or
// asked for again later) is yesterday's, and one a unit whose clock runs a
// little ahead fired "after" midnight while ours still shows the old day is
// tomorrow's. A unit's time more than an hour off across midnight is taken
// as today's, as a clock that was never set gives it.
void StampShot(ShotRecord& shot, const platform::LocalTime& now, ShotStamp what);
