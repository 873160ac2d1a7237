/*
 * The set-up form for one event: it edits the event's name, ranking rule, target range, shot value
 * check and four flags, ticks which classes and categories take part, and opens dialogs for a
 * class's fee, a series and a sub-event; it also deletes the event and adds a day. The event is
 * the one the competition's context holds under kCtxEvent, and each edit goes through an
 * EventSetup or EventSchedule built on the spot. Most handlers then call LoadData, which reads
 * everything back and redraws it. SetUp must run once, before the first LoadData, to fill the rule
 * combo and insert the list columns. m_loaded keeps handlers from writing while LoadData fills the
 * controls. The four lists are moved into a row of their own, whose widths ArrangeLists shares out
 * on each resize.
 */
#include "results/ui/forms/FormDefEvent.h"

#include "foundation/text/TextUtil.h"
#include "platform/ui/KitFont.h"
#include "platform/ui/TemplateList.h"
#include "results/changes/CodeTables.h"
#include "results/changes/EventSchedule.h"
#include "results/changes/EventSetup.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/setup/EventListWidths.h"
#include "results/ui/dialogs/DlgEditFields.h"
#include "results/ui/setup/DlgSeries.h"
#include "results/ui/setup/DlgSubEvent.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The row and column given here to the four list labels and lists (rows 4 and 5) are used only
// until the constructor's PlaceListsInARow takes them out of the grid. The Delete and New day
// buttons get their real texts in OnInitialUpdate. The three radios form one group, and its
// selection is read through IDC_SHOT_CHECK_NONE as 0, 1 or 2.
const ControlTemplate kFormDefEventControls[] = {
    {.id = CFormDefEvent::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "\xD8velse"},
    {.id = CFormDefEvent::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .colSpan = 3, .limit = CFormDefEvent::kNameChars},
    {.id = CFormDefEvent::IDC_RANKING_RULE_LABEL, .kind = ControlKind::Static, .row = 0, .col = 4, .text = "Rangeringsregel"},
    {.id = CFormDefEvent::IDC_RANKING_RULE, .kind = ControlKind::ComboList, .row = 0, .col = 5, .colSpan = 2},
    {.id = CFormDefEvent::IDC_DELETE_EVENT, .kind = ControlKind::Button, .row = 0, .col = 7, .text = "<Delete>"},
    {.id = CFormDefEvent::IDC_FIRST_TARGET_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .text = "Fra skive"},
    {.id = CFormDefEvent::IDC_FIRST_TARGET, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER},
    {.id = CFormDefEvent::IDC_FIRST_TARGET_SPIN, .kind = ControlKind::Spin, .row = 1, .col = 2, .buddy = CFormDefEvent::IDC_FIRST_TARGET,
     .min = kFirstTargetNumber, .max = kLastTargetNumber},
    {.id = CFormDefEvent::IDC_NEW_DAY, .kind = ControlKind::Button, .row = 1, .col = 7, .text = "<New day>"},
    {.id = CFormDefEvent::IDC_LAST_TARGET_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .text = "Til skive"},
    {.id = CFormDefEvent::IDC_LAST_TARGET, .kind = ControlKind::Edit, .row = 2, .col = 1, .style = platform::CS_NUMBER},
    {.id = CFormDefEvent::IDC_LAST_TARGET_SPIN, .kind = ControlKind::Spin, .row = 2, .col = 2, .buddy = CFormDefEvent::IDC_LAST_TARGET,
     .min = kFirstTargetNumber, .max = kLastTargetNumber},
    // The shot check's three choices side by side and the four flags in one
    // row: over a day's calendar or a relay's times the form has little
    // height, and what it saves here the class list shows as rows.
    {.id = CFormDefEvent::IDC_SHOT_CHECK_GROUP, .kind = ControlKind::Group, .row = 1, .col = 4, .rowSpan = 2, .colSpan = 3,
     .text = "Kontroll av skuddverdier"},
    {.id = CFormDefEvent::IDC_SHOT_CHECK_NONE, .kind = ControlKind::Radio, .parent = CFormDefEvent::IDC_SHOT_CHECK_GROUP, .row = 0, .col = 0,
     .text = "Ingen", .style = platform::CS_GROUP},
    {.id = CFormDefEvent::IDC_SHOT_CHECK_RISING, .kind = ControlKind::Radio, .parent = CFormDefEvent::IDC_SHOT_CHECK_GROUP, .row = 0,
     .col = 1, .text = "Stigende"},
    {.id = CFormDefEvent::IDC_SHOT_CHECK_FALLING, .kind = ControlKind::Radio, .parent = CFormDefEvent::IDC_SHOT_CHECK_GROUP, .row = 0,
     .col = 2, .text = "Synkende"},
    {.id = CFormDefEvent::IDC_START_NR, .kind = ControlKind::Check, .row = 3, .col = 0, .colSpan = 2, .text = "Bruk start nr"},
    {.id = CFormDefEvent::IDC_DECIMAL_SUM, .kind = ControlKind::Check, .row = 3, .col = 2, .colSpan = 2,
     .text = "Desimal summering"},
    {.id = CFormDefEvent::IDC_FINAL, .kind = ControlKind::Check, .row = 3, .col = 4, .text = "Finale\xF8velse"},
    {.id = CFormDefEvent::IDC_EXCLUDED, .kind = ControlKind::Check, .row = 3, .col = 5, .colSpan = 3,
     .text = "Ekskluder \xF8velse fra stevnet"},
    {.id = CFormDefEvent::IDC_CLASSES_LABEL, .kind = ControlKind::Static, .row = 4, .col = 0, .colSpan = 2, .text = "Klasser"},
    {.id = CFormDefEvent::IDC_CATEGORIES_LABEL, .kind = ControlKind::Static, .row = 4, .col = 2, .colSpan = 2,
     .text = "Kategorier"},
    {.id = CFormDefEvent::IDC_SERIES_LABEL, .kind = ControlKind::Static, .row = 4, .col = 4, .colSpan = 2, .text = "Skyteprogram"},
    {.id = CFormDefEvent::IDC_SUB_EVENTS_LABEL, .kind = ControlKind::Static, .row = 4, .col = 6, .colSpan = 2,
     .text = "Del\xF8velser"},
    {.id = CFormDefEvent::IDC_CLASSES, .kind = ControlKind::ListView, .row = 5, .col = 0, .colSpan = 2,
     .style = platform::CS_CHECKBOXES | platform::CS_STRETCH | platform::CS_GRIDLINES},
    {.id = CFormDefEvent::IDC_CATEGORIES, .kind = ControlKind::ListView, .row = 5, .col = 2, .colSpan = 2,
     .style = platform::CS_CHECKBOXES | platform::CS_STRETCH | platform::CS_GRIDLINES},
    {.id = CFormDefEvent::IDC_SERIES, .kind = ControlKind::ListView, .row = 5, .col = 4, .colSpan = 2,
     .style = platform::CS_STRETCH | platform::CS_GRIDLINES},
    {.id = CFormDefEvent::IDC_SUB_EVENTS, .kind = ControlKind::ListView, .row = 5, .col = 6, .colSpan = 2,
     .style = platform::CS_STRETCH | platform::CS_GRIDLINES},
};
const platform::DialogTemplate kFormDefEventTemplate{.id = CFormDefEvent::IDD, .cx = 420, .cy = 220, .controls = kFormDefEventControls};
const platform::TemplateListing kFormDefEventListed{kFormDefEventTemplate, __FILE__};

