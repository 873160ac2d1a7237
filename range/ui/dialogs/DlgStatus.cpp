/*
 * Shows what the target units report about themselves, one list row per lane that a line channel
 * serves. Rows carry the lane number as item data. SetVersion and SetStatus decode a unit's reply,
 * find its row by that lane and fill in its columns. SetStatus then sums the two counter columns
 * over the whole list into the totals. Fetch rebuilds the rows, blanks the totals and sends the
 * status query. m_open is set at the end of OnInitDialog and cleared before the dialog ends.
 */
#include "range/ui/dialogs/DlgStatus.h"

#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"
#include "range/dialogs/UnitStatusReply.h"
#include "range/run/RangeControl.h"

#include <cstdlib>
#include <string>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// The list spans five grid columns in row 0 and stretches; the button and the two read-only,
// right-aligned total edits share row 1, where column 0 stays empty.
const ControlTemplate kDlgStatusControls[] = {
    {.id = CDlgStatus::IDC_LIST, .kind = ControlKind::ListView, .row = 0, .col = 0, .colSpan = 5,
     .style = platform::CS_STRETCH},
    {.id = CDlgStatus::IDC_FETCH, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_DLGSTATUS_FETCH"},
    {.id = CDlgStatus::IDC_TOTAL1, .kind = ControlKind::Edit, .row = 1, .col = 2,
     .style = platform::CS_READONLY | platform::CS_RIGHT},
    {.id = CDlgStatus::IDC_TOTAL2, .kind = ControlKind::Edit, .row = 1, .col = 3,
     .style = platform::CS_READONLY | platform::CS_RIGHT},
    {.id = CDlgStatus::IDC_OK, .kind = ControlKind::Button, .row = 1, .col = 4, .key = "IDS_DLGSTATUS_OK",
     .style = platform::CS_DEFAULT},
};

// The caption comes from its text key; the template and this source file's name are handed to a
// TemplateListing object when the program starts.
const platform::DialogTemplate kDlgStatusTemplate{
    .id = CDlgStatus::IDD, .captionKey = "IDS_DLGSTATUS_TITLE", .cx = 420, .cy = 154, .controls = kDlgStatusControls};
const platform::TemplateListing kDlgStatusListed{kDlgStatusTemplate, __FILE__};

// A heading's text key, the start width passed to insertColumn, and whether the column is
// right-aligned.
struct Column {
    const char* key;
    int width;
    bool right;
};
// The seven side by side in the dialog's first size, the model last; a
// column takes the room of its heading and of the texts the units send.
const Column kColumnDefs[CDlgStatus::kColumns] = {
    {"IDS_DLGSTATUS_H0", 40, true},  {"IDS_DLGSTATUS_H1", 100, false}, {"IDS_DLGSTATUS_H2", 150, false},
    {"IDS_DLGSTATUS_H3", 75, true},  {"IDS_DLGSTATUS_H4", 75, true},   {"IDS_DLGSTATUS_H5", 45, true},
    {"IDS_DLGSTATUS_H6", 60, true},
};

}  // namespace

// The dialog keeps references to both objects, so they must outlive it.
CDlgStatus::CDlgStatus(RangeObjects& objects, RangeControl& range, QWidget* parent) : platform::Dialog(kDlgStatusTemplate, parent), m_obj(objects), m_range(range)
{
    OnClick(IDC_FETCH, [this] { OnFetch(); });
    OnClick(IDC_OK, [this] { OnOK(); });
}

bool CDlgStatus::OnInitDialog()
{
    // Columns go in in kColumnDefs order, so column index c matches the kColLane … kColModel enum
    // that the Set methods write to.
    platform::Control list = item(IDC_LIST);
    for (int c = 0; c < kColumns; ++c)
        list.insertColumn(c, platform::TextOfKey(kColumnDefs[c].key), kColumnDefs[c].width, kColumnDefs[c].right);
    MakeRows();
    m_open = true;
    return true;
}

// A row for every lane that a line channel serves.
void CDlgStatus::MakeRows()
{
    // resetContent drops every earlier reply's texts. The lane number is both the first column's
    // text and the row's item data, and findItemData searches on that data.
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    const LaneTable& lanes = m_obj.lanes;
    for (int lane = LaneTable::kFirstLane; lane <= LaneTable::kLastLane; ++lane)
        if (lanes[lane].channelType != 0)
            list.addItem(std::to_string(lane), lane);
}

void CDlgStatus::SetVersion(const LineMessage& m)
{
    UnitVersionReply reply;
    // A reply that does not decode changes nothing.
    if (!DecodeUnitVersion(m, reply))
        return;
    platform::Control list = item(IDC_LIST);
    // A reply from a lane without a row leaves the list as it is.
    int row = list.findItemData(reply.lane);
    if (row >= 0)
        list.setItemText(row, kColVersion, reply.version);
}

void CDlgStatus::SetStatus(const LineMessage& m)
{
    UnitStatusReply reply;
    if (!DecodeUnitStatus(m, reply))
        return;
    platform::Control list = item(IDC_LIST);
    int row = list.findItemData(reply.lane);
    if (row >= 0) {
        // The status reply's version goes in its own column, next to the one filled by SetVersion.
        list.setItemText(row, kColStatusVersion, reply.version);
        list.setItemText(row, kColCounter1, std::to_string(reply.counter1));
        list.setItemText(row, kColCounter2, std::to_string(reply.counter2));
        list.setItemText(row, kColCount4, std::to_string(reply.count4));
        list.setItemText(row, kColModel, reply.model);
    }
    // The totals are what the list shows.
    m_total1 = 0;
    // Recounting from the texts means a second reply from the same lane replaces its counts
    // instead of adding them. Rows with no reply yet have empty text, which strtoll reads as 0:
    // rows "12", "" and "30" give a total of 42.
    m_total2 = 0;
    for (int r = 0; r < list.count(); ++r) {
        m_total1 += std::strtoll(list.itemText(r, kColCounter1).c_str(), nullptr, 10);
        m_total2 += std::strtoll(list.itemText(r, kColCounter2).c_str(), nullptr, 10);
    }
    ShowTotals(false);
}

// With empty true both edits are cleared; this is the state between Fetch and the first status
// reply.
void CDlgStatus::ShowTotals(bool empty)
{
    item(IDC_TOTAL1).setText(empty ? std::string() : std::to_string(m_total1));
    item(IDC_TOTAL2).setText(empty ? std::string() : std::to_string(m_total2));
}

void CDlgStatus::OnFetch()
{
    // Rows and totals are cleared before the query goes out, so every reply lands on a fresh row.
    MakeRows();
    m_total1 = 0;
    m_total2 = 0;
    ShowTotals(true);
    m_range.commands.SendStatusQuery();
}

void CDlgStatus::OnOK()
{
    // m_open is cleared before EndDialog, so IsOpen already reports false while the dialog is
    // ending.
    m_open = false;
    EndDialog(platform::IDOK);
}

void CDlgStatus::OnCancel()
{
    m_open = false;
    EndDialog(platform::IDCANCEL);
}

// Ends with IDOK, the same way as the OK button.
void CDlgStatus::Close() { OnOK(); }
