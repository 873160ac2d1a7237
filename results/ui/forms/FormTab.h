#pragma once
// A tab strip in a pane of the main frame: the eight main tabs across the
// top, or the sub-tabs of the prize and administration tabs. It shows what
// the frame gives it and reports the user's choice with its form id; a strip
// without an id reports nothing. A pane narrower than the tabs with their
// usual room gets them closer together, each text still whole.
#include "results/ui/base/ResForm.h"

#include <string_view>

class CFormTabCtrl;
class QProxyStyle;

namespace results {

class CFormTab : public CResForm {
public:
    enum { IDD = 101, IDC_TABS = 1000 };

    explicit CFormTab(FormHost& host, QWidget* parent = nullptr);
    ~CFormTab() override;

    void OnInitialUpdate() override;

    // The tab at position n (1-based) gets the text; past the end it is added.
    void SetTab(int n, std::string_view text);
    void SelectTab(int n);
    // The selected tab, 1-based; 0 when none.
    int SelectedTab() const;
    int TabCount() const;
    CFormTabCtrl* Tabs() const { return m_tabs; }
    void OnSize(int cx, int cy) override;

protected:
    bool HelpIsThePlaces() const override { return true; }

private:
    void OnTabChanged();
    // The room beside each tab's text for a strip cx pixels wide.
    void FitTabs(int cx);
    CFormTabCtrl* m_tabs;
    QProxyStyle* m_spacing;
};

}  // namespace results
