#pragma once
// The computer a user runs on, for one test: its time zone (TZ) and its
// language (LC_ALL, over LANG), with the C library told of both as a program's start
// tells it, then everything given back as it was.
//
// The language is taken as Qt's application object takes it at start,
// setlocale(LC_ALL, ""), and left so: without the kit putting the numbers
// back (platform::KeepSystemNumberRules). A test run in it shows that the code
// under test writes and reads numbers the system's way by itself, whatever
// state the process's locale is in.
//
// Places() lists where the system is tried: a build machine (UTC, the C
// locale), a Norwegian range (summer time, a decimal comma), a German office
// and a zone behind UTC, each zone with each language.
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace bvtest {

class ScopedZone {
public:
    explicit ScopedZone(const std::string& zone)
    {
        m_tz.emplace("TZ", zone);
        tzset();
    }
    ~ScopedZone()
    {
        m_tz.reset();
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<ScopedEnv> m_tz;
};

class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& locale) : m_was(std::setlocale(LC_ALL, nullptr))
    {
        // LC_ALL rules over LANG and every LC_ the runner may have set.
        m_all.emplace("LC_ALL", locale);
        if (std::setlocale(LC_ALL, "") == nullptr)
            ADD_FAILURE() << "the locale " << locale << " is not on this computer (scripts/deps.sh makes it)";
    }
    ~ScopedLocale()
    {
        m_all.reset();
        std::setlocale(LC_ALL, m_was.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::string m_was;
    std::optional<ScopedEnv> m_all;
};

struct Place {
    const char* zone;
    const char* locale;
};

inline std::vector<Place> Places()
{
    std::vector<Place> places;
    for (const char* zone : {"UTC", "Europe/Oslo", "America/New_York"})
        for (const char* locale : {"C.UTF-8", "nb_NO.UTF-8", "de_DE.UTF-8"})
            places.push_back({zone, locale});
    return places;
}

// A place made the process's for as long as the object lives.
class ScopedPlace {
public:
    explicit ScopedPlace(const Place& place) : m_zone(place.zone), m_locale(place.locale) {}

private:
    ScopedZone m_zone;
    ScopedLocale m_locale;
};

inline std::string Describe(const Place& place) { return std::string(place.zone) + " " + place.locale; }

// The check run once in every place, each failure named by its place.
template <class Check>
void InEveryPlace(Check&& check)
{
    for (const Place& place : Places()) {
        SCOPED_TRACE(Describe(place));
        ScopedPlace here(place);
        check();
    }
}

}  // namespace bvtest
