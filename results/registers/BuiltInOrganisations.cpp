#include "results/registers/BuiltInOrganisations.h"

#include "foundation/text/FieldText.h"
#include "results/registers/DataClub.h"
#include "results/registers/RegisterRecords.h"

namespace results {
namespace {

// The rifle, shooting, hunting and international federations: the four
// whose programs the event page offers.
constexpr BuiltInOrganisation kBuiltIn[] = {
    {1, "DFS"},
    {2, "NSF"},
    {3, "NJFF"},
    {6, "ISSF"},
};

constexpr int kOrgByKey = 2 * 16 + kOrgName;
constexpr int kNoSuchKey = -1;  // the keyed read found no record of the key

}  // namespace

std::span<const BuiltInOrganisation> BuiltInOrganisations() { return kBuiltIn; }

int AddMissingBuiltInOrganisations(CDataClub& clubs)
{
    // The file as it is now: another computer may have written it.
    clubs.LoadOrg(clubs.OrgOrg());
    int written = 0;
    for (const BuiltInOrganisation& b : kBuiltIn) {
        OrgRecord o{};
        // A record that could not be read is not written over.
        if (clubs.Get(&o, b.number, kOrgByKey) != kNoSuchKey)
            continue;
        o = OrgRecord{};
        SetFieldText(o.text, sizeof o.text, b.name);
        if (clubs.Put(&o, b.number, kOrgName) == 0)
            ++written;
    }
    return written;
}

}  // namespace results
