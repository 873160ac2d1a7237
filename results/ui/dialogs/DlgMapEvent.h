#pragma once
// "Sammenknytting av øvelse ved import": the shooter import met an event name
// it has not seen before, and the office says which event of the open
// competition the file means by it.
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace results {

class CCompetition;

class CDlgMapEvent : public platform::Dialog {
public:
    enum {
        IDD = 163,
        IDC_NAME = 1269,
        IDC_LABEL = 1414,
        IDC_EVENT = 1416,
    };

    // The events in use of the competition are offered, in event order.
    explicit CDlgMapEvent(CCompetition& comp, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // The chosen event becomes m_event; with none chosen m_event stays.
    void OnOK() override;

    // Set by the caller: the event name as the file gives it.
    std::string m_text;
    // The event chosen, read after OK; the caller's value when none was.
    int m_event = 0;

private:
    CCompetition& m_comp;
    std::vector<int> m_events;  // the event of each entry of the list
};

}  // namespace results
