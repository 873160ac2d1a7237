#include "display/loop/DisplayLoop.h"

#include <algorithm>
#include <cstdio>

#include "display/settings/VisSettings.h"
#include "foundation/comp/FileFaults.h"
#include "foundation/files/TryOnceScope.h"
#include "foundation/settings/CompSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"

namespace {
const char* const kStatusTexts[] = {"", "DNF", "DNS", "DSQ", "NOE", "MOV", "PEN"};
}

DisplayLoop::DisplayLoop(CVisData& data, DisplayPort& port) : m_data(data), m_port(port)
{
    m_data.fullScreen = false;
    m_data.profile = -1;
}

void DisplayLoop::OnFirstFocus(const LoopIntervals& intervals)
{
    configCounter.Init(intervals.config, true, true);
    nameCounter.Init(intervals.name, true, true);
    shotCounter.Init(intervals.shot, true, true);
    pictCounter.Init(intervals.pict, true, true);
    blinkCounter.Init(kBlinkTicks, true, true);
    m_data.profile = -1;
    started = true;
    // The first tick follows at once.
    m_port.StartTimer(1);
}

bool DisplayLoop::OpenStores()
{
    std::string damaged;
    if (!m_data.settings.IsOpen())
        damaged = OpenSettings(m_data.settings, ".\\BVVis.bvc");
    if (!m_data.profiles.IsOpen()) {
        const std::string fault = OpenSettings(m_data.profiles, ".\\Profil.bvc");
        if (damaged.empty())
            damaged = fault;
    }
    m_data.damagedSettings = damaged;
    return m_data.settings.IsOpen() && m_data.profiles.IsOpen();
}

namespace {
// The file a fault names ("R1\Comp1\Shot.BVD" of "R1\Comp1\Shot.BVD: truncated ..."):
// a file a running range control still changes keeps its one log line
// while its fault's figures move.
std::string FileNamed(const std::string& fileAndFault) { return fileAndFault.substr(0, fileAndFault.find(": ")); }
}  // namespace

bool DisplayLoop::NoteDamaged(const std::string& fileAndFault)
{
    if (fileAndFault.empty())
        return false;
    auto& noted = m_data.damagedFiles;
    const std::string file = FileNamed(fileAndFault);
    if (std::ranges::none_of(noted, [&](const std::string& n) { return FileNamed(n) == file; })) {
        noted.push_back(fileAndFault);
        BV_LOG(m_log, 90, "Can't read %s", fileAndFault.c_str());
    }
    return true;
}

void DisplayLoop::DamageMended(const std::string& rangeFolder)
{
    // Damaged again later, the file is a new fault, named again.
    const std::string folder = platform::FolderWithSeparator(rangeFolder);
    std::erase_if(m_data.damagedFiles, [&](const std::string& n) { return n.starts_with(folder); });
}

std::string DisplayLoop::OpenSettings(CBVConfig& store, const std::string& path)
{
    // A damaged file is left closed, as a missing one is: the display names
    // it on screen, and nothing is read from what could not be read.
    std::string fault = PresentConfigFault(path);
    if (!NoteDamaged(fault))
        store.Open(path, 0);
    return fault;
}

bool DisplayLoop::ClosedAsDamaged(CBVConfig& store)
{
    if (!store.IsOpen() || PresentConfigFault(store.Path()).empty())
        return false;
    store.Close();
    return true;
}

bool DisplayLoop::RangeFilesRead(CVisEvent& e, int competition)
{
    // The range's settings first, named as the display opens them.
    e.damaged = PresentConfigFault(platform::JoinSystemPath(e.rangeFolder, "BVLeder.bvc"));
    if (e.damaged.empty())
        e.damaged = RangeFolderFault(platform::FolderWithSeparator(e.rangeFolder), competition);
    return !NoteDamaged(e.damaged);
}

