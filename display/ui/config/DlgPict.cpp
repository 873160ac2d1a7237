/*
 * Pictures page: the list of pictures, plus the chosen picture's data, kind, display options and a
 * grid of its targets (lane, event, panel kind, rings). Choosing a picture reads everything from
 * that picture's own settings store into members and then into the controls. Event names come from
 * the main settings. Each control writes to the chosen picture's store as soon as it is clicked or
 * loses focus, and the list or grid is rebuilt from the store afterwards. The picture kind
 * decides, through kShowTable, which controls are visible. The grid reports edits through the grid
 * messages handled in OnMessage. m_filling stops list refills from reloading the picture.
 */
#include "display/ui/config/DlgPict.h"

#include <QGridLayout>
#include <QPainter>
#include <QTreeWidget>

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "display/config/ConfigFiles.h"
#include "display/config/PictureSlots.h"
#include "display/settings/VisSettings.h"
#include "display/ui/config/DlgConfig.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/ui/grid/GridList.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"

using namespace platform;

namespace {

// Ids of labels and groups known only to this page's template.
enum {
    kNameLabel = 1026,
    kDataGroup = 1028,
    kTypeGroup = 1033,
    kEventLabel = 1056,
    kTargetsLabel = 1058,
    kHtmlLabel = 1124,
    kInfoGroup = 1136,
    kNameStyleGroup = 1104,
    kListStyleGroup = 1110,
    kEstimateGroup = 1121,
    kLiveGroup = 1215,
};

// Laid out for a screen of 800 x 600 in every language: the picture list
// with its buttons and the kind of picture on the left; the picture's data,
// its event and its targets in the middle; what the panels show in a band
// at the bottom. The HTML file (HTML pictures) and the export format
// (Nettcast pictures) share their place in the data group: a picture has
// one or the other.
//
//   c0            c1     c2        c3         c4          c5
//   list          data group ....................  name style ....
//   list          event  combo .............  targets     count
//   list          lanes  add       grid ..................
//   list          lanes  remove    grid
//   new           lanes  sort      grid
//   delete        lanes  copy      grid
//   type          info ........... estimate   list style ....
const ControlTemplate kDlgPictControls[] = {
    {.id = CDlgPict::IDC_LIST, .kind = ControlKind::ListView, .row = 0, .col = 0, .rowSpan = 4},
    {.id = CDlgPict::IDC_NEW, .kind = ControlKind::Button, .row = 4, .col = 0, .key = "IDS_PICT_NEW"},
    {.id = CDlgPict::IDC_DELETE, .kind = ControlKind::Button, .row = 5, .col = 0, .key = "IDS_PICT_DEL"},

    {.id = kDataGroup, .kind = ControlKind::Group, .row = 0, .col = 1, .colSpan = 3, .key = "IDS_PICT_DATA"},
    {.id = kNameLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 0, .col = 0, .key = "IDS_PICT_NAME"},
    {.id = CDlgPict::IDC_NAME, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 0, .col = 1, .colSpan = 2,
     .limit = 31},
    {.id = kHtmlLabel, .kind = ControlKind::Static, .parent = kDataGroup, .row = 1, .col = 0,
     .key = "IDS_PICT_HTMNAME"},
    {.id = CDlgPict::IDC_HTML, .kind = ControlKind::Edit, .parent = kDataGroup, .row = 1, .col = 1, .style = CS_STRETCH},
    {.id = CDlgPict::IDC_FINDFILE, .kind = ControlKind::Button, .parent = kDataGroup, .row = 1, .col = 2,
     .key = "IDS_PICT_FINDFILE"},
    {.id = kLiveGroup, .kind = ControlKind::Group, .parent = kDataGroup, .row = 1, .col = 0, .colSpan = 3,
     .key = "IDS_PICT_LIVE"},
    {.id = CDlgPict::IDC_PNG, .kind = ControlKind::Radio, .parent = kLiveGroup, .row = 0, .col = 0, .key = "IDS_PICT_PNG",
     .style = CS_GROUP},
    {.id = CDlgPict::IDC_BIN, .kind = ControlKind::Radio, .parent = kLiveGroup, .row = 0, .col = 1, .key = "IDS_PICT_BIN"},
    {.id = CDlgPict::IDC_PNGBIN, .kind = ControlKind::Radio, .parent = kLiveGroup, .row = 0, .col = 2,
     .key = "IDS_PICT_PNGBIN"},

    {.id = kEventLabel, .kind = ControlKind::Static, .row = 1, .col = 1, .key = "IDS_PICT_EVENT"},
    {.id = CDlgPict::IDC_EVENT, .kind = ControlKind::ComboList, .row = 1, .col = 2, .colSpan = 2},
    {.id = kTargetsLabel, .kind = ControlKind::Static, .row = 1, .col = 4, .key = "IDS_PICT_SELECTED"},
    {.id = CDlgPict::IDC_COUNT, .kind = ControlKind::Edit, .row = 1, .col = 5, .style = CS_READONLY | CS_NUMBER},
    {.id = CDlgPict::IDC_LANES, .kind = ControlKind::ListView, .row = 2, .col = 1, .rowSpan = 4},
    {.id = CDlgPict::IDC_ADD, .kind = ControlKind::Button, .row = 2, .col = 2, .key = "IDS_PICT_ADD"},
    {.id = CDlgPict::IDC_REMOVE, .kind = ControlKind::Button, .row = 3, .col = 2, .key = "IDS_PICT_REMOVE"},
    {.id = CDlgPict::IDC_SORT, .kind = ControlKind::Button, .row = 4, .col = 2, .key = "IDS_PICT_SORT"},
    {.id = CDlgPict::IDC_CLONE, .kind = ControlKind::Button, .row = 5, .col = 2, .key = "IDS_PICT_CLONE"},
    {.id = CDlgPict::IDC_TARGETS, .kind = ControlKind::Custom, .row = 2, .col = 3, .rowSpan = 4, .colSpan = 3,
     .style = CS_STRETCH},

    {.id = kTypeGroup, .kind = ControlKind::Group, .row = 6, .col = 0, .key = "IDS_PICT_TYPE"},
    {.id = CDlgPict::IDC_TYPE, .kind = ControlKind::Radio, .parent = kTypeGroup, .row = 0, .col = 0,
     .key = "IDS_PICT_TYPE1", .style = CS_GROUP},
    {.id = CDlgPict::IDC_TYPE1, .kind = ControlKind::Radio, .parent = kTypeGroup, .row = 1, .col = 0,
     .key = "IDS_PICT_TYPE2", .style = CS_DISABLED},
    {.id = CDlgPict::IDC_TYPE2, .kind = ControlKind::Radio, .parent = kTypeGroup, .row = 2, .col = 0,
     .key = "IDS_PICT_TYPE3"},
    {.id = CDlgPict::IDC_TYPE3, .kind = ControlKind::Radio, .parent = kTypeGroup, .row = 3, .col = 0,
     .key = "IDS_PICT_TYPE4"},

    {.id = kInfoGroup, .kind = ControlKind::Group, .row = 6, .col = 1, .colSpan = 2, .key = "IDS_PICT_INFO"},
    {.id = CDlgPict::IDC_SHOWPLACE, .kind = ControlKind::Check, .parent = kInfoGroup, .row = 0, .col = 0,
     .key = "IDS_PICT_SHOWPLACE"},
    {.id = CDlgPict::IDC_ONESHOT, .kind = ControlKind::Check, .parent = kInfoGroup, .row = 1, .col = 0,
     .key = "IDS_PICT_ONESHOT"},
    {.id = CDlgPict::IDC_CLOCK, .kind = ControlKind::Check, .parent = kInfoGroup, .row = 2, .col = 0,
     .key = "IDS_PICT_CLOCK"},
    {.id = CDlgPict::IDC_NOFINAL, .kind = ControlKind::Check, .parent = kInfoGroup, .row = 3, .col = 0,
     .key = "IDS_PICT_FINALSTOP"},

    {.id = kNameStyleGroup, .kind = ControlKind::Group, .row = 0, .col = 4, .colSpan = 2,
     .key = "IDS_PICT_NAMESTYLE"},
    {.id = CDlgPict::IDC_NAMECLUB, .kind = ControlKind::Radio, .parent = kNameStyleGroup, .row = 0, .col = 0,
     .key = "IDS_PICT_NAMECLUB", .style = CS_GROUP},
    {.id = CDlgPict::IDC_NAMEONLY, .kind = ControlKind::Radio, .parent = kNameStyleGroup, .row = 1, .col = 0,
     .key = "IDS_PICT_NAMEONLY"},
    {.id = CDlgPict::IDC_CLUBONLY, .kind = ControlKind::Radio, .parent = kNameStyleGroup, .row = 2, .col = 0,
     .key = "IDS_PICT_CLUBONLY"},

    {.id = kListStyleGroup, .kind = ControlKind::Group, .row = 6, .col = 4, .colSpan = 2,
     .key = "IDS_PICT_LISTSTYLE"},
    {.id = CDlgPict::IDC_CLASS, .kind = ControlKind::Check, .parent = kListStyleGroup, .row = 0, .col = 0,
     .key = "IDS_PICT_CLASS"},
    {.id = CDlgPict::IDC_CATEGORY, .kind = ControlKind::Check, .parent = kListStyleGroup, .row = 1, .col = 0,
     .key = "IDS_PICT_CAT"},
    {.id = CDlgPict::IDC_SHOTLIST, .kind = ControlKind::Check, .parent = kListStyleGroup, .row = 2, .col = 0,
     .key = "IDS_PICT_SHOTLIST"},
    {.id = CDlgPict::IDC_SHOTCOUNT, .kind = ControlKind::Check, .parent = kListStyleGroup, .row = 3, .col = 0,
     .key = "IDS_PICT_SHOTCOUNT"},
    {.id = CDlgPict::IDC_SERIESNAME, .kind = ControlKind::Check, .parent = kListStyleGroup, .row = 4, .col = 0,
     .key = "IDS_PICT_SERIENAME"},

    {.id = kEstimateGroup, .kind = ControlKind::Group, .row = 6, .col = 3, .key = "IDS_PICT_STATIC_ESTIMATE"},
    {.id = CDlgPict::IDC_ESTIMATE, .kind = ControlKind::Radio, .parent = kEstimateGroup, .row = 0, .col = 0,
     .key = "IDS_PICT_RADIO_ESTIMATE", .style = CS_GROUP},
    {.id = CDlgPict::IDC_ESTIMATE + 1, .kind = ControlKind::Radio, .parent = kEstimateGroup, .row = 1, .col = 0,
     .key = "IDS_PICT_RADIO_ESTIMATE1"},
    {.id = CDlgPict::IDC_ESTIMATE + 2, .kind = ControlKind::Radio, .parent = kEstimateGroup, .row = 2, .col = 0,
     .key = "IDS_PICT_RADIO_ESTIMATE2"},
    {.id = CDlgPict::IDC_ESTIMATE + 3, .kind = ControlKind::Radio, .parent = kEstimateGroup, .row = 3, .col = 0,
     .key = "IDS_PICT_RADIO_ESTIMATE3"},
};
const DialogTemplate kPict{.id = CDlgPict::IDD, .cx = 440, .cy = 270, .controls = kDlgPictControls};
const platform::TemplateListing kPictListed{kPict, __FILE__};

// Widths of the picture list's two columns. Their sum also sets the list's minimum width.
constexpr int kListNameWidth = 115;
// Wide enough for the header of the second column in every language.
constexpr int kListProfileWidth = 70;
// Width of the lane list's only column. The lane list's maximum width adds 30 to it.
constexpr int kLaneWidth = 40;
// Picture kinds as stored under kPictType and chosen by the kind radios. ShowControls picks
// kShowTable's html column for kind 2, nettcast for kind 3, reserved for 1 and targets for any
// other value.
constexpr int kHtmlType = 2;
constexpr int kNettcastType = 3;
// Grid header keys, indexed by the kCol constants from kColLane to kColRings.
const char* const kGridHeaders[] = {"IDS_PICT_SELECTED_H0", "IDS_PICT_SELECTED_H1", "IDS_PICT_SELECTED_H2",
                                    "IDS_PICT_SELECTED_H3"};
// Grid column widths. The lane, event and panel kind widths also make up the grid's minimum width.
const int kGridWidths[] = {40, 80, 100, 95};
// Language keys of the four panel kinds, indexed by the stored view type 0 to 3. A stored type
// outside that range shows as an empty cell.
const char* const kViewTypes[] = {"IDS_PICT_GTYPE1", "IDS_PICT_GTYPE2", "IDS_PICT_GTYPE3", "IDS_PICT_GTYPE4"};
// Eleven ring choices, indexed by choice code 0 to 10. A target's rings are stored as a string of
// these characters.
const char kRingChoices[] = "0123456789X";

// What each kind of picture shows: 1 shown, 0 hidden, -1 left as it is.
struct ShowRow {
    std::initializer_list<int> ids;
    // One visibility value for each kind: targets for kind 0 and unlisted kinds, reserved for kind
    // 1, html for kind 2, nettcast for kind 3.
    int targets, reserved, html, nettcast;
};
// Each row is a set of controls that show or hide together. For an HTML picture (kind 2), only the
// HTML file row shows; the export group, the option groups, the event combo, the lanes and the
// targets grid all hide. The -1 in the reserved column leaves the event and targets labels and the
// grid as they were when kind 1 is chosen.
const ShowRow kShowTable[] = {
    {{kHtmlLabel, CDlgPict::IDC_HTML, CDlgPict::IDC_FINDFILE}, 0, 0, 1, 0},
    {{kLiveGroup, CDlgPict::IDC_PNG, CDlgPict::IDC_BIN, CDlgPict::IDC_PNGBIN}, 0, 0, 0, 1},
    {{kInfoGroup, CDlgPict::IDC_SHOWPLACE, CDlgPict::IDC_ONESHOT, CDlgPict::IDC_CLOCK, CDlgPict::IDC_NOFINAL, kNameStyleGroup, CDlgPict::IDC_NAMECLUB,
      CDlgPict::IDC_NAMEONLY, CDlgPict::IDC_CLUBONLY, CDlgPict::IDC_CLASS, CDlgPict::IDC_CATEGORY, kListStyleGroup, CDlgPict::IDC_SHOTLIST,
      CDlgPict::IDC_SERIESNAME, CDlgPict::IDC_SHOTCOUNT, kEstimateGroup, CDlgPict::IDC_ESTIMATE, CDlgPict::IDC_ESTIMATE + 1, CDlgPict::IDC_ESTIMATE + 2,
      CDlgPict::IDC_ESTIMATE + 3},
     1, 1, 0, 1},
    {{kEventLabel, kTargetsLabel, CDlgPict::IDC_TARGETS}, 1, -1, 0, 1},
    {{CDlgPict::IDC_LANES, CDlgPict::IDC_SORT, CDlgPict::IDC_CLONE, CDlgPict::IDC_COUNT}, 1, 0, 0, 1},
    {{CDlgPict::IDC_EVENT, CDlgPict::IDC_ADD, CDlgPict::IDC_REMOVE}, 1, 1, 0, 1},
};

}  // namespace

