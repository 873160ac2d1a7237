#include "results/ui/forms/FormTab.h"

#include "foundation/ui/windows/FormTabCtrl.h"
#include "platform/ui/TemplateList.h"
#include "results/screens/frame/FormIds.h"

#include <QLayout>
#include <QTabBar>

#include <algorithm>

namespace results {
namespace {

const platform::ControlTemplate kTabControls[] = {
    {.id = CFormTab::IDC_TABS, .kind = platform::ControlKind::Custom, .row = 0, .col = 0,
     .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kTabForm{.id = CFormTab::IDD, .cx = 59, .cy = 9, .controls = kTabControls};
const platform::TemplateListing kTabFormListed{kTabForm, __FILE__};

}  // namespace

CFormTab::CFormTab(FormHost& host, QWidget* parent) : CResForm(kTabForm, host, parent)
{
    m_tabs = new CFormTabCtrl(this);
    SetCustomControl(IDC_TABS, m_tabs);
    // The strip is the whole pane: no page area below it.
    if (layout())
        layout()->setContentsMargins(0, 0, 0, 0);
    m_tabs->Bar()->setDrawBase(false);
    m_tabs->Bar()->setExpanding(false);
    OnSelChange(IDC_TABS, [this] { OnTabChanged(); });
}

CFormTab::~CFormTab() = default;

void CFormTab::OnInitialUpdate()
{
    CResForm::OnInitialUpdate();
    if (GetFormId() != FORMID_NONE)
        Host().FormInit(GetFormId());
}

void CFormTab::SetTab(int n, std::string_view text)
{
    if (n < 1)
        return;
    const int at = std::min(n - 1, m_tabs->GetItemCount());
    const int selected = m_tabs->GetCurSel();
    if (at < m_tabs->GetItemCount())
        m_tabs->DeleteItem(at);
    m_tabs->InsertItem(at, text);
    if (selected >= 0 && selected < m_tabs->GetItemCount())
        m_tabs->SetCurSel(selected);
}

void CFormTab::SelectTab(int n)
{
    if (n >= 1 && n <= m_tabs->GetItemCount())
        m_tabs->SetCurSel(n - 1);
}

int CFormTab::SelectedTab() const { return m_tabs->GetCurSel() + 1; }
int CFormTab::TabCount() const { return m_tabs->GetItemCount(); }

void CFormTab::OnTabChanged()
{
    if (GetFormId() != FORMID_NONE)
        Host().FormSelChange(GetFormId(), m_tabs->GetCurSel() + 1, {});
}

}  // namespace results
