#pragma once
// The tab view above the lane list: one tab per list view, so that the
// officer can switch the list's columns with the mouse as well as with
// Alt+1 to Alt+6. The frame can hide it.
#include "platform/ui/Dialog.h"

#include <array>
#include <memory>
#include <string>

class CFormTabCtrl;
class FrameNavigation;
class QProxyStyle;

class CFormTab : public platform::FormView {
public:
    static constexpr int IDD = 102;
    static constexpr int IDC_TABS = 1001;
    static constexpr int kTabs = 6;

    explicit CFormTab(FrameNavigation& navigation, QWidget* parent = nullptr);
    ~CFormTab() override;

    void OnInitialUpdate() override;
    // The six tabs' texts from the language table, in place of the old ones.
    void SetTabTexts();
    // Makes tab view - 1 the current one, without telling the frame.
    void SelectTab(int view);
    CFormTabCtrl* Tabs() const { return m_tabs; }
    // Set by the frame once its views stand; before that a tab change is no
    // choice of the officer.
    bool initialised = false;

    bool OnHelpInfo(int controlId) override;

    // The room around each tab's text, in pixels: the style's own while the
    // pane is wide enough, less as it narrows (never below kLeastTabSpace),
    // so that the six tabs stand whole in it.
    int TabSpace() const;
    // The strip's height in the view's own letter: a narrow pane's smaller
    // letter gives it back when the pane widens again, so its pane keeps the
    // room for it.
    int StripHeight() const;
    static constexpr int kLeastTabSpace = 8;
    // The smallest letter the tabs take in a narrow pane, in points. Where
    // that is still too wide, the longest names are shortened, whole in
    // their tabs' tips.
    static constexpr double kLeastTabPoints = 6.5;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTabChanged();
    // Gives the tabs the room around their texts that lets all six stand in
    // a pane of this width.
    void FitTabs(int room);

    FrameNavigation& m_navigation;
    CFormTabCtrl* m_tabs;
    // The tabs' whole texts, which a narrow pane shows shortened.
    std::array<std::string, kTabs> m_texts;
    int m_stripHeight = 0;
    class TabSpacing;
    std::unique_ptr<TabSpacing> m_spacing;
};
