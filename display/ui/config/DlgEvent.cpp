/*
 * Events page of the settings dialog: a list of the events in the settings file, New and Delete
 * buttons, and fields for the chosen event's name, folder, first lane and last lane. Choosing a
 * row reads that event into member values and then into the fields. Each field writes back to the
 * settings at once, on focus loss for name and folder and on each complete number for the lanes.
 * The list is rebuilt after every write. The m_showing flag is raised while the code itself fills
 * controls, so the change and focus handlers ignore those updates. The chosen event is tracked by
 * its list row, whose item data is the event number.
 */
#include "display/ui/config/DlgEvent.h"

#include "display/config/EventSlots.h"
#include "display/ui/config/DlgConfig.h"
#include "foundation/ui/windows/FolderDialog.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/KitFont.h"

using namespace platform;

namespace {

// Ids of the data group and its labels, used only inside this page's template.
enum { kDataGroup = 1068, kNameLabel = 1067, kFolderLabel = 1065, kFromLabel = 1070, kToLabel = 1071 };

// Row 0 holds the list across five columns and row 1 the New and Delete buttons. Row 2 is a group
// with the name, the folder with its browse button, and the two lanes, each an edit paired with a
// spin control bounded by EventSlots' lane range.
const ControlTemplate kDlgEventControls[] = {
    {.id = CDlgEvent::IDC_LIST, .kind = ControlKind::ListView, .row = 0, .col = 0, .colSpan = 5, .style = CS_STRETCH},
    {.id = CDlgEvent::IDC_NEW, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_EVENT_NEW"},
    {.id = CDlgEvent::IDC_DELETE, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_EVENT_DEL"},
    {.id = kDataGroup, .kind = ControlKind::Group, .row = 2, .col = 0, .colSpan = 5, .key = "IDS_EVENT_DATA"},
    {.id = kNameLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 0, .col = 0, .key = "IDS_EVENT_NAME"},
    {.id = CDlgEvent::IDC_NAME, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 0, .col = 1, .colSpan = 2,
     .limit = 31},
    {.id = kFolderLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 1, .col = 0,
     .key = "IDS_EVENT_PATH"},
    {.id = CDlgEvent::IDC_FOLDER, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 1, .col = 1, .colSpan = 3,
     .style = CS_STRETCH},
    {.id = CDlgEvent::IDC_BROWSE, .kind = ControlKind::Button, .parent = kDataGroup, .row = 1, .col = 4,
     .key = "IDS_EVENT_FIND"},
    {.id = kFromLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 2, .col = 0, .key = "IDS_EVENT_FROM"},
    {.id = CDlgEvent::IDC_FIRST, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 2, .col = 1, .style = CS_NUMBER,
     .limit = 3},
    {.id = CDlgEvent::IDC_FIRST_SPIN, .kind = ControlKind::Spin, .parent = kDataGroup, .row = 2, .col = 2,
     .buddy = CDlgEvent::IDC_FIRST, .min = EventSlots::kFirstLane, .max = EventSlots::kLastLane},
    {.id = kToLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 3, .col = 0, .key = "IDS_EVENT_TO"},
    {.id = CDlgEvent::IDC_LAST, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 3, .col = 1, .style = CS_NUMBER,
     .limit = 3},
    {.id = CDlgEvent::IDC_LAST_SPIN, .kind = ControlKind::Spin, .parent = kDataGroup, .row = 3, .col = 2,
     .buddy = CDlgEvent::IDC_LAST, .min = EventSlots::kFirstLane, .max = EventSlots::kLastLane},
};
const DialogTemplate kEvent{.id = CDlgEvent::IDD, .cx = 480, .cy = 300, .controls = kDlgEventControls};
const platform::TemplateListing kEventListed{kEvent, __FILE__};

// Header keys and widths of the list columns, in the order FillList writes the cells: name,
// folder, first lane, last lane.
const char* const kHeaders[] = {"IDS_EVENT_LIST_H0", "IDS_EVENT_LIST_H1", "IDS_EVENT_LIST_H2", "IDS_EVENT_LIST_H3"};
const int kWidths[] = {150, 300, 40, 40};

}  // namespace

// Both a click and a selection change on the list load the chosen event. Name and folder are saved
// on focus loss, and the lanes on every edit.
CDlgEvent::CDlgEvent(CDlgConfig& config, QWidget* parent) : CConfigPage(kEvent, config, parent, true)
{
    OnClick(IDC_LIST, [this] { ShowSelected(); });
    OnSelChange(IDC_LIST, [this] { ShowSelected(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
    OnKillFocus(IDC_NAME, [this] { SaveName(); });
    OnKillFocus(IDC_FOLDER, [this] { SaveFolder(); });
    OnClick(IDC_BROWSE, [this] { OnBrowse(); });
    OnChange(IDC_FIRST, [this] { OnLane(true); });
    OnChange(IDC_LAST, [this] { OnLane(false); });
    // Limits the lane edits to a scaled width of 60, so the three-digit fields do not stretch
    // across the group.
    for (int id : {IDC_FIRST, IDC_LAST})
        item(id).widget()->setMaximumWidth(platform::ScaledWidth(this, 60));
}

// m_showing stays raised while columns, texts and spin ranges are set, so no handler writes during
// setup. m_initialised is set last, which keeps OnLane silent until the first FillList has run.
bool CDlgEvent::OnInitDialog()
{
    m_showing = true;
    Dialog::OnInitDialog();
    Control list = item(IDC_LIST);
    for (int c = 0; c < 4; ++c)
        list.insertColumn(c, TextOfKey(kHeaders[c]), kWidths[c], c >= 2);
    SetTexts();
    m_selectedRow = -1;
    item(IDC_FIRST_SPIN).setRange(EventSlots::kFirstLane, EventSlots::kLastLane);
    item(IDC_LAST_SPIN).setRange(EventSlots::kFirstLane, EventSlots::kLastLane);
    m_showing = false;
    FillList();
    m_initialised = true;
    return true;
}

// Besides the base page's texts, fetches the four list headers again from the language table.
void CDlgEvent::SetTexts()
{
    CConfigPage::SetTexts();
    for (int c = 0; c < 4; ++c)
        item(IDC_LIST).setColumnHeader(c, TextOfKey(kHeaders[c]));
}

void CDlgEvent::OnShown()
{
    // Field edits are not written until an event is chosen again.
    m_selectedRow = -1;
    FillList();
}

// PutValues sends the members to the fields with UpdateData(false); the save handlers read the
// fields back with UpdateData(true).
void CDlgEvent::DoDataExchange(DataExchange& dx)
{
    dx.Text(IDC_FOLDER, m_folder);
    dx.Text(IDC_NAME, m_name);
    dx.Text(IDC_FIRST, m_first);
    dx.Text(IDC_LAST, m_last);
}

// m_showing is raised around the update, so the change and focus notices caused by writing the
// fields are ignored.
void CDlgEvent::PutValues()
{
    m_showing = true;
    UpdateData(false);
    m_showing = false;
}

// Restores the earlier m_showing instead of clearing it, so a caller that had raised it keeps it
// raised. The settings are refreshed before reading, so the rows show what was just written.
void CDlgEvent::FillList()
{
    CBVConfig& settings = Files().Settings();
    Control list = item(IDC_LIST);
    const bool wasShowing = m_showing;
    m_showing = true;
    // Any selection notices from clearing and refilling the list reach ShowSelected while
    // m_showing is raised, so they are ignored.
    list.resetContent();
    settings.Refresh();
    for (const EventSlots::EventRow& e : EventSlots::Rows(settings)) {
        // The item data is the event number, which SelectedEvent reads back.
        const int row = list.addItem(e.name, e.event);
        list.setItemText(row, 1, e.folder);
        list.setItemText(row, 2, std::to_string(e.firstLane));
        list.setItemText(row, 3, std::to_string(e.lastLane));
    }
    // Reselects the remembered row only if it still exists. For example, with m_selectedRow 4 and
    // only three rows left, no row is selected.
    if (m_selectedRow >= 0 && m_selectedRow < list.count())
        list.setSelection(m_selectedRow);
    m_showing = wasShowing;
}

// Gives the event number of the remembered row, or 0 when no valid row is remembered. Each save
// handler treats 0 as nothing to save.
int CDlgEvent::SelectedEvent()
{
    Control list = item(IDC_LIST);
    if (m_selectedRow < 0 || m_selectedRow >= list.count())
        return 0;
    return static_cast<int>(list.itemData(m_selectedRow));
}

// Takes the list's live selection and then remembers it. When nothing is selected (row below 0),
// the previous event stays chosen.
void CDlgEvent::ShowSelected()
{
    if (m_showing)
        return;
    const int row = item(IDC_LIST).selection();
    if (row < 0)
        return;
    m_selectedRow = row;
    // Reads the event again from the settings instead of from the list texts.
    EventSlots::EventRow e = EventSlots::Row(Files().Settings(), SelectedEvent());
    m_folder = e.folder;
    m_name = e.name;
    m_first = e.firstLane;
    m_last = e.lastLane;
    PutValues();
}

// Creates an event through EventSlots and rebuilds the list. The selection goes back to the
// remembered row, not to the new event.
void CDlgEvent::OnNew()
{
    EventSlots::New(Files().Settings());
    FillList();
}

// Deletes by the list's current selection, then clears the name and folder fields and forgets the
// row. With no row remembered, later focus losses have no event to write into.
void CDlgEvent::OnDelete()
{
    Control list = item(IDC_LIST);
    const int row = list.selection();
    if (row < 0)
        return;
    EventSlots::Delete(Files().Settings(), static_cast<int>(list.itemData(row)));
    m_name.clear();
    m_folder.clear();
    m_selectedRow = -1;
    PutValues();
    FillList();
}

// Reads all four fields into the members but writes only the name. Nothing is written when no
// event is remembered.
void CDlgEvent::SaveName()
{
    if (m_showing)
        return;
    UpdateData(true);
    if (const int e = SelectedEvent()) {
        EventSlots::SaveName(Files().Settings(), e, m_name);
        FillList();
    }
}

// The text EventSlots::SaveFolder returns becomes m_folder.
void CDlgEvent::SaveFolder()
{
    if (m_showing)
        return;
    UpdateData(true);
    if (const int e = SelectedEvent()) {
        m_folder = EventSlots::SaveFolder(Files().Settings(), e, m_folder);
        FillList();
    }
}

// Reads the fields first, so the chooser opens at the folder currently typed. Only a result of 1
// counts as a choice; the chosen path goes into the field and through SaveFolder like a typed one.
void CDlgEvent::OnBrowse()
{
    UpdateData(true);
    CFolderDialog dlg(TextOfKey("IDS_EVENT_FIND_TITLE").c_str(), m_folder.c_str(), this);
    if (dlg.DoModal() != 1)
        return;
    m_folder = dlg.GetFolderPath();
    PutValues();
    SaveFolder();
}

void CDlgEvent::OnLane(bool first)
{
    if (!m_initialised || m_showing)
        return;
    // A number still being typed (nothing yet) is not stored.
    bool ok = false;
    const int typed = item(first ? IDC_FIRST : IDC_LAST).number(&ok);
    if (!ok)
        return;
    const int e = SelectedEvent();
    if (e == 0)
        return;
    // lane refers to m_first or m_last, and receives the value that EventSlots actually stored.
    int& lane = first ? m_first : m_last;
    lane = first ? EventSlots::SaveFirstLane(Files().Settings(), e, typed)
                 : EventSlots::SaveLastLane(Files().Settings(), e, typed);
    // 0 shows as 1, and a lane past the last as 100.
    if (lane != typed) {
        // Writing the field starts OnLane again, and the raised m_showing makes that call return
        // at once.
        m_showing = true;
        item(first ? IDC_FIRST : IDC_LAST).setNumber(lane);
        m_showing = false;
    }
    // FillList brings back the selection on the remembered row after rebuilding.
    FillList();
}
