#pragma once
// The definition of one team shooting: its name, shooters per team, ranking
// rule, what its teams represent, "Beste lag", and two grids: the event rows
// (which event, which classes, what counts, how many) and the composition
// rules of the current row. It shows the navigation state's team shooting,
// writes each change into Team.bvc at once, and deletes the definition once
// it has no teams.
#include "foundation/files/BVLog.h"
#include "results/changes/TeamShootings.h"
#include "results/ui/base/ResForm.h"

#include <string>

class CGridList;
struct GridEditRecord;

namespace results {

class CFormDefTeam : public CResForm {
public:
    enum {
        IDD = 150,
        IDC_NAME = 1025,
        IDC_NAME_LABEL = 1028,
        IDC_SIZE = 1164,
        IDC_SIZE_LABEL = 1168,
        IDC_RANKING_RULE = 1229,
        IDC_RANKING_RULE_LABEL = 1231,
        IDC_SEPARATE_FINAL = 1294,
        IDC_SIZE_SPIN = 1334,
        IDC_REPRESENTS_LABEL = 1335,
        IDC_REPRESENTS = 1336,
        IDC_BEST_TEAM = 1337,
        IDC_RULES = 1338,
        IDC_RULES_LABEL = 1339,
        IDC_DELETE = 1342,
        IDC_NEW_RULE = 1343,
        IDC_REMOVE_RULE = 1344,
        IDC_ROWS_LABEL = 1349,
        IDC_NEW_ROW = 1350,
        IDC_REMOVE_ROW = 1351,
        IDC_ROWS = 1352,
    };
    static constexpr int kRankingRules = 8;
    static constexpr int kNameChars = 31;

    explicit CFormDefTeam(FormHost& host, QWidget* parent = nullptr);
    ~CFormDefTeam() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Rows() { return *m_rows; }
    CGridList& Rules() { return *m_rules; }

private:
    void SetUp();
    void FillRepresentation();
    void FillRows();
    void ReloadRules();
    void ShowRowTexts(int row);
    void ShowRuleTexts(int row);
    int TeamShooting() const;
    // The team shooting shown, as its edits change it.
    results::TeamShooting Definition();
    // The number (item data) of the events grid's current row, 0 for none.
    int CurrentEventRow() const;
    int CurrentRule() const;

    intptr_t OnGridSelChange(CGridList& grid, int row);
    intptr_t OnGridBeginEdit(CGridList& grid, int column, int row);
    void OnGridEndEdit(CGridList& grid, const GridEditRecord& record);
    void BeginRowEdit(int column, int row);
    void BeginRuleEdit(int column, int row);
    void EndRowEdit(const GridEditRecord& record);
    void EndRuleEdit(const GridEditRecord& record);

    void OnNameKillFocus();
    void OnSizeKillFocus();
    void OnRankingRule();
    void OnRepresents();
    void OnBestTeam();
    void OnNewRow();
    void OnRemoveRow();
    void OnNewRule();
    void OnRemoveRule();
    void OnDelete();

    CGridList* m_rows;
    CGridList* m_rules;
    CBVLog m_log;
    bool m_setUp = false;
    // The values the fields were filled with, to see what the user changed.
    std::string m_name;
    int m_size = 0;
    // The events grid's row whose rules the rules grid shows, -1 none.
    int m_rulesOf = -1;
};

}  // namespace results
