#pragma once
// The names the main frame and its forms share: the form ids the frame gives
// each form it places, the main tabs, the tree's levels, the branch of team
// shootings and the refresh levels a form asks for.
#include <cstdint>

namespace results {

// The id a form sends back with its reports; 0 until the frame sets it.
enum FormId : int {
    FORMID_NONE = 0,
    FORMID_MAINTAB = 1,
    FORMID_TREE = 2,
    FORMID_START = 3,
    FORMID_RES = 4,
    FORMID_ADMTAB = 5,
    FORMID_DEFCOMP = 6,
    FORMID_DEFEVENT = 7,
    FORMID_DEFDAY = 8,
    FORMID_DEFRELAY = 9,
    FORMID_ADMUSER = 10,
    FORMID_ADMCLUB = 11,
    FORMID_ADMORG = 12,
    FORMID_PRIZETAB = 13,
    FORMID_PRIZE = 14,
    FORMID_PRIZEB = 15,
    FORMID_REPORT = 16,
    FORMID_EXCHANGE = 17,
    FORMID_SHOWTARGET = 18,  // no form: the find and data check dialogs report with it
    FORMID_PERSON = 19,
    FORMID_RANK = 20,
    FORMID_DEFTEAM = 21,
    FORMID_TEAMREG = 22,
    FORMID_PRIZET = 23,
    FORMID_RANKT = 24,
    FORMID_WEBDEF = 25,
    FORMID_PRESS = 26,
    FORMID_BACKUP = 27,
};

// The eight main tabs, as the tab strip numbers them.
enum MainTab : int {
    TAB_ENTRIES = 1,
    TAB_RESULTS = 2,
    TAB_REPORT = 3,
    TAB_SETUP = 4,
    TAB_PRIZE = 5,
    TAB_ADMIN = 6,
    TAB_EXCHANGE = 7,
    TAB_WEB = 8,
};

// The depth of the selected tree node.
enum TreeLevel : int {
    LEVEL_COMP = 1,
    LEVEL_EVENT = 2,
    LEVEL_DAY = 3,
    LEVEL_RELAY = 4,
};

// The tree's branch of team shootings, in the place of an event number: under
// it a day is a team shooting and a relay a team.
constexpr int EVENT_TEAMS = 256;

// What a refresh was asked for; the level of WM_FRAME_REFRESH.
enum RefreshLevel : int {
    REFRESH_INIT = 1,
    REFRESH_COMP = 2,
    REFRESH_EVENT = 3,
    REFRESH_DAY = 4,
    REFRESH_RELAY = 5,
    REFRESH_START = 6,
    REFRESH_TIMER = 99,
    REFRESH_ALL = 100,
};

// Posted to the main frame by a form that changed data: wParam the poster's
// form id (not read), lParam the refresh level.
constexpr int WM_FRAME_REFRESH = 0x8001;  // WM_APP + 1
// Posted to the main frame, from any thread, when a data file was found
// damaged or newer: the office is told (results/data/DamagedFileNotices.h).
constexpr int WM_FRAME_DAMAGED_FILES = 0x8002;  // WM_APP + 2
// The refresh timer and its period.
constexpr int IDT_REFRESH = 1;
constexpr int kRefreshPeriodMs = 2500;

}  // namespace results
