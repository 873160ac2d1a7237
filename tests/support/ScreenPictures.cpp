#include "ScreenPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

namespace bvtest {
namespace {

// The program's own folder of pictures; it goes when the program ends.
class OwnPictures {
public:
    OwnPictures()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bvtest-screens-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        m_owner = getpid();
    }
    ~OwnPictures()
    {
        // Not a child's copy at its exit: the folder is its parent's.
        if (getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    pid_t m_owner = 0;
};

}  // namespace

std::string ScreenPicture(const std::string& name)
{
    if (const char* asked = std::getenv("BV_SCREENS"); asked != nullptr && *asked != '\0') {
        // The tests change their working folder: a relative path would land in theirs.
        if (!std::filesystem::path(asked).is_absolute())
            ADD_FAILURE() << "BV_SCREENS must be an absolute path: " << asked;
        std::filesystem::create_directories(asked);
        return (std::filesystem::path(asked) / name).string();
    }
    static const OwnPictures own;
    return own.Path() + "/" + name;
}

}  // namespace bvtest
