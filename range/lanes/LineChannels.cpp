/*
 * Opens, closes and watches the range control's channels. OpenPorts reads each channel's setting
 * into the port table, lets the lane table assign lanes, and then opens each channel separately.
 * Serial and USB lines become CBVSerCom objects owned by the port record. The outside range system
 * becomes a CVI9001 owned in m_outside, with a raw pointer kept in the port record. A channel that
 * fails is marked Failed, raises a status alert and marks its lanes, while the others still open.
 * Afterwards, MarkLane (from commands) and UpdateLineStatus (from the lines' slot counts) keep
 * each lane's line status current.
 */
#include "range/lanes/LineChannels.h"

#include "foundation/settings/RangeSettings.h"
#include "line/BVSerCom.h"
#include "line/outside/CVI9001.h"
#include "platform/system/Codepage.h"
#include "range/base/FrameServices.h"
#include "range/base/RangeObjects.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Mode of the range control's lines: master of the bus, addressing mode 1;
// a USB line adapter adds its own bit.
constexpr int kSerialMode = 0x81;
constexpr int kUsbMode = 0xA1;

}  // namespace

LineChannels::LineChannels(RangeObjects& objects, FrameServices& services) : m_obj(objects), m_services(services) {}

LineChannels::~LineChannels() { ClosePorts(); }

void LineChannels::OpenPorts()
{
    // Simulation is read again on every open. With it set no channel opens, but the port table and
    // lane assignment are still filled.
    m_simulation = m_obj.RangeInt(RangeItems::kSimulation) != 0;
    m_outsideSystem = false;
    // Everything is closed before reconfiguring, so no line stays open with its old lanes.
    ClosePorts();
    CBVConfig& config = m_obj.settings.Config();
    if (config.IsOpen())
        config.Refresh();

    PortTable& ports = m_obj.ports;
    for (int k = 0; k < static_cast<int>(ports.size()); ++k) {
        ChannelSetting s;
        if (config.IsOpen())
            s = CRangeSettings::ReadChannel(config, k);
        PortRecord& p = ports[k];
        // A setting with any field above 255 leaves the channel unused, with type and lanes 0,
        // because the port record stores bytes.
        bool inUse = s.InUse() && s.type <= 255 && s.firstLane <= 255 && s.lastLane <= 255;
        p.type = inUse ? static_cast<uint8_t>(s.type) : 0;
        p.firstLane = inUse ? static_cast<uint8_t>(s.firstLane) : 0;
        p.lastLane = inUse ? static_cast<uint8_t>(s.lastLane) : 0;
        p.state = PortState::Closed;
    }
    m_obj.lanes.AssignChannels(ports);

    // Every channel gets its chance: one that does not open is marked failed
    // and its lanes show no contact, while the others serve theirs.
    for (int k = 0; k < static_cast<int>(ports.size()); ++k)
        OpenChannel(k);
}

void LineChannels::OpenChannel(int k)
{
    PortRecord& p = m_obj.ports[k];
    // Reopening closes the previous line first, so a channel never holds two lines.
    if (p.line) {
        p.line->PortClose();
        p.line.reset();
    }
    p.outside = nullptr;
    m_outside[k].reset();
    p.state = PortState::Closed;
    // The alert is cleared first, and only a failure below sets it again.
    m_services.SetAlert(LineAlert(k), {});
    if (m_simulation || p.type == 0)
        return;

    if (p.type == PortRecord::kOutsideSystem) {
        OpenOutsideSystem(k);
        return;
    }

    auto line = std::make_unique<CBVSerCom>();
    int mode = kSerialMode;
    if (PortRecord::IsUsb(p.type)) {
        // USB lines open by adapter device name. The name is kept in the port record so
        // ShowLineNotOpen can show it.
        std::string name = CRangeSettings::UsbDeviceName(m_obj.RangeInt(RangeItems::UsbAdapter(k)));
        std::snprintf(p.adapterName, sizeof p.adapterName, "%s", name.c_str());
        line->SetUsbSerial(p.adapterName);
        mode = kUsbMode;
    }
    line->SetReceivedSignal(m_services.MessageSignal());
    // PortOpen reports success as 1; any other value fails the channel.
    int rc = line->PortOpen(p.type, mode, k);
    if (rc != 1) {
        p.state = PortState::Failed;
        BV_LOG(m_log, 80, "Failed to open Com%d", p.type);
        // A line that got as far as its port counts as open; close it now
        // rather than keep a dead line that commands would queue up on.
        if (line->PortNumber() != 0)
            line->PortClose();
        ShowLineNotOpen(k, line->OpenError());
        return;
    }
    p.state = PortState::Open;
    // Lanes beyond kLastLane are left out, even when the channel's range reaches further.
    for (int lane = p.firstLane; lane <= p.lastLane && lane <= LaneTable::kLastLane; ++lane) {
        line->AddLane(lane);
        m_obj.lanes[lane].channel = static_cast<uint8_t>(k);
        m_obj.lanes[lane].channelType = p.type;
    }
    // The port record takes the line only after it opened, so a set p.line means the line opened.
    p.line = std::move(line);
}

