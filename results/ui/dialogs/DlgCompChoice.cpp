/*
 * Implements the competition chooser. OnInitDialog adds the columns and FillList fills the list
 * from the working folder, with each row's item data holding the competition number. Select, New
 * and Clone set m_chosen, clear exchange and web state for the open competition, and end with OK.
 * Delete removes another competition's files and refills the list while the box stays open. A
 * refused step puts m_chosen back to the open competition.
 */
#include "results/ui/dialogs/DlgCompChoice.h"

#include "platform/ui/TemplateList.h"
#include "results/data/Competition.h"
#include "results/data/ResStrings.h"
#include "results/registers/DataClub.h"
#include "results/screens/setup/CompetitionFolders.h"
#include "results/screens/setup/NewCompetition.h"
#include "results/ui/dialogs/NewCompetitionWizard.h"

#include <QGridLayout>

#include <optional>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// No default button: Enter ends the dialog with the choice as it stands.
const ControlTemplate kDlgCompChoiceControls[] = {
    {.id = CDlgCompChoice::IDC_SELECT, .kind = ControlKind::Button, .row = 0, .col = 0, .key = "IDS_10302"},
    {.id = CDlgCompChoice::IDC_NEW, .kind = ControlKind::Button, .row = 0, .col = 1, .key = "IDS_10301"},
    {.id = CDlgCompChoice::IDC_CANCEL, .kind = ControlKind::Button, .row = 0, .col = 3, .key = "IDS_10400"},
    {.id = CDlgCompChoice::IDC_DELETE, .kind = ControlKind::Button, .row = 1, .col = 0, .key = "IDS_10308"},
    {.id = CDlgCompChoice::IDC_CLONE, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_10309"},
    {.id = CDlgCompChoice::IDC_LIST, .kind = ControlKind::ListView, .row = 2, .col = 0, .colSpan = 4,
     .style = platform::CS_STRETCH},
};

// Captioned from IDS_10300, though OnInitDialog replaces the caption with IDS_COMP_CHOICE_TITLE.
const platform::DialogTemplate kDlgCompChoiceTemplate{
    .id = CDlgCompChoice::IDD, .captionKey = "IDS_10300", .cx = 318, .cy = 286, .controls = kDlgCompChoiceControls};
const platform::TemplateListing kDlgCompChoiceListed{kDlgCompChoiceTemplate, __FILE__};

struct Column {
    int heading;
    int width;  // pixels
};
// Column widths are in pixels, in the order FillList writes the cells: 0 folder, 1 name, 2 date, 3
// organisation.
const Column kDlgCompChoiceColumns[] = {
    {IDS_COMP_COLUMN_FOLDER, 60},
    {IDS_COMP_COLUMN_NAME, 200},
    {IDS_COMP_COLUMN_DATE, 120},
    {IDS_COMP_COLUMN_ORG, 80},
};

// Shows a string-table text with the stop icon and only the default buttons.
void Stop(int text) { platform::MessageBox(ResString(text), {}, platform::MessageIcon::Stop); }

}  // namespace

