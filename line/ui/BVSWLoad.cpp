/*
 * Runs a modal dialog, laid out from a control template, that sends software packages to units on
 * lanes and sends service commands to lane controllers; all line work goes through the member
 * loader m_loader. RunLoader builds the dialog, reads saved settings, runs it and saves the
 * settings after it closes. OnInitDialog fills the texts and the port, language, package and unit
 * type lists, then starts a repeating timer. Each tick calls the loader's Tick and then Refresh,
 * which copies the loader's cells, information text and state into the view and enables controls
 * by that state. Choosing a port drops the unit kind, while choosing a kind closes the line and
 * selects the kind again through ChangeKind.
 */
#include "line/ui/BVSWLoad.h"

#include "line/UnitModels.h"
#include "line/loader/SoftwarePackages.h"
#include "platform/system/StringFormat.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TemplateList.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using C = CBVSWLoad;

// Lets the lane list grow with the dialog; no other control in the table has this style.
constexpr uint32_t kStretch = platform::CS_STRETCH;

// Controls keyed by the loader's own texts get them when it opens; the
// service controls keep their template texts. Three commands and three
// figures a row: the dialog fits a screen of 800 x 600.
const ControlTemplate kControls[] = {
    // Loading commands, with the package to load.
    {.id = C::IDC_COMMAND_GROUP, .kind = ControlKind::Group, .row = 0, .col = 0},
    {.id = C::IDC_LANGUAGE_LABEL, .kind = ControlKind::Static, .parent = C::IDC_COMMAND_GROUP, .row = 0, .col = 0},
    {.id = C::IDC_LANGUAGE, .kind = ControlKind::ComboList, .parent = C::IDC_COMMAND_GROUP, .row = 0, .col = 1,
     .colSpan = 2},
    {.id = C::IDC_PACKAGE_LABEL, .kind = ControlKind::Static, .parent = C::IDC_COMMAND_GROUP, .row = 1, .col = 0},
    {.id = C::IDC_PACKAGE, .kind = ControlKind::ComboList, .parent = C::IDC_COMMAND_GROUP, .row = 1, .col = 1,
     .colSpan = 2},
    {.id = C::IDC_VERSION, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 2, .col = 0},
    {.id = C::IDC_SEND, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 2, .col = 1},
    {.id = C::IDC_STOP, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 2, .col = 2},
    {.id = C::IDC_RESTART, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 3, .col = 0},
    {.id = C::IDC_GETCONFIG, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 3, .col = 1},
    {.id = C::IDC_GETCOUNTERS, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 3, .col = 2},
    {.id = C::IDC_GETLOG, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 4, .col = 0},
    {.id = C::IDC_DELLOG, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 4, .col = 1},
    {.id = C::IDC_TEST, .kind = ControlKind::Button, .parent = C::IDC_COMMAND_GROUP, .row = 4, .col = 2,
     .text = "Test", .style = platform::CS_HIDDEN},

    // Where the units are.
    {.id = C::IDC_INTERFACE_GROUP, .kind = ControlKind::Group, .row = 0, .col = 1},
    {.id = C::IDC_PORT_LABEL, .kind = ControlKind::Static, .parent = C::IDC_INTERFACE_GROUP, .row = 0, .col = 0},
    {.id = C::IDC_PORT, .kind = ControlKind::ComboList, .parent = C::IDC_INTERFACE_GROUP, .row = 0, .col = 1},
    {.id = C::IDC_USBNR_LABEL, .kind = ControlKind::Static, .parent = C::IDC_INTERFACE_GROUP, .row = 1, .col = 0},
    {.id = C::IDC_USBNR, .kind = ControlKind::Edit, .parent = C::IDC_INTERFACE_GROUP, .row = 1, .col = 1,
     .limit = 8},

    {.id = C::IDC_KIND_GROUP, .kind = ControlKind::Group, .row = 0, .col = 2},
    {.id = C::IDC_KIND_NONE, .kind = ControlKind::Radio, .parent = C::IDC_KIND_GROUP, .row = 0, .col = 0,
     .style = platform::CS_GROUP},
    {.id = C::IDC_KIND_DISPLAY, .kind = ControlKind::Radio, .parent = C::IDC_KIND_GROUP, .row = 1, .col = 0},
    {.id = C::IDC_KIND_CONTROLLER, .kind = ControlKind::Radio, .parent = C::IDC_KIND_GROUP, .row = 2, .col = 0},
    {.id = C::IDC_KIND_BCONTROLLER, .kind = ControlKind::Radio, .parent = C::IDC_KIND_GROUP, .row = 3, .col = 0,
     .text = "B-Skive (CU-B)", .style = platform::CS_HIDDEN},

    {.id = C::IDC_LANES_GROUP, .kind = ControlKind::Group, .row = 0, .col = 3},
    {.id = C::IDC_FROM_LABEL, .kind = ControlKind::Static, .parent = C::IDC_LANES_GROUP, .row = 0, .col = 0},
    {.id = C::IDC_FROM, .kind = ControlKind::Edit, .parent = C::IDC_LANES_GROUP, .row = 0, .col = 1,
     .style = platform::CS_NUMBER, .limit = 2},
    {.id = C::IDC_FROM_SPIN, .kind = ControlKind::Spin, .parent = C::IDC_LANES_GROUP, .row = 0, .col = 2,
     .buddy = C::IDC_FROM, .min = 1, .max = 99},
    {.id = C::IDC_TO_LABEL, .kind = ControlKind::Static, .parent = C::IDC_LANES_GROUP, .row = 1, .col = 0},
    {.id = C::IDC_TO, .kind = ControlKind::Edit, .parent = C::IDC_LANES_GROUP, .row = 1, .col = 1,
     .style = platform::CS_NUMBER, .limit = 2},
    {.id = C::IDC_TO_SPIN, .kind = ControlKind::Spin, .parent = C::IDC_LANES_GROUP, .row = 1, .col = 2,
     .buddy = C::IDC_TO, .min = 1, .max = 99},

    // The lanes, what goes on, and how far it has come.
    {.id = C::IDC_LIST, .kind = ControlKind::ListView, .row = 1, .col = 0, .colSpan = 4, .style = kStretch},
    {.id = C::IDC_INFO, .kind = ControlKind::Static, .row = 2, .col = 0},
    {.id = C::IDC_PROGRESS, .kind = ControlKind::Progress, .row = 2, .col = 1, .colSpan = 3},

    // Service commands for target controllers.
    {.id = C::IDC_SENSOR_GROUP, .kind = ControlKind::Group, .row = 3, .col = 0, .text = "Sensoroppsett"},
    {.id = C::IDC_UNITTYPE, .kind = ControlKind::ComboList, .parent = C::IDC_SENSOR_GROUP, .row = 0, .col = 0,
     .colSpan = 4},
    {.id = C::IDC_AIR, .kind = ControlKind::Radio, .parent = C::IDC_SENSOR_GROUP, .row = 1, .col = 0,
     .text = "&Luft", .style = platform::CS_GROUP},
    {.id = C::IDC_SMALLBORE, .kind = ControlKind::Radio, .parent = C::IDC_SENSOR_GROUP, .row = 1, .col = 1,
     .text = "&Fin"},
    {.id = C::IDC_FULLBORE, .kind = ControlKind::Radio, .parent = C::IDC_SENSOR_GROUP, .row = 1, .col = 2,
     .text = "&Grov"},
    {.id = C::IDC_FREQUENCY_LABEL, .kind = ControlKind::Static, .parent = C::IDC_SENSOR_GROUP, .row = 2, .col = 0,
     .text = "Frekvens"},
    {.id = C::IDC_FREQUENCY, .kind = ControlKind::Edit, .parent = C::IDC_SENSOR_GROUP, .row = 2, .col = 1,
     .style = platform::CS_NUMBER, .limit = 3},
    {.id = C::IDC_LENGTH_LABEL, .kind = ControlKind::Static, .parent = C::IDC_SENSOR_GROUP, .row = 2, .col = 2,
     .text = "Lengde"},
    {.id = C::IDC_LENGTH, .kind = ControlKind::Edit, .parent = C::IDC_SENSOR_GROUP, .row = 2, .col = 3,
     .style = platform::CS_NUMBER, .limit = 3},
    {.id = C::IDC_MOTOR, .kind = ControlKind::Check, .parent = C::IDC_SENSOR_GROUP, .row = 3, .col = 0,
     .colSpan = 2, .text = "Ekstern motor"},
    {.id = C::IDC_SENSOR, .kind = ControlKind::Button, .parent = C::IDC_SENSOR_GROUP, .row = 3, .col = 2,
     .colSpan = 2, .text = "Sett sensor (F6)"},

    {.id = C::IDC_ID_GROUP, .kind = ControlKind::Group, .row = 3, .col = 1, .text = "Skivenummer"},
    {.id = C::IDC_UNITID, .kind = ControlKind::Edit, .parent = C::IDC_ID_GROUP, .row = 0, .col = 0,
     .style = platform::CS_NUMBER, .limit = 2},
    {.id = C::IDC_UNITID_SPIN, .kind = ControlKind::Spin, .parent = C::IDC_ID_GROUP, .row = 0, .col = 1,
     .buddy = C::IDC_UNITID, .min = 1, .max = 99},
    {.id = C::IDC_SETID, .kind = ControlKind::Button, .parent = C::IDC_ID_GROUP, .row = 1, .col = 0, .colSpan = 2,
     .text = "Sett ID (F4)"},

    {.id = C::IDC_LAMP_GROUP, .kind = ControlKind::Group, .row = 3, .col = 2, .text = "Lamper og motor"},
    {.id = C::IDC_GREEN, .kind = ControlKind::Button, .parent = C::IDC_LAMP_GROUP, .row = 0, .col = 0,
     .text = "Gr\xF8nn (F7)"},
    {.id = C::IDC_RED, .kind = ControlKind::Button, .parent = C::IDC_LAMP_GROUP, .row = 0, .col = 1,
     .text = "R\xF8" "d (F8)"},
    {.id = C::IDC_ADVANCE, .kind = ControlKind::Button, .parent = C::IDC_LAMP_GROUP, .row = 1, .col = 0,
     .text = "Fremtrekk (F9)"},
    {.id = C::IDC_BLANK, .kind = ControlKind::Button, .parent = C::IDC_LAMP_GROUP, .row = 1, .col = 1,
     .text = "Blank"},

    {.id = C::IDC_FALL_GROUP, .kind = ControlKind::Group, .row = 3, .col = 3, .text = "Fallfigur"},
    {.id = C::IDC_FALL, .kind = ControlKind::Check, .parent = C::IDC_FALL_GROUP, .row = 0, .col = 0, .colSpan = 3,
     .text = "Fallfigur"},
    {.id = C::IDC_FIGURE1, .kind = ControlKind::Check, .parent = C::IDC_FALL_GROUP, .row = 1, .col = 0, .text = "1"},
    {.id = C::IDC_FIGURE1 + 1, .kind = ControlKind::Check, .parent = C::IDC_FALL_GROUP, .row = 1, .col = 1,
     .text = "2"},
    {.id = C::IDC_FIGURE1 + 2, .kind = ControlKind::Check, .parent = C::IDC_FALL_GROUP, .row = 1, .col = 2,
     .text = "3"},
    {.id = C::IDC_FIGURE1 + 3, .kind = ControlKind::Check, .parent = C::IDC_FALL_GROUP, .row = 2, .col = 0,
     .text = "4"},
    {.id = C::IDC_FIGURE1 + 4, .kind = ControlKind::Check, .parent = C::IDC_FALL_GROUP, .row = 2, .col = 1,
     .text = "5"},
    {.id = C::IDC_SETFALL, .kind = ControlKind::Button, .parent = C::IDC_FALL_GROUP, .row = 3, .col = 0,
     .colSpan = 3, .text = "Sett Fallfigur"},

    {.id = C::IDC_EXIT, .kind = ControlKind::Button, .row = 4, .col = 3},
};

