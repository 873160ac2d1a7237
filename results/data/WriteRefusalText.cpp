/*
 * Turns the system's refusals of file writes into the office's Norwegian messages.
 * WriteRefusalReason maps an error number to a clause. WriteRefusalLines builds one full line per
 * file, and WriteRefusalShort builds one line cut to a length. WriteRefusalMessage appends one of
 * the Text* tails, which says what becomes of the work. Every fixed text passes through
 * platform::Ansi before it is joined, while paths and numbers are joined as they are.
 */
#include "results/data/WriteRefusalText.h"

#include "platform/files/SystemPath.h"
#include "platform/system/Codepage.h"

#include <cerrno>

namespace results {

// Several error numbers share one clause: a full disk, a quota and a file too big all read alike,
// and platform::kLockHeldElsewhere reads as a lock together with EAGAIN and EBUSY. Any unlisted
// number falls to the default, which names it: an unlisted error 42 gives the default clause
// ending in "42".
std::string WriteRefusalReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return platform::Ansi("disken er full");
    case EIO: return platform::Ansi("disken svarer med lese- eller skrivefeil (I/O-feil)");
    case EACCES:
    case EPERM: return platform::Ansi("BVRes har ikke lov til å skrive i filen");
    case EROFS: return platform::Ansi("disken er skrivebeskyttet");
    case platform::kLockHeldElsewhere:
    case EAGAIN:
    case EBUSY: return platform::Ansi("filen holdes låst av et annet program eller en annen maskin");
    case ENOENT:
    case ENOTDIR: return platform::Ansi("mappen finnes ikke");
    case EISDIR: return platform::Ansi("en mappe har filens navn");
    case ENAMETOOLONG:
    case EINVAL: return platform::Ansi("filnavnet kan ikke brukes");
    default: return platform::Ansi("systemet svarer med feil nr. ") + std::to_string(error);
    }
}

std::string WriteRefusalLines(const std::vector<platform::WriteRefusal>& refusals)
{
    std::string text;
    // An empty list gives an empty string, so WriteRefusalMessage then returns its tail alone.
    for (const platform::WriteRefusal& r : refusals)
        text += platform::Ansi("Kunne ikke skrive til ") + r.path + ": " + WriteRefusalReason(r.error) + ".\n";
    return text;
}

std::string WriteRefusalMessage(const std::vector<platform::WriteRefusal>& refusals, const std::string& then)
{
    return WriteRefusalLines(refusals) + then;
}

std::string WriteRefusalShort(const platform::WriteRefusal& refusal, size_t most)
{
    // Only the base name of the path is used, which leaves room for the reason within the short
    // line.
    std::string text = platform::Ansi("Ikke lagret: ") + std::string(platform::BaseName(refusal.path)) + " - " +
                       WriteRefusalReason(refusal.error);
    // The text is cut by length: when most is at least its length the whole text is returned, and
    // when most is 0 an empty one is.
    return text.substr(0, most);
}

std::string TextExchangeTriedAgain()
{
    return platform::Ansi(
        "Resultatene fra standplass blir liggende i utvekslingsmappen og leses inn på nytt ved neste innlesing. "
        "BVRes prøver igjen til det går.");
}

std::string TextPagesMadeAgain()
{
    return platform::Ansi("Websidene er ikke oppdatert. BVRes lager dem på nytt neste gang sidene lages.");
}

std::string TextPagesNotMade()
{
    return platform::Ansi("Websidene er ikke oppdatert. Lag dem på nytt når feilen er rettet.");
}

std::string TextFileNotWritten()
{
    return platform::Ansi("Filen er ikke skrevet; en eldre utgave av den står som den var. Lag den på nytt når feilen "
                          "er rettet.");
}

std::string TextEditNotStored()
{
    return platform::Ansi("Endringen er ikke lagret. Skjermen viser det som står i filen.");
}

std::string TextCommandNotDone()
{
    return platform::Ansi("Det er ikke lagret. Kjør kommandoen på nytt når feilen er rettet.");
}

}  // namespace results
