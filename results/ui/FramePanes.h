#pragma once
// The frame's client: three nested locked splitters – the main tab strip
// across the top, the navigation tree on the left and two stacked work
// panes that SwitchForm fills by main tab, tree level and sub-tab
// (results/screens/frame/FormLayout.h) – the forms placed in them, their
// layout as the window changes (two definition forms one above the other:
// the upper one fitted to its height, the lower one whole), what the
// refresh asks of the forms shown, and the focus stepped through the panes
// (F6).
#include "foundation/files/BVLog.h"
#include "results/screens/frame/FormIds.h"

class CLockSplitter;

namespace results {

class CFormTab;
class CFormTree;
class CMainFrame;
class CResForm;

class FramePanes {
public:
    explicit FramePanes(CMainFrame& frame) : m_frame(frame) {}

    // The splitters, the main tab strip and the tree on the frame's window,
    // the strip and the tree given their ids.
    void Create();

    // Puts the forms of a main tab into the work panes.
    void SwitchForm(int tab);
    // The placed form with this id, or null.
    CResForm* PlacedForm(FormId id) const;
    CResForm* UpperForm() const;
    CResForm* LowerForm() const;
    CFormTab* MainTab() const { return m_mainTab; }
    CFormTree* Tree() const { return m_tree; }
    CLockSplitter* OuterSplitter() const { return m_outer; }
    CLockSplitter* MiddleSplitter() const { return m_middle; }
    CLockSplitter* InnerSplitter() const { return m_inner; }

    // Stores what the user is typing in any placed form (before the
    // competition changes or the program ends).
    void CommitEdits();
    // The placed form of the id reloads around what the user is typing.
    void LoadForm(FormId id);
    // The reloads a refresh left for a grid editor to close, now that it
    // has (every refresh).
    void ReloadOwedForms();
    void FillExchangeLog();
    // The tree becomes the active view and takes the focus.
    void ActivateTreePane();

    // The panes laid out for the window's height, once it is placed.
    void Layout();
    // F6 and Shift+F6: the focus to the next or previous pane shown.
    void OnNextPane(bool forward);

private:
    // A tab strip's row: 21 pixels, or what its tabs and the pane's border
    // need in the kit's style.
    static int StripHeight(const CFormTab* strip);
    // Places a form made for the id into a pane of the inner splitter; the
    // first initial update goes to it there, while its id is still 0.
    CResForm* PlaceForm(int row, FormId id);
    // Two definition forms one above the other: the bar between them where
    // the upper one's height puts it, with the room the window gives.
    void FitUpperPane();

    CMainFrame& m_frame;
    CBVLog m_log;
    CLockSplitter* m_outer = nullptr;
    CLockSplitter* m_middle = nullptr;
    CLockSplitter* m_inner = nullptr;
    CFormTab* m_mainTab = nullptr;
    CFormTree* m_tree = nullptr;
};

}  // namespace results
