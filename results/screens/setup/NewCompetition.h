#pragma once
// A new competition as the wizard collects it, and its making: the folder,
// the main items of Comp.bvc, the classes, categories and remark codes an
// organisation type starts with, and the events of the stands in the order
// the type wants them. Nothing is written until the user confirmed it all.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace results {

// One stand of the wizard, as its page last gave it back.
struct StandChoice {
    static constexpr int kSeriesBytes = 100;
    int final = 0;
    int program = 0;       // the page's program number, 0 none
    int exchType = -1;     // electronic system, -1 not chosen
    int stations = 0;
    int rankingStations = 0;
    std::array<uint8_t, kSeriesBytes> valueSystems;  // 0xFF: the program's default

    StandChoice() { valueSystems.fill(0xFF); }
};

struct NewCompetition {
    static constexpr int kMaxStands = 20;
    std::string name;  // Windows-1252
    std::string date;
    int orgType = 0;
    int nationalClasses = 0;
    int internationalClasses = 0;
    int representation = -1;  // 0 nations, 1 clubs
    std::vector<StandChoice> stands;
};

// A class, category or remark code: its short text and its description
// (none where the list has no descriptions).
struct NamedCode {
    const char* name;
    const char* text;
};

// The classes the competition starts with; the program of the air stand
// brings its own classes for the two international types.
std::vector<NamedCode> DefaultClasses(const NewCompetition& c);
// Whether the class count is written at all: an international type
// without either class set starts without classes.
bool WritesClassCount(const NewCompetition& c);
std::span<const NamedCode> DefaultCategories(int orgType);
std::span<const NamedCode> DefaultRemarkCodes(int orgType);

// One event to make: the stand it comes from and the kind passed on (the
// program, 0x80 for a final at its end).
struct EventToMake {
    int stand;  // 0-based
    int kind;
};
std::vector<EventToMake> EventOrder(const NewCompetition& c);

// The date the wizard's date text names, as yyyymmdd: day, month and year
// (four digits, or two for this century) apart by '.', '/' or '-', as
// "24.10.2026"; or year, month and day as "2026-10-24". 0 for a text that
// names no day of the calendar.
int WizardDate(const std::string& text);

// Makes competition n: its folder when missing, Comp.bvc's main items and
// default sets, then the events, whose first day is the date typed (today
// where the text names no date). Failures of single writes are logged by
// the files and do not stop it.
void CreateCompetition(int n, const NewCompetition& c);

}  // namespace results
