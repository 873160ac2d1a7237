#include "results/ui/forms/FormTab.h"

#include "foundation/ui/windows/FormTabCtrl.h"
#include "platform/ui/TemplateList.h"
#include "results/screens/frame/FormIds.h"

#include <QLayout>
#include <QProxyStyle>
#include <QTabBar>

#include <algorithm>
#include <climits>

namespace results {
namespace {

const platform::ControlTemplate kTabControls[] = {
    {.id = CFormTab::IDC_TABS, .kind = platform::ControlKind::Custom, .row = 0, .col = 0,
     .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kTabForm{.id = CFormTab::IDD, .cx = 59, .cy = 9, .controls = kTabControls};
const platform::TemplateListing kTabFormListed{kTabForm, __FILE__};

// The strip's style: the program's, with each tab narrower by `shrink`
// pixels of the room beside its text.
class TabSpacing : public QProxyStyle {
public:
    int shrink = 0;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize made = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab)
            made.rwidth() -= shrink;
        return made;
    }
};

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
    // The pane's width is the strip's: it never scrolls sideways, its tabs
    // move closer instead (FitTabs).
    m_tabs->Bar()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* spacing = new TabSpacing;
    spacing->setParent(this);
    m_spacing = spacing;
    m_tabs->Bar()->setStyle(m_spacing);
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
    FitTabs(width());
}

void CFormTab::SelectTab(int n)
{
    if (n >= 1 && n <= m_tabs->GetItemCount())
        m_tabs->SetCurSel(n - 1);
}

int CFormTab::SelectedTab() const { return m_tabs->GetCurSel() + 1; }
int CFormTab::TabCount() const { return m_tabs->GetItemCount(); }

void CFormTab::OnSize(int cx, int cy) { FitTabs(cx); }

void CFormTab::FitTabs(int cx)
{
    QTabBar* bar = m_tabs->Bar();
    const int count = bar->count();
    if (count == 0 || cx <= 0)
        return;
    auto* spacing = static_cast<TabSpacing*>(m_spacing);
    // The tabs' widths with their usual room, and the least room beside a
    // text of any of them.
    int usual = 0;
    int room = INT_MAX;
    for (int i = 0; i < count; ++i) {
        const int width = bar->tabRect(i).width() + spacing->shrink;
        usual += width;
        room = std::min(room, width - bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    }
    // Closer where the usual widths do not fit, but each tab keeps a third
    // of its room, so that the tabs stay apart.
    int shrink = 0;
    if (usual > cx)
        shrink = std::min((usual - cx + count - 1) / count, room * 2 / 3);
    if (shrink == spacing->shrink)
        return;
    spacing->shrink = shrink;
    // The bar measures its tabs again in the changed style.
    bar->setStyle(m_spacing);
    bar->updateGeometry();
}

void CFormTab::OnTabChanged()
{
    if (GetFormId() != FORMID_NONE)
        Host().FormSelChange(GetFormId(), m_tabs->GetCurSel() + 1, {});
}

}  // namespace results
