#pragma once
// One sub-event of an event: a sum over the event's own series, over
// sub-events of other events and over the start score. The parts are ticked
// in a list of every part there is; what is ticked becomes the sub-event's
// code. The event form fills the members, runs the dialog and stores what
// comes back after OK.
#include "platform/ui/Dialog.h"

#include <array>
#include <string>

namespace results {

class CCompetition;

class CDlgSubEvent : public platform::Dialog {
public:
    enum {
        IDD = 140,
        IDC_NAME = 1025,
        IDC_NAME_LABEL = 1028,
        IDC_NUMBER = 1164,
        IDC_NUMBER_LABEL = 1168,
        IDC_PARTS_LABEL = 1173,
        IDC_PARTS = 1174,
        IDC_START_SCORE = 1310,
        IDC_START_SCORE_LABEL = 1311,
        IDC_SETTLEMENT = 1313,
        IDC_SETTLEMENT_LABEL = 1314,
    };
    static constexpr int kNameChars = 30;
    enum Label { kNumberLabel, kNameLabel, kPartsLabel, kStartScoreLabel, kSettlementLabel, kLabelCount };

    // The parts on offer are those of the competition's events, seen from
    // the current one (its own series, the others' sub-events).
    CDlgSubEvent(CCompetition& comp, int event, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    std::string m_code;  // in and out
    std::string m_caption;
    std::string m_name;
    std::string m_number;
    std::array<std::string, kLabelCount> m_labels;
    int m_startScore = 0;
    int m_settlement = 0;  // counts in the competition settlement

private:
    void FillParts();
    CCompetition& m_comp;
    int m_event;
};

}  // namespace results
