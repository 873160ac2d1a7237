#pragma once
// BVRes started in a test's own folder, with a profile of its own, and forms
// that note what the frame does to them: each initial update (with the id
// the form had then) and each LoadData, in one log.
#include "Eventually.h"
#include "ModalGuard.h"
#include "QtApp.h"
#include "ScopedEnv.h"
#include "ScreenInput.h"
#include "ScreenPictures.h"
#include "TempFolder.h"

#include "platform/files/ProfileStore.h"
#include "platform/system/Codepage.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ScriptedPrompter.h"
#include "results/exchange/BVResThread.h"
#include "results/ui/BVResApp.h"
#include "results/ui/MainFrm.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/ResForm.h"

#include "foundation/ui/grid/GridList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace bvtest {

using FormLog = std::vector<std::string>;

const platform::ControlTemplate kRecordingControls[] = {
    {.id = 1002, .kind = platform::ControlKind::Static, .row = 0, .col = 0, .text = "recording"},
};
const platform::DialogTemplate kRecordingForm{.id = 199, .cx = 100, .cy = 50, .controls = kRecordingControls};

// A form of the panes that notes "init <id it had> of <id made for>" and
// "load <id>".
class RecordingForm : public results::CResForm {
public:
    RecordingForm(int madeFor, FormLog& log, results::FormHost& host)
        : CResForm(kRecordingForm, host), m_madeFor(madeFor), m_log(log)
    {
    }
    void OnInitialUpdate() override
    {
        m_log.push_back("init " + std::to_string(GetFormId()) + " of " + std::to_string(m_madeFor));
    }
    void LoadData() override { m_log.push_back("load " + std::to_string(GetFormId())); }

private:
    int m_madeFor;
    FormLog& m_log;
};

class FrameFixture : public InTempFolder {
protected:
    FrameFixture() { QtApp(); }

    // The forms of these ids are recording forms (the tab strips stay).
    void RecordForms(std::initializer_list<int> ids)
    {
        for (int id : ids)
            app->factory.Set(id, [this, id](results::FormHost& host, QWidget*) {
                return new RecordingForm(id, forms, host);
            });
    }
    void RecordAllForms()
    {
        for (int id = results::FORMID_START; id <= results::FORMID_BACKUP; ++id)
            if (id != results::FORMID_ADMTAB && id != results::FORMID_PRIZETAB)
                RecordForms({id});
    }

    results::CMainFrame& Start(const results::CBVResApp::FrameMaker& make = {})
    {
        EXPECT_TRUE(app->InitInstance(make));
        QApplication::processEvents();
        return *app->Frame();
    }
    results::CMainFrame& Frame() { return *app->Frame(); }
    // The program ends: the frame and the program-wide objects go.
    void Exit() { app.reset(); }

    // The window is the active one, so that the focus moves as a user's.
    void Activate() { bvtest::Activate(&Frame()); }
    // The window stands still where it was placed or sized, as a user sees
    // it: a window manager frames a window after it shows and answers its
    // placing and sizes a while later.
    void WaitUntilPlaced()
    {
        QRect last = Frame().geometry();
        QElapsedTimer still, waited;
        still.start();
        waited.start();
        while (waited.elapsed() < 15000) {
            QTest::qWait(20);
            if (Frame().geometry() != last) {
                last = Frame().geometry();
                still.restart();
            } else if (!Frame().Placement().Settling() && still.elapsed() >= 300) {
                return;
            }
        }
        ADD_FAILURE() << "the window never stood still";
    }

