// The main frame's refresh wiring: the timer stopped around every refresh
// and its period counted from a refresh's end, the refresh requests of the
// forms and of F5, and what the user is typing: kept over a reload, stored
// before a form goes.
#include "EventLoop.h"
#include "FrameFixture.h"
#include "RunCommand.h"

#include "foundation/files/ConfigItem.h"
#include "platform/ui/Dialog.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/ui/base/MainFrmResources.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace bvtest {
namespace framerefreshtest {

using namespace results;
namespace R = results::MainFrmResources;

// A frame that notes its timer and its refreshes, with the time of each.
class RecordingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    struct Entry {
        std::string what;
        qint64 ms;
    };
    std::vector<Entry> entries;
    QElapsedTimer clock;
    std::vector<std::string> Whats() const
    {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.what);
        return out;
    }

    // The note is taken before the base refresh runs, so its time marks when the refresh was
    // entered; the timer test measures its period to this point.
    void Refresh(int level) override
    {
        Note("refresh " + std::to_string(level));
        CMainFrame::Refresh(level);
    }

protected:
    // Records every start of the refresh timer before the base restarts it, so the order against
    // refreshes shows in entries.
    void StartRefreshTimer() override
    {
        Note("start");
        CMainFrame::StartRefreshTimer();
    }
    void StopRefreshTimer() override
    {
        Note("stop");
        CMainFrame::StopRefreshTimer();
    }

private:
    // The clock is started by the first note, not by construction, so times count from the frame's
    // first recorded timer or refresh.
    void Note(std::string what)
    {
        if (!clock.isValid())
            clock.start();
        entries.push_back({std::move(what), clock.elapsed()});
    }
};

class FrameRefreshTest : public FrameFixture {
protected:
    // The factory builds a RecordingFrame, which is why the static_cast of Frame() holds.
    RecordingFrame& StartRecording()
    {
        Start([](CBVResApp& a) { return std::make_unique<RecordingFrame>(a); });
        return static_cast<RecordingFrame&>(Frame());
    }
};