// One column of one list: the list's id, the column's index, its heading and its width in template
// units; ArrangeLists scales the width with platform::ScaledWidth.
struct ListColumn {
    int list;
    int column;
    const char* header;
    int width;
};
// Entries 1, 4, 6 and 9 are column 1 of each list, the column that gives way; kGiveWayOf points at
// them, so reordering this table means updating kGiveWayOf too.
constexpr ListColumn kFormDefEventColumns[] = {
    {CFormDefEvent::IDC_CLASSES, 0, "Klasse", 63},  {CFormDefEvent::IDC_CLASSES, 1, "Beskrivelse", 88},  {CFormDefEvent::IDC_CLASSES, 2, "Innskudd", 45},
    {CFormDefEvent::IDC_CATEGORIES, 0, "Kat.", 35}, {CFormDefEvent::IDC_CATEGORIES, 1, "Beskrivelse", 200}, {CFormDefEvent::IDC_SERIES, 0, "Nr", 25},
    {CFormDefEvent::IDC_SERIES, 1, "Navn", 75},     {CFormDefEvent::IDC_SERIES, 2, "Ant", 30},           {CFormDefEvent::IDC_SUB_EVENTS, 0, "Nr", 25},
    {CFormDefEvent::IDC_SUB_EVENTS, 1, "Navn", 100},
};

