#pragma once
// Every screen template of a program, each listed by the source file that
// holds it, so that what must hold for all templates can be checked on all
// of them: the radio groups each marks, for one. A screen's source lists its
// template beside it:
//
//     const platform::TemplateListing kListed{kTemplate, __FILE__};
#include "platform/ui/DialogTemplate.h"

#include <span>

namespace platform {

struct ListedTemplate {
    const DialogTemplate* dialog = nullptr;
    const char* file = nullptr;  // the source that lists it, as its compiler named it
};

// Lists a template for the whole run; kept at namespace scope beside it.
class TemplateListing {
public:
    TemplateListing(const DialogTemplate& dialog, const char* file);
};

// The templates listed by the code linked into this program, in the order
// the program started up with them.
std::span<const ListedTemplate> ListedTemplates();

}  // namespace platform
