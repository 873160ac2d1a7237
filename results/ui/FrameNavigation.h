#pragma once
// What the main tab strip, the sub-tab strips, the tree and the forms report
// to the frame: the strips filled with their tab names, and every choice
// (a tab, a tree node, a target, a series) taken into the navigation state
// in the competition's context, the panes switched or reloaded to follow.
// Forms never call one another; they meet here.
#include "foundation/files/BVLog.h"

#include <cstdint>
#include <span>

namespace results {

class CMainFrame;

class FrameNavigation {
public:
    explicit FrameNavigation(CMainFrame& frame) : m_frame(frame) {}

    // A strip or the tree filled itself at its initial update.
    void FormInit(int formId);
    // The user chose something in a form: a tab, a tree node (value = its
    // depth, path = the keys root first), a target, a series.
    void FormSelChange(int formId, int value, std::span<const int32_t> path);
    void FormExpanded(int formId, int level, std::span<const int32_t> path, bool expanded);

private:
    // A node of the tree chosen: its keys into the context, the panes
    // switched anew where the place's forms change, and reloaded.
    void TreeSelChange(int value, std::span<const int32_t> path);

    CMainFrame& m_frame;
    CBVLog m_log;
};

}  // namespace results
