/*
 * Lets the user pick one of five languages by radio button and converts between a radio's position
 * and a two-letter code. The code held in m_code sets the starting radio in OnInitDialog, and OK
 * turns the chosen position back into a code in m_code before closing with IDOK.
 */
#include "range/ui/setup/DlgLanguage.h"

#include "platform/ui/TemplateList.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Order matters: entry i belongs to radio IDC_ENGLISH + i in the template below, and IndexOf and
// CodeOf both rely on that pairing.
const char* const kCodes[] = {"EN", "NO", "SE", "DK", "DE"};

// The five radios form one column with consecutive ids starting at IDC_ENGLISH; OK and Cancel sit
// in the column beside them.
const ControlTemplate kDlgLanguageControls[] = {
    {.id = CDlgLanguage::IDC_ENGLISH, .kind = ControlKind::Radio, .row = 0, .col = 0, .key = "ID_FIL_LANGUAGE_ENGELSK",
     .style = platform::CS_GROUP},
    {.id = CDlgLanguage::IDC_ENGLISH + 1, .kind = ControlKind::Radio, .row = 1, .col = 0, .key = "ID_FIL_LANGUAGE_NORSK"},
    {.id = CDlgLanguage::IDC_ENGLISH + 2, .kind = ControlKind::Radio, .row = 2, .col = 0, .key = "ID_FIL_LANGUAGE_SVENSK"},
    {.id = CDlgLanguage::IDC_ENGLISH + 3, .kind = ControlKind::Radio, .row = 3, .col = 0, .key = "ID_FIL_LANGUAGE_DANSK"},
    {.id = CDlgLanguage::IDC_ENGLISH + 4, .kind = ControlKind::Radio, .row = 4, .col = 0, .key = "ID_FIL_LANGUAGE_TYSK"},
    {.id = CDlgLanguage::IDC_OK, .kind = ControlKind::Button, .row = 0, .col = 1, .key = "IDS_LANGUAGE_OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgLanguage::IDC_CANCEL, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_LANGUAGE_CANCEL"},
};

const platform::DialogTemplate kDlgLanguageTemplate{
    .id = CDlgLanguage::IDD, .captionKey = "IDS_LANGUAGE_TITLE", .cx = 201, .cy = 79, .controls = kDlgLanguageControls};
const platform::TemplateListing kDlgLanguageListed{kDlgLanguageTemplate, __FILE__};

}  // namespace

CDlgLanguage::CDlgLanguage(QWidget* parent) : platform::Dialog(kDlgLanguageTemplate, parent)
{
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

// Searches the table in order, so a code not in it, such as "FR", gives -1.
int CDlgLanguage::IndexOf(const std::string& code)
{
    for (int i = 0; i < 5; ++i)
        if (code == kCodes[i])
            return i;
    return -1;
}

// Index 2 gives "SE"; any index outside 0..4 gives an empty string.
std::string CDlgLanguage::CodeOf(int index) { return index >= 0 && index < 5 ? kCodes[index] : ""; }

bool CDlgLanguage::OnInitDialog()
{
    m_index = IndexOf(m_code);
    item(IDC_ENGLISH).setSelection(m_index);
    return true;
}

void CDlgLanguage::OnOK()
{
    // The group's selected position is read through the first radio's id, the same id OnInitDialog
    // used to set it.
    m_index = item(IDC_ENGLISH).selection();
    m_code = CodeOf(m_index);
    EndDialog(platform::IDOK);
}
