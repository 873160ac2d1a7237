/*
 * Builds the main dialog from a template holding one stretched tab control, creates the six pages
 * over the one RemoteSettings the dialog owns, and swaps them as the tabs change. Before the
 * selection moves, OnTabSelChanging records the page being left in m_leaving. OnTabSelChange then
 * calls that page's OnLeavePage and hides it, shows the new page, calls its OnEnterPage and sets
 * the caption from kTabs. Help requests become a topic per page through kTabs' help numbers. The
 * About box opens from the dialog's context menu. ApplyLanguage relabels the tabs and has four of
 * the pages set their texts again.
 */
#include "remote/ui/BVRemoteDlg.h"

#include "platform/ui/TemplateList.h"
#include "remote/ui/ConfigTab.h"
#include "remote/ui/ExchTab.h"
#include "remote/ui/LanguageTab.h"
#include "remote/ui/NameTab.h"
#include "remote/ui/PrintTab.h"
#include "remote/ui/RemoteText.h"
#include "foundation/comp/FileFaults.h"

#include "foundation/ui/windows/HtmlHelp.h"
#include "platform/system/Codepage.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/TabCtrl.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace platform;

namespace {

// The only control is the tab strip 1037; every page is added to it, and Tabs() finds it by that
// id.
const ControlTemplate kBVRemoteDlgControls[] = {
    {.id = 1037, .kind = ControlKind::Tab, .row = 0, .col = 0, .style = CS_STRETCH},
};
// Wide enough that the names page shows every column of a relay of long
// names, and small enough for a screen of 800 x 600.
const DialogTemplate kMain{.id = 102, .caption = "BVRemote", .cx = 430, .cy = 250, .controls = kBVRemoteDlgControls};
const platform::TemplateListing kMainListed{kMain, __FILE__};

const ControlTemplate kAboutControls[] = {
    {.id = 1040, .kind = ControlKind::Static, .row = 0, .col = 0, .key = "IDS_ABOUT_VER"},
    {.id = 1059, .kind = ControlKind::Static, .row = 1, .col = 0, .key = "IDS_ABOUT_COPYRIGHT"},
    {.id = IDOK, .kind = ControlKind::Button, .row = 0, .col = 1, .text = "OK", .style = CS_DEFAULT},
};
const DialogTemplate kAbout{.id = 100, .captionKey = "IDS_ABOUT_TITLE", .cx = 235, .cy = 55, .controls = kAboutControls};
const platform::TemplateListing kAboutListed{kAbout, __FILE__};

// For each page, the text key of its tab label, the text key of the caption shown with it, and its
// help topic.
struct TabRow {
    const char* tab;
    const char* title;
    int help;
};
// Indexed by tab position, so the order must stay that of the Page enum and of the pages array in
// OnInitDialog; RelabelTabs, OnTabSelChange and HelpContext all look rows up by the shown index.
const TabRow kTabs[CBVRemoteDlg::kPages] = {
    {"IDS_LANGUAGE_TAB", "IDS_LANGUAGE_TITLE", 134}, {"IDS_CONFIG_TAB", "IDS_CONFIG_TITLE", 130},
    {"IDS_PRINT_TAB", "IDS_PRINT_TITLE", 129},       {"IDS_NAME_TAB", "IDS_NAME_TITLE", 132},
    {"IDS_MARK_TAB", "IDS_MARK_TITLE", 131},         {"IDS_EXCH_TAB", "IDS_EXCH_TITLE", 133},
};

}  // namespace

// The About box.
class CRemoteAboutDlg : public Dialog {
public:
    explicit CRemoteAboutDlg(QWidget* owner) : Dialog(kAbout, owner) {}
};

CBVRemoteDlg::CBVRemoteDlg() : Dialog(kMain)
{
    // Records the page being left while it is still the current selection, so that OnTabSelChange
    // can reach it after the selection has moved.
    OnSelChanging(1037, [this] {
        OnTabSelChanging();
        return false;
    });
    OnSelChange(1037, [this] { OnTabSelChange(); });
}

CBVRemoteDlg::~CBVRemoteDlg()
{
    // The global help service is cleared only when it is this dialog's own m_help, so another
    // owner's service stays in place.
    if (CurrentHelpService() == m_help.get())
        SetHelpService(nullptr);
}

// Null when item 1037 is not a TabCtrl; ShownPage checks for that and answers -1.
TabCtrl* CBVRemoteDlg::Tabs() const { return dynamic_cast<TabCtrl*>(item(1037).widget()); }

