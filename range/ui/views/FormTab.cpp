#include "range/ui/views/FormTab.h"

#include "foundation/ui/windows/FormTabCtrl.h"
#include "platform/system/TextTable.h"
#include "platform/ui/TemplateList.h"
#include "platform/ui/UiText.h"
#include "range/ui/views/FrameNavigation.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

const ControlTemplate kFormTabControls[] = {
    {.id = CFormTab::IDC_TABS, .kind = ControlKind::Custom, .row = 0, .col = 0, .style = platform::CS_STRETCH},
};
const platform::DialogTemplate kFormTabTemplate{.id = CFormTab::IDD, .cx = 300, .cy = 14, .controls = kFormTabControls};
const platform::TemplateListing kFormTabListed{kFormTabTemplate, __FILE__};

}  // namespace

// The application's style, with the room around a tab's text that the tab
// view gives it.
class CFormTab::TabSpacing : public QProxyStyle {
public:
    TabSpacing() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace && space >= 0)
            return space;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // The style's own room.
    int Own(const QWidget* bar) const { return QProxyStyle::pixelMetric(PM_TabBarTabHSpace, nullptr, bar); }
    int space = -1;  // the style's own
};

CFormTab::CFormTab(FrameNavigation& navigation, QWidget* parent)
    : platform::FormView(kFormTabTemplate, parent), m_navigation(navigation), m_spacing(std::make_unique<TabSpacing>())
{
    m_tabs = new CFormTabCtrl(this);
    m_tabs->Bar()->setStyle(m_spacing.get());
    SetCustomControl(IDC_TABS, m_tabs);
    // The strip fills the view; no page area is shown below it.
    if (layout())
        layout()->setContentsMargins(0, 0, 0, 0);
    m_tabs->Bar()->setDrawBase(false);
    m_tabs->Bar()->setExpanding(false);
    OnSelChange(IDC_TABS, [this] { OnTabChanged(); });
}

// The strip, a child, goes after its style: a widget forgets a style that
// is gone and takes the application's.
CFormTab::~CFormTab() = default;

void CFormTab::OnInitialUpdate()
{
    platform::FormView::OnInitialUpdate();
    if (!initialised)
        SetTabTexts();
}

void CFormTab::SetTabTexts()
{
    int current = m_tabs->GetCurSel();
    bool changed = false;
    for (int n = 1; n <= kTabs; ++n) {
        const std::string text = platform::TextOfKey("IDS_TAB_STRING" + std::to_string(n));
        // A tab that reads so already is left as it is: each change lays the
        // strip out again, its texts measured anew.
        if (m_tabs->GetItemCount() >= n && m_texts[static_cast<size_t>(n - 1)] == text)
            continue;
        if (m_tabs->GetItemCount() >= n)
            m_tabs->DeleteItem(n - 1);
        m_tabs->InsertItem(n - 1, text);
        m_texts[static_cast<size_t>(n - 1)] = text;
        changed = true;
    }
    if (current >= 0)
        m_tabs->SetCurSel(current);
    if (changed && parentWidget())
        FitTabs(parentWidget()->width());
}

int CFormTab::StripHeight() const { return std::max(m_stripHeight, m_tabs->Bar()->sizeHint().height()); }

int CFormTab::TabSpace() const { return m_spacing->space >= 0 ? m_spacing->space : m_spacing->Own(m_tabs->Bar()); }

// The view lies in its pane's scrolling area, whose width is the room: the
// view itself is never narrower than its tabs ask.
bool CFormTab::event(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        FitTabs(parentWidget()->width());
    }
    return platform::FormView::event(event);
}

bool CFormTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FitTabs(parentWidget()->width());
    return platform::FormView::eventFilter(watched, event);
}

void CFormTab::FitTabs(int room)
{
    QTabBar* bar = m_tabs->Bar();
    const int count = bar->count();
    if (count == 0)
        return;
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    room -= margins.left() + margins.right();
    auto relayout = [bar] {
        QEvent changed(QEvent::StyleChange);
        QApplication::sendEvent(bar, &changed);
    };
    // The whole names first: the pane may have grown since they gave way.
    for (int i = 0; i < count && i < kTabs; ++i) {
        const QString whole = platform::ToQt(m_texts[static_cast<size_t>(i)]);
        if (bar->tabText(i) != whole)
            bar->setTabText(i, whole);
        bar->setTabToolTip(i, {});
    }
    const int own = m_spacing->Own(bar);
    m_spacing->space = own;
    bar->setFont(font());
    relayout();
    m_stripHeight = bar->sizeHint().height();
    const int natural = bar->sizeHint().width();
    int space = own;
    if (natural > room)
        space = std::max(kLeastTabSpace, own - (natural - room + count - 1) / count);
    if (space != own) {
        m_spacing->space = space;
        relayout();
    }
    // Long names in a narrow pane (German at the demo's size on a laptop):
    // a smaller letter, down to the least that still reads, rather than
    // tabs behind scroll buttons.
    QFont font = bar->font();
    while (bar->sizeHint().width() > room && font.pointSizeF() > kLeastTabPoints) {
        font.setPointSizeF(std::max(kLeastTabPoints, font.pointSizeF() - 0.5));
        bar->setFont(font);
        relayout();
    }
    // Narrower still (the demo's window on a screen of 800 x 600): the
    // longest name gives way a letter at a time, marked by a full stop and
    // whole in its tip, rather than the strip going under a scroll bar.
    while (bar->sizeHint().width() > room) {
        int longest = -1, widest = 0;
        for (int i = 0; i < count; ++i)
            if (const int w = bar->fontMetrics().horizontalAdvance(bar->tabText(i)); w > widest) {
                widest = w;
                longest = i;
            }
        if (longest < 0 || longest >= kTabs)
            break;
        QString text = bar->tabText(longest);
        if (text.endsWith('.'))
            text.chop(1);
        if (text.size() <= 2)
            break;
        text.chop(1);
        bar->setTabText(longest, text.trimmed() + '.');
        bar->setTabToolTip(longest, platform::ToQt(m_texts[static_cast<size_t>(longest)]));
        relayout();
    }
    updateGeometry();
}

void CFormTab::SelectTab(int view)
{
    if (view >= 1 && view <= kTabs)
        m_tabs->SetCurSel(view - 1);
}

void CFormTab::OnTabChanged()
{
    if (initialised)
        m_navigation.SelectPage(m_tabs->GetCurSel() + 1);
}

bool CFormTab::OnHelpInfo(int controlId)
{
    m_navigation.HelpAt(this, controlId);
    return true;
}
