#pragma once
// The File menu's exports of the entries (through the program's list
// object, which tells the user what it wrote or could not write), the new
// relay numbers of an event, and the printout the print preview asks for.
#include "foundation/files/BVLog.h"

namespace results {

class CMainFrame;

class FileCommands {
public:
    explicit FileCommands(CMainFrame& frame) : m_frame(frame) {}

    // "Eksporter skyttere": .\export.txt through the program's list object.
    void ExportShooters();
    // "Eksporter lag": .\export<r>.txt of the current relay of the current event.
    void ExportRelay();
    // "Sorter lagnummer": the current event's relays numbered anew, the tree
    // refreshed from the event down.
    void RenumberRelays();
    // The preview's Print button: the report form's printout.
    void OnFilePrint();
    // The print preview's Print button runs the frame's print command.
    void WirePreviewPrint();
    // The preview's Print leads nowhere once the frame goes.
    void UnwirePreviewPrint();

private:
    CMainFrame& m_frame;
    CBVLog m_log;
};

}  // namespace results
