/*
 * Builds the settings dialog from a template holding a tab control and two buttons. On
 * initialisation it opens the settings files, creates the five pages inside the tab control's page
 * area and selects the starting page. A tab switch goes through two handlers. The changing one
 * moves focus off the page so that a field being edited saves itself, and it records the page
 * being left. The changed one shows the new page, or turns the selection back when that page may
 * not be shown. A file-wide current page index, -1 outside a run, serves the static help lookup.
 */
#include "display/ui/config/DlgConfig.h"

#include <QTabBar>

#include "display/ui/config/DlgColor.h"
#include "display/ui/config/DlgEvent.h"
#include "display/ui/config/DlgPict.h"
#include "display/ui/config/DlgProfil.h"
#include "display/ui/config/DlgUser.h"
#include "platform/system/TextTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TemplateList.h"

using namespace platform;

namespace {


// The tab control fills row 0 across three columns and stretches. About and Exit sit in row 1,
// columns 1 and 2, which leaves column 0 empty before them.
const ControlTemplate kDlgConfigControls[] = {
    {.id = CDlgConfig::IDC_TABS, .kind = ControlKind::Tab, .row = 0, .col = 0, .colSpan = 3, .style = CS_STRETCH},
    {.id = CDlgConfig::IDC_ABOUT, .kind = ControlKind::Button, .row = 1, .col = 1, .key = "IDS_SELECT_ABOUT"},
    {.id = CDlgConfig::IDC_EXIT, .kind = ControlKind::Button, .row = 1, .col = 2, .key = "IDS_CONFIG_EXIT"},
};
// The caption bar carries no text. The first size fits a screen of 800 x 600
// with the window's frame.
const DialogTemplate kConfig{.id = CDlgConfig::IDD, .caption = "", .cx = 450, .cy = 320, .controls = kDlgConfigControls};
const platform::TemplateListing kConfigListed{kConfig, __FILE__};

// One row for each page, in page order: the language-table key of the tab's text and the help
// context reported while that page is current.
struct TabRow {
    const char* textKey;
    int help;
};
// Indexed by page number, in the same order in which OnInitDialog creates the pages. A list longer
// than kPages does not compile.
const TabRow kTabs[CDlgConfig::kPages] = {
    {"IDS_CONFIG_PROFILE", 137}, {"IDS_CONFIG_PICT", 138}, {"IDS_CONFIG_EVENT", 139},
    {"IDS_CONFIG_COLOR", 140},   {"IDS_CONFIG_USER", 146},
};
// Help context returned while no page is current, that is, while g_currentPage is -1 outside a
// run.
constexpr int kNoPageHelp = 136;

// Index of the page shown in the running settings dialog, and -1 while none runs. It is a single
// value, so it tracks one dialog at a time.
int g_currentPage = -1;
// Set by SetAboutBox. The About button does nothing while it is empty.
std::function<void(QWidget*)> g_about;

}  // namespace

CDlgConfig::CDlgConfig(QWidget* parent) : Dialog(kConfig, parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // The handler only records the page being left and returns false. The real check comes after
    // the change, in OnTabSelChange, which can turn the selection back.
    OnSelChanging(IDC_TABS, [this] {
        OnTabSelChanging();
        return false;
    });
    OnSelChange(IDC_TABS, [this] { OnTabSelChange(); });
    OnClick(IDC_EXIT, [this] { OnExit(); });
    OnClick(IDC_ABOUT, [this] {
        if (g_about)
            g_about(this);
    });
}

CDlgConfig::~CDlgConfig()
{
    // The pages go before the files they write to.
    for (CConfigPage*& page : m_pages) {
        delete page;
        page = nullptr;
    }
    m_files.Close();
    // Marks that no settings dialog runs, so HelpContext falls back to kNoPageHelp.
    g_currentPage = -1;
}

// Builds, runs and destroys the dialog on the stack. The profiles page keeps currentProfile up to
// date during the run, and that value is what the caller gets back; the dialog's own result is not
// used.
int CDlgConfig::Run(QWidget* parent, int profile, int startPage)
{
    CDlgConfig dlg(parent);
    dlg.currentProfile = profile;
    dlg.initialPage = startPage;
    dlg.DoModal();
    return dlg.currentProfile;
}

void CDlgConfig::SetAboutBox(std::function<void(QWidget*)> about) { g_about = std::move(about); }

// dynamic_cast gives null if the IDC_TABS item holds a widget that is not a TabCtrl.
TabCtrl* CDlgConfig::Tabs() const { return dynamic_cast<TabCtrl*>(item(IDC_TABS).widget()); }

