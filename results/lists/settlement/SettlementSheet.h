#pragma once
// The settlement sheet: a page per club of the shooters the competition
// report's result lists printed, in the order of their first shooter's
// start number, each shooter once with a line per prize, and what the club
// is paid: one payment row per page. Pages go by club number: two clubs
// that share a name are two clubs, each with its own page and money. With
// the e-mail option the registered clubs' addresses go to .\email.txt.
#include "results/lists/base/ListProducer.h"
#include "results/lists/ranking/RankMarks.h"
#include "results/lists/settlement/SettlementBooks.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace results {

class SettlementSheet : ListProducer {
public:
    SettlementSheet(ListContext& list, ListRequest& request, SettlementBooks& books)
        : ListProducer(list, request), m_books(books)
    {
    }
    // The pages follow whatever the report holds already.
    void Make();

private:
    void SetupPage(int d);
    // One shooter's block on a club's page.
    void AddShooter(size_t j, int d, size_t payment, bool firstOnPage, int32_t pageClub,
                    const std::string& pageClubName);

    // The gift marks of an event's prize lists, read once for the sheet.
    const RankMarks* MarksOf(int event);

    SettlementBooks& m_books;
    std::map<int, RankMarks> m_marks;
};

}  // namespace results
