/*
 * Shows an EventChooser's lists in two combo boxes of a window and reports unreadable competition
 * files. RemotePage only makes a dialog act as a child widget. The user's choices go back to the
 * chooser as indices, and the competition box is shown again when the event changes or the box
 * drops down.
 */
#include "remote/ui/RemotePage.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Prompter.h"
#include "foundation/comp/FileFaults.h"
#include "remote/ui/RemoteText.h"

RemotePage::RemotePage(const platform::DialogTemplate& tmpl, RemoteSettings& settings, QWidget* parent)
    : Dialog(tmpl, parent), m_settings(settings)
{
    // A page lies inside the tab control, not in a window of its own.
    setWindowFlags(Qt::Widget);
}

ChooserBoxes::ChooserBoxes(platform::KitWindow& window, RemoteSettings& settings, int eventBox, int compBox)
    : chooser(settings), m_window(window), m_eventBox(eventBox), m_compBox(compBox)
{
    // A competition the range made since the page was filled shows when the
    // box is opened.
    window.OnDropDown(compBox, [this] { FillCompetitions(); });
}

bool ChooserBoxes::FilesRead(bool asked)
{
    const std::string fault = RangeFolderFault(chooser.rangeFolder, SelectedComp());
    // No fault clears the fault last named, so the same fault turning up later is named again.
    if (fault.empty()) {
        m_told->clear();
        return true;
    }
    // A fault shows when the user asked, or when it differs from the one last named; m_told may be
    // shared with other pages through ShareTold, so a fault one page named stays quiet on another.
    if (asked || fault != *m_told) {
        *m_told = fault;
        platform::MessageBox(RemoteText::DamagedFile(fault), {}, platform::MessageIcon::Stop);
    }
    return false;
}

void ChooserBoxes::FillEvents()
{
    chooser.FillEvents();
    platform::Control box = m_window.item(m_eventBox);
    box.resetContent();
    for (const ChooserItem& item : chooser.EventItems())
        box.addItem(item.text, item.data);
    box.setSelection(chooser.EventSelection());
    ShowComps();
}

void ChooserBoxes::FillCompetitions()
{
    chooser.FillCompetitions();
    ShowComps();
}

void ChooserBoxes::ShowComps()
{
    platform::Control box = m_window.item(m_compBox);
    box.resetContent();
    for (const ChooserItem& item : chooser.CompItems())
        box.addItem(item.text, item.data);
    box.setSelection(chooser.CompSelection());
}

bool ChooserBoxes::EventChosen()
{
    int index = m_window.item(m_eventBox).selection();
    // Nothing selected leaves the chooser as it was.
    if (index < 0)
        return false;
    chooser.ChooseEvent(index);
    ShowComps();
    return true;
}

bool ChooserBoxes::CompChosen()
{
    int index = m_window.item(m_compBox).selection();
    if (index < 0)
        return false;
    chooser.ChooseComp(index);
    return true;
}

int ChooserBoxes::SelectedComp() const
{
    platform::Control box = m_window.item(m_compBox);
    int index = box.selection();
    // The number is the data stored with the entry, not its position: entry 2 holding 7 gives 7.
    return index < 0 ? -1 : static_cast<int>(box.itemData(index));
}