// The controls of the table above are placed by group, row and column inside a dialog of size cx
// by cy.
const platform::DialogTemplate kTemplate{.id = CBVSWLoad::IDD, .cx = 450, .cy = 310, .controls = kControls};
const platform::TemplateListing kTemplateListed{kTemplate, __FILE__};

// The controls that show a text of the loader's language.
struct KeyedControl {
    // Control whose text is replaced when the dialog opens.
    int id;
    // Key looked up through GetText; a key that is not found leaves the control with an empty
    // text.
    const char* key;
};
// ApplyTexts walks this table once, from OnInitDialog. The radio for IDC_KIND_BCONTROLLER has no
// entry here, so it keeps its template text.
const KeyedControl kKeyed[] = {
    {C::IDC_COMMAND_GROUP, "C_BVSWLOAD_STRING_STATIC_CMD"},
    {C::IDC_VERSION, "C_BVSWLOAD_STRING_BUTTON_VER"},
    {C::IDC_SEND, "C_BVSWLOAD_STRING_BUTTON_SEND"},
    {C::IDC_RESTART, "C_BVSWLOAD_STRING_BUTTON_RESTART"},
    {C::IDC_STOP, "C_BVSWLOAD_STRING_BUTTON_STOP"},
    {C::IDC_GETLOG, "C_BVSWLOAD_STRING_BUTTON_GETLOG"},
    {C::IDC_DELLOG, "C_BVSWLOAD_STRING_BUTTON_DELLOG"},
    {C::IDC_GETCONFIG, "C_BVSWLOAD_STRING_BUTTON_GETCONFIG"},
    {C::IDC_GETCOUNTERS, "C_BVSWLOAD_STRING_BUTTON_GETCOUNTERS"},
    {C::IDC_EXIT, "C_BVSWLOAD_STRING_BUTTON_EXIT"},
    {C::IDC_LANGUAGE_LABEL, "C_BVSWLOAD_STRING_STATIC_LANG"},
    {C::IDC_PACKAGE_LABEL, "C_BVSWLOAD_STRING_STATIC_SW"},
    {C::IDC_INTERFACE_GROUP, "C_BVSWLOAD_STRING_STATIC_INTERFACE"},
    {C::IDC_PORT_LABEL, "C_BVSWLOAD_STRING_STATIC_PORT"},
    {C::IDC_USBNR_LABEL, "C_BVSWLOAD_STRING_STATIC_USBNR"},
    {C::IDC_KIND_GROUP, "C_BVSWLOAD_STRING_STATIC_UNIT"},
    {C::IDC_KIND_NONE, "C_BVSWLOAD_STRING_RADIO"},
    {C::IDC_KIND_DISPLAY, "C_BVSWLOAD_STRING_RADIO2"},
    {C::IDC_KIND_CONTROLLER, "C_BVSWLOAD_STRING_RADIO3"},
    {C::IDC_LANES_GROUP, "C_BVSWLOAD_STRING_STATIC_ADM"},
    {C::IDC_FROM_LABEL, "C_BVSWLOAD_STRING_STATIC_FROM"},
    {C::IDC_TO_LABEL, "C_BVSWLOAD_STRING_STATIC_TO"},
};

