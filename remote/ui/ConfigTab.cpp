/*
 * Shows the events in RemoteSettings as a list of name and folder, with two edits for the name and
 * folder of the event clicked last, and buttons to add, delete and browse. Every change is written
 * to RemoteSettings straight away; FillList then re-reads the settings, rebuilds the list and
 * selects again the row remembered in m_clicked. The edits save when they lose the focus, and
 * OnLeavePage saves any that still differ, because the page can hide first. Name and folder are
 * saved only for a row chosen by a mouse click, not for a row the keys moved to.
 */
#include "remote/ui/ConfigTab.h"

#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"

#include <QGridLayout>
#include <QListView>
#include <QShowEvent>

using namespace platform;

namespace {

// The folder edit is limited to RemoteSettings::kMaxFolder and the name edit to 31 characters.
const ControlTemplate kConfigTabControls[] = {
    {.id = 1051, .kind = ControlKind::ListView, .row = 0, .col = 0, .colSpan = 4, .style = CS_STRETCH},
    {.id = 1052, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_CONFIG_ADD"},
    {.id = 1053, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_CONFIG_DELETE"},
    {.id = 1054, .kind = ControlKind::Static, .row = 2, .col = 0, .key = "IDS_CONFIG_PATH"},
    {.id = 1055, .kind = ControlKind::Edit, .row = 2, .col = 1, .colSpan = 2, .limit = RemoteSettings::kMaxFolder},
    {.id = 1056, .kind = ControlKind::Button, .row = 2, .col = 3, .text = "..."},
    {.id = 1057, .kind = ControlKind::Static, .row = 3, .col = 0, .key = "IDS_CONFIG_NAME"},
    {.id = 1058, .kind = ControlKind::Edit, .row = 3, .col = 1, .colSpan = 2, .limit = 31},
};
const DialogTemplate kConfig{.id = 130, .cx = 322, .cy = 212, .controls = kConfigTabControls};
const platform::TemplateListing kConfigListed{kConfig, __FILE__};

}  // namespace

CConfigTab::CConfigTab(RemoteSettings& settings, QWidget* parent) : RemotePage(kConfig, settings, parent)
{
    // The fields take the width the labels and buttons leave: a range folder
    // is often a long network path.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        // Column 2 is the second column of the edits' span, so the edits widen while the labels
        // and the "..." button keep their size.
        grid->setColumnStretch(2, 1);
    }
    OnClick(1052, [this] { OnAdd(); });
    OnClick(1053, [this] { OnDelete(); });
    OnClick(1056, [this] { OnBrowse(); });
    OnKillFocus(1058, [this] { SaveName(); });
    OnKillFocus(1055, [this] { SaveFolder(); });
    // Only a mouse click makes a row the clicked one; ClickRow sets m_clicked.
    if (auto* view = qobject_cast<QAbstractItemView*>(item(1051).widget()))
        QObject::connect(view, &QAbstractItemView::clicked, view,
                         [this](const QModelIndex& index) { ClickRow(index.row()); });
}

bool CConfigTab::OnInitDialog()
{
    Dialog::OnInitDialog();
    Control list = item(1051);
    list.insertColumn(0, TextOfKey("IDS_CONFIG_H0"), 90);
    list.insertColumn(1, TextOfKey("IDS_CONFIG_H1"), 500);
    SetTexts();
    FillList();
    return true;
}

void CConfigTab::SetTexts()
{
    for (int id : {1052, 1053, 1054, 1057})
        item(id).setTextKey(id == 1052 ? "IDS_CONFIG_ADD" : id == 1053 ? "IDS_CONFIG_DELETE"
                                        : id == 1054 ? "IDS_CONFIG_PATH" : "IDS_CONFIG_NAME");
    item(1051).setColumnHeader(0, TextOfKey("IDS_CONFIG_H0"));
    item(1051).setColumnHeader(1, TextOfKey("IDS_CONFIG_H1"));
}

void CConfigTab::showEvent(QShowEvent* event)
{
    Dialog::showEvent(event);
    // Created() guards against a show before the page exists; after that every show re-reads the
    // settings into the list.
    if (Created())
        FillList();
}

void CConfigTab::FillList()
{
    Control list = item(1051);
    list.resetContent();
    // The settings are re-read before the list is filled, so changes written meanwhile show up.
    m_settings.Refresh();
    for (int e : m_settings.Events()) {
        // Each row carries its event number as item data; every lookup goes through itemData, not
        // through the row position.
        int row = list.addItem(m_settings.EventName(e), e);
        list.setItemText(row, 1, m_settings.EventFolder(e));
    }
    // The remembered row is selected again only while it still exists: with m_clicked 3 and three
    // rows left after a delete, it becomes -1.
    if (m_clicked >= 0 && m_clicked < list.count())
        list.setSelection(m_clicked);
    else
        m_clicked = -1;
    // The edits follow the selected row's event, and are emptied when no row is selected.
    int row = list.selection();
    if (row >= 0) {
        int e = static_cast<int>(list.itemData(row));
        item(1058).setText(m_settings.EventName(e));
        item(1055).setText(m_settings.EventFolder(e));
    } else {
        item(1058).setText("");
        item(1055).setText("");
    }
}

void CConfigTab::ClickRow(int row)
{
    // A click outside the rows is ignored and leaves m_clicked as it was.
    if (row < 0 || row >= item(1051).count())
        return;
    m_clicked = row;
    item(1051).setSelection(row);
    int e = static_cast<int>(item(1051).itemData(row));
    item(1058).setText(m_settings.EventName(e));
    item(1055).setText(m_settings.EventFolder(e));
}

int CConfigTab::ClickedEvent() const
{
    // 0 means no clicked event; the save methods take any e <= 0 as nothing to save.
    if (m_clicked < 0 || m_clicked >= item(1051).count())
        return 0;
    return static_cast<int>(item(1051).itemData(m_clicked));
}

void CConfigTab::OnAdd()
{
    m_settings.AddEvent();
    FillList();
}

void CConfigTab::OnDelete()
{
    // Deleting uses the list's selection, which the keys can move, not the clicked row.
    int row = item(1051).selection();
    if (row < 0) {
        MessageBox(TextOfKey("IDS_CONFIG_WRNNOSEL"), {}, MessageIcon::Stop);
        return;
    }
    m_settings.DeleteEvent(static_cast<int>(item(1051).itemData(row)));
    FillList();
}

void CConfigTab::SaveName()
{
    int e = ClickedEvent();
    // With no clicked event the typed name is not stored.
    if (e <= 0)
        return;
    m_settings.SetEventName(e, item(1058).text());
    // The list is rebuilt so the row shows the stored name.
    FillList();
}

void CConfigTab::SaveFolder()
{
    int e = ClickedEvent();
    if (e <= 0)
        return;
    m_settings.SetEventFolder(e, item(1055).text());
    FillList();
}

void CConfigTab::OnBrowse()
{
    FolderRequest request{TextOfKey("IDS_CONFIG_FIND_TITLE"), item(1055).text()};
    std::string folder;
    // A cancelled dialog or an empty choice leaves the field untouched.
    if (!CurrentPrompter().ChooseFolder(request, folder) || folder.empty())
        return;
    item(1055).setText(folder);
    // Saved at once, since the field never had the focus to lose.
    SaveFolder();
}

void CConfigTab::OnLeavePage()
{
    // A field being edited saves itself when it loses the focus; the page
    // may hide before the focus moves, so a changed field is saved here.
    int e = ClickedEvent();
    // Each field is compared with the stored value, so an unchanged one is not written again.
    if (e > 0 && item(1058).text() != m_settings.EventName(e))
        SaveName();
    if (e > 0 && item(1055).text() != m_settings.EventFolder(e))
        SaveFolder();
    // Focus goes back to the list.
    item(1051).focus();
}
