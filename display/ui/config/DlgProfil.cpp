/*
 * Runs the configuration page where viewing profiles are created, renamed and deleted, and where
 * pictures are added to a profile with a number of seconds each. Three views work together. The
 * profile list's selection decides what the name box and the places grid show. The picture list
 * supplies what Add puts into the selected profile. The grid lists that profile's places, and
 * m_places holds the same rows in the same order so grid row numbers can index it. m_filling stops
 * the list's change handler while a list is rebuilt. The kill-focus handlers copy selections into
 * the shared m_config, and each refill selects from it.
 */
#include "display/ui/config/DlgProfil.h"

#include <QPainter>

#include "display/config/ConfigFiles.h"
#include "display/config/LongText.h"
#include "display/settings/VisSettings.h"
#include "display/ui/config/DlgConfig.h"
#include "foundation/text/TextUtil.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"

using namespace platform;

namespace {

enum { kDataGroup = 1130, kNameLabel = 1059, kPicturesLabel = 1131, kPlacesLabel = 1132 };

// The profile name box is limited to 31 characters.
const ControlTemplate kDlgProfilControls[] = {
    // The spare width goes to the profile's data.
    {.id = CDlgProfil::IDC_PROFILES, .kind = ControlKind::ListView, .row = 0, .col = 0, .colSpan = 2},
    {.id = CDlgProfil::IDC_NEW, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_PROFIL_NEW"},
    {.id = CDlgProfil::IDC_DELETE, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_PROFIL_DEL"},
    {.id = kDataGroup, .kind = ControlKind::Group, .row = 0, .col = 2, .rowSpan = 2, .key = "IDS_PROFIL_DATA",
     .style = CS_STRETCH},
    {.id = kNameLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 0, .col = 0,
     .key = "IDS_PROFIL_NAME"},
    {.id = CDlgProfil::IDC_NAME, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 0, .col = 1, .limit = 31},
    {.id = kPicturesLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 1, .col = 0,
     .key = "IDS_PROFIL_PICTS"},
    {.id = kPlacesLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 1, .col = 1,
     .key = "IDS_PROFIL_SELECTED"},
    {.id = CDlgProfil::IDC_PICTURES, .kind = ControlKind::ListView, .parent = kDataGroup, .row = 2, .col = 0,
     .style = CS_STRETCH},
    {.id = CDlgProfil::IDC_PLACES, .kind = ControlKind::Custom, .parent = kDataGroup, .row = 2, .col = 1, .colSpan = 2,
     .style = CS_STRETCH},
    // Each button under the list it takes from.
    {.id = CDlgProfil::IDC_ADD, .kind = ControlKind::Button, .parent = kDataGroup, .row = 3, .col = 0,
     .key = "IDS_PROFIL_ADD"},
    {.id = CDlgProfil::IDC_REMOVE, .kind = ControlKind::Button, .parent = kDataGroup, .row = 3, .col = 1,
     .key = "IDS_PROFIL_REMOVE"},
};
const DialogTemplate kProfil{.id = CDlgProfil::IDD, .cx = 480, .cy = 300, .controls = kDlgProfilControls};
const platform::TemplateListing kProfilListed{kProfil, __FILE__};

// These widths are unscaled; the constructor scales the minimum widths, e.g. the grid gets 155 +
// 80 + 4 = 239 units and the profile list 140 + 60 = 200.
constexpr int kProfileWidth = 140;
constexpr int kPictureWidth = 155;
constexpr int kSecondsWidth = 80;

}  // namespace

CDlgProfil::CDlgProfil(CDlgConfig& config, QWidget* parent)
    : CConfigPage(kProfil, config, parent, true), m_grid(new CGridList(this))
{
    // The grid is created by this page, registered under IDC_PLACES, and draws each row through
    // DrawRow.
    SetCustomControl(IDC_PLACES, m_grid);
    m_grid->SetControlId(IDC_PLACES);
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    m_grid->setMinimumWidth(platform::ScaledWidth(this, kPictureWidth + kSecondsWidth + 4));
    item(IDC_PROFILES).widget()->setMinimumWidth(platform::ScaledWidth(this, kProfileWidth + 60));
    // A click reshows the clicked profile without moving focus; a selection change also focuses
    // the list.
    OnClick(IDC_PROFILES, [this] { ShowProfile(false); });
    OnSelChange(IDC_PROFILES, [this] {
        // Selection changes before OnInitDialog has filled every view are ignored.
        if (m_initialised)
            ShowProfile(true);
    });
    OnKillFocus(IDC_PROFILES, [this] {
        // SelectedProfile returns 0 when nothing is selected, so an empty selection never
        // overwrites the remembered profile; the refills select from this value.
        if (const int p = SelectedProfile())
            m_config.currentProfile = p;
    });
    OnKillFocus(IDC_PICTURES, [this] {
        if (const int i = SelectedPicture())
            m_config.currentPicture = i;
    });
    // A double-click on a picture adds it, just as the Add button does.
    OnNotify(Notify::DoubleClick, IDC_PICTURES, [this] { OnAdd(); });
    OnKillFocus(IDC_NAME, [this] { SaveName(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
    OnClick(IDC_ADD, [this] { OnAdd(); });
    OnClick(IDC_REMOVE, [this] { OnRemove(); });
}

bool CDlgProfil::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Columns are inserted before the fills, which add items into them.
    item(IDC_PROFILES).insertColumn(0, TextOfKey("IDS_PROFIL_LIST_H0"), kProfileWidth);
    item(IDC_PICTURES).insertColumn(0, TextOfKey("IDS_PROFIL_PICT_H0"), kPictureWidth);
    DefineGrid();
    SetTexts();
    FillProfiles();
    FillPictures();
    FillPlaces();
    // Set last, so the selection changes caused by the fills above do not run ShowProfile.
    m_initialised = true;
    return true;
}

// Only the seconds column gets a text type; the name column is fixed. Both the first and default
// last column point at seconds, and FillPlaces gives each row the same last column.
void CDlgProfil::DefineGrid()
{
    CGridList& g = *m_grid;
    g.InsertColumn(kColName, TextOfKey("IDS_PROFIL_SELECTED_H0"), GridAlign::Left, kPictureWidth);
    g.InsertColumn(kColSeconds, TextOfKey("IDS_PROFIL_SELECTED_H1"), GridAlign::Left, kSecondsWidth);
    g.SetColumnType(kColName, GRID_FIXED, 0);
    g.SetColumnType(kColSeconds, GRID_TEXT, 0);
    g.Column(kColName)->m_leftAlign = 1;
    g.Column(kColSeconds)->m_leftAlign = 1;
    g.m_firstColumn = kColSeconds;
    g.m_defaultLastColumn = kColSeconds;
}

// Also called by the user page after a language switch, so every header text is set again from the
// current table.
void CDlgProfil::SetTexts()
{
    CConfigPage::SetTexts();
    item(IDC_PROFILES).setColumnHeader(0, TextOfKey("IDS_PROFIL_LIST_H0"));
    item(IDC_PICTURES).setColumnHeader(0, TextOfKey("IDS_PROFIL_PICT_H0"));
    m_grid->SetColumnHeader(kColName, TextOfKey("IDS_PROFIL_SELECTED_H0"));
    m_grid->SetColumnHeader(kColSeconds, TextOfKey("IDS_PROFIL_SELECTED_H1"));
}

// Both stores are refreshed before the three views are rebuilt; then each list is scrolled so its
// selected row is visible.
void CDlgProfil::OnShown()
{
    Files().Settings().Refresh();
    Files().Profiles().Refresh();
    FillProfiles();
    FillPictures();
    FillPlaces();
    for (int id : {IDC_PROFILES, IDC_PICTURES}) {
        Control list = item(id);
        list.ensureVisible(list.selection());
    }
}

// Returns the profile id stored as the selected row's item data, or 0 when no row is selected;
// every caller treats 0 as "no profile".
int CDlgProfil::SelectedProfile() const
{
    Control list = item(IDC_PROFILES);
    const int row = list.selection();
    return row < 0 ? 0 : static_cast<int>(list.itemData(row));
}

// Returns the picture slot number of the selected row, or 0 when no row is selected.
int CDlgProfil::SelectedPicture() const
{
    Control list = item(IDC_PICTURES);
    const int row = list.selection();
    return row < 0 ? 0 : static_cast<int>(list.itemData(row));
}

void CDlgProfil::FillProfiles()
{
    CBVConfig& profiles = Files().Profiles();
    profiles.Refresh();
    Control list = item(IDC_PROFILES);
    m_filling = true;
    list.resetContent();
    // Each row carries its profile id as item data, which SelectedProfile reads back.
    for (const ProfilePlaces::ProfileRow& row : ProfilePlaces::Profiles(profiles))
        list.addItem(row.name, row.profile);
    // Reselects the remembered profile. If it is gone, e.g. after a delete, the first row is
    // taken; an empty list leaves the selection at -1.
    int row = list.findItemData(m_config.currentProfile);
    if (row < 0 && list.count() > 0)
        row = 0;
    list.setSelection(row);
    m_filling = false;
    // Called after m_filling is cleared, so the grid and the name box follow the final selection.
    FillPlaces();
    item(IDC_NAME).setText(row >= 0 ? list.itemText(row) : "");
}

void CDlgProfil::FillPictures()
{
    Control list = item(IDC_PICTURES);
    m_filling = true;
    list.resetContent();
    CBVConfig& settings = Files().Settings();
    // Slots run from 1 to PictureSlots(). A slot is listed only if it has a store and the settings
    // mark it as in use; its item data is the slot number.
    for (int i = 1; i <= Files().PictureSlots(); ++i) {
        CBVConfig* store = Files().Picture(i);
        if (!store || ReadItem(settings, VisItems::PictureInUse(i, 1)) == 0)
            continue;
        char name[CBVConfig::kValueSize];
        list.addItem(store->ReadString(31, 1, 500, "", name, sizeof name), i);
    }
    int row = list.findItemData(m_config.currentPicture);
    if (row < 0 && list.count() > 0)
        row = 0;
    list.setSelection(row);
    m_filling = false;
}

void CDlgProfil::FillPlaces()
{
    CGridList& g = *m_grid;
    // The grid rows and m_places are cleared together and refilled in the same loop, which keeps a
    // grid row number a valid index into m_places.
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    m_places.clear();
    if (const int p = SelectedProfile()) {
        m_places = ProfilePlaces::Places(Files(), p);
        for (const ProfilePlaces::PlaceRow& place : m_places) {
            const int row = g.InsertItem(g.GetItemCount(), place.name);
            g.SetItemText(row, kColSeconds, std::to_string(place.seconds));
            // Each row's item data is the picture slot of that place.
            g.SetItemData(row, place.picture);
            g.m_lastColumn.push_back(kColSeconds);
        }
    }
    // The row count is kept as a 16-bit value. The cursor goes back to row 0 in the seconds
    // column.
    g.m_rowCount = static_cast<int16_t>(g.GetItemCount());
    g.m_currentRow = 0;
    g.m_currentColumn = kColSeconds;
    g.viewport()->update();
}

void CDlgProfil::ShowProfile(bool focusList)
{
    // Returns at once while a list is being refilled, since the selection then is not final.
    if (m_filling)
        return;
    Control list = item(IDC_PROFILES);
    if (focusList)
        list.focus();
    const int row = list.selection();
    item(IDC_NAME).setText(row >= 0 ? list.itemText(row) : "");
    FillPlaces();
}

void CDlgProfil::OnNew()
{
    // FillProfiles selects from m_config.currentProfile, so the new profile is not selected unless
    // it matches that value.
    ProfilePlaces::NewProfile(Files().Profiles());
    FillProfiles();
}

void CDlgProfil::OnDelete()
{
    const int p = SelectedProfile();
    if (p == 0)
        return;
    // If the store refuses the delete, a warning is shown and the list is left as it was.
    if (!ProfilePlaces::DeleteProfile(Files().Profiles(), p)) {
        MessageBox(TextOfKey("IDS_PROFIL_WRN_DEL"), {}, MessageIcon::None, MessageButtons::OkCancel);
        return;
    }
    FillProfiles();
    // Cleared after FillProfiles, which had set the box to the newly selected row's name.
    item(IDC_NAME).setText("");
}

void CDlgProfil::SaveName()
{
    const int p = SelectedProfile();
    // With no profile selected, the typed name is discarded instead of saved.
    if (p == 0) {
        item(IDC_NAME).setText("");
        return;
    }
    ProfilePlaces::SaveName(Files(), p, item(IDC_NAME).text());
    // Refilled so the list shows the new name.
    FillProfiles();
}

void CDlgProfil::OnAdd()
{
    const int i = SelectedPicture();
    const int p = SelectedProfile();
    // Both a picture and a profile must be selected; otherwise a stop message is shown.
    if (i == 0 || p == 0) {
        MessageBox(TextOfKey("IDS_PROFIL_WRN_ADD"), {}, MessageIcon::Stop);
        return;
    }
    ProfilePlaces::AddPicture(Files(), p, i);
    FillPlaces();
}

void CDlgProfil::OnRemove()
{
    const int p = SelectedProfile();
    // The grid cursor row indexes m_places, which FillPlaces keeps in grid order; an out-of-range
    // row shows a warning.
    const int r = m_grid->m_currentRow;
    if (p == 0 || r < 0 || r >= static_cast<int>(m_places.size())) {
        MessageBox(TextOfKey("IDS_PROFIL_WRN_REMOVE"), {}, MessageIcon::Stop);
        return;
    }
    ProfilePlaces::RemovePlace(Files(), p, m_places[static_cast<size_t>(r)].place);
    FillPlaces();
    const int rows = m_grid->GetItemCount();
    // Keeps the cursor on the same row number, or moves it to the new last row. Removing the last
    // of 3 rows gives r = 2, rows = 2, so the cursor goes to 1. With no rows left it becomes -1.
    m_grid->m_currentRow = static_cast<int16_t>(r < rows ? r : rows - 1);
    m_grid->viewport()->update();
}

intptr_t CDlgProfil::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_GRID_BEGINEDIT: {
        const int row = BeginEditRow(wParam);
        // Before editing a seconds cell, the cell's current text is copied into the column's
        // m_texts[0].
        if (BeginEditColumn(wParam) == kColSeconds && row < m_grid->GetItemCount())
            m_grid->Column(kColSeconds)->m_texts[0] = m_grid->GetItemText(row, kColSeconds);
        return 0;
    }
    case WM_GRID_ENDEDIT: {
        const GridEditRecord* r = GridRecordOf(wParam);
        // Only edits of the seconds column with a text are handled. The row is checked against
        // m_places before it is used as an index.
        if (r->column != kColSeconds || r->text == nullptr)
            return 0;
        const int p = SelectedProfile();
        if (p == 0 || r->row < 0 || r->row >= static_cast<int>(m_places.size()))
            return 0;
        // The text is trimmed and cut to 30 characters, then parsed with ParseScaled.
        const std::string typed = ConfigText::TrimBlanks(r->text).substr(0, 30);
        const int seconds = CTextUtil::ParseScaled(typed, 0);
        // The parsed value is stored, copied into m_places, and written back to the cell, so the
        // cell shows the parsed number instead of the typed text.
        ProfilePlaces::SetSeconds(Files().Profiles(), p, m_places[static_cast<size_t>(r->row)].place, seconds);
        m_places[static_cast<size_t>(r->row)].seconds = seconds;
        m_grid->SetItemText(r->row, kColSeconds, std::to_string(seconds));
        m_grid->RedrawItems(r->row, r->row);
        return 0;
    }
    case WM_GRID_SELCHANGE:
        // When focus leaves the grid, its edit mode is switched off.
        if (GridFocusLeft(wParam))
            m_grid->m_editMode = 0;
        return 0;
    default: return CConfigPage::OnMessage(message, wParam, lParam);
    }
}

void CDlgProfil::DrawRow(QPainter& painter, int row, const QRect& rect) const
{
    // Passed to the grid in the constructor; the grid's own cell drawing does all the work.
    m_grid->DrawRowCells(painter, row, rect);
}