TEST_F(FrameRefreshTest, EveryRefreshRequestRunsBetweenTheTimersStopAndRestart)
{
    RecordingFrame& f = StartRecording();
    // The start: the timer, the refresh of the first tab report, the
    // refresh of the creation.
    EXPECT_EQ(f.Whats(), (std::vector<std::string>{"start", "refresh 1", "refresh 1"}));

    // Each case posts or routes one refresh request; level is the refresh level it must arrive as.
    struct Case {
        const char* name;
        std::function<void()> ask;
        int level;
    };
    const Case cases[] = {
        {"a form's request", [&] { platform::PostMessage(&f, WM_FRAME_REFRESH, FORMID_DEFCOMP, REFRESH_RELAY); },
         REFRESH_RELAY},
        {"the entry form's after a deletion", [&] { platform::PostMessage(&f, WM_FRAME_REFRESH, 0, REFRESH_START); },
         REFRESH_START},
        {"the list object's", [&] { app->list.frameRefresh(CDataList::kRefreshRelay); }, REFRESH_RELAY},
        {"F5", [&] { f.RouteCommand(R::ID_REFRESH); }, REFRESH_ALL},
        {"the tool bar's Oppdater", [&] { f.RouteCommand(R::ID_OPPDATER); }, REFRESH_ALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so only this request's entries are compared, not those of earlier cases
        // or of the start.
        f.entries.clear();
        c.ask();
        // PostMessage only queues the request; processing events delivers it before the entries
        // are read.
        QApplication::processEvents();
        // Exactly three entries: the timer stopped, one refresh at the case's level, the timer
        // restarted. A refresh while the timer ran, or a second refresh, would show here.
        EXPECT_EQ(f.Whats(), (std::vector<std::string>{"stop", "refresh " + std::to_string(c.level), "start"}));
    }
}

TEST_F(FrameRefreshTest, TheTimerRefreshesTwoAndAHalfSecondsAfterTheLastRefreshEnded)
{
    RecordingFrame& f = StartRecording();
    // After the clear, F5 yields entries 0 to 2 (stop, refresh, start), so the timer's own stop
    // and refresh are entries 3 and 4.
    f.entries.clear();
    f.RouteCommand(R::ID_REFRESH);
    ASSERT_EQ(f.Whats().back(), "start");
    const qint64 restarted = f.entries.back().ms;
    // Five entries means the timer has fired once after F5's restart.
    ASSERT_TRUE(RunEventsUntil([&] { return f.entries.size() >= 5; }, kPatienceMs));
    EXPECT_EQ(f.entries[3].what, "stop");
    EXPECT_EQ(f.entries[4].what, "refresh 99");
    // Counted from F5's restart, not from the test's start. For a 2500 ms period the lower bound
    // below is 2500 * 95 / 100 - 1 = 2374 ms.
    const qint64 period = f.entries[4].ms - restarted;
    // The kit's timers are coarse: within 5 % of their period, and the two
    // readings are whole milliseconds. Late is only a busy machine; a timer
    // left running would come early.
    EXPECT_GE(period, kRefreshPeriodMs * 95 / 100 - 1);
}

TEST_F(FrameRefreshTest, NothingIsReloadedWhileTheFrameIsBusy)
{
    RecordAllForms();
    StoreProfile({{"Tab", 7}});
    CMainFrame& f = Start();
    // Cleared after Start so only loads requested while busy are counted.
    forms.clear();
    {
        // The hold keeps the frame busy until the block ends, so both requests and the posted
        // message are handled while busy.
        CBusyGate::Hold busy(f.Busy());
        f.RouteCommand(R::ID_REFRESH);
        platform::PostMessage(&f, WM_FRAME_REFRESH, 0, REFRESH_INIT);
        QApplication::processEvents();
    }
    EXPECT_TRUE(forms.empty());
}

TEST_F(FrameRefreshTest, AWorkerThatDoesNotEndIsNamedInTheStatusBar)
{
    HangingWorker worker;
    CMainFrame& f = Start(worker.Frame());
    ASSERT_TRUE(worker.Hangs());
    // StopWorker reports false while the worker hangs, and the message pane names it.
    EXPECT_FALSE(f.StopWorker());
    EXPECT_EQ(f.PaneText(CMainFrame::kMessagePane), ResString(IDS_WORKER_NOT_STOPPED));
    // Releases the worker and checks that it then ends.
    EXPECT_TRUE(worker.ReleaseAndEnd());
}

// ---- What the user is typing

constexpr int IDC_NAME = 1010;
const platform::ControlTemplate kNameControls[] = {
    {.id = IDC_NAME, .kind = platform::ControlKind::Edit, .row = 0, .col = 0},
};
const platform::DialogTemplate kNameForm{.id = 198, .cx = 100, .cy = 30, .controls = kNameControls};

// The competition's name, stored when the edit is left with its text changed.
class NameForm : public CResForm {
public:
    NameForm(CCompetition& comp, FormHost& host) : CResForm(kNameForm, host), m_comp(comp)
    {
        // Writes only when the text differs from what the last load showed, so entering and
        // leaving the edit without typing stores nothing. Loaded "" and typed "Vinter", the name
        // "Vinter" is written.
        OnKillFocus(IDC_NAME, [this] {
            const std::string text = item(IDC_NAME).text();
            if (text != m_shown)
                WriteItem(m_comp.Comp(), CompItems::kName, text);
        });
    }
    // loads lets WrittenElsewhere wait for a reload; m_shown keeps the loaded value that the
    // kill-focus handler compares against.
    void LoadData() override
    {
        ++loads;
        m_shown = ReadItem(m_comp.Comp(), CompItems::kName);
        item(IDC_NAME).setText(m_shown);
    }
    void OnInitialUpdate() override
    {
        // A form with id 0 is not loaded at its initial update.
        if (GetFormId() != 0)
            LoadData();
    }
    int loads = 0;

private:
    CCompetition& m_comp;
    std::string m_shown;
};

class TypingTest : public FrameRefreshTest {
protected:
    CMainFrame& StartTyping(const std::string& text)
    {
        // Registered before Start so the frame places a NameForm for FORMID_DEFCOMP on the set-up
        // tab at the competition level.
        app->factory.Set(FORMID_DEFCOMP, [this](FormHost& host, QWidget*) { return new NameForm(app->comp, host); });
        StoreProfile({{"Tab", 4}, {"TreeLevel", 1}});
        CMainFrame& f = Start();
        Activate();
        QWidget* edit = f.Panes().UpperForm()->item(IDC_NAME).widget();
        edit->setFocus();
        // Typed into the focused edit, so the text is in the form but not yet stored.
        QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
        return f;
    }
    NameForm& Form() { return *dynamic_cast<NameForm*>(Frame().Panes().UpperForm()); }
    template <typename Item>
    auto StoredItem(const Item& item)
    {
        // Opens Comp.bvc afresh, so the value read is the stored one, not the edit's text.
        CBVConfig comp;
        comp.Open(".\\Comp1\\Comp.bvc", 0);
        return ReadItem(comp, item);
    }
    std::string StoredName() { return StoredItem(CompItems::kName); }
    // Another program writes Comp.bvc; the next timer refresh reloads the form.
    void WrittenElsewhere(const std::string& args)
    {
        // Taken before the tool runs, so the wait ends only on a reload after the write.
        const int loads = Form().loads;
        ASSERT_EQ(RunTool("cfg set Comp1/Comp.bvc " + args).status, 0);
        ASSERT_TRUE(RunEventsUntil([&] { return Form().loads > loads; }, kPatienceMs));
    }
};

TEST_F(TypingTest, ANameBeingTypedStaysThroughAReloadAndIsStoredWhenLeft)
{
    CMainFrame& f = StartTyping("Vinter");
    QWidget* edit = f.Panes().UpperForm()->item(IDC_NAME).widget();
    // A forced reload of the placed form must keep the typed text and focus, and store nothing.
    f.LoadForm(FORMID_DEFCOMP);
    EXPECT_EQ(StoredName(), "");
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "stevnet");
    EXPECT_EQ(f.Panes().UpperForm()->item(IDC_NAME).text(), "Vinterstevnet");
    // Moving focus to the tree fires the kill-focus handler, which stores the typed name.
    f.ActivateTreePane();
    EXPECT_EQ(StoredName(), "Vinterstevnet");
}

