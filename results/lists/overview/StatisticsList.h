#pragma once
// The statistics (list kind 0): per event and class, how many entered
// shooters have shot and how many have not, all events in one definition.
#include "results/lists/base/ListProducer.h"

namespace results {

class StatisticsList : ListProducer {
public:
    StatisticsList(ListContext& list, ListRequest& request) : ListProducer(list, request) {}
    void Make();

private:
    void SetupPage(int d);
};

}  // namespace results
