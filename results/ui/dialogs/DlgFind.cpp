/*
 * Implements the shooter search. OnSearch builds a ShooterQuery from the name, relay, club and
 * event fields, keeps the SearchEntries result in m_found and lists it in the same order. A list
 * row therefore indexes m_found. Double-clicking a row shows that place in the results tab. Swap
 * checks the selected entry with CheckSwap, asks through CDlgChoice, writes through m_store,
 * reports the outcome and closes only on success. m_open is 1 while the box is shown and 0 after
 * OK or Cancel.
 */
#include "results/ui/dialogs/DlgFind.h"

#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/screens/entries/EntryStatus.h"
#include "results/screens/frame/FormIds.h"
#include "results/ui/base/FormHost.h"
#include "results/ui/dialogs/DlgChoice.h"
#include "results/ui/dialogs/ResultsPlace.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>

#include <iterator>
#include <string>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The name and relay edits are limited to kFieldChars by the template; the relay edit takes digits
// only.
const ControlTemplate kDlgFindControls[] = {
    {.id = CDlgFind::IDC_NAME_LABEL, .kind = ControlKind::Static, .row = 0, .col = 0, .text = "Del av navn"},
    {.id = CDlgFind::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 1, .limit = CDlgFind::kFieldChars},
    {.id = CDlgFind::IDC_SEARCH, .kind = ControlKind::Button, .row = 0, .col = 2, .style = platform::CS_DEFAULT},
    {.id = CDlgFind::IDC_RELAY_LABEL, .kind = ControlKind::Static, .row = 1, .col = 0, .text = "Lag"},
    {.id = CDlgFind::IDC_RELAY, .kind = ControlKind::Edit, .row = 1, .col = 1, .style = platform::CS_NUMBER,
     .limit = CDlgFind::kFieldChars},
    {.id = CDlgFind::IDC_SWAP, .kind = ControlKind::Button, .row = 1, .col = 2},
    {.id = CDlgFind::IDC_CLUB_LABEL, .kind = ControlKind::Static, .row = 2, .col = 0, .text = "Forening"},
    {.id = CDlgFind::IDC_CLUB, .kind = ControlKind::ComboList, .row = 2, .col = 1},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 2, .col = 2, .text = "OK"},
    {.id = CDlgFind::IDC_LEVEL_LABEL, .kind = ControlKind::Static, .row = 3, .col = 0, .text = "S\xF8k p\xE5 niv\xE5"},
    {.id = CDlgFind::IDC_EVENT, .kind = ControlKind::ComboList, .row = 3, .col = 1},
    {.id = CDlgFind::IDC_INFO, .kind = ControlKind::Edit, .row = 4, .col = 0, .colSpan = 3,
     .style = platform::CS_READONLY | platform::CS_MULTILINE},
    {.id = CDlgFind::IDC_LIST, .kind = ControlKind::ListView, .row = 5, .col = 0, .colSpan = 3,
     .style = platform::CS_STRETCH},
};

const platform::DialogTemplate kDlgFindTemplate{.id = CDlgFind::IDD, .cx = 330, .cy = 230, .controls = kDlgFindControls};
const platform::TemplateListing kDlgFindListed{kDlgFindTemplate, __FILE__};

// A list column's pixel width and whether its text is right-aligned.
struct ListColumn {
    int width;
    bool right;
};
// S.nr., Øvelse, Lag, Skive, Navn, Forening, Klasse.
constexpr ListColumn kDlgFindColumns[] = {{40, true}, {70, false}, {40, true}, {40, true},
                                   {150, false}, {120, false}, {45, false}};
// Only these two columns are narrowed by ShowEveryColumn and get tips.
constexpr int kNameColumn = 4;
constexpr int kClubColumn = 5;
// The borders a window manager puts round a dialog, on both sides.
constexpr int kWindowFrame = 8;

// Replaces a combo's entries; each entry carries the choice's data, which OnSearch reads back.
void Fill(platform::Control box, const std::vector<SearchChoice>& choices)
{
    box.resetContent();
    for (const SearchChoice& c : choices)
        box.addItem(c.text, c.data);
}

}  // namespace

// m_store is given the competition together with m_persons and m_log, which are members of this
// dialog.
CDlgFind::CDlgFind(FormHost& host, QWidget* parent)
    : platform::Dialog(kDlgFindTemplate, parent), m_host(host), m_store(host.Competition(), m_persons, m_log)
{
    OnClick(IDC_SEARCH, [this] { OnSearch(); });
    OnClick(IDC_SWAP, [this] { OnSwap(); });
    OnNotify(platform::Notify::DoubleClick, IDC_LIST, [this] {
        // A double click below the rows goes nowhere.
        if (const int row = item(IDC_LIST).notifiedRow(); row >= 0)
            OnListDblClk(row);
    });
}

