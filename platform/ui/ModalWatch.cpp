#include "platform/ui/ModalWatch.h"

#include <utility>

namespace platform {
namespace {

// The user-interface thread's alone, as the runs it watches are.
ModalWatch& Watch()
{
    static ModalWatch watch;
    return watch;
}

}  // namespace

void SetModalWatch(ModalWatch watch) { Watch() = std::move(watch); }

bool ModalRunMayStart(const ModalRun& run) { return !Watch() || Watch()(run); }

}  // namespace platform
