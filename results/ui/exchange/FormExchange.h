#pragma once
// The exchange with the range control, the only form of its tab: whether
// this computer and the competition exchange, how often the worker imports,
// each event's range system, file prefix, lane text, start score and KME
// folder, the exchange log in two lists, and the media dialog for a range
// without a shared folder. The worker does the exchange; the form writes
// only the settings it reads.
#include "results/exchange/ExchLog.h"
#include "results/ui/base/ResForm.h"

#include <string>

namespace results {

class CFormExchange : public CResForm {
public:
    enum {
        IDD = 116,
        IDC_TAKE_PART = 1202,
        IDC_PREFIX = 1203,
        IDC_INTERVAL = 1204,
        IDC_TYPE_NONE = 1205,
        IDC_TYPE_BV2000 = 1206,
        IDC_SPIN = 1209,
        IDC_PREFIX_LABEL = 1210,
        IDC_INTERVAL_LABEL = 1211,
        IDC_TYPE_QNET = 1213,
        IDC_EVENT_GROUP = 1215,
        IDC_COMP_ON = 1222,
        IDC_ERROR_LIST = 1236,
        IDC_ERROR_LABEL = 1244,
        IDC_ACTIVITY_LIST = 1246,
        IDC_ACTIVITY_LABEL = 1247,
        IDC_LANE_TEXT_LABEL = 1275,
        IDC_LANE_TEXT = 1276,
        IDC_READ_NOW = 1277,
        IDC_CLEAR_LOG = 1278,
        IDC_KME_FOLDER = 1280,
        IDC_TYPE_SIUS = 1304,
        IDC_TYPE_KME = 1306,
        IDC_START_SCORE_LABEL = 1311,
        IDC_START_SCORE = 1312,
        IDC_SECONDS = 1316,
        IDC_KME_BROWSE = 1412,
        IDC_KME_FINAL = 1413,
        IDC_MEDIA = 1415,
        IDC_READ_NOW_STATE = 1460,  // what "Utveksle nå" waits for, hidden when nothing
    };

    explicit CFormExchange(FormHost& host, QWidget* parent = nullptr);
    ~CFormExchange() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void FillLog() override;

private:
    void OnTakePart();
    void OnCompetitionOn();
    void OnIntervalChange();
    // Shows what a standing "Utveksle nå" waits for, or hides the line.
    void ShowReadNowWait();
    void OnIntervalKillFocus();
    void OnReadNow();
    void OnType();
    void OnPrefixKillFocus();
    void OnLaneTextKillFocus();
    void OnStartScore();
    void OnKmeBrowse();
    void OnKmeFinal();
    void OnClearLog();
    void OnMedia();

    // Shows the controls of an event of this type: the KME ones or the lane
    // text and the media button.
    void ShowTypeControls(int type);
    void StoreInterval(bool show);
    // An event is chosen, and not the team node: the event's settings apply.
    bool AtEvent();
    int EventNumber();

    // Program changes to the edits are told like the user's; this keeps them
    // from being stored back.
    bool m_loading = false;
    CExchLog m_log;
};

}  // namespace results
