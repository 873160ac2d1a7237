#include "range/ui/BVLederApp.h"

#include "foundation/files/BVLog.h"
#include "foundation/settings/ProgramText.h"
#include "foundation/ui/net/BVSocket.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProfileStore.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/FrameOnScreen.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ScreenPrompter.h"
#include "range/setup/ComPortMap.h"
#include "range/ui/RangeStartup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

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
    platform::KeepFrameOnScreen(window);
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
