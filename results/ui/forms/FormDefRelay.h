#pragma once
// One relay of an event in the set-up tab, below the event form: its start
// time and comment, the event's time per relay, the relay's deletion, and
// the two moves of the day's start times ("Sett skytetider", "Sett inn
// pause"). The event, day and relay are the navigation state's; the form
// keeps nothing but its id.
#include "results/changes/EventSchedule.h"
#include "results/ui/base/ResForm.h"

#include <optional>

namespace results {

class CFormDefRelay : public CResForm {
public:
    enum {
        IDD = 110,
        IDC_START = 1087,
        IDC_START_LABEL = 1088,
        IDC_DELETE_RELAY = 1089,
        IDC_DURATION = 1090,
        IDC_DURATION_LABEL = 1091,
        IDC_SET_TIMES = 1092,
        IDC_COMMENT = 1272,
        IDC_INSERT_PAUSE = 1315,
        IDC_COMMENT_LABEL = 1428,
    };
    // The most characters of a comment.
    static constexpr int kCommentChars = 31;

    explicit CFormDefRelay(FormHost& host, QWidget* parent = nullptr);
    ~CFormDefRelay() override;

    void OnInitialUpdate() override;
    void LoadData() override;

private:
    void OnStartChange();
    void OnDurationChange();
    void OnCommentKillFocus();
    void OnDeleteRelay();
    void OnSetTimes();
    void OnInsertPause();
    // The day's start times after (pause: from) the current relay moved; a
    // beep when the relay is none of the day's.
    void MoveDayStarts(bool pause);

    // The current event's days and relays; none without an event object.
    std::optional<EventSchedule> Schedule();
    int EventNumber();
    int Relay();
    // A picker's time as hours × 100 + minutes, and back.
    int PickerTime(int id) const;
    void ShowTime(int id, int time);
};

}  // namespace results