// Commands that only go to the units of the chosen kind, enabled together.
const int kUnitCommands[] = {C::IDC_VERSION,  C::IDC_SEND,    C::IDC_RESTART, C::IDC_GETLOG,  C::IDC_DELLOG,
                             C::IDC_GETCONFIG, C::IDC_GETCOUNTERS, C::IDC_TEST, C::IDC_SETID, C::IDC_SENSOR,
                             C::IDC_GREEN,    C::IDC_RED,     C::IDC_ADVANCE, C::IDC_BLANK,   C::IDC_SETFALL};
// What may only change while nothing is being loaded or read.
const int kChoices[] = {C::IDC_PORT,      C::IDC_USBNR, C::IDC_KIND_NONE, C::IDC_KIND_DISPLAY, C::IDC_KIND_CONTROLLER,
                        C::IDC_KIND_BCONTROLLER, C::IDC_FROM, C::IDC_FROM_SPIN, C::IDC_TO,   C::IDC_TO_SPIN,
                        C::IDC_LANGUAGE,  C::IDC_PACKAGE};

// The package language list after its empty entry.
const char* const kLanguages[] = {"", "NO", "DK", "SE", "EN", "DE"};

// The service commands' keys.
struct ServiceKey {
    // Qt key code, matched only when no modifier is held.
    int key;
    // Button clicked for the key, and only if that button is enabled.
    int button;
};
// F5 has no entry, so it goes on to the dialog's default key handling.
const ServiceKey kServiceKeys[] = {{Qt::Key_F4, C::IDC_SETID},
                                   {Qt::Key_F6, C::IDC_SENSOR},
                                   {Qt::Key_F7, C::IDC_GREEN},
                                   {Qt::Key_F8, C::IDC_RED},
                                   {Qt::Key_F9, C::IDC_ADVANCE}};

// Maps a language code to its entry in kLanguages, entry 0 being the empty choice. For example,
// "SE" gives 3, while an unknown or differently cased code such as "se" gives 0.
int LanguageEntry(const std::string& code)
{
    // Starts at 1 because entry 0 is also the result for no match. The bound 6 is the length of
    // kLanguages and must follow it if languages are added.
    for (int k = 1; k < 6; ++k)
        if (code == kLanguages[k])
            return k;
    return 0;
}

}  // namespace

