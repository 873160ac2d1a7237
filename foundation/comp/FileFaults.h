#pragma once
// What is wrong with a record file that the programs cannot read, named for
// a log line or a box ("Card.BVD: wrong record size 50"): missing, not a
// file (a folder, a FIFO or a device in its place), no right to read it, an
// open the system refused otherwise, truncated (before its header ends, or
// part-way into a record: "truncated (last record 18 of 36 bytes)"),
// unreadable, a damaged header (a version no program wrote), a newer or
// older version, a wrong record size, or more records than its kind can hold.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

// The kinds of fault, each with its English words (its numbers as %d), which
// the logs and the tools show, and the language key a box shows it by.
struct FaultWording {
    const char* english;
    const char* key;
};
enum class FaultKind {
    Missing, Unreadable, NoHeader, DamagedHeader, Newer, Older, RecordSize, ShotsCut, CutRecord,
    NotAFile, NoRight, CannotOpen, TooLarge
};
inline constexpr FaultWording kFaultWordings[] = {
    {"missing", "IDS_FAULT_MISSING"},
    {"unreadable", "IDS_FAULT_UNREADABLE"},
    {"truncated (no whole header)", "IDS_FAULT_NO_HEADER"},
    {"damaged header (version %d, record size %d)", "IDS_FAULT_DAMAGED_HEADER"},
    {"newer version %d", "IDS_FAULT_NEWER"},
    {"older version %d", "IDS_FAULT_OLDER"},
    {"wrong record size %d", "IDS_FAULT_RECORD_SIZE"},
    // A card's shot record past the end of the shots file (relay, lane, record).
    {"truncated (the shots of card %d %d, record %d, are not there)", "IDS_FAULT_SHOTS_CUT"},
    // A file ending part-way into a record (the bytes of it there, its size),
    // as CutRecordFault words it.
    {"truncated (last record %d of %d bytes)", "IDS_FAULT_CUT_RECORD"},
    // A folder, a FIFO or a device where the file should be.
    {"not a file", "IDS_FAULT_NOT_A_FILE"},
    {"no right to read it", "IDS_FAULT_NO_RIGHT"},
    // Any other error of the open (the system's number).
    {"cannot be opened (error %d)", "IDS_FAULT_CANNOT_OPEN"},
    // A length beyond what the file's kind holds (its most records): a
    // damaged file, which nobody reads whole.
    {"damaged (larger than %d records)", "IDS_FAULT_TOO_LARGE"},
};

// The fault of an open of a file that failed with the system's error.
std::string OpenFault(int error);

// A fault's English words with its numbers.
std::string FaultText(FaultKind kind, std::initializer_list<int> numbers = {});

// A file named with its fault ("Comp1\Card.BVD: newer version 2") as a box
// shows it to the user: the fault in the words of the program's language
// (text gives a key's text, with %d where a number goes); a fault of no
// known kind stays as it is.
std::string FaultInWords(const std::string& fileAndFault, const std::function<std::string(const char* key)>& text);

struct RecordLayout {
    const char* name;
    int16_t size;
    int16_t version;
    int16_t oldestConverted;  // the oldest version opening for writing converts; 0 none
    int64_t mostRecords = 0;  // what the file's kind can hold; 0 no bound
};

// The fault of the record file at path, or an empty text when it reads. With
// writing, the older versions that opening for writing converts read.
std::string RecordFileFault(const std::string& path, const RecordLayout& layout, bool writing);

// The fault of a configuration file (BVLeder.bvc, Program.BVC, Comp.BVC).
std::string ConfigFileFault(const std::string& path);

// The first file of competition comp in the range folder that the programs
// could not read, named with its fault; empty when every file reads. With
// madeWhenMissing, a missing file is no fault: the range control makes it.
std::string CompetitionFault(const std::string& rangeFolder, int comp, bool writing, bool madeWhenMissing = false);
// The same as the range control running on the competition meets it: a
// file cut part-way into a record is a fault whatever its journal holds,
// for the writer's own writes into it are refused until it is whole.
std::string RunningCompetitionFault(const std::string& rangeFolder, int comp);

// A configuration file that is there (a file, or anything else of its name)
// and does not read, named by its path with its fault ("BVRemote.BVC:
// truncated (no whole header)"); empty when it reads or nothing is there.
std::string PresentConfigFault(const std::string& path);

// What a reader of a range folder (ending in a backslash) meets for
// competition comp: the first file it needs that does not read, named from
// the folder with its fault ("<folder>Comp1\Shot.BVD: truncated (no whole
// header)"). Those are the competition's own files (one the range control
// makes when it is missing is no fault), the range settings, and the file
// of the competition's shooting program (programs 101 to 200 lie in
// Program2.BVC, the others, and none, in Program.BVC). Empty when they all
// read, or when the competition has no settings at all (there is no
// competition).
std::string RangeFolderFault(const std::string& folder, int comp);

// The kind of a fault named above ("Comp1\Card.BVD: not a file"), when it
// is one of the words above.
std::optional<FaultKind> KindOfFault(const std::string& fileAndFault);

// What the user can do about a file named with its fault, which each
// program's box words in its own language: a damaged file comes back from a
// backup; a newer program's file wants that program; one the user may not
// read wants the right to; a folder or a FIFO in the file's place wants
// taking away; a file larger than its kind holds is none of the range's,
// whose own file belongs there.
enum class FaultAdvice { Restore, Newer, NoRight, NotAFile, TooLarge };
FaultAdvice AdviceFor(const std::string& fileAndFault);

// Whether a fault named above is a newer program's file, not a damaged one.
bool IsNewerFault(const std::string& fault);
// Whether it is a file the user may not read: no damage, a right to give.
bool IsNoRightFault(const std::string& fault);
