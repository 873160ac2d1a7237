#pragma once
// The competition switch "&Stevne ...": the choice dialog, the competition
// chosen opened in the place of the old one on the set-up tab, and print.lnk
// pointing at its Print folder.
#include "foundation/files/BVLog.h"

namespace results {

class CMainFrame;

class CompetitionSwitch {
public:
    explicit CompetitionSwitch(CMainFrame& frame) : m_frame(frame) {}

    // The navigation state saved, the choice dialog, and on a new choice
    // that competition opened on the set-up tab at its root, with exchange
    // off and print.lnk pointing at it. The backup form calls it after a
    // restore.
    void ChooseCompetition();
    // Competition `number` opened in the place of the open one as a choice
    // in the dialog opens it (the open one's exchange and web parts
    // cleared first); nothing when it is the open one. The backup form
    // opens a restored competition so.
    void OpenCompetition(int number);
    // print.lnk in the working folder: a symbolic link to the open
    // competition's Print folder, replaced whole. false when it could not
    // be made (logged; the switch goes on).
    bool WritePrintLink();

private:
    // The chosen competition opened on the set-up tab at its root.
    void SwitchTo(int number);

    CMainFrame& m_frame;
    CBVLog m_log;
};

}  // namespace results
