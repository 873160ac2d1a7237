#pragma once
// A program's value-system bytes as one character each, so a case table can
// spell them out: the code in hex ("0".."b"), '-' for the program's default,
// '.' for anything else (a byte a test filled to see that it stays).
#include "results/screens/setup/EventPrograms.h"
#include "results/screens/setup/ValueSystems.h"

#include <string>

namespace bvtest {

inline std::string SeriesCodes(const results::SeriesValueSystems& bytes, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n && i < bytes.size(); ++i)
        s += bytes[i] == results::kValueSystemDefault       ? '-'
             : bytes[i] < results::kValueSystemCount ? "0123456789ab"[bytes[i]]
                                                       : '.';
    return s;
}

}  // namespace bvtest