// The targets grid is created with the page as its parent and put into the template's custom slot.
CDlgPict::CDlgPict(CDlgConfig& config, QWidget* parent)
    : CConfigPage(kPict, config, parent, false), m_grid(new CGridList(this))
{
    SetCustomControl(IDC_TARGETS, m_grid);
    m_grid->SetControlId(IDC_TARGETS);
    // A larger window gives its height to the targets' rows, not to the
    // groups above and below them.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        for (int row = 2; row <= 5; ++row)
            grid->setRowStretch(row, 1);
    // The groups take no more than their preferred height, so any extra height goes to rows 2 to
    // 5.
    for (int id : {kDataGroup, kNameStyleGroup, kTypeGroup, kInfoGroup, kEstimateGroup, kListStyleGroup})
        item(id).widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Rows are painted through DrawRow, which hands them back to the grid's own cell painter.
    m_grid->SetDrawItem([this](QPainter& painter, int row, const QRect& rect) { DrawRow(painter, row, rect); });
    // The lane, the event and the kind of panel always show; the zoom rings
    // may take the grid's scroll bar on a small screen. The widths are the
    // screens' pixels of their dialog font, in the kit's.
    m_grid->setMinimumWidth(platform::ScaledWidth(this, kGridWidths[kColLane] + kGridWidths[kColEvent] +
                                                            kGridWidths[kColView] + 4));
    item(IDC_LIST).widget()->setMinimumWidth(platform::ScaledWidth(this, kListNameWidth + kListProfileWidth + 8));

    // A click stores the picture as the dialog's current one and reloads it. A selection change
    // only reloads it, and not while FillList is refilling.
    OnClick(IDC_LIST, [this] { OnListClick(); });
    OnSelChange(IDC_LIST, [this] {
        if (!m_filling)
            ShowPicture();
    });
    // Leaving the list also stores the selection in the shared currentPicture, which FillList uses
    // to reselect.
    OnKillFocus(IDC_LIST, [this] {
        if (const int b = SelectedPicture())
            m_config.currentPicture = b;
    });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
    // All four kind radios go to OnType, which reads the whole group's selection.
    for (int id : {IDC_TYPE, IDC_TYPE1, IDC_TYPE2, IDC_TYPE3})
        OnClick(id, [this] { OnType(); });
    OnKillFocus(IDC_NAME, [this] { SaveName(); });
    OnKillFocus(IDC_HTML, [this] { SaveHtml(); });
    OnClick(IDC_FINDFILE, [this] { OnFindFile(); });
    OnClick(IDC_ADD, [this] { OnAdd(); });
    // Double-clicking a lane adds it, like the Add button.
    OnNotify(Notify::DoubleClick, IDC_LANES, [this] { OnAdd(); });
    OnClick(IDC_REMOVE, [this] { OnRemove(); });
    OnClick(IDC_SORT, [this] { OnSort(); });
    OnClick(IDC_CLONE, [this] { OnClone(); });
    // Each of these writes one value at once. The three export radios all reach the default case
    // of OnOption.
    for (int id : {IDC_SHOWPLACE, IDC_ONESHOT, IDC_CLOCK, IDC_PNG, IDC_BIN, IDC_PNGBIN})
        OnClick(id, [this, id] { OnOption(id); });
    // Each of these rewrites the packed view flags, the estimate mode and the no-final flag
    // together, from all the fields at once.
    for (int id : std::initializer_list<int>{IDC_NAMECLUB, IDC_NAMEONLY, IDC_CLUBONLY, IDC_CLASS, IDC_CATEGORY, IDC_SHOTLIST, IDC_SHOTCOUNT,
                   IDC_SERIESNAME, IDC_NOFINAL, IDC_ESTIMATE, IDC_ESTIMATE + 1, IDC_ESTIMATE + 2, IDC_ESTIMATE + 3})
        OnClick(id, [this] { SaveViewFlags(); });
}

