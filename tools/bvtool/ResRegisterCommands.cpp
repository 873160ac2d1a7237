// bvtool res zip|clubs|org|orgs|persons: the zip backup and the registers
// that all of BVRes's competitions share in .\Common.
#include "ResCommands.h"

#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Clock.h"
#include "results/backup/Zip.h"
#include "results/registers/DataClub.h"
#include "results/registers/DataPerson.h"

#include <cstdio>

#include "results/data/ResStrings.h"

namespace bvtool::res {
namespace {

// Text turns a fixed-size record field into screen text, and FIELD passes the field together with
// its sizeof, so the length comes from the record's declared array; FIELD therefore needs an array
// member, since sizeof of a pointer would give the pointer's size instead.
std::string Text(const char* field, size_t size) { return ToScreen(FieldText(field, size)); }
#define FIELD(r, f) Text((r).f, sizeof (r).f)

// DIR as BVRes's working folder, with the .\Common the registers live in
// when they are to be written; a look at them makes nothing.
bool EnterRegisters(const std::string& dir, bool writes, std::string& error)
{
    // The folder is entered first, so a wrong DIR fails before any register is looked at, with
    // EnterFolder's own text in error.
    if (!EnterFolder(dir, error))
        return false;
    // A command that only reads never makes Common: it goes on without it, and the missing folder
    // is only warned about on stderr.
    if (!writes) {
        // A folder no office has worked in (no Common): likely not the one
        // meant. Its registers are empty, and said to be of no competition.
        if (!platform::FolderExists(".\\Common"))
            std::fprintf(stderr, "bvtool: %s\n", NoCompetition(0).c_str());
        return true;
    }
    // Any nonzero result from CreateFolders counts as failure, and the error names DIR as the user
    // gave it.
    if (platform::CreateFolders(".\\Common") != 0) {
        error = "cannot make the folder Common in " + dir;
        return false;
    }
    return true;
}

// RunClubs takes the action in args[1], DIR in args[2] and ORG (1 to 255) in args[3]; only import
// writes, which is what EnterRegisters is told.
int RunClubs(const Args& args)
{
    std::string error;
    long org = 0;
    if (args.size() < 4 || (args[1] != "import" && args[1] != "list"))
        return Fail("usage: bvtool res clubs import DIR ORG [FILE] | clubs list DIR ORG [--by number]");
    // The || stops at the first failure, so ORG is not checked when the folder cannot be entered,
    // and error holds only that one failure's text.
    if (!EnterRegisters(args[2], args[1] == "import", error) || !Number(args[3], 1, 255, org, "ORG", error))
        return Fail(error);
    results::CDataClub clubs;
    if (args[1] == "import") {
        // Only orgs 1 to 3 have an import format; org - 1 picks both the default file and the
        // import method, e.g. ORG 2 reads Klubbliste.txt with ImportMapFile.
        if (org < 1 || org > 3)
            return Fail(ToScreen(results::TextImportNotForOrg()));
        static const char* const kFiles[] = {"Skytterlag.txt", "Klubbliste.txt", "NJFF.txt"};
        // A fifth word replaces the default file name; the default names are used as they stand,
        // without ToFile.
        const std::string file = args.size() > 4 ? ToFile(args[4]) : kFiles[org - 1];
        std::vector<std::string> reports;
        // The register's reports are collected instead of printed, so a failed import can show its
        // last report as the error, and a good one prints them all to stderr in order.
        clubs.SetReport([&reports](const std::string& text) { reports.push_back(ToScreen(text)); });
        clubs.LoadClubs(static_cast<int>(org));
        int result = org == 1 ? clubs.ImportClubList(file) : org == 2 ? clubs.ImportMapFile(file) : clubs.ImportNjff(file);
        if (result != 0)
            return Fail(reports.empty() ? "the import failed" : reports.back());
        for (const std::string& report : reports)
            std::fprintf(stderr, "%s\n", report.c_str());
        return 0;
    }
    // --by number is recognised only as exactly the fifth and sixth words; any other extra words
    // give the usage text.
    const bool byNumber = args.size() == 6 && args[4] == "--by" && args[5] == "number";
    if (args.size() != 4 && !byNumber)
        return Fail("usage: bvtool res clubs list DIR ORG [--by number]");
    clubs.LoadClubs(static_cast<int>(org));
    results::ClubRecord c;
    // Get returns 0 while record i exists, and the loop ends at the first nonzero result; --by
    // number only switches the third argument from 56 to 72.
    for (int i = 0; clubs.Get(&c, i, byNumber ? 72 : 56) == 0; ++i) {
        results::OrgRecord region[3];
        std::string names[3];
        // Each club refers to three regions by item number, looked up with 37, 38 and 39 in turn;
        // a failed lookup leaves that name empty, so its column stays blank but present.
        const uint16_t items[3] = {c.regionA, c.regionB, c.regionC};
        for (int k = 0; k < 3; ++k)
            if (clubs.Get(&region[k], items[k], 37 + k) == 0)
                names[k] = FIELD(region[k], text);
        // One tab-separated line per club: number, name, three address lines, the three region
        // names, two phones, account, email and web.
        std::printf("%u\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", c.number, FIELD(c, name).c_str(),
                    FIELD(c, address1).c_str(), FIELD(c, address2).c_str(), FIELD(c, address3).c_str(),
                    names[0].c_str(), names[1].c_str(), names[2].c_str(), FIELD(c, phone1).c_str(),
                    FIELD(c, phone2).c_str(), FIELD(c, account).c_str(), FIELD(c, email).c_str(),
                    FIELD(c, web).c_str());
    }
    return 0;
}

// RunOrg writes one text into ORG's register: DIR, ORG, KIND 1 to 7, ITEM 0 to 65535 and TEXT,
// always as a write, so Common is made if missing.
int RunOrg(const Args& args)
{
    std::string error;
    long org = 0, kind = 0, item = 0;
    if (args.size() != 6)
        return Fail("usage: bvtool res org DIR ORG KIND ITEM TEXT");
    if (!EnterRegisters(args[1], true, error) || !Number(args[2], 1, 255, org, "ORG", error) ||
        !Number(args[3], 1, 7, kind, "KIND", error) || !Number(args[4], 0, 65535, item, "ITEM", error))
        return Fail(error);
    results::CDataClub clubs;
    clubs.LoadOrg(static_cast<int>(org));
    // The record is zeroed, so every field but text is written as zero.
    results::OrgRecord o{};
    SetFieldText(o.text, sizeof o.text, ToFile(args[5]));
    // For KIND 1 the key is ORG itself and ITEM is ignored; every other kind is keyed by ITEM,
    // e.g. "org DIR 3 1 9 X" stores X under 3.
    if (clubs.Put(&o, kind == 1 ? static_cast<int>(org) : static_cast<int>(item), static_cast<int>(kind)) != 0)
        return Fail("cannot write Org.BVD");
    return 0;
}

int RunOrgs(const Args& args)
{
    std::string error;
    long org = 0;
    if (args.size() != 3)
        return Fail("usage: bvtool res orgs DIR ORG");
    if (!EnterRegisters(args[1], false, error) || !Number(args[2], 1, 255, org, "ORG", error))
        return Fail(error);
    results::CDataClub clubs;
    clubs.LoadOrg(static_cast<int>(org));
    results::OrgRecord o;
    // Three sections in fixed order: records read with 65 until Get fails, the captions A to C
    // from Caption(0..2), then region records read with 69, 70 and 71 for A, B and C.
    for (int i = 0; clubs.Get(&o, i, 65) == 0; ++i)
        std::printf("org\t%u\t%s\n", o.org, FIELD(o, text).c_str());
    for (int k = 0; k < 3; ++k)
        std::printf("caption\t%c\t%s\n", 'A' + k, ToScreen(clubs.Caption(k)).c_str());
    for (int k = 0; k < 3; ++k)
        for (int i = 0; clubs.Get(&o, i, 69 + k) == 0; ++i)
            std::printf("region\t%c\t%u\t%s\n", 'A' + k, o.item, FIELD(o, text).c_str());
    return 0;
}

int RunPersons(const Args& args)
{
    std::string error;
    long org = 0;
    if (args.size() < 4)
        return Fail("usage: bvtool res persons list|put|find|clean DIR ORG ...");
    const std::string& what = args[1];
    const bool reads = what == "list" || what == "find";
    // Every word other than list and find counts as a write, so Common is made even for a word
    // that is rejected as unknown at the end.
    if (!EnterRegisters(args[2], !reads, error) || !Number(args[3], 1, 255, org, "ORG", error))
        return Fail(error);
    results::CDataPerson persons;
    if (persons.Load(static_cast<uint8_t>(org)) != 0)
        return Fail("cannot open Common\\Person.BVD");
    if (what == "list") {
        results::PersonRecord p;
        // Get's result is both the loop condition and the record number printed, so the loop ends
        // when it returns 0; the birth date prints century and year digits together, e.g. century
        // 19 and year 85 give 1985.
        for (int i = 0; int r = persons.Get(i, p); ++i)
            std::printf("%d\t%s\t%d\t%s\t%02d%02d.%02d.%02d\t%s\n", r, FIELD(p, name).c_str(), p.club,
                        FIELD(p, className).c_str(), p.century, p.year, p.month, p.day, FIELD(p, bib).c_str());
        return 0;
    }
    if (what == "put" || what == "find") {
        long club = 0;
        // With too few words error is still empty, so the usage text is shown; a bad CLUB shows
        // Number's text instead. The range 1 to 32767 fits the int16_t it is stored in.
        if (args.size() < 6 || !Number(args[4], 1, 32767, club, "CLUB", error))
            return Fail(error.empty() ? "usage: bvtool res persons put|find DIR ORG CLUB NAME" : error);
        if (what == "find") {
            std::printf("%d\n", persons.Find(ToFile(args[5]), static_cast<int16_t>(club)));
            return 0;
        }
        Options options;
        // Options start at word 6; the four named ones take a value and there are no bare flags.
        if (!ParseOptions(args, 6, {"--class", "--bib", "--date", "--record"}, {}, options, error))
            return Fail(error);
        long record = 0;
        // record stays 0 when --record is absent, which later picks Put over Rewrite.
        if (options.Has("--record") && !Number(options.Get("--record"), 1, 0x7FFFFFFF, record, "--record", error))
            return Fail(error);
        // The record is zeroed, so a class or bib that is not given is stored empty.
        results::PersonRecord p{};
        p.org = static_cast<uint8_t>(org);
        p.club = static_cast<int16_t>(club);
        SetFieldText(p.name, sizeof p.name, ToFile(args[5]));
        if (options.Has("--class"))
            SetFieldText(p.className, sizeof p.className, ToFile(options.Get("--class")));
        if (options.Has("--bib"))
            SetFieldText(p.bib, sizeof p.bib, ToFile(options.Get("--bib")));
        // The register dates what it stores by the clock: --date sets it.
        platform::ManualClock clock;
        // --date is YYYYMMDD: date / 10000 gives the year, date / 100 % 100 the month and date %
        // 100 the day.
        if (options.Has("--date")) {
            long date = 0;
            if (!Number(options.Get("--date"), 10000101, 25591231, date, "--date", error))
                return Fail(error);
            clock.now = {static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                         static_cast<int>(date % 100)};
            platform::SetClock(&clock);
        }
        // StampDate runs while the manual clock is installed, so the stored date is the --date one
        // when given.
        results::CDataPerson::StampDate(p);
        // Rewrite reports success as a bool and is turned into the record number or 0; Put returns
        // the new record number or 0 itself, so r == 0 means failure either way.
        int r = record ? (persons.Rewrite(static_cast<int>(record), p) ? static_cast<int>(record) : 0)
                       : persons.Put(p);
        // The clock is reset before any return, since clock is a local and the pointer given to
        // SetClock would outlive it.
        platform::SetClock(nullptr);
        if (r == 0)
            return Fail("cannot write Common\\Person.BVD");
        std::printf("%d\n", r);
        return 0;
    }
    if (what == "clean") {
        Options options;
        // --older-than takes a value and --merge is a bare flag.
        if (!ParseOptions(args, 4, {"--older-than"}, {"--merge"}, options, error))
            return Fail(error);
        long year = 0;
        if (options.Has("--older-than") && !Number(options.Get("--older-than"), 1900, 2999, year, "YEAR", error))
            return Fail(error);
        // The year is passed as 0 when --older-than is absent, with the second argument saying
        // whether it was given.
        persons.MergeDuplicates(options.Has("--merge"), options.Has("--older-than"), static_cast<int>(year));
        return 0;
    }
    return Fail("unknown persons command '" + what + "'");
}

}  // namespace

// RunRegisters chooses by args[0], which must exist; every word but clubs, org, orgs and persons
// goes to RunZip.
int RunRegisters(const Args& args)
{
    const std::string& sub = args[0];
    if (sub == "clubs")
        return RunClubs(args);
    if (sub == "org")
        return RunOrg(args);
    if (sub == "orgs")
        return RunOrgs(args);
    if (sub == "persons")
        return RunPersons(args);
    return RunZip(args);
}

// RunZip reads options anywhere after args[0]; the first other word is the archive and the rest
// are the files to add.
int RunZip(const Args& args)
{
    std::string error;
    Options options;
    std::vector<std::string> files;
    std::string archive;
    const char* base = nullptr;
    std::string baseText;
    bool append = false;
    bool flat = false;
    for (size_t i = 1; i < args.size(); ++i) {
        // --base takes the next word only when one follows; as the last word it falls through and
        // is taken as the archive or a file.
        if (args[i] == "--base" && i + 1 < args.size()) {
            baseText = ToFile(args[++i]);
            // base points into baseText, which lives until RunZip returns, so the pointer stays
            // valid for Open; it stays null without --base.
            base = baseText.c_str();
        } else if (args[i] == "--append") {
            append = true;
        } else if (args[i] == "--flat") {
            flat = true;
        } else if (archive.empty()) {
            archive = ToFile(args[i]);
        } else {
            // Files are kept as typed and converted one by one, so a refused file is shown in the
            // user's spelling.
            files.push_back(args[i]);
        }
    }
    if (archive.empty() || files.empty())
        return Fail("usage: bvtool res zip ARCHIVE [--base FOLDER] [--append] [--flat] FILE..");
    results::CZip zip;
    if (!zip.Open(archive, base, append))
        return Fail("cannot open " + args[1] + " to write");
    bool all = true;
    for (const std::string& file : files) {
        const std::string path = ToFile(file);
        // The entry name is worked out before AddFile, so the added line shows the name the file
        // has inside the archive.
        const std::string name = zip.EntryName(path, flat);
        if (zip.AddFile(path, flat)) {
            std::printf("added %s\n", ToScreen(name).c_str());
        } else {
            std::printf("refused %s\n", file.c_str());
            all = false;
        }
    }
    // A failed Close fails the command whatever was added; otherwise any refused file gives exit
    // code 1, with the others still in the archive.
    if (!zip.Close())
        return Fail("cannot finish " + args[1]);
    return all ? 0 : 1;
}

}  // namespace bvtool::res
