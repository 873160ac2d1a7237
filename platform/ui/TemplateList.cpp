#include "platform/ui/TemplateList.h"

#include <vector>

namespace platform {
namespace {

// Filled while the program starts, before anything reads it: each listing
// is a constant of some source file's namespace scope.
std::vector<ListedTemplate>& Listed()
{
    static std::vector<ListedTemplate> listed;
    return listed;
}

}  // namespace

TemplateListing::TemplateListing(const DialogTemplate& dialog, const char* file)
{
    Listed().push_back({&dialog, file});
}

std::span<const ListedTemplate> ListedTemplates() { return Listed(); }

}  // namespace platform