// Each id needs its own case in FlagOf, because any other id maps to Excluded there.
constexpr int kFlagIds[] = {CFormDefEvent::IDC_START_NR, CFormDefEvent::IDC_DECIMAL_SUM, CFormDefEvent::IDC_FINAL, CFormDefEvent::IDC_EXCLUDED};

// The lists left to right, their labels, the template's row of the labels
// and the pixels between two lists.
constexpr int kLists[kEventLists] = {CFormDefEvent::IDC_CLASSES, CFormDefEvent::IDC_CATEGORIES, CFormDefEvent::IDC_SERIES, CFormDefEvent::IDC_SUB_EVENTS};
constexpr int kListLabels[kEventLists] = {CFormDefEvent::IDC_CLASSES_LABEL, CFormDefEvent::IDC_CATEGORIES_LABEL, CFormDefEvent::IDC_SERIES_LABEL,
                                          CFormDefEvent::IDC_SUB_EVENTS_LABEL};
// This must be the template's row of the list labels, so that the nested row of lists replaces
// exactly that row.
constexpr int kListsRow = 4;
constexpr int kListGap = 5;
// The column of each list that gives way where the room is short (its name
// or description), and its row in kFormDefEventColumns.
constexpr int kGiveWayColumn = 1;
// Indexes into kFormDefEventColumns, in the order of kLists.
constexpr int kGiveWayOf[kEventLists] = {1, 4, 6, 9};

// The width a list's column needs to show its heading and every text in it.
int TextColumnNeeds(QTreeWidget* list, int column)
{
    QStyle* style = list->style();
    // The heading gets twice the style's header margin plus 4 pixels, and the cells get twice the
    // focus frame margin plus 1, plus 4 more; with a header margin of 4 the heading's text is
    // padded by 12. An empty list needs only its heading's width.
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) + 4;
    int needs = list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + headerMargin;
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        needs = std::max(needs, list->fontMetrics().horizontalAdvance(list->topLevelItem(row)->text(column)) + cellMargin);
    return needs;
}

// Only the first three check boxes have their own case; IDC_EXCLUDED and any other id give
// Excluded.
EventFlag FlagOf(int id)
{
    switch (id) {
    case CFormDefEvent::IDC_START_NR: return EventFlag::UseStartNumbers;
    case CFormDefEvent::IDC_DECIMAL_SUM: return EventFlag::DecimalSum;
    case CFormDefEvent::IDC_FINAL: return EventFlag::SeparateFinal;
    default: return EventFlag::Excluded;
    }
}

std::string Number(int value) { return std::to_string(value); }

// Money is kept in hundredths.
std::string FeeText(int fee)
{
    // Whole units, a point, then two digits of hundredths: 12550 prints as "125.50" and 5 as
    // "0.05".
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", fee / 100, fee % 100);
    return text;
}

}  // namespace

