#pragma once
// What every producer of a list works with: the context it makes its list
// in (ListContext.h), the parts of it that every producer reaches for, the
// competition and the report, and the request it makes the list for. A
// producer keeps its own working state beside these and lives for one list;
// what it leaves for the caller it leaves in the context (rows, report,
// files written). The request is the caller's: a producer may move it on
// as it goes (a team list walks its events), and the caller's next list
// starts from there.
#include "results/lists/base/ListContext.h"

namespace results {

class ListProducer {
protected:
    ListProducer(ListContext& list, ListRequest& request)
        : m_list(list), m_comp(list.Competition()), m_report(list.report), m_request(request)
    {
    }

    ListContext& m_list;
    CCompetition& m_comp;
    CReport& m_report;
    ListRequest& m_request;
};

}  // namespace results
