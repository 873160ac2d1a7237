#pragma once
// The event form on its own, on a competition made with bvtool: a host in
// place of the frame, a scripted prompter for the messages and a driver for
// the dialogs the form opens.
#include "MadeOnce.h"
#include "ModalDriver.h"
#include "QtApp.h"
#include "RunCommand.h"
#include "ScreenInput.h"
#include "TempFolder.h"
#include "tests/results/ui/StandaloneHost.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/data/Competition.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/forms/FormDefEvent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace eventformtest {

// Event 1 "Bane": targets 3 to 10, two numbered relays, a shooter on target
// 5 of relay 1, three series and one sub-event, class 1 taking part. Event 4
// "Felt" has two sub-events the first one's sub-events can link to, and its
// one relay has lost its number.
inline const char* const kCompetition = R"(res comp . 1 --name 'Vårstevne' --classes Senior,Junior,V55 --categories A,B
cfg set Comp1/Comp.bvc 6 1 500 'Senior menn'
cfg set Comp1/Comp.bvc 7 1 500 Rekrutt
res event . 1 --name Bane --relays 2 --days 20270612 --targets 3-10 --classes-used 1
res event . 1 --series 5:0:Prøve,10:1:Liggende,10:1:Stående --sub Sum=2.3
res entry . 1 1 5 1001
res event . 4 --name Felt --sub A=1 --sub B=1
res relay . 4 1 --number 0
)";

// Runs bvtool and gives what it wrote, without the line end.
inline std::string Tool(const std::string& args)
{
    const bvtest::ToolRun run = bvtest::RunTool(args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    std::string out = run.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// One item of the competition's or an event's settings, as bvtool reads it.
inline std::string Comp(int section, int index, int key)
{
    return Tool("cfg get Comp1/Comp.bvc " + std::to_string(section) + " " + std::to_string(index) + " " +
                std::to_string(key));
}
inline std::string Event(int event, int section, int index, int key)
{
    return Tool("cfg get Comp1/Event" + std::to_string(event) + ".bvc " + std::to_string(section) + " " +
                std::to_string(index) + " " + std::to_string(key));
}
// Many items of the competition's files ("Comp.bvc 3 1 14": the file and
// the item's address), read in one bvtool run.
inline std::vector<std::string> Items(const std::vector<std::string>& items)
{
    std::vector<std::string> inComp;
    for (const std::string& item : items)
        inComp.push_back("Comp1/" + item);
    return bvtest::ToolValues(inComp);
}

// A warning as the scripted prompter logs it, answered with OK.
inline std::string Warning(const char* utf8)
{
    return "Message Exclamation Ok default 0 [] " + platform::Ansi(utf8) + " -> 1";
}

class EventFormTest : public bvtest::InTempFolder {
protected:
    using F = results::CFormDefEvent;

    void SetUp() override
    {
        platform::SetPrompter(&prompter);
        const bvtest::ToolRun made = bvtest::BatchMadeOnce("competition.txt", kCompetition);
        EXPECT_EQ(made.status, 0) << "batch competition.txt: " << made.err;
    }
    void TearDown() override
    {
        form.reset();
        platform::SetPrompter(nullptr);
        EXPECT_TRUE(driver.Done()) << "a dialog the test expected never opened";
    }

    // The form placed as the frame places it: an initial update without
    // the id, the id, and the initial update that sets it up.
    F& Open(int event = 1)
    {
        host.comp.SetProfile(&profile);
        EXPECT_EQ(host.comp.Open(), 0);
        host.comp.RefreshEvents();
        host.comp.context[results::kCtxEvent] = event;
        form = std::make_unique<F>(host);
        form->resize(900, 420);
        form->SendInitialUpdate();
        form->SetFormId(results::FORMID_DEFEVENT);
        form->SendInitialUpdate();
        bvtest::Activate(form.get());
        return *form;
    }
    platform::Control Item(int id) const { return form->item(id); }

    // The texts of a list's rows, one column.
    std::vector<std::string> Column(int id, int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < Item(id).count(); ++row)
            texts.push_back(Item(id).itemText(row, column));
        return texts;
    }

    static QTreeWidget* View(platform::Control list) { return static_cast<QTreeWidget*>(list.widget()); }
    // A double click on a row, or with row -1 below the rows.
    void DoubleClick(int id, int row)
    {
        QTreeWidget* view = View(Item(id));
        QPoint at;
        if (row >= 0) {
            at = view->visualItemRect(view->topLevelItem(row)).center();
        } else {
            const int last = view->topLevelItemCount() - 1;
            const QRect r = last >= 0 ? view->visualItemRect(view->topLevelItem(last)) : QRect(5, 0, 10, 0);
            at = QPoint(r.center().x(), r.bottom() + 20);
        }
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // The user's tick of a row's box.
    void Tick(int id, int row, bool on)
    {
        View(Item(id))->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Types into an edit and leaves it, as the user does.
    void TypeAndLeave(int id, const std::string& text)
    {
        bvtest::Retype(Item(id).widget(), text);
        Item(F::IDC_NAME == id ? F::IDC_FIRST_TARGET : F::IDC_NAME).focus();
        QApplication::processEvents();
    }

    QApplication& app = bvtest::QtApp();
    platform::ScriptedPrompter prompter;
    bvtest::ModalDriver driver;
    platform::MemoryProfileStore profile;
    bvtest::StandaloneHost host;
    std::unique_ptr<F> form;
};

}  // namespace eventformtest
