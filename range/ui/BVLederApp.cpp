#include "range/ui/BVLederApp.h"

#include "foundation/files/BVLog.h"
#include "foundation/settings/ProgramText.h"
#include "foundation/ui/net/BVSocket.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ScreenPrompter.h"
#include "range/setup/ComPortMap.h"
#include "range/ui/RangeStartup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A place kept where the window had no frame (or by an earlier version that
// put the window itself at the top left) would stand the window manager's
// title bar above the screen, where the window cannot be dragged. Once the
// manager has framed the window (it tells its frame some time after the
// window shows, with no event of its own), a frame that leaves the screen's
// work area is moved inside it; the move is kept as the user's would be.
void KeepTitleBarOnScreen(QWidget* window)
{
    for (int ms : {100, 300, 700, 1500, 3000}) {
        QTimer::singleShot(ms, window, [window] {
            if (!window->isVisible() || window->isMaximized() || window->isMinimized() || window->isFullScreen())
                return;
            const QRect frame = window->frameGeometry();
            if (frame == window->geometry())
                return;  // not framed (yet), or no window manager
            const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            if (!screen)
                return;
            const QRect room = screen->availableGeometry();
            const int x = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
            const int y = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
            if (x != frame.left() || y != frame.top())
                window->move(x, y);  // a window's position is its frame's
        });
    }
}

}  // namespace

CBVLederApp::CBVLederApp(RangeObjects& objects) : m_obj(objects)
{
    CBVSocket::Startup();
}

CBVLederApp::~CBVLederApp()
{
    m_frame.reset();
    platform::SetTextTable(nullptr);
    CBVSocket::Cleanup();
}

int CBVLederApp::InitInstance(const std::string& commandLine)
{
    platform::SetProgramName("BVLeder");
    // The workshop started outside a range folder works beside the program,
    // where its language file is, before anything is logged or read.
    if (RangeStartup::IsProductionMode(commandLine)) {
        const std::string folder = RangeStartup::WorkshopFolder(
            platform::WorkingFolder(), QCoreApplication::applicationDirPath().toStdString());
        // A folder it cannot enter leaves it where it was started.
        if (folder != platform::WorkingFolder() && ::chdir(folder.c_str()) != 0)
            std::fprintf(stderr, "BVLeder: cannot work in %s\n", folder.c_str());
    }
    m_frame = std::make_unique<CMainFrame>(m_obj);
    m_frame->commandLine = commandLine;
    m_frame->m_clockPort = kClockPort;
    if (const char* port = std::getenv("BV_CLOCK_PORT"); port && *port)
        m_frame->m_clockPort = std::atoi(port);

    CRangeSettings& settings = m_obj.settings;
    settings.LoadProfile();
    settings.placesUnseen = platform::PlacesUnseen();
    // Before the first line opens: the COM ports as this computer has them.
    ComPortMap::ApplyProfile(platform::Profile());
    // A first start speaks the machine's language when it is one of ours;
    // on another machine the start-up asks for one.
    if (settings.profile.language.empty() && TakeMachineLanguage(platform::Profile()))
        settings.profile.language = platform::Profile().GetString(CRangeSettings::kProfileSection, "Language", "");
    std::string language = settings.profile.language.empty() ? "EN" : settings.profile.language;
    LoadRangeLanguage(m_obj.language, language);
    platform::SetTextTable(&m_obj.language);

    platform::FrameWnd* window = m_frame->CreateWindowFrame();
    platform::SetMainWindow(window);
    window->SetCaption(m_obj.language.GetText("IDR_MAINFRAME"));
    // The stored place of the window, kept on the screen. A first start has
    // none: the window manager places the window, frame and all, as it does
    // any new window (without one it stands at the top left).
    const CRangeSettings::Profile& p = settings.profile;
    int width = p.windowX1 - p.windowX0;
    int height = p.windowY1 - p.windowY0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        width = std::min(width, screen->size().width() - 2);
        height = std::min(height, screen->size().height() - 2);
    }
    const bool placeKept =
        !platform::Profile().GetString(CRangeSettings::kProfileSection, "WindowX0", "").empty();
    if (placeKept)
        window->setGeometry(p.windowX0, p.windowY0, std::max(width, 200), std::max(height, 150));
    else
        window->resize(std::max(width, 200), std::max(height, 150));
    window->show();
    KeepTitleBarOnScreen(window);
    // The frame may not be told of its focus on a screen without one.
    m_frame->OnSetFocus();
    return 1;
}

void LoadRangeLanguage(CLanguageTable& table, const std::string& code)
{
    const char* kLanguageFile = CBVLederApp::kLanguageFile;
    if (table.Load(kLanguageFile, code) >= 0 && table.GetCount() > 0)
        return;
    // Without its texts every box and menu would be blank.
    std::string fault = CLanguageTable::ColumnOf(code) < 0      ? "no language " + code
                        : !platform::FileExists(kLanguageFile) ? "missing"
                                                               : "unreadable";
    BV_LOG(ProgramLog(), 90, "BVRange.bvt: %s, built-in English texts used", fault.c_str());
    table.LoadBuiltIn(BuiltInRangeTexts());
}
