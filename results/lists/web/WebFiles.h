#pragma once
// The web folders of BVRes and the names in them, how a page is written
// there, and the fingerprints the upload tells files apart by.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace results {

class ListContext;

// The slide show (AWeb) and the framed site (PWeb), each with its data folder.
inline const std::string kAWebFolder = ".\\AWeb\\";
inline const std::string kAWebDataFolder = ".\\AWeb\\data\\";
inline const std::string kPWebFolder = ".\\PWeb\\";
inline const std::string kPWebDataFolder = ".\\PWeb\\data\\";
// The framed site's start file, the one file of the site outside its data folder.
inline const std::string kStartFrameName = "StartFrame.htm";

// The title line every fixed page carries.
std::string WebTitleLine();
// The character set line every page declares, the list pages' own.
std::string WebCharsetLine();
// Writes a page whole (the web folders are served while they are written)
// and tells the list context's onPageWritten; a file not written is told
// through the list context (NotWritten). True when written.
bool WriteWebFile(ListContext& list, const std::string& path, const std::string& bytes);
// A page that says a list is empty; title and message are the program's
// text, not markup. False when it cannot be written.
bool WriteEmptyPage(ListContext& list, const std::string& path, const std::string& title, const std::string& message);

// What the upload remembers of a file it sent: the 8-bit sum the pages were
// once told apart by, and the size and SHA-256 that really tell them apart.
struct UploadMark {
    uint8_t checksum = 0;
    int64_t size = -1;
    std::array<uint8_t, 32> digest{};
    bool operator==(const UploadMark&) const = default;
};

// The 8-bit sum of a file's bytes by the old rule: in blocks of 200 bytes,
// byte i of a block weighs i. 0 when the file cannot be read.
uint8_t FileChecksum(const std::string& path);
// The sum, size and SHA-256 of a file; false when it cannot be read.
bool UploadMarkOf(const std::string& path, UploadMark& mark);

// What one upload run of the framed site did.
struct WebUploadOutcome {
    bool noServer = false;   // none configured: nothing was done
    bool connected = false;
    bool completed = false;  // went through to the last file
    int sent = 0;
    int failed = 0;
    bool Failed() const { return !noServer && (!connected || !completed || failed > 0); }
};

// The web pages' upload table: per file name, what was last sent, found by
// the name (a site of 10,000 shooters has tens of thousands of files, each
// asked after on every run); names are told apart by case, as the server's
// files are. It grows with the site and is never saved.
class UploadTable {
public:
    // Whether the named data file differs from what was last sent of it (a
    // file never sent differs). Asking records nothing.
    bool IsChanged(const std::string& name, const UploadMark& mark) const;
    // Records what was sent of a data file; false for an empty name.
    bool Record(const std::string& name, const UploadMark& mark);
    // The same for the site's start file.
    bool StartChanged(const UploadMark& mark) const { return !(m_startSent && m_start == mark); }
    void RecordStart(const UploadMark& mark)
    {
        m_start = mark;
        m_startSent = true;
    }
    // A name of the site's folders that is a link is never sent: what it
    // points to is no page of ours, and may be any file of the computer.
    // True the first time the name is found a link, to be told once; false
    // after, until NoLink forgets it.
    bool LinkFound(const std::string& name) { return m_links.insert(name).second; }
    void NoLink(const std::string& name)
    {
        if (!m_links.empty())
            m_links.erase(name);
    }

private:
    std::unordered_set<std::string> m_links;
    bool m_startSent = false;
    UploadMark m_start;
    std::unordered_map<std::string, UploadMark> m_files;
};

}  // namespace results