bool DisplayLoop::RecordFilesRead(CVisEvent& e)
{
    // Only the record files the looks at the shots read; the settings files
    // are looked at on the Config interval. A competition without settings
    // is none, as RangeFolderFault has it.
    const std::string folder = platform::FolderWithSeparator(e.rangeFolder);
    if (e.competition <= 0 || !platform::FileExists(CompSettings::FileOf(folder, e.competition)))
        return true;
    // A file cut or written over since moves its status; one that kept it
    // holds what was read. Twice a second on an idle range this is one
    // status a file instead of an open, two reads and a close.
    std::array<platform::FileStamp, 5> stamps{};
    const bool trusted = TrustedRecordFileStamps(e, stamps);
    if (trusted && e.soundKnown && stamps == e.soundFiles)
        return true;
    e.soundKnown = false;
    ++e.recordFileReads;
    const std::string fault = CompetitionFault(folder, e.competition, false, true);
    if (fault.empty()) {
        // Taken before the read: a write meanwhile moves the status away
        // from what is kept, and the next look reads again.
        e.soundFiles = stamps;
        e.soundKnown = trusted;
        return true;
    }
    e.damaged = CompSettings::FolderOf(folder, e.competition) + "\\" + fault;
    NoteDamaged(e.damaged);
    return false;
}

bool DisplayLoop::TrustedRecordFileStamps(const CVisEvent& e, std::array<platform::FileStamp, 5>& stamps) const
{
    const std::string folder =
        CompSettings::FolderOf(platform::FolderWithSeparator(e.rangeFolder), e.competition) + "\\";
    // The files a shooting range writes first: while it shoots, the first
    // status is already too young to stand for anything.
    static const char* const kNames[] = {"Active.BVD", "Shot.BVD", "Card.BVD", "Name.BVD", "Comp.BVC"};
    for (size_t i = 0; i < stamps.size(); ++i) {
        const std::string path = folder + kNames[i];
        if (platform::StampOf(path, stamps[i])) {
            if (!platform::StampSettled(stamps[i], stampTrustedAgeNs))
                return false;
            continue;
        }
        // A missing file keeps the empty status; a folder or a FIFO of the
        // name is read every time, so that it is named.
        stamps[i] = {};
        if (platform::NameExists(path))
            return false;
    }
    return true;
}

int DisplayLoop::DisplayTick()
{
    if (exitFlag) {
        m_port.CloseFrame();
        return -1;
    }
    if (pending) {
        OpenSelectDialog();
        if (exitFlag)
            return -1;
    }
    if (m_data.profile < 0)
        return -1;
    bool open = false;
    {
        // Every file the tick reads is looked at again at the next tick or
        // look: none is waited for on the window's thread, where the
        // pictures would stand still meanwhile (a range folder gone from
        // the network costs each open its pauses).
        TryOnceScope once;
        open = OpenStores();
        if (!open && m_data.damagedSettings.empty()) {
            // Tried again every tick; the picture view shows the message screen.
            BV_LOG(m_log, 80, "IDS_ERROR_OPENFAIL");
            m_data.SetError("IDS_ERROR_OPENFAIL");
            return -1;
        }
        if (open) {
            m_data.ClearError();
            configCounter.Step();
            nameCounter.Step();
            shotCounter.Step();
            if (!paused)
                pictCounter.Step();

            ChoosePicture(0);
            PollSources();
            LoadPicture();
        } else {
            // A settings file that is there and does not read: nothing can
            // be shown without it. The select dialog names it.
            m_data.SetError(CVisPicture::kDamagedKey);
        }
    }
    if (!open)
        return StopOnError();
    Blink();

    // An interval that ran out in this tick starts again; the steps above saw it at its end.
    configCounter.Elapsed(false, true);
    nameCounter.Elapsed(false, true);
    shotCounter.Elapsed(false, true);

    int seconds = static_cast<int>((static_cast<int64_t>(pictCounter.GetLimit()) - pictCounter.Get()) *
                                   LoopIntervals::kTickMs / 1000);
    if (seconds != secondsShown) {
        secondsShown = seconds;
        SetDisplayTitle();
    }

    if (m_data.HasError())
        return StopOnError();
    if (firstTick)
        m_port.RestoreWindow();
    if (pending) {
        m_data.fullScreen = true;
        m_port.SetFullScreen(true);
        pending = false;
    }
    Repaint();
    if (m_port.ActiveView() == DisplayPort::kPictureView)
        m_port.HideCursorTick();
    firstTick = false;
    return 0;
}