// Each control's handler is connected here. The lists are moved into their row last, after the
// template has made every item.
CFormDefEvent::CFormDefEvent(FormHost& host, QWidget* parent) : CResForm(kFormDefEventTemplate, host, parent)
{
    OnKillFocus(IDC_NAME, [this] { OnNameKillFocus(); });
    OnSelChange(IDC_RANKING_RULE, [this] { OnRankingRule(); });
    for (int id : {IDC_SHOT_CHECK_NONE, IDC_SHOT_CHECK_RISING, IDC_SHOT_CHECK_FALLING})
        OnClick(id, [this] { OnShotCheck(); });
    for (int id : kFlagIds)
        OnClick(id, [this, id] { OnFlag(id); });
    // A target range is taken when the user leaves the field or steps it,
    // not at each keystroke: typing 12 passes through 1, and a range of 1
    // would be refused over every occupied target.
    for (int id : {IDC_FIRST_TARGET, IDC_LAST_TARGET})
        OnKillFocus(id, [this] { OnTargetsChanged(); });
    // A spin's arrows are the QToolButton children of its widget; a click on either one applies
    // the range at once.
    for (int id : {IDC_FIRST_TARGET_SPIN, IDC_LAST_TARGET_SPIN})
        for (QToolButton* arrow : item(id).widget()->findChildren<QToolButton*>())
            QObject::connect(arrow, &QToolButton::clicked, this, [this] { OnTargetsChanged(); });
    // Ticks on classes or categories go to OnTicked. A double click on classes, series or
    // sub-events opens that row's dialog; categories have no double-click handler.
    OnNotify(platform::Notify::CheckChange, IDC_CLASSES, [this] { OnTicked(IDC_CLASSES); });
    OnNotify(platform::Notify::CheckChange, IDC_CATEGORIES, [this] { OnTicked(IDC_CATEGORIES); });
    OnNotify(platform::Notify::DoubleClick, IDC_CLASSES, [this] { OnClassFee(); });
    OnNotify(platform::Notify::DoubleClick, IDC_SERIES, [this] { OnSeries(); });
    OnNotify(platform::Notify::DoubleClick, IDC_SUB_EVENTS, [this] { OnSubEvent(); });
    OnClick(IDC_DELETE_EVENT, [this] { OnDeleteEvent(); });
    OnClick(IDC_NEW_DAY, [this] { OnNewDay(); });
    PlaceListsInARow();
}

CFormDefEvent::~CFormDefEvent() = default;

int CFormDefEvent::Event() const
{
    // The event number is the competition's navigation context at kCtxEvent. Host() is reached
    // through a non-const this, so a const method can read it.
    return const_cast<CFormDefEvent*>(this)->Host().Competition().context[kCtxEvent];
}

// Null when the competition has no event of that number; every handler checks this before using
// it.
CDataEvent* CFormDefEvent::EventObject() { return Host().Competition().GetEvent(Event()); }

void CFormDefEvent::OnInitialUpdate()
{
    BV_LOG(m_log, 10, "Event.InitialUpdate Start");
    item(IDC_DELETE_EVENT).setText("Fjern \xF8velse");
    item(IDC_NEW_DAY).setText("Ny dag");
    // The frame gives the form its id between two initial updates; the
    // set-up waits for the id.
    if (GetFormId() != FORMID_NONE && !m_setUp) {
        // SetUp comes first because LoadData selects a rule by index in the combo that SetUp fills
        // and adds rows to lists whose columns SetUp inserts. m_setUp keeps this to one run.
        SetUp();
        LoadData();
        m_setUp = true;
    }
    BV_LOG(m_log, 10, "Event.InitialUpdate End");
}

void CFormDefEvent::SetUp()
{
    // Each rule's item carries its own index, and the items are added in index order, so a
    // selection equals the rule number that LoadData sets and OnRankingRule stores.
    platform::Control rules = item(IDC_RANKING_RULE);
    rules.resetContent();
    for (int rule = 0; rule < kRankingRules; ++rule)
        rules.addItem(ResString(IDS_RANKING_RULE_FIRST + rule), rule);
    // No rule is chosen until LoadData selects the event's rule.
    rules.setSelection(-1);
    for (const ListColumn& c : kFormDefEventColumns)
        item(c.list).insertColumn(c.column, c.header, c.width);
}

void CFormDefEvent::LoadData()
{
    BV_LOG(m_log, 10, "Event.LoadData Start");
    CCompetition& comp = Host().Competition();
    // The competition's cache is refreshed first. With no event, or one that is not in use, the
    // form keeps what it showed and m_loaded stays as it was.
    comp.Comp().Refresh();
    BV_LOG(m_log, 10, "Event.LoadData Cache OK");
    CDataEvent* event = EventObject();
    if (!event || !EventSetup(comp, *event).InUse()) {
        BV_LOG(m_log, 10, "Event.LoadData End");
        return;
    }
    event->Settings().Refresh();
    EventSetup setup(comp, *event);
    // While m_loaded is false, the tick and target handlers that fire as the controls are filled
    // write nothing back.
    m_loaded = false;
    // These kept values let the handlers tell a real edit from no change, and let a refused range
    // be put back.
    m_name = setup.Name();
    m_targets = setup.Targets();
    m_shotCheck = setup.ShotCheck();
    item(IDC_NAME).setText(m_name);
    item(IDC_FIRST_TARGET).setNumber(m_targets.first);
    item(IDC_LAST_TARGET).setNumber(m_targets.last);
    item(IDC_RANKING_RULE).setSelection(setup.RankingRule());
    item(IDC_SHOT_CHECK_NONE).setSelection(m_shotCheck);
    for (int id : kFlagIds)
        item(id).setCheck(setup.Flag(FlagOf(id)));
    FillClasses(setup);
    FillTicked(IDC_CATEGORIES, CodeTable::Categories, setup);
    FillSeries(setup);
    FillSubEvents(setup);
    // The rows may have widened the lists' columns.
    ArrangeLists(width());
    m_loaded = true;
    BV_LOG(m_log, 10, "Event.LoadData End");
}

