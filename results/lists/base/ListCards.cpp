/*
 * Answers the cards' file questions from the list context's own competition: an event that
 * GetEvent does not give yields null, and Comp is null while the competition file is closed.
 */
#include "results/lists/base/ListCards.h"

#include "results/data/Competition.h"

namespace results {

CBVConfig* ListCards::Comp() { return m_comp.Comp().IsOpen() ? &m_comp.Comp() : nullptr; }

CBVConfig* ListCards::Settings(int event)
{
    CDataEvent* e = m_comp.GetEvent(event);
    return e ? &e->Settings() : nullptr;
}

CBVFileEx* ListCards::Results(int event)
{
    CDataEvent* e = m_comp.GetEvent(event);
    return e ? &e->ResultFile() : nullptr;
}

CardEntries* ListCards::Entries(int event)
{
    CDataEvent* e = m_comp.GetEvent(event);
    return e ? &e->Entries() : nullptr;
}

}  // namespace results