CDlgCompChoice::CDlgCompChoice(CCompetition& open, CDataClub& clubs, QWidget* parent)
    : platform::Dialog(kDlgCompChoiceTemplate, parent), m_open(open), m_clubs(clubs)
{
    // The buttons keep their size and place; the list takes the room.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->setColumnStretch(2, 1);
    OnClick(IDC_SELECT, [this] { OnSelect(); });
    OnClick(IDC_NEW, [this] { OnNew(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
    OnClick(IDC_DELETE, [this] { OnDelete(); });
    OnClick(IDC_CLONE, [this] { OnClone(); });
}

CDlgCompChoice::~CDlgCompChoice() = default;

// The competition open now, as m_open holds it.
int CDlgCompChoice::OpenCompetition() const { return m_open.competition; }

bool CDlgCompChoice::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(ResString(IDS_COMP_CHOICE_TITLE));
    platform::Control list = item(IDC_LIST);
    int column = 0;
    for (const Column& c : kDlgCompChoiceColumns)
        list.insertColumn(column++, ResString(c.heading), c.width);
    FillList();
    return true;
}

void CDlgCompChoice::FillList()
{
    // The rows come from ListCompetitions, given a club register made here, not the one passed to
    // the constructor.
    CDataClub orgs;
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    for (const CompetitionRow& r : ListCompetitions(orgs)) {
        // The competition number is stored as the row's item data, which SelectedCompetition and
        // ListedNumbers read back.
        const int row = list.addItem(r.folder, r.number);
        list.setItemText(row, 1, r.name);
        list.setItemText(row, 2, r.date);
        list.setItemText(row, 3, r.organisation);
    }
    for (int row = 0; row < list.count(); ++row)
        if (static_cast<int16_t>(list.itemData(row)) == OpenCompetition()) {
            list.setSelection(row);
            list.ensureVisible(row);
            break;
        }
    // Every fill, including the one after a delete, puts the choice back to the open competition.
    m_chosen = OpenCompetition();
}

int CDlgCompChoice::SelectedCompetition()
{
    platform::Control list = item(IDC_LIST);
    const int row = list.selection();
    if (row < 0) {
        Stop(IDS_NO_COMPETITION_CHOSEN);
        return -1;
    }
    return static_cast<int>(list.itemData(row));
}

std::vector<int> CDlgCompChoice::ListedNumbers()
{
    platform::Control list = item(IDC_LIST);
    std::vector<int> numbers;
    for (int row = 0; row < list.count(); ++row)
        numbers.push_back(static_cast<int>(list.itemData(row)));
    return numbers;
}

void CDlgCompChoice::OnSelect()
{
    const int n = SelectedCompetition();
    if (n < 0)
        return;
    // Set before the checks; choosing the open competition leaves it equal to the open number
    // anyway.
    m_chosen = n;
    if (n == OpenCompetition()) {
        platform::MessageBox(ResString(IDS_COMPETITION_ACTIVE));
        return;
    }
    if (!Ask(IDS_ASK_SWITCH_COMPETITION)) {
        m_chosen = OpenCompetition();
        return;
    }
    ClearExchangeAndWeb(m_open);
    EndDialog(platform::IDOK);
}

void CDlgCompChoice::OnNew()
{
    // The new number is taken from those listed now and the open one, before the wizard runs.
    m_chosen = NewCompetitionNumber(ListedNumbers(), OpenCompetition());
    NewCompetitionWizard wizard(m_clubs, m_open.orgType, this);
    const std::optional<NewCompetition> made = wizard.Run();
    // Cancelling the wizard or answering No creates nothing and restores the choice.
    if (!made || !Ask(IDS_ASK_CREATE_COMPETITION)) {
        m_chosen = OpenCompetition();
        return;
    }
    CreateCompetition(m_chosen, *made);
    ClearExchangeAndWeb(m_open);
    EndDialog(platform::IDOK);
}

void CDlgCompChoice::OnDelete()
{
    const int n = SelectedCompetition();
    if (n < 0)
        return;
    // Compared after narrowing to int16_t, the same way FillList matches the open row.
    if (static_cast<int16_t>(n) == OpenCompetition()) {
        platform::MessageBox(ResString(IDS_ACTIVE_NOT_DELETED));
        return;
    }
    if (!Ask(IDS_ASK_DELETE_COMPETITION))
        return;
    // Only the files go; the box stays open with the list read afresh.
    DeleteCompetitionFiles(static_cast<int16_t>(n));
    FillList();
}

void CDlgCompChoice::OnClone()
{
    // The notice is asked before a row is checked, so a Yes with nothing selected still ends in
    // the stop message.
    if (!Ask(IDS_CLONE_NOTICE))
        return;
    const int source = SelectedCompetition();
    if (source < 0)
        return;
    // The copy gets the lowest number not listed, which differs from the rule OnNew uses for a new
    // competition.
    m_chosen = LowestFreeCompetition(ListedNumbers());
    CloneCompetition(source, m_chosen, TodayText());
    ClearExchangeAndWeb(m_open);
    EndDialog(platform::IDOK);
}

// Every question of the dialog shows the question icon, as the program's
// other questions do.
bool CDlgCompChoice::Ask(int textId)
{
    return platform::MessageBox(ResString(textId), {}, platform::MessageIcon::Question,
                                platform::MessageButtons::YesNo) == platform::IDYES;
}

}  // namespace results
