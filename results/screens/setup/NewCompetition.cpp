/*
 * Turns the wizard's choices into a new competition on disk. CreateCompetition makes the folder
 * when it is missing and writes Comp.bvc's main items. It also writes the default class, category
 * and remark lists that DefaultClasses, DefaultCategories and DefaultRemarkCodes pick by
 * organisation type. It then asks one CDataEvent to create each event in the order EventOrder
 * gives. EventOrder keeps a fixed pass order for DFS and splits some programs into two events for
 * the other types, and WizardDate turns the typed date into the events' first day.
 */
#include "results/screens/setup/NewCompetition.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/BVLog.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/data/DataEvent.h"
#include "results/events/TemplateTypes.h"
#include "results/screens/setup/CompetitionFolders.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace results {
namespace {

// The organisation types whose stands and default sets differ.
constexpr int kOrgDfs = 1;
// Any type not named here, such as 0 or 5, falls to the default case and gets kOtherClasses.
constexpr int kOrgNsf = 2;
constexpr int kOrgNjff = 3;
constexpr int kOrgType4 = 4;
constexpr int kOrgIssf = 6;

bool International(int orgType) { return orgType == kOrgNsf || orgType == kOrgIssf; }

const NamedCode kDfsClasses[] = {
    {"ASP", "Aspirant"}, {"R", "Rekrutt"},    {"ER", "Eldre rekrutt"}, {"J", "Junior"}, {"V65", "V65"},
    {"V73", "V73"},      {"1", "Klasse 1"},   {"2", "Klasse 2"},       {"3", "Klasse 3"}, {"4", "Klasse 4"},
    {"5", "Klasse 5"},   {"V55", "V55"},      {"AG3", "AG3"},          {"JEG", "Jeger"},
};

// Only DFS gets categories; every other type writes no category count or category items.
const NamedCode kDfsCategories[] = {
    {"A", "Under 20 år"}, {"N", "Over 55 år"}, {"K", "Kvinne"}, {"L", "Links"}, {"F", "Finkaliber"},
};

const NamedCode kRemarkCodes[] = {
    {"DNF", "Did not Finish"},
    {"DNS", "Did not Start"},
    {"DSQ", "Disqualified"},
    {"NOE", "Not officially Entered"},
    {"WR", "New World Record"},
    {"EWR", "Equaled World Record"},
    {"FWR", "New Final World Record"},
    {"EFWR", "Equaled Final World Record"},
    {"WRJ", "New World Record Junior"},
    {"EWRJ", "Equaled World Record Junior"},
    {"OR", "New Olympic Record"},
    {"EOR", "Equaled Olympic Record"},
    {"FOR", "New Final Olympic Record"},
    {"EFOR", "Equaled Olympic Final Record"},
    {"MOV", "Moved"},
    {"PEN", "Penalty"},
};

// The blocks the international types' classes are made of; but for the
// international block, a class's description is its name.
const NamedCode kInternationalBlock[] = {
    {"M", "Men"}, {"JM", "Junior Men"}, {"W", "Women"}, {"JW", "Junior Women"},
    {"SH1", "SH1"}, {"SH2", "SH2"},     {"SH3", "SH3"},
};
// National classes shown beside the international block leave out Jm, Jk and SH1 to SH3, since the
// SH classes already come from the international block.
const NamedCode kNationalBesideInternational[] = {
    {"A", "A"},     {"B", "B"},     {"C", "C"},     {"D", "D"},     {"K1", "K1"},
    {"K2", "K2"},   {"U16", "U16"}, {"U14", "U14"}, {"U13", "U13"}, {"U12", "U12"},
    {"V45", "V45"}, {"V50", "V50"}, {"V55", "V55"}, {"V60", "V60"}, {"V65", "V65"},
};
const NamedCode kNationalAlone[] = {
    {"A", "A"},     {"B", "B"},     {"C", "C"},     {"D", "D"},     {"K1", "K1"},   {"K2", "K2"},   {"Jm", "Jm"},
    {"Jk", "Jk"},   {"U16", "U16"}, {"U14", "U14"}, {"U13", "U13"}, {"U12", "U12"}, {"V45", "V45"}, {"V50", "V50"},
    {"V55", "V55"}, {"V60", "V60"}, {"V65", "V65"}, {"SH1", "SH1"}, {"SH2", "SH2"}, {"SH3", "SH3"},
};
// Added only after the national classes, and only when some stand uses kAirProgram.
const NamedCode kAirBlock[] = {
    {"A60P", "A60P"}, {"B60P", "B60P"}, {"C60P", "C60P"}, {"D60P", "D60P"}, {"A40P", "A40P"}, {"B40P", "B40P"},
    {"C40P", "C40P"}, {"D40P", "D40P"}, {"U16P", "U16P"}, {"U14P", "U14P"}, {"U12P", "U12P"},
};
// The international types' air program, which brings the air block.
constexpr int kAirProgram = 5;

const NamedCode kNjffClasses[] = {
    {"A", nullptr},  {"B", nullptr},  {"D1", nullptr}, {"D2", nullptr}, {"E1", nullptr},
    {"E2", nullptr}, {"F", nullptr},  {"JA", nullptr}, {"JB", nullptr},
};
const NamedCode kType4Classes[] = {
    {"B1", nullptr},  {"B2", nullptr},  {"B3", nullptr},  {"B4", nullptr},  {"B Elit", nullptr},
    {"B15", nullptr}, {"B17", nullptr}, {"B56", nullptr}, {"B66", nullptr}, {"B72", nullptr},
};
const NamedCode kOtherClasses[] = {{"1", nullptr}};

// The order in which a DFS competition's stands become events: the long
// ranges first, then 100 m, then the coarse and the fine field, each pass
// in stand order; whatever is left comes last.
const std::vector<int> kDfsPasses[] = {{2, 3}, {1}, {10, 11}, {8, 9}};

// A stand whose program is shot as two events: the first made without the
// final, the second carrying the stand's final.
struct SplitProgram {
    // A stand is split only when both its organisation type and its page program number match
    // these two fields.
    int orgType;
    int program;
    // Kinds passed to CreateEvent: firstKind as it stands, and secondKind with the stand's final
    // flag added by KindOf.
    int firstKind;
    int secondKind;
};
const SplitProgram kSplitPrograms[] = {
    {kOrgNjff, 3, 4, 5},    // "Elgbane fast og løpende": standing and running moose
    {kOrgNsf, 9, 13, 14},   // "VM Pistol - separate øvelser"
    {kOrgIssf, 9, 13, 14},
};

void Append(std::vector<NamedCode>& to, std::span<const NamedCode> block) { to.insert(to.end(), block.begin(), block.end()); }

bool HasProgram(const NewCompetition& c, int program)
{
    return std::any_of(c.stands.begin(), c.stands.end(), [program](const StandChoice& s) { return s.program == program; });
}

// A stand finished without a program passes 0, and without an electronic
// system none.
int ProgramOf(const StandChoice& s) { return std::max(s.program, 0); }
// Keeps only the program bits and adds the final flag when the stand has a final; program 5 with
// final 1 gives 5 | kKindHasFinal.
int KindOf(const StandChoice& s, int program)
{
    return (program & templates::kKindNumber) | (s.final != 0 ? templates::kKindHasFinal : 0);
}

// Writes the codes as items indexed from 1, converted to the ANSI codepage. A null text leaves
// that index's description unwritten, so lists without descriptions write only names.
void WriteCodes(CBVConfig& comp, std::span<const NamedCode> codes, ConfigTextItem (*name)(int),
                ConfigTextItem (*text)(int))
{
    int i = 0;
    for (const NamedCode& code : codes) {
        ++i;
        ::WriteItem(comp, name(i), platform::Ansi(code.name));
        if (code.text)
            ::WriteItem(comp, text(i), platform::Ansi(code.text));
    }
}

}  // namespace

