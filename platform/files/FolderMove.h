#pragma once
// Whole folders by system path: swapped or renamed in one step, copied and
// removed with everything in them, and the room left on their disk. A
// restored competition replaces its folder this way, so that a program
// killed at any moment leaves the old folder or the new one, never a mix.
#include <cstdint>
#include <string>

namespace platform {

// Swaps two existing folders (or files) in one step: whoever looks sees
// either both as before or both swapped. 0; ENOTSUP when the file system
// cannot swap in one step (a network share), with nothing changed; else the
// system error.
int ExchangeFolders(const std::string& a, const std::string& b);

// Renames a folder to a name that nothing has: EEXIST, with nothing
// changed, when something is there (also an empty folder, which a plain
// rename would silently replace).
int MoveFolderNoReplace(const std::string& from, const std::string& to);

// Removes a folder and everything in it. A link inside is removed, never
// followed. 0 when nothing is left; else the first system error (what could
// be removed is gone).
int RemoveFolderTree(const std::string& systemPath);

// Copies a folder's files and folders below `to` (made when missing); links
// are left out, a file of the same name in `to` is overwritten. 0, or the
// first system error.
int CopyFolderTree(const std::string& from, const std::string& to);

// Bytes this user may still write on the disk that holds an existing path;
// -1 when the system does not tell.
int64_t FreeDiskBytes(const std::string& systemPath);

}  // namespace platform
