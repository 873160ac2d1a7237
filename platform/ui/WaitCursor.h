#pragma once
// The hourglass while the program works without returning to the event
// loop: held for a scope, or shown and taken away by a program whose busy
// spell spans several calls. Nested holds stack; the cursor comes back when
// the last one ends.

namespace platform {

void ShowWaitCursor(bool on);

class WaitCursor {
public:
    WaitCursor() { ShowWaitCursor(true); }
    ~WaitCursor() { ShowWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// True while a wait cursor is shown.
bool WaitCursorShown();

}  // namespace platform
