#pragma once
// The results entry form: one shooter's result card on the navigation
// target of the current relay, a grid row per series with a cell per shot,
// the series sums, running totals, total and sub-event sums. Every shot is
// written the moment its edit ends, and only when its text was changed; the
// relay's result lock refuses edits. A reload keeps an open editor and what
// is typed in it.
#include "results/screens/results/ResultSheet.h"
#include "results/ui/base/ResForm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CGridList;
class QPainter;
class QRect;
struct GridEditRecord;

namespace results {

class CDataEvent;

class CFormRes : public CResForm {
public:
    enum {
        IDD = 104,
        IDC_GRID = 1002,
        IDC_TOTAL_CAPTION = 1004,
        IDC_SUB1 = 1005, IDC_SUB1_CAPTION = 1023,
        IDC_SUB2 = 1007, IDC_SUB2_CAPTION = 1006,
        IDC_SUB3 = 1009, IDC_SUB3_CAPTION = 1008,
        IDC_SUB4 = 1011, IDC_SUB4_CAPTION = 1010,
        IDC_SUB5 = 1013, IDC_SUB5_CAPTION = 1012,
        IDC_NAME = 1014,
        IDC_CLUB = 1015,
        IDC_CLASS = 1016,
        IDC_TOTAL = 1021,
        IDC_NAME_CAPTION = 1084,
        IDC_CLUB_CAPTION = 1085,
        IDC_CLASS_CAPTION = 1086,
    };

    explicit CFormRes(FormHost& host, QWidget* parent = nullptr);
    ~CFormRes() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void SelectSeries(int row) override;
    void DoDataExchange(platform::DataExchange& dx) override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;
    // LoadData keeps an open editor, its cell and its text: new shots from
    // the range show while the secretary types.
    bool ReloadsAroundOpenEditor() const override { return true; }

    CGridList& Grid() const { return *m_grid; }
    bool HitMode() const { return m_hitMode; }
    bool TimeFlag() const { return m_timeFlag; }
    int32_t StartNr() const { return m_startNr; }

private:
    CDataEvent* Event();
    // The sheet of the current event, made anew when the event object changed.
    CResultSheet* Sheet();
    void DefineColumns();
    void SetSubEventCaptions();
    void FillCard();
    void UpdateSums();
    void ClearForm();
    void FitValuesToText();
    void RedrawRows();
    // Ends an open editor as Escape does: nothing is written.
    void CancelEditor();
    // Whether an editor is open over the card of the navigation state.
    bool EditorOnShownCard();
    void ShowStatus(const std::string& text);

    void OnGridSelChange(int row);
    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);
    void OnTargetStep(int step);
    void DrawRow(QPainter& painter, int row, const QRect& rect);

    CGridList* m_grid = nullptr;
    std::unique_ptr<CResultSheet> m_sheet;
    CDataEvent* m_sheetEvent = nullptr;
    // The grid's columns as last made: a reload that finds them the same
    // leaves them, and an open editor with them.
    ResultLayout m_shownLayout;
    bool m_columnsMade = false;
    // Where the open edit began: the card, the cell and the text it showed.
    // An edit ending with that text writes nothing.
    struct EditStart {
        int event = 0;
        int relay = 0;
        int target = 0;
        int row = -1;
        int column = -1;
        std::string text;
    };
    EditStart m_editStart;
    std::string m_nameCaption, m_clubCaption, m_classCaption, m_totalCaption;
    std::array<std::string, CResultSheet::kSubSums> m_subCaptions;
    std::string m_name, m_club, m_className, m_total;
    std::array<std::string, CResultSheet::kSubSums> m_subSums;
    uint8_t m_hitMode = 0;
    uint8_t m_timeFlag = 0;
    int32_t m_shotCheck = 0;
    int16_t m_statusCount = 0;
    int32_t m_startNr = 0;
};

}  // namespace results
