#pragma once
// The name "Til fil" proposes for a list file. Names built from event,
// class, list or team names lose what would take the file out of the Print
// folder, so the list object never refuses a name the form proposed.
#include <string>

namespace results {

// What the proposal is built from: the request's ranges and what the user
// ticked, with the names as the competition holds them.
struct FileNameFacts {
    std::string event;  // the request's event's name
    int firstRelay = 1, lastRelay = 1;
    int firstTarget = 1, lastTarget = 1;
    int classCount = 0;       // ticked classes
    std::string firstClass;   // the first ticked class's name
    int seriesCount = 0;      // ticked items of the first list
    std::string firstSeries;  // the first ticked item's text, as the list shows it
    std::string team;         // the team shooting's name
};

std::string DefaultListFileName(int kind, const FileNameFacts& facts);

// '/', '\' and ':' become '-', and ".." becomes "." until none is left.
std::string PlainFileName(std::string name);

}  // namespace results
