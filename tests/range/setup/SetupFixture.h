#pragma once
// The range control's set-up screens in a range folder of the test's own:
// the program's objects with the English texts, the range configuration
// open, a scripted prompter and a profile in memory. Files are read back
// with bvtool, as someone looking at the range folder would.
#include "tests/support/EventLoop.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenPictures.h"
#include "TempFolder.h"
#include "tests/range/RangeFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Help.h"
#include "platform/ui/ScriptedPrompter.h"
#include "range/base/RangeObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bvtest {

class SetupTest : public InTempFolder {
protected:
    void SetUp() override
    {
        QtApp();
        platform::SetPrompter(&prompter);
        platform::SetProfile(&profile);
        CopyLanguageFile();
        objects = std::make_unique<RangeObjects>();
        ASSERT_GT(objects->language.Load("BVRange.bvt", "EN"), 0);
        platform::SetTextTable(&objects->language);
        objects->settings.OpenConfig();
        ASSERT_TRUE(objects->settings.Config().IsOpen());
    }
    void TearDown() override
    {
        objects.reset();
        platform::SetTextTable(nullptr);
        platform::SetProfile(nullptr);
        platform::SetPrompter(nullptr);
    }

    CBVConfig& Range() { return objects->settings.Config(); }

    // Where an item is not in the file at all.
    static constexpr const char* kNoItem = "(no item)";

    struct Item {
        int section, index, key;
    };
    // Items as bvtool shows them (each its line without the line end), read
    // by one bvtool batch: an item that is not there ends the batch with
    // bvtool's one line for it, and the next batch goes on after it.
    static std::vector<std::string> CfgItems(const std::string& file, const std::vector<Item>& items)
    {
        std::vector<std::string> values;
        while (values.size() < items.size()) {
            std::vector<std::string> lines;
            for (size_t i = values.size(); i < items.size(); ++i)
                lines.push_back("cfg get '" + file + "' " + std::to_string(items[i].section) + " " +
                                std::to_string(items[i].index) + " " + std::to_string(items[i].key));
            const ToolRun run = RunToolBatch(lines);
            std::vector<std::string> out;
            for (size_t start = 0; start < run.out.size();) {
                const size_t end = run.out.find('\n', start);
                out.push_back(run.out.substr(start, end - start));
                start = end == std::string::npos ? run.out.size() : end + 1;
            }
            if (run.status == 0 ? out.size() != lines.size() : out.size() >= lines.size()) {
                // A value with a line end of its own would put the values
                // out of step with the items: said, rather than compared.
                ADD_FAILURE() << file << ": bvtool gave " << out.size() << " lines for " << lines.size()
                              << " items:\n" << run.out;
                return std::vector<std::string>(items.size(), kNoItem);
            }
            values.insert(values.end(), out.begin(), out.end());
            if (run.status != 0) {
                // bvtool's one line for an item that is not there.
                EXPECT_NE(run.err.find("no item"), std::string::npos) << run.err;
                values.push_back(kNoItem);
            }
        }
        return values;
    }
    static std::string Cfg(const std::string& file, int section, int index, int key)
    {
        return CfgItems(file, {{section, index, key}})[0];
    }
    // The item's bytes in decimal, as od shows them (without bvtool's line end).
    static std::string CfgBytes(const std::string& file, int section, int index, int key)
    {
        std::string out = RunCommand(std::string("'") + BV_BINARY_DIR + "/tools/bvtool/bvtool' cfg get " + file +
                                     " " + std::to_string(section) + " " + std::to_string(index) + " " +
                                     std::to_string(key) + " | head -c -1 | od -An -tu1");
        // od pads its columns; one blank between the numbers is enough.
        std::string squeezed;
        for (char c : out)
            if (!(c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) && c != '\n')
                squeezed += c;
        while (!squeezed.empty() && squeezed.back() == ' ')
            squeezed.pop_back();
        return squeezed;
    }

    // Lets the event loop run until the test holds.
    static bool RunUntil(const std::function<bool()>& test, int ms = 30000)
    {
        return bvtest::RunEventsUntil(test, ms);
    }

    // A picture of a screen for docs/screens, made as it shows now.
    static void SaveScreen(QWidget& window, const std::string& name)
    {
        window.show();
        QCoreApplication::processEvents();
        QImage shot = window.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }

    platform::ScriptedPrompter prompter;
    platform::MemoryProfileStore profile;
    std::unique_ptr<RangeObjects> objects;
};

// The help requests that reach the program's help, from the service in use
// while it lives.
class HelpInUse : public platform::HelpService {
public:
    HelpInUse() { platform::SetHelpService(this); }
    ~HelpInUse() override { platform::SetHelpService(nullptr); }
    void ShowHelp(uint32_t topic, int command) override { requests.emplace_back(topic, command); }
    std::vector<std::pair<uint32_t, int>> requests;
};

}  // namespace bvtest
