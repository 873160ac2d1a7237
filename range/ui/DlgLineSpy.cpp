/*
 * A monitor of one of the range's four line channels. The messages view drains the copies of
 * frames that the channel's line queues and shows each frame with its direction, the ms since the
 * previous shown frame, and its decoded address and bytes. Each row is also appended to a log
 * file. The statistics view shows each lane slot's seven counters. ShowFrames does this work on
 * one call in m_period + 1. Copies are turned on only by ActivateCopies. Switching channel, moving
 * to statistics or closing turns them off and closes the log.
 */
#include "range/ui/DlgLineSpy.h"

#include "foundation/settings/RangeSettings.h"
#include "line/BVSerCom.h"
#include "line/LineMessage.h"
#include "platform/files/SystemPath.h"
#include "platform/system/Clock.h"
#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"

#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Used when the size field is empty, zero or negative.
constexpr int kMaxListSize = 1000;
// The time column shows up to five digits of milliseconds since the frame before.
constexpr int kTimeColumnWidth = 60;

const ControlTemplate kDlgLineSpyControls[] = {
    {.id = CDlgLineSpy::IDC_CHANNEL_GROUP, .kind = ControlKind::Group, .row = 0, .col = 0, .colSpan = 4,
     .key = "IDS_SPY_CHANNEL"},
    {.id = CDlgLineSpy::IDC_CHANNEL0, .kind = ControlKind::Radio, .parent = CDlgLineSpy::IDC_CHANNEL_GROUP, .row = 0,
     .col = 0, .style = platform::CS_GROUP},
    {.id = CDlgLineSpy::IDC_CHANNEL0 + 1, .kind = ControlKind::Radio, .parent = CDlgLineSpy::IDC_CHANNEL_GROUP,
     .row = 0, .col = 1},
    {.id = CDlgLineSpy::IDC_CHANNEL0 + 2, .kind = ControlKind::Radio, .parent = CDlgLineSpy::IDC_CHANNEL_GROUP,
     .row = 0, .col = 2},
    {.id = CDlgLineSpy::IDC_CHANNEL0 + 3, .kind = ControlKind::Radio, .parent = CDlgLineSpy::IDC_CHANNEL_GROUP,
     .row = 0, .col = 3},
    {.id = CDlgLineSpy::IDC_VIEW_GROUP, .kind = ControlKind::Group, .row = 0, .col = 4, .colSpan = 3,
     .key = "IDS_SPY_VIEW"},
    {.id = CDlgLineSpy::IDC_MESSAGES, .kind = ControlKind::Radio, .parent = CDlgLineSpy::IDC_VIEW_GROUP, .row = 0,
     .col = 0, .key = "IDS_SPY_MSG", .style = platform::CS_GROUP},
    {.id = CDlgLineSpy::IDC_STATISTICS, .kind = ControlKind::Radio, .parent = CDlgLineSpy::IDC_VIEW_GROUP, .row = 0,
     .col = 1, .key = "IDS_SPY_STAT"},
    {.id = CDlgLineSpy::IDC_SIZE_LABEL, .kind = ControlKind::Static, .row = 1, .col = 2, .key = "IDS_SPY_SIZE"},
    {.id = CDlgLineSpy::IDC_SIZE, .kind = ControlKind::Edit, .row = 1, .col = 3, .style = platform::CS_NUMBER,
     .limit = 6},
    {.id = CDlgLineSpy::IDC_RATE, .kind = ControlKind::Check, .row = 1, .col = 4, .key = "IDS_SPY_RATE"},
    {.id = CDlgLineSpy::IDC_ACTIVE, .kind = ControlKind::Check, .row = 1, .col = 5, .key = "IDS_SPY_ACTIVE"},
    {.id = CDlgLineSpy::IDC_CLEAR, .kind = ControlKind::Button, .row = 1, .col = 6, .key = "IDS_SPY_CLEAR"},
    {.id = CDlgLineSpy::IDC_LIST, .kind = ControlKind::ListView, .row = 2, .col = 0, .colSpan = 7,
     .style = platform::CS_STRETCH},
    {.id = CDlgLineSpy::IDC_CLOSE, .kind = ControlKind::Button, .row = 3, .col = 6, .key = "IDS_SPY_CANCEL"},
};

