/*
 * Counts this thread's live scopes; each thread keeps its own count.
 */
#include "foundation/files/TryOnceScope.h"

namespace {
thread_local int t_depth = 0;
}

TryOnceScope::TryOnceScope() { ++t_depth; }

TryOnceScope::~TryOnceScope() { --t_depth; }

// Nested scopes keep this true until the outermost one ends.
bool TryOnceScope::Active() { return t_depth > 0; }