CDlgFind::~CDlgFind() = default;

bool CDlgFind::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(ResString(IDS_FIND_TITLE));
    item(IDC_SEARCH).setText(ResString(IDS_FIND_SEARCH));
    item(IDC_SWAP).setText(ResString(IDS_FIND_SWAP));
    item(IDC_INFO).setText(ResString(IDS_FIND_INFO));
    // The list takes the room the dialog is given; the fields and the two
    // lines of the note keep theirs.
    QWidget* info = item(IDC_INFO).widget();
    // Three line heights leave room for the note's two lines.
    info->setMaximumHeight(info->fontMetrics().lineSpacing() * 3);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(1, 1);
    }
    platform::Control list = item(IDC_LIST);
    // The headings come from consecutive string ids, starting at IDS_FIND_COLUMN_FIRST.
    for (int c = 0; c < static_cast<int>(std::size(kDlgFindColumns)); ++c)
        list.insertColumn(c, ResString(IDS_FIND_COLUMN_FIRST + c), kDlgFindColumns[c].width, kDlgFindColumns[c].right);
    CCompetition& comp = m_host.Competition();
    Fill(item(IDC_CLUB), SearchClubChoices(comp, m_host.Clubs()));
    // No club chosen: every club.
    item(IDC_CLUB).setSelection(-1);
    Fill(item(IDC_EVENT), SearchEventChoices(comp));
    item(IDC_EVENT).setSelection(0);
    m_open = 1;
    return true;
}

void CDlgFind::OnOK()
{
    m_open = 0;
    platform::Dialog::OnOK();
}

void CDlgFind::OnCancel()
{
    m_open = 0;
    platform::Dialog::OnCancel();
}

void CDlgFind::OnSearch()
{
    CCompetition& comp = m_host.Competition();
    ShooterQuery query;
    query.namePart = item(IDC_NAME).text();
    bool ok = false;
    // An empty or non-numeric relay field counts as relay 0.
    query.relayNumber = item(IDC_RELAY).number(&ok);
    if (!ok)
        query.relayNumber = 0;
    platform::Control events = item(IDC_EVENT);
    if (const int chosen = events.selection(); chosen >= 0)
        query.event = static_cast<int>(events.itemData(chosen));
    platform::Control clubs = item(IDC_CLUB);
    if (const int chosen = clubs.selection(); chosen >= 0)
        query.club = static_cast<int>(clubs.itemData(chosen));
    BV_LOG(m_log, 20, "Search '%s' event %d relay %d club %d", query.namePart.c_str(), query.event,
           query.relayNumber, query.club);

    // Kept so that a row number can be mapped back to its entry by the double click and by Swap.
    m_found = SearchEntries(comp, m_host.Clubs(), query);
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    for (const FoundEntry& f : m_found) {
        // The entry's event is kept as the row's item data; the later lookups use m_found, not
        // this.
        const int row = list.addItem(std::to_string(f.startNr), f.event);
        list.setItemText(row, 1, f.eventName);
        list.setItemText(row, 2, std::to_string(f.relayNumber));
        list.setItemText(row, 3, std::to_string(f.target));
        list.setItemText(row, 4, f.name);
        list.setItemText(row, 5, f.clubName);
        list.setItemText(row, 6, f.className);
    }
    ShowEveryColumn();
    if (!m_found.empty()) {
        list.setSelection(0);
        list.focus();
    }
}

// What was found shows every column side by side, the class at the end
// too: the dialog widens for them as far as the screen lets it, and beyond
// that the name and the club give way, cut and whole in their tips.
void CDlgFind::ShowEveryColumn()
{
    auto* list = qobject_cast<QTreeWidget*>(item(IDC_LIST).widget());
    if (!list)
        return;
    auto columnsWidth = [list] {
        int sum = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            sum += list->columnWidth(c);
        return sum;
    };
    // The room beside a vertical scroll bar, which the rows may come to need.
    auto room = [list] {
        // The scroll bar's width is subtracted even when it is not showing.
        return list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width();
    };
    // With the starting widths the columns need 40+70+40+40+150+120+45 = 505 pixels; in a list
    // with 450 pixels of room, missing is 55.
    int missing = columnsWidth() - room();
    if (missing <= 0)
        return;
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        // Grows by no more than is missing or than the screen still has free: a 600-pixel dialog
        // on a 620-pixel area grows by 620 - 8 - 600 = 12, not 55.
        const int grow = std::min(missing, area.width() - kWindowFrame - width());
        if (grow > 0) {
            resize(width() + grow, height());
            if (layout())
                layout()->activate();
            // A dialog pushed past the screen's right edge is moved left, but not past the
            // screen's left edge.
            if (x() + width() + kWindowFrame > area.right())
                move(std::max(area.left(), area.right() - width() - kWindowFrame), y());
            // Measured again after the layout has widened the list; in the example above 43 pixels
            // are still missing.
            missing = columnsWidth() - room();
        }
    }
    for (int c : {kNameColumn, kClubColumn}) {
        if (missing <= 0)
            break;
        // Never narrower than the column's heading.
        const QStyle* style = list->header()->style();
        // The smallest width shows the heading's text, both header margins and 4 more pixels.
        const int least = list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c)) +
                          2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) + 4;
        // The name column gives first, down to its least width; the club column gives whatever is
        // still missing. Past both least widths the columns stay too wide.
        const int give = std::min(missing, std::max(0, list->columnWidth(c) - least));
        list->setColumnWidth(c, list->columnWidth(c) - give);
        missing -= give;
    }
    // A text that shows cut is whole in its tip.
    for (int c : {kNameColumn, kClubColumn})
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem* entry = list->topLevelItem(row);
            // Every row gets tips in both columns, whether or not its text is cut.
            entry->setToolTip(c, entry->text(c));
        }
}