// The classes and the categories: a row for each one with a name, ticked
// when it takes part in the event.
void CFormDefEvent::FillTicked(int listId, CodeTable table, const EventSetup& setup)
{
    platform::Control list = item(listId);
    list.resetContent();
    for (const CodeEntry& entry : ReadCodeTable(Host().Competition().Comp(), table)) {
        // Each row's data is the entry's number, which OnTicked, OnClassFee and FillClasses read
        // back.
        const int row = list.addItem(entry.code, entry.number);
        list.setItemText(row, 1, entry.text);
        list.setItemCheck(row, table == CodeTable::Classes ? setup.ClassUsed(entry.number)
                                                          : setup.CategoryUsed(entry.number));
    }
}

void CFormDefEvent::FillClasses(const EventSetup& setup)
{
    // The fee goes in column 2 of each row FillTicked has made, looked up by the class number in
    // the row's data.
    FillTicked(IDC_CLASSES, CodeTable::Classes, setup);
    platform::Control list = item(IDC_CLASSES);
    for (int row = 0; row < list.count(); ++row)
        list.setItemText(row, 2, FeeText(setup.ClassFee(static_cast<int>(list.itemData(row)))));
}

void CFormDefEvent::FillSeries(EventSetup& setup)
{
    // The setup is taken non-const because GiveSeriesDefaultType is called before any series is
    // read.
    setup.GiveSeriesDefaultType();
    platform::Control list = item(IDC_SERIES);
    list.resetContent();
    // Series are numbered from 1 to SeriesCount, and each row's data is its number.
    for (int n = 1; n <= setup.SeriesCount(); ++n) {
        const int row = list.addItem(Number(n), n);
        list.setItemText(row, 1, setup.SeriesName(n));
        list.setItemText(row, 2, Number(setup.SeriesShots(n)));
    }
}

void CFormDefEvent::FillSubEvents(const EventSetup& setup)
{
    platform::Control list = item(IDC_SUB_EVENTS);
    list.resetContent();
    // Sub-events are numbered from 1 in the same way, and each row's data is k.
    for (int k = 1; k <= setup.SubEventCount(); ++k) {
        const int row = list.addItem(Number(k), k);
        list.setItemText(row, 1, setup.SubEvent(k).name);
    }
}

void CFormDefEvent::OnNameKillFocus()
{
    const std::string name = item(IDC_NAME).text();
    CDataEvent* event = EventObject();
    // Leaving the field with the name unchanged stores nothing. A new name is stored, a
    // REFRESH_EVENT is posted for the other forms, and LoadData runs, which also updates m_name.
    if (name == m_name || !event)
        return;
    EventSetup(Host().Competition(), *event).SetName(name);
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
    LoadData();
}

void CFormDefEvent::OnRankingRule()
{
    const int rule = item(IDC_RANKING_RULE).selection();
    CDataEvent* event = EventObject();
    // A selection of -1 means no rule is chosen, and then nothing is stored.
    if (rule < 0 || !event)
        return;
    EventSetup(Host().Competition(), *event).SetRankingRule(rule);
    LoadData();
}

void CFormDefEvent::OnShotCheck()
{
    const int check = item(IDC_SHOT_CHECK_NONE).selection();
    CDataEvent* event = EventObject();
    // Nothing is reloaded here. m_shotCheck is updated instead, so that another click on the same
    // radio stores nothing.
    if (check == m_shotCheck || check < 0 || !event)
        return;
    EventSetup(Host().Competition(), *event).SetShotCheck(check);
    m_shotCheck = check;
}

