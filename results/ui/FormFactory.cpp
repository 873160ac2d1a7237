/*
 * Builds forms for the frame's panes by form id. The constructor copies the fixed kForms table
 * into a map of makers, and Create looks the id up there and calls the maker with the host and
 * parent it was given. An id with no maker gets the placeholder form instead. Set can replace or
 * add a maker at any time after construction, so a later Create for that id uses the new maker
 * while forms already made stay as they are.
 */
#include "results/ui/FormFactory.h"

#include "results/ui/backup/FormBackup.h"
#include "results/ui/exchange/FormExchange.h"
#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDefDay.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormDefRelay.h"
#include "results/ui/forms/FormDummy.h"
#include "results/ui/forms/FormReport.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/rankings/FormPress.h"
#include "results/ui/rankings/FormRank.h"
#include "results/ui/rankings/FormRankT.h"
#include "results/ui/registers/FormAdmClub.h"
#include "results/ui/registers/FormPerson.h"
#include "results/ui/prizes/FormPrize.h"
#include "results/ui/prizes/FormPrizeB.h"
#include "results/ui/prizes/FormPrizeT.h"
#include "results/ui/registers/FormAdmOrg.h"
#include "results/ui/teams/FormDefTeam.h"
#include "results/ui/teams/FormTeamReg.h"
#include "results/ui/web/FormAdmUser.h"
#include "results/ui/web/FormWebDef.h"

namespace results {
namespace {

// Each maker builds one form kind and passes host and parent straight through. FORMID_ADMTAB and
// FORMID_PRIZETAB share MakeTabStrip, and MakeDummy serves both FORMID_NONE and every id missing
// from the map.
CResForm* MakeDummy(FormHost& host, QWidget* parent) { return new CFormDummy(host, parent); }
CResForm* MakeTabStrip(FormHost& host, QWidget* parent) { return new CFormTab(host, parent); }
CResForm* MakeDefEvent(FormHost& host, QWidget* parent) { return new CFormDefEvent(host, parent); }
CResForm* MakeRes(FormHost& host, QWidget* parent) { return new CFormRes(host, parent); }
CResForm* MakeDefDay(FormHost& host, QWidget* parent) { return new CFormDefDay(host, parent); }
CResForm* MakeDefRelay(FormHost& host, QWidget* parent) { return new CFormDefRelay(host, parent); }
CResForm* MakeStart(FormHost& host, QWidget* parent) { return new CFormStart(host, parent); }
CResForm* MakeDefComp(FormHost& host, QWidget* parent) { return new CFormDefComp(host, parent); }
CResForm* MakeReport(FormHost& host, QWidget* parent) { return new CFormReport(host, parent); }
CResForm* MakeBackup(FormHost& host, QWidget* parent) { return new CFormBackup(host, parent); }
CResForm* MakeRank(FormHost& host, QWidget* parent) { return new CFormRank(host, parent); }
CResForm* MakeRankT(FormHost& host, QWidget* parent) { return new CFormRankT(host, parent); }
CResForm* MakePress(FormHost& host, QWidget* parent) { return new CFormPress(host, parent); }
CResForm* MakePrize(FormHost& host, QWidget* parent) { return new CFormPrize(host, parent); }
CResForm* MakePrizeB(FormHost& host, QWidget* parent) { return new CFormPrizeB(host, parent); }
CResForm* MakePrizeT(FormHost& host, QWidget* parent) { return new CFormPrizeT(host, parent); }
CResForm* MakeDefTeam(FormHost& host, QWidget* parent) { return new CFormDefTeam(host, parent); }
CResForm* MakeTeamReg(FormHost& host, QWidget* parent) { return new CFormTeamReg(host, parent); }
CResForm* MakeExchange(FormHost& host, QWidget* parent) { return new CFormExchange(host, parent); }
CResForm* MakeAdmUser(FormHost& host, QWidget* parent) { return new CFormAdmUser(host, parent); }
CResForm* MakeWebDef(FormHost& host, QWidget* parent) { return new CFormWebDef(host, parent); }
CResForm* MakeAdmOrg(FormHost& host, QWidget* parent) { return new CFormAdmOrg(host, parent); }
CResForm* MakeAdmClub(FormHost& host, QWidget* parent) { return new CFormAdmClub(host, parent); }
CResForm* MakePerson(FormHost& host, QWidget* parent) { return new CFormPerson(host, parent); }

// A plain function pointer, not a std::function, lets kForms below be constexpr; the constructor
// turns each pointer into a Maker.
struct FactoryRow {
    FormId id;
    CResForm* (*make)(FormHost&, QWidget*);
};

// The forms of the panes by id, one a line. The sub-tab strips are tab
// strips; a pane without a form shows the placeholder.
constexpr FactoryRow kForms[] = {
    {FORMID_NONE, MakeDummy},
    {FORMID_START, MakeStart},
    {FORMID_RES, MakeRes},
    {FORMID_ADMTAB, MakeTabStrip},
    {FORMID_DEFCOMP, MakeDefComp},
    {FORMID_DEFEVENT, MakeDefEvent},
    {FORMID_DEFDAY, MakeDefDay},
    {FORMID_DEFRELAY, MakeDefRelay},
    {FORMID_ADMUSER, MakeAdmUser},
    {FORMID_ADMCLUB, MakeAdmClub},
    {FORMID_ADMORG, MakeAdmOrg},
    {FORMID_PRIZETAB, MakeTabStrip},
    {FORMID_PRIZE, MakePrize},
    {FORMID_PRIZEB, MakePrizeB},
    {FORMID_REPORT, MakeReport},
    {FORMID_EXCHANGE, MakeExchange},
    {FORMID_PERSON, MakePerson},
    {FORMID_RANK, MakeRank},
    {FORMID_DEFTEAM, MakeDefTeam},
    {FORMID_TEAMREG, MakeTeamReg},
    {FORMID_PRIZET, MakePrizeT},
    {FORMID_RANKT, MakeRankT},
    {FORMID_WEBDEF, MakeWebDef},
    {FORMID_PRESS, MakePress},
    {FORMID_BACKUP, MakeBackup},
};

}  // namespace

CFormFactory::CFormFactory()
{
    // Rows are copied in table order, so if an id were listed twice its last row would win.
    for (const FactoryRow& row : kForms)
        m_makers[row.id] = row.make;
}

CResForm* CFormFactory::Create(int formId, FormHost& host, QWidget* parent) const
{
    auto it = m_makers.find(formId);
    // An unknown id goes straight to MakeDummy, not through the map's FORMID_NONE entry. A maker
    // Set for FORMID_NONE therefore changes only what FORMID_NONE gives, and unknown ids still get
    // the placeholder.
    return it != m_makers.end() ? it->second(host, parent) : MakeDummy(host, parent);
}

// operator[] inserts when the id is absent, so a test can give a maker to an id that kForms does
// not list, as well as replace one it does.
void CFormFactory::Set(int formId, Maker maker) { m_makers[formId] = std::move(maker); }

}  // namespace results