bool CDlgPict::OnInitDialog()
{
    Dialog::OnInitDialog();
    Control list = item(IDC_LIST);
    list.insertColumn(0, TextOfKey("IDS_PICT_LIST_H0"), kListNameWidth);
    list.insertColumn(1, TextOfKey("IDS_PICT_LIST_H1"), kListProfileWidth);
    item(IDC_LANES).insertColumn(0, TextOfKey("IDS_PICT_TARGET_H0"), kLaneWidth, true);
    // The lane list's maximum width is the larger of the scaled design width and the real column
    // width, each plus 30, so the lane column is not clipped.
    item(IDC_LANES).widget()->setMaximumWidth(
        std::max(platform::ScaledWidth(this, kLaneWidth + 30),
                 static_cast<QTreeWidget*>(item(IDC_LANES).widget())->columnWidth(0) + 30));
    // The grid columns must exist before SetTexts, which sets their headers and the panel kind
    // names.
    DefineGrid();
    SetTexts();
    return true;
}

// Lane and event are fixed text. Panel kind is a single choice among the codes 0 to 3. Rings are a
// multiple choice of the eleven characters with an empty separator, so the cell text has the same
// form as the stored rings string.
void CDlgPict::DefineGrid()
{
    CGridList& g = *m_grid;
    for (int c = kColLane; c <= kColRings; ++c)
        g.InsertColumn(c, TextOfKey(kGridHeaders[c]), c == kColLane ? GridAlign::Right : GridAlign::Left,
                       kGridWidths[c]);
    g.SetColumnType(kColLane, GRID_FIXED, 0);
    g.SetColumnType(kColEvent, GRID_FIXED, 0);
    g.SetColumnType(kColView, GRID_CHOICE, 0);
    g.SetColumnType(kColRings, GRID_CHOICE, 0);
    g.Column(kColLane)->m_leftAlign = 0;
    for (int c : {kColEvent, kColView, kColRings})
        g.Column(c)->m_leftAlign = 1;
    CGridColumn& view = *g.Column(kColView);
    view.SetChoiceCount(4);
    for (int k = 0; k < 4; ++k)
        view.m_codes[static_cast<size_t>(k)] = static_cast<uint16_t>(k);
    view.m_listWidths[1] = static_cast<int16_t>(kGridWidths[kColView]);
    CGridColumn& rings = *g.Column(kColRings);
    rings.m_multiChoice = 1;
    rings.m_separator = "";
    rings.SetChoiceCount(11);
    for (int k = 0; k < 11; ++k) {
        rings.m_texts[static_cast<size_t>(k)] = std::string(1, kRingChoices[k]);
        rings.m_codes[static_cast<size_t>(k)] = static_cast<uint16_t>(k);
    }
    rings.m_listWidths[0] = 16;
    rings.m_listWidths[1] = 40;
    g.m_firstColumn = kColView;
    g.m_defaultLastColumn = kColRings;
}