TEST_F(TypingTest, ANameBeingTypedSurvivesCompBvcWrittenByAnotherProgram)
{
    CMainFrame& f = StartTyping("Fjellstevnet");
    QWidget* edit = f.Panes().UpperForm()->item(IDC_NAME).widget();
    WrittenElsewhere("2 1 15 1");
    // Nothing stored behind the user's back, nothing taken away.
    EXPECT_EQ(StoredName(), "");
    EXPECT_EQ(f.Panes().UpperForm()->item(IDC_NAME).text(), "Fjellstevnet");
    EXPECT_TRUE(edit->hasFocus());
    f.ActivateTreePane();
    EXPECT_EQ(StoredName(), "Fjellstevnet");
    // The other program's write is kept: storing the name did not overwrite the item it wrote.
    EXPECT_EQ(StoredItem(ConfigIntItem{2, 1, 15, 0}), 1);
}

TEST_F(TypingTest, AFieldEnteredButNotTypedInShowsWhatAnotherProgramWrote)
{
    CMainFrame& f = StartTyping("");
    QWidget* edit = f.Panes().UpperForm()->item(IDC_NAME).widget();
    // Nothing typed yet: the reload replaces the empty field with the name the other program
    // wrote.
    WrittenElsewhere("2 1 500 Fjellstevnet");
    EXPECT_EQ(f.Panes().UpperForm()->item(IDC_NAME).text(), "Fjellstevnet");
    EXPECT_TRUE(edit->hasFocus());
    // Typed from here on, what is typed is the user's.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, " 2");
    // Now the field differs from what was loaded, so this reload leaves " 2" in place.
    WrittenElsewhere("2 1 15 1");
    EXPECT_EQ(f.Panes().UpperForm()->item(IDC_NAME).text(), "Fjellstevnet 2");
    f.ActivateTreePane();
    EXPECT_EQ(StoredName(), "Fjellstevnet 2");
}

TEST_F(TypingTest, ANameBeingTypedIsStoredBeforeSwitchFormDeletesItsForm)
{
    CMainFrame& f = StartTyping("Sommerstevnet");
    // Switching tabs deletes the form, so the name must be stored before that.
    f.RouteCommand(R::ID_TAB_1);
    EXPECT_EQ(StoredName(), "Sommerstevnet");
}

TEST_F(TypingTest, ANameBeingTypedIsStoredBeforeTheProgramEnds)
{
    StartTyping("Julestevnet");
    // Exit stores the typed name before the frame goes.
    Exit();
    EXPECT_EQ(StoredName(), "Julestevnet");
}

}  // namespace framerefreshtest
}  // namespace bvtest
