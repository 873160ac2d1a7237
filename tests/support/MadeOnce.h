#pragma once
// Offices that a test program makes the same way for each of its tests,
// made once and copied into each test's folder: under the sanitizers one
// bvtool run costs a second or more, and most suites start every test from
// the same competition. bvtool writes "." for the office wherever it names
// it, so a copy of the folder is the office, and each test gets a fresh one.
#include "RunCommand.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace bvtest {

namespace detail {

// The folders made so far, by what made them, kept until the program ends.
class MadeFolders {
public:
    static MadeFolders& Get()
    {
        static MadeFolders folders;
        return folders;
    }
    ~MadeFolders()
    {
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }

    // The folder `make` filled, run in it as the working folder the first
    // time this key comes; empty when it failed the test, so that the next
    // test makes it again rather than copying half an office.
    std::string Made(const std::string& key, const std::function<void()>& make)
    {
        if (auto found = m_made.find(key); found != m_made.end())
            return found->second;
        const std::string folder = Root() + "/" + std::to_string(m_count++);
        std::filesystem::create_directories(folder);
        const std::filesystem::path back = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        const bool failedBefore = testing::Test::HasFailure();
        make();
        const bool failed = !failedBefore && testing::Test::HasFailure();
        std::filesystem::current_path(back);
        if (failed)
            return {};
        return m_made.emplace(key, folder).first->second;
    }

private:
    MadeFolders() = default;
    const std::string& Root()
    {
        if (m_root.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "bvtest-made-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("mkdtemp failed");
            m_root = pattern;
        }
        return m_root;
    }

    std::string m_root;
    int m_count = 0;
    std::map<std::string, std::string> m_made;
};

}  // namespace detail

// Runs `make` in a folder of its own the first time a program asks for
// `key`, and copies what it left into the working folder, which must not
// hold those files yet. Where `make` fails the test, nothing is kept or
// copied, and the next test makes it again.
inline void CopyMadeOnce(const std::string& key, const std::function<void()>& make)
{
    const std::string folder = detail::MadeFolders::Get().Made(key, make);
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::copy(folder, ".", std::filesystem::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << "copying " << folder << ": " << ec.message();
}

// As writing `text` to `file` in the working folder and running
// `bvtool batch <file>` there, for a batch that must succeed, with the run
// made once per program: gives that run's status and output.
inline ToolRun BatchMadeOnce(const std::string& file, const std::string& text)
{
    static std::map<std::string, ToolRun> runs;
    const std::string key = "batch " + file + "\n" + text;
    CopyMadeOnce(key, [&] {
        TempFolder::Write(file, text);
        runs[key] = RunTool("batch '" + file + "'");
        EXPECT_EQ(runs[key].status, 0) << "batch " << file << ": " << runs[key].err;
    });
    return runs[key];
}

}  // namespace bvtest
