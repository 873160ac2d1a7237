/*
 * Builds the contents of the Nettcast export files and writes them to disk. Small helpers append
 * little-endian integers, cut fixed text fields at their first NUL, name files from an event's
 * stem and a lane, and turn "\n" into "\r\n". Each tick, LowerCountdown and StepCountdown decide
 * whether a target is due, and CountdownAfterExport restarts its countdown after an export.
 * ShotFile, IndexText, StartPage and ProgramFile build the file contents. WriteFile passes them to
 * ReplaceWhole, which renames a finished temporary file over the path, and StatusText picks the
 * status line from a pass's facts in a fixed order.
 */
#include "display/nettcast/NettcastFiles.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/files/FileSystem.h"
#include "platform/files/SystemPath.h"
#include "platform/files/TempFile.h"
#include "platform/system/Codepage.h"
#include "platform/system/StringFormat.h"

namespace Nettcast {

namespace {

// Appends the low three bytes of value, lowest byte first; a negative value keeps its
// two's-complement bits, so -1 gives FF FF FF.
void Append24(std::string& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
}

// Appends the low two bytes, lowest first; higher bits are dropped.
void Append16(std::string& out, int value)
{
    const auto v = static_cast<uint32_t>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// A text field of at most its size, without what follows its end.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// A target with no event gets an empty name, so its files are named "_<lane>..." with an empty
// stem.
std::string EventName(const CVisTarget& t) { return t.event ? Field(t.event->name, sizeof t.event->name) : ""; }

}  // namespace

std::string Stem(std::string_view eventName)
{
    // Reads at most 32 characters and stops at the first NUL, so a fixed-size name field with
    // trailing bytes gives only its text.
    std::string stem(eventName.substr(0, strnlen(eventName.data(), std::min<size_t>(eventName.size(), 32))));
    for (char& c : stem) {
        const auto u = static_cast<unsigned char>(c);
        // For example, "Finale 10m: A" becomes "Finale_10m__A".
        if (u < 0x20 || u == 0x7F || std::strchr(" \\/-:.*&=?<>\"#%'", c) != nullptr)
            c = '_';
    }
    return stem;
}

std::string TargetFile(const std::string& stem, int lane, const char* extension)
{
    return stem + "_" + std::to_string(lane) + extension;
}

std::string LocalFolder(std::string folder)
{
    // An empty folder stays empty, so a name joined to it is relative to the working folder.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

std::string RemoteFolder(std::string folder)
{
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    return LocalFolder(std::move(folder));
}

std::string TextMode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void LowerCountdown(CVisTarget& t)
{
    // These caps only ever lower the countdown: a countdown of 250 with bit 0x80 set drops to 100
    // ticks, and one of 50 with a face redraw drops to 20.
    if ((t.redrawMask & 0x80) && t.exportCountdown > 100)
        t.exportCountdown = 100;
    if (((t.redrawMask & 0x10000) || t.faceRedraw || t.relayout) && t.exportCountdown > 20)
        t.exportCountdown = 20;
}

bool StepCountdown(CVisTarget& t)
{
    // Only the tick that takes the countdown from 1 to 0 sets the due flag; a countdown already at
    // 0 stays idle.
    if (t.exportCountdown != 0) {
        --t.exportCountdown;
        if (t.exportCountdown == 0)
            t.exportNeeded = 1;
    }
    // For example, 10 shots at the last export and 109 now makes a difference of 99, so the target
    // is due whatever its countdown.
    if (t.currentShotCount - t.exportShotCount >= kShotThreshold)
        t.exportNeeded = 1;
    return t.exportNeeded != 0;
}

// A display time of 15 s gives 150 ticks; 0 or a negative time gives 300.
int CountdownAfterExport(int displaySeconds) { return 10 * (displaySeconds > 0 ? displaySeconds : 30); }

std::string ShotFile(const CVisTarget& t)
{
    std::string out;
    // The low five bits of the series state go under 0x60, so state 3 is written as 0x63.
    out += static_cast<char>(0x60 | (t.active.seriesState & 0x1F));
    Append24(out, t.values[CVisTarget::kValSeriesSum].number);
    Append24(out, t.values[CVisTarget::kValTotal].number);
    out += static_cast<char>(t.zoomRing);
    // The shown shots run from the first to the current series' count.
    const int last = std::min(t.currentShotCount, 100);
    // The count is clamped to 0..100 so it fits the single count byte.
    const int count = last > 0 ? last : 0;
    out += static_cast<char>(count & 0xFF);
    for (int i = 1; i <= count; ++i) {
        // Each shot record is 10 bytes and the header before it is 9, so 5 shots make a 59-byte
        // file; a slot outside the shot table writes a zeroed shot.
        const int slot = t.shownShotMap[i];
        ShotRecord s{};
        if (slot >= 0 && slot < CDataComp::kSlots)
            s = t.shots.shots[slot];
        Append16(out, i);
        Append16(out, static_cast<uint16_t>(s.value));
        Append24(out, s.x);
        Append24(out, s.y);
    }
    return out;
}

std::string IndexText(const CVisPicture& pic)
{
    std::string text;
    for (const auto& tp : pic.targets) {
        const CVisTarget& t = *tp;
        // A target without a lane has no files, so it is left out of the index, as it is on the
        // start page.
        if (t.lane <= 0)
            continue;
        const PanelValue* v = t.values;
        text += platform::StringFormat("%s;%d;%d;%s;%s;%s;%s;%d;%s;%d\r\n", EventName(t).c_str(), t.card.relay, t.lane,
                       Field(v[CVisTarget::kValName].text, 32).c_str(), Field(v[CVisTarget::kValClub].text, 32).c_str(),
                       Field(v[CVisTarget::kValClass].text, 32).c_str(),
                       Field(v[CVisTarget::kValCategory].text, 32).c_str(), t.startScore, "", t.card.targetType);
    }
    return TextMode(text);
}

std::string StartPage(const CVisPicture& pic)
{
    std::string page =
        "<html><head><META HTTP-EQUIV=REFRESH CONTENT=10; URL=./default.htm><meta http-equiv=Content-Type "
        "content=text/html; charset=windows-1252><title>Brevandi AS</title></head><body>\r\n<p>";
    for (const auto& tp : pic.targets) {
        const CVisTarget& t = *tp;
        if (t.lane > 0)
            page += platform::StringFormat("<img border=0 src=%s width=%d height=%d>",
                           platform::UrlName(TargetFile(Stem(EventName(t)), t.lane, ".png")).c_str(), pic.exportWidth,
                           pic.exportHeight);
    }
    page += "</p>\r\n</body></html>\r\n";
    return TextMode(page);
}

std::string ProgramFile(CVisEvent& e)
{
    std::string text = "[Program]\r\n";
    for (int i = 1; i <= 27; ++i) {
        char name[64] = {};
        e.programs.GetSerieName(i, name, e.program);
        text += platform::StringFormat("%d=%s\r\n", i, name);
    }
    text += "[State]\r\n1=Welcome\r\n2=Load\r\n3=Shoot\r\n4=Mark\r\n5=Finished\r\n";
    text += "[Total]\r\n1=Serie\r\n2=Total\r\n";
    text += "[Format]\r\nPrefix=Nr\r\nValue=DFS\r\n";
    return TextMode(text);
}

bool ReplaceWhole(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    // The temporary file sits in the path's own folder, or the current one when the path has none,
    // so the final rename stays inside that folder.
    std::string folder = platform::FolderOf(path);
    // Held while it is written; one a killed pass left is swept by the next
    // writer of the folder, and the upload sends only the files it names.
    platform::TempFile temp(folder.empty() ? "." : folder);
    if (!temp.IsOpen())
        return false;
    // Through a second descriptor of the same open file: the lock stays
    // with the first until the file has its name.
    const int fd = ::dup(temp.File().Descriptor());
    // If dup or fdopen fails, nothing is written and the call returns false; a descriptor that
    // fdopen did not take is closed here.
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (file == nullptr && fd >= 0)
        ::close(fd);
    bool ok = file != nullptr && write(file);
    // fclose flushes the buffered bytes, so a failure there also leaves the old file in place.
    if (file != nullptr && std::fclose(file) != 0)
        ok = false;
    return ok && temp.TakeName(path) == 0;
}

bool WriteFile(const std::string& path, std::string_view bytes)
{
    return ReplaceWhole(path, [bytes](std::FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

bool WriteNettcastShotFile(const std::string& localFolder, const CVisTarget& t, const std::string& stem)
{
    return WriteFile(localFolder + TargetFile(stem, t.lane, ".BVD"), ShotFile(t));
}

bool WriteNettcastProgramFile(const std::string& localFolder, CVisEvent& e, const std::string& stem)
{
    return WriteFile(localFolder + stem + ".TXT", ProgramFile(e));
}

std::string StatusText(const StatusFacts& f)
{
    // The checks run in priority order: a write failure, then a transfer failure, then a live
    // connection, then waiting. An FTP failure is named only when server, folder and local folder
    // are all set.
    if (!f.writeFailed.empty())
        return "Error writing " + f.writeFailed;
    // A failure names the step and what the server said to it.
    const std::string why = f.ftpFailure.empty() ? std::string() : " - " + f.ftpFailure;
    if (f.transferFailed)
        return "Error transfering files" + why;
    if (f.ftpState > 0)
        return platform::StringFormat("%s = %d", f.server.c_str(), f.exportCount);
    if (f.ftpState == 0)
        return "WEB wait to connect";
    if (!f.server.empty() && !f.ftpFolder.empty() && !f.localFolder.empty())
        return "FTP Failed!" + why;
    if (!f.localFolder.empty())
        return platform::StringFormat("Local %s = %d", f.localFolder.c_str(), f.exportCount);
    return "No setup found!";
}

}  // namespace Nettcast
