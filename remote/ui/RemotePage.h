#pragma once
// A page of the main dialog: a child dialog without caption in the tab
// control's page area, with the steps the main dialog runs when the user
// leaves it and enters it, and its texts set again after a language change.
#include "remote/settings/EventChooser.h"
#include "remote/settings/RemoteSettings.h"

#include "platform/ui/Dialog.h"

#include <string>

class RemotePage : public platform::Dialog {
public:
    RemotePage(const platform::DialogTemplate& tmpl, RemoteSettings& settings, QWidget* parent);
    virtual void OnLeavePage() {}
    virtual void OnEnterPage() {}
    virtual void SetTexts() {}

protected:
    RemoteSettings& m_settings;
};

// The event and competition boxes of the print, name and exchange pages,
// shown from the shared chooser.
class ChooserBoxes {
public:
    ChooserBoxes(platform::KitWindow& window, RemoteSettings& settings, int eventBox, int compBox);
    EventChooser chooser;
    void FillEvents();
    void FillCompetitions();
    // The user's choice in a box; false when nothing is selected.
    bool EventChosen();
    bool CompChosen();
    // The selected competition's number, or -1.
    int SelectedComp() const;
    // Whether the selected competition's files read. A file that does not
    // is named in a box: once while the page meets it again on its own, and
    // again each time the user asks for something (`asked`).
    bool FilesRead(bool asked);
    // The pages of one window share what they named: a file named on one
    // page is not named again as another page meets it on its own.
    void ShareTold(std::string& told) { m_told = &told; }

private:
    void ShowComps();
    std::string m_ownTold;
    std::string* m_told = &m_ownTold;  // the fault last named
    platform::KitWindow& m_window;
    int m_eventBox;
    int m_compBox;
};
