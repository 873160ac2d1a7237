#pragma once
// The range control's dialogs on their own, on the offscreen platform: the
// program's English texts as the build made them, a scripted prompter, a
// help service that records what it is asked, and a working folder of the
// test's own (which must stay empty: these dialogs write no files).
#include "RecordingHelp.h"
#include "QtApp.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"

#include "foundation/settings/LanguageTable.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Help.h"
#include "platform/ui/ScriptedPrompter.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace bvtest {

class RangeDialogTest : public InTempFolder {
protected:
    // Windows of a test's fixture may be made before SetUp.
    RangeDialogTest() { QtApp(); }
    void SetUp() override
    {
        ASSERT_GT(texts.Load(std::string(BV_BINARY_DIR) + "/lang/BVRange.bvt", "EN"), 0);
        platform::SetTextTable(&texts);
        platform::SetPrompter(&prompter);
        platform::SetHelpService(&help);
    }
    void TearDown() override
    {
        platform::SetHelpService(nullptr);
        platform::SetPrompter(nullptr);
        platform::SetTextTable(nullptr);
    }

    static void Activate(QWidget* w) { bvtest::Activate(w); }
    static void Retype(QWidget* edit, const std::string& text) { bvtest::Retype(edit, text); }
    // F1 on the window, Shift+F1 on one of its controls.
    static void PressHelp(QWidget* window, QWidget* control)
    {
        Activate(window);
        window->setFocus();
        QTest::keyClick(window, Qt::Key_F1);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1, Qt::ShiftModifier);
    }
    // The screen as docs/screens shows it (ScreenPictures.h).
    static void SaveScreen(QWidget& w, const std::string& name)
    {
        Activate(&w);
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(bvtest::ScreenPicture(name))));
    }
    bool FolderEmpty() const { return std::filesystem::is_empty(folder.Path()); }

    CLanguageTable texts;
    platform::ScriptedPrompter prompter;
    RecordingHelp help;
};

}  // namespace bvtest
