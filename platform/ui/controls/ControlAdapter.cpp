/*
 * Default answers of the adapter base for kinds without a feature, plus helpers the list adapters
 * share: the sorted place of a new entry and the selection mode.
 */
#include "platform/ui/controls/ControlAdapter.h"

#include "platform/ui/UiText.h"

#include <QAbstractItemView>
#include <QWidget>

namespace platform {

void ControlAdapter::SetText(std::string_view text)
{
    if (m_widget)
        m_widget->setWindowTitle(ToQt(text));
}

std::string ControlAdapter::Text() const
{
    return m_widget ? FromQt(m_widget->windowTitle()) : std::string();
}

void ControlAdapter::SetSelected(int index, bool on)
{
    if (on)
        SetSelection(index);
}

ControlAdapter& ControlAdapter::None()
{
    static ControlAdapter none(nullptr, 0);
    return none;
}

int ControlAdapter::SortedPlace(std::string_view text, int count, const std::function<QString(int)>& textAt)
{
    QString t = ToQt(text);
    int at = 0;
    // Scans past every entry less than or equal to the text, case aside: with entries "a", "B",
    // "c" and text "b", it stops at 2, after "B".
    while (at < count && QString::compare(textAt(at), t, Qt::CaseInsensitive) <= 0)
        ++at;
    return at;
}

void ControlAdapter::SetSelectionMode(QAbstractItemView* view, uint32_t style)
{
    view->setSelectionMode((style & CS_MULTISEL) ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
}

}  // namespace platform