// Rewrites the list, lane and grid headers and the four panel kind names. Once the page is
// created, it also refills the list and grid, so the in-profile column and the kind cells follow
// the language.
void CDlgPict::SetTexts()
{
    CConfigPage::SetTexts();
    item(IDC_LIST).setColumnHeader(0, TextOfKey("IDS_PICT_LIST_H0"));
    item(IDC_LIST).setColumnHeader(1, TextOfKey("IDS_PICT_LIST_H1"));
    item(IDC_LANES).setColumnHeader(0, TextOfKey("IDS_PICT_TARGET_H0"));
    for (int c = kColLane; c <= kColRings; ++c)
        m_grid->SetColumnHeader(c, TextOfKey(kGridHeaders[c]));
    CGridColumn& view = *m_grid->Column(kColView);
    for (int k = 0; k < 4; ++k)
        view.m_texts[static_cast<size_t>(k)] = TextOfKey(kViewTypes[k]);
    if (Created()) {
        FillList();
        FillTargets();
    }
}

// Runs each time the page is shown: settings, list, picture, lanes, then events. ShowPicture needs
// the selection that FillList sets from currentPicture.
void CDlgPict::OnShown()
{
    Files().Settings().Refresh();
    FillList();
    ShowPicture();
    FillLanes();
    FillEvents();
}

