#pragma once
// The federations the program brings shooting programs and prize lists for.
// A competition's organisation number chooses its programs, classes and
// prize lists, and these are the numbers the templates are made for: every
// office has them in its organisation register from its first start, so a
// first competition can be made without importing anything. Organisations
// an office adds itself take numbers from 100 up or come from an Org.txt.
#include <span>

namespace results {

class CDataClub;

struct BuiltInOrganisation {
    int number;
    const char* name;  // Windows-1252
};

// In number order.
std::span<const BuiltInOrganisation> BuiltInOrganisations();

// Writes every built-in organisation of which the register holds no record.
// One that is there keeps its name, even an emptied one, and nothing is
// written then. Returns how many were written.
int AddMissingBuiltInOrganisations(CDataClub& clubs);

}  // namespace results
