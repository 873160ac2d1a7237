#pragma once
// The frame's stand-in for a form or strip tested without the main frame:
// it holds a competition and a club register of its own and notes the
// refreshes and status texts the form asks for. A test overrides what else
// it wants to watch.
#include "results/data/Competition.h"
#include "results/registers/DataClub.h"
#include "results/ui/forms/FormHost.h"

#include <string>
#include <utility>
#include <vector>

namespace bvtest {

class StandaloneHost : public results::FormHost {
public:
    void FormInit(int) override {}
    void FormSelChange(int, int, std::span<const int32_t>) override {}
    void FormExpanded(int, int, std::span<const int32_t>, bool) override {}
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void PostRefresh(int formId, int level) override { refreshes.emplace_back(formId, level); }
    results::CCompetition& Competition() override { return comp; }
    results::CDataClub& Clubs() override { return clubs; }

    results::CCompetition comp;
    results::CDataClub clubs;
    std::vector<std::pair<int, int>> refreshes;  // (form id, level)
    std::vector<std::string> statusTexts;
};

}  // namespace bvtest