// Binds every handler before OnInitDialog runs. The loader gets the dialog as its owner and also
// as its progress target, whose SetRange and SetPos move the progress bar.
CBVSWLoad::CBVSWLoad(QWidget* parent) : platform::Dialog(kTemplate, parent), m_loader(*this)
{
    m_loader.SetProgress(this);
    OnSelChange(IDC_PORT, [this] { OnPortChanged(); });
    for (int id : {IDC_KIND_NONE, IDC_KIND_DISPLAY, IDC_KIND_CONTROLLER, IDC_KIND_BCONTROLLER})
        OnClick(id, [this] { OnKindChanged(); });
    // The USB number is copied on each edit, so m_usbNr matches the box, and ChangeKind and
    // SaveSettings use that copy.
    OnChange(IDC_USBNR, [this] { m_usbNr = item(IDC_USBNR).text(); });
    OnChange(IDC_FROM, [this] { OnRangeEdited(); });
    OnChange(IDC_TO, [this] { OnRangeEdited(); });
    // A new language refills the package list, which may leave no package selected, so
    // UpdateControls must follow to enable or disable Send.
    OnSelChange(IDC_LANGUAGE, [this] {
        FillSoftwareList();
        UpdateControls();
    });
    OnSelChange(IDC_PACKAGE, [this] { UpdateControls(); });
    // Picking a unit type loads that type's default weapon class, frequency and length into the
    // sensor fields.
    OnSelChange(IDC_UNITTYPE, [this] { ApplyUnitType(); });

    OnClick(IDC_VERSION, [this] { OnVersion(); });
    OnClick(IDC_SEND, [this] { OnSend(); });
    OnClick(IDC_RESTART, [this] { OnRestart(); });
    OnClick(IDC_STOP, [this] { OnStop(); });
    OnClick(IDC_GETLOG, [this] { OnGetLog(); });
    OnClick(IDC_DELLOG, [this] { OnDeleteLog(); });
    // Configuration and counter requests need no dialog state of their own, so they call the
    // loader directly and refresh at once instead of waiting for the next tick.
    OnClick(IDC_GETCONFIG, [this] {
        m_loader.RequestConfiguration();
        Refresh();
    });
    OnClick(IDC_GETCOUNTERS, [this] {
        m_loader.RequestCounters();
        Refresh();
    });
    OnClick(IDC_TEST, [this] { OnTest(); });
    OnClick(IDC_EXIT, [this] { OnExit(); });

    OnClick(IDC_SETID, [this] { OnSetId(); });
    OnClick(IDC_SENSOR, [this] { OnSensor(); });
    // The lamp buttons share OnLamps, with a mode and two values passed to the loader unchanged:
    // green is 1, 100, 255, red is 2, 255, 100 and blank is 0, 255, 255.
    OnClick(IDC_GREEN, [this] { OnLamps(1, 100, 255); });
    OnClick(IDC_RED, [this] { OnLamps(2, 255, 100); });
    OnClick(IDC_BLANK, [this] { OnLamps(0, 255, 255); });
    OnClick(IDC_ADVANCE, [this] { OnAdvance(); });
    OnClick(IDC_SETFALL, [this] { OnFallFigure(); });
}

CBVSWLoad::~CBVSWLoad()
{
    // The timer is stopped and the line closed here as well as in OnExit, so both are released
    // whether or not OnExit ran.
    KillTimer(kTimer);
    m_loader.CloseLine();
}

// Runs a whole loader session: texts, settings, an optional port override, the modal dialog, and
// then saving the settings. It returns the dialog's result.
int CBVSWLoad::RunLoader(QWidget* owner, const std::string& languageCode,
                         std::span<const CLanguageTable::Entry> builtIn, int port, const std::string& usbNr)
{
    CBVSWLoad loader(owner);
    loader.SetBuiltInTexts(builtIn);
    loader.LoadSettings();
    // A negative port keeps the saved one. The given USB number is taken only together with the
    // USB entry; otherwise the saved number stays.
    if (port >= 0) {
        loader.m_port = port;
        if (port == kUsbEntry)
            loader.m_usbNr = usbNr;
    }
    // Settings are saved whatever the dialog returns, so the lane range, port and sensor type
    // carry over to the next run.
    int result = loader.Run(languageCode);
    loader.SaveSettings();
    return result;
}

int CBVSWLoad::Run(const std::string& languageCode)
{
    // Stored before DoModal so that OnInitDialog loads the text table in this language.
    m_language = languageCode;
    return DoModal();
}

void CBVSWLoad::LoadSettings(const std::string& path)
{
    // The current number goes in first, so it is what comes back if Load leaves the field unset.
    m_settings.usbNr = m_usbNr;
    m_settings.Load(path);
    m_usbNr = m_settings.usbNr;
    // OnInitDialog later uses m_port as an entry index into the port list.
    m_port = m_settings.com;
}

int CBVSWLoad::SaveSettings(const std::string& path)
{
    m_settings.usbNr = m_usbNr;
    m_settings.com = m_port;
    // The lane range is taken from the loader, not from the From and To boxes, so a range the
    // loader did not accept is not saved.
    m_settings.first = m_loader.First();
    m_settings.last = m_loader.Last();
    return m_settings.Save(path);
}

std::string CBVSWLoad::GetText(const char* key)
{
    // The key "0" stands for no text and returns an empty string without a lookup or a log entry.
    if (std::string(key) == "0")
        return {};
    std::string text = m_table.GetText(key);
    // A key that is not found is logged at level 90 and yields an empty string, which callers show
    // as it is.
    if (text.empty())
        BV_LOG(m_log, 90, "String NO.%s not found", key);
    return text;
}

// --- Opening ---

