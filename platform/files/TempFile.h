#pragma once
// The temporary files the programs make: a page, a picture, a printout, an
// archive or an unpacked entry is written under a temporary name beside its
// own and takes that name only when whole. Every such file begins with one
// prefix and is held locked by its writer for as long as the writer lives,
// so a file of that name that nobody holds was left by a writer that died
// (killed, or the power cut) and may go. The next writer of the folder
// sweeps it; the uploads and the backups never take one.
#include "platform/files/NativeFile.h"

#include <string>
#include <string_view>

namespace platform {

// The beginning of every temporary file's name: "~bvwXXXX.TMP".
inline constexpr std::string_view kTempFilePrefix = "~bvw";

// Whether a name is a temporary file's: ours, or any other "~*.TMP" an
// earlier writer left (those are never pages, pictures or data either).
bool IsTempFileName(std::string_view name);

// Removes the temporary files that writers of the folder left when they
// died: a file no writer holds locked and older than a writer needs between
// making its file and locking it. A living writer's file, in this process or
// another one, stays. Under a KeptListing of the folder it sweeps once per
// listing, from the listing: a pass over a folder of thousands of files
// sweeps at its first write. The number removed.
int RemoveAbandonedTempFiles(const std::string& folderSystemPath);

// One temporary file, made new in a folder (after the folder's sweep), open
// and held locked while this object lives. It goes away with the object
// unless it took its target's name first.
class TempFile {
public:
    explicit TempFile(const std::string& folderSystemPath);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // False when no file could be made; Error() tells why.
    bool IsOpen() const { return m_file.IsOpen(); }
    int Error() const { return m_error; }
    const std::string& Path() const { return m_path; }        // system path
    const std::string& Native() const { return m_native; }    // as NativePath found it
    NativeFile& File() { return m_file; }

    // Moves the file over the target in one step, still held while it moves:
    // a reader sees the old file or the whole new one. 0, or the system error
    // (the temporary file is removed then). The caller flushes first.
    int TakeName(const std::string& targetSystemPath);
    // The same, with the file kept open and held: its handle, and the
    // lock on the whole of it, move to `held`, so that nobody else holds
    // the new file before its writer lets it go.
    int TakeNameHeld(const std::string& targetSystemPath, NativeFile& held);
    // The same for a target that must not be there yet: EEXIST, the
    // temporary file kept, when another writer made it meanwhile (EINVAL
    // where the file system cannot tell).
    int TakeFreeName(const std::string& targetSystemPath);
    // Removes the file now (nothing when it already took its name).
    void Discard();

private:
    NativeFile m_file;
    std::string m_path;
    std::string m_native;
    int m_error = 0;
};

}  // namespace platform