// The picture number stored as the selected row's item data, or 0 with no selection. Callers treat
// 0 as no picture.
int CDlgPict::SelectedPicture() const
{
    Control list = item(IDC_LIST);
    const int row = list.selection();
    return row < 0 ? 0 : static_cast<int>(list.itemData(row));
}

// The chosen picture's own store from the files object, or null with no selection. Every writing
// handler on this page returns early on null.
CBVConfig* CDlgPict::SelectedStore() const
{
    const int b = SelectedPicture();
    return b ? m_config.Files().Picture(b) : nullptr;
}

// The target count is only written out and never read back, since its field is read-only.
void CDlgPict::DoDataExchange(DataExchange& dx)
{
    dx.Text(IDC_HTML, m_html);
    dx.Text(IDC_NAME, m_name);
    dx.Radio(IDC_TYPE, m_type);
    dx.Check(IDC_SHOWPLACE, m_showPlace);
    if (!dx.Saving())
        dx.Text(IDC_COUNT, m_targetCount);
    dx.Radio(IDC_NAMECLUB, m_nameChoice);
    dx.Check(IDC_CATEGORY, m_category);
    dx.Check(IDC_CLASS, m_class);
    dx.Check(IDC_SERIESNAME, m_seriesName);
    dx.Check(IDC_SHOTCOUNT, m_shotCount);
    dx.Check(IDC_SHOTLIST, m_shotList);
    dx.Check(IDC_NOFINAL, m_noFinal);
    dx.Radio(IDC_ESTIMATE, m_estimate);
    dx.Check(IDC_ONESHOT, m_oneShot);
    dx.Check(IDC_CLOCK, m_clock);
    dx.Radio(IDC_PNG, m_export);
}

// m_filling blocks ShowPicture while the list is rebuilt. The second column shows whether the
// picture is in the profile. The selection is then put back on currentPicture.
void CDlgPict::FillList()
{
    Control list = item(IDC_LIST);
    m_filling = true;
    list.resetContent();
    for (const PictureSlots::PictureRow& row : PictureSlots::Rows(Files())) {
        const int at = list.addItem(row.name, row.picture);
        list.setItemText(at, 1, TextOfKey(row.inProfile ? "IDS_JA" : "IDS_NEI"));
    }
    list.setSelection(list.findItemData(m_config.currentPicture));
    m_filling = false;
}

// Lanes 1 to 100, each with the lane number as item data. The first lane is selected, so Add works
// at once.
void CDlgPict::FillLanes()
{
    Control lanes = item(IDC_LANES);
    lanes.resetContent();
    for (int lane = 1; lane <= 100; ++lane)
        lanes.addItem(std::to_string(lane), lane);
    lanes.setSelection(0);
}

// Only events with a non-empty name are listed, with the event number as item data, so a row
// position can differ from its event. For example, with three events and event 2 unnamed, the rows
// hold 1 and 3. The first row is selected, or none when the list is empty.
void CDlgPict::FillEvents()
{
    CBVConfig& settings = Files().Settings();
    Control events = item(IDC_EVENT);
    events.resetContent();
    const int n = ReadItem(settings, VisItems::kEventCount);
    for (int e = 1; e <= n; ++e) {
        std::string name = ReadItem(settings, VisItems::EventName(e));
        if (!name.empty())
            events.addItem(name, e);
    }
    events.setSelection(events.count() > 0 ? 0 : -1);
}