const platform::DialogTemplate kDlgLineSpyTemplate{
    .id = CDlgLineSpy::IDD, .captionKey = "IDS_SPY_TITLE", .cx = 450, .cy = 260, .controls = kDlgLineSpyControls};
const platform::TemplateListing kDlgLineSpyListed{kDlgLineSpyTemplate, __FILE__};

// The kit's list adds columns only; a view change starts from none.
void DropColumns(platform::Control& list)
{
    // Does nothing when the list is not a QTreeWidget.
    if (auto* tree = qobject_cast<QTreeWidget*>(list.widget()))
        tree->setColumnCount(0);
}

std::string Format(const char* format, int value)
{
    // Output longer than 31 characters is cut by snprintf.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CDlgLineSpy::CDlgLineSpy(QWidget* parent, RangeObjects& objects) : platform::Dialog(kDlgLineSpyTemplate, parent), m_obj(objects)
{
    // Radio k chooses channel k.
    for (int k = 0; k < 4; ++k)
        OnClick(IDC_CHANNEL0 + k, [this, k] { OnChannel(k); });
    OnClick(IDC_MESSAGES, [this] { OnView(0); });
    OnClick(IDC_STATISTICS, [this] { OnView(1); });
    OnClick(IDC_CLEAR, [this] { ClearList(); });
    OnClick(IDC_RATE, [this] { OnRate(); });
    OnClick(IDC_ACTIVE, [this] { OnActive(); });
    OnClick(IDC_CLOSE, [this] { Close(); });
}

CDlgLineSpy::~CDlgLineSpy()
{
    // The line must not keep queuing copies nobody takes; a monitor closed
    // before has turned them off already, and they may be another's now.
    if (m_running)
        if (CBVSerCom* line = Line())
            line->CopiesOff();
    CloseLog();
}

std::string CDlgLineSpy::ChannelName(int channel) const
{
    // Port type 0 gives the none text, types 1..9 "COM1".."COM9", and 10 the SIUS text. Any other
    // type names the USB adapter set for that channel.
    int type = m_obj.ports[static_cast<size_t>(channel)].type;
    if (type == 0)
        return platform::TextOfKey("IDS_SPY_NONE");
    if (type >= 1 && type <= 9)
        return Format("COM%d", type);
    if (type == 10)
        return platform::TextOfKey("IDS_SPY_SIUS");
    return CRangeSettings::UsbDeviceName(m_obj.RangeInt(RangeItems::UsbAdapter(channel)));
}

bool CDlgLineSpy::OnInitDialog()
{
    for (int k = 0; k < 4; ++k)
        item(IDC_CHANNEL0 + k).setText(ChannelName(k));
    // The dialog starts on channel 0 in the messages view, at the fast rate, with Active ticked
    // and copies on. The log file is then opened for append.
    m_channel = 0;
    item(IDC_CHANNEL0).setSelection(0);
    item(IDC_MESSAGES).setSelection(0);
    item(IDC_RATE).setCheck(1);
    m_period = 1;
    m_countdown = 0;
    m_view = 0;
    ShowMessagesView();
    item(IDC_ACTIVE).setCheck(1);
    ActivateCopies();
    // Appended as the bytes are, CR LF and all.
    m_log = std::fopen(platform::NativePath(platform::JoinSystemPath(".\\", kLogName)).c_str(), "ab");
    // ShowFrames and the destructor's CopiesOff both depend on this.
    m_running = true;
    return true;
}

CBVSerCom* CDlgLineSpy::Line() const
{
    const PortRecord& p = m_obj.ports[static_cast<size_t>(m_channel)];
    // Null when the channel has no line.
    return p.line.get();
}

int CDlgLineSpy::ListSize() const
{
    // Text that is not a number reads as 0, so the default size applies.
    int size = std::atoi(item(IDC_SIZE).text().c_str());
    return size <= 0 ? kMaxListSize : size;
}

// data[0] is the frame's length byte. A sent frame's last byte is at that index and a received
// frame's two further on, capped at 255. Slot 1..59 indents the row by that many spaces. Address
// 0xC5 shows as "S05 ", 0x85 as "M05 ", and 0x12 as "  12 ".
CDlgLineSpy::Row CDlgLineSpy::FormatFrame(const LineMessage& m, uint32_t sincePrevious)
{
    Row row;
    bool sent = m.copyDirection != 0;
    row.direction = sent ? '>' : '<';
    row.time = Format("%5d", static_cast<int>(sincePrevious));
    int last = sent ? m.data[0] : m.data[0] + 2;
    if (last > 255)
        last = 255;
    if (m.slot >= 1 && m.slot <= 59)
        row.frame.assign(m.slot, ' ');
    uint8_t address = m.data[1];
    if (address >= 0xC0)
        row.frame += Format("S%02d ", address & 0x3F);
    else if (address >= 0x80)
        row.frame += Format("M%02d ", address & 0x3F);
    else
        row.frame += Format("  %02X ", address);
    for (int i = 2; i <= last; ++i) {
        uint8_t b = m.data[i];
        // Sent frames are raw: an escape stands for the byte after it.
        if (sent && b == 0x0F && i < last) {
            b = m.data[++i] & 0x0F;
        }
        row.frame += Format("%02X ", b);
    }
    return row;
}

void CDlgLineSpy::ShowFrames()
{
    if (!m_running)
        return;
    // Countdown 0 works now. Period 1 skips every other call and period 10 skips ten calls between
    // working ones.
    if (m_countdown-- >= 1)
        return;
    m_countdown = m_period;
    CBVSerCom* line = Line();
    if (!line)
        return;
    platform::Control list = item(IDC_LIST);
    if (m_view == 0) {
        int size = ListSize();
        // Each working call empties the whole copy queue.
        while (std::unique_ptr<LineMessage> m = line->GetCopy()) {
            // Frames with a length byte of 2 or less are skipped: not listed, not logged, and not
            // counted in the time of the next one.
            if (m->data[0] <= 2)
                continue;
            // Exactly the last `size` frames stay.
            while (list.count() >= size)
                list.deleteItem(0);
            Row row = FormatFrame(*m, m->tick - m_lastTick);
            m_lastTick = m->tick;
            int r = list.addItem(row.direction);
            list.setItemText(r, 1, row.time);
            list.setItemText(r, 2, row.frame);
            list.ensureVisible(r);
            if (m_log) {
                // Each row is flushed at once, so the file holds every row shown so far.
                std::fprintf(m_log, "%s %s %s\r\n", row.direction.c_str(), row.time.c_str(), row.frame.c_str());
                std::fflush(m_log);
            }
        }
        return;
    }
    // Counters are refreshed only while Active is ticked.
    if (item(IDC_ACTIVE).check() == 0)
        return;
    const PortRecord& p = m_obj.ports[static_cast<size_t>(m_channel)];
    // The row of a lane is its offset from the channel's first lane, which matches the rows
    // ShowStatisticsView adds when the first lane is 1 or more.
    for (int lane = p.firstLane; lane >= 1 && lane <= p.lastLane; ++lane) {
        LaneSlot* slot = line->GetLaneSlot(lane);
        int row = lane - p.firstLane;
        if (!slot || row >= list.count())
            continue;
        const std::atomic<uint32_t>* counters[7] = {&slot->consecutiveFailures, &slot->okPoll,     &slot->okSend,
                                                    &slot->okReceive,           &slot->failedPoll, &slot->failedSend,
                                                    &slot->failedReceive};
        // Counter c goes to column c + 1, after the lane number.
        for (int c = 0; c < 7; ++c)
            list.setItemText(row, c + 1, Format("%d", static_cast<int>(counters[c]->load())));
    }
}

void CDlgLineSpy::ShowMessagesView()
{
    platform::Control list = item(IDC_LIST);
    // The old rows and columns go, and the time of the first frame counts from now.
    list.resetContent();
    DropColumns(list);
    list.insertColumn(0, platform::TextOfKey("IDS_SPY_HA0"), 40);
    list.insertColumn(1, platform::TextOfKey("IDS_SPY_HA1"), kTimeColumnWidth);
    list.insertColumn(2, platform::TextOfKey("IDS_SPY_HA2"), 800);
    m_lastTick = platform::TickCount();
}

void CDlgLineSpy::ShowStatisticsView()
{
    // Copies are turned off and the log closed; this view reads only the counters.
    DeactivateCopies();
    platform::Control list = item(IDC_LIST);
    list.resetContent();
    DropColumns(list);
    list.insertColumn(0, platform::TextOfKey("IDS_SPY_HB0"), 40);
    for (int c = 1; c <= 7; ++c)
        list.insertColumn(c, platform::TextOfKey(Format("IDS_SPY_HB%d", c)), 70);
    m_lastTick = platform::TickCount();
    const PortRecord& p = m_obj.ports[static_cast<size_t>(m_channel)];
    // One row per lane from the first lane (at least 1) to the last, each headed by its number.
    for (int lane = std::max<int>(p.firstLane, 1); lane <= p.lastLane; ++lane)
        list.addItem(Format("%d", lane));
}

void CDlgLineSpy::OnChannel(int channel)
{
    // Clicking the channel already shown changes nothing.
    if (channel == m_channel)
        return;
    // The channel left behind would keep queuing copies nobody takes.
    if (CBVSerCom* line = Line())
        line->CopiesOff();
    m_channel = channel;
    if (m_view == 0)
        ShowMessagesView();
    else
        ShowStatisticsView();
    // Active is unticked, so the new channel queues no copies until Active is ticked again.
    item(IDC_ACTIVE).setCheck(0);
}

void CDlgLineSpy::OnView(int view)
{
    if (view == m_view)
        return;
    m_view = view;
    if (view == 0)
        ShowMessagesView();
    else
        ShowStatisticsView();
}

void CDlgLineSpy::OnRate()
{
    // Ticked means period 1; unticked means 10. The countdown restarts, so the next work waits a
    // full period.
    m_period = item(IDC_RATE).check() ? 1 : 10;
    m_countdown = m_period;
}

void CDlgLineSpy::OnActive()
{
    if (item(IDC_ACTIVE).check())
        ActivateCopies();
    else
        DeactivateCopies();
}

void CDlgLineSpy::ActivateCopies()
{
    if (CBVSerCom* line = Line())
        line->CopiesOn();
}

void CDlgLineSpy::DeactivateCopies()
{
    if (CBVSerCom* line = Line())
        line->CopiesOff();
    CloseLog();
}

void CDlgLineSpy::ClearList()
{
    // In the messages view only the rows go. In the statistics view the slots' counters are reset,
    // and the rows show the new numbers at the next refresh.
    if (m_view == 0) {
        item(IDC_LIST).resetContent();
        return;
    }
    CBVSerCom* line = Line();
    if (!line)
        return;
    const PortRecord& p = m_obj.ports[static_cast<size_t>(m_channel)];
    for (int lane = p.firstLane; lane >= 1 && lane <= p.lastLane; ++lane)
        if (LaneSlot* slot = line->GetLaneSlot(lane))
            slot->ResetCounters();
}

void CDlgLineSpy::CloseLog()
{
    if (m_log)
        std::fclose(m_log);
    // Set to null, so a second close does nothing.
    m_log = nullptr;
}

void CDlgLineSpy::Close()
{
    // ShowFrames stops, and the destructor will not turn copies off for a line that may belong to
    // another monitor by then. The window is only hidden.
    m_running = false;
    DeactivateCopies();
    CloseLog();
    ShowWindow(false);
}
