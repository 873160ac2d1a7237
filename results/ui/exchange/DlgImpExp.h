#pragma once
// Carries one relay's exchange files of an event through a folder on a
// removable medium: the names out to the range, the results back into the
// BV folder for the worker to import. The medium folder chosen last is kept
// with the event for the rest of the run.
#include "platform/ui/Dialog.h"

#include <string>

namespace results {

class CCompetition;

class CDlgImpExp : public platform::Dialog {
public:
    enum {
        IDD = 164,
        IDC_RELAY = 1273,
        IDC_SPIN = 1433,
        IDC_RELAY_LABEL = 1435,
        IDC_EXPORT = 1436,
        IDC_IMPORT = 1437,
    };
    static constexpr int kHighestRelay = 999;

    // The event's files of competition comp; made without an owner window.
    CDlgImpExp(CCompetition& comp, int event, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    // The relay number the dialog opens with.
    void SetRelay(int relay) { m_relay = relay; }
    int Relay() const { return m_relay; }

    void ExportNames();
    void ImportResults();

private:
    // The folder of the medium, asked starting at the event's last; false
    // when none was chosen.
    bool ChooseMedium(std::string& folder);

    CCompetition& m_comp;
    int m_event;
    int m_relay = 1;
};

}  // namespace results
