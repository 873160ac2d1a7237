#pragma once
// Tab 8, "WEB": the competition's two web outputs switched on and off (the
// slide show for a screen on the range and the framed speaker site, which
// can go to the organiser's FTP server), this computer's part in making
// them, the lists the slide show cycles through with their time and rows,
// and pages made at once. The worker makes the pages as a rule; the form
// writes the switches and marks it reads, and its two buttons call the
// program's list object.
#include "results/screens/web/WebListRows.h"
#include "results/ui/base/ResForm.h"

#include <cstdint>

class CGridList;
class QPainter;
class QRect;
struct GridEditRecord;

namespace results {

class CFormWebDef : public CResForm {
public:
    enum {
        IDD = 159,
        IDC_ACTIVE_RELAY = 1268,
        IDC_FTP = 1395,
        IDC_LIST = 1397,
        IDC_AWEB = 1398,
        IDC_PWEB = 1399,
        IDC_CARDS = 1400,
        IDC_THIS_PC = 1401,
        IDC_RELAY_EVENT = 1404,
        IDC_RELAY_LABEL = 1406,
        IDC_RELAY_SPIN = 1407,
        IDC_RELAY_GROUP = 1408,
        IDC_FONT_SPIN = 1427,
        IDC_FONT_SIZE = 1429,
        IDC_FONT_LABEL = 1431,
        IDC_UPDATE_PAGES = 1434,
        IDC_PRIZE_WEB = 1441,
    };

    explicit CFormWebDef(FormHost& host, QWidget* parent = nullptr);
    ~CFormWebDef() override;

    void OnInitialUpdate() override;
    void LoadData() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override;

    CGridList& Grid() const { return *m_grid; }
    const WebListRows& Rows() const { return m_rows; }
    int CountActive() { return m_rows.CountActive(); }

    // The buttons.
    void OnUpdatePages();
    void OnPrizeWeb();

private:
    void OnAudienceWeb();
    void OnSpeakerWeb();
    void OnThisPc();
    void OnCards();
    void OnFtp();
    void OnActiveRelay();
    void OnFontSizeDone();

    // Web making on this computer as the check box says: the competition,
    // the profile's context and the running worker; when on, everything
    // made again and the common pages marked.
    void ApplyThisPc();
    // WebForceAll for the program's list object and the worker.
    void SetRebuildAll(int on);
    // The list object opened its competition once: it gets the switches as
    // they stand before it makes pages.
    void PassSwitchesToList();
    // Nothing is made with cards on unless the user agrees.
    bool CardsAgreed();
    bool TakeFields();

    void FillGrid();
    void ShowRow(int row);
    intptr_t OnGridBeginEdit(int column, int row);
    void OnGridEndEdit(const GridEditRecord& record);
    void DrawRow(QPainter& painter, int row, const QRect& rect);
    void EnableRelayGroup(bool on);
    int CurrentEvent();

    CGridList* m_grid = nullptr;
    WebListRows m_rows;
    int m_awebOn = 0;
    int m_thisPc = 0;
    int m_pwebOn = 0;
    int m_activeRelay = 1;
    unsigned m_fontSize = 3;
    int m_cardsOn = 0;
    int m_ftpOn = 0;
    int m_loading = 1;
};

}  // namespace results