// Rebuilds the grid from the picture's target slots, one row for each slot. The event name is
// looked up in the main settings, each row's data is its event number, and each row's editing ends
// at the rings column. With no picture the grid ends empty and the count shows 0.
void CDlgPict::FillTargets()
{
    CGridList& g = *m_grid;
    g.DeleteAllItems();
    g.m_lastColumn.clear();
    CBVConfig* store = SelectedStore();
    if (store) {
        CBVConfig& settings = Files().Settings();
        for (const PictureSlots::TargetSlot& t : PictureSlots::ReadTargets(*store)) {
            const int row = g.InsertItem(g.GetItemCount(), std::to_string(t.lane));
            g.SetItemText(row, kColEvent, ReadItem(settings, VisItems::EventName(t.event)));
            g.SetItemText(row, kColView,
                          t.viewType >= 0 && t.viewType < 4 ? TextOfKey(kViewTypes[t.viewType]) : std::string());
            g.SetItemText(row, kColRings, t.rings);
            g.SetItemData(row, t.event);
            g.m_lastColumn.push_back(kColRings);
        }
    }
    // The row count is copied into the grid's own counter, the member and the read-only count
    // field, so the three agree.
    g.m_rowCount = static_cast<int16_t>(g.GetItemCount());
    m_targetCount = g.GetItemCount();
    item(IDC_COUNT).setNumber(m_targetCount);
    g.RedrawItems(0, g.GetItemCount());
    g.viewport()->update();
}

// Rows out of range are ignored, including the -1 that an empty grid gives callers computing the
// last row.
void CDlgPict::SelectTarget(int row)
{
    CGridList& g = *m_grid;
    if (row < 0 || row >= g.GetItemCount())
        return;
    g.m_currentRow = static_cast<int16_t>(row);
    g.SelectItem(row);
    g.EnsureVisible(row);
}

// Refreshes the store, then loads every value of the picture. With no picture, only the name and
// HTML file are cleared; the other members keep their earlier values and go to the controls as
// they are. The grid, the fields and the visible controls follow, with m_type deciding the visible
// set.
void CDlgPict::ShowPicture()
{
    CBVConfig* store = SelectedStore();
    if (store) {
        store->Refresh();
        m_name = ReadItem(*store, VisItems::kPictName);
        // The HTML file name is kept in its own section and key and read as a long item.
        m_html = VisItems::ReadLongItem(*store, VisItems::kHtmlFileSection, 1, VisItems::kHtmlFileKey);
        m_type = ReadItem(*store, VisItems::kPictType);
        m_showPlace = ReadItem(*store, VisItems::kShowPlace);
        m_oneShot = ReadItem(*store, VisItems::kOneShot);
        m_clock = ReadItem(*store, VisItems::kShowClock);
        m_export = ReadItem(*store, VisItems::kNettcastFormat);
        // The name choice and five list flags are packed into one flags item; PictureSlots unpacks
        // them.
        const PictureSlots::ViewOptions o = PictureSlots::ViewOptionsOf(ReadItem(*store, VisItems::kPictureFlags));
        m_nameChoice = o.nameChoice;
        m_class = o.showClass;
        m_category = o.category;
        m_seriesName = o.seriesName;
        m_shotCount = o.shotCount;
        m_shotList = o.shotList;
        m_estimate = ReadItem(*store, VisItems::kEstimateMode);
        m_noFinal = ReadItem(*store, VisItems::kNoFinal) != 0;
    } else {
        m_name.clear();
        m_html.clear();
    }
    FillTargets();
    UpdateData(false);
    ShowControls(m_type);
}

// For each table row, picks the column matching the kind and shows or hides all of its ids; -1
// leaves them untouched. For example, kind 3 hides the HTML row and shows the export group, the
// option groups, the lanes and the grid.
void CDlgPict::ShowControls(int type)
{
    for (const ShowRow& row : kShowTable) {
        const int show = type == kHtmlType ? row.html
                         : type == 1       ? row.reserved
                         : type == kNettcastType ? row.nettcast
                                                 : row.targets;
        if (show < 0)
            continue;
        for (int id : row.ids)
            item(id).show(show != 0);
    }
    update();
}

void CDlgPict::OnListClick()
{
    if (const int b = SelectedPicture())
        m_config.currentPicture = b;
    ShowPicture();
}

// A 0 from PictureSlots::New means no picture was made. That gives a stop beep and leaves the list
// unchanged.
void CDlgPict::OnNew()
{
    const int b = PictureSlots::New(Files());
    if (b == 0) {
        CurrentPrompter().Beep(BeepKind::Stop);
        return;
    }
    FillList();
}