bool CBVSWLoad::OnInitDialog()
{
    // If the table for the language cannot be read or is empty, the built-in texts are used when
    // RunLoader supplied any; otherwise every keyed text stays empty.
    if (m_table.Load(kLanguageFile, m_language) < 0 || m_table.GetCount() == 0) {
        BV_LOG(m_log, 90, "BVRange.bvt: cannot be read in %s", m_language.c_str());
        if (!m_builtIn.empty())
            m_table.LoadBuiltIn(m_builtIn);
    }
    ApplyTexts();
    // Stop runs before SetTimer, so the first Tick finds the loader stopped.
    m_loader.Stop();
    // The tick timer runs for the life of the dialog, and OnTimer restarts it after each tick.
    SetTimer(kTimer, kTickMs);

    platform::Control list = item(IDC_LIST);
    // Column 0 shows the lane number given as each row's text; ShowRows fills columns 1 to 4 from
    // the loader's cells.
    list.insertColumn(0, GetText("C_BVSWLOAD_STRING_COL_LANE"), 40, true);
    list.insertColumn(1, GetText("C_BVSWLOAD_STRING_COL_STATE"), 75);
    list.insertColumn(2, GetText("C_BVSWLOAD_STRING_COL_SND"), 150);
    list.insertColumn(3, GetText("C_BVSWLOAD_STRING_COL_RCV"), 150);
    list.insertColumn(4, GetText("C_BVSWLOAD_STRING_COL_COMMENT"), 250);
    // The spin range 1 to 99 matches the two-digit limit of the edits they drive.
    for (int spin : {IDC_FROM_SPIN, IDC_TO_SPIN, IDC_UNITID_SPIN})
        item(spin).setRange(1, 99);

    // The saved range goes through the loader, and the boxes then show what the loader holds,
    // which is also what SaveSettings will store.
    m_loader.SetLaneRange(m_settings.first, m_settings.last);
    item(IDC_FROM).setNumber(m_loader.First());
    item(IDC_TO).setNumber(m_loader.Last());
    item(IDC_UNITID).setNumber(m_loader.First());
    item(IDC_USBNR).setText(m_usbNr);
    // FillPortList and OnPortChanged can change m_port, so the saved value is kept aside first.
    int saved = m_port;
    FillPortList();
    item(IDC_PORT).setSelection(0);
    // Selecting the empty entry first makes OnPortChanged leave the loader with no kind before the
    // saved port is chosen.
    OnPortChanged();
    // The saved value is an entry index. For COM1 to COM9 it equals the port number, since entry n
    // holds COMn. A value out of range falls back to the empty entry.
    item(IDC_PORT).setSelection(saved >= 0 && saved < item(IDC_PORT).count() ? saved : 0);
    m_port = PortChoice();
    item(IDC_KIND_NONE).setSelection(0);
    // With the none radio checked, OnKindChanged returns at once if the loader has no kind; if the
    // loader holds another kind, it changes the loader back to none.
    OnKindChanged();

    platform::Control languages = item(IDC_LANGUAGE);
    // The empty entry is added first, so entry indexes match kLanguages and LanguageEntry.
    for (const char* code : kLanguages)
        languages.addItem(code);
    // The language list is filled before this call, and with no entry chosen yet FillSoftwareList
    // picks the entry of the dialog's language.
    FillSoftwareList();
    // Fills the unit types and applies the defaults of the saved sensor type.
    FillUnitTypeList();
    UpdateControls();
    return true;
}

void CBVSWLoad::ApplyTexts()
{
    SetCaption(GetText("C_BVSWLOAD_STRING_CAPTION"));
    for (const KeyedControl& k : kKeyed)
        item(k.id).setText(GetText(k.key));
}

void CBVSWLoad::FillPortList()
{
    // The entries are the empty choice with data 0, then COM1 to COM9 with data 1 to 9, then the
    // USB entry with kUsbEntry, then one entry for each adapter found.
    platform::Control ports = item(IDC_PORT);
    ports.resetContent();
    ports.addItem("", 0);
    for (int com = 1; com <= 9; ++com)
        ports.addItem(platform::StringFormat("COM%d", com), com);
    ports.addItem("USB", kUsbEntry);
    // The adapters plugged in, each as the USB port with its name.
    DWORD count = 0;
    // This first call only counts the devices into count.
    if (m_driver.ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) {
        // Serial ports work without the driver: the list stays usable.
        platform::MessageBox("Det er ingen USB-Adaptere tilkoblet datamaskinen eller driverene er ikke installert.",
                             "Obs!", platform::MessageIcon::Exclamation);
        return;
    }
    for (DWORD k = 0; k < count; ++k) {
        char serial[64] = {};
        // With by-index listing, the device index travels in the pointer argument and the serial
        // number is written into serial.
        if (m_driver.ListDevices(reinterpret_cast<void*>(static_cast<uintptr_t>(k)), serial,
                                 FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) != FT_OK)
            continue;
        // strnlen bounds the length in case the buffer comes back without a terminator.
        std::string name(serial, strnlen(serial, sizeof serial));
        // Only serials of exactly eight characters that begin with "BV1" are offered; all others
        // are skipped.
        if (name.size() != 8 || name.compare(0, 3, "BV1") != 0)
            continue;
        // The five characters after the prefix are read as a number and offset by kAdapterData:
        // "BV100042" gives kAdapterData + 42.
        int data = kAdapterData + std::atoi(name.c_str() + 3);
        // Two adapters with the same number map to one data value, so only the first of them is
        // listed.
        if (ports.findItemData(data) < 0)
            ports.addItem(name, data);
    }
}

void CBVSWLoad::FillSoftwareList()
{
    // Only kinds up to display units are filtered by language; for other kinds the language passed
    // is empty.
    int kind = m_loader.Kind();
    std::string language;
    if (kind <= SoftwareLoader::kDisplayUnits) {
        platform::Control languages = item(IDC_LANGUAGE);
        int entry = languages.selection();
        // With no entry chosen yet, the dialog's language is selected, falling back to the empty
        // entry for an unknown code.
        if (entry < 0) {
            entry = LanguageEntry(m_language);
            languages.setSelection(entry);
        }
        // The range check keeps the index inside kLanguages, and entry 0 gives an empty language.
        language = entry > 0 && entry < 6 ? kLanguages[entry] : "";
    }
    platform::Control packages = item(IDC_PACKAGE);
    packages.resetContent();
    for (const SoftwarePackage& p : ListSoftwarePackages(".", kind, language))
        packages.addItem(p.name, p.selfExtracting ? 1 : 0);
    // The last package is preselected. With an empty list the index is -1, and UpdateControls
    // enables Send only when a selection exists.
    packages.setSelection(packages.count() - 1);
}

void CBVSWLoad::FillUnitTypeList()
{
    platform::Control types = item(IDC_UNITTYPE);
    types.resetContent();
    // Each type's code is kept as item data, and ApplyUnitType and OnSensor read it back.
    for (const UnitType& t : kUnitTypes)
        types.addItem(t.name, t.code);
    // The saved index is clamped into the list, so a stale value picks the nearest end.
    int sensor = std::clamp(m_settings.sensor, 0, types.count() - 1);
    types.setSelection(sensor);
    ApplyUnitType();
}

