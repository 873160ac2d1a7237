// The import half of CBVExch: the shooters' names of one relay, from what
// the results program published or from another range folder. Only plain
// files lying in the exchange folder are read: a name there that is a link
// to somewhere else (anyone may make one in a shared folder) is refused, so
// no text from elsewhere lands on a card.
#include "foundation/exchange/BVExch.h"

#include "foundation/exchange/ExchangeFiles.h"
#include "foundation/exchange/ExchangeIniFile.h"
#include "foundation/text/FieldText.h"
#include "foundation/files/TextFile.h"
#include "foundation/text/TextUtil.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include <unistd.h>

// The names of the exchange folder, listed once an import finds a lane's file
// missing. Most lanes of a relay the results program has not named yet have
// no file, and each such lane would list the folder again to look for its
// name in another letter case: 50 listings for a relay's start.
class ExchangeFolderNames {
public:
    explicit ExchangeFolderNames(std::string folder) : m_folder(std::move(folder)) {}
    // The folder as listed has no file of this name in any letter case.
    bool Lacks(const std::string& name) const { return m_listed && !m_names.count(Upper(name)); }
    // A file was missing: the folder is listed, once. A folder that may be
    // searched but not listed is left to the lanes' own looks.
    void Missed()
    {
        if (m_tried)
            return;
        m_tried = true;
        if (::access(platform::NativePath(m_folder).c_str(), R_OK) != 0)
            return;
        for (const std::string& name : platform::FindFiles(m_folder, "*"))
            m_names.insert(Upper(name));
        m_listed = true;
    }

private:
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(platform::Upper1252(static_cast<unsigned char>(c)));
        return text;
    }
    std::string m_folder;
    bool m_tried = false;
    bool m_listed = false;
    std::set<std::string> m_names;
};

namespace {

void ClearSlot(NameRecord& name, int startNumber)
{
    CDataComp::ClearName(name);
    name.startNumber = startNumber;
}

std::string Trimmed(std::string text)
{
    CTextUtil::Trim(text, " \t", 0xFFFF);
    return text;
}

// The leading number of a line (blanks before it skipped); -1 when it has none.
long LeadingNumber(const std::string& line)
{
    const char* p = line.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p < '0' || *p > '9')
        return -1;
    char* end = nullptr;
    long n = std::strtol(p, &end, 10);
    return n;
}

}  // namespace

bool CBVExch::Asked(int slotLane, int lane) const { return lane == 0 || slotLane == lane; }

int CBVExch::ImportNames(int relay, int lane, int competition, const std::string& rangeFolder)
{
    exchangeFolder = NormalizeFolder(exchangeFolder);
    if (resultsProgram < 0 || resultsProgram > 8)
        return kUnknownResultsProgram;
    if (lane < 0 || lane > CDataComp::kMaxLane)
        return 0;  // names no lane
    switch (resultsProgram) {
    case 3:
    case 4:
    case 5:
        ImportColumnFile(relay, lane);
        break;
    case 8:
        ImportOtherRange(relay, lane, competition, rangeFolder);
        break;
    default: {
        ExchangeFolderNames folder(exchangeFolder);
        for (int l = 1; l <= CDataComp::kMaxLane; ++l)
            if (Asked(l, lane) && relays[l] >= 0)
                ImportNameFiles(l, folder);
        break;
    }
    }
    return 0;
}

// A fixed-column file per relay: the lane number leads each line.
void CBVExch::ImportColumnFile(int relay, int lane)
{
    CTextFile file;
    file.SetSizeLimit(kExchangeFileMaxBytes);
    file.RefuseLinks();
    file.Open(exchangeFolder + ExchangeFiles::NameColumnFileName(prefix, relay));
    // A lane the file does not name got no name: it keeps the one it has
    // (start number -1), rather than having it wiped.
    for (int l = 0; l < kSlots; ++l)
        ClearSlot(names[l], -1);
    std::string line;
    for (int n = 1; file.GetLine(n, line) == CTextFile::LineOk; ++n) {
        // A lane number that names no lane is refused, never used as a slot.
        const long l = LeadingNumber(line);
        if (!CDataComp::IsLane(static_cast<int>(std::min(l, 1000L))) || !Asked(static_cast<int>(l), lane) ||
            relays[l] != relay)
            continue;
        CTextFile::ToWindowsLetters(line);
        NameRecord& slot = names[l];
        SetFieldText(slot.name, sizeof slot.name, Trimmed(CTextFile::GetColumn(line, 16, 21)));
        SetFieldText(slot.club, sizeof slot.club, Trimmed(CTextFile::GetColumn(line, 37, 21)));
        SetFieldText(slot.cls, sizeof slot.cls, Trimmed(CTextFile::GetColumn(line, 12, 4)));
        slot.startScore = CTextUtil::ParseScaled(CTextFile::GetColumn(line, 58, 5), 2);
        slot.startNumber = static_cast<int32_t>(l + relay * 100);
    }
}