void CFormDefEvent::OnFlag(int id)
{
    CDataEvent* event = EventObject();
    // The form reloads only when SetFlag returns true.
    if (event && EventSetup(Host().Competition(), *event).SetFlag(FlagOf(id), item(id).check() != 0))
        LoadData();
}

void CFormDefEvent::OnTargetsChanged()
{
    CDataEvent* event = EventObject();
    // No range is taken before the first load, or while LoadData fills the fields.
    if (!m_loaded || !event)
        return;
    const TargetRange typed{item(IDC_FIRST_TARGET).number(), item(IDC_LAST_TARGET).number()};
    const TargetRange range = ClampTargets(typed);
    switch (EventSetup(Host().Competition(), *event).SetTargets(range)) {
    // A range that would leave shooters outside it is refused, and the fields return to the last
    // range shown.
    case TargetChange::Occupied:
        platform::MessageBox(TextRemoveShootersFirst(), {}, platform::MessageIcon::Exclamation);
        item(IDC_FIRST_TARGET).setNumber(m_targets.first);
        item(IDC_LAST_TARGET).setNumber(m_targets.last);
        return;
    // Nothing was stored. If ClampTargets changed what was typed, the fields show the clamped
    // range, so they never show a range the event does not have.
    case TargetChange::Unchanged:
        if (range != typed) {
            item(IDC_FIRST_TARGET).setNumber(range.first);
            item(IDC_LAST_TARGET).setNumber(range.last);
        }
        return;
    case TargetChange::Stored: break;
    }
    // The range was stored, and LoadData reads it back into m_targets.
    LoadData();
}

// The user's tick: the row's class or category takes part, or no longer.
void CFormDefEvent::OnTicked(int listId)
{
    platform::Control list = item(listId);
    const int row = list.notifiedRow();
    CDataEvent* event = EventObject();
    // The m_loaded check skips the check notifications that FillTicked's setItemCheck raises
    // during LoadData. Rows whose data is zero or less are ignored. No reload follows, since a
    // tick changes nothing else shown.
    if (!m_loaded || row < 0 || list.itemData(row) <= 0 || !event)
        return;
    EventSetup setup(Host().Competition(), *event);
    const int code = static_cast<int>(list.itemData(row));
    if (listId == IDC_CLASSES)
        setup.SetClassUsed(code, list.itemCheck(row));
    else
        setup.SetCategoryUsed(code, list.itemCheck(row));
}

void CFormDefEvent::OnClassFee()
{
    platform::Control list = item(IDC_CLASSES);
    const int row = list.notifiedRow();
    CDataEvent* event = EventObject();
    // A double click that hits no row, or comes with no event, only beeps.
    if (row < 0 || !event) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
        return;
    }
    const int cls = static_cast<int>(list.itemData(row));
    EventSetup setup(Host().Competition(), *event);
    const CodeEntry shown = ReadCodeEntry(Host().Competition().Comp(), CodeTable::Classes, cls);
    CDlgEditFields dlg(this);
    dlg.m_caption = "Klasser";
    dlg.m_label = {"Klasse", "Beskrivelse", "Innskudd", "", ""};
    dlg.m_value = {shown.code, shown.text, FeeText(setup.ClassFee(cls)), "", ""};
    // The dialog shows the class's code and text but cannot change them. The fee and the two
    // unused fields can be edited.
    dlg.m_enabled = {0, 0, 1, 1, 1};
    if (dlg.DoModal() != platform::IDOK)
        return;
    // The typed fee is read back with ParseScaled at scale 2, to match the hundredths that FeeText
    // prints. Cancel leaves the fee as it was.
    setup.SetClassFee(cls, CTextUtil::ParseScaled(dlg.m_value[2], 2));
    LoadData();
}

