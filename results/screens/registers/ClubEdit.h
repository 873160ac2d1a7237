#pragma once
// What the club register form decides without a window: the texts of a
// club's row, whether a typed club number may be stored, the number offered
// for a new club, where a club's record lies in Club.BVD, and which
// federation list the organisation imports.
#include "results/registers/RegisterRecords.h"
#include "results/screens/merge/RecordMerge.h"

#include <array>
#include <string>
#include <vector>

namespace results {

class CDataClub;

// The list's columns, left to right: name, number, region A, the three
// address lines, account, e-mail, web.
inline constexpr int kClubColumnCount = 9;
struct ClubColumnDef {
    const char* header;
    int width;
};
extern const std::array<ClubColumnDef, kClubColumnCount> kClubColumns;

// A club's row as the list shows it; the region is the text of the
// organisation's first region list whose item is the club's first code.
std::array<std::string, kClubColumnCount> ClubRowTexts(CDataClub& clubs, const ClubRecord& club);

// The dialog's ten fields in the order of its labels.
enum ClubField {
    kClubNumber,
    kClubName,
    kClubAddress1,
    kClubAddress2,
    kClubAddress3,
    kClubAccount,
    kClubPhone1,
    kClubPhone2,
    kClubEmail,
    kClubWeb,
    kClubFieldCount,
};
struct ClubFields {
    std::array<std::string, kClubFieldCount> text;
    std::array<int, 3> regions = {0, 0, 0};  // item numbers of region lists A..C
};
ClubFields FieldsOf(const ClubRecord& club);
// The record the fields make for a club of the organisation; texts longer
// than the record's fields are cut.
ClubRecord RecordOf(const ClubFields& fields, int org, int number);

// The club dialog's fields as a save merges them over the club as Club.BVD
// holds it when it is written.
extern const std::array<MergeField, 13> kClubMergeFields;

// Saves the club edited in the dialog at its record: `read` is the club the
// dialog opened on, `edited` the record its fields make. Where another office
// changed a field the user changed too, the answers say whose stays; a club
// removed meanwhile is written again, whole, only with `overRemoved`.
MergeSaveResult SaveClub(CDataClub& clubs, int record, const ClubRecord& read, const ClubRecord& edited,
                            const MergeAnswers& answers, bool overRemoved);
// A club removed: its key emptied over the record as the file holds it, the
// texts another office corrected meanwhile kept with it.
int RemoveClub(CDataClub& clubs, int record);

// A club number as typed (digits only; empty reads as 0). A club's key holds
// the number in 16 bits: a larger number would land on another club's.
enum class ClubNumberCheck { Accepted, Taken, Zero, OutOfRange };
long long TypedClubNumber(const std::string& text);
// `own` is the number of the club being edited, 0 for a new club. The
// register must hold the organisation's clubs (LoadClubs).
ClubNumberCheck CheckClubNumber(CDataClub& clubs, long long typed, int own);
// Record number in Club.BVD of the loaded organisation's club with that
// number, 0 when it has none.
int FindClubRecord(CDataClub& clubs, int number);

// Which federation list an organisation imports, by its number.
enum class ClubImport { None, ColumnList, MapFile, Njff };
ClubImport ClubImportOf(int org);
// Runs the organisation's import from the program folder's file; what the
// user must hear goes to the register's report. False for an organisation
// without an import (nothing is read).
bool RunClubImport(CDataClub& clubs, int org);

}  // namespace results