// Builds the list anew on each call. For NSF or ISSF with both sets and an air stand, it holds 7
// international, 15 national and 11 air codes, 33 in all. With neither set it is empty.
std::vector<NamedCode> DefaultClasses(const NewCompetition& c)
{
    std::vector<NamedCode> classes;
    switch (c.orgType) {
    case kOrgDfs:
        Append(classes, kDfsClasses);
        break;
    case kOrgNsf:
    case kOrgIssf:
        if (c.internationalClasses != 0)
            Append(classes, kInternationalBlock);
        if (c.nationalClasses != 0) {
            Append(classes, c.internationalClasses != 0 ? std::span<const NamedCode>(kNationalBesideInternational)
                                                        : std::span<const NamedCode>(kNationalAlone));
            // Air classes depend on the national set: without nationalClasses they are never
            // added, even when there is an air stand.
            if (HasProgram(c, kAirProgram))
                Append(classes, kAirBlock);
        }
        break;
    case kOrgNjff:
        Append(classes, kNjffClasses);
        break;
    case kOrgType4:
        Append(classes, kType4Classes);
        break;
    default:
        Append(classes, kOtherClasses);
        break;
    }
    return classes;
}

// False only for an international type with neither set. DefaultClasses is then empty too, so no
// class count item is written.
bool WritesClassCount(const NewCompetition& c)
{
    return !International(c.orgType) || c.nationalClasses != 0 || c.internationalClasses != 0;
}