void CFormDefEvent::OnSeries()
{
    CDataEvent* event = EventObject();
    if (!event)
        return;
    EventSetup setup(Host().Competition(), *event);
    platform::Control list = item(IDC_SERIES);
    const int count = setup.SeriesCount();
    const int row = list.notifiedRow();
    // A click on a row edits that series. A click past the rows, or with no series at all, makes a
    // new one: with 3 series, n is 4.
    const int n = row >= 0 && count > 0 ? static_cast<int>(list.itemData(row)) : count + 1;
    // A stored type below 0 means the series has none yet.
    const int stored = setup.StoredSeriesType(n);
    CDlgSeries dlg(this);
    dlg.m_caption = "Skyteprogram";
    dlg.m_numberLabel = "Nr";
    dlg.m_nameLabel = "Navn";
    dlg.m_shotsLabel = "Ant";
    dlg.m_valueSystemLabel = "Verdisystem";
    dlg.m_number = Number(n);
    dlg.m_name = setup.SeriesName(n);
    dlg.m_shots = setup.SeriesShots(n);
    // A new series starts from the event's default value system.
    dlg.m_valueSystem = stored >= 0 ? stored : setup.DefaultSeriesType();
    if (dlg.DoModal() == platform::IDOK)
        setup.StoreSeries({.number = n, .count = count, .name = dlg.m_name, .shots = dlg.m_shots,
                           .valueSystem = dlg.m_valueSystem, .storedValueSystem = stored});
    // The form reloads whether the dialog was confirmed or cancelled.
    LoadData();
}

void CFormDefEvent::OnSubEvent()
{
    CDataEvent* event = EventObject();
    if (!event)
        return;
    CCompetition& comp = Host().Competition();
    EventSetup setup(comp, *event);
    platform::Control list = item(IDC_SUB_EVENTS);
    const int count = setup.SubEventCount();
    const int row = list.notifiedRow();
    // k is chosen as n is in OnSeries: the clicked sub-event, or count + 1 for a new one.
    const int k = row >= 0 && count > 0 ? static_cast<int>(list.itemData(row)) : count + 1;
    const SubEventFields shown = setup.SubEvent(k);
    CDlgSubEvent dlg(comp, Event(), this);
    dlg.m_caption = "Del\xF8velse";
    dlg.m_labels = {"Nr.", "Del\xF8velse", "Best\xE5r av", "Inkluder startsum", "Ta med i stevneoppgj\xF8r"};
    dlg.m_number = Number(k);
    dlg.m_name = shown.name;
    dlg.m_code = shown.code;
    dlg.m_settlement = shown.settlement;
    if (dlg.DoModal() == platform::IDOK)
        setup.StoreSubEvent(k, {.name = dlg.m_name, .code = dlg.m_code, .settlement = dlg.m_settlement});
    LoadData();
}

void CFormDefEvent::OnDeleteEvent()
{
    std::string refusal;
    // A nonzero result means the competition refused the deletion and wrote its reason into
    // refusal, which is shown. Nothing is reloaded here; the posted refresh redraws the forms.
    if (Host().Competition().DeleteEvent(Event(), refusal) != 0) {
        platform::MessageBox(refusal, {}, platform::MessageIcon::Exclamation);
        return;
    }
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
}

void CFormDefEvent::OnNewDay()
{
    if (CDataEvent* event = EventObject()) {
        // An event holds 999 days; a 1000th is refused with a beep.
        if (const int day = EventSchedule(Host().Competition(), *event).AddDay(event->NextDayDate()); day != 0)
            Host().Competition().context[kCtxDay] = day;
        else
            platform::CurrentPrompter().Beep(platform::BeepKind::Stop);
    }
    // The refresh is posted even when the day was refused.
    Host().PostRefresh(GetFormId(), REFRESH_EVENT);
}

// The four lists stand side by side under their labels, 5 pixels apart,
// and reach down to the form's bottom; each gets its share of the width.
void CFormDefEvent::OnSize(int cx, int cy) { ArrangeLists(cx); }

QSize CFormDefEvent::sizeHint() const
{
    // The form grows by whatever more height the class list needs to show all its rows, measured
    // with row 0's height. With 10 rows of 18 px, a 20 px header and 1 px frames, the list needs
    // 202 px; if its own hint is 150, the form gets 52 px more. With no rows, the base hint
    // stands.
    QSize size = CResForm::sizeHint();
    auto* list = static_cast<QTreeWidget*>(const_cast<CFormDefEvent*>(this)->item(IDC_CLASSES).widget());
    const int rows = list->topLevelItemCount();
    if (rows == 0)
        return size;
    const int needs = 2 * list->frameWidth() + list->header()->sizeHint().height() +
                      rows * list->sizeHintForRow(0) +
                      (list->horizontalScrollBar()->isVisible() ? list->horizontalScrollBar()->height() : 0);
    size.rheight() += std::max(0, needs - list->sizeHint().height());
    return size;
}