void LineChannels::ShowLineNotOpen(int k, int error)
{
    // The officer sees it on the status bar until the line opens, and on
    // every lane of the line, rather than lanes that look as if their units
    // had not answered yet.
    const PortRecord& p = m_obj.ports[k];
    // Any error not listed here, including 0, falls back to the general fault key.
    const char* why = error == EBUSY                     ? "IDS_WRN_LINE_BUSY"
                      : error == ENOENT || error == ENODEV || error == ENXIO ? "IDS_WRN_LINE_MISSING"
                      : error == EACCES || error == EPERM ? "IDS_WRN_LINE_DENIED"
                                                         : "IDS_WRN_LINE_FAULT";
    // A USB line is named by its adapter; any other line is COM plus its type number, so type 3
    // shows as COM3.
    std::string name = PortRecord::IsUsb(p.type) ? std::string(p.adapterName) : "COM" + std::to_string(p.type);
    m_services.SetAlert(LineAlert(k), StatusText().Key("IDS_WRN_LINE_NOT_OPEN").Text(name).Key(why));
    MarkLinesNotOpen();
}

void LineChannels::MarkLinesNotOpen()
{
    // Only lanes of a failed channel that are not yet marked change, so each row is redrawn once.
    for (int lane = m_obj.lanes.NextLineLane(0); lane != 0; lane = m_obj.lanes.NextLineLane(lane)) {
        LaneBlock& b = m_obj.lanes[lane];
        if (m_obj.ports[b.channel].state != PortState::Failed || b.lineStatus == LineStatus::kLineNotOpen)
            continue;
        b.lineStatus = LineStatus::kLineNotOpen;
        m_services.RedrawRow(lane);
    }
}

void LineChannels::OpenOutsideSystem(int k)
{
    PortRecord& p = m_obj.ports[k];
    m_outsideSystem = true;
    // The object stays in m_outside, and the port record only points at it. Every reset of
    // m_outside here also clears that pointer.
    m_outside[k] = std::make_unique<CVI9001>();
    CVI9001& vi = *m_outside[k];
    if (!vi.IsOpen()) {
        // Without the outside system's library its lanes show no contact;
        // the other channels run on.
        m_outside[k].reset();
        p.state = PortState::Failed;
        BV_LOG(m_log, 80, "Outside range system channel %d not available", k);
        // The officer gets a message in the program's code page, and the other channels carry on.
        m_services.Message(platform::Ansi("Klarer ikke å starte RCI2000.dll!\nRCI2000.dll må ligge i gjeldende "
                                            "katalog!\nMuxConfig må evt. kjøres for å installere SIUS SW!"));
        return;
    }
    p.outside = &vi;
    p.state = PortState::Open;
    int competition = m_obj.CompetitionNumber();
    for (int lane = p.firstLane; lane <= p.lastLane && lane <= CVI9001::kMaxLane; ++lane) {
        vi.SetLaneOnChannel(lane, true);
        LaneBlock& b = m_obj.lanes[lane];
        b.channel = static_cast<uint8_t>(k);
        b.channelType = p.type;
        b.targetCompetition = static_cast<int16_t>(competition);
        b.targetRelay = b.card.relay;
        b.sensitivity = b.card.sensitivity;
        // In states 0 and 1 the lanes take the outside status; in other states their lineStatus
        // stays as it is.
        if (vi.State() <= 1)
            b.lineStatus = LineStatus::kOutside;
    }
    // Control modes are updated once every lane of the channel has been set on it.
    vi.UpdateControlModes();
}

