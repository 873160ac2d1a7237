/*
 * Keeps a settings store, a profile store and one store per numbered picture, each a CBVConfig
 * opened on its own file. Open starts from nothing through Close, opens the two fixed files, makes
 * as many picture slots as the larger of the stored picture count and the highest picture a
 * profile places whose file exists, and opens the pictures marked in use. Picture numbers are
 * 1-based. Picture and ClosePicture ignore numbers outside the slots, while OpenPicture grows the
 * slots up to kMaxPicture. CanShowPage rereads the settings before each decision.
 */
#include "display/config/ConfigFiles.h"

#include <algorithm>
#include <cstdio>

#include "display/settings/VisSettings.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/files/RecordJournal.h"
#include "platform/files/FileSystem.h"

std::string CVisConfigFiles::PictureFile(int picture)
{
    char name[32];
    // Picture 7 gives ".\Pict7.bvc"; 32 bytes hold the prefix, any int and the suffix.
    std::snprintf(name, sizeof name, ".\\Pict%d.bvc", picture);
    return name;
}

CVisConfigFiles::~CVisConfigFiles() = default;

void CVisConfigFiles::Open()
{
    // Close empties the slots and puts new, unopened stores in place of both, so a second Open
    // keeps nothing of the first.
    Close();
    m_settings->Open(kSettingsFile, 1);
    m_profiles->Open(kProfileFile, 1);
    // With a stored count of 3 and a profile placing picture 5 whose file exists, n is 5, so that
    // picture gets a slot even though the count omits it.
    const int n = std::max(ReadItem(*m_settings, VisItems::kPictureCount), HighestPlacedPicture());
    // A negative stored count gives no slots rather than a huge size.
    m_pictures.resize(static_cast<size_t>(n > 0 ? n : 0));
    for (int b = 1; b <= n; ++b)
        if (ReadItem(*m_settings, VisItems::PictureInUse(b, 1)) != 0)
            OpenPicture(b, false);
}

int CVisConfigFiles::HighestPlacedPicture()
{
    int highest = 0;
    const int profiles = ReadItem(*m_profiles, VisItems::kProfileCount);
    for (int p = 1; p <= profiles; ++p)
        for (int k = 1; k <= ReadItem(*m_profiles, VisItems::ProfilePlaces(p)); ++k) {
            const int picture = ReadItem(*m_profiles, VisItems::PlacePicture(p, k));
            // Pictures above kMaxPicture, or whose file is missing on disk, do not raise the
            // count.
            if (picture > highest && picture <= kMaxPicture && platform::FileExists(PictureFile(picture)))
                highest = picture;
        }
    return highest;
}

void CVisConfigFiles::Close()
{
    m_pictures.clear();
    m_settings = std::make_unique<CBVConfig>();
    m_profiles = std::make_unique<CBVConfig>();
}

CBVConfig* CVisConfigFiles::Picture(int picture) const
{
    if (picture < 1 || picture > PictureSlots())
        return nullptr;
    // Null as well when the slot exists but was never opened or has been closed.
    return m_pictures[static_cast<size_t>(picture - 1)].get();
}

CBVConfig* CVisConfigFiles::OpenPicture(int picture, bool fresh)
{
    if (picture < 1 || picture > kMaxPicture)
        return nullptr;
    // Slots only grow here; they shrink only through Close.
    if (picture > PictureSlots())
        m_pictures.resize(static_cast<size_t>(picture));
    auto& slot = m_pictures[static_cast<size_t>(picture - 1)];
    // The old store is released before its file is removed and opened again.
    slot.reset();
    const std::string path = PictureFile(picture);
    if (fresh) {
        // Its undo journal goes too, so nothing of the old file comes back.
        platform::RemoveFile(path);
        platform::RemoveFile(CRecordJournal::PathFor(path));
    }
    slot = std::make_unique<CBVConfig>();
    slot->Open(path, 1);
    return slot.get();
}

void CVisConfigFiles::ClosePicture(int picture)
{
    if (picture >= 1 && picture <= PictureSlots())
        m_pictures[static_cast<size_t>(picture - 1)].reset();
}

bool CVisConfigFiles::CanShowPage(int page)
{
    m_settings->Refresh();
    switch (page) {
    case kProfiles:
    case kColours: {
        // Taking the larger of the two also checks pictures opened beyond the stored count.
        const int n = std::max(ReadItem(*m_settings, VisItems::kPictureCount), PictureSlots());
        for (int b = 1; b <= n; ++b)
            if (ReadItem(*m_settings, VisItems::PictureInUse(b, 1)) != 0)
                return true;
        return false;
    }
    case kPictures: {
        const int n = ReadItem(*m_settings, VisItems::kEventCount);
        for (int e = 1; e <= n; ++e)
            if (ReadItem(*m_settings, VisItems::EventInUse(e)) != 0)
                return true;
        return false;
    }
    case kEvents:
    // These pages are always showable, whatever the settings hold.
    case kUser: return true;
    default: return false;
    }
}