std::span<const NamedCode> DefaultCategories(int orgType)
{
    return orgType == kOrgDfs ? std::span<const NamedCode>(kDfsCategories) : std::span<const NamedCode>();
}

std::span<const NamedCode> DefaultRemarkCodes(int orgType)
{
    return International(orgType) ? std::span<const NamedCode>(kRemarkCodes) : std::span<const NamedCode>();
}

// Gives each stand at least one event, in stand order for every type but DFS. For DFS, the taken
// flags let a stand join only the first pass whose programs include its own, and the last pass
// takes the rest. Stands with programs 1, 8, 2 and 0 come out as stands 2, 0, 1, 3.
std::vector<EventToMake> EventOrder(const NewCompetition& c)
{
    std::vector<EventToMake> events;
    const int stands = static_cast<int>(c.stands.size());
    if (c.orgType == kOrgDfs) {
        std::vector<bool> taken(c.stands.size(), false);
        auto pass = [&](auto wanted) {
            for (int j = 0; j < stands; ++j) {
                const StandChoice& s = c.stands[static_cast<size_t>(j)];
                if (!taken[static_cast<size_t>(j)] && wanted(ProgramOf(s))) {
                    taken[static_cast<size_t>(j)] = true;
                    events.push_back({j, KindOf(s, ProgramOf(s))});
                }
            }
        };
        for (const std::vector<int>& programs : kDfsPasses)
            pass([&programs](int p) { return std::find(programs.begin(), programs.end(), p) != programs.end(); });
        pass([](int) { return true; });
        return events;
    }
    for (int j = 0; j < stands; ++j) {
        const StandChoice& s = c.stands[static_cast<size_t>(j)];
        const int program = ProgramOf(s);
        // With NJFF program 3, a stand gives kinds 4 and 5, and only the second carries the final
        // flag when the stand has one.
        auto split = std::find_if(std::begin(kSplitPrograms), std::end(kSplitPrograms), [&](const SplitProgram& sp) {
            return sp.orgType == c.orgType && sp.program == program;
        });
        if (split == std::end(kSplitPrograms)) {
            events.push_back({j, KindOf(s, program)});
        } else {
            events.push_back({j, split->firstKind});
            events.push_back({j, KindOf(s, split->secondKind)});
        }
    }
    return events;
}

