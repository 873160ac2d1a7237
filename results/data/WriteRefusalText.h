#pragma once
// The one way the office is told of a write the disk or the system refused:
// each file that could not be written, why (the system's reason in the
// office's words: a full disk, a failing disk, no right to write, a lock
// another program holds), and what becomes of the work: tried again by the
// worker, made again with the next pages, or not stored at all. Norwegian,
// Windows-1252, as every text of the program; each failure once, in one
// message, however many records or pages met it.
#include "platform/files/WriteRefusals.h"

#include <string>
#include <vector>

namespace results {

// Why the system refused, as a clause: "disken er full".
std::string WriteRefusalReason(int error);
// "Kunne ikke skrive til .\Comp1\Res1.bvd: disken er full." a line a file.
std::string WriteRefusalLines(const std::vector<platform::WriteRefusal>& refusals);
// The lines and then what becomes of the work.
std::string WriteRefusalMessage(const std::vector<platform::WriteRefusal>& refusals, const std::string& then);
// One refusal in a line of at most `most` characters: the exchange log's
// error list and the status bar show it so.
std::string WriteRefusalShort(const platform::WriteRefusal& refusal, size_t most);

// What becomes of the work, for WriteRefusalMessage:
std::string TextExchangeTriedAgain();  // the worker's exchange: nothing lost, tried again
std::string TextPagesMadeAgain();      // the worker's web pages: made again next time
std::string TextPagesNotMade();        // the web form's pages: made when the user asks again
std::string TextFileNotWritten();      // a list or export file: not written, the one before it stands
std::string TextEditNotStored();       // a form's edit: not stored, the screen shows the file
std::string TextCommandNotDone();      // a bvtool command: run it again once put right

}  // namespace results
