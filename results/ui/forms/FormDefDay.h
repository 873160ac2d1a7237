#pragma once
// One day of an event in the set-up tab, below the event form: the day's
// date on a month calendar, a new relay for the day, and the day's deletion.
// The event and the day are the navigation state's; the form keeps nothing
// but its id.
#include "results/ui/base/ResForm.h"

namespace results {

class CDataEvent;

class CFormDefDay : public CResForm {
public:
    enum { IDD = 109, IDC_DATE = 1069, IDC_NEW_RELAY = 1070, IDC_DELETE_DAY = 1071 };

    explicit CFormDefDay(FormHost& host, QWidget* parent = nullptr);
    ~CFormDefDay() override;

    void OnInitialUpdate() override;
    void LoadData() override;

private:
    void OnDateChange();
    void OnNewRelay();
    void OnDeleteDay();

    CDataEvent* Event();
    int EventNumber();
    int Day();
    // The calendar on a stored date; today for none.
    void ShowDate(int date);
};

}  // namespace results
