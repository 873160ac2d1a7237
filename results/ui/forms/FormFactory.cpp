/*
 * Maps form ids to functions that create the matching CResForm with new for a host and a parent
 * widget. The constructor copies the table kForms into m_makers, Create looks an id up there, and
 * Set adds or replaces a maker after construction. An id with no maker gets the placeholder form,
 * so Create hands back a form for every id.
 */
#include "results/ui/forms/FormFactory.h"

#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDefDay.h"
#include "results/ui/forms/FormDefEvent.h"
#include "results/ui/forms/FormDefRelay.h"
#include "results/ui/forms/FormDummy.h"
#include "results/ui/forms/FormReport.h"
#include "results/ui/forms/FormRes.h"
#include "results/ui/forms/FormStart.h"
#include "results/ui/forms/FormTab.h"
#include "results/ui/web/FormAdmUser.h"
#include "results/ui/web/FormWebDef.h"

namespace results {
namespace {

// Each maker returns a newly allocated form of its class; the pointer goes to Create's caller.
CResForm* MakeDummy(FormHost& host, QWidget* parent) { return new CFormDummy(host, parent); }
CResForm* MakeTabStrip(FormHost& host, QWidget* parent) { return new CFormTab(host, parent); }
CResForm* MakeDefEvent(FormHost& host, QWidget* parent) { return new CFormDefEvent(host, parent); }
CResForm* MakeRes(FormHost& host, QWidget* parent) { return new CFormRes(host, parent); }
CResForm* MakeDefDay(FormHost& host, QWidget* parent) { return new CFormDefDay(host, parent); }
CResForm* MakeDefRelay(FormHost& host, QWidget* parent) { return new CFormDefRelay(host, parent); }
CResForm* MakeStart(FormHost& host, QWidget* parent) { return new CFormStart(host, parent); }
CResForm* MakeDefComp(FormHost& host, QWidget* parent) { return new CFormDefComp(host, parent); }
CResForm* MakeReport(FormHost& host, QWidget* parent) { return new CFormReport(host, parent); }
CResForm* MakeAdmUser(FormHost& host, QWidget* parent) { return new CFormAdmUser(host, parent); }
CResForm* MakeWebDef(FormHost& host, QWidget* parent) { return new CFormWebDef(host, parent); }

// One table row: a form id and a plain function pointer, which the constructor assigns into
// m_makers.
struct FactoryRow {
    FormId id;
    CResForm* (*make)(FormHost&, QWidget*);
};

// The forms of the panes by id. The sub-tab strips are tab strips; the rest
// are placeholders until their forms land.
constexpr FactoryRow kForms[] = {
    {FORMID_NONE, MakeDummy},       {FORMID_START, MakeStart},     {FORMID_RES, MakeRes},
    {FORMID_ADMTAB, MakeTabStrip},  {FORMID_DEFCOMP, MakeDefComp}, {FORMID_DEFEVENT, MakeDefEvent},
    {FORMID_DEFDAY, MakeDefDay},    {FORMID_DEFRELAY, MakeDefRelay},  {FORMID_ADMUSER, MakeAdmUser},
    {FORMID_ADMCLUB, MakeDummy},    {FORMID_ADMORG, MakeDummy},    {FORMID_PRIZETAB, MakeTabStrip},
    {FORMID_PRIZE, MakeDummy},      {FORMID_PRIZEB, MakeDummy},    {FORMID_REPORT, MakeReport},
    {FORMID_EXCHANGE, MakeDummy},   {FORMID_PERSON, MakeDummy},    {FORMID_RANK, MakeDummy},
    {FORMID_DEFTEAM, MakeDummy},    {FORMID_TEAMREG, MakeDummy},   {FORMID_PRIZET, MakeDummy},
    {FORMID_RANKT, MakeDummy},      {FORMID_WEBDEF, MakeWebDef},    {FORMID_PRESS, MakeDummy},
    {FORMID_BACKUP, MakeDummy},
};

}  // namespace

// Rows are copied in table order, so an id listed twice would keep its later row's maker.
CFormFactory::CFormFactory()
{
    for (const FactoryRow& row : kForms)
        m_makers[row.id] = row.make;
}

// An id neither in kForms nor given by Set gets a new placeholder instead of no form.
CResForm* CFormFactory::Create(int formId, FormHost& host, QWidget* parent) const
{
    auto it = m_makers.find(formId);
    return it != m_makers.end() ? it->second(host, parent) : MakeDummy(host, parent);
}

// Overwrites any maker already held for the id, including one from kForms.
void CFormFactory::Set(int formId, Maker maker) { m_makers[formId] = std::move(maker); }

}  // namespace results
