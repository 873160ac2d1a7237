#pragma once
// A thread that comes back to the shared files by itself, soon, must not
// stand still waiting for one: the display's loop looks at the range folder
// ten times a second on its window's thread, and a folder gone from the
// network would hold the pictures for seconds per file while an open or a
// read is tried again after pauses meant for a share that hiccups. While a
// TryOnceScope lives on a thread, the record files, the ini files and the
// log try an open or a read once there and report a failure at once; the
// caller's next look is the next try. Scopes nest; other threads keep their
// pauses.
class TryOnceScope {
public:
    TryOnceScope();
    ~TryOnceScope();
    TryOnceScope(const TryOnceScope&) = delete;
    TryOnceScope& operator=(const TryOnceScope&) = delete;

    // Whether the calling thread is inside one.
    static bool Active();
};
