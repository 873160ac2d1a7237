#pragma once
// Whether a path on a share answers at all. A share whose server is gone may
// hold any call on it for as long as the system waits (a hard mount: until
// the server is back), and the thread that asked stands still meanwhile. A
// loop that must not stand still (a window's) asks here first: the look is
// made on the probe's own thread, and the caller waits for it at most the
// time given.
#include <memory>
#include <string>

namespace platform {

class FolderProbe {
public:
    enum class Reply {
        Answered,  // the look came back within the wait, whatever it found (a missing file is an answer)
        Late,      // asked now and not back yet: perhaps a busy machine, perhaps a share that holds it
        Held,      // a look asked before is still held: nothing was asked
    };

    FolderProbe();
    // Never waits for a held look: the probe's thread ends when the share
    // lets it go.
    ~FolderProbe();
    FolderProbe(const FolderProbe&) = delete;
    FolderProbe& operator=(const FolderProbe&) = delete;

    // A look at the file: it is opened and closed again.
    Reply Look(const std::string& systemPath, int waitMs);

    // Tests stand in for the system's look; null in the programs.
    static void (*s_lookHook)(const std::string& systemPath);

private:
    struct Shared;
    // The probe's thread: one look per ask, until the probe goes.
    static void LookWhenAsked(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

}  // namespace platform
