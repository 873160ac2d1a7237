#pragma once
// What the first tick does before the range runs: no other range control may
// run on the folder, nor on one of its lines from another folder (it is told
// before anything is written); the working
// folder must be
// writable; a range configuration or competition file that cannot be read
// stops the start (named once, left as it is), a shooting program file that
// cannot be read is named once and the range runs on without its programs; a
// range that never chose its
// language chooses it, one without any line channel runs the interface
// dialog, one whose competition is missing or cannot be written runs the
// competition choice; then the computer name is written for the displays
// (beside the window), the competition opens, the lines and the clock link
// open, every lane is read and the views show it.
#include "foundation/files/BVLog.h"

#include <string>

class CMainFrame;

class RangeStartup {
public:
    explicit RangeStartup(CMainFrame& frame) : m_frame(frame) {}

    // The competition opened, or -1.
    int Run();
    // Run in two steps: up to the competition the range opens (-1: none,
    // the start is over), then its opening, which reads every lane and
    // opens the lines. Between them the competition's record files not
    // there yet may be made beside the window (CDataComp::MakeMissingFiles).
    int Choose();
    int Open(int competition);
    // Writes this computer's name into the range's settings for the
    // displays' clock link, unless it stands there already; on a thread
    // beside the window between the two steps (its flush would hold the
    // window), after Choose.
    static void StoreComputerName();
    // Set when the start was refused (a file that cannot be read, or no
    // competition): the program ends with a failing status.
    bool failed = false;

    // The word after the program's name starts the workshop mode, in which
    // the program only loads software into target units.
    static bool IsProductionMode(const std::string& commandLine);
    // The folder the workshop works in: the working folder when it holds the
    // program's language file (a range folder, the program's own), else the
    // program's folder when that holds it and may be written, so that its
    // settings (Admin.ini) and log go beside the program and not into some
    // other folder it was started in, such as a source checkout.
    static std::string WorkshopFolder(const std::string& workingFolder, const std::string& programFolder);

private:
    // Tells the officer that another range control runs on the folder, and
    // marks the start failed; nothing is written.
    int RefuseSecond();
    // True when another range control, of another folder, holds one of the
    // range's serial lines: its port name and that range's folder.
    bool LineOfAnotherRange(std::string& line, std::string& folder);
    // Tells the officer which line the other range control holds and where
    // it runs, and marks the start failed; nothing is written.
    int RefuseLineHeld(const std::string& line, const std::string& folder);
    // Logs and shows the file that cannot be read, and marks the start failed.
    int Refuse(const std::string& fileAndFault);
    // A file named with its fault, the fault in the range's language.
    std::string InWords(const std::string& fileAndFault);
    // Logs and shows a shooting program file that cannot be read, and what
    // the range goes on without; the start goes on.
    void WarnPrograms(const std::string& fileAndFault);

    CMainFrame& m_frame;
    CBVLog m_log;
};
