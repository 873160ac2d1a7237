/*
 * Reads and writes the range control's settings. The window layout is walked through one table of
 * profile names and member pointers in both directions. Items of the range configuration store are
 * either too long for one item or packed into bytes, so they are split across several items or
 * encoded here. Every static helper takes the store as an argument, so any program's own store of
 * a range folder can use them. LoadProfile and SaveProfile share kProfileValues, so a value added
 * there is both read and written.
 */
#include "foundation/settings/RangeSettings.h"

#include <string_view>

#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"

#include <array>
#include <cstdio>

namespace {

// One profile value: its name in section Context and the Profile member it fills, through a
// pointer to member.
struct ProfileValue {
    const char* name;
    int CRangeSettings::Profile::*member;
    // When false, SaveProfile skips the value but LoadProfile still reads it.
    bool saved;  // LastComp belongs to the competition choice
};

// The profile values with their names in section Context; the defaults are
// those of CRangeSettings::Profile.
constexpr std::array<ProfileValue, 14> kProfileValues = {{
    {"Tab", &CRangeSettings::Profile::tab, true},
    {"WindowX0", &CRangeSettings::Profile::windowX0, true},
    {"WindowX1", &CRangeSettings::Profile::windowX1, true},
    {"WindowY0", &CRangeSettings::Profile::windowY0, true},
    {"WindowY1", &CRangeSettings::Profile::windowY1, true},
    {"ToolOn", &CRangeSettings::Profile::toolOn, true},
    {"StatusOn", &CRangeSettings::Profile::statusOn, true},
    {"TabOn", &CRangeSettings::Profile::tabOn, true},
    {"CardX0", &CRangeSettings::Profile::cardX0, true},
    {"CardX1", &CRangeSettings::Profile::cardX1, true},
    {"CardY0", &CRangeSettings::Profile::cardY0, true},
    {"CardY1", &CRangeSettings::Profile::cardY1, true},
    {"LastComp", &CRangeSettings::Profile::lastComp, false},
    {"CardDetail", &CRangeSettings::Profile::cardDetail, true},
}};
constexpr const char* kLanguage = "Language";

// The exchange folder spans nine items of 30 characters each, 270 characters in all.
constexpr int kLongPieces = 9;
constexpr size_t kPiece = 30;
// The longest computer name kept; a longer name keeps only its first 15 characters.
constexpr size_t kMaxComputerName = 15;

}  // namespace

void CRangeSettings::LoadProfile(platform::ProfileStore& store)
{
    // A default-built Profile supplies the value of any key the store lacks.
    const Profile defaults;
    for (const ProfileValue& v : kProfileValues)
        profile.*v.member = store.GetInt(kProfileSection, v.name, defaults.*v.member);
    profile.language = store.GetString(kProfileSection, kLanguage, defaults.language);
}

void CRangeSettings::LoadProfile() { LoadProfile(platform::Profile()); }

void CRangeSettings::SaveProfile(platform::ProfileStore& store) const
{
    for (const ProfileValue& v : kProfileValues) {
        const std::string_view name = v.name;
        // Marks window and card-dialog places. CardDetail starts with "Card" but is a choice, not
        // a place, so it is left out.
        const bool place = name.starts_with("Window") || (name.starts_with("Card") && name != "CardDetail");
        // In a run without a screen, the places of the last run on a screen stay in the profile,
        // while the other values are still written.
        if (v.saved && !(placesUnseen && place))
            store.WriteInt(kProfileSection, v.name, profile.*v.member);
    }
    store.WriteString(kProfileSection, kLanguage, profile.language);
}

void CRangeSettings::SaveProfile() const { SaveProfile(platform::Profile()); }

void CRangeSettings::OpenConfig()
{
    m_config.Open(kConfigPath, 1);
    // Reads the current competition once on opening; GetCurrentComp returns this copy.
    m_currentComp = ReadItem(m_config, RangeItems::kCurrentCompetition);
}

ChannelSetting ChannelSetting::Decode(const std::string& stored)
{
    ChannelSetting s;
    if (stored.size() < 3)
        return s;
    // Each character is read as unsigned char, so a stored byte of 128..255 gives 128..255 and not
    // a negative value.
    s.type = static_cast<unsigned char>(stored[0]);
    s.firstLane = static_cast<unsigned char>(stored[1]);
    s.lastLane = static_cast<unsigned char>(stored[2]);
    // A channel with any of the three values at zero is reset whole, so a partial setting never
    // comes out.
    if (!s.InUse())
        s = ChannelSetting{};
    return s;
}