bool CDlgConfig::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The files must be open before the start page is chosen below, because CanShowPage asks them.
    m_files.Open();
    // 0 means the first page the files allow. Profiles is tried first, then pictures; events is
    // taken without a check. For example, with profiles refused and pictures allowed, the start
    // page becomes kPictures.
    if (initialPage == 0)
        initialPage = CanShowPage(CVisConfigFiles::kProfiles) ? CVisConfigFiles::kProfiles
                      : CanShowPage(CVisConfigFiles::kPictures) ? CVisConfigFiles::kPictures
                                                                 : CVisConfigFiles::kEvents;
    QWidget* area = Tabs()->PageArea();
    // This order must match both kTabs and the CVisConfigFiles page constants, because Profiles(),
    // Pictures() and the others cast Page(index) by those constants.
    CConfigPage* pages[kPages] = {new CDlgProfil(*this, area), new CDlgPict(*this, area), new CDlgEvent(*this, area),
                                  new CDlgColor(*this, area), new CDlgUser(*this, area)};
    for (int i = 0; i < kPages; ++i) {
        // Each page starts hidden, so that only the page AddPage shows becomes visible.
        pages[i]->hide();
        pages[i]->Create();
        AddPage(pages[i], kTabs[i].textKey, i);
    }
    Tabs()->SetCurSel(initialPage);
    // Recorded directly as the current page for HelpContext, since no change handler has run yet.
    g_currentPage = initialPage;
    RelabelTabs();
    return true;
}

// Stores and enables the page at its index, appends a tab whose item data is the index, and shows
// the page only if it is the start page. Because tabs are appended, pages must be added in index
// order for the tab position to equal the page index that OnTabSelChange reads from GetCurSel.
void CDlgConfig::AddPage(CConfigPage* page, const char* textKey, int index)
{
    m_pages[static_cast<size_t>(index)] = page;
    m_enabled[static_cast<size_t>(index)] = true;
    TabCtrl* tabs = Tabs();
    tabs->InsertItem(tabs->GetItemCount(), TextOfKey(textKey), index);
    tabs->AddPage(page);
    page->ShowWindow(index == initialPage);
    RelabelTabs();
}

// Rereads every tab text and both button texts from the language table, so it can run again after
// a language change. Tabs beyond the current count are skipped, which lets AddPage call it while
// tabs are still being added.
void CDlgConfig::RelabelTabs()
{
    TabCtrl* tabs = Tabs();
    for (int i = 0; i < kPages && i < tabs->GetItemCount(); ++i)
        tabs->SetItemText(i, TextOfKey(kTabs[i].textKey));
    item(IDC_EXIT).setTextKey("IDS_CONFIG_EXIT");
    item(IDC_ABOUT).setTextKey("IDS_SELECT_ABOUT");
    update();
}

void CDlgConfig::OnExit() { EndDialog(IDOK); }

void CDlgConfig::ChooseTab(int index) { Tabs()->ChooseTab(index); }

void CDlgConfig::OnTabSelChanging()
{
    // A field being edited on the page is saved by its focus loss.
    Tabs()->Bar()->setFocus(Qt::TabFocusReason);
    // Remembered so that OnTabSelChange can put the selection back if the new page is refused.
    m_leaving = Tabs()->GetCurSel();
    g_currentPage = m_leaving;
}

void CDlgConfig::OnTabSelChange()
{
    const int next = Tabs()->GetCurSel();
    // A tab is refused when its index is out of range, its page is not enabled, or the files
    // forbid it. For example, picking the colours tab while the files refuse it returns the
    // selection to m_leaving and leaves the shown page as it was.
    const bool allowed = next >= 0 && next < kPages && m_enabled[static_cast<size_t>(next)] && CanShowPage(next);
    if (!allowed) {
        Tabs()->SetCurSel(m_leaving);
        return;
    }
    // The page being left is hidden only when it is a valid index different from the new one, so
    // picking the same tab again keeps it shown. m_leaving is -1 before the first change.
    if (m_leaving >= 0 && m_leaving < kPages && m_leaving != next)
        m_pages[static_cast<size_t>(m_leaving)]->ShowWindow(false);
    m_pages[static_cast<size_t>(next)]->ShowWindow(true);
    g_currentPage = next;
}

// Each accessor casts the page at its CVisConfigFiles index to the type created at that index in
// OnInitDialog, so these need OnInitDialog to have run.
CDlgProfil& CDlgConfig::Profiles() const { return *static_cast<CDlgProfil*>(Page(CVisConfigFiles::kProfiles)); }
CDlgPict& CDlgConfig::Pictures() const { return *static_cast<CDlgPict*>(Page(CVisConfigFiles::kPictures)); }
CDlgEvent& CDlgConfig::Events() const { return *static_cast<CDlgEvent*>(Page(CVisConfigFiles::kEvents)); }
CDlgColor& CDlgConfig::Colours() const { return *static_cast<CDlgColor*>(Page(CVisConfigFiles::kColours)); }
CDlgUser& CDlgConfig::User() const { return *static_cast<CDlgUser*>(Page(CVisConfigFiles::kUser)); }

// Static, so help can be asked for without a dialog object. For example, current page 2 gives
// kTabs[2].help, and -1 gives kNoPageHelp.
int CDlgConfig::HelpContext()
{
    return g_currentPage >= 0 && g_currentPage < kPages ? kTabs[g_currentPage].help : kNoPageHelp;
}
