#pragma once
// The common person register as a federation's office has it after years
// of competitions: 20,000 persons of one organisation spread over its
// clubs, names over the whole alphabet. Made in .\Common of the current
// folder, added to only up to the count asked for.
#include "foundation/text/FieldText.h"
#include "results/registers/DataPerson.h"

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int kBenchPersons = 20000;

inline std::string BenchPersonName(int i)
{
    // Names spread over the alphabet, as a register fills over the years.
    char text[32];
    std::snprintf(text, sizeof text, "%c%c Person %05d", 'A' + (i * 7919) % 26, 'a' + (i * 31) % 26, i);
    return text;
}

// Person i belongs to club 1 + i % clubs.
inline void FillPersonRegister(uint8_t org, int clubs, int count = kBenchPersons)
{
    results::CDataPerson fill;
    fill.Load(org);
    for (int i = fill.File().GetRecCount(); i < count; ++i) {
        results::PersonRecord p{};
        p.org = org;
        p.club = static_cast<int16_t>(1 + i % clubs);
        SetFieldText(p.name, sizeof p.name, BenchPersonName(i));
        int n = 0;
        fill.File().AddRec(n, &p);
    }
}
