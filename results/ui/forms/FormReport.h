#pragma once
// Tab 3, "Rapport": the office chooses one of the list object's list kinds,
// narrows it down by relays, targets, series or prize lists, classes and
// category letters, and sends it to the preview, the printer or a file. The
// form fills the program's list request and hands it to the list object's
// MakeList; it lays out no list itself. What it offers follows the tree's place.
#include "results/screens/reports/ReportKinds.h"
#include "results/screens/reports/ReportRequest.h"
#include "results/ui/base/ResForm.h"
#include "results/ui/forms/ReportFileCommand.h"

#include <functional>
#include <string>

namespace results {

class CDataEvent;

class CFormReport : public CResForm {
public:
    enum {
        IDD = 115,
        IDC_KIND_FIRST = 5001,  // 5001 + list kind, one radio group
        IDC_VARIANT_FIRST = 5101,  // "Alle", "10 på topp", "20 på topp", three without a caption
        IDC_FROM_RELAY_LABEL = 1181,
        IDC_FROM_RELAY = 1182,
        IDC_TO_RELAY_LABEL = 1183,
        IDC_TO_RELAY = 1184,
        IDC_FROM_TARGET_LABEL = 1185,
        IDC_FROM_TARGET = 1186,
        IDC_TO_TARGET_LABEL = 1187,
        IDC_TO_TARGET = 1188,
        IDC_FROM_RELAY_SPIN = 1189,
        IDC_TO_RELAY_SPIN = 1214,
        IDC_FROM_TARGET_SPIN = 1212,
        IDC_TO_TARGET_SPIN = 1216,
        IDC_SERIES_LIST = 1174,
        IDC_CLASS_LIST = 1175,
        IDC_LETTER_LIST = 1176,
        IDC_VIEW = 1177,
        IDC_PRINT = 1178,
        IDC_FILE = 1179,
        IDC_CHECK_DATA = 1235,
        IDC_COMMON_LIST = 1228,
        IDC_SERIES_PAGE_LABEL = 1190,
        IDC_SERIES_PAGE = 1192,
        IDC_SERIES_PAGE_SPIN = 1219,
        IDC_BLACK_TARGET = 1230,
        IDC_SPLIT = 1234,
        IDC_COMPLETE_FINAL = 1237,
        IDC_RESULT_FIELDS = 1239,
        IDC_FONT_LABEL = 1191,
        IDC_FONT_SIZE = 1193,
        IDC_FONT_SPIN = 1194,
        IDC_EMAIL = 1236,
        IDC_TIME_PROTEST = 1229,
    };
    static constexpr int kVariants = 6;
    static constexpr int kCaptionedVariants = 3;

    explicit CFormReport(FormHost& host, QWidget* parent = nullptr);
    ~CFormReport() override;

    void OnInitialUpdate() override;
    void LoadData() override;

    // The three outputs; the frame's print command runs OnPrint, and
    // "Til fil" is a part of its own (ReportFileCommand).
    void OnView();
    void OnPrint();
    ReportFileCommand& ToFile() { return m_toFile; }

    int Kind() const { return m_kind; }
    void OnSize(int cx, int cy) override;

    // ---- What its part uses
    using CResForm::Host;
    // CollectRequest: the request filled from the form, checked; on a fault
    // its message, which says what to put right, and false.
    bool CollectRequest();

private:
    void OnKind(int kind);
    void OnHeaderClick(int listId);
    void OnSeriesPageKillFocus();
    void OnFontKillFocus();
    void OnBlackTarget();

    void ArrangeForKind();
    void FillChoiceLists(bool shown);
    void FillResultLists(CDataEvent& event, bool combined);
    void FillOtherLists(CDataEvent& event);
    void FillLetters();
    // The prize lists the user ticks in the first list outlive the form
    // (the tab left, the tree moved, a refresh): kept in the competition's
    // navigation state for the kind and event they were ticked for, and
    // ticked again when the form fills that list once more.
    int TickedListsKey();
    void KeepTickedLists();
    void TickKeptLists();
    void ShowRanges(bool relays, bool targets, bool wholeRelayRange);

    ReportPlace Place();
    int EventNumber();
    CDataEvent* Event();
    int Number(int id) const;
    void SetNumber(int id, int value);
    void ShowBox(int id, bool on);
    // A box's long text set in lines that fit the form's width; again when
    // the width changes.
    void SetWrappedText(int id, const std::string& text);
    void WrapBoxTexts();
    ReportChoices Choices() const;
    // MakeList with the kind, e-mail and split boxes; the status pane says
    // when there was nothing to list.
    void Make(int output);

    int m_kind = kListStatistics;
    ListRequest& m_request;  // the program's, which outlives the form
    ReportFileCommand m_toFile{*this};
};

}  // namespace results
