#pragma once
// Who holds a serial device, as the system shows it. A port is opened with an
// flock on its device (SerialPort); the system lists every such lock with the
// process that took it, and every lock a process holds beside the file it
// holds it on. A program that finds a line busy may so learn whether one of
// ours holds it, and where that one works, before it does anything else.
// Only what the system shows is taken: a holder of another user, or one that
// opened the device without the flock, is not seen, and nothing is guessed.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The process that holds an flock on the device of the path (a link is
// followed), or 0 when none is seen.
int DeviceLockHolder(const std::string& devicePath);

// The files the process has open with a lock of its own that starts at the
// offset, by their paths; empty when it has none or is not ours to look into.
std::vector<std::string> FilesLockedAt(int pid, int64_t offset);

}  // namespace platform
