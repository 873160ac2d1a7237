/*
 * Converts club records to and from what the club register's grid and dialog show, and writes
 * dialog edits back. FieldsOf gives the dialog's texts, and RecordOf builds a record from them
 * with each field's length cap. SaveClub merges an edit field by field into the record now on
 * file, through UpdateClub. A club is keyed by org, zero and number. RemoveClub empties that key,
 * and FindClubRecord scans records in number order for a matching key. The other functions check a
 * typed club number and choose and run an import by organisation.
 */
#include "results/screens/registers/ClubEdit.h"

#include "foundation/text/FieldText.h"
#include "results/registers/DataClub.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace results {
namespace {

// Get's requests: form * 16 + kind.
constexpr int kClubByRecord = 1 * 16 + CDataClub::kClubs;
// Asks for a region record by key. Its text is the name shown in the grid's Region A column.
constexpr int kClubRegionByKey = 2 * 16 + kRegionA;

// Club numbers are stored in 16 bits, so 65535 is the largest number accepted.
constexpr long long kLargestNumber = 65535;

#define FIELD(r, f) FieldText((r).f, sizeof (r).f)

// At most `most` bytes of the text, the rest of the field zeros.
void StoreClubText(char* field, size_t size, size_t most, const std::string& text)
{
    // n is capped by both the limit and the field size. When the text fills the field, no zero
    // byte follows it.
    const size_t n = std::min({text.size(), most, size});
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

}  // namespace

const std::array<ClubColumnDef, kClubColumnCount> kClubColumns = {{
    {"Navn på forening", 180},
    {"Nr.", 50},
    {"Region A", 80},
    {"Adresse1", 100},
    {"Adresse2", 120},
    {"Adresse3", 120},
    {"Kontonummer", 85},
    {"Epost", 130},
    {"Web", 200},
}};

std::array<std::string, kClubColumnCount> ClubRowTexts(CDataClub& clubs, const ClubRecord& club)
{
    char number[16];
    // The grid shows the number zero-padded: 42 gives "0042".
    std::snprintf(number, sizeof number, "%04d", club.number);
    std::string region;
    OrgRecord o{};
    // The region cell stays empty when its record is not found.
    if (clubs.Get(&o, club.regionA, kClubRegionByKey) == 0)
        region = FIELD(o, text);
    return {FIELD(club, name),     number,          region,          FIELD(club, address1), FIELD(club, address2),
            FIELD(club, address3), FIELD(club, account), FIELD(club, email), FIELD(club, web)};
}

ClubFields FieldsOf(const ClubRecord& club)
{
    ClubFields f;
    char number[16];
    // The dialog shows the number blank-padded: 42 gives "  42". TypedClubNumber reads this back
    // by skipping the blanks.
    std::snprintf(number, sizeof number, "%4d", club.number);
    f.text = {number,
              FIELD(club, name),
              FIELD(club, address1),
              FIELD(club, address2),
              FIELD(club, address3),
              FIELD(club, account),
              FIELD(club, phone1),
              FIELD(club, phone2),
              FIELD(club, email),
              FIELD(club, web)};
    f.regions = {club.regionA, club.regionB, club.regionC};
    return f;
}

ClubRecord RecordOf(const ClubFields& fields, int org, int number)
{
    // The record is zeroed, so any field not set below is zero.
    ClubRecord c{};
    c.org = static_cast<uint8_t>(org);
    c.zero = 0;
    c.number = static_cast<uint16_t>(number);
    // The phones fill their 15 bytes without an end; the web address has
    // room for 100, the dialog and the lists for 50.
    StoreClubText(c.name, sizeof c.name, 30, fields.text[kClubName]);
    StoreClubText(c.address1, sizeof c.address1, 30, fields.text[kClubAddress1]);
    StoreClubText(c.address2, sizeof c.address2, 30, fields.text[kClubAddress2]);
    StoreClubText(c.address3, sizeof c.address3, 30, fields.text[kClubAddress3]);
    StoreClubText(c.phone1, sizeof c.phone1, 15, fields.text[kClubPhone1]);
    StoreClubText(c.phone2, sizeof c.phone2, 15, fields.text[kClubPhone2]);
    StoreClubText(c.account, sizeof c.account, 20, fields.text[kClubAccount]);
    StoreClubText(c.email, sizeof c.email, 50, fields.text[kClubEmail]);
    StoreClubText(c.web, sizeof c.web, 50, fields.text[kClubWeb]);
    c.regionA = static_cast<uint16_t>(fields.regions[0]);
    c.regionB = static_cast<uint16_t>(fields.regions[1]);
    c.regionC = static_cast<uint16_t>(fields.regions[2]);
    return c;
}

const std::array<MergeField, 13> kClubMergeFields = {{
    BV_MERGE_FIELD(ClubRecord, number, "Foreningsnummer", Value, kClubNumber),
    BV_MERGE_FIELD(ClubRecord, name, "Forening", Text, kClubName),
    BV_MERGE_FIELD(ClubRecord, address1, "Adresse 1", Text, kClubAddress1),
    BV_MERGE_FIELD(ClubRecord, address2, "Adresse 2", Text, kClubAddress2),
    BV_MERGE_FIELD(ClubRecord, address3, "Adresse 3", Text, kClubAddress3),
    BV_MERGE_FIELD(ClubRecord, regionA, "Region A", Value, kClubFieldCount),
    BV_MERGE_FIELD(ClubRecord, regionB, "Region B", Value, kClubFieldCount + 1),
    BV_MERGE_FIELD(ClubRecord, regionC, "Region C", Value, kClubFieldCount + 2),
    BV_MERGE_FIELD(ClubRecord, phone1, "Telefon privat", Text, kClubPhone1),
    BV_MERGE_FIELD(ClubRecord, phone2, "Telefon arbeid", Text, kClubPhone2),
    BV_MERGE_FIELD(ClubRecord, account, "Kontonummer", Text, kClubAccount),
    BV_MERGE_FIELD(ClubRecord, email, "Epost adresse", Text, kClubEmail),
    BV_MERGE_FIELD(ClubRecord, web, "WEB adresse", Text, kClubWeb),
}};

MergeSaveResult SaveClub(CDataClub& clubs, int record, const ClubRecord& read, const ClubRecord& edited,
                            const MergeAnswers& answers, bool overRemoved)
{
    MergeSaveResult result;
    // The club as the dialog would store it untouched: what it cuts or
    // leaves out of a record is no change of the user's.
    const ClubRecord base = RecordOf(FieldsOf(read), read.org, read.number);
    // The merge compares base with edited, so only the fields the user actually changed count as
    // edits.
    const RecordMerge merge(kClubMergeFields, base, edited);
    const int rc = clubs.UpdateClub(record, [&](ClubRecord& now) {
        // Removed there: its key emptied (or given to another organisation).
        const bool removed = now.org != read.org || now.zero != 0 || (now.number == 0 && read.number != 0);
        return MergeOverRecord(merge, now, edited, removed, overRemoved, answers, result);
    });
    // A failed UpdateClub turns Written into Failed; any other outcome is kept as it is.
    if (rc != 0 && result.outcome == MergeSave::Written)
        result.outcome = MergeSave::Failed;
    return result;
}

int RemoveClub(CDataClub& clubs, int record)
{
    return clubs.UpdateClub(record, [](ClubRecord& now) {
        // The record stays in the file with its texts; no organisation
        // lists a club of key 0.
        now.org = 0;
        now.zero = 0;
        now.number = 0;
        return true;
    });
}


long long TypedClubNumber(const std::string& text)
{
    long long n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            continue;  // the blanks of "%4d"
        n = n * 10 + (ch - '0');
        // Reading stops past ten digits, so n cannot overflow. Such a number is out of range
        // anyway.
        if (n > 9999999999LL)
            break;
    }
    return n;
}

