// Entry point of every test executable: screens run on the offscreen
// platform, on one screen of 800 x 600, unless the caller chose another one,
// and the program runs in a home of its own.
#include "RunCommand.h"

#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/system/Numbers.h"
#include "platform/system/TextTable.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

extern char** environ;

namespace {

// A suite whose set-up failed has its tests marked skipped, and CTest counts
// a skipped test as no failure: a broken fixture would pass the run. Such a
// test ends the program with a failure before it can be marked skipped.
class FailedSuiteSetUp : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override
    {
        const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
        if (suite != nullptr && suite->ad_hoc_test_result().Failed()) {
            std::fprintf(stderr, "%s.%s: the suite's set-up failed (see above)\n", test.test_suite_name(),
                         test.name());
            std::fflush(nullptr);
            std::_Exit(1);
        }
    }
};

// A skipped test is no failure to CTest, so a check that could not run
// would pass unseen. In a CI run everything the tests need is installed
// (scripts/deps.sh): a skip there is a check missed, and fails the program.
class SkipsFailInCi : public testing::EmptyTestEventListener {
public:
    int skips = 0;

private:
    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (!test.result()->Skipped())
            return;
        std::fprintf(stderr, "%s.%s was skipped, and skips fail where CI is set\n", test.test_suite_name(),
                     test.name());
        ++skips;
    }
};

// What a test may change while it runs but must give back: the working
// folder, the environment, the C library's locale, the clock and the text
// table in use. A test that
// leaves one changed would make the next test in the same program pass or
// fail for the wrong reason; it is named, the state put back, and the
// program fails at its end.
class ProcessStateGuard : public testing::EmptyTestEventListener {
public:
    int leaks = 0;

private:
    struct State {
        std::string cwd;
        std::map<std::string, std::string> environment;
        std::string locale;  // every category's, as setlocale names them
        platform::ClockSource* clock = nullptr;
        platform::TextTable* textTable = nullptr;
    };

    // The variables the programs and tests read: the system's own (BV_...),
    // Qt's, the user's folders, time zone and language. Libraries set
    // others for themselves (a graphics driver, the browser engine).
    static bool Watched(const char* entry)
    {
        for (const char* prefix : {"BV_", "QT_", "XDG_", "TZ=", "HOME=", "LANG=", "LC_"})
            if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0)
                return true;
        return false;
    }

    static State Take()
    {
        State s;
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer) != nullptr)
            s.cwd = buffer;
        for (char** e = environ; *e != nullptr; ++e) {
            const char* equals = std::strchr(*e, '=');
            if (equals != nullptr && Watched(*e))
                s.environment[std::string(*e, static_cast<size_t>(equals - *e))] = equals + 1;
        }
        s.locale = std::setlocale(LC_ALL, nullptr);
        s.clock = &platform::Clock();
        s.textTable = platform::CurrentTextTable();
        return s;
    }

    void Leak(const testing::TestInfo& test, const std::string& what)
    {
        std::fprintf(stderr, "%s.%s left %s changed\n", test.test_suite_name(), test.name(), what.c_str());
        ++leaks;
    }

    void OnTestStart(const testing::TestInfo&) override { m_before = Take(); }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        const State after = Take();
        if (after.cwd != m_before.cwd) {
            Leak(test, "the working folder (" + after.cwd + ")");
            if (chdir(m_before.cwd.c_str()) != 0)
                std::perror("chdir");
        }
        for (const auto& [name, value] : after.environment) {
            auto was = m_before.environment.find(name);
            if (was == m_before.environment.end()) {
                Leak(test, "the environment (" + name + " set)");
                unsetenv(name.c_str());
            } else if (was->second != value) {
                Leak(test, "the environment (" + name + ")");
                setenv(name.c_str(), was->second.c_str(), 1);
            }
        }
        for (const auto& [name, value] : m_before.environment) {
            if (after.environment.count(name) == 0) {
                Leak(test, "the environment (" + name + " removed)");
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        tzset();  // the zone of TZ as given back, whatever the test left
        if (after.locale != m_before.locale) {
            Leak(test, "the locale (" + after.locale + ")");
            std::setlocale(LC_ALL, m_before.locale.c_str());
        }
        if (after.clock != m_before.clock) {
            Leak(test, "the clock");
            platform::SetClock(m_before.clock == &platform::SystemClock() ? nullptr : m_before.clock);
        }
        if (after.textTable != m_before.textTable) {
            Leak(test, "the text table");
            platform::SetTextTable(m_before.textTable);
        }
    }

    State m_before;
};

// A home of the program's own, with the folders the desktop's programs keep
// their settings, caches and data in: what Qt's file dialogs remember of the
// tests' scratch folders, a browser's profile and a font cache go there, and
// with the program's end, never into the home of the user who runs the
// tests. Children the tests start inherit it.
class OwnHome {
public:
    OwnHome()
    {
        // A test program a test starts as its child keeps the home and the
        // folders that test gave it (a profile of the test's own).
        if (std::getenv(kMarker) != nullptr)
            return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bvtest-home.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_home = pattern;
        setenv("HOME", m_home.c_str(), 1);
        for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "/.config"},
                                               std::pair{"XDG_DATA_HOME", "/.local/share"},
                                               std::pair{"XDG_CACHE_HOME", "/.cache"},
                                               std::pair{"XDG_STATE_HOME", "/.local/state"},
                                               std::pair{"XDG_RUNTIME_DIR", "/runtime"}}) {
            const std::string path = m_home + folder;
            std::filesystem::create_directories(path);
            setenv(variable, path.c_str(), 1);
        }
        // Its owner's alone, as a runtime folder must be.
        std::filesystem::permissions(m_home + "/runtime", std::filesystem::perms::owner_all);
        setenv(kMarker, m_home.c_str(), 1);
    }
    ~OwnHome()
    {
        if (m_home.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    static constexpr const char* kMarker = "BV_TEST_OWN_HOME";
    std::string m_home;
};

}  // namespace

int main(int argc, char** argv)
{
    const OwnHome home;
    // One screen of 800 x 600, the smallest an operator's computer has: a
    // window that opens larger than that shows up in the screens' tests.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" BV_SOURCE_DIR "/tests/support/small-screen.json", 0);
    // The locale a program of the kit runs in: the user's, with the
    // system's numbers (the application object, made later, leaves it so).
    std::setlocale(LC_ALL, "");
    platform::KeepSystemNumberRules();
    testing::InitGoogleTest(&argc, argv);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new FailedSuiteSetUp);
    auto* guard = new ProcessStateGuard;
    listeners.Append(guard);
    SkipsFailInCi* skips = nullptr;
    if (bvtest::InCi()) {
        skips = new SkipsFailInCi;
        listeners.Append(skips);
    }
    const int result = RUN_ALL_TESTS();
    if (guard->leaks > 0) {
        std::fprintf(stderr, "%d test(s) left the process changed (see above)\n", guard->leaks);
        return 1;
    }
    if (skips != nullptr && skips->skips > 0) {
        std::fprintf(stderr, "%d test(s) skipped in a CI run (see above)\n", skips->skips);
        return 1;
    }
    return result;
}