// With no selection, or when PictureSlots reports that the picture is used in the profile, a
// message is shown and nothing else happens. After a deletion the selection is dropped under
// m_filling, so ShowPicture runs only once, after the refill.
void CDlgPict::OnDelete()
{
    const int b = SelectedPicture();
    if (b == 0) {
        MessageBox(TextOfKey("IDS_PICT_WRN_DEL"), {}, MessageIcon::Stop);
        return;
    }
    if (PictureSlots::Delete(Files(), b) == PictureSlots::DeleteResult::InProfile) {
        MessageBox(TextOfKey("IDS_PICT_DEL_WRN"), {}, MessageIcon::None, MessageButtons::OkCancel);
        return;
    }
    m_name.clear();
    item(IDC_NAME).setText("");
    m_filling = true;
    item(IDC_LIST).setSelection(-1);
    m_filling = false;
    FillList();
    ShowPicture();
}

// The group selection of the four kind radios is written at once, and the visible controls switch
// with it.
void CDlgPict::OnType()
{
    CBVConfig* store = SelectedStore();
    if (!store)
        return;
    m_type = item(IDC_TYPE).selection();
    WriteItem(*store, VisItems::kPictType, m_type);
    ShowControls(m_type);
}

// Writes only when the text differs from the stored name, so focus passing through the field
// unchanged does not rebuild the list.
void CDlgPict::SaveName()
{
    CBVConfig* store = SelectedStore();
    if (!store)
        return;
    const std::string name = item(IDC_NAME).text();
    if (name == ReadItem(*store, VisItems::kPictName))
        return;
    m_name = name;
    WriteItem(*store, VisItems::kPictName, name);
    FillList();
}

void CDlgPict::SaveHtml()
{
    CBVConfig* store = SelectedStore();
    if (!store)
        return;
    // The text SaveHtmlFile returns becomes m_html.
    m_html = PictureSlots::SaveHtmlFile(*store, item(IDC_HTML).text());
}

void CDlgPict::OnFindFile()
{
    CBVConfig* store = SelectedStore();
    if (!store)
        return;
    FileRequest request;
    request.title = TextOfKey("IDS_PICT_ADVERTISE") + " " + ReadItem(*store, VisItems::kPictName);
    request.initialPath = ".\\";
    request.filter = "HTM filer|*.htm";
    // The chooser may move the working folder; the settings files are
    // named relative to it.
    char cwd[PATH_MAX];
    // When the folder cannot be read, it is not restored afterwards.
    const bool known = ::getcwd(cwd, sizeof cwd) != nullptr;
    std::string path;
    const bool chosen = CurrentPrompter().ChooseFile(request, path);
    // If going back to the old folder fails, the handler stops here even when a file was chosen.
    if (known && ::chdir(cwd) != 0)
        return;
    if (!chosen)
        return;
    item(IDC_HTML).setText(path);
    SaveHtml();
}

// Adds the selected lane with the event chosen in the combo, or 0 with none. When a grid row is
// selected, the new target also takes that row's panel kind. Grid rows map to slots numbered from
// 1, so row 0 reads slot 1. Afterwards the grid's last row is selected.
void CDlgPict::OnAdd()
{
    CBVConfig* store = SelectedStore();
    if (!store) {
        MessageBox(TextOfKey("IDS_PICT_WRN_ADD"), {}, MessageIcon::Stop);
        return;
    }
    Control lanes = item(IDC_LANES);
    const int laneRow = lanes.selection();
    if (laneRow < 0) {
        MessageBox(TextOfKey("IDS_PICT_WRN_ADDLANE"), {}, MessageIcon::Stop);
        return;
    }
    Control events = item(IDC_EVENT);
    const int eventRow = events.selection();
    const int event = eventRow < 0 ? 0 : static_cast<int>(events.itemData(eventRow));
    const int selected = m_grid->GetSelectedItem();
    int viewType = 0;
    if (selected >= 0)
        viewType = ReadItem(*store, VisItems::SlotViewType(selected + 1));
    PictureSlots::AddTarget(*store, static_cast<int>(lanes.itemData(laneRow)), event, viewType);
    // Repeated adds take the lanes one after the other.
    if (laneRow + 1 < lanes.count()) {
        lanes.setSelection(laneRow + 1);
        lanes.ensureVisible(laneRow + 1);
    }
    FillTargets();
    SelectTarget(m_grid->GetItemCount() - 1);
}

// Removes slot row+1 and keeps the selection on the same row, or on the new last row. For example,
// removing row 4 of 5 selects row 3; removing the only row selects nothing.
void CDlgPict::OnRemove()
{
    CBVConfig* store = SelectedStore();
    if (!store) {
        MessageBox(TextOfKey("IDS_PICT_WRN_REMOVE"), {}, MessageIcon::Stop);
        return;
    }
    const int row = m_grid->GetSelectedItem();
    if (row < 0) {
        MessageBox(TextOfKey("IDS_PICT_WRN_REMOVELANE"), {}, MessageIcon::Stop);
        return;
    }
    PictureSlots::RemoveTarget(*store, row + 1);
    FillTargets();
    SelectTarget(row < m_grid->GetItemCount() ? row : m_grid->GetItemCount() - 1);
}

void CDlgPict::OnSort()
{
    CBVConfig* store = SelectedStore();
    if (!store)
        return;
    Control events = item(IDC_EVENT);
    const int eventRow = events.selection();
    // The sort is given the event chosen in the combo, or 0 with none.
    PictureSlots::SortTargets(*store, eventRow < 0 ? 0 : static_cast<int>(events.itemData(eventRow)));
    FillTargets();
}

