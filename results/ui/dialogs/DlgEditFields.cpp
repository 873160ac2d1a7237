/*
 * Implements the five-field editor. The constructor lets hidden value edits keep their layout
 * place. OnInitDialog hides or disables fields according to m_label and m_enabled. DoDataExchange
 * moves labels and values between the members and the controls, and on save limits each value to
 * kValueChars.
 */
#include "results/ui/dialogs/DlgEditFields.h"

#include "platform/ui/TemplateList.h"

#include <QWidget>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Index i is field i + 1's label control; the same index in kValueIds is its edit.
constexpr int kLabelIds[CDlgEditFields::kFields] = {CDlgEditFields::IDC_LABEL1, CDlgEditFields::IDC_LABEL2, CDlgEditFields::IDC_LABEL3, CDlgEditFields::IDC_LABEL4, CDlgEditFields::IDC_LABEL5};
constexpr int kValueIds[CDlgEditFields::kFields] = {CDlgEditFields::IDC_VALUE1, CDlgEditFields::IDC_VALUE2, CDlgEditFields::IDC_VALUE3, CDlgEditFields::IDC_VALUE4, CDlgEditFields::IDC_VALUE5};

// The edits carry no limit of their own: a caller's longer value is shown
// whole, and OK's length check asks for it to be shortened.
const ControlTemplate kDlgEditFieldsControls[] = {
    {.id = CDlgEditFields::IDC_LABEL1, .kind = ControlKind::Static, .row = 0, .col = 0},
    {.id = CDlgEditFields::IDC_VALUE1, .kind = ControlKind::Edit, .row = 1, .col = 0},
    {.id = CDlgEditFields::IDC_LABEL2, .kind = ControlKind::Static, .row = 2, .col = 0},
    {.id = CDlgEditFields::IDC_VALUE2, .kind = ControlKind::Edit, .row = 3, .col = 0},
    {.id = CDlgEditFields::IDC_LABEL3, .kind = ControlKind::Static, .row = 4, .col = 0},
    {.id = CDlgEditFields::IDC_VALUE3, .kind = ControlKind::Edit, .row = 5, .col = 0},
    {.id = CDlgEditFields::IDC_LABEL4, .kind = ControlKind::Static, .row = 6, .col = 0},
    {.id = CDlgEditFields::IDC_VALUE4, .kind = ControlKind::Edit, .row = 7, .col = 0},
    {.id = CDlgEditFields::IDC_LABEL5, .kind = ControlKind::Static, .row = 8, .col = 0},
    {.id = CDlgEditFields::IDC_VALUE5, .kind = ControlKind::Edit, .row = 9, .col = 0},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 1, .rowSpan = 2, .text = "OK",
     .style = platform::CS_DEFAULT},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 2, .col = 1, .rowSpan = 2, .text = "Avbryt"},
};

const platform::DialogTemplate kDlgEditFieldsTemplate{
    .id = CDlgEditFields::IDD, .caption = "<Edit fields>", .cx = 200, .cy = 150, .controls = kDlgEditFieldsControls};
const platform::TemplateListing kDlgEditFieldsListed{kDlgEditFieldsTemplate, __FILE__};

}  // namespace

CDlgEditFields::CDlgEditFields(QWidget* parent) : platform::Dialog(kDlgEditFieldsTemplate, parent)
{
    // A field left out keeps its place, so the others stand where the
    // template puts them.
    for (int id : kValueIds) {
        // Hidden edits still hold their grid cell, so hiding field 2 leaves fields 3 to 5 in
        // place.
        QWidget* w = item(id).widget();
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

bool CDlgEditFields::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    for (size_t i = 0; i < kFields; ++i) {
        // Only the edit is hidden: the label control was given the empty text, so nothing shows in
        // that place.
        if (m_label[i].empty())
            item(kValueIds[i]).hide();
        // Any value other than 0 leaves the edit enabled.
        if (m_enabled[i] == 0)
            item(kValueIds[i]).enable(false);
    }
    SetCaption(m_caption);
    return true;
}

void CDlgEditFields::DoDataExchange(platform::DataExchange& dx)
{
    for (size_t i = 0; i < kFields; ++i) {
        // Labels go to the controls only on load; they are never read back.
        if (!dx.Saving())
            item(kLabelIds[i]).setText(m_label[i]);
        dx.Text(kValueIds[i], m_value[i]);
        // Applies the 30-character rule to the value on its way out, so a longer value is refused
        // at OK, as the template note says.
        dx.MaxChars(kValueIds[i], m_value[i], kValueChars);
    }
}

}  // namespace results
