#pragma once
// What the programs learn about the machine they run on.
#include <cstdint>
#include <string>

namespace platform {

int ProcessId();

// The computer's name as the system shows it to other computers of the range:
// the host name up to its first dot, in capitals, at most 15 characters.
std::string ComputerName();

// A number of this start of the computer: another after every start of the
// system, a power cut's among them; 0 when the system does not tell. Power-cut
// tests set their own (SetBootIdentityForTests) to play the computer started
// again; 0 gives back the system's.
uint64_t BootIdentity();
void SetBootIdentityForTests(uint64_t identity);

// How many files this process may hold open at once (its soft limit); 1024
// when the system does not tell.
int OpenFileLimit();

// The program's working folder (".\") as a native path.
std::string WorkingFolder();

// The user's folder for program settings ($XDG_CONFIG_HOME or ~/.config).
std::string UserConfigFolder();

}  // namespace platform