void CBVSWLoad::ApplyUnitType()
{
    platform::Control types = item(IDC_UNITTYPE);
    int index = types.selection();
    // With no type selected, the sensor fields and the saved index are left as they were.
    if (index < 0)
        return;
    int code = static_cast<int>(types.itemData(index));
    // The defaults are chosen by the type's code, not by its index in the list.
    SoftwareLoader::SensorDefaults d = SoftwareLoader::DefaultsForUnitType(code);
    // Checks the radio of the weapon class set at this index, counting from IDC_AIR, the radio
    // that begins the set.
    item(IDC_AIR).setSelection(d.weaponClass);
    item(IDC_FREQUENCY).setNumber(d.frequency);
    item(IDC_LENGTH).setNumber(d.length);
    // The index is remembered so that SaveSettings stores it and ChangeKind restores the same
    // type.
    m_settings.sensor = index;
}

// --- What the dialog shows ---

void CBVSWLoad::SetRange(int low, int high) { item(IDC_PROGRESS).setRange(low, high); }

// The constructor makes the dialog the loader's progress target, and SetRange and SetPos only move
// the progress bar.
void CBVSWLoad::SetPos(int position) { item(IDC_PROGRESS).setPos(position); }

void CBVSWLoad::ShowRows()
{
    platform::Control list = item(IDC_LIST);
    // With the line closed the list is emptied, though only when it holds rows.
    if (!m_loader.LineOpen()) {
        if (list.count() > 0)
            list.resetContent();
        return;
    }
    int first = m_loader.First(), last = m_loader.Last();
    // Rows are rebuilt only when the number of lanes or the first lane changes. For example, lanes
    // 3 to 7 need 5 rows, and row k shows lane 3 + k.
    if (list.count() != last - first + 1 || m_rowsFirst != first) {
        list.resetContent();
        for (int lane = first; lane <= last; ++lane)
            list.addItem(std::to_string(lane), lane);
        m_rowsFirst = first;
    }
    // Cells are written only when their text differs, so a tick that changes nothing touches no
    // cell.
    for (int lane = first; lane <= last; ++lane) {
        int row = lane - first;
        // Column 0 holds the lane number set along with the row, so copying starts at the state
        // column.
        for (int column = SoftwareLoader::kColState; column <= SoftwareLoader::kColComment; ++column) {
            const std::string& text = m_loader.Cell(lane, column);
            if (list.itemText(row, column) != text)
                list.setItemText(row, column, text);
        }
    }
}

void CBVSWLoad::Refresh()
{
    // Runs after every tick and every command, so the view follows the loader within one tick.
    ShowRows();
    // Like the list cells, the info line is rewritten only when its text changes.
    if (item(IDC_INFO).text() != m_loader.Information())
        item(IDC_INFO).setText(m_loader.Information());
    // Control states are worked out again only when the loader's state has moved since the last
    // UpdateControls.
    if (m_loader.State() != m_shownState)
        UpdateControls();
}

void CBVSWLoad::UpdateControls()
{
    // Recording the state here is what lets Refresh skip this method until the state changes.
    m_shownState = m_loader.State();
    // A state of 2 or above counts as busy: port, kind, range, language and package are locked,
    // and every unit command is turned off.
    bool busy = m_loader.State() >= 2;
    // Unit commands need a kind other than none and an open line; IDC_TEST is among them even
    // though it is hidden.
    bool unitsChosen = m_loader.Kind() != SoftwareLoader::kNone && m_loader.LineOpen();
    for (int id : kChoices)
        item(id).enable(!busy);
    for (int id : kUnitCommands)
        item(id).enable(!busy && unitsChosen);
    // The five figure checks are the consecutive ids starting at IDC_FIGURE1.
    for (int k = 0; k < 5; ++k)
        item(IDC_FIGURE1 + k).enable(!busy && unitsChosen);
    for (int id : {IDC_UNITID, IDC_UNITID_SPIN, IDC_UNITTYPE, IDC_AIR, IDC_SMALLBORE, IDC_FULLBORE, IDC_FREQUENCY,
                   IDC_LENGTH, IDC_MOTOR, IDC_FALL})
        item(id).enable(!busy && unitsChosen);
    // Send also needs a package to be selected.
    item(IDC_SEND).enable(!busy && unitsChosen && item(IDC_PACKAGE).selection() >= 0);
    // Stop ignores busy, so a running job can still be stopped.
    item(IDC_STOP).enable(unitsChosen);
}