void LineChannels::ClosePorts()
{
    // Each port is closed, its outside object dropped and its alert cleared, so a reopen starts
    // from Closed everywhere.
    for (size_t k = 0; k < m_obj.ports.size(); ++k) {
        PortRecord& p = m_obj.ports[k];
        if (p.line) {
            p.line->PortClose();
            p.line.reset();
        }
        p.outside = nullptr;
        m_outside[k].reset();
        p.state = PortState::Closed;
        m_services.SetAlert(LineAlert(static_cast<int>(k)), {});
    }
}

void LineChannels::StopTraffic()
{
    for (PortRecord& p : m_obj.ports)
        if (p.line)
            p.line->StopTraffic();
}

bool LineChannels::AnyReceived() const
{
    // The lines the dispatcher takes from.
    for (const PortRecord& p : m_obj.ports)
        if (p.type != PortRecord::kOutsideSystem && p.state == PortState::Open && p.line &&
            p.line->QueueCount(QueueKind::Received) != 0)
            return true;
    return false;
}

void LineChannels::UpdateOutsideControl()
{
    for (const PortRecord& p : m_obj.ports)
        if (p.type == PortRecord::kOutsideSystem && p.outside)
            p.outside->UpdateControlModes();
}

void LineChannels::PutOutsideLanesRemote()
{
    for (int lane = m_obj.lanes.NextActiveLane(0); lane != 0; lane = m_obj.lanes.NextActiveLane(lane)) {
        if (m_obj.lanes[lane].channelType != PortRecord::kOutsideSystem)
            continue;
        // Each outside system object is asked to put the lane remote, and the lane is then marked
        // 4.
        ForEachOutsideSystem(m_obj.ports, [lane](CVI9001& vi) { vi.PutRemote(lane); });
        MarkLane(lane, 4);
    }
}

bool LineChannels::OutsideRemote() const
{
    auto remote = [&](int lane) {
        const LaneBlock& b = m_obj.lanes[lane];
        const CVI9001* vi = b.channelType == PortRecord::kOutsideSystem ? m_obj.ports[b.channel].outside : nullptr;
        return vi && vi->State() > 1;
    };
    // Lane 1 is checked whether or not it is active, then every active lane. The result is true
    // when any lane's outside system reports a state above 1.
    if (remote(1))
        return true;
    for (int lane = m_obj.lanes.NextActiveLane(0); lane != 0; lane = m_obj.lanes.NextActiveLane(lane))
        if (remote(lane))
            return true;
    return false;
}

CVI9001* LineChannels::OutsideSystem() const
{
    for (const PortRecord& p : m_obj.ports)
        if (p.type == PortRecord::kOutsideSystem && p.outside)
            return p.outside;
    return nullptr;
}

void LineChannels::MarkLane(int lane, uint8_t value)
{
    if (!LaneTable::IsLane(lane))
        return;
    LaneBlock& b = m_obj.lanes[lane];
    // The new status depends on the old status, simulation, the lane's channel type and the mark
    // value.
    b.lineStatus = MarkedLineStatus(b.lineStatus, m_simulation, b.channelType, value);
}

void LineChannels::UpdateLineStatus()
{
    // A command sent meanwhile (a new relay, a reset) marked lanes of a line
    // that never opened as waiting; nothing waits there.
    MarkLinesNotOpen();
    for (int lane = m_obj.lanes.NextLineLane(0); lane != 0; lane = m_obj.lanes.NextLineLane(lane)) {
        LaneBlock& b = m_obj.lanes[lane];
        PortRecord& p = m_obj.ports[b.channel];
        SlotCounts c;
        // A lane whose slot counts do not read is skipped. Its row is redrawn only when the rated
        // status differs from the stored one.
        if (!ReadSlotCounts(p, lane, c))
            continue;
        uint8_t status = RateLineStatus(b.lineStatus, c, b.shotWarning != 0, p.line->LineState());
        if (status != b.lineStatus) {
            b.lineStatus = status;
            m_services.RedrawRow(lane);
        }
    }
}
