#pragma once
// The files of an exchange folder by name, without regard to letter case,
// listed once per run: the range control writes "H1R00103.txt" and
// "H1-XX-s.001" where this program asks for "H1R00103.TXT" and "H1-XX-S.001",
// and a folder of thousands of files is not searched once per name. One
// listing serves a whole run, also for the paths the run writes by name (the
// platform's kept listing); the run tells it the files it makes or takes.
#include "platform/files/SystemPath.h"

#include <memory>
#include <string>
#include <string_view>

namespace results {

class ExchangeListing {
public:
    // Lists the files of the folder (a system path) whose names match the
    // pattern ('*' and '?', any case); with what the last run's listing knew,
    // taken over when the folder did not change since (see
    // platform::KeptListing::Snapshot).
    void Load(const std::string& folder, std::string_view pattern);
    void Load(const std::string& folder, std::string_view pattern, platform::KeptListing::Snapshot&& last);
    // Ends the listing, handing what it knows over to the next run.
    platform::KeptListing::Snapshot Release();
    // True when the last run's listing stood for this one (see
    // platform::KeptListing::TakenOver): the folder did not change since.
    bool TakenOver() const { return m_kept && m_kept->TakenOver(); }
    // The system path of the file of that name in whatever case it has;
    // empty when the folder has none, also after a fresh look when the
    // folder changed behind the listing's back.
    std::string Find(std::string_view name) const;
    // The same path as this program spells it, for a file to be made.
    std::string PathOf(std::string_view name) const;
    // The native path of the file found; empty when the listing has none.
    std::string NativeFind(std::string_view name) const;
    // Find and NativeFind as the listing holds the folder, without a look
    // at the disk for a name it lacks: for the import, which asks after
    // every file a range system may have written, most of them never made,
    // and to which a file that came after the listing is news for the next
    // run.
    std::string Listed(std::string_view name) const;
    std::string ListedNative(std::string_view name) const;
    // The file's name on disk as the listing holds it, without a copy; null
    // when the listing lacks it. Valid until the listing changes.
    const std::string* ListedOnDisk(std::string_view name) const;
    // The listing itself, for looks at its files through the open folder;
    // null before Load.
    const platform::KeptListing* Kept() const { return m_kept.get(); }
    // A file made, or taken away, since the folder was listed.
    void Add(std::string_view name);
    void Remove(std::string_view name);

private:
    std::string OnDisk(std::string_view name) const;

    std::string m_folder;
    std::string m_pattern;
    std::unique_ptr<platform::KeptListing> m_kept;
};

}  // namespace results
