#include "range/ui/RangeStartup.h"

#include "foundation/comp/FileFaults.h"
#include "foundation/files/BVFileEx.h"
#include "foundation/settings/CompSettings.h"
#include "foundation/settings/RangeSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Codepage.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/Prompter.h"
#include "range/base/LaneTable.h"
#include "range/base/RangeClaim.h"
#include "range/ui/MainFrm.h"

#include <unistd.h>


namespace {

// The word after the program's name that starts the workshop mode, in which
// the program only loads software into target units.
constexpr const char* kProductionWord = "VERKSTEDER";

bool HasChannelSettings(CBVConfig& config)
{
    for (int k = 0; k < CRangeSettings::kChannels; ++k)
        if (!ReadItem(config, RangeItems::Channel(k)).empty())
            return true;
    return false;
}

// What the officer can do about a file that stops the start (AdviceFor): a
// damaged file's advice is the caller's.
const char* AdviceKey(const std::string& fileAndFault, const char* damaged)
{
    switch (AdviceFor(fileAndFault)) {
    case FaultAdvice::Newer: return "IDS_WRN_NEWER_DO";
    case FaultAdvice::NoRight: return "IDS_WRN_NO_RIGHT_DO";
    case FaultAdvice::NotAFile: return "IDS_WRN_NOT_A_FILE_DO";
    case FaultAdvice::TooLarge: return "IDS_WRN_TOO_LARGE_DO";
    case FaultAdvice::Restore: break;
    }
    return damaged;
}

}  // namespace

bool RangeStartup::IsProductionMode(const std::string& commandLine)
{
    std::string upper;
    for (char c : commandLine)
        upper += static_cast<char>(platform::Upper1252(static_cast<unsigned char>(c)));
    size_t blank = upper.find(' ');
    if (blank == std::string::npos)
        return false;
    size_t start = upper.find_first_not_of(' ', blank);
    if (start == std::string::npos)
        return false;
    size_t end = upper.find(' ', start);
    return upper.substr(start, end == std::string::npos ? std::string::npos : end - start) == kProductionWord;
}

std::string RangeStartup::WorkshopFolder(const std::string& workingFolder, const std::string& programFolder)
{
    auto hasTexts = [](const std::string& folder) { return platform::FileExists(folder + "/BVRange.bvt"); };
    if (hasTexts(workingFolder) || programFolder.empty() || !hasTexts(programFolder) ||
        ::access(programFolder.c_str(), W_OK) != 0)
        return workingFolder;
    return programFolder;
}

int RangeStartup::Run()
{
    const int competition = Choose();
    if (competition < 0)
        return competition;
    StoreComputerName();
    return Open(competition);
}

void RangeStartup::StoreComputerName()
{
    // The range's settings as the disk has them, opened here: the window's
    // own copy is the window thread's. A name that stands as it is (a range
    // control that ended without its close) is not written again.
    CBVConfig range;
    if (range.Open(CRangeSettings::kConfigPath, 1) != 0 || !range.IsOpen())
        return;
    CRangeSettings::WriteComputerName(range, platform::ComputerName());
}

