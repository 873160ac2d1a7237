/*
 * Implements the list file dialog. FileNameOptions, built from the list kind and the split flag,
 * decides which boxes are ticked, which may be changed and which extension fits. ShowOptions
 * copies that state to the boxes and the extension label. Clicks on the text, HTML and compact
 * boxes run OnOption, which updates the options and shows them again. The kBoxes table ties each
 * box to its label, its member, its ListFileOptions field and its FileBoxes flag, and drives the
 * init, the data exchange and ShowOptions.
 */
#include "results/ui/dialogs/DlgFileName.h"

#include "platform/ui/TemplateList.h"
#include "results/data/ResStrings.h"

#include <QGridLayout>

#include <cstdint>

namespace results {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The path reads on one line; the file's form stands below the folder,
// its page parts beneath.
const ControlTemplate kDlgFileNameControls[] = {
    {.id = CDlgFileName::IDC_FOLDER, .kind = ControlKind::Static, .row = 0, .col = 0, .colSpan = 2,
     .style = platform::CS_RIGHT},
    {.id = CDlgFileName::IDC_NAME, .kind = ControlKind::Edit, .row = 0, .col = 2},
    {.id = CDlgFileName::IDC_EXTENSION, .kind = ControlKind::Static, .row = 0, .col = 3},
    {.id = platform::IDOK, .kind = ControlKind::Button, .row = 0, .col = 4, .text = "OK",
     .style = platform::CS_DEFAULT},
    {.id = CDlgFileName::IDC_TEXT_FILE, .kind = ControlKind::Check, .row = 1, .col = 0},
    {.id = CDlgFileName::IDC_HTML, .kind = ControlKind::Check, .row = 1, .col = 1},
    {.id = platform::IDCANCEL, .kind = ControlKind::Button, .row = 1, .col = 4, .text = "Avbryt"},
    {.id = CDlgFileName::IDC_HEADER, .kind = ControlKind::Check, .row = 2, .col = 0},
    {.id = CDlgFileName::IDC_FOOTER, .kind = ControlKind::Check, .row = 2, .col = 1},
    {.id = CDlgFileName::IDC_COMPACT, .kind = ControlKind::Check, .row = 3, .col = 0, .colSpan = 2},
};

const platform::DialogTemplate kDlgFileNameTemplate{.id = CDlgFileName::IDD, .cx = 342, .cy = 87, .controls = kDlgFileNameControls};
const platform::TemplateListing kDlgFileNameListed{kDlgFileNameTemplate, __FILE__};

// One check box: control id, string id of its label, the dialog member that receives it after OK,
// and the matching fields of ListFileOptions and FileBoxes.
struct Box {
    int id;
    int text;
    int CDlgFileName::*value;
    uint8_t ListFileOptions::*tick;
    bool FileBoxes::*free;
};
const Box kBoxes[] = {
    {CDlgFileName::IDC_TEXT_FILE, IDS_FILE_TEXT_FILE, &CDlgFileName::m_textFile, &ListFileOptions::textFile, &FileBoxes::textFile},
    {CDlgFileName::IDC_HEADER, IDS_FILE_HEADER, &CDlgFileName::m_header, &ListFileOptions::header, &FileBoxes::header},
    {CDlgFileName::IDC_FOOTER, IDS_FILE_FOOTER, &CDlgFileName::m_footer, &ListFileOptions::footer, &FileBoxes::footer},
    {CDlgFileName::IDC_HTML, IDS_FILE_HTML, &CDlgFileName::m_html, &ListFileOptions::html, &FileBoxes::html},
    {CDlgFileName::IDC_COMPACT, IDS_FILE_COMPACT, &CDlgFileName::m_compact, &ListFileOptions::compact, &FileBoxes::compact},
};

}  // namespace

CDlgFileName::CDlgFileName(QWidget* parent) : platform::Dialog(kDlgFileNameTemplate, parent)
{
    // Header and footer have no handler: a click only changes the box, and its state is read by
    // the next OnOption.
    OnClick(IDC_TEXT_FILE, [this] { OnOption(&FileNameOptions::SetTextFile, IDC_TEXT_FILE); });
    OnClick(IDC_HTML, [this] { OnOption(&FileNameOptions::SetHtml, IDC_HTML); });
    OnClick(IDC_COMPACT, [this] { OnOption(&FileNameOptions::SetCompact, IDC_COMPACT); });
}

bool CDlgFileName::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    SetCaption(ResString(IDS_FILE_NAME_TITLE));
    for (const Box& b : kBoxes)
        item(b.id).setText(ResString(b.text));
    // The name takes the spare width; the folder is read up to it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->setColumnStretch(2, 1);
    // Replaces the member's default options with the list kind's, so the boxes never start from
    // m_textFile and the other members.
    m_options = FileNameOptions(m_kind, m_split != 0);
    // Runs after the base init's data exchange, so the ticks shown are the options', not the
    // members'.
    ShowOptions();
    return true;
}

void CDlgFileName::DoDataExchange(platform::DataExchange& dx)
{
    if (!dx.Saving())
        item(IDC_FOLDER).setText(m_folder);
    dx.Text(IDC_NAME, m_fileName);
    for (const Box& b : kBoxes)
        dx.Check(b.id, this->*b.value);
}

void CDlgFileName::OnOption(void (FileNameOptions::*set)(bool), int id)
{
    // Read from the boxes, not into the fields: after Cancel the caller
    // finds its own values.
    m_options.SetHeader(item(IDC_HEADER).check() != 0);
    m_options.SetFooter(item(IDC_FOOTER).check() != 0);
    (m_options.*set)(item(id).check() != 0);
    ShowOptions();
}

void CDlgFileName::ShowOptions()
{
    const ListFileOptions& ticks = m_options.Ticks();
    const FileBoxes free = m_options.Free();
    for (const Box& b : kBoxes) {
        item(b.id).setCheck(ticks.*b.tick);
        // A box that FileBoxes marks not free stays visible but cannot be changed.
        item(b.id).enable(free.*b.free);
    }
    item(IDC_EXTENSION).setText(m_options.Extension());
}

void CDlgFileName::OnOK()
{
    // Checked in the edit, so that a refused OK and then Cancel still leave
    // the caller's fields alone.
    if (item(IDC_NAME).text().empty()) {
        platform::CurrentPrompter().Message(
            {.text = ResString(IDS_FILE_NAME_MISSING), .icon = platform::MessageIcon::Stop});
        item(IDC_NAME).focus();
        return;
    }
    // The extension is stored only on OK; after Cancel m_extension keeps the caller's value.
    m_extension = m_options.Extension();
    platform::Dialog::OnOK();
}

ListFileOptions CDlgFileName::FileOptions() const
{
    // Narrows each 0/1 int member, which DataExchange filled at OK, to the uint8_t ticks of the
    // request.
    return {.compact = static_cast<uint8_t>(m_compact),
            .html = static_cast<uint8_t>(m_html),
            .footer = static_cast<uint8_t>(m_footer),
            .header = static_cast<uint8_t>(m_header),
            .textFile = static_cast<uint8_t>(m_textFile)};
}

}  // namespace results
