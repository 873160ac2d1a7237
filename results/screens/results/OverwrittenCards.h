#pragma once
// Cards typed on by hand that an exchange run wrote the range's shots over,
// as the exchange log tells them: the entries any computer's worker wrote
// since the office last looked, and the message that tells the office.
// Nothing else of the exchange depends on this; a log that cannot be read
// tells nothing.
#include "foundation/files/BVConfig.h"
#include "platform/files/NativeFile.h"
#include "results/exchange/ExchLog.h"

#include <string>
#include <vector>

namespace results {

struct OverwrittenCard {
    int event = 0;
    int relay = 0;  // the relay's number
    int target = 0;
    bool operator==(const OverwrittenCard&) const = default;
};

class COverwrittenCards {
public:
    // The cards of such entries written since the last call, oldest first.
    // The first call for a competition folder (another one opened) only
    // notes where its log stands: what was there is old news. So does the
    // first call after the competition's folder or its log was replaced (a
    // restore puts the archive's folder in place of the competition's): the
    // entries then are as old as the archive. A log that is not there is
    // not made.
    std::vector<OverwrittenCard> NewEntries(const std::string& compFolder);
    // Takes that first look when the folder is not the one looked at: from
    // the competition's opening on, what comes is news.
    void Follow(const std::string& compFolder);
    // The message for the office: the cards by event name, relay and
    // target, and how to keep corrections from the range's next file.
    static std::string Message(const std::vector<OverwrittenCard>& cards, CBVConfig& comp);

private:
    CExchLog m_log;
    std::string m_folder;
    int m_seen = -1;  // records of the log looked at; -1 before the first look
    // Of the folder and the log looked at; the log's is none until it is open.
    platform::FileIdentity m_folderIdentity;
    platform::FileIdentity m_logIdentity;
};

}  // namespace results
