#include "results/ui/forms/FormFactory.h"

#include "results/ui/forms/FormDefComp.h"
#include "results/ui/forms/FormDummy.h"
#include "results/ui/forms/FormTab.h"

namespace results {
namespace {

CResForm* MakeDummy(FormHost& host, QWidget* parent) { return new CFormDummy(host, parent); }
CResForm* MakeTabStrip(FormHost& host, QWidget* parent) { return new CFormTab(host, parent); }
CResForm* MakeDefComp(FormHost& host, QWidget* parent) { return new CFormDefComp(host, parent); }

struct FactoryRow {
    FormId id;
    CResForm* (*make)(FormHost&, QWidget*);
};

// The forms of the panes by id. The sub-tab strips are tab strips; the rest
// are placeholders until their forms land.
constexpr FactoryRow kForms[] = {
    {FORMID_NONE, MakeDummy},       {FORMID_START, MakeDummy},     {FORMID_RES, MakeDummy},
    {FORMID_ADMTAB, MakeTabStrip},  {FORMID_DEFCOMP, MakeDefComp}, {FORMID_DEFEVENT, MakeDummy},
    {FORMID_DEFDAY, MakeDummy},     {FORMID_DEFRELAY, MakeDummy},  {FORMID_ADMUSER, MakeDummy},
    {FORMID_ADMCLUB, MakeDummy},    {FORMID_ADMORG, MakeDummy},    {FORMID_PRIZETAB, MakeTabStrip},
    {FORMID_PRIZE, MakeDummy},      {FORMID_PRIZEB, MakeDummy},    {FORMID_REPORT, MakeDummy},
    {FORMID_EXCHANGE, MakeDummy},   {FORMID_PERSON, MakeDummy},    {FORMID_RANK, MakeDummy},
    {FORMID_DEFTEAM, MakeDummy},    {FORMID_TEAMREG, MakeDummy},   {FORMID_PRIZET, MakeDummy},
    {FORMID_RANKT, MakeDummy},      {FORMID_WEBDEF, MakeDummy},    {FORMID_PRESS, MakeDummy},
    {FORMID_BACKUP, MakeDummy},
};

}  // namespace

CFormFactory::CFormFactory()
{
    for (const FactoryRow& row : kForms)
        m_makers[row.id] = row.make;
}

CResForm* CFormFactory::Create(int formId, FormHost& host, QWidget* parent) const
{
    auto it = m_makers.find(formId);
    return it != m_makers.end() ? it->second(host, parent) : MakeDummy(host, parent);
}

void CFormFactory::Set(int formId, Maker maker) { m_makers[formId] = std::move(maker); }

}  // namespace results