int CBVSWLoad::Ask(const std::string& text)
{
    // Returns the message box result; callers go on only on IDYES.
    return platform::MessageBox(text, m_programName, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
}

void CBVSWLoad::Tell(const std::string& text, platform::MessageIcon icon)
{
    platform::MessageBox(text, m_programName, icon);
}

// --- The line and the units ---

int CBVSWLoad::PortChoice() const
{
    // Gives the port number for the selected entry: a COM entry gives its number, the USB entry
    // and any adapter give kUsbEntry, and no selection gives 0.
    platform::Control ports = item(IDC_PORT);
    int index = ports.selection();
    if (index < 0)
        return 0;
    intptr_t data = ports.itemData(index);
    return data >= kAdapterData ? kUsbEntry : static_cast<int>(data);
}

void CBVSWLoad::OnPortChanged()
{
    platform::Control ports = item(IDC_PORT);
    int index = ports.selection();
    if (index >= 0 && ports.itemData(index) >= kAdapterData) {
        // An adapter of the list names the one to open.
        m_usbNr = platform::StringFormat("BV1%05d", static_cast<int>(ports.itemData(index) - kAdapterData));
        item(IDC_USBNR).setText(m_usbNr);
    }
    m_port = PortChoice();
    // Any port change drops the unit kind and resets the radio to none, so a kind must be chosen
    // again to use the new port.
    m_loader.SelectKind(SoftwareLoader::kNone, 0, "");
    item(IDC_KIND_NONE).setSelection(0);
    ShowRows();
    UpdateControls();
}

bool CBVSWLoad::TakeLaneRange()
{
    // Passes the From and To values to the loader only when both parse. It returns false when
    // either does not parse, or otherwise whatever SetLaneRange returns.
    bool okFirst = false, okLast = false;
    int first = item(IDC_FROM).number(&okFirst);
    int last = item(IDC_TO).number(&okLast);
    if (!okFirst || !okLast)
        return false;
    return m_loader.SetLaneRange(first, last);
}

void CBVSWLoad::OnKindChanged()
{
    // The index of the checked radio, in the set that starts at IDC_KIND_NONE, is taken as the
    // kind; with no radio checked the kind is none.
    int kind = item(IDC_KIND_NONE).selection();
    if (kind < 0)
        kind = SoftwareLoader::kNone;
    // A click on the current kind does nothing unless the line is closed, in which case opening is
    // tried again.
    if (kind == m_loader.Kind() && (kind == SoftwareLoader::kNone || m_loader.LineOpen()))
        return;
    ChangeKind(kind);
}

void CBVSWLoad::ChangeKind(int kind)
{
    // The line is closed first, so the new range and kind take effect when the line opens again.
    m_loader.CloseLine();
    // The range in the From and To boxes is handed to the loader before the line opens.
    TakeLaneRange();
    if (kind == SoftwareLoader::kControllers || kind == SoftwareLoader::kBControllers) {
        // For controllers, the unit ID box starts at the first lane and the saved sensor type's
        // defaults are loaded again.
        item(IDC_UNITID).setNumber(m_loader.First());
        platform::Control types = item(IDC_UNITTYPE);
        if (types.count() > 0) {
            types.setSelection(std::clamp(m_settings.sensor, 0, types.count() - 1));
            ApplyUnitType();
        }
    }
    using Result = SoftwareLoader::KindResult;
    // Opens the line for the kind on the chosen port with the USB number; each known failure gets
    // its own message.
    Result result = m_loader.SelectKind(kind, PortChoice(), m_usbNr);
    if (result == Result::NoPort)
        Tell(GetText("C_BVSWLOAD_STRING_NOPORT"));
    else if (result == Result::NoUsbNr)
        Tell(GetText("C_BVSWLOAD_STRING_NOUSBNR"));
    else if (result == Result::LineFailed)
        Tell(GetText("C_BVSWLOAD_STRING_NOOPEN"));
    // Any result other than Ok, including one with no message of its own, resets the radio to
    // none; the package list and controls are still refreshed below.
    if (result != Result::Ok)
        item(IDC_KIND_NONE).setSelection(0);
    FillSoftwareList();
    ShowRows();
    UpdateControls();
}

void CBVSWLoad::OnRangeEdited()
{
    bool okFirst = false, okLast = false;
    int first = item(IDC_FROM).number(&okFirst);
    int last = item(IDC_TO).number(&okLast);
    // Partial typing is ignored. With From at 3, typing the first digit of 12 into To gives 1,
    // which is below 3, so nothing changes until the second digit arrives.
    if (!okFirst || !okLast || first < 1 || last > SoftwareLoader::kMaxLane || first > last)
        return;
    // Values equal to the loader's current range do nothing.
    if (first == m_loader.First() && last == m_loader.Last())
        return;
    // Lanes of an open line: the line opens again for the new range.
    if (m_loader.LineOpen() && m_loader.State() == 1)
        ChangeKind(m_loader.Kind());
    else if (!m_loader.LineOpen())
        m_loader.SetLaneRange(first, last);
}

void CBVSWLoad::OnTimer(int id)
{
    // The timer is stopped during Tick and Refresh and started again afterwards. The next interval
    // therefore counts from the end of this one, and ticks of this timer never overlap.
    if (id != kTimer)
        return;
    KillTimer(kTimer);
    m_loader.Tick();
    Refresh();
    SetTimer(kTimer, kTickMs);
}

bool CBVSWLoad::PreTranslateKey(QKeyEvent* event)
{
    // Only keys pressed without modifiers count. A matching key is consumed even when its button
    // is disabled, so it never reaches the default handling.
    if (event->modifiers() == Qt::NoModifier)
        for (const ServiceKey& k : kServiceKeys)
            if (event->key() == k.key) {
                platform::Control button = item(k.button);
                if (button.enabled())
                    button.click();
                return true;
            }
    return platform::Dialog::PreTranslateKey(event);
}

// --- Loading commands ---

void CBVSWLoad::OnSend()
{
    // Only kinds from display units to B controllers can be loaded; any other kind is logged and
    // ignored.
    int kind = m_loader.Kind();
    if (kind < SoftwareLoader::kDisplayUnits || kind > SoftwareLoader::kBControllers) {
        BV_LOG(m_log, 90, "Illegal SW type!");
        return;
    }
    platform::Control packages = item(IDC_PACKAGE);
    int index = packages.selection();
    if (index < 0) {
        Tell(GetText("C_BVSWLOAD_STRING_NOSW"));
        return;
    }
    // The package is built again from the list entry's text and its self-extracting mark.
    SoftwarePackage package{packages.itemText(index), packages.itemData(index) == 1};
    // Any nonzero result from unpacking aborts the send before an image is loaded.
    if (UnpackPackage(".", package) != 0) {
        Tell(GetText("RetVal"));
        return;
    }
    const char* imageFile = ImageFileOfKind(kind);
    // LoadImage returns 0 on failure. The image's status is shown when an image object exists,
    // otherwise -1, and the image is freed before the message.
    if (m_loader.LoadImage(imageFile) == 0) {
        int status = m_loader.Image() ? m_loader.Image()->Status() : -1;
        m_loader.FreeImage();
        Tell(GetText("C_BVSWLOAD_STRING_NOIMAGE") + platform::StringFormat(": %s (%d)", imageFile, status));
        Refresh();
        return;
    }

    // The six version bytes print in the order 0, 1, 5, 4, 2, 3; bytes 0 and 1 with values 3 and 7
    // print as 3.07.
    const std::array<uint8_t, 6>& v = m_loader.Image()->Version();
    std::vector<std::string> questions;
    questions.push_back(GetText("C_BVSWLOAD_STRING_ASKSW") +
                        platform::StringFormat("%s %d.%02d %d/%d-%02d%02d ?\r\n", package.name.c_str(), v[0], v[1], v[5], v[4], v[2],
                               v[3]));
    // For a major number above 1, the combined value, 3 * 256 + 7 = 775 for 3.07, goes to
    // FirstNewerLane, and the ASKBACK question is added only when that returns nonzero. A major
    // number of 0 or 1 always adds the ASKOLD question.
    if (v[0] > 1) {
        if (m_loader.FirstNewerLane(v[0] * 256 + v[1]) != 0)
            questions.push_back(GetText("C_BVSWLOAD_STRING_ASKBACK"));
    } else {
        questions.push_back(GetText("C_BVSWLOAD_STRING_ASKOLD"));
    }
    // If no lane has answered, one more question is added; agreeing to it makes every lane take
    // part.
    bool nobody = !m_loader.AnyLaneAnswered();
    if (nobody)
        questions.push_back(GetText("C_BVSWLOAD_STRING_NOUNIT"));
    // Questions are asked in order, and the first answer other than Yes ends the send, frees the
    // image and resets the progress bar.
    for (const std::string& question : questions)
        if (Ask(question) != platform::IDYES) {
            m_loader.FreeImage();
            SetPos(0);
            Refresh();
            return;
        }
    if (nobody)
        m_loader.AllLanesTakePart();
    item(IDC_PROGRESS).setText("Hopp");
    m_loader.StartLoading();
    Refresh();
}

void CBVSWLoad::OnVersion()
{
    m_loader.RequestVersions(true);
    Refresh();
}

void CBVSWLoad::OnRestart()
{
    m_loader.Restart();
    Refresh();
}

void CBVSWLoad::OnStop()
{
    // Confirmation is asked only while loading; any other work stops at once.
    if (m_loader.Loading() && Ask(GetText("C_BVSWLOAD_STRING_ASKSTOP")) != platform::IDYES)
        return;
    m_loader.Stop();
    Refresh();
}

void CBVSWLoad::OnGetLog()
{
    // Log reading is refused when any old controller is on the line.
    if (m_loader.AnyOldController()) {
        Tell(GetText("C_BVSWLOAD_STRING_CUOLD"));
        return;
    }
    m_loader.StartLogReading();
    Refresh();
}

void CBVSWLoad::OnDeleteLog()
{
    // Log deleting is refused when any old controller is on the line, and otherwise it still needs
    // a Yes.
    if (m_loader.AnyOldController()) {
        Tell(GetText("C_BVSWLOAD_STRING_CUOLD"));
        return;
    }
    if (Ask(GetText("C_BVSWLOAD_STRING_ASKDEL")) != platform::IDYES)
        return;
    m_loader.DeleteLogs();
    Refresh();
}

void CBVSWLoad::OnTest()
{
    platform::MessageBox("", m_programName);
    m_loader.Test();
}

void CBVSWLoad::OnExit()
{
    // The port is recorded before the busy check, so SaveSettings gets the current choice.
    m_port = PortChoice();
    // Exit is refused while the loader is busy.
    if (m_loader.State() >= 2) {
        Tell(GetText("C_BVSWLOAD_STRING_MSG_ACTIVE"));
        return;
    }
    // The line closes and the timer stops before the dialog ends with IDOK.
    m_loader.CloseLine();
    KillTimer(kTimer);
    EndDialog(platform::IDOK);
}

// --- Service commands ---

bool CBVSWLoad::ControllersOnly()
{
    // Every service command passes through this check: only controller kinds pass, and any other
    // kind gets a message and nothing is sent.
    int kind = m_loader.Kind();
    if (kind == SoftwareLoader::kControllers || kind == SoftwareLoader::kBControllers)
        return true;
    Tell("Ikke gravkontroller");
    return false;
}

void CBVSWLoad::OnSetId()
{
    if (!ControllersOnly())
        return;
    bool ok = false;
    int id = item(IDC_UNITID).number(&ok);
    // A box that does not parse, or an ID outside 1 to kMaxLane, only beeps.
    if (!ok || id < 1 || id > SoftwareLoader::kMaxLane) {
        platform::CurrentPrompter().Beep(platform::BeepKind::Exclamation);
        return;
    }
    m_loader.SetUnitId(id);
    Refresh();
}

void CBVSWLoad::OnSensor()
{
    if (!ControllersOnly())
        return;
    platform::Control types = item(IDC_UNITTYPE);
    int index = types.selection();
    int code = index >= 0 ? static_cast<int>(types.itemData(index)) : 0;
    // With no weapon class radio checked, class 2 is sent.
    int weaponClass = item(IDC_AIR).selection();
    // Length and frequency are clamped to 0 to 255, so a length of 300 goes out as 255.
    int length = std::clamp(item(IDC_LENGTH).number(), 0, 255);
    int frequency = std::clamp(item(IDC_FREQUENCY).number(), 0, 255);
    // The state of the fall-figure check is sent with the sensor setup as a flag.
    m_loader.SensorSetup(code, weaponClass < 0 ? 2 : weaponClass, length, frequency, item(IDC_FALL).check() != 0);
    Refresh();
}

void CBVSWLoad::OnLamps(int mode, int green, int red)
{
    if (!ControllersOnly())
        return;
    m_loader.SetLamps(mode, green, red);
    Refresh();
}

void CBVSWLoad::OnAdvance()
{
    if (!ControllersOnly())
        return;
    m_loader.BandAdvance();
    Refresh();
}

void CBVSWLoad::OnFallFigure()
{
    if (!ControllersOnly())
        return;
    std::array<bool, 5> figures{};
    // Figure k is the check with id IDC_FIGURE1 + k, for k from 0 to 4.
    for (int k = 0; k < 5; ++k)
        figures[static_cast<size_t>(k)] = item(IDC_FIGURE1 + k).check() != 0;
    m_loader.FallFigure(figures);
    Refresh();
}