int DisplayLoop::StopOnError()
{
    m_port.StopTimer();
    m_port.ShowError(m_data.errorKey);
    pending = true;
    m_port.StartTimer(LoopIntervals::kTickMs);
    OpenSelectDialog();
    m_data.rebuild = true;
    return 0;
}

void DisplayLoop::Blink()
{
    blinkCounter.Step();
    if (!blinkCounter.Elapsed(false, true))
        return;
    blinkPhase ^= 1;
    if (!m_data.current)
        return;
    for (auto& t : m_data.current->targets) {
        // Byte 33 of the card: the shooter's status on the range.
        uint8_t status = reinterpret_cast<const uint8_t*>(&t->card)[33];
        if (blinkPhase == 1 && status != 0) {
            t->statusCode = status;
            t->redrawMask |= 0x1200;
        } else if (t->statusCode != 0) {
            t->statusCode = 0;
            t->redrawMask |= 0x1200;
        }
        if (t->statusCode != 0) {
            const char* text = t->statusCode <= 6 ? kStatusTexts[t->statusCode] : "";
            std::snprintf(t->values[CVisTarget::kValTotal].text, sizeof t->values[0].text, "%s", text);
        }
    }
}

int DisplayLoop::ChoosePicture(int step)
{
    auto& pics = m_data.pictures;
    int oldPlace = 0;
    if (!m_data.current) {
        if (pics.empty())
            return 0;
        m_data.current = pics.front().get();
        std::snprintf(m_data.profileName, sizeof m_data.profileName, "%s",
                      ReadItem(m_data.profiles, VisItems::ProfileName(m_data.profile)).c_str());
    } else {
        if (m_data.current->finalLock)
            return 0;
        oldPlace = m_data.current->place;
        int n = static_cast<int>(pics.size());
        int i = m_data.IndexOf(m_data.current);
        if (step == 1 || (step == 0 && pictCounter.Elapsed(false, false)))
            i = (i + 1) % n;
        else if (step == -1)
            i = (i + n - 1) % n;
        else if (step > 0)
            i = n - 1;
        else if (step < 0)
            i = 0;
        m_data.current = pics[static_cast<size_t>(i)].get();
    }
    if (m_data.current->place == oldPlace)
        return 0;
    m_data.rebuild = true;
    pictCounter.Reset();
    return m_data.current->place;
}

void DisplayLoop::SetDisplayTitle()
{
    char text[200];
    const CVisPicture* pic = m_data.current;
    if (!pic) {
        std::snprintf(text, sizeof text, "BVVis - %s", m_data.profileName);
    } else if (paused) {
        std::snprintf(text, sizeof text, "BVVis - %s : %s (Pause)", m_data.profileName, pic->name);
    } else {
        int n = secondsShown + 1;
        int most = static_cast<int>(static_cast<int64_t>(pictCounter.GetLimit()) * LoopIntervals::kTickMs / 1000);
        std::snprintf(text, sizeof text, "BVVis - %s : %s (%d)", m_data.profileName, pic->name, n < most ? n : most);
    }
    title = text;
    m_port.SetTitle(title);
}

