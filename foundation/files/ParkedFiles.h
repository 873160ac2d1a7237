#pragma once
// Descriptors of record files and their journals that a handle opened for one
// operation lets go of, kept a moment for the next operation on the same
// file. A range control opens its files for every shot: the open, the look
// that refuses what is no plain file and the close, of the file and of its
// journal, were six of a rewrite's eighteen system calls.
//
// A parked descriptor holds no lock (it is parked only once unlocked) and is
// given to one taker at a time, so the locks still exclude every other open
// of the file, in this process too. It is given out only while the name
// still leads to the file it has open, one look at the name, which also
// tells the file's length; a file removed or replaced under its name (a
// conversion, a restore, a journal begun anew) is opened anew. A few are
// kept, for a few seconds: a folder one stops using is let go of soon.
#include "platform/files/NativeFile.h"

#include <cstdint>
#include <string>

namespace parked_files {

// Keeps an open file, unlocked, under the resolved name it was opened by.
void Park(const std::string& nativePath, platform::NativeFile::Access access, platform::NativeFile&& file);

// Moves the parked descriptor of the file the name leads to now into `file`
// (which must be closed) and gives its length now; false when none is parked
// or the one parked is no longer of that name (it is closed then). Without
// the look, the one parked last under the name, whatever it leads to now:
// for a caller that takes the file's lock next and looks at the name under
// it (and opens anew when it leads elsewhere).
bool Take(const std::string& nativePath, platform::NativeFile::Access access, platform::NativeFile& file,
          int64_t* size = nullptr, bool look = true);

// Closes every parked descriptor of this name (a file this process removes).
void Drop(const std::string& nativePath);
// Closes them all.
void DropAll();

// How many are kept at most, and for how long.
inline constexpr int kMostParked = 16;
inline constexpr int64_t kParkedUs = 5'000'000;

}  // namespace parked_files