// Copies the selected target into the next slot and selects that row. If CopyToNext refuses, the
// grid is left as it was.
void CDlgPict::OnClone()
{
    CBVConfig* store = SelectedStore();
    if (!store) {
        MessageBox(TextOfKey("IDS_PICT_WRN_ADD"), {}, MessageIcon::Stop);
        return;
    }
    const int row = m_grid->GetSelectedItem();
    if (row < 0 || !PictureSlots::CopyToNext(*store, row + 1))
        return;
    FillTargets();
    SelectTarget(row + 1);
}

// The three checks each write their own item. Any other id is one of the export radios, which
// writes the radio group's selection as the export format.
void CDlgPict::OnOption(int id)
{
    CBVConfig* store = SelectedStore();
    if (!store)
        return;
    switch (id) {
    case IDC_SHOWPLACE: WriteItem(*store, VisItems::kShowPlace, item(id).check()); break;
    case IDC_ONESHOT: WriteItem(*store, VisItems::kOneShot, item(id).check()); break;
    case IDC_CLOCK: WriteItem(*store, VisItems::kShowClock, item(id).check()); break;
    default: WriteItem(*store, VisItems::kNettcastFormat, item(IDC_PNG).selection()); break;
    }
}

// Reads all fields, then stores the name choice and list flags as one packed item. A negative
// radio selection (none on) is stored as 0.
void CDlgPict::SaveViewFlags()
{
    CBVConfig* store = SelectedStore();
    if (!store) {
        MessageBox(TextOfKey("IDS_PICT_WRN_PICT"), {}, MessageIcon::Stop);
        return;
    }
    UpdateData(true);
    PictureSlots::ViewOptions o;
    o.nameChoice = m_nameChoice < 0 ? 0 : m_nameChoice;
    o.showClass = m_class;
    o.category = m_category;
    o.seriesName = m_seriesName;
    o.shotCount = m_shotCount;
    o.shotList = m_shotList;
    WriteItem(*store, VisItems::kPictureFlags, PictureSlots::PictureFlagsOf(o));
    WriteItem(*store, VisItems::kEstimateMode, m_estimate < 0 ? 0 : m_estimate);
    WriteItem(*store, VisItems::kNoFinal, m_noFinal ? 1 : 0);
}

intptr_t CDlgPict::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    CGridList& g = *m_grid;
    switch (message) {
    case WM_GRID_SELCHANGE: {
        // When the grid reports that focus has left it, only its edit mode is switched off.
        if (GridFocusLeft(wParam)) {
            g.m_editMode = 0;
            return 0;
        }
        // The event box follows the one target selected.
        const int row = g.GetSelectedItem();
        if (wParam == -2 && row >= 0) {
            Control events = item(IDC_EVENT);
            // Finds the combo row holding the target's event number. An event missing from the
            // combo, such as an unnamed one, leaves the combo as it is.
            const int at = events.findItemData(g.GetItemData(row));
            if (at >= 0)
                events.setSelection(at);
        }
        return 0;
    }
    // Before an edit, loads the stored value of slot row+1 into the grid column. The kind column
    // gets the current kind, and the rings column gets a tick for each choice whose character is
    // in the stored string; for example, a stored "13" ticks choices 1 and 3.
    case WM_GRID_BEGINEDIT: {
        CBVConfig* store = SelectedStore();
        const int row = BeginEditRow(wParam);
        const int column = BeginEditColumn(wParam);
        if (!store || row >= g.GetItemCount())
            return 0;
        if (column == kColView) {
            g.Column(kColView)->m_currentChoice = static_cast<int16_t>(ReadItem(*store, VisItems::SlotViewType(row + 1)));
        } else if (column == kColRings) {
            CGridColumn& rings = *g.Column(kColRings);
            const std::string present = ReadItem(*store, VisItems::SlotZoom(row + 1));
            for (int k = 0; k < 11; ++k)
                rings.m_checks[static_cast<size_t>(k)] = present.find(kRingChoices[k]) != std::string::npos;
            rings.m_currentChoice = 0;
        }
        return 0;
    }
    // A kind 0 to 3 is written to the slot, with its name in the cell. For the rings, the returned
    // text is written to the slot and the cell when there is one. In every case the row is
    // redrawn.
    case WM_GRID_ENDEDIT: {
        const GridEditRecord* r = GridRecordOf(wParam);
        CBVConfig* store = SelectedStore();
        if (!store || r->row < 0 || r->row >= g.GetItemCount())
            return 0;
        if (r->column == kColView && r->param >= 0 && r->param < 4) {
            PictureSlots::SetViewType(*store, r->row + 1, static_cast<int>(r->param));
            g.SetItemText(r->row, kColView, TextOfKey(kViewTypes[r->param]));
        } else if (r->column == kColRings && r->text != nullptr && r->param != -1) {
            // A cancelled choice leaves the rings as they were.
            PictureSlots::SetRings(*store, r->row + 1, r->text);
            g.SetItemText(r->row, kColRings, r->text);
        }
        g.RedrawItems(r->row, r->row);
        return 0;
    }
    default: return CConfigPage::OnMessage(message, wParam, lParam);
    }
}

// Hands the row to the grid's own cell painter; it is hooked up in the constructor.
void CDlgPict::DrawRow(QPainter& painter, int row, const QRect& rect) const
{
    m_grid->DrawRowCells(painter, row, rect);
}
