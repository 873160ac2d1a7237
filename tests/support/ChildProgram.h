#pragma once
// A program a test starts as a process of its own (one of the four, or this
// test program run again for a job of its own), its standard output and
// error together in one file. The test waits for a text in it and for the
// program's end, each with a bound, signals it, and the program is killed
// at the end if it still runs.
#include "Eventually.h"
#include "TempFolder.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bvtest {

class ChildProgram {
public:
    // argv[0] is the program's path; `env` holds NAME=value entries set
    // over this process's environment; `folder`, when given, is the folder
    // it starts in. Spawned, not forked: a test's other threads (a bus of
    // simulated units) may hold a lock of the allocator at the fork, which
    // the copy would then wait on for ever before it starts the program.
    ChildProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 std::string output, const std::string& folder = "")
        : m_output(std::move(output))
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            bool replaced = false;
            for (const std::string& mine : env)
                replaced |= entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
            if (!replaced)
                environment.push_back(entry);
        }
        environment.insert(environment.end(), env.begin(), env.end());
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
        if (posix_spawn(&m_pid, args[0], &files, nullptr, args.data(), envp.data()) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~ChildProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // This test program, to run one test of it (a disabled one, usually:
    // the child's job) as the child.
    static std::vector<std::string> ThisProgramRunning(const std::string& test)
    {
        return {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + test,
                "--gtest_also_run_disabled_tests"};
    }

    bool Started() const { return m_pid > 0; }
    std::string Output() const { return TempFolder::Read(m_output); }
    // Whether the text showed in the output within the bound (false at once
    // when the program ended without it).
    bool WaitForText(const std::string& text, int ms = kPatienceMs)
    {
        return Eventually([&] { return Output().find(text) != std::string::npos || Ended(); }, ms) &&
               Output().find(text) != std::string::npos;
    }
    // Whether the program catches the signal within the bound (its handler
    // is in place): a signal sent before would end it the default way.
    bool WaitForHandler(int signal, int ms = kPatienceMs)
    {
        const std::string status = "/proc/" + std::to_string(m_pid) + "/status";
        return Eventually([&] {
            if (m_pid <= 0)
                return false;
            const std::string text = TempFolder::Read(status);
            const size_t at = text.find("SigCgt:");
            return at != std::string::npos &&
                   (std::stoull(text.substr(at + 7), nullptr, 16) >> (signal - 1) & 1) != 0;
        }, ms);
    }
    // Whether the program is in the given state of /proc within the bound
    // ('T': stopped by a signal).
    bool WaitForState(char state, int ms = kPatienceMs)
    {
        const std::string stat = "/proc/" + std::to_string(m_pid) + "/stat";
        return Eventually([&] {
            if (m_pid <= 0)
                return false;
            const std::string text = TempFolder::Read(stat);
            const size_t at = text.rfind(')');
            return at != std::string::npos && at + 2 < text.size() && text[at + 2] == state;
        }, ms);
    }
    void Signal(int signal)
    {
        if (m_pid > 0)
            kill(m_pid, signal);
    }
    // Its exit code when it ended by itself within the bound; -1 when a
    // signal ended it or it still ran (then it is killed).
    int WaitForEnd(int ms = kPatienceMs)
    {
        if (!Eventually([&] { return Ended(); }, ms)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
            m_pid = 0;
            return -1;
        }
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }
    // How it ended: by a signal (its number), or 0.
    int EndingSignal() const { return WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }

private:
    bool Ended()
    {
        if (m_pid <= 0)
            return true;
        if (waitpid(m_pid, &m_status, WNOHANG) != m_pid)
            return false;
        m_pid = 0;
        return true;
    }

    std::string m_output;
    pid_t m_pid = 0;
    int m_status = 0;
};

}  // namespace bvtest