void DisplayLoop::OpenSelectDialog()
{
    if (closeClockLinks)
        closeClockLinks();
    m_port.StopTimer();
    if (!OpenStores())
        BV_LOG(m_log, 80, "Unable to open config files");
    m_port.Minimise();
    if (m_port.ActiveView() == DisplayPort::kPictureView)
        m_port.SetViewStarted(false);
    DisplayPort::SelectResult r = m_port.RunSelectDialog(pending, m_data.settings, m_data.profiles);
    m_data.RemoveAllPictures();
    m_data.RemoveAllEvents();
    if (m_data.settings.IsOpen())
        m_data.settings.Refresh();
    if (m_data.profiles.IsOpen())
        m_data.profiles.Refresh();
    m_data.current = nullptr;
    m_data.profile = r.profile;
    m_data.rebuild = true;
    unattended = r.byCountdown;
    m_port.StartTimer(LoopIntervals::kTickMs);
    if (r.exit)
        exitFlag = true;
    else if (!r.byCountdown || countdownInWindow)
        pending = false;
}

int DisplayLoop::Repaint()
{
    CVisPicture* pic = m_data.current;
    if (!pic)
        return -1;
    // An HTML picture without a usable file says so in the picture view.
    if (pic->type == CVisPicture::kHtml && !pic->HasError()) {
        // A picture that became current (or was loaded again) shows its own
        // page, also when the one before was an HTML page too.
        if (firstTick || m_port.ActiveView() != DisplayPort::kHtmlView || m_data.rebuild) {
            m_port.SetViewStarted(false);
            m_port.ShowHtmlPage(pic->htmlFile);
        }
    } else {
        if (m_port.ActiveView() != DisplayPort::kPictureView)
            m_port.ShowPictureView();
        m_port.SetViewStarted(true);
    }
    if (m_port.ActiveView() == DisplayPort::kHtmlView) {
        m_data.rebuild = false;
        return 0;
    }
    if (m_port.ActiveView() == DisplayPort::kPictureView) {
        if (!m_data.HasError() && !pic->HasError()) {
            if (pic->type == CVisPicture::kNettcast) {
                // The picture goes to the export, the window shows its status line.
                m_port.ExportNettcast();
                if (m_data.HasError())
                    return 0;
            } else if (m_data.rebuild) {
                m_port.LayoutPicture();
                m_port.RedrawAll();
            } else {
                if (pic->headerChanged)
                    m_port.DrawHeader();
                m_port.DrawClockLine();
                for (auto& t : pic->targets) {
                    if (t->relayout) {
                        m_port.LayoutPanel(*t);
                        t->redrawMask = -1;
                    }
                    m_port.DrawPanel(*t);
                }
            }
        } else if (m_data.rebuild) {
            m_port.DrawMessageScreen();
        }
    }
    m_data.rebuild = false;
    return 0;
}

void DisplayLoop::OnCommand(int id)
{
    switch (id) {
    case kSelectAltC:
    case kSelectEsc:
    case kSelectButton:
        OpenSelectDialog();
        break;
    case kFullScreenOn:
    case kFullScreenOff:
    case kToggleFullScreen: {
        if (m_port.ActiveView() == DisplayPort::kNoView) {
            BV_LOG(m_log, 90, "No active View!");
            break;
        }
        bool on = id == kFullScreenOn || (id == kToggleFullScreen && !m_data.fullScreen);
        m_port.SetFullScreen(on);
        m_data.fullScreen = on;
        break;
    }
    case kNext:
    case kNextPage:
        ChoosePicture(1);
        pictCounter.Reset();
        break;
    case kPrevious:
    case kPreviousPage:
        ChoosePicture(-1);
        pictCounter.Reset();
        break;
    case kFirst:
        ChoosePicture(-99);
        pictCounter.Reset();
        break;
    case kLast:
        ChoosePicture(99);
        pictCounter.Reset();
        break;
    case kPause:
        paused = !paused;
        SetDisplayTitle();
        break;
    case kRefresh:
        if (m_port.ActiveView() == DisplayPort::kNoView) {
            BV_LOG(m_log, 90, "No active View!");
            break;
        }
        m_data.rebuild = true;
        DisplayTick();
        break;
    default:
        break;
    }
}
