#pragma once
// What the office is told between its own steps: the cards typed by hand
// that the range's shots went over since the last look, and the data files
// found damaged or newer, each in a message box. A box takes the focus,
// which ends an open edit: the news waits while a grid of the frame is being
// typed in, a refresh runs or another of these boxes is open, and the log
// keeps it meanwhile.
#include "results/data/DamagedFileNotices.h"
#include "results/screens/results/OverwrittenCards.h"

#include <functional>

namespace results {

class CMainFrame;

class FrameNotices {
public:
    // `wake` runs on the reporting thread (the worker's among them) after a
    // damaged file was reported.
    FrameNotices(CMainFrame& frame, std::function<void()> wake);

    // After each refresh: the exchange log followed; after the timer's and
    // F5's, the news told. Not in the middle of placing forms or switching
    // competitions, which refresh too.
    void AfterRefresh(int level);
    // The cards overwritten since the last look, in a message box once
    // nobody types.
    void TellOverwrittenCards();
    // The damaged and newer data files, named in one message box once nobody
    // types; those found while it is open follow in the next.
    void TellDamagedFiles();
    // Writes the disk refused on any thread (the worker's): told with the
    // damaged files, each file with why and what becomes of the work.
    void WriteRefused(const std::vector<platform::WriteRefusal>& refused, const std::string& then)
    {
        m_damagedFiles.AddRefused(refused, then);
    }

private:
    // Whether a grid of the frame is being typed in: a message box would
    // take the focus and end the edit.
    bool SomeoneTypes();

    CMainFrame& m_frame;
    COverwrittenCards m_overwritten;
    bool m_telling = false;  // a message box of the news is open
    CDamagedFileNotices m_damagedFiles;
};

}  // namespace results
