/*
 * Wraps one folder's platform::KeptListing, filtering names by the stored pattern and turning the
 * UTF-8 names it holds into Windows-1252 system paths or native paths. Load must come first;
 * before it, or after Release, every look-up gives an empty string or null. Release hands the
 * snapshot on, so the next run's Load can take it over.
 */
#include "results/exchange/ExchangeListing.h"

#include "platform/files/FileSystem.h"
#include "platform/system/Codepage.h"

#include <utility>

namespace results {

void ExchangeListing::Load(const std::string& folder, std::string_view pattern)
{
    m_kept.reset();  // the old listing leaves before the new one is made
    m_folder = folder;
    m_pattern = pattern;
    m_kept = std::make_unique<platform::KeptListing>(folder);
}

void ExchangeListing::Load(const std::string& folder, std::string_view pattern,
                           platform::KeptListing::Snapshot&& last)
{
    m_kept.reset();
    m_folder = folder;
    m_pattern = pattern;
    m_kept = std::make_unique<platform::KeptListing>(folder, std::move(last));
}

platform::KeptListing::Snapshot ExchangeListing::Release()
{
    platform::KeptListing::Snapshot snapshot;
    // Without a Load the snapshot stays default-constructed.
    if (m_kept)
        snapshot = m_kept->TakeSnapshot();
    m_kept.reset();
    return snapshot;
}

std::string ExchangeListing::OnDisk(std::string_view name) const
{
    // A name outside the pattern counts as absent even when the folder holds it.
    if (!m_kept || !platform::MatchesPattern(name, m_pattern))
        return {};
    return m_kept->Find(name);
}

std::string ExchangeListing::Find(std::string_view name) const
{
    std::string found = OnDisk(name);
    // The listing holds names in UTF-8; the system path wants them in Windows-1252.
    return found.empty() ? found : platform::JoinSystemPath(m_folder, platform::Utf8ToCp1252(found));
}

std::string ExchangeListing::PathOf(std::string_view name) const
{
    std::string found = Find(name);
    // A missing file gets the caller's spelling, so "H1R00103.TXT" is made under that name.
    return found.empty() ? platform::JoinSystemPath(m_folder, name) : found;
}

std::string ExchangeListing::NativeFind(std::string_view name) const
{
    std::string found = OnDisk(name);
    return found.empty() ? found : m_kept->NativeFolder() + "/" + found;
}

std::string ExchangeListing::Listed(std::string_view name) const
{
    // Knows is asked first, so a name the listing lacks never reaches Find's look.
    return m_kept && m_kept->Knows(name) ? Find(name) : std::string();
}

std::string ExchangeListing::ListedNative(std::string_view name) const
{
    const std::string* onDisk = ListedOnDisk(name);
    return onDisk ? m_kept->NativeFolder() + "/" + *onDisk : std::string();
}

const std::string* ExchangeListing::ListedOnDisk(std::string_view name) const
{
    // Asked after every target of every relay each run: one look-up.
    const std::string* onDisk = m_kept ? m_kept->Listed(name) : nullptr;
    // Every name matches "*", so the pattern test is skipped for it.
    if (!onDisk || (m_pattern != "*" && !platform::MatchesPattern(name, m_pattern)))
        return nullptr;
    return onDisk;
}

// The platform's writers tell the listing of the files they make and remove;
// these are for changes made some other way.
void ExchangeListing::Add(std::string_view name)
{
    // Only unknown names are added, and only known ones removed, each converted to the listing's
    // UTF-8.
    if (m_kept && !m_kept->Knows(name))
        m_kept->Added(platform::Cp1252ToUtf8(name), false);
}

void ExchangeListing::Remove(std::string_view name)
{
    if (m_kept && m_kept->Knows(name))
        m_kept->Removed(platform::Cp1252ToUtf8(name), false);
}

}  // namespace results