bool CBVRemoteDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The texts are loaded before any page is made, so pages and tab labels get their first texts
    // in the chosen language.
    RemoteText::Load();
    // The help folder carries the language code, e.g. code "EN" gives ".\Help\BVRemoteEN";
    // ApplyLanguage points it at the new folder later.
    m_help = std::make_unique<CHtmlHelp>(".\\Help\\BVRemote" + RemoteText::LanguageCode());
    // When the settings cannot be opened to write, they are opened read-only, so the pages can
    // still show them.
    if (!m_settings.Open(RemoteSettings::kFileName))
        m_settings.OpenReadOnly(RemoteSettings::kFileName);

    // Every page is a child of the tab control's page area.
    QWidget* area = Tabs()->PageArea();
    m_language = new CLanguageTab(m_settings, area);
    // The language page needs the dialog so that a language change can call ApplyLanguage.
    m_language->mainDialog = this;
    m_config = new CConfigTab(m_settings, area);
    m_print = new CPrintTab(m_settings, area);
    m_name = new CNameTab(m_settings, area);
    m_mark = new CMarkTab(m_settings, area);
    m_exch = new CExchTab(m_settings, area);
    // The print, names and exchange pages share one m_damageTold string, so the same damaged file
    // is told once for the window, not once per page.
    for (ChooserBoxes* boxes : {&m_print->Boxes(), &m_name->Boxes(), &m_exch->Boxes()})
        boxes->ShareTold(m_damageTold);
    // Same order as kTabs and the Page enum; index i is both the tab position and the m_pages
    // slot.
    RemotePage* pages[kPages] = {m_language, m_config, m_print, m_name, m_mark, m_exch};
    for (int i = 0; i < kPages; ++i) {
        pages[i]->Create();
        AddPage(pages[i], kTabs[i].tab, i);
    }
    // The language page is shown first (AddPage shows only index 0), so its title is the first
    // caption.
    SetCaption(TextOfKey(kTabs[kLanguage].title));
    // Its own settings that cannot be read list no event; the file is left
    // as it is, and the secretary is told which it is.
    if (std::string fault = PresentConfigFault(RemoteSettings::kFileName); !fault.empty())
        platform::MessageBox(RemoteText::DamagedFile(fault), {}, platform::MessageIcon::Stop);
    return true;
}

void CBVRemoteDlg::AddPage(RemotePage* page, const char* textKey, int index)
{
    m_pages[static_cast<size_t>(index)] = page;
    TabCtrl* tabs = Tabs();
    // The page index goes with the tab as its data.
    tabs->InsertItem(tabs->GetItemCount(), TextOfKey(textKey), index);
    tabs->AddPage(page);
    page->ShowWindow(index == 0);
}

void CBVRemoteDlg::RelabelTabs()
{
    TabCtrl* tabs = Tabs();
    // Bounded by both counts, so a tab strip with fewer tabs than kPages is relabelled only as far
    // as it goes.
    for (int i = 0; i < kPages && i < tabs->GetItemCount(); ++i)
        tabs->SetItemText(i, TextOfKey(kTabs[i].tab));
    int shown = ShownPage();
    // With no valid selection the caption is emptied rather than indexing kTabs out of range.
    SetCaption(shown >= 0 && shown < kPages ? TextOfKey(kTabs[shown].title) : "");
    update();
}

void CBVRemoteDlg::ApplyLanguage()
{
    RelabelTabs();
    m_config->SetTexts();
    m_print->SetTexts();
    m_name->SetTexts();
    m_exch->SetTexts();
    if (m_help)
        m_help->SetFolder(".\\Help\\BVRemote" + RemoteText::LanguageCode());
}

int CBVRemoteDlg::ShownPage() const { return Tabs() ? Tabs()->GetCurSel() : -1; }

void CBVRemoteDlg::ChooseTab(int index) { Tabs()->ChooseTab(index); }

void CBVRemoteDlg::OnTabSelChanging() { m_leaving = ShownPage(); }

void CBVRemoteDlg::OnTabSelChange()
{
    int index = ShownPage();
    // m_leaving starts at 0, so the first change leaves the language page; an out-of-range value
    // skips the leaving step.
    if (m_leaving >= 0 && m_leaving < kPages) {
        RemotePage* old = m_pages[static_cast<size_t>(m_leaving)];
        old->OnLeavePage();
        old->ShowWindow(false);
    }
    if (index >= 0 && index < kPages) {
        RemotePage* page = m_pages[static_cast<size_t>(index)];
        page->ShowWindow(true);
        page->OnEnterPage();
        SetCaption(TextOfKey(kTabs[index].title));
    } else {
        SetCaption("");
    }
}

// Only the five known profile codes give a file, e.g. "DK" gives "BVRemoteDK.chm"; any other code,
// empty included, gives "".
std::string CBVRemoteDlg::HelpFile(const std::string& code)
{
    for (const char* known : {"NO", "DK", "SE", "EN", "DE"})
        if (code == known)
            return "BVRemote" + code + ".chm";
    return {};
}

int CBVRemoteDlg::HelpContext(uint32_t data, int command) const
{
    // Help on a control has no page of its own.
    if (command == HELP_CONTROL_TOPIC)
        return 0;
    // F1 on the dialog itself (its tab strip) is help on the page shown.
    int shown = ShownPage();
    // The main dialog's own id (102) or 0 means the dialog itself, so the shown page's topic is
    // used: with the print page shown, data 0 gives 129. Any other data is taken as the topic
    // itself.
    if (static_cast<int>(data) == kMain.id || data == 0)
        return shown >= 0 && shown < kPages ? kTabs[shown].help : 0;
    return static_cast<int>(data);
}

void CBVRemoteDlg::WinHelp(uint32_t data, int command)
{
    // The topic is recorded even when there is no help object to show it.
    lastHelpTopic = HelpContext(data, command);
    if (m_help)
        m_help->ShowHelp(static_cast<uint32_t>(lastHelpTopic), HELP_WINDOW_TOPIC);
}

void CBVRemoteDlg::ShowAbout()
{
    CRemoteAboutDlg about(this);
    about.DoModal();
}

// The system menu's About item has no counterpart here: it is an item of
// the dialog's own context menu.
void CBVRemoteDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a text for the key no menu opens. The text is converted from code page 1252, and '&'
    // is removed so that no mnemonic marker shows.
    std::string text = TextOfKey("IDS_ABOUTBOX");
    if (text.empty())
        return;
    QMenu menu(this);
    QAction* about = menu.addAction(QString::fromStdString(platform::Cp1252ToUtf8(text)).remove('&'));
    if (menu.exec(event->globalPos()) == about)
        ShowAbout();
}
