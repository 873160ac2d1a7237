#pragma once
// "Til fil", the report form's third output: the list written into the
// competition's Print folder under a name the user confirms, in the form
// chosen in "Filnavn".
#include <string>

namespace results {

class CFormReport;

class ReportFileCommand {
public:
    explicit ReportFileCommand(CFormReport& form) : m_form(form) {}

    // The request collected from the form and checked, the name and form
    // asked, and the list written; the status pane says when there was
    // nothing to list.
    void Run();

private:
    // The name the dialog proposes: the kind's, from the event, the relays
    // and targets, and the first class, series or team chosen.
    std::string DefaultFileName() const;

    CFormReport& m_form;
};

}  // namespace results