std::string ChannelSetting::Encode() const
{
    // Any value outside 0..255 cannot fit in one byte, so the channel is written as an empty text.
    // Decode reads that back as not in use.
    if (!InUse() || type > 255 || firstLane > 255 || lastLane > 255 || type < 0 || firstLane < 0 || lastLane < 0)
        return {};
    return {static_cast<char>(type), static_cast<char>(firstLane), static_cast<char>(lastLane)};
}

ChannelSetting CRangeSettings::ReadChannel(CBVConfig& store, int k)
{
    return ChannelSetting::Decode(ReadItem(store, RangeItems::Channel(k)));
}

int CRangeSettings::WriteChannel(CBVConfig& store, int k, const ChannelSetting& setting)
{
    return WriteItem(store, RangeItems::Channel(k), setting.Encode());
}

std::string CRangeSettings::UsbDeviceName(int number)
{
    char name[16];
    // Five digits with zero padding: number 42 gives "BV100042".
    std::snprintf(name, sizeof name, "BV1%05d", number);
    return name;
}

std::string CRangeSettings::ReadSponsor(CBVConfig& store)
{
    return ReadItem(store, RangeItems::kSponsor1) + ReadItem(store, RangeItems::kSponsor2);
}

int CRangeSettings::WriteSponsor(CBVConfig& store, const std::string& text)
{
    int rc = WriteItem(store, RangeItems::kSponsor1, text.substr(0, kPiece));
    // A text of 30 characters or fewer writes the second item empty, so a longer sponsor text
    // written before leaves no tail.
    int rc2 = WriteItem(store, RangeItems::kSponsor2, text.size() > kPiece ? text.substr(kPiece) : std::string());
    // Both items are always written. The first item's nonzero result is reported before the
    // second's.
    return rc != 0 ? rc : rc2;
}

std::string CRangeSettings::ReadExchangeFolder(CBVConfig& store)
{
    // Room for all nine pieces plus a terminator, 271 characters, zeroed beforehand.
    char buffer[kLongPieces * kPiece + 1] = {};
    store.ReadLong(1, 1, RangeItems::kExchangeFolderKey, buffer, sizeof buffer);
    return buffer;
}

std::string CRangeSettings::ExchangeFolderIn(CBVConfig& store, const std::string& rangeFolder)
{
    std::string folder = ReadExchangeFolder(store);
    // A leading slash or backslash, or a drive letter such as "C:", makes the folder absolute. It
    // is then used as stored, whatever the range folder is.
    const bool absolute = (!folder.empty() && (folder[0] == '\\' || folder[0] == '/')) ||
                          (folder.size() >= 2 && folder[1] == ':');
    if (absolute)
        return platform::FolderWithSeparator(folder);
    // Strips every leading "./" or ".\". For example, ".\.\Exchange" becomes "Exchange", which
    // then lies below the range folder.
    while (folder.size() >= 2 && folder[0] == '.' && (folder[1] == '\\' || folder[1] == '/'))
        folder.erase(0, 2);
    if (folder == ".")
        folder.clear();
    const std::string base = platform::FolderWithSeparator(rangeFolder);
    return folder.empty() ? base : platform::FolderWithSeparator(base + folder);
}

int CRangeSettings::WriteExchangeFolder(CBVConfig& store, const std::string& folder)
{
    // Every piece is written, the unused ones empty, so that a shorter folder
    // never ends in the tail of the one before.
    int result = 0;
    for (int k = 0; k < kLongPieces; ++k) {
        size_t from = static_cast<size_t>(k) * kPiece;
        std::string piece = from < folder.size() ? folder.substr(from, kPiece) : std::string();
        // Piece k goes to key 570+k. A folder of 45 characters fills pieces 0 and 1 and empties
        // pieces 2 to 8.
        int rc = store.WriteString(1, 1, RangeItems::kExchangeFolderKey + k, piece.c_str());
        // Keeps the first nonzero result; later pieces are still written after a failure.
        if (result == 0)
            result = rc;
    }
    return result;
}

void CRangeSettings::WriteComputerName(CBVConfig& store, const std::string& name)
{
    // Written only when it changes: each write is a flush, and a restart on
    // the same computer finds its name standing. Compared with the file as
    // it is now (the start-up writes the name through a copy of its own),
    // leaving the change to be seen by whoever looks for changes.
    const std::string kept = name.substr(0, kMaxComputerName);
    // With no file open, nothing is read or written.
    if (!store.IsOpen())
        return;
    store.File().CacheVerify(0);
    if (ReadItem(store, RangeItems::kComputerName) != kept)
        WriteItem(store, RangeItems::kComputerName, kept);
}
