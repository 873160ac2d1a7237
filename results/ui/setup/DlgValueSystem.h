#pragma once
// "Endre verdisystem": the value system of every series or station of a
// program about to be created, one grid row each. It works only on the
// bytes its caller lends it; the caller takes them back after OK.
#include "platform/ui/Dialog.h"
#include "results/screens/setup/EventPrograms.h"

class CGridList;

namespace results {

class CDlgValueSystem : public platform::Dialog {
public:
    enum { IDD = 161, IDC_GRID = 1411 };
    static constexpr int kColumnRow = 0;    // the row word and its number
    static constexpr int kColumnValue = 1;  // the value system

    explicit CDlgValueSystem(QWidget* parent = nullptr);
    ~CDlgValueSystem() override;

    bool OnInitDialog() override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;
    CGridList& Grid() const { return *m_grid; }

    // Set by the caller before the run.
    int m_stands = 0;   // the rows the caller asks for: its stations, else 0
    int m_program = 0;  // the event page's program number
    int m_orgType = 0;
    // In and, after OK, out: one value-system code per row from the first.
    SeriesValueSystems m_valueSystems{};

private:
    void DefineColumns(int wordId);
    void FillRows(int rows, int wordId);
    CGridList* m_grid;
};

}  // namespace results
