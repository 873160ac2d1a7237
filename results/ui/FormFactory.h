#pragma once
// Makes the form the frame places for a form id. Every id has a maker in a
// table; an id without one gets the placeholder of an empty pane. Tests put
// their own (recording) forms in the same way.
#include "results/screens/frame/FormIds.h"

#include <functional>
#include <map>

class QWidget;

namespace results {

class CResForm;
class FormHost;

class CFormFactory {
public:
    using Maker = std::function<CResForm*(FormHost& host, QWidget* parent)>;

    CFormFactory();
    // The form for the id, made as a child of parent; FORMID_NONE gives the
    // placeholder. The caller sets the id.
    CResForm* Create(int formId, FormHost& host, QWidget* parent) const;
    // Replaces the maker of an id.
    void Set(int formId, Maker maker);

private:
    std::map<int, Maker> m_makers;
};

}  // namespace results