// The frame shows the results tab at the registration's place.
void CDlgFind::OnListDblClk(int row)
{
    // Guards against a row beyond m_found, such as one left from an earlier list.
    if (row < 0 || row >= static_cast<int>(m_found.size()))
        return;
    const FoundEntry& f = m_found[static_cast<size_t>(row)];
    ShowResultsPlace(m_host, f.event, f.relayNumber, f.target);
}

void CDlgFind::Refuse(const std::string& text)
{
    platform::CurrentPrompter().Message({.text = text, .icon = platform::MessageIcon::Stop});
}

void CDlgFind::OnSwap()
{
    CCompetition& comp = m_host.Competition();
    const int row = item(IDC_LIST).selection();
    // No selected row, or one outside m_found, gives no entry and is refused as nothing chosen.
    const FoundEntry* f = row >= 0 && row < static_cast<int>(m_found.size()) ? &m_found[static_cast<size_t>(row)]
                                                                               : nullptr;
    const SwapCheck check = f ? CheckSwap(comp, f->event, f->relayNumber, f->target)
                              : SwapCheck{.refusal = SwapRefusal::NothingChosen};
    if (check.refusal != SwapRefusal::None) {
        BV_LOG(m_log, 20, "Swap refused %d", static_cast<int>(check.refusal));
        Refuse(SwapRefusalText(check.refusal));
        // After a refusal the search runs again, so the list shows the entries as they are now.
        OnSearch();
        return;
    }
    CDlgChoice box(this);
    // Any other answer, including 0 from Esc, leaves everything as it was.
    if (box.AskTexts("BVRes", SwapQuestion(check), IDS_BUTTON_SWAP, IDS_BUTTON_CANCEL, 0) != IDS_BUTTON_SWAP)
        return;
    // What the disk refused is told in the box that says the swap failed.
    std::vector<platform::WriteRefusal> refused;
    SwapOutcome outcome;
    {
        // Collects the write refusals raised while the swap runs, so the failure text can name
        // them.
        platform::WriteRefusalWatch watch;
        // runSwap, when set, replaces the dialog's own Swap.
        outcome = runSwap ? runSwap(check.found.place, check.here.place) : Swap(check.found.place, check.here.place);
        refused = watch.Take();
    }
    BV_LOG(m_log, 20, "Swap %d:%d with %d:%d: %d", check.found.relayNumber, check.found.place.target,
           check.here.relayNumber, check.here.place.target, static_cast<int>(outcome));
    switch (outcome) {
    case SwapOutcome::Swapped: break;
    case SwapOutcome::Locked: Refuse(SwapRefusalText(SwapRefusal::RelayLocked)); break;
    case SwapOutcome::Missing: Refuse(SwapRefusalText(SwapRefusal::NothingChosen)); break;
    case SwapOutcome::NotWritten:
    case SwapOutcome::PutBack:
    case SwapOutcome::PutBackFailed: Refuse(SwapNotWrittenText(outcome, refused)); break;
    }
    // The start form is refreshed after a swap and after every not-written outcome, but not after
    // Locked or Missing.
    if (outcome != SwapOutcome::Locked && outcome != SwapOutcome::Missing)
        m_host.PostRefresh(FORMID_START, REFRESH_START);
    // Only a full swap closes the box; after any other outcome it stays open.
    if (outcome == SwapOutcome::Swapped)
        OnOK();
}

SwapOutcome CDlgFind::Swap(const EntryPlace& found, const EntryPlace& here)
{
    // SwapEntries decides what goes where; each record it fills is written through m_store at its
    // place.
    return SwapEntries(m_host.Competition(), found, here,
                       [this](const EntryPlace& at, const std::function<void(RegRecord&)>& fill) {
                           return m_store.WriteEntry(at, fill);
                       });
}

}  // namespace results