void CFormDefEvent::PlaceListsInARow()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // Nothing is moved unless the form's layout is a grid.
    if (!grid)
        return;
    m_lists = new QGridLayout;
    m_lists->setHorizontalSpacing(kListGap);
    for (int i = 0; i < kEventLists; ++i) {
        QWidget* label = item(kListLabels[i]).widget();
        QWidget* list = item(kLists[i]).widget();
        grid->removeWidget(label);
        grid->removeWidget(list);
        // Labels go in the nested grid's row 0 and lists in row 1, one column per list.
        m_lists->addWidget(label, 0, i);
        m_lists->addWidget(list, 1, i);
        // The width is the share ArrangeLists gives, not the list's own wish.
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    }
    // Only the lists' row stretches, inside the nested grid and in the form's grid, so all spare
    // height goes to the lists. The form's grid takes over m_lists through addLayout.
    m_lists->setRowStretch(1, 1);
    grid->addLayout(m_lists, kListsRow, 0, 1, grid->columnCount());
    grid->setRowStretch(kListsRow, 1);
    for (int row = 0; row < grid->rowCount(); ++row)
        if (row != kListsRow)
            grid->setRowStretch(row, 0);
}

void CFormDefEvent::ArrangeLists(int cx)
{
    // Before the constructor has built the row of lists there is nothing to arrange.
    if (!m_lists)
        return;
    const QMargins margins = layout()->contentsMargins();
    // The width the lists share is cx less the layout's side margins and the three gaps between
    // them: with cx 800 and margins of 9, room is 800 - 18 - 15 = 767.
    const int room = cx - margins.left() - margins.right() - (kEventLists - 1) * kListGap;
    // Each list's name or description column gives way where the room is
    // short, down to what its heading and texts need, so that the numbers
    // beside it (the fee, the shots) stay in sight.
    std::array<ListWish, kEventLists> wishes{};
    std::array<int, kEventLists> fixed{};
    std::array<std::pair<int, int>, kEventLists> giveWay{};  // least, full
    for (int i = 0; i < kEventLists; ++i) {
        auto* list = static_cast<QTreeWidget*>(item(kLists[i]).widget());
        // Until SetUp has inserted the columns, column 1 does not exist and nothing is arranged.
        if (list->columnCount() <= kGiveWayColumn)
            return;
        // The fixed part is the frames, a vertical scroll bar when one shows, and every shown
        // column except column 1.
        fixed[i] = 2 * list->frameWidth() +
                   (list->verticalScrollBar()->isVisible() ? list->verticalScrollBar()->width() : 0);
        for (int c = 0; c < list->columnCount(); ++c)
            if (c != kGiveWayColumn && !list->isColumnHidden(c))
                fixed[i] += list->columnWidth(c);
        const int least = TextColumnNeeds(list, kGiveWayColumn);
        const int full = std::max(least, platform::ScaledWidth(list, kFormDefEventColumns[kGiveWayOf[i]].width));
        giveWay[i] = {least, full};
        // Each list's wish is its width with column 1 at full width, then at its least.
        wishes[i] = {fixed[i] + full, fixed[i] + least};
    }
    const std::array<int, kEventLists> widths = EventListWidths(room, wishes);
    for (int i = 0; i < kEventLists; ++i) {
        auto* list = static_cast<QTreeWidget*>(item(kLists[i]).widget());
        // Column 1 gets what EventListWidths gave the list, less the fixed part, kept between its
        // least and full widths: with fixed 120, least 60 and full 100, a width of 150 still gives
        // column 1 60 px.
        list->setColumnWidth(kGiveWayColumn, std::clamp(widths[i] - fixed[i], giveWay[i].first, giveWay[i].second));
        // The column stretch in the nested grid follows the same widths, at least 1, so the grid
        // shares the width between the lists in the same proportions.
        m_lists->setColumnStretch(i, std::max(widths[i], 1));
    }
}

}  // namespace results
