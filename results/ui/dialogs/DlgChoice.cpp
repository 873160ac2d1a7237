/*
 * Implements the three-button question box. AskTexts stores the title, message and button string
 * ids in members, then runs the box modally. OnInitDialog splits the message into lines, then
 * shows or hides the buttons and labels them. Each button's click handler records the string id it
 * carries and closes through the base OnOK. The overridden OnOK only lets Enter act on a focused,
 * visible answer button.
 */
#include "results/ui/dialogs/DlgChoice.h"

#include "platform/ui/TemplateList.h"
#include "results/data/ResStrings.h"

#include <QApplication>
#include <QGridLayout>
#include <QWidget>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Index i holds the control of line i, in the order DoDataExchange fills them.
constexpr int kLineIds[kQueryLineCount] = {CDlgChoice::IDC_LINE1, CDlgChoice::IDC_LINE2, CDlgChoice::IDC_LINE3, CDlgChoice::IDC_LINE4};
// Place 0..2 maps to the control of button place 0..2; m_button1..3 and the ids array in
// OnInitDialog use the same order.
constexpr int kAnswerIds[3] = {CDlgChoice::IDC_BUTTON1, CDlgChoice::IDC_BUTTON2, CDlgChoice::IDC_BUTTON3};
// An answer button's width in dialog units: the three places stay where
// they are whichever of them are used.
constexpr int kButtonWidth = 66;
constexpr int kButtonHeight = 14;

const ControlTemplate kDlgChoiceControls[] = {
    {.id = CDlgChoice::IDC_LINE1, .kind = ControlKind::Static, .row = 0, .col = 0, .colSpan = 3},
    {.id = CDlgChoice::IDC_LINE2, .kind = ControlKind::Static, .row = 1, .col = 0, .colSpan = 3},
    {.id = CDlgChoice::IDC_LINE3, .kind = ControlKind::Static, .row = 2, .col = 0, .colSpan = 3},
    {.id = CDlgChoice::IDC_LINE4, .kind = ControlKind::Static, .row = 3, .col = 0, .colSpan = 3},
    {.id = CDlgChoice::IDC_BUTTON1, .kind = ControlKind::Button, .row = 4, .col = 0},
    {.id = CDlgChoice::IDC_BUTTON2, .kind = ControlKind::Button, .row = 4, .col = 1},
    {.id = CDlgChoice::IDC_BUTTON3, .kind = ControlKind::Button, .row = 4, .col = 2},
    // Never shown: Enter alone answers nothing, so a question is answered on purpose.
    {.id = CDlgChoice::IDC_HIDDEN_DEFAULT, .kind = ControlKind::Button, .row = 5, .col = 2,
     .style = platform::CS_DEFAULT | platform::CS_HIDDEN},
};

const platform::DialogTemplate kDlgChoiceTemplate{.id = CDlgChoice::IDD, .cx = 222, .cy = 71, .controls = kDlgChoiceControls};
const platform::TemplateListing kDlgChoiceListed{kDlgChoiceTemplate, __FILE__};

}  // namespace

// Empty places keep their slot: a hidden button still takes room, and the three columns stretch
// equally with the same minimum width.
CDlgChoice::CDlgChoice(QWidget* parent) : platform::Dialog(kDlgChoiceTemplate, parent)
{
    const QSize button = platform::DialogUnitsToPixels(this, kButtonWidth, kButtonHeight);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    for (int place = 0; place < 3; ++place) {
        QWidget* w = item(kAnswerIds[place]).widget();
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->setMinimumWidth(button.width());
        if (grid)
            grid->setColumnStretch(place, 1);
    }
    // Each handler reads its m_button member at click time, so a box that is asked again returns
    // the new ids.
    OnClick(IDC_BUTTON1, [this] { OnAnswer(m_button1); });
    OnClick(IDC_BUTTON2, [this] { OnAnswer(m_button2); });
    OnClick(IDC_BUTTON3, [this] { OnAnswer(m_button3); });
}

int CDlgChoice::Ask(int titleId, int messageId, int button1, int button2, int button3)
{
    return AskText(titleId, ResString(messageId), button1, button2, button3);
}

int CDlgChoice::AskText(int titleId, const std::string& message, int button1, int button2, int button3)
{
    // A title id of 0 falls back to IDS_BVRES.
    return AskTexts(ResString(titleId != 0 ? titleId : IDS_BVRES), message, button1, button2, button3);
}

int CDlgChoice::AskTexts(const std::string& title, const std::string& message, int button1, int button2,
                         int button3)
{
    m_title = title;
    m_message = message;
    m_button1 = button1;
    m_button2 = button2;
    m_button3 = button3;
    // Cleared first, so closing by Esc or the close box (which never reach OnAnswer) returns 0.
    m_answer = 0;
    // A box asked a second time shows its new question.
    if (Created())
        OnInitDialog();
    DoModal();
    return m_answer;
}

bool CDlgChoice::OnInitDialog()
{
    // The message is split into the shown lines before the base init runs.
    m_lines = QueryLines(m_message);
    platform::Dialog::OnInitDialog();
    const int ids[3] = {m_button1, m_button2, m_button3};
    for (int place = 0; place < 3; ++place) {
        platform::Control button = item(kAnswerIds[place]);
        // A place whose id is 0 is hidden and keeps its old text.
        button.show(ids[place] != 0);
        if (ids[place] != 0)
            button.setText(ResString(ids[place]));
    }
    item(IDC_HIDDEN_DEFAULT).hide();
    // Focus moves only when m_focusAnswer is non-zero and matches an offered id; otherwise the
    // focus is left where the base init put it.
    for (int place = 0; place < 3; ++place)
        if (m_focusAnswer != 0 && ids[place] == m_focusAnswer)
            item(kAnswerIds[place]).focus();
    SetCaption(m_title);
    return true;
}

void CDlgChoice::OnOK()
{
    // Enter with the focus on an edit, a hidden button or nothing does nothing, so the box stays
    // open.
    QWidget* focus = QApplication::focusWidget();
    for (int id : kAnswerIds)
        if (focus != nullptr && focus == item(id).widget() && item(id).visible())
            item(id).click();
}

void CDlgChoice::DoDataExchange(platform::DataExchange& dx)
{
    // Copies the up to four split lines into their static controls, one per index.
    for (int i = 0; i < kQueryLineCount; ++i)
        dx.Text(kLineIds[i], m_lines[static_cast<size_t>(i)]);
}

void CDlgChoice::OnAnswer(int stringId)
{
    // Closes through the base OnOK: the overridden one would only press the focused button again.
    m_answer = stringId;
    platform::Dialog::OnOK();
}

}  // namespace results
