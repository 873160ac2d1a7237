/*
 * Keeps a stack of watches per thread, linked through m_outer: each note, check or take goes to
 * the innermost watch only, and does nothing when the thread has none.
 */
#include "platform/files/WriteRefusals.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

thread_local WriteRefusalWatch* t_innermost = nullptr;

}  // namespace

WriteRefusalWatch::WriteRefusalWatch() : m_outer(t_innermost) { t_innermost = this; }

WriteRefusalWatch::~WriteRefusalWatch() { t_innermost = m_outer; }

std::vector<WriteRefusal> WriteRefusalWatch::Take() { return std::exchange(m_refusals, {}); }

void NoteWriteRefusal(const std::string& path, int error)
{
    WriteRefusalWatch* watch = t_innermost;
    if (!watch || path.empty())
        return;
    auto& refusals = watch->m_refusals;
    // A path refused again keeps its first place and takes the newer error.
    const auto same = std::find_if(refusals.begin(), refusals.end(), [&](const WriteRefusal& r) { return r.path == path; });
    if (same != refusals.end())
        same->error = error;
    else
        refusals.push_back({path, error});
}

bool WriteRefusalsPending() { return t_innermost && t_innermost->Any(); }

std::vector<WriteRefusal> TakeWriteRefusals() { return t_innermost ? t_innermost->Take() : std::vector<WriteRefusal>{}; }

}  // namespace platform