// Reads three numbers of one to four digits, separated by '.', '/' or '-'; spaces are allowed only
// around the whole text. A fifth digit, an empty part or trailing text gives 0. "24.10.26" gives
// 20261024.
int WizardDate(const std::string& text)
{
    std::vector<int> parts;
    std::vector<size_t> lengths;
    size_t i = 0;
    const auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (;;) {
        const size_t start = i;
        int value = 0;
        while (digit(i) && i - start < 4)
            value = value * 10 + (text[i++] - '0');
        // No digit at this point, or a fifth digit after four, rejects the whole text.
        if (i == start || digit(i))
            return 0;
        parts.push_back(value);
        lengths.push_back(i - start);
        // A third part ends the loop even when a separator follows, and the trailing check below
        // then rejects the text.
        if (parts.size() == 3 || i >= text.size() || (text[i] != '.' && text[i] != '/' && text[i] != '-'))
            break;
        ++i;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (parts.size() != 3 || i != text.size())
        return 0;
    int day = parts[0], month = parts[1], year = parts[2];
    // A four-digit first part marks the year-first form. Otherwise the last part must have two
    // digits, read as 20xx, or four.
    if (lengths[0] == 4)
        std::swap(day, year);  // "2026-10-24"
    else if (lengths[2] == 2)
        year += 2000;
    else if (lengths[2] != 4)
        return 0;
    // February allows 29 here. The leap test then rejects 29 February outside leap years, as in
    // 29.02.2100, because 2100 is divisible by 100 but not by 400.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap))
        return 0;
    return year * 10000 + month * 100 + day;
}

// Comp.bvc is written inside its own block, so comp's lifetime ends before any event is created.
// The event count is written there as 0.
void CreateCompetition(int n, const NewCompetition& c)
{
    const std::string folder = CompetitionFolder(n);
    if (!platform::FolderExists(folder)) {
        BV_LOG(ProgramLog(), 70, "Can't find directory %s - tries to create!", folder.c_str());
        platform::CreateFolder(folder);
    }
    {
        CBVConfig comp;
        comp.Open(CompetitionFile(n, "Comp.bvc"), 1);
        ::WriteItem(comp, CompItems::kName, c.name);
        ::WriteItem(comp, CompItems::kTitle2, c.date);
        ::WriteItem(comp, CompItems::kMadeByWizard, 1);
        ::WriteItem(comp, CompItems::kOrgType, c.orgType);
        if (International(c.orgType)) {
            ::WriteItem(comp, CompItems::kRepresent, c.representation);
            const auto remarks = DefaultRemarkCodes(c.orgType);
            ::WriteItem(comp, CompItems::kRemarkCount, static_cast<int>(remarks.size()));
            WriteCodes(comp, remarks, CompItems::RemarkCode, CompItems::RemarkText);
        }
        const std::vector<NamedCode> classes = DefaultClasses(c);
        if (WritesClassCount(c))
            ::WriteItem(comp, CompItems::kClassCount, static_cast<int>(classes.size()));
        WriteCodes(comp, classes, CompItems::ClassName, CompItems::ClassText);
        const auto categories = DefaultCategories(c.orgType);
        if (!categories.empty()) {
            ::WriteItem(comp, CompItems::kCategoryCount, static_cast<int>(categories.size()));
            WriteCodes(comp, categories, CompItems::CategoryLetter, CompItems::CategoryText);
        }
        ::WriteItem(comp, CompItems::kEventCount, 0);
    }

    // The event object only makes events; the competition's own objects are
    // made from the files once it is opened.
    CDataEvent maker;
    // This is 0 when the date text does not parse.
    maker.firstDay = WizardDate(c.date);
    // DFS and NJFF leave the maker's class flags as constructed. Other types pass each set as 0 or
    // 1.
    if (c.orgType != kOrgDfs && c.orgType != kOrgNjff) {
        maker.nationalClasses = c.nationalClasses != 0 ? 1 : 0;
        maker.internationalClasses = c.internationalClasses != 0 ? 1 : 0;
    }
    for (const EventToMake& e : EventOrder(c)) {
        const StandChoice& s = c.stands[static_cast<size_t>(e.stand)];
        const std::string seriesTypes(s.valueSystems.begin(), s.valueSystems.end());
        // A negative exchType, meaning no system was chosen, is passed as 0.
        maker.CreateEvent(n, c.orgType, e.kind, std::max(s.exchType, 0), seriesTypes, s.stations, s.rankingStations);
    }
}

}  // namespace results
