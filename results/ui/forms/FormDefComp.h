#pragma once
// The set-up of the competition as a whole (tab "Oppsett", the competition's
// level): its name and header texts, organisation type and representation,
// the class, category and remark code tables, the sponsor texts, the three
// texts only organisation type 2 prints, and the buttons that make a new
// event and a new team shooting definition. Every value lives in the
// competition's files; the form keeps only what it showed last, to tell
// whether an edit changed anything.
#include "foundation/files/BVLog.h"
#include "results/changes/CodeTables.h"
#include "results/changes/CompetitionSetup.h"
#include "results/ui/base/ResForm.h"

#include <string>

namespace results {

class CFormDefComp : public CResForm {
public:
    enum {
        IDD = 106,
        IDC_NUMBER_TEXT = 1025,
        IDC_NAME = 1024,
        IDC_TITLE2 = 1026,
        IDC_JUDGES = 1027,
        IDC_PROGRAM_TEXT = 1028,
        IDC_NEW_EVENT = 1049,
        IDC_NUMBER_LABEL = 1072,
        IDC_TITLE2_LABEL = 1073,
        IDC_NAME_LABEL = 1074,
        IDC_JUDGES_LABEL = 1075,
        IDC_PROGRAM_LABEL = 1076,
        IDC_CLASSES = 1096,
        IDC_CATEGORIES = 1097,
        IDC_REMARKS = 1098,
        IDC_CLASSES_LABEL = 1119,
        IDC_CATEGORIES_LABEL = 1120,
        IDC_REMARKS_LABEL = 1121,
        IDC_ORGANISATION = 1160,
        IDC_ORGANISATION_LABEL = 1161,
        IDC_SPONSOR1 = 1224,
        IDC_SPONSOR2 = 1225,
        IDC_SPONSOR1_LABEL = 1226,
        IDC_SPONSOR2_LABEL = 1227,
        IDC_NEW_TEAM = 1333,
        IDC_NATION = 1452,  // the representation radios: 0 nation, 1 club
        IDC_CLUB = 1454,
    };
    explicit CFormDefComp(FormHost& host, QWidget* parent = nullptr);
    ~CFormDefComp() override;

    void OnInitialUpdate() override;
    void LoadData() override;

private:
    void FillOrganisations();
    void FillTable(int listId, CodeTable table);
    // The radios and type 2's fields as the organisation type allows them.
    void EnableForOrganisation(int orgType);
    void ShowRepresentation();

    void OnNameDone();
    void OnTitle2Done();
    void OnSponsorDone(int id, CompetitionText which, const std::string& shown);
    void OnJudgesDone();
    void OnNumberTextDone();
    void OnProgramTextDone();
    void OnOrganisationChange();
    void OnRepresentation(int value);
    void OnTableDoubleClick(int listId, CodeTable table);
    void EditTableEntry(CodeTable table, int number);
    void OnNewEvent();
    void OnNewTeam();

    void PostCompRefresh();
    CBVConfig& Comp();

    CompetitionTexts m_shown;
    int m_represent = -1;  // the radio's value, -1 until read
    bool m_setUp = false;
    CBVLog m_log;
};

}  // namespace results
