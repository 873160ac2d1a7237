/*
 * Edits the range's interface setup: the owner and range names, four line channels each with a
 * device and a lane span, the mapping of COM ports to serial devices, the USB adapter list, the
 * results program and its folder, and the equipment and motor choices. m_form carries the text,
 * check and radio fields through DoDataExchange. m_codes keeps each channel's device code while
 * the device combos are rebuilt after the adapter list changes: handlers read the codes with
 * CodesFromCombos, change the list, rebuild the combos and reselect with SelectDevices. m_comPorts
 * holds the port map, which is edited live and saved only in OnOK. A port search runs on a worker
 * with the range's ports closed, posts WM_SEARCHDONE when it ends, and the ports are reopened by
 * OnSearchDone or AbandonSearch.
 */
#include "range/ui/setup/DlgInterface.h"

#include "foundation/files/BVConfig.h"
#include "foundation/files/ConfigItem.h"
#include "foundation/settings/RangeSettings.h"
#include "foundation/ui/windows/FolderDialog.h"
#include "platform/files/ProfileStore.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Codepage.h"
#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "range/base/RangeObjects.h"
#include "range/ui/setup/DlgBusy.h"

#include <cstdio>

namespace {

using namespace platform;

constexpr int kNumber = CS_NUMBER;

// Layout cells are relative to each control's parent group. Row 0 of the port group holds column
// headings, and the macro expands to rows 1 to 4.
const ControlTemplate kDlgInterfaceControls[] = {
    // The range's owner and names.
    {.id = CDlgInterface::IDC_USER_GROUP, .kind = ControlKind::Group, .row = 0, .col = 0, .colSpan = 2,
     .key = "IDS_INTERFACE_S_USER"},
    {.id = CDlgInterface::IDC_NAME_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_USER_GROUP, .row = 0, .col = 0,
     .key = "IDS_INTERFACE_S_NAME"},
    {.id = CDlgInterface::IDC_USER, .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_USER_GROUP, .row = 0, .col = 1,
     .style = CS_STRETCH, .limit = 30},
    {.id = CDlgInterface::IDC_SPONSOR_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_USER_GROUP, .row = 1, .col = 0,
     .key = "IDS_INTERFACE_S_SPONSOR"},
    {.id = CDlgInterface::IDC_SPONSOR, .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_USER_GROUP, .row = 1, .col = 1, .limit = 60},
    {.id = CDlgInterface::IDC_RANGE_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_USER_GROUP, .row = 2, .col = 0,
     .key = "IDS_INTERFACE_S_RANGE"},
    {.id = CDlgInterface::IDC_RANGE, .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_USER_GROUP, .row = 2, .col = 1, .limit = 30},

    // The line channels.
    {.id = CDlgInterface::IDC_PORT_GROUP, .kind = ControlKind::Group, .row = 1, .col = 0, .colSpan = 2,
     .key = "IDS_INTERFACE_S_PORT"},
    {.id = CDlgInterface::IDC_COM_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 0, .col = 1,
     .key = "IDS_INTERFACE_S_COM"},
    {.id = CDlgInterface::IDC_FROM_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 0, .col = 2,
     .colSpan = 2, .key = "IDS_INTERFACE_S_FROM"},
    {.id = CDlgInterface::IDC_TO_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 0, .col = 4,
     .colSpan = 2, .key = "IDS_INTERFACE_S_TO"},
#define BV_CHANNEL_ROW(n, device, first, firstSpin, last, lastSpin)                                                 \
    {.id = CDlgInterface::IDC_CH1_LABEL + (n)-1, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_PORT_GROUP, .row = (n),          \
     .col = 0, .key = "IDS_INTERFACE_S_CH" #n},                                                                     \
        {.id = (device), .kind = ControlKind::ComboList, .parent = CDlgInterface::IDC_PORT_GROUP, .row = (n), .col = 1,         \
         .style = CS_STRETCH},                                                                                      \
        {.id = (first), .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_PORT_GROUP, .row = (n), .col = 2,               \
         .style = kNumber, .limit = 3},                                                                             \
        {.id = (firstSpin), .kind = ControlKind::Spin, .parent = CDlgInterface::IDC_PORT_GROUP, .row = (n), .col = 3,           \
         .buddy = (first), .min = 1, .max = InterfaceForm::kMaxLane},                                               \
        {.id = (last), .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_PORT_GROUP, .row = (n), .col = 4,                \
         .style = kNumber, .limit = 3},                                                                             \
        {.id = (lastSpin), .kind = ControlKind::Spin, .parent = CDlgInterface::IDC_PORT_GROUP, .row = (n), .col = 5,            \
         .buddy = (last), .min = 1, .max = InterfaceForm::kMaxLane}
    BV_CHANNEL_ROW(1, CDlgInterface::IDC_DEVICE1, CDlgInterface::IDC_FIRST1, CDlgInterface::IDC_FIRST1_SPIN, CDlgInterface::IDC_LAST1, CDlgInterface::IDC_LAST1_SPIN),
    BV_CHANNEL_ROW(2, CDlgInterface::IDC_DEVICE2, CDlgInterface::IDC_FIRST2, CDlgInterface::IDC_FIRST2_SPIN, CDlgInterface::IDC_LAST2, CDlgInterface::IDC_LAST2_SPIN),
    BV_CHANNEL_ROW(3, CDlgInterface::IDC_DEVICE3, CDlgInterface::IDC_FIRST3, CDlgInterface::IDC_FIRST3_SPIN, CDlgInterface::IDC_LAST3, CDlgInterface::IDC_LAST3_SPIN),
    BV_CHANNEL_ROW(4, CDlgInterface::IDC_DEVICE4, CDlgInterface::IDC_FIRST4, CDlgInterface::IDC_FIRST4_SPIN, CDlgInterface::IDC_LAST4, CDlgInterface::IDC_LAST4_SPIN),
#undef BV_CHANNEL_ROW
    {.id = CDlgInterface::IDC_COMMAP_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 5, .col = 0,
     .key = "IDS_INTERFACE_S_COMDEVICE"},
    {.id = CDlgInterface::IDC_COMMAP_PORT, .kind = ControlKind::ComboList, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 5, .col = 1},
    {.id = CDlgInterface::IDC_COMMAP_DEVICE, .kind = ControlKind::ComboEdit, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 5, .col = 2,
     .colSpan = 4, .limit = 200},
    {.id = CDlgInterface::IDC_SIMULATE, .kind = ControlKind::Check, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 6, .col = 0,
     .colSpan = 2, .key = "IDS_INTERFACE_SIMULATE"},
    {.id = CDlgInterface::IDC_SEARCH, .kind = ControlKind::Button, .parent = CDlgInterface::IDC_PORT_GROUP, .row = 6, .col = 2, .colSpan = 4,
     .key = "IDS_INTERFACE_B_SEARCH"},

    // The USB line adapters.
    {.id = CDlgInterface::IDC_USB_GROUP, .kind = ControlKind::Group, .row = 0, .col = 2, .rowSpan = 2, .key = "IDS_INTERFACE_USB"},
    {.id = CDlgInterface::IDC_USB_NAME, .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_USB_GROUP, .row = 0, .col = 0, .limit = 8},
    {.id = CDlgInterface::IDC_USB_ADD, .kind = ControlKind::Button, .parent = CDlgInterface::IDC_USB_GROUP, .row = 0, .col = 1,
     .key = "IDS_INTERFACE_USBADD"},
    {.id = CDlgInterface::IDC_USB_LIST, .kind = ControlKind::ListBox, .parent = CDlgInterface::IDC_USB_GROUP, .row = 1, .col = 0,
     .colSpan = 2, .style = CS_STRETCH},
    {.id = CDlgInterface::IDC_USB_REFRESH, .kind = ControlKind::Button, .parent = CDlgInterface::IDC_USB_GROUP, .row = 2, .col = 0,
     .key = "IDS_INTERFACE_USBREFRESH"},
    {.id = CDlgInterface::IDC_USB_DELETE, .kind = ControlKind::Button, .parent = CDlgInterface::IDC_USB_GROUP, .row = 2, .col = 1,
     .key = "IDS_INTERFACE_USBDEL"},

    // The results program and its exchange folder.
    {.id = CDlgInterface::IDC_RES_GROUP, .kind = ControlKind::Group, .row = 2, .col = 0, .colSpan = 2,
     .key = "IDS_INTERFACE_S_RES"},
    {.id = CDlgInterface::IDC_PROG_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_RES_GROUP, .row = 0, .col = 0,
     .key = "IDS_INTERFACE_S_PROG"},
    {.id = CDlgInterface::IDC_PROGRAM, .kind = ControlKind::ComboList, .parent = CDlgInterface::IDC_RES_GROUP, .row = 0, .col = 1},
    {.id = CDlgInterface::IDC_STANDARD, .kind = ControlKind::Button, .parent = CDlgInterface::IDC_RES_GROUP, .row = 0, .col = 2,
     .key = "IDS_INTERFACE_B_STANDARD"},
    {.id = CDlgInterface::IDC_DIR_LABEL, .kind = ControlKind::Static, .parent = CDlgInterface::IDC_RES_GROUP, .row = 1, .col = 0,
     .key = "IDS_INTERFACE_S_DIR"},
    {.id = CDlgInterface::IDC_FOLDER, .kind = ControlKind::Edit, .parent = CDlgInterface::IDC_RES_GROUP, .row = 1, .col = 1,
     .limit = static_cast<int>(InterfaceForm::kMaxFolder)},
    {.id = CDlgInterface::IDC_BROWSE, .kind = ControlKind::Button, .parent = CDlgInterface::IDC_RES_GROUP, .row = 1, .col = 2, .text = "..."},

    // The range's equipment, in two columns: the dialog fits a screen of
    // 800 x 600.
    {.id = CDlgInterface::IDC_EXTERNAL_GROUP, .kind = ControlKind::Group, .row = 2, .col = 2, .rowSpan = 2,
     .key = "IDS_INTERFACE_S_EXTERNAL"},
    {.id = CDlgInterface::IDC_EXTERNAL0, .kind = ControlKind::Radio, .parent = CDlgInterface::IDC_EXTERNAL_GROUP, .row = 0, .col = 0,
     .key = "IDS_INTERFACE_S_EXTERNAL0", .style = CS_GROUP},
    {.id = CDlgInterface::IDC_EXTERNAL0 + 1, .kind = ControlKind::Radio, .parent = CDlgInterface::IDC_EXTERNAL_GROUP, .row = 1, .col = 0,
     .key = "IDS_INTERFACE_S_EXTERNAL1"},
    {.id = CDlgInterface::IDC_EXTERNAL0 + 2, .kind = ControlKind::Radio, .parent = CDlgInterface::IDC_EXTERNAL_GROUP, .row = 2, .col = 0,
     .key = "IDS_INTERFACE_S_EXTERNAL2"},
    {.id = CDlgInterface::IDC_EXTERNAL0 + 3, .kind = ControlKind::Radio, .parent = CDlgInterface::IDC_EXTERNAL_GROUP, .row = 0, .col = 1,
     .key = "IDS_INTERFACE_S_EXTERNAL3"},
    {.id = CDlgInterface::IDC_EXTERNAL0 + 4, .kind = ControlKind::Radio, .parent = CDlgInterface::IDC_EXTERNAL_GROUP, .row = 1, .col = 1,
     .key = "IDS_INTERFACE_S_EXTERNAL4"},
    {.id = CDlgInterface::IDC_EXTERNAL0 + 5, .kind = ControlKind::Radio, .parent = CDlgInterface::IDC_EXTERNAL_GROUP, .row = 2, .col = 1,
     .key = "IDS_INTERFACE_S_EXTERNAL5"},
    {.id = CDlgInterface::IDC_MOTOR, .kind = ControlKind::Check, .row = 3, .col = 0, .key = "IDS_INTERFACE_C_MOTOR"},
    {.id = CDlgInterface::IDC_RANGETYPE_LABEL, .kind = ControlKind::Static, .row = 4, .col = 0, .key = "IDS_INTERFACE_RANGETYPE",
     .style = CS_HIDDEN},
    {.id = CDlgInterface::IDC_RANGETYPE, .kind = ControlKind::ComboList, .row = 4, .col = 1, .style = CS_HIDDEN},

    {.id = CDlgInterface::IDC_UNDO, .kind = ControlKind::Button, .row = 5, .col = 0, .key = "IDS_INTERFACE_B_UNDO"},
    {.id = CDlgInterface::IDC_CANCEL, .kind = ControlKind::Button, .row = 5, .col = 1, .key = "IDS_INTERFACE_B_CANCEL"},
    {.id = CDlgInterface::IDC_OK, .kind = ControlKind::Button, .row = 5, .col = 2, .key = "IDS_INTERFACE_B_OK",
     .style = CS_DEFAULT},
};

const DialogTemplate kDlgInterfaceTemplate{
    .id = CDlgInterface::IDD, .captionKey = "IDS_INTERFACE_S_TITLE", .cx = 440, .cy = 310, .controls = kDlgInterfaceControls};
const platform::TemplateListing kDlgInterfaceListed{kDlgInterfaceTemplate, __FILE__};

// What the officer sees of a range without adapters or without the driver.
const char* const kNoUsbText =
    "Det er ingen USB-Adaptere tilkoblet datamaskinen eller driverene er ikke installert.";
const char* const kNoUsbCaption = "Obs!";

// Entry p is the text for results program number p. OnInitDialog stores p as the item data, and
// DoDataExchange matches on that data, not on the row.
const char* const kResultsProgramKeys[InterfaceForm::kResultsPrograms] = {
    "IDS_INTERFACE_RES1", "IDS_INTERFACE_RES2", "IDS_INTERFACE_RES3", "IDS_INTERFACE_RES4", "IDS_INTERFACE_RES5",
    "IDS_INTERFACE_RES6", "IDS_INTERFACE_RES7", "IDS_INTERFACE_RES8", "IDS_INTERFACE_RES9"};

// Shows the text for a key with an exclamation icon and no caption.
void Exclaim(const char* key) { MessageBox(TextOfKey(key), {}, MessageIcon::Exclamation); }

}  // namespace

CDlgInterface::CDlgInterface(QWidget* parent, RangeObjects& objects, FrameHooks hooks)
    : Dialog(kDlgInterfaceTemplate, parent), m_obj(objects), m_hooks(std::move(hooks))
{
    // For each channel's device combo, a change in selection may show or hide the range type
    // controls and moves the port map to the COM port that was chosen.
    for (int id : kDevice)
        OnSelChange(id, [this, id] {
            UpdateRangeType();
            FollowChannelPort(id);
        });
    OnSelChange(IDC_COMMAP_PORT, [this] { ShowComDevice(); });
    // The device field is taken both when a list entry is picked and when text is typed, so
    // m_comPorts follows every keystroke.
    OnSelChange(IDC_COMMAP_DEVICE, [this] { TakeComDevice(); });
    OnChange(IDC_COMMAP_DEVICE, [this] { TakeComDevice(); });
    OnSelChange(IDC_RANGETYPE, [this] { OnRangeType(); });
    OnClick(IDC_USB_REFRESH, [this] { OnUsbRefresh(); });
    OnClick(IDC_USB_ADD, [this] { OnUsbAdd(); });
    OnClick(IDC_USB_DELETE, [this] { OnUsbDelete(); });
    OnClick(IDC_STANDARD, [this] { OnStandard(); });
    OnClick(IDC_BROWSE, [this] { OnBrowse(); });
    OnClick(IDC_SEARCH, [this] { OnSearch(); });
    // Undo rereads the port map from the profile and the form from the configuration. Load
    // reselects the devices from m_codes as they stand, and ShowComDevice repaints the port map
    // field.
    OnClick(IDC_UNDO, [this] {
        m_comPorts.Load(Profile());
        Load();
        ShowComDevice();
    });
    OnClick(IDC_OK, [this] { OnOK(); });
    OnClick(IDC_CANCEL, [this] { OnCancel(); });
}

// The worker is cancelled and joined before the post box and busy box it posts to are destroyed,
// so no post arrives after they are gone.
CDlgInterface::~CDlgInterface()
{
    if (m_search) {
        m_search->Cancel();
        m_search->Join();
    }
    m_searchPost.reset();
    DeleteBusyBox();
}

bool CDlgInterface::OnInitDialog()
{
    // Each device combo starts with fixed entries: index 0 is DEV0, indices 1 to 9 are COM1 to
    // COM9, and then DEV10. USB entries follow after the first kFirstUsbDevice entries, added by
    // RebuildDeviceCombos.
    for (int id : kDevice) {
        Control device = item(id);
        device.resetContent();
        device.addItem(TextOfKey("IDS_INTERFACE_DEV0"));
        for (int port = 1; port <= 9; ++port) {
            char name[8];
            std::snprintf(name, sizeof name, "COM%d", port);
            device.addItem(name);
        }
        device.addItem(TextOfKey("IDS_INTERFACE_DEV10"));
    }
    Control program = item(IDC_PROGRAM);
    for (int p = 0; p < InterfaceForm::kResultsPrograms; ++p)
        program.addItem(TextOfKey(kResultsProgramKeys[p]), p);

    CBVConfig& range = m_obj.settings.Config();
    Control usb = item(IDC_USB_LIST);
    // Each adapter's item data is its number, which device entries and codes refer to.
    for (const std::string& name : UsbAdapterList::Read(range))
        usb.addItem(name, UsbAdapterList::NumberOf(name));
    // The combos must hold the USB entries before Load calls SelectDevices, or codes that name an
    // adapter could not be found.
    RebuildDeviceCombos();
    m_codes = InterfaceForm::ReadCodes(range);
    Load();

    Control ports = item(IDC_COMMAP_PORT);
    // Port row r carries port number r + 1 as item data, so COMn sits at row n - 1.
    // FollowChannelPort and the selection below rely on this.
    for (int port = 1; port <= ComPortMap::kPorts; ++port)
        ports.addItem("COM" + std::to_string(port), port);
    Control devices = item(IDC_COMMAP_DEVICE);
    // Lists the serial device paths found, converted from UTF-8 to code page 1252 for the combo.
    for (const std::string& path : ListSerialDevices(deviceFolder))
        devices.addItem(Utf8ToCp1252(path));
    m_comPorts.Load(Profile());
    // The first channel's port, where the officer looks first.
    int first = item(kDevice[0]).selection();
    // Example: if channel 1 uses COM3 at index 3, port row 2 is selected. DEV0, DEV10 or a USB
    // entry falls outside 1 to kPorts and selects row 0.
    ports.setSelection(first >= 1 && first <= ComPortMap::kPorts ? first - 1 : 0);
    ShowComDevice();

    // The post box exists from the start. OnSearch replaces it with a fresh one for each search.
    m_searchPost = std::make_unique<PostBox>(*this);
    return true;
}

void CDlgInterface::DoDataExchange(DataExchange& dx)
{
    for (size_t k = 0; k < InterfaceForm::kChannels; ++k) {
        ChannelRow& row = m_form.channels[k];
        dx.Text(kFirst[k], row.first);
        dx.MinMax(kFirst[k], row.first, 1, InterfaceForm::kMaxLane);
        dx.Text(kLast[k], row.last);
        dx.MinMax(kLast[k], row.last, 1, InterfaceForm::kMaxLane);
    }
    dx.Text(IDC_FOLDER, m_form.exchangeFolder);
    dx.MaxChars(IDC_FOLDER, m_form.exchangeFolder, static_cast<int>(InterfaceForm::kMaxFolder));
    dx.Text(IDC_USER, m_form.userName);
    dx.MaxChars(IDC_USER, m_form.userName, 30);
    dx.Text(IDC_SPONSOR, m_form.sponsor);
    dx.MaxChars(IDC_SPONSOR, m_form.sponsor, 60);
    dx.Radio(IDC_EXTERNAL0, m_form.external);
    dx.Text(IDC_RANGE, m_form.rangeName);
    dx.MaxChars(IDC_RANGE, m_form.rangeName, 30);
    dx.Check(IDC_MOTOR, m_form.motor);
    dx.Text(IDC_USB_NAME, m_adapterText);
    dx.Check(IDC_SIMULATE, m_form.simulation);
    // After a failed check the program selection is neither read nor set.
    if (dx.Failed())
        return;
    // The results program by its value, not by its text.
    Control program = item(IDC_PROGRAM);
    if (dx.Saving()) {
        int row = program.selection();
        // No selection stores -1. Loading selects the row whose data equals resultsProgram,
        // wherever that row sits in the list.
        m_form.resultsProgram = row < 0 ? -1 : static_cast<int>(program.itemData(row));
    } else {
        program.setSelection(program.findItemData(m_form.resultsProgram));
    }
}

void CDlgInterface::Load()
{
    // SelectDevices uses m_codes, not the channels just read, so callers refresh m_codes first
    // when the configuration's codes should win.
    m_form.Load(m_obj.settings.Config());
    SelectDevices();
    UpdateData(false);
    // Runs after the device selections are set, because it reads them.
    UpdateRangeType();
}

void CDlgInterface::TakeDevices()
{
    for (size_t k = 0; k < InterfaceForm::kChannels; ++k) {
        Control device = item(kDevice[k]);
        int d = device.selection();
        // A channel whose adapter left the list has no device.
        m_form.channels[k].device = d < 0 ? 0 : d;
        m_form.adapters[k] = d >= InterfaceForm::kFirstUsbDevice ? static_cast<int>(device.itemData(d)) : 0;
    }
}

std::array<int, InterfaceForm::kChannels> CDlgInterface::CodesFromCombos() const
{
    std::array<int, InterfaceForm::kChannels> codes{};
    for (size_t k = 0; k < InterfaceForm::kChannels; ++k) {
        Control device = item(kDevice[k]);
        int d = device.selection();
        // A channel without a selection gets code 0. Otherwise the code is built from the index
        // and that entry's item data, so a USB choice is remembered by adapter number, not by its
        // row.
        codes[k] = d < 0 ? 0 : InterfaceForm::CodeOfDevice(d, static_cast<int>(device.itemData(d)));
    }
    return codes;
}

void CDlgInterface::SelectDevices()
{
    std::vector<int> numbers;
    Control usb = item(IDC_USB_LIST);
    // The adapter numbers are collected in list order, so DeviceOfCode can turn a code into the
    // matching combo index.
    for (int i = 0; i < usb.count(); ++i)
        numbers.push_back(static_cast<int>(usb.itemData(i)));
    for (size_t k = 0; k < InterfaceForm::kChannels; ++k) {
        int code = m_codes[k];
        int device = InterfaceForm::DeviceOfCode(code, numbers);
        // An adapter no longer listed leaves the channel without a choice.
        item(kDevice[k]).setSelection(code > 0 && device == 0 ? -1 : device);
    }
}

void CDlgInterface::RebuildDeviceCombos()
{
    Control usb = item(IDC_USB_LIST);
    for (int id : kDevice) {
        Control device = item(id);
        // Keeps the fixed entries and drops every USB entry. Selections on dropped entries are
        // lost, which is why callers run SelectDevices afterwards.
        while (device.count() > InterfaceForm::kFirstUsbDevice)
            device.deleteItem(device.count() - 1);
        for (int i = 0; i < usb.count(); ++i)
            device.addItem("USB: " + usb.itemText(i).substr(0, 8), usb.itemData(i));
    }
}

std::vector<std::string> CDlgInterface::UsbNames() const
{
    std::vector<std::string> names;
    Control usb = item(IDC_USB_LIST);
    for (int i = 0; i < usb.count(); ++i)
        names.push_back(usb.itemText(i));
    return names;
}

// The adapter list is written to the range configuration at once, not on OK.
void CDlgInterface::WriteUsbList() { UsbAdapterList::Write(m_obj.settings.Config(), UsbNames()); }

void CDlgInterface::UpdateRangeType()
{
    bool outside = false;
    // The range type controls are shown when any channel selects the outside device.
    for (int id : kDevice)
        outside = outside || item(id).selection() == InterfaceForm::kOutsideDevice;
    Control label = item(IDC_RANGETYPE_LABEL);
    Control types = item(IDC_RANGETYPE);
    // The list is refilled on every call, and the choice is reselected from
    // OutsideRangeTypes::Chosen().
    types.resetContent();
    label.show(outside);
    types.show(outside);
    if (!outside)
        return;
    for (const auto& [number, text] : OutsideRangeTypes::Offered())
        types.addItem(text, number);
    types.setSelection(types.findItemData(OutsideRangeTypes::Chosen()));
}

// A port given its device before the profile (the simulator's BV_COM1 in
// the demo) runs on that device whatever the profile says: the officer sees
// the device in use, and the profile's entry stays as it was.
void CDlgInterface::ShowComDevice()
{
    Control ports = item(IDC_COMMAP_PORT);
    int row = ports.selection();
    if (row < 0)
        return;
    const int port = static_cast<int>(ports.itemData(row));
    const std::string given = ComDeviceBeforeProfile(port);
    Control device = item(IDC_COMMAP_DEVICE);
    // setText fires the field's change handler. With m_showingGiven true during the call,
    // TakeComDevice does not store the text being shown. Afterwards the flag stays true only while
    // a given device is shown, so the profile entry is never replaced by it.
    m_showingGiven = true;
    device.setText(given.empty() ? m_comPorts.Device(port) : Utf8ToCp1252(given));
    m_showingGiven = !given.empty();
    device.enable(given.empty());
}

void CDlgInterface::TakeComDevice()
{
    Control ports = item(IDC_COMMAP_PORT);
    int row = ports.selection();
    // Stores the field's text as the device for the selected port, unless the field is showing a
    // device given before the profile.
    if (row >= 0 && !m_showingGiven)
        m_comPorts.SetDevice(static_cast<int>(ports.itemData(row)), item(IDC_COMMAP_DEVICE).text());
}

void CDlgInterface::FollowChannelPort(int deviceId)
{
    int device = item(deviceId).selection();
    // Only devices 1 to kPorts are COM ports. Example: index 4 (COM4) selects port row 3. DEV0,
    // DEV10 and USB entries leave the port map alone.
    if (device < 1 || device > ComPortMap::kPorts)
        return;
    item(IDC_COMMAP_PORT).setSelection(device - 1);
    ShowComDevice();
}

void CDlgInterface::OnRangeType()
{
    Control types = item(IDC_RANGETYPE);
    int row = types.selection();
    // The range type is chosen as soon as it is picked, not on OK.
    if (row >= 0)
        OutsideRangeTypes::Choose(static_cast<int>(types.itemData(row)));
}

void CDlgInterface::OnUsbRefresh()
{
    // The codes are read before the list changes, so the rebuilt combos can reselect each
    // channel's device.
    m_codes = CodesFromCombos();
    DWORD count = 0;
    // These are FTDI D2XX listing calls: the first asks only for the number of devices, and the
    // loop below asks for each device's serial number by index. If the count fails, a message is
    // shown and the list stays unchanged.
    if (m_usb.ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) {
        MessageBox(Ansi(kNoUsbText), kNoUsbCaption, MessageIcon::Exclamation);
        return;
    }
    Control usb = item(IDC_USB_LIST);
    for (DWORD i = 0; i < count; ++i) {
        char serial[64] = {};
        if (m_usb.ListDevices(reinterpret_cast<void*>(static_cast<uintptr_t>(i)), serial,
                              FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) != FT_OK)
            continue;
        std::string name = serial;
        // Only the range's own adapters, each once.
        if (UsbAdapterList::IsAdapterName(name) && usb.findText(name) < 0)
            usb.addItem(name, UsbAdapterList::NumberOf(name));
    }
    // Written and rebuilt even if no adapter was added, so the combos always match the list.
    WriteUsbList();
    RebuildDeviceCombos();
    SelectDevices();
}

void CDlgInterface::OnUsbAdd()
{
    // Reads the fields first, so m_adapterText holds what was typed. A failed check leaves the
    // list alone.
    if (!UpdateData(true))
        return;
    m_codes = CodesFromCombos();
    if (!UsbAdapterList::IsAdapterName(m_adapterText)) {
        Exclaim("IDS_INTERFACE_USBINVALID");
        return;
    }
    Control usb = item(IDC_USB_LIST);
    // A name already listed is ignored without any message.
    if (usb.findText(m_adapterText) >= 0)
        return;
    usb.addItem(m_adapterText, UsbAdapterList::NumberOf(m_adapterText));
    WriteUsbList();
    RebuildDeviceCombos();
    SelectDevices();
}

void CDlgInterface::OnUsbDelete()
{
    m_codes = CodesFromCombos();
    Control usb = item(IDC_USB_LIST);
    int row = usb.selection();
    if (row < 0) {
        Exclaim("IDS_INTERFACE_USBNONE");
        return;
    }
    int number = UsbAdapterList::NumberOf(usb.itemText(row));
    for (int id : kDevice) {
        Control device = item(id);
        int d = device.selection();
        // An adapter that a channel currently selects, found by its number, cannot be removed.
        if (d >= InterfaceForm::kFirstUsbDevice && device.itemData(d) == number) {
            Exclaim("IDS_INTERFACE_USBUSED");
            return;
        }
    }
    usb.deleteItem(row);
    WriteUsbList();
    RebuildDeviceCombos();
    SelectDevices();
}

void CDlgInterface::OnStandard()
{
    // The fields are read before being written back, so edits in other fields survive
    // UpdateData(false). The standard is program 0 with the default folder text.
    if (!UpdateData(true))
        return;
    m_form.resultsProgram = 0;
    m_form.exchangeFolder = TextOfKey("IDS_INTERFACE_DEFAULT");
    UpdateData(false);
}

void CDlgInterface::OnBrowse()
{
    if (!UpdateData(true))
        return;
    std::string title = TextOfKey("IDS_INTERFACE_FIND_TITLE");
    CFolderDialog folder(title.c_str(), m_form.exchangeFolder.c_str(), this);
    // Only a result of 1 takes the chosen folder. Any other result keeps the current folder.
    if (folder.DoModal() == 1) {
        m_form.exchangeFolder = folder.GetFolderPath();
        UpdateData(false);
    }
}

void CDlgInterface::OnOK()
{
    if (!UpdateData(true))
        return;
    // TakeDevices follows UpdateData, so the channel check sees both the lane spans and the
    // devices. A refusal names its text and the channel number and keeps the dialog open.
    TakeDevices();
    if (InterfaceForm::Refusal refusal = m_form.CheckChannels(); refusal.key) {
        MessageBox(TextOfKey(refusal.key) + " " + std::to_string(refusal.channel));
        return;
    }
    CBVConfig& range = m_obj.settings.Config();
    // A folder that does not fit the configuration is not cut short: it
    // would name another folder.
    if (m_form.StoredExchangeFolder(m_form.ProgramToStore(range)).size() > InterfaceForm::kMaxFolder) {
        MessageBox(TextOfKey("IDS_INTERFACE_WARN_DIR"));
        return;
    }
    // Any running search ends before the configuration is written, and its ports are reopened.
    AbandonSearch(true);
    m_form.Write(range);
    // The frame reopens its lines after OK: they open the devices given here.
    m_comPorts.Save(Profile());
    // Saves the map to the profile before applying it to the ports.
    m_comPorts.Apply();
    EndDialog(IDOK);
}

void CDlgInterface::OnCancel()
{
    // Edits to the port map live only in m_comPorts and are dropped here. Adapter list and range
    // type changes were already written when they were made.
    AbandonSearch(true);
    EndDialog(IDCANCEL);
}

intptr_t CDlgInterface::OnMessage(int message, intptr_t, intptr_t)
{
    // Only the search's end is handled here. Every message returns 0.
    if (message == WM_SEARCHDONE)
        OnSearchDone();
    return 0;
}

void CDlgInterface::DeleteBusyBox()
{
    if (m_busy) {
        // Detaches the busy box from the search before deleting it, so its cancel action cannot
        // run on a search that is going away.
        m_busy->Watch(nullptr, {});
        delete m_busy.data();
    }
    m_busy = nullptr;
}

void CDlgInterface::OnSearch()
{
    // One search at a time: a running one ends first, without its question.
    AbandonSearch(false);
    // caption and trying are passed through Ansi, and the rest are text keys. trying is a printf
    // format with one integer.
    PortSearch::Texts texts;
    texts.caption = Ansi("Søker etter skjermenheter...");
    texts.trying = Ansi("Prøver COM%d");
    texts.available = TextOfKey("IDS_INTERFACE_FIND_AVAILABLE");
    texts.all = TextOfKey("IDS_INTERFACE_FIND_ALL");
    texts.one = TextOfKey("IDS_INTERFACE_FIND_ONE");
    texts.none = TextOfKey("IDS_INTERFACE_FIND_NONE");
    texts.lanes = TextOfKey("IDS_INTERFACE_FIND_LANE");
    texts.reply = TextOfKey("IDS_INTERFACE_FIND_REPLY");

    // The range's own lines let go of the ports; the search opens lines of
    // its own on them.
    if (m_hooks.closePorts)
        m_hooks.closePorts();
    // The busy box's cancel action stops and joins the worker but leaves m_search set.
    // OnSearchDone then ends the search when the done post arrives.
    m_busy = new CDlgBusy(this);
    m_busy->Create();
    m_busy->ShowWindow(true);
    m_search = std::make_unique<PortSearch>(texts, searchOptions);
    m_busy->Watch(m_search.get(), [this] {
        if (m_search) {
            m_search->Cancel();
            m_search->Join();
        }
    });
    // A fresh post box for each search, so a slot captured by an earlier search cannot deliver to
    // this one.
    m_searchPost = std::make_unique<PostBox>(*this);
    // The worker only posts messages: step updates go to the busy box, and its end goes to this
    // dialog as WM_SEARCHDONE.
    m_search->onSteps = [slot = m_busy->Slot()] { slot.Post(CDlgBusy::WM_SEARCHSTEPS); };
    m_search->onDone = [slot = m_searchPost->GetSlot()] { slot.Post(WM_SEARCHDONE); };
    // A nonzero result from Start means that no worker runs.
    if (m_search->Start() != 0) {
        // Without a worker there is no search; the range goes on as it was.
        m_search.reset();
        DeleteBusyBox();
        if (m_hooks.openPorts)
            m_hooks.openPorts();
    }
}

void CDlgInterface::OnSearchDone()
{
    // An end posted after the search was abandoned finds m_search empty and does nothing.
    if (!m_search)
        return;
    m_search->Join();
    // The result is taken before the search is reset. Load repaints the dialog before the question
    // is asked.
    PortSearch::Result result = m_search->GetResult();
    m_search.reset();
    Load();
    DeleteBusyBox();
    int answer = MessageBox(TextOfKey("IDS_INTERFACE_ASK_SAVE"), {}, MessageIcon::None, MessageButtons::YesNo);
    if (answer == IDYES) {
        CBVConfig& range = m_obj.settings.Config();
        // Writes one configuration item per channel found, and then rereads the codes so the
        // device combos show the ports the search found.
        for (int k = 0; k < PortSearch::kChannels; ++k)
            WriteItem(range, RangeItems::Channel(k), result[static_cast<size_t>(k)]);
        // The ports found go with the lanes found.
        m_codes = InterfaceForm::ReadCodes(range);
        Load();
    }
    // The ports are reopened whatever the answer was.
    if (m_hooks.openPorts)
        m_hooks.openPorts();
}

void CDlgInterface::AbandonSearch(bool reopenPorts)
{
    if (!m_search)
        return;
    m_search->Cancel();
    m_search->Join();
    // Its end, posted or not, is no longer this dialog's business.
    m_searchPost.reset();
    m_search.reset();
    DeleteBusyBox();
    // OnSearch passes false, because it closes the ports itself right after.
    if (reopenPorts && m_hooks.openPorts)
        m_hooks.openPorts();
}
