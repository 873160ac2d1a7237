#pragma once
// The frame's help: every help request of the program ends at the frame,
// which opens a page of the program's help folder, one local HTML page per
// topic. A form's or dialog's topic is its template's number. The pages come
// with the program (results/help, installed beside it); an office may keep
// its own in the working folder's Help\BVRes.
#include "results/screens/frame/HelpPlace.h"

#include <cstdint>
#include <memory>
#include <string>

class CHtmlHelp;

namespace results {

class CMainFrame;

class FrameHelp {
public:
    // The help requests for the page of the place shown, and for the help's
    // first page (menu "Hjelp > Emner").
    static constexpr int kHelpPlace = kHelpPlaceCommand;
    static constexpr int kHelpFinder = 11;

    explicit FrameHelp(CMainFrame& frame);
    // The help service the frame installed is taken away again.
    ~FrameHelp();
    FrameHelp(const FrameHelp&) = delete;
    FrameHelp& operator=(const FrameHelp&) = delete;

    // The program's help folder, the help service unless one was set.
    void Install();
    // Command 2 opens the page of the topic given, 3 and 4 the page of the
    // place (HelpForPlace), any other the first page.
    void WinHelp(uint32_t data, int command);
    // F1 on the frame itself: the page of the place.
    int HelpTopic() const;
    // The topic of the form shown; a nonzero topic is taken as it is.
    uint32_t HelpForPlace(uint32_t topic) const;
    // The folder of the help pages: the working folder's Help\BVRes when the
    // office keeps pages of its own, else the pages installed beside the
    // program (programFolder, native) when they are there.
    static std::string HelpFolder(const std::string& programFolder);

private:
    CMainFrame& m_frame;
    std::unique_ptr<CHtmlHelp> m_help;
};

}  // namespace results
