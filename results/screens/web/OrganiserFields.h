#pragma once
// The organiser's own data in .\Common\User.bvc as the organiser form edits
// it: four address lines, the account, the web and e-mail addresses, the
// FTP account the speaker web is sent with, and the organiser's name that
// page headers print. Texts of up to 60 characters take two items of 30.
#include "foundation/files/ConfigItem.h"

#include <string>

class CBVConfig;

namespace results {

enum class OrganiserField {
    Address1, Address2, Address3, Address4, Account, Web, Email, FtpServer, FtpUser, FtpPassword, FtpFolder,
    Organiser, Count
};

struct OrganiserItem {
    ConfigTextItem first;
    int secondKey = 0;  // 0: one item of 30 characters
};

inline constexpr int kOrganiserPiece = 30;

OrganiserItem ItemOf(OrganiserField field);
// The text shown: both items joined; "http://" for a web address never stored.
std::string ReadOrganiserText(CBVConfig& user, OrganiserField field);
// The first 30 characters under the first key and the 31st to 60th under
// the second, which is emptied for a text of 30 or fewer; the rest is not
// kept. 0, or the first failing write's result.
int StoreOrganiserText(CBVConfig& user, OrganiserField field, const std::string& text);

// Whether the web upload opens its data connections passively.
bool ReadFtpPassive(CBVConfig& user);
void StoreFtpPassive(CBVConfig& user, bool passive);

}  // namespace results