    // A right click over a row of a grid, as the mouse gives it (no keyboard
    // focus taken); `act` runs while the frame's menu is open.
    void RightClickRow(CGridList& grid, int row, const std::function<void(QMenu&)>& act)
    {
        const platform::Rect r = grid.GetItemRect(row);
        const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QTest::mousePress(grid.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, at);
        const bvtest::ExpectModal menu(platform::ModalKind::PopupMenu);
        QTimer::singleShot(0, [this, act] {
            ASSERT_NE(Frame().TrackedPopup(), nullptr);
            act(*Frame().TrackedPopup());
            if (Frame().TrackedPopup())
                Frame().TrackedPopup()->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        QApplication::processEvents();
    }

    int& Ctx(int value) { return app->comp.context[static_cast<size_t>(value)]; }
    std::string ProfileFile() const { return folder.Path() + "/cfg/Brevandi/BVRes.ini"; }
    // Values written into the profile before the program starts.
    void StoreProfile(std::initializer_list<std::pair<const char*, int>> values)
    {
        platform::IniProfileStore store(ProfileFile());
        for (auto [key, value] : values)
            store.WriteInt("Context", key, value);
    }
    static QSize Screen() { return QGuiApplication::primaryScreen()->size(); }

    ScopedEnv config{"XDG_CONFIG_HOME", folder.Path() + "/cfg"};
    std::unique_ptr<results::CBVResApp> app = std::make_unique<results::CBVResApp>();
    FormLog forms;
};

// A worker whose job pass hangs until the test lets it go, so that the
// frame's stop of it runs out of time. Let go, it ends as asked: the test
// waits for that before its folder goes.
class HangingWorker {
public:
    HangingWorker() = default;
    HangingWorker(const HangingWorker&) = delete;
    HangingWorker& operator=(const HangingWorker&) = delete;
    // A test that failed before letting it go lets it go now.
    ~HangingWorker() { Release(); }

    // The frame the program makes, with this worker.
    results::CBVResApp::FrameMaker Frame() const
    {
        return [state = m_state](results::CBVResApp& a) {
            auto frame = std::make_unique<results::CMainFrame>(a);
            frame->configureWorker = [state](results::CBVResThread& worker) {
                state->worker = &worker;
                worker.passMs = 5;
                worker.onJobPass = [state](const results::JobReport&) {
                    state->hanging = true;
                    std::unique_lock lock(state->mutex);
                    state->released.wait(lock, [&] { return state->release; });
                };
            };
            return frame;
        };
    }
    // Whether its job pass came and hangs now.
    bool Hangs() const { return Eventually([this] { return m_state->hanging.load(); }); }
    // Lets it go; whether it then ended.
    bool ReleaseAndEnd()
    {
        Release();
        // A worker the frame gave up on is kept for the program's life.
        return Eventually([this] { return m_state->worker == nullptr || m_state->worker.load()->running == 0; });
    }

private:
    void Release()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->release = true;
        }
        m_state->released.notify_all();
    }

    struct State {
        std::atomic<bool> hanging{false};
        std::atomic<results::CBVResThread*> worker{nullptr};
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// A frame that counts the refreshes its timer ran.
class CountingFrame : public results::CMainFrame {
public:
    using CMainFrame::CMainFrame;
    int timerRefreshes = 0;

protected:
    void OnTimer(int id) override
    {
        CMainFrame::OnTimer(id);
        if (id == results::IDT_REFRESH)
            ++timerRefreshes;
    }
};

// A prompter that lets a test look at the screen while a box is open: the
// next message box asked runs `reading` first.
class LookingPrompter : public platform::ScriptedPrompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        if (reading)
            std::exchange(reading, nullptr)(request);
        return ScriptedPrompter::Message(request);
    }
    std::function<void(const platform::MessageRequest&)> reading;
};

// The frame with a message box over it as the screen shows it, pictured for
// the documentation (ScreenPictures.h).
inline void SaveFrameWithBox(results::CMainFrame& frame, const platform::MessageRequest& request,
                             QMessageBox::Icon icon, const char* fileName,
                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, QStringLiteral("BVRes"), QString::fromStdString(platform::Cp1252ToUtf8(request.text)),
                    buttons, &frame);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.show();
    QApplication::processEvents();
    QImage shot = frame.grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(frame.mapFromGlobal(box.frameGeometry().topLeft()), box.grab());
    painter.end();
    EXPECT_TRUE(shot.save(QString::fromStdString(bvtest::ScreenPicture(fileName))));
}

}  // namespace bvtest
