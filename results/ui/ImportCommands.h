#pragma once
// "Importer skyttere" (and "Importer lag", the same import): a file of
// shooters chosen, read, its events mapped onto the competition's and its
// rows stored (results/screens/import/ holds what needs no window). The file
// is read twice and never held whole: once to map its event names and find
// the warnings, once to store. The message pane says how far it has come; at
// the end a message says how many rows were stored and left out, and where
// the log of the rows left out is.
#include "foundation/files/BVLog.h"

#include <string>

namespace results {

class CMainFrame;

class ImportCommands {
public:
    explicit ImportCommands(CMainFrame& frame) : m_frame(frame) {}

    // The file chosen through the prompter and imported under the frame's
    // busy gate; the competition refreshed after it, whatever came of it.
    void ImportShooters();
    // The import of a file chosen: refused when larger than any list of
    // shooters is, read, mapped, asked about and stored, with a summary.
    void ImportShooterFile(const std::string& path);

private:
    CMainFrame& m_frame;
    CBVLog m_log;
};

}  // namespace results