int RangeStartup::Choose()
{
    RangeObjects& obj = m_frame.Objects();
    CDataComp& comp = obj.comp;

    // One range control to a folder: a second one is told before it writes
    // anything, even the test of the folder.
    if (obj.claim.Take(CRangeSettings::kConfigPath) == RangeClaim::Outcome::HeldElsewhere)
        return RefuseSecond();
    // A range control of another folder on one of this range's lines: the
    // lanes would show a busy line while this one made its cards. It is
    // told as the second on the folder is, before anything is written.
    if (std::string line, folder; LineOfAnotherRange(line, folder))
        return RefuseLineHeld(line, folder);

    if (CBVFileEx::TestFolder(".\\") == 0) {
        BV_LOG(m_log, 80, "Failed to get access to working directory!");
        platform::MessageBox(obj.language.GetText("IDS_WRN_ACCESS"));
        return -1;
    }

    // A range configuration that cannot be read is left as it is: the range
    // does not run on defaults that would overwrite it. A folder or a FIFO
    // of its name is no missing file to make anew.
    if (!platform::NameExists(CRangeSettings::kConfigPath))
        BV_LOG(m_log, 80, "BVLeder.bvc: missing, made anew");
    else if (std::string fault = ConfigFileFault(CRangeSettings::kConfigPath); !fault.empty())
        return Refuse("BVLeder.bvc: " + fault);
    // Without its shooting programs the range runs on; the lanes get none.
    // A range without programs of its own has no Program.BVC yet, and most
    // have no Program2.BVC (programs 101 to 200) at all: only a file that is
    // there and cannot be read is the officer's business.
    if (!platform::NameExists(".\\Program.BVC"))
        BV_LOG(m_log, 80, "Program.BVC: missing");
    for (const char* file : {"Program.BVC", "Program2.BVC"})
        if (std::string path = std::string(".\\") + file; platform::NameExists(path))
            if (std::string fault = ConfigFileFault(path); !fault.empty())
                WarnPrograms(std::string(file) + ": " + fault);

    obj.settings.OpenConfig();
    // A range folder without its configuration got it just now: claimed as
    // soon as it is there (another range control may have made it first).
    if (!obj.claim.Held() &&
        obj.claim.Take(CRangeSettings::kConfigPath) == RangeClaim::Outcome::HeldElsewhere)
        return RefuseSecond();
    CBVConfig& config = obj.settings.Config();
    if (config.IsOpen())
        config.Refresh();

    // A range that never chose its language does so first.
    if (obj.settings.profile.language.empty())
        m_frame.Setup().OnLanguage();

    // A range without any line channel is set up before it opens a competition.
    if (config.IsOpen() && !HasChannelSettings(config))
        m_frame.Setup().RunInterfaceDialog();

    // A range folder that never chose a competition has none, rather than
    // the practice competition the item's default would give.
    constexpr ConfigIntItem kStoredCompetition{1, 1, 680, -1};
    int competition = obj.settings.GetCurrentComp();
    if (config.IsOpen() && ReadItem(config, kStoredCompetition) < 0)
        competition = -1;
    if (competition < 0 || CBVFileEx::TestFolder(CompSettings::FolderOf(".\\", competition)) == 0) {
        // The officer chooses another competition, which becomes the range's.
        m_frame.Competitions().OnCompetitionChoice();
        if (config.IsOpen())
            competition = ReadItem(config, kStoredCompetition);
        comp.Close();
        m_frame.Competitions().SetComputerName(false);
    }
    if (competition < 0) {
        BV_LOG(m_log, 80, "No valid competition selected!");
        // The range did not start: the program ends with a failing status.
        failed = true;
        platform::MessageBox(obj.language.GetText("IDS_WRN_NOCOMP"));
        return -1;
    }
    // A competition that is not there is named as such, not as a folder
    // that cannot be written.
    if (!platform::FolderExists(CompSettings::FolderOf(".\\", competition)))
        return Refuse(CompSettings::FolderOf("", competition) + ": missing");
    if (CBVFileEx::TestFolder(CompSettings::FolderOf(".\\", competition)) == 0) {
        BV_LOG(m_log, 80, "Failed to get access to comp%d directory!", competition);
        platform::MessageBox(obj.language.GetText("IDS_WRN_ACCESS"));
        return -1;
    }
    // A competition file that cannot be read is named once and left alone,
    // rather than failing on every lane and every tick.
    if (std::string fault = CompetitionFault(".\\", competition, true, true); !fault.empty())
        return Refuse(CompSettings::FolderOf("", competition) + "\\" + fault);
    return competition;
}

int RangeStartup::Open(int competition)
{
    RangeObjects& obj = m_frame.Objects();
    RangeControl& range = m_frame.Range();
    CDataComp& comp = obj.comp;
    comp.Open(competition, 1);
    m_frame.OpenPorts();
    // The lanes' new cards and the final marking's cleared record are one
    // take: they reach the disk together on the flush thread, and the lanes'
    // work waits for them on the ticks that follow.
    const bool held = range.take.Begin();
    range.files.CheckFiles(true);
    // The lanes the competition enables are known now: those of a line that
    // did not open show it from the first tick, while the lanes' work waits
    // for their new cards.
    range.channels.MarkLinesNotOpen();
    // The file check told the outside system which lanes the competition
    // enables; they are claimed as a competition chosen later claims them.
    range.channels.PutOutsideLanesRemote();
    range.channels.UpdateOutsideControl();
    range.files.ReloadShots(true);
    m_frame.RefreshViews();
    range.files.RefreshChangedRows();
    m_frame.RankLanes();
    m_frame.Views().UpdateTitle();
    range.records.WriteActive(0, 0);
    if (held)
        range.take.End();
    // The lane list heads its relay column by start number or relay, and
    // every menu, view and title text is the language's.
    m_frame.Views().SetMenuTexts(false);
    // Shots held for another relay or competition when the range control
    // last ran wait still, in the officer's sight.
    range.intake.LoadHeldShots();
    return obj.CompetitionNumber();
}

