#include "results/screens/results/OverwrittenCards.h"

#include "platform/system/Codepage.h"
#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"

#include <cstdio>
#include <cstring>

namespace results {

std::vector<OverwrittenCard> COverwrittenCards::NewEntries(const std::string& compFolder)
{
    std::vector<OverwrittenCard> cards;
    if (compFolder != m_folder) {
        m_log.Close();
        m_folder = compFolder;
        m_seen = -1;
        m_folderIdentity = platform::IdentityOf(compFolder);
    }
    const std::string path = m_folder + "Exch.bvd";
    // Another folder or log in their place: a restore, not a worker, wrote
    // what the log holds. A log the worker makes where there was none is news.
    const platform::FileIdentity folder = platform::IdentityOf(m_folder);
    const platform::FileIdentity log = platform::IdentityOf(path);
    if (folder != m_folderIdentity || (m_log.IsOpen() && log != m_logIdentity)) {
        m_log.Close();
        m_seen = -1;
        m_folderIdentity = folder;
    }
    if (!m_log.IsOpen() && m_log.Open(path, false) != -1) {
        // Nothing logged yet: whatever comes is new.
        if (m_seen < 0)
            m_seen = 0;
        return cards;
    }
    m_logIdentity = log;
    const int count = m_log.Count();
    if (m_seen < 0) {
        m_seen = count;
        return cards;
    }
    if (count < m_seen)
        m_seen = 0;  // emptied on the exchange tab meanwhile
    const std::string mark = ResString(kLogTypedOverwritten);
    ExchLogRecord record{};
    for (int n = m_seen + 1; n <= count; ++n) {
        if (!m_log.Read(n, record) || record.kind != kExchLogTarget)
            continue;
        const std::string text(record.text, strnlen(record.text, sizeof record.text));
        OverwrittenCard card{.event = record.event};
        if (text.starts_with(mark) &&
            std::sscanf(text.c_str() + mark.size(), "%d:%d", &card.relay, &card.target) == 2)
            cards.push_back(card);
    }
    m_seen = count;
    return cards;
}

void COverwrittenCards::Follow(const std::string& compFolder)
{
    if (compFolder != m_folder || m_seen < 0)
        NewEntries(compFolder);
}

std::string COverwrittenCards::Message(const std::vector<OverwrittenCard>& cards, CBVConfig& comp)
{
    // A long run of them is shown in part: the exchange tab lists them all.
    constexpr size_t kShown = 10;
    std::string text = platform::Ansi("Skiva har sendt nye skudd til kort som er rettet for hånd:");
    for (size_t i = 0; i < cards.size() && i < kShown; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, ", lag %d skive %d", cards[i].relay, cards[i].target);
        text += "\n" + ::ReadItem(comp, CompItems::EventName(cards[i].event)) + line;
    }
    if (cards.size() > kShown)
        text += "\n" + platform::Ansi("(flere i loggen under Utveksling)");
    text += "\n\n" + platform::Ansi("Kontroller kortene. Lås laget for å beholde rettelser når skiva sender på nytt.");
    return text;
}

}  // namespace results