// The names on the cards of another range folder's competition.
void CBVExch::ImportOtherRange(int relay, int lane, int competition, const std::string& rangeFolder)
{
    CDataComp dc;
    dc.SetBasePath(rangeFolder);
    dc.Open(competition, 0);
    dc.CardFile().CacheVerify(0);
    for (int l = 1; l <= CDataComp::kMaxLane; ++l) {
        if (!Asked(l, lane) || relays[l] < 0)
            continue;
        ClearSlot(names[l], -1);
        CardRecord card;
        CDataComp::ClearCard(card);
        card.relay = static_cast<int16_t>(relay);
        card.lane = static_cast<int16_t>(l);
        if (dc.GetCard(card, 0) != 0)
            continue;  // no card: no name for the lane
        NameRecord& n = names[l];
        if (dc.ReadName(card, n) != 0)
            ClearSlot(n, -1);
        // Another program's record may fill a text to its last byte; the
        // slot's texts always end in a zero, as the export and the cards
        // read them.
        for (auto [field, size] : {std::pair{n.name, sizeof n.name}, std::pair{n.club, sizeof n.club},
                                   std::pair{n.cls, sizeof n.cls}, std::pair{n.category, sizeof n.category}})
            SetFieldText(field, size, FieldText(field, size));
        n.startNumber = (dc.StartNumberMode() ? 0 : l) + relay * 100;
    }
}

// The name file of the lane's start number; the start number comes from the
// slot in start-number mode, else from the lane's result file.
void CBVExch::ImportNameFiles(int l, ExchangeFolderNames& folder)
{
    const int slot = relays[l];
    int start = slot;
    if (!startNumbers) {
        const std::string name = ExchangeFiles::ResultFileName(prefix, slot, l);
        start = -1;
        if (!folder.Lacks(name)) {
            CExchangeIniFile result;
            result.RefuseLinks();
            if (result.Open(exchangeFolder + name) != 0 && result.OpenError() == ENOENT)
                folder.Missed();
            start = result.GetInt(ExchangeFiles::kStartNr, -1);
        }
    }
    if (start <= 0) {
        ClearSlot(names[l], start == 0 ? 0 : -1);
        return;
    }
    CExchangeIniFile file;
    file.RefuseLinks();
    NameRecord& name = names[l];
    // A name file that is there but is not read (a link, one too large, one
    // the disk will not give) says nothing of the lane: it keeps its name.
    // One that is not there says the start number has none.
    const std::string nameFile = ExchangeFiles::NameFileName(start);
    if (!folder.Lacks(nameFile) && file.Open(exchangeFolder + nameFile) != 0) {
        if (file.OpenError() != ENOENT) {
            ClearSlot(name, -1);
            return;
        }
        folder.Missed();
    }
    ClearSlot(name, start);
    SetFieldText(name.name, sizeof name.name, file.GetString(ExchangeFiles::kShooterName));
    SetFieldText(name.club, sizeof name.club, file.GetString(ExchangeFiles::kShooterClub));
    SetFieldText(name.cls, sizeof name.cls, file.GetString(ExchangeFiles::EventClass(prefix)));
    SetFieldText(name.category, sizeof name.category, file.GetString(ExchangeFiles::EventCategory(prefix)));
    name.startScore = CTextUtil::ParseScaled(file.GetString(ExchangeFiles::EventStartScore(prefix)), 2);
}