bool RangeStartup::LineOfAnotherRange(std::string& line, std::string& folder)
{
    // The range's serial lines, read without writing; a range that simulates
    // opens none.
    // A new range folder has no configuration yet, nor lines.
    if (!platform::FileExists(CRangeSettings::kConfigPath))
        return false;
    CBVConfig range;
    if (range.Open(CRangeSettings::kConfigPath, 0) != 0 || ReadItem(range, RangeItems::kSimulation) != 0)
        return false;
    for (int k = 0; k < CRangeSettings::kChannels; ++k) {
        const ChannelSetting s = CRangeSettings::ReadChannel(range, k);
        if (!s.InUse() || !PortRecord::IsSerial(s.type))
            continue;
        folder = RangeClaim::FolderHoldingDevice(platform::ComDevicePath(s.type));
        if (!folder.empty()) {
            line = "COM" + std::to_string(s.type);
            return true;
        }
    }
    return false;
}

int RangeStartup::RefuseLineHeld(const std::string& line, const std::string& folder)
{
    failed = true;
    CLanguageTable& texts = m_frame.Objects().language;
    BV_LOG(m_log, 90, "%s is held by the range control of %s: not started", line.c_str(), folder.c_str());
    std::string text = texts.GetText("IDS_WRN_LINE_HELD");
    text.append(" ").append(line).append(" ").append(texts.GetText("IDS_WRN_LINE_HELD_FOR")).append(" ");
    text.append(platform::Utf8ToCp1252(folder)).append(".\n\n").append(texts.GetText("IDS_WRN_RUNNING_DO"));
    platform::MessageBox(text);
    return -1;
}

void RangeStartup::WarnPrograms(const std::string& fileAndFault)
{
    BV_LOG(m_log, 90, "%s", fileAndFault.c_str());
    CLanguageTable& texts = m_frame.Objects().language;
    platform::MessageBox(texts.GetText("IDS_WRN_DAMAGED") + "\n" + InWords(fileAndFault) + "\n\n" +
                         texts.GetText("IDS_WRN_PROGRAMS_LOST") + " " +
                         texts.GetText(AdviceKey(fileAndFault, "IDS_WRN_RESTORE_DO")));
}

int RangeStartup::RefuseSecond()
{
    failed = true;
    CLanguageTable& texts = m_frame.Objects().language;
    // The computer the other range control wrote at its start, read without
    // writing: the officer goes there.
    std::string computer;
    {
        CBVConfig range;
        if (range.Open(CRangeSettings::kConfigPath, 0) == 0)
            computer = ReadItem(range, RangeItems::kComputerName);
    }
    BV_LOG(m_log, 90, "Another range control runs on this range folder (%s): not started",
           computer.empty() ? "computer not named" : computer.c_str());
    std::string text = texts.GetText("IDS_WRN_RUNNING");
    // Appended piece by piece: gcc 12 takes a literal joined to a temporary
    // string for an overflow (a false alarm).
    if (!computer.empty())
        text.append(" ").append(texts.GetText("IDS_WRN_RUNNING_ON")).append(" ").append(computer);
    text.append(".\n\n").append(texts.GetText("IDS_WRN_RUNNING_DO"));
    platform::MessageBox(text);
    return -1;
}

std::string RangeStartup::InWords(const std::string& fileAndFault)
{
    CLanguageTable& texts = m_frame.Objects().language;
    return FaultInWords(fileAndFault, [&](const char* key) { return texts.GetText(key); });
}

int RangeStartup::Refuse(const std::string& fileAndFault)
{
    BV_LOG(m_log, 90, "%s", fileAndFault.c_str());
    failed = true;
    // What the officer can do about it (AdviceFor).
    CLanguageTable& texts = m_frame.Objects().language;
    const bool missing = fileAndFault.ends_with(": missing");
    std::string text = texts.GetText("IDS_WRN_DAMAGED") + "\n" + InWords(fileAndFault);
    if (!missing)
        text += "\n\n" + texts.GetText(AdviceKey(fileAndFault, "IDS_WRN_DAMAGED_DO"));
    platform::MessageBox(text);
    return -1;
}

