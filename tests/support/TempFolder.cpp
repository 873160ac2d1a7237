/*
 * Makes a fresh folder per object, named from mkdtemp's pattern, and makes it the working folder
 * until the object ends, when the previous working folder comes back and the folder is removed
 * with its contents. Read and Write move whole files in and out as byte strings.
 */
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bvtest {

TempFolder::TempFolder(Place place)
{
    // InMemory falls back to the system's temp folder where /dev/shm is absent.
    std::filesystem::path base = place == InMemory && std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "bvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    // Saved before the change so the destructor can return to it.
    m_previousCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Leaves the folder before removing it; the error-code overloads keep the destructor from
    // throwing.
    std::filesystem::current_path(m_previousCwd, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempFolder::Read(const std::string& path)
{
    // Into a string of the file's size: the checks that compare whole
    // offices read megabytes many times, and a string stream copies each
    // byte three times over in the sanitizers' build.
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reads as empty, like an empty file.
    if (fd < 0)
        return bytes;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // An interrupted read is retried; any other error ends the string at what was read.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return bytes;
}

void TempFolder::Write(const std::string& path, const std::string& bytes)
{
    // An existing file is truncated and replaced whole.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace bvtest