ClubNumberCheck CheckClubNumber(CDataClub& clubs, long long typed, int own)
{
    if (typed == 0)
        return ClubNumberCheck::Zero;
    if (typed < 0 || typed > kLargestNumber)
        return ClubNumberCheck::OutOfRange;
    // The club's own number is accepted without a lookup, so saving an unchanged number is not
    // reported as Taken.
    if (own != 0 && typed == own)
        return ClubNumberCheck::Accepted;
    ClubRecord c;
    // Any club found under the typed number means the number is taken.
    if (clubs.Get(&c, static_cast<int>(typed), CDataClub::kClubByKey) == 0)
        return ClubNumberCheck::Taken;
    return ClubNumberCheck::Accepted;
}

int FindClubRecord(CDataClub& clubs, int number)
{
    if (number <= 0)
        return 0;
    const int org = clubs.ClubOrg();
    ClubRecord c;
    // Tries record numbers from 1 until Get fails. The first record with the loaded organisation,
    // zero 0 and this number wins; the result is 0 when none matches.
    for (int r = 1; clubs.Get(&c, r, kClubByRecord) == 0; ++r)
        if (c.org == org && c.zero == 0 && c.number == number)
            return r;
    return 0;
}

ClubImport ClubImportOf(int org)
{
    switch (org) {
    case 1: return ClubImport::ColumnList;
    case 2: return ClubImport::MapFile;
    case 3: return ClubImport::Njff;
    default: return ClubImport::None;
    }
}

bool RunClubImport(CDataClub& clubs, int org)
{
    // The imports write under the loaded organisation.
    clubs.LoadClubs(org);
    // Only organisations 1 to 3 have an import. For any other, nothing is read and the result is
    // false.
    switch (ClubImportOf(org)) {
    case ClubImport::ColumnList: clubs.ImportClubList(".\\Skytterlag.txt"); return true;
    case ClubImport::MapFile: clubs.ImportMapFile(".\\Klubbliste.txt"); return true;
    case ClubImport::Njff: clubs.ImportNjff(".\\NJFF.txt"); return true;
    case ClubImport::None: return false;
    }
    return false;
}

}  // namespace results
