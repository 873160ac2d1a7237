/*
 * Drives the list and report form: sixteen kind radios, up to six variant radios, relay and target
 * ranges, option boxes and three checkable choice lists, shown or hidden by the chosen kind.
 * LoadData reads the user's settings and asks ChooseKinds which kinds are enabled; the kind goes
 * into context[kCtxReportSel], and ArrangeForKind shows that kind's boxes, fills the lists and
 * presets the ranges. View and print gather the controls into ReportChoices, fill the host's
 * shared ListRequest through FillReportRequest and hand it to the host's list maker. The series
 * list's ticks are kept in the context, keyed by kind and event, and come back on a return to the
 * same pair.
 */
#include "results/ui/forms/FormReport.h"

#include "foundation/files/ConfigItem.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WaitCursor.h"
#include "results/changes/CompetitionSetup.h"
#include "results/data/Competition.h"
#include "results/data/CompetitionItems.h"
#include "results/data/EventItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/DataList.h"
#include "results/screens/frame/FormIds.h"
#include "results/screens/reports/ReportFileName.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStyle>

#include <algorithm>
#include <array>
#include <string>

namespace results {
namespace {

using platform::ControlKind;

// k runs 0..15: rows 0..7 in column 0, then 8..15 in column 1 (k = 10 lands at row 2, column 1).
// All start hidden; only k = 0 carries CS_GROUP, so the sixteen radios form one group.
constexpr platform::ControlTemplate Kind(int k)
{
    return {.id = CFormReport::IDC_KIND_FIRST + k, .kind = ControlKind::Radio, .row = k % 8, .col = k / 8,
            .style = platform::CS_HIDDEN | (k == 0 ? platform::CS_GROUP : 0u)};
}
// Under the ranges and the font size, where the kinds with choice lists
// leave room (the black target box of the graphic cards and the boxes below
// never show with them): a column of their own beside the kinds would widen
// the form past the pane at the window's first size.
constexpr platform::ControlTemplate Variant(int v)
{
    // v = 2 lands at row 8, columns 3..5; every variant starts hidden until FillChoiceLists
    // captions and shows it.
    return {.id = CFormReport::IDC_VARIANT_FIRST + v, .kind = ControlKind::Radio, .row = 6 + v, .col = 3, .colSpan = 3,
            .style = platform::CS_HIDDEN | (v == 0 ? platform::CS_GROUP : 0u)};
}
constexpr platform::ControlTemplate Label(int id, int row, int col)
{
    return {.id = id, .kind = ControlKind::Static, .row = row, .col = col};
}
constexpr platform::ControlTemplate Number(int id, int row, int col)
{
    // A number edit of at most 3 characters, enough for the largest spin value 999.
    return {.id = id, .kind = ControlKind::Edit, .row = row, .col = col, .style = platform::CS_NUMBER, .limit = 3};
}
constexpr platform::ControlTemplate Spin(int id, int buddy, int row, int col, int max)
{
    // A spin over 1..max tied to the edit `buddy`; the font spin is written out apart for its
    // range 8..16.
    return {.id = id, .kind = ControlKind::Spin, .row = row, .col = col, .buddy = buddy, .min = 1, .max = max};
}
// By default a box starts at column 0 and spans 10 columns, the width of the grid.
constexpr platform::ControlTemplate Box(int id, int row, int col = 0, int span = 10)
{
    return {.id = id, .kind = ControlKind::Check, .row = row, .col = col, .colSpan = span,
            .style = platform::CS_HIDDEN};
}
// The output buttons stack in column 7, spanning two columns, one per row.
constexpr platform::ControlTemplate Button(int id, int row)
{
    return {.id = id, .kind = ControlKind::Button, .row = row, .col = 7, .colSpan = 2};
}
constexpr platform::ControlTemplate ChoiceList(int id, int col, int span)
{
    // The lists share row 12 and stretch into the form's spare room; each row has a tick box.
    return {.id = id, .kind = ControlKind::ListView, .row = 12, .col = col, .colSpan = span,
            .style = platform::CS_CHECKBOXES | platform::CS_STRETCH | platform::CS_HIDDEN};
}

// The ranges fill rows 0..5 of columns 3..5 as label, edit and spin, beside the kind radios of
// columns 0 and 1 and before the buttons of column 7.
const platform::ControlTemplate kFormReportControls[] = {
    Kind(0), Kind(1), Kind(2), Kind(3), Kind(4), Kind(5), Kind(6), Kind(7),
    Kind(8), Kind(9), Kind(10), Kind(11), Kind(12), Kind(13), Kind(14), Kind(15),
    Variant(0), Variant(1), Variant(2), Variant(3), Variant(4), Variant(5),
    Label(CFormReport::IDC_FROM_RELAY_LABEL, 0, 3), Number(CFormReport::IDC_FROM_RELAY, 0, 4),
    Spin(CFormReport::IDC_FROM_RELAY_SPIN, CFormReport::IDC_FROM_RELAY, 0, 5, 99),
    Label(CFormReport::IDC_TO_RELAY_LABEL, 1, 3), Number(CFormReport::IDC_TO_RELAY, 1, 4),
    Spin(CFormReport::IDC_TO_RELAY_SPIN, CFormReport::IDC_TO_RELAY, 1, 5, 999),
    Label(CFormReport::IDC_FROM_TARGET_LABEL, 2, 3), Number(CFormReport::IDC_FROM_TARGET, 2, 4),
    Spin(CFormReport::IDC_FROM_TARGET_SPIN, CFormReport::IDC_FROM_TARGET, 2, 5, 99),
    Label(CFormReport::IDC_TO_TARGET_LABEL, 3, 3), Number(CFormReport::IDC_TO_TARGET, 3, 4),
    Spin(CFormReport::IDC_TO_TARGET_SPIN, CFormReport::IDC_TO_TARGET, 3, 5, 99),
    Label(CFormReport::IDC_SERIES_PAGE_LABEL, 4, 3), Number(CFormReport::IDC_SERIES_PAGE, 4, 4),
    Spin(CFormReport::IDC_SERIES_PAGE_SPIN, CFormReport::IDC_SERIES_PAGE, 4, 5, 20),
    Label(CFormReport::IDC_FONT_LABEL, 5, 3), Number(CFormReport::IDC_FONT_SIZE, 5, 4),
    {.id = CFormReport::IDC_FONT_SPIN, .kind = ControlKind::Spin, .row = 5, .col = 5, .buddy = CFormReport::IDC_FONT_SIZE, .min = 8,
     .max = 16},
    Button(CFormReport::IDC_VIEW, 0), Button(CFormReport::IDC_PRINT, 1), Button(CFormReport::IDC_FILE, 2), Button(CFormReport::IDC_CHECK_DATA, 3),
    {.id = CFormReport::IDC_COMMON_LIST, .kind = ControlKind::Check, .row = 4, .col = 7, .colSpan = 2,
     .style = platform::CS_HIDDEN},
    Box(CFormReport::IDC_BLACK_TARGET, 6, 3, 3),
    Box(CFormReport::IDC_SPLIT, 8), Box(CFormReport::IDC_EMAIL, 9), Box(CFormReport::IDC_COMPLETE_FINAL, 10), Box(CFormReport::IDC_RESULT_FIELDS, 10),
    Box(CFormReport::IDC_TIME_PROTEST, 11),
    ChoiceList(CFormReport::IDC_SERIES_LIST, 0, 4), ChoiceList(CFormReport::IDC_CLASS_LIST, 4, 3), ChoiceList(CFormReport::IDC_LETTER_LIST, 7, 3),
};
const platform::DialogTemplate kFormReportTemplate{.id = CFormReport::IDD, .cx = 390, .cy = 227, .controls = kFormReportControls};
const platform::TemplateListing kFormReportListed{kFormReportTemplate, __FILE__};

// Captions the form sets when it opens.
constexpr std::pair<int, int> kCaptions[] = {
    {CFormReport::IDC_FROM_RELAY_LABEL, 16100}, {CFormReport::IDC_TO_RELAY_LABEL, 16101}, {CFormReport::IDC_FROM_TARGET_LABEL, 16102},
    {CFormReport::IDC_TO_TARGET_LABEL, 16103},  {CFormReport::IDC_VIEW, 16104},           {CFormReport::IDC_PRINT, 16105},
    {CFormReport::IDC_FILE, 16106},             {CFormReport::IDC_SERIES_PAGE_LABEL, 16107}, {CFormReport::IDC_BLACK_TARGET, 16108},
    {CFormReport::IDC_COMMON_LIST, 16117},      {CFormReport::IDC_CHECK_DATA, 16118},      {CFormReport::IDC_COMPLETE_FINAL, 16222},
    {CFormReport::IDC_RESULT_FIELDS, 16283},    {CFormReport::IDC_FONT_LABEL, 16290},      {CFormReport::IDC_TIME_PROTEST, 16294},
};

// The boxes a kind may show; ArrangeForKind starts with all of them hidden.
constexpr int kOptionBoxes[] = {CFormReport::IDC_SERIES_PAGE_LABEL, CFormReport::IDC_SERIES_PAGE, CFormReport::IDC_SERIES_PAGE_SPIN,
                                CFormReport::IDC_BLACK_TARGET,      CFormReport::IDC_SPLIT,       CFormReport::IDC_EMAIL,
                                CFormReport::IDC_COMPLETE_FINAL,    CFormReport::IDC_RESULT_FIELDS, CFormReport::IDC_TIME_PROTEST};

// Shown or hidden as one block by ShowRanges, after the kind's relay flag; the target controls
// below follow its target flag.
constexpr int kRelayControls[] = {CFormReport::IDC_FROM_RELAY_LABEL, CFormReport::IDC_FROM_RELAY,     CFormReport::IDC_FROM_RELAY_SPIN,
                                  CFormReport::IDC_TO_RELAY_LABEL,   CFormReport::IDC_TO_RELAY,       CFormReport::IDC_TO_RELAY_SPIN};
constexpr int kTargetControls[] = {CFormReport::IDC_FROM_TARGET_LABEL, CFormReport::IDC_FROM_TARGET, CFormReport::IDC_FROM_TARGET_SPIN,
                                   CFormReport::IDC_TO_TARGET_LABEL,   CFormReport::IDC_TO_TARGET,   CFormReport::IDC_TO_TARGET_SPIN};
// Emptied, shown and hidden together, and each toggles its ticks on a header click.
constexpr int kChoiceLists[] = {CFormReport::IDC_SERIES_LIST, CFormReport::IDC_CLASS_LIST, CFormReport::IDC_LETTER_LIST};

// The width of every column inserted into the choice lists.
constexpr int kListColumnWidth = 115;

// The narrowest line a box's text is broken to.
constexpr int kLeastLine = 120;

// Where a box keeps its text before it was broken into lines.
constexpr const char* kWholeText = "bvWholeText";

// The text in lines no wider than `width`, broken between words; a word
// wider than that stands on a line of its own.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    // Words are split on single spaces with empty pieces dropped, so runs of spaces collapse. A
    // line is closed only when it holds a word and the next word would push it past width;
    // example: when "a b" fits but "a b c" does not, the result is "a b\nc". An empty text gives
    // an empty string.
    QString lines, line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines += line + QLatin1Char('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line has no newline after it.
    return lines + line;
}
// The ticked rows of the first list are kept as bits of one context value.
constexpr int kKeptRows = 31;
// The kept ticks' key is kind + 16 × event, so each event owns 16 slots (event 3, kind 5 gives
// 53); the assert keeps every kind inside its event's slots.
constexpr int kKindsPerEvent = 16;
static_assert(kListKindCount <= kKindsPerEvent);
// The font size OnView and OnPrint leave in the shared request after every attempt at a list.
constexpr int kFontSizeAfterList = 12;

int Bit(bool on) { return on ? 1 : 0; }

}  // namespace

// m_request is taken from the host now because the destructor may run without a frame to ask.
CFormReport::CFormReport(FormHost& host, QWidget* parent)
    : CResForm(kFormReportTemplate, host, parent), m_request(host.ListsRequest())
{
    // Only the first kListKindCount radios get a handler; any radio past them is never wired.
    for (int k = 0; k < kListKindCount; ++k)
        OnClick(IDC_KIND_FIRST + k, [this, k] { OnKind(k); });
    for (int id : kChoiceLists)
        OnNotify(platform::Notify::HeaderClick, id, [this, id] { OnHeaderClick(id); });
    // Only the series list's ticks are kept; class and letter ticks start afresh with each fill.
    OnNotify(platform::Notify::CheckChange, IDC_SERIES_LIST, [this] { KeepTickedLists(); });
    OnKillFocus(IDC_SERIES_PAGE, [this] { OnSeriesPageKillFocus(); });
    OnKillFocus(IDC_FONT_SIZE, [this] { OnFontKillFocus(); });
    OnClick(IDC_BLACK_TARGET, [this] { OnBlackTarget(); });
    OnClick(IDC_VIEW, [this] { OnView(); });
    OnClick(IDC_PRINT, [this] { OnPrint(); });
    OnClick(IDC_FILE, [this] { m_toFile.Run(); });
    OnClick(IDC_CHECK_DATA, [this] { Host().OpenVerifyDialog(); });
    // The longest range label breaks between its words rather than widen
    // the column of the ranges.
    static_cast<QLabel*>(item(IDC_SERIES_PAGE_LABEL).widget())->setWordWrap(true);
}

// The frame may be gone already: Qt deletes a pane's forms after the
// frame's own destructor has run. The program's request outlives them both.
CFormReport::~CFormReport()
{
    // Both filters are emptied through m_request, not through Host().
    m_request.seriesFilter.clear();
    m_request.classFilter.clear();
}

int CFormReport::EventNumber() { return Host().Competition().context[kCtxEvent]; }

// Only numbers 1..EVENT_TEAMS − 1 name an event object here; 0, EVENT_TEAMS and above give null.
// Place and ShowRanges test the same range.
CDataEvent* CFormReport::Event()
{
    const int n = EventNumber();
    return n > 0 && n < EVENT_TEAMS ? Host().Competition().GetEvent(n) : nullptr;
}

ReportPlace CFormReport::Place()
{
    CCompetition& comp = Host().Competition();
    const int event = EventNumber();
    // The event type comes from the exchange settings only for such an event; otherwise it is 0.
    const int exchType = event > 0 && event < EVENT_TEAMS ? ::ReadItem(comp.Exch(), ExchItems::EventType(event)) : 0;
    return {comp.context[kCtxTreeLevel], event, exchType};
}

// atoi reads leading digits: "12x" gives 12, and an empty or non-numeric text gives 0.
int CFormReport::Number(int id) const { return std::atoi(item(id).text().c_str()); }
void CFormReport::SetNumber(int id, int value) { item(id).setText(std::to_string(value)); }

void CFormReport::ShowBox(int id, bool on)
{
    item(id).show(on);
}

// The whole text is kept as a property and the box emptied, so the following wrap always differs
// from the box's text and writes its lines.
void CFormReport::SetWrappedText(int id, const std::string& text)
{
    auto* box = static_cast<QCheckBox*>(item(id).widget());
    box->setProperty(kWholeText, platform::ToQt(text));
    box->setText(QString());
    WrapBoxTexts();
}

// Every resize breaks the two box texts again for the new room.
void CFormReport::OnSize(int, int) { WrapBoxTexts(); }

// The split and e-mail boxes explain themselves in a sentence or two: they
// break between words where the pane ends rather than widen the form past
// it, which would hide the output buttons at the window's first size.
void CFormReport::WrapBoxTexts()
{
    // The room the pane gives, whatever width the form has now.
    const int room = (parentWidget() ? parentWidget()->width() : width()) - layout()->contentsMargins().left() -
                     layout()->contentsMargins().right();
    // A box whose whole text was never set is skipped and keeps whatever it shows.
    for (int id : {IDC_SPLIT, IDC_EMAIL}) {
        auto* box = static_cast<QCheckBox*>(item(id).widget());
        const QString whole = box->property(kWholeText).toString();
        if (whole.isEmpty())
            continue;
        QStyle* style = box->style();
        // The text's room is the pane's room less the tick indicator and its gap to the text.
        int textRoom = room - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        // The box's own margins come on top of its text: narrower lines
        // until the box fits, but never narrower than a few words.
        for (;;) {
            const QString wrapped = WrapToWidth(whole, box->fontMetrics(), textRoom);
            if (wrapped != box->text())
                box->setText(wrapped);
            // The loop stops once the box's own size hint fits the pane, or after the first try
            // below kLeastLine. Example: with a first textRoom of 281, the tries go 281, 277, 273
            // and on until the box fits.
            if (box->sizeHint().width() <= room || textRoom < kLeastLine)
                break;
            textRoom -= 4;
        }
    }
}

// Runs only while the form id is FORMID_NONE. Ranges start at 1, the first variant is ticked and
// the font size comes from the competition's setup before LoadData runs.
void CFormReport::OnInitialUpdate()
{
    CResForm::OnInitialUpdate();
    if (GetFormId() != FORMID_NONE)
        return;
    for (const auto& [id, text] : kCaptions)
        item(id).setText(ResString(text));
    for (int id : {IDC_FROM_RELAY, IDC_TO_RELAY, IDC_FROM_TARGET, IDC_TO_TARGET})
        SetNumber(id, 1);
    item(IDC_VARIANT_FIRST).setCheck(1);
    SetNumber(IDC_FONT_SIZE, CompetitionSetup(Host().Competition()).ListFontSize());
    // The columns must exist before FillChoiceLists writes column headers and column-1 texts.
    item(IDC_SERIES_LIST).insertColumn(0, ResString(16116), kListColumnWidth);
    // The second column carries the classes of a prize list; empty for the other kinds.
    item(IDC_SERIES_LIST).insertColumn(1, "", kListColumnWidth);
    item(IDC_CLASS_LIST).insertColumn(0, ResString(IDS_RESULT_CLASS), kListColumnWidth);
    item(IDC_LETTER_LIST).insertColumn(0, ResString(16115), kListColumnWidth);
    LoadData();
}

// A kind radio whose caption is empty is hidden. ChooseKinds gets the place and the last choice
// and returns the kind to select, which is written back to the context, so a choice ChooseKinds
// replaced does not come back.
void CFormReport::LoadData()
{
    CCompetition& comp = Host().Competition();
    SetNumber(IDC_SERIES_PAGE, ReadSeriesPerPage(comp.User()));
    item(IDC_BLACK_TARGET).setCheck(ReadBlackTarget(comp.User()));
    const KindChoice choice = ChooseKinds(Place(), comp.context[kCtxReportSel]);
    for (int k = 0; k < kListKindCount; ++k) {
        platform::Control radio = item(IDC_KIND_FIRST + k);
        const std::string caption = ResString(16200 + k);
        radio.show(!caption.empty());
        radio.setText(caption);
        radio.enable(choice.enabled[k]);
    }
    comp.context[kCtxReportSel] = choice.kind;
    m_kind = choice.kind;
    item(IDC_KIND_FIRST + m_kind).setCheck(1);
    ArrangeForKind();
}

// Storing the kind in the context makes LoadData start from it the next time.
void CFormReport::OnKind(int kind)
{
    m_kind = kind;
    Host().Competition().context[kCtxReportSel] = kind;
    ArrangeForKind();
}

// All option boxes are hidden and the split and e-mail ticks cleared before the kind's own boxes
// show, so no tick carries over from another kind. The result type is 0 without an event.
void CFormReport::ArrangeForKind()
{
    CCompetition& comp = Host().Competition();
    // The ranking rule is the event's own setting, in Event%d.bvc.
    CDataEvent* event = Event();
    const int resultType = event ? ::ReadItem(event->Settings(), EventItems::ResultType(EventNumber())) : 0;
    const KindArrangement a = results::ArrangeForKind(m_kind, comp.orgType, resultType);
    item(IDC_VIEW).enable(a.view);
    item(IDC_PRINT).enable(a.print);
    item(IDC_FILE).enable(a.file);
    for (int id : kOptionBoxes)
        ShowBox(id, false);
    item(IDC_SPLIT).setCheck(0);
    item(IDC_EMAIL).setCheck(0);
    for (int id : a.shown)
        ShowBox(id, true);
    if (a.splitText)
        SetWrappedText(IDC_SPLIT, ResString(a.splitText));
    if (a.emailText)
        SetWrappedText(IDC_EMAIL, ResString(a.emailText));
    FillChoiceLists(a.lists);
    ShowRanges(a.relays, a.targets, a.wholeRelayRange);
}

// The relay preset comes from the current relay's number in the event settings, 1 without an
// event; the whole-range case gives 1..999. Targets come from the event's first and last target,
// 1..1 for no event.
void CFormReport::ShowRanges(bool relays, bool targets, bool wholeRelayRange)
{
    CCompetition& comp = Host().Competition();
    const ReportPlace place = Place();
    int relayNumber = 1;
    if (CDataEvent* event = Event())
        relayNumber = ::ReadItem(event->Settings(), EventItems::RelayNumber(comp.context[kCtxRelay]));
    const NumberRange r = wholeRelayRange ? NumberRange{1, 999} : RelayPreset(place, relayNumber, relays);
    SetNumber(IDC_FROM_RELAY, r.first);
    SetNumber(IDC_TO_RELAY, r.last);
    NumberRange eventTargets{1, 1};
    if (place.event > 0 && place.event < EVENT_TEAMS)
        eventTargets = {::ReadItem(comp.Comp(), CompItems::EventFirstTarget(place.event)),
                        ::ReadItem(comp.Comp(), CompItems::EventLastTarget(place.event))};
    const NumberRange t = TargetPreset(place, eventTargets);
    SetNumber(IDC_FROM_TARGET, t.first);
    SetNumber(IDC_TO_TARGET, t.last);
    // Example: targets 5..12 limit both spins to 5..12; a preset of 1..1 leaves the spins' ranges
    // as they were.
    if (t.first != 1 || t.last != 1) {
        item(IDC_FROM_TARGET_SPIN).setRange(t.first, t.last);
        item(IDC_TO_TARGET_SPIN).setRange(t.first, t.last);
    }
    for (int id : kRelayControls)
        item(id).show(relays);
    for (int id : kTargetControls)
        item(id).show(targets);
}

// Each call empties all three lists and column 1's header. A variant shows only below
// kCaptionedVariants, and only when the lists show or the kind is kListTeamShooting. Without
// lists, the lists and the common box are hidden; without an event the lists show empty.
void CFormReport::FillChoiceLists(bool shown)
{
    for (int id : kChoiceLists)
        item(id).resetContent();
    item(IDC_SERIES_LIST).setColumnHeader(1, "");
    for (int v = 0; v < kVariants; ++v) {
        platform::Control radio = item(IDC_VARIANT_FIRST + v);
        const bool captioned = v < kCaptionedVariants && (shown || m_kind == kListTeamShooting);
        if (captioned)
            radio.setText(ResString(16150 + v));
        radio.show(captioned);
    }
    if (!shown) {
        for (int id : kChoiceLists)
            item(id).show(false);
        item(IDC_COMMON_LIST).show(false);
        return;
    }
    item(IDC_SERIES_LIST).show(true);
    item(IDC_CLASS_LIST).show(m_kind != kListResultsCombined);
    item(IDC_LETTER_LIST).show(true);
    item(IDC_COMMON_LIST).show(m_kind == kListOtherLists);
    CDataEvent* event = Event();
    if (m_kind == kListResultsByClass) {
        item(IDC_CLASS_LIST).setColumnHeader(0, ResString(16119));
        item(IDC_SERIES_LIST).setColumnHeader(1, "For hver klasse");
    } else if (m_kind == kListOtherLists) {
        item(IDC_CLASS_LIST).setColumnHeader(0, ResString(IDS_RESULT_CLASS));
    }
    if (!event)
        return;
    if (m_kind == kListOtherLists)
        FillOtherLists(*event);
    else
        FillResultLists(*event, m_kind == kListResultsCombined);
    // Letters and the kept ticks come last: TickKeptLists needs the series rows in place.
    FillLetters();
    TickKeptLists();
}

int CFormReport::TickedListsKey() { return m_kind + kKindsPerEvent * EventNumber(); }

// Only the first 31 rows are kept, one bit each: ticks on rows 0 and 2 store 5. The key is stored
// beside them, so the bits belong to one kind and event.
void CFormReport::KeepTickedLists()
{
    platform::Control series = item(IDC_SERIES_LIST);
    int rows = 0;
    for (int row = 0; row < std::min(series.count(), kKeptRows); ++row)
        if (series.itemCheck(row))
            rows |= 1 << row;
    auto& context = Host().Competition().context;
    context[kCtxReportLists] = rows;
    context[kCtxReportListsOf] = TickedListsKey();
}

// Applies the bits only when the stored key matches; it ticks rows and never unticks, on a list
// just filled without ticks.
void CFormReport::TickKeptLists()
{
    const auto& context = Host().Competition().context;
    if (context[kCtxReportListsOf] != TickedListsKey())
        return;
    platform::Control series = item(IDC_SERIES_LIST);
    for (int row = 0; row < std::min(series.count(), kKeptRows); ++row)
        if (context[kCtxReportLists] & (1 << row))
            series.setItemCheck(row, true);
}

// The prize settings are refreshed and the event's card loaded before they are read. For combined
// lists a row holds each named group, with its group number as data, and the class list stays
// empty.
void CFormReport::FillResultLists(CDataEvent& event, bool combined)
{
    const int n = EventNumber();
    CCompetition& comp = Host().Competition();
    event.Prizes().Refresh();
    event.Card().LoadEvent(n);
    platform::Control series = item(IDC_SERIES_LIST);
    CBVConfig& prizes = event.Prizes();
    if (combined) {
        const int lists = IndexCount(::ReadItem(prizes, PrizeItems::kGroupCount));
        for (int g = 1; g <= lists; ++g) {
            const std::string name = ::ReadItem(prizes, PrizeItems::GroupName(g));
            if (!name.empty())
                series.addItem(name, g);
        }
        return;
    }
    const int lists = IndexCount(::ReadItem(prizes, PrizeItems::kClassCount));
    for (int p = 1; p <= lists; ++p) {
        const int source = ::ReadItem(prizes, PrizeItems::ClassSource(p));
        if (source == 0)
            continue;
        // The low byte picks the sub-event: kSubEventSource | 3 names sub-event 3; a source
        // without the bit is a series number.
        const std::string name =
            source & kSubEventSource
                ? ::ReadItem(event.Settings(), EventItems::SubEventName(source & 0xFF))
                : ::ReadItem(event.Settings(), EventItems::SeriesName(source));
        const int row = series.addItem(name, p);
        series.setItemText(row, 1, comp.ClassListText(::ReadItem(prizes, PrizeItems::ClassClasses(p))));
    }
    platform::Control classes = item(IDC_CLASS_LIST);
    const int count = IndexCount(::ReadItem(comp.Comp(), CompItems::kClassCount));
    // Only named classes the event uses are listed, each ticked from the start.
    for (int i = 1; i <= count; ++i) {
        const std::string name = ::ReadItem(comp.Comp(), CompItems::ClassName(i));
        if (name.empty() || ::ReadItem(event.Settings(), EventItems::ClassUsed(i)) == 0)
            continue;
        classes.setItemCheck(classes.addItem(name, i), true);
    }
}

// All named classes are listed, unticked. Series and sub-events share the series list: series
// carry their number, sub-events kSubEventSource | k, the same bit FillResultLists tests.
void CFormReport::FillOtherLists(CDataEvent& event)
{
    CCompetition& comp = Host().Competition();
    const int n = EventNumber();
    platform::Control classes = item(IDC_CLASS_LIST);
    const int count = IndexCount(::ReadItem(comp.Comp(), CompItems::kClassCount));
    for (int i = 1; i <= count; ++i) {
        const std::string name = ::ReadItem(comp.Comp(), CompItems::ClassName(i));
        if (!name.empty())
            classes.addItem(name, i);
    }
    platform::Control series = item(IDC_SERIES_LIST);
    const int seriesCount = IndexCount(::ReadItem(comp.Comp(), CompItems::EventSeries(n)));
    for (int s = 1; s <= seriesCount; ++s) {
        const std::string name = ::ReadItem(event.Settings(), EventItems::SeriesName(s));
        if (!name.empty())
            series.addItem(name, s);
    }
    const int subCount = IndexCount(::ReadItem(comp.Comp(), CompItems::EventSubEvents(n)));
    for (int k = 1; k <= subCount; ++k) {
        const std::string name = ::ReadItem(event.Settings(), EventItems::SubEventName(k));
        if (!name.empty())
            series.addItem(name, kSubEventSource | k);
    }
}

// Each named category gets a row with its number as data; Choices takes the letters' texts.
void CFormReport::FillLetters()
{
    CCompetition& comp = Host().Competition();
    platform::Control letters = item(IDC_LETTER_LIST);
    const int count = IndexCount(::ReadItem(comp.Comp(), CompItems::kCategoryCount));
    for (int c = 1; c <= count; ++c) {
        const std::string letter = ::ReadItem(comp.Comp(), CompItems::CategoryLetter(c));
        if (!letter.empty())
            letters.addItem(letter, c);
    }
}

// The first row decides: ticked, all rows are unticked; unticked, all are ticked. An empty list is
// left alone.
void CFormReport::OnHeaderClick(int listId)
{
    platform::Control list = item(listId);
    if (list.count() == 0)
        return;
    const bool tick = !list.itemCheck(0);
    for (int row = 0; row < list.count(); ++row)
        list.setItemCheck(row, tick);
    if (listId == IDC_SERIES_LIST)
        KeepTickedLists();
}

// The series per page and the font size are stored when their edits lose focus, the black target
// at each click.
void CFormReport::OnSeriesPageKillFocus()
{
    StoreSeriesPerPage(Host().Competition().User(), Number(IDC_SERIES_PAGE));
}

void CFormReport::OnFontKillFocus()
{
    CompetitionSetup(Host().Competition()).SetListFontSize(Number(IDC_FONT_SIZE));
}

void CFormReport::OnBlackTarget()
{
    StoreBlackTarget(Host().Competition().User(), item(IDC_BLACK_TARGET).check() != 0);
}

// A negative variant selection counts as 0. The series data stay int32, keeping the sub-event bit;
// classes give their numbers, letters their texts.
ReportChoices CFormReport::Choices() const
{
    ReportChoices c;
    c.kind = m_kind;
    c.variant = std::max(0, item(IDC_VARIANT_FIRST).selection());
    c.firstRelay = Number(IDC_FROM_RELAY);
    c.lastRelay = Number(IDC_TO_RELAY);
    c.firstTarget = Number(IDC_FROM_TARGET);
    c.lastTarget = Number(IDC_TO_TARGET);
    c.fontSize = Number(IDC_FONT_SIZE);
    c.commonList = item(IDC_COMMON_LIST).check() != 0;
    c.completeFinal = item(IDC_COMPLETE_FINAL).check() != 0;
    c.resultFields = item(IDC_RESULT_FIELDS).check() != 0;
    c.timeProtest = item(IDC_TIME_PROTEST).check() != 0;
    c.blackTarget = item(IDC_BLACK_TARGET).check() != 0;
    c.seriesPerPage = Number(IDC_SERIES_PAGE);
    auto ticked = [this](int id, auto add) {
        platform::Control list = item(id);
        for (int row = 0; row < list.count(); ++row)
            if (list.itemCheck(row))
                add(list, row);
    };
    ticked(IDC_SERIES_LIST, [&](platform::Control& l, int r) { c.series.push_back(static_cast<int32_t>(l.itemData(r))); });
    ticked(IDC_CLASS_LIST, [&](platform::Control& l, int r) { c.classes.push_back(static_cast<int>(l.itemData(r))); });
    ticked(IDC_LETTER_LIST, [&](platform::Control& l, int r) { c.letters.push_back(l.itemText(r)); });
    return c;
}

// The selection is reset first, so nothing of a previous list remains. A nonzero fault is a
// resource string id, shown in a message box, and false stops the output.
bool CFormReport::CollectRequest()
{
    CCompetition& comp = Host().Competition();
    ListRequest& request = Host().ListsRequest();
    request.ResetSelection();
    const int event = EventNumber();
    request.event = static_cast<uint16_t>(event);
    // What the screens wrote since the last list the list object reads
    // itself when it makes the list (ListSources.h).
    ReportChoices choices = Choices();
    choices.day = comp.context[kCtxDay];
    const int fault = FillReportRequest(choices, request);
    if (fault == 0)
        return true;
    platform::MessageBox(ResString(fault), {}, platform::MessageIcon::Exclamation);
    return false;
}

// The kind and the split and e-mail ticks go into the request here; a result of 0 from MakeList
// puts the no-data text in the status bar.
void CFormReport::Make(int output)
{
    ListRequest& request = Host().ListsRequest();
    request.kind = static_cast<int16_t>(m_kind);
    request.email = static_cast<uint8_t>(Bit(item(IDC_EMAIL).check() != 0));
    request.splitList = static_cast<uint8_t>(Bit(item(IDC_SPLIT).check() != 0));
    if (Host().Lists().MakeList(request, output) == 0)
        Host().SetStatusText(ResString(IDS_NO_LIST_DATA));
}

// The font size is set to kFontSizeAfterList whether or not the request was collected.
void CFormReport::OnView()
{
    if (CollectRequest())
        Make(kOutputPreview);
    Host().ListsRequest().fontSize = kFontSizeAfterList;
}

// The wait cursor lasts only while the print is made.
void CFormReport::OnPrint()
{
    if (CollectRequest()) {
        platform::WaitCursor wait;
        Make(kOutputPrint);
    }
    Host().ListsRequest().fontSize = kFontSizeAfterList;
}

}  // namespace results
