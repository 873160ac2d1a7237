/*
 * Maps each organiser field to its items in the user settings, and reads and stores the field's
 * text across one or two items. ItemOf gives a first item and, for the longer fields, a second key
 * in the same section and index. ReadOrganiserText joins the two items, and StoreOrganiserText
 * splits a text over them in pieces of kOrganiserPiece characters.
 */
#include "results/screens/web/OrganiserFields.h"

#include "results/data/CompetitionItems.h"

namespace results {
namespace {

OrganiserItem Single(const ConfigTextItem& item) { return {item, 0}; }
OrganiserItem Pair(const ConfigTextPair& pair, const char* fallback = "")
{
    // The second item shares the first's section and index; fallback is what the first item reads
    // when nothing is stored.
    return {{pair.section, pair.index, pair.firstKey, fallback}, pair.secondKey};
}

}  // namespace

OrganiserItem ItemOf(OrganiserField field)
{
    switch (field) {
    case OrganiserField::Address1: return Single(UserItems::Address(1));
    case OrganiserField::Address2: return Single(UserItems::Address(2));
    case OrganiserField::Address3: return Single(UserItems::Address(3));
    case OrganiserField::Address4: return Single(UserItems::Address(4));
    case OrganiserField::Account: return Single(UserItems::kAccount);
    case OrganiserField::Web: return Pair(UserItems::kWeb, "http://");
    case OrganiserField::Email: return Pair(UserItems::kEmail);
    case OrganiserField::FtpServer: return Pair(UserItems::kFtpServer);
    case OrganiserField::FtpUser: return Single(UserItems::kFtpUser);
    case OrganiserField::FtpPassword: return Single(UserItems::kFtpPassword);
    case OrganiserField::FtpFolder: return Pair(UserItems::kFtpFolder);
    // Organiser, Count and any value outside the enum all fall through to the organiser's name.
    case OrganiserField::Organiser:
    case OrganiserField::Count: break;
    }
    return Single(UserItems::kOrganiser);
}

std::string ReadOrganiserText(CBVConfig& user, OrganiserField field)
{
    const OrganiserItem item = ItemOf(field);
    std::string text = ::ReadItem(user, item.first);
    if (item.secondKey != 0)
        text += ::ReadItem(user, ConfigTextItem{item.first.section, item.first.index, item.secondKey, ""});
    return text;
}

int StoreOrganiserText(CBVConfig& user, OrganiserField field, const std::string& text)
{
    const OrganiserItem item = ItemOf(field);
    int rc = ::WriteItem(user, item.first, text.substr(0, kOrganiserPiece));
    if (item.secondKey != 0) {
        const std::string rest =
            text.size() > kOrganiserPiece ? text.substr(kOrganiserPiece, kOrganiserPiece) : std::string();
        const ConfigTextItem secondItem{item.first.section, item.first.index, item.secondKey, ""};
        const int second = ::WriteItem(user, secondItem, rest);
        // The second write happens even when the first failed; the result is the first failure.
        if (rc == 0)
            rc = second;
    }
    return rc;
}

bool ReadFtpPassive(CBVConfig& user) { return ::ReadItem(user, UserItems::kFtpPassive) != 0; }

void StoreFtpPassive(CBVConfig& user, bool passive) { ::WriteItem(user, UserItems::kFtpPassive, passive ? 1 : 0); }

}  // namespace results
