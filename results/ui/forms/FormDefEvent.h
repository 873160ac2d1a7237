#pragma once
// The definition of one event of the competition: its name, the targets it
// uses, its ranking rule and flags, the classes and categories that take
// part and their entry fees, its series and its sub-events. It shows the
// navigation state's current event, stores each change at once and reloads;
// it also deletes the event and gives it a new day.
#include "foundation/files/BVLog.h"
#include "results/changes/CodeTables.h"
#include "results/changes/EventSetup.h"
#include "results/ui/base/ResForm.h"

#include <string>

class QGridLayout;

namespace results {

class CDataEvent;

class CFormDefEvent : public CResForm {
public:
    enum {
        IDD = 107,
        IDC_CLASSES = 1050,
        IDC_DELETE_EVENT = 1055,
        IDC_FIRST_TARGET = 1056,
        IDC_LAST_TARGET = 1058,
        IDC_NAME = 1060,
        IDC_FIRST_TARGET_SPIN = 1061,
        IDC_LAST_TARGET_SPIN = 1064,
        IDC_NEW_DAY = 1065,
        IDC_NAME_LABEL = 1066,
        IDC_START_NR = 1068,
        IDC_FIRST_TARGET_LABEL = 1077,
        IDC_LAST_TARGET_LABEL = 1078,
        IDC_CLASSES_LABEL = 1079,
        IDC_CATEGORIES_LABEL = 1080,
        IDC_SERIES_LABEL = 1081,
        IDC_SUB_EVENTS_LABEL = 1082,
        IDC_CATEGORIES = 1112,
        IDC_SERIES = 1114,
        IDC_SUB_EVENTS = 1116,
        IDC_DECIMAL_SUM = 1171,
        IDC_EXCLUDED = 1172,
        IDC_RANKING_RULE = 1229,
        IDC_RANKING_RULE_LABEL = 1231,
        IDC_FINAL = 1294,
        IDC_SHOT_CHECK_GROUP = 1317,
        IDC_SHOT_CHECK_NONE = 1318,  // the radios 1318..1320 are the checks 0..2
        IDC_SHOT_CHECK_RISING = 1319,
        IDC_SHOT_CHECK_FALLING = 1320,
    };
    static constexpr int kRankingRules = 8;
    static constexpr int kNameChars = 30;

    explicit CFormDefEvent(FormHost& host, QWidget* parent = nullptr);
    ~CFormDefEvent() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void OnSize(int cx, int cy) override;
    // High enough for every class of the competition in its list: where the
    // frame has the room, the form above a day or a relay shows them all.
    QSize sizeHint() const override;

private:
    void SetUp();
    // The lists and their labels in a row of their own under the flags,
    // apart from the columns of the controls above them.
    void PlaceListsInARow();
    // Each list's share of the form's width cx.
    void ArrangeLists(int cx);
    void FillTicked(int listId, CodeTable table, const EventSetup& setup);
    void FillClasses(const EventSetup& setup);
    void FillSeries(EventSetup& setup);
    void FillSubEvents(const EventSetup& setup);
    int Event() const;
    CDataEvent* EventObject();

    void OnNameKillFocus();
    void OnRankingRule();
    void OnShotCheck();
    void OnFlag(int id);
    void OnTargetsChanged();
    void OnTicked(int listId);
    void OnClassFee();
    void OnSeries();
    void OnSubEvent();
    void OnDeleteEvent();
    void OnNewDay();

    CBVLog m_log;
    bool m_setUp = false;
    // Set while the lists are filled: the ticks the form makes are no
    // user's choice, and the target handlers wait for a loaded form.
    bool m_loaded = false;
    // The values the controls were filled with, to see what the user changed.
    std::string m_name;
    TargetRange m_targets;
    int m_shotCheck = 0;
    QGridLayout* m_lists = nullptr;
};

}  // namespace results
